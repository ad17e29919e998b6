/*
 * Wraps Qt's event delivery in a catch, so that an exception from an event handler ends in a
 * message box and the event loop goes on; useDutch sets the locale and Qt's translations
 * beforehand.
 */
#include "app/Application.h"

#include "platform/Dialogs.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

QString describeFailure(const std::exception& failure) {
    // A database failure already says in Dutch what kind of trouble it is,
    // with the server's own words as a last line.
    return QString::fromUtf8(failure.what());
}

bool useDutch(QCoreApplication& application) {
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    QLocale::setDefault(dutch);
    auto* translator = new QTranslator(&application);
    if (!translator->load(dutch, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Nothing was loaded, so the translator is not kept; the default locale set above stays.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void reportFailure(const std::exception& failure) {
    platform::Dialogs::showMessage(describeFailure(failure));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reportFailure(failure);
    } catch (...) {
        platform::Dialogs::showMessage(QStringLiteral("Er is een onbekende fout opgetreden"));
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}

} // namespace app
