/*
 * Builds the picture list and the dialogs' callbacks on the virtual members.
 */
#include "widgets/MainWindowServices.h"

#include "widgets/ImageList.h"

#include <QMenuBar>

namespace widgets {

WindowServices MainWindowServices::windowServices() {
    WindowServices services;
    // The callbacks capture this, so the returned services must not be called after this object is
    // gone.
    services.image = [this](int index) {
        return image(index);
    };
    services.processMenu = [this](QMenuBar& menu) {
        ProcessMenu(&menu);
    };
    services.informatie = [this](const QString& text) {
        informatie(text);
    };
    return services;
}

QList<QIcon> MainWindowServices::images() const {
    QList<QIcon> out;
    for (int index = 0; index < ImageList::Count; ++index)
        out << image(index);
    return out;
}

} // namespace widgets
