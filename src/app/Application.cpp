#include "app/Application.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

namespace {

// Client and server codes that mean the server was not reached, or refused
// the login or the database: the settings are at fault, not a statement.
bool isConnectionFailure(int code) {
    switch (code) {
    case 1044: // access denied to the database
    case 1045: // access denied for the user
    case 1049: // unknown database
    case 2002: // no local server at the socket
    case 2003: // no server at the host and port
    case 2005: // unknown host
    case 2006: // the server has gone away
    case 2013: // the connection was lost
        return true;
    default:
        return false;
    }
}

constexpr int kNoSuchTable = 1146;

} // namespace

QString describeFailure(const std::exception& failure) {
    const QString text = QString::fromUtf8(failure.what());
    if (const auto* db = dynamic_cast<const platform::DatabaseError*>(&failure)) {
        if (isConnectionFailure(db->code()))
            return QStringLiteral("Er is geen verbinding met de database.\n") + text +
                   QStringLiteral("\nDe verbinding stelt u in onder Account/Instellingen > "
                                  "Instellingen, tabblad \"database\".");
        // The server's own text says what went wrong; the user is told in
        // Dutch what it is about first.
        if (db->code() == kNoSuchTable)
            return QStringLiteral("De database mist een tabel; laat de beheerder het schema "
                                  "bijwerken.\n") +
                   text;
        return QStringLiteral("De database meldt een fout:\n") + text;
    }
    return text;
}

bool useDutch(QCoreApplication& application) {
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    QLocale::setDefault(dutch);
    auto* translator = new QTranslator(&application);
    if (!translator->load(dutch, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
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
    return false;
}

} // namespace app
