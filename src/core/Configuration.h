#pragma once

#include "platform/Database.h"

#include <QProcessEnvironment>
#include <QString>

namespace core {

// The web portal: an FTP host for uploads and an HTTP server that registers
// them and serves the download links.
struct PortalSettings {
    QString ftpHost;
    int ftpPort = 21;
    QString ftpUser;
    QString ftpPassword;
    QString httpUrl; // e.g. "https://portal.example.nl", without a trailing slash
    // The public address that the download links of request mails name,
    // without a trailing slash; by default httpUrl as it stands.
    QString linkUrl;
};

// Where the program keeps its files, and how it reaches the outside services.
// Each value comes from the environment first (VORPLANDO_...), then from
// instellingen.dat in the program folder, then from a local default; hosts and
// credentials are never part of the program itself.
class Configuration {
public:
    explicit Configuration(QString programFolder,
                           QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

    // VORPLANDO_HOME, else the executable's folder when it is writable, else
    // the user's data folder. The folder is made when it does not exist.
    static QString
    locateProgramFolder(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

    const QString& programFolder() const { return programFolder_; }
    QString settingsFile() const;                 // instellingen.dat
    QString accountFile() const;                  // account.dat
    QString subfolder(const QString& name) const; // onderleggers, projecten, help, temp

    platform::DatabaseSettings database() const;
    // Whether a setting comes from the environment (VORPLANDO_...), so that
    // a value written to instellingen.dat would not take effect.
    bool setByEnvironment(const char* envName) const;
    PortalSettings portal() const;
    // A CA file to verify a private mail server with; empty: the system's store.
    QString mailCaFile() const;
    // The postcode lookup site that gives a new subcontractor its
    // coordinates ([adresboek] geocode_url); empty: no lookup.
    QString geocodeUrl() const;

private:
    QString value(const char* envName, const QString& section, const QString& key,
                  const QString& defaultValue) const;

    QString programFolder_;
    QProcessEnvironment env_;
};

} // namespace core
