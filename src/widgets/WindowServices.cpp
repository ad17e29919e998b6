/*
 * Gives the smaller windows their pictures, menu drawing and messages through the functions a host
 * has filled in, and copes where one is empty.
 */
#include "widgets/WindowServices.h"

#include "platform/Dialogs.h"

// Resources of a static library must be registered by hand, outside any
// namespace.
static void registerBuiltInIcons() {
    // A static local is initialised once, so later calls skip the registration.
    static const bool registered = [] {
        Q_INIT_RESOURCE(rtfeditor);
        return true;
    }();
    (void)registered;
}

namespace widgets {

QIcon WindowServices::builtIn(const QString& name) {
    registerBuiltInIcons();
    return QIcon(QStringLiteral(":/rtfeditor/") + name + QStringLiteral(".png"));
}

QIcon WindowServices::imageAt(int index, const QString& fallback) const {
    if (image) {
        const QIcon icon = image(index);
        // A null icon means the list has no such picture; the built-in one is then used.
        if (!icon.isNull())
            return icon;
    }
    return builtIn(fallback);
}

void WindowServices::drawMenu(QMenuBar& menu) const {
    if (processMenu)
        processMenu(menu);
}

void WindowServices::showInformatie(const QString& text) const {
    if (informatie)
        informatie(text);
    else
        platform::Dialogs::info(text);
}

} // namespace widgets
