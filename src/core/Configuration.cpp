/*
 * Keeps only the program folder and a copy of the environment, and works out each setting when it
 * is asked for. The folder has to be known first, because the settings file lies in it. The
 * getters go through value(), which tries the environment before it opens an IniFile; the database
 * password alone reads the file directly, since its file form needs unquoting. Ports and URLs are
 * then brought into a usable form, so callers get a default instead of an unusable port number.
 */
#include "core/Configuration.h"

#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {

namespace {

const char* const kDefaultDatabaseName = "admin_vp";

// Gives the default for empty text, for text that is not a whole number and for a number outside 1
// to 65535: " 3307 " gives 3307, while "0", "70000" and "33a" give the default.
int toPort(const QString& text, int defaultPort) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : defaultPort;
}

} // namespace

Configuration::Configuration(QString programFolder, QProcessEnvironment env)
    : programFolder_(std::move(programFolder)), env_(std::move(env)) {}

QString Configuration::locateProgramFolder(const QProcessEnvironment& env) {
    QString folder = env.value(QStringLiteral("VORPLANDO_HOME"));
    if (folder.isEmpty()) {
        const QString exeFolder = QCoreApplication::applicationDirPath();
        const QFileInfo info(exeFolder);
        if (!exeFolder.isEmpty() && info.isDir() && info.isWritable())
            folder = exeFolder;
        else
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // Also makes missing parent folders. The absolute path is returned because a relative
    // VORPLANDO_HOME would otherwise point elsewhere once the working directory changes.
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString Configuration::settingsFile() const {
    return QDir(programFolder_).filePath(QStringLiteral("instellingen.dat"));
}

QString Configuration::accountFile() const {
    return QDir(programFolder_).filePath(QStringLiteral("account.dat"));
}

QString Configuration::subfolder(const QString& name) const {
    return QDir(programFolder_).filePath(name);
}

QString Configuration::value(const char* envName, const QString& section, const QString& key,
                             const QString& defaultValue) const {
    // A variable that is set but empty counts as not set, so the environment cannot blank out a
    // value from the file.
    const QString fromEnv = env_.value(QString::fromLatin1(envName));
    if (!fromEnv.isEmpty())
        return fromEnv;
    return platform::IniFile(settingsFile()).readString(section, key, defaultValue);
}

// Uses the same test for emptiness as value(), so both agree on whether the environment wins.
bool Configuration::setByEnvironment(const char* envName) const {
    return !env_.value(QString::fromLatin1(envName)).isEmpty();
}

platform::DatabaseSettings Configuration::database() const {
    const QString section = QStringLiteral("database");
    platform::DatabaseSettings s;
    // The struct's own host serves as the default, so it survives when neither source names one.
    // The port does the same through toPort, which turns the empty text of a missing setting into
    // the port already there.
    s.host = value("VORPLANDO_DB_HOST", section, QStringLiteral("host"), s.host);
    s.port = toPort(value("VORPLANDO_DB_PORT", section, QStringLiteral("port"), QString()), s.port);
    s.socket = value("VORPLANDO_DB_SOCKET", section, QStringLiteral("socket"), QString());
    s.name = value("VORPLANDO_DB_NAME", section, QStringLiteral("name"),
                   QString::fromLatin1(kDefaultDatabaseName));
    s.user = value("VORPLANDO_DB_USER", section, QStringLiteral("user"), QString());
    // From the file a password comes quoted when it has outer blanks; one
    // from the environment is taken as it stands.
    s.password =
        setByEnvironment("VORPLANDO_DB_PASSWORD")
            ? value("VORPLANDO_DB_PASSWORD", section, QStringLiteral("password"), {})
            : platform::IniFile::unquoted(platform::IniFile(settingsFile())
                                              .readString(section, QStringLiteral("password")));
    return s;
}

PortalSettings Configuration::portal() const {
    const QString section = QStringLiteral("portal");
    PortalSettings p;
    p.ftpHost = value("VORPLANDO_FTP_HOST", section, QStringLiteral("ftp_host"), QString());
    p.ftpPort = toPort(value("VORPLANDO_FTP_PORT", section, QStringLiteral("ftp_port"), QString()),
                       p.ftpPort);
    p.ftpUser = value("VORPLANDO_FTP_USER", section, QStringLiteral("ftp_user"), QString());
    p.ftpPassword =
        value("VORPLANDO_FTP_PASSWORD", section, QStringLiteral("ftp_password"), QString());
    p.httpUrl = value("VORPLANDO_PORTAL_URL", section, QStringLiteral("url"), QString());
    while (p.httpUrl.endsWith(QLatin1Char('/')))
        p.httpUrl.chop(1);
    p.linkUrl = value("VORPLANDO_PORTAL_LINK_URL", section, QStringLiteral("link_url"), QString());
    // A subcontractor reaches the portal where the program does, unless a
    // public address of its own is configured; a link built from the host
    // alone would lose a port or a plain-http portal.
    if (p.linkUrl.isEmpty())
        p.linkUrl = p.httpUrl;
    while (p.linkUrl.endsWith(QLatin1Char('/')))
        p.linkUrl.chop(1);
    return p;
}

QString Configuration::mailCaFile() const {
    return value("VORPLANDO_MAIL_CAFILE", QStringLiteral("FROM"), QStringLiteral("CAFile"),
                 QString());
}

QString Configuration::geocodeUrl() const {
    return value("VORPLANDO_GEOCODE_URL", QStringLiteral("adresboek"),
                 QStringLiteral("geocode_url"), QString())
        .trimmed();
}

} // namespace core
