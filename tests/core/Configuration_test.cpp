/*
 * Checks where core::Configuration gets its values: a variable in the environment comes before the
 * settings file, and that before a built-in default. Each test makes a temporary program folder,
 * writes settings into it if it needs any, and builds a Configuration from the folder and a
 * hand-made environment. The settings must stand in instellingen.dat directly under that folder,
 * because that is the file Configuration reads.
 */
#include "core/Configuration.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using core::Configuration;

namespace {

// Starts from an empty environment and not from that of the process, so variables set on the
// machine that runs the tests cannot change the outcome.
QProcessEnvironment environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    QProcessEnvironment env;
    for (const auto& [key, value] : values)
        env.insert(QString::fromLatin1(key), QString::fromUtf8(value));
    return env;
}

TEST(Configuration, EnvironmentBeforeSettingsFileBeforeDefaults) {
    QTemporaryDir home;
    platform::IniFile ini(QDir(home.path()).filePath(QStringLiteral("instellingen.dat")));
    ini.writeString(QStringLiteral("database"), QStringLiteral("host"),
                    QStringLiteral("db.bouw.nl"));
    ini.writeString(QStringLiteral("database"), QStringLiteral("port"), QStringLiteral("3307"));
    ini.writeString(QStringLiteral("database"), QStringLiteral("user"), QStringLiteral("calc"));

    // The user stands in both places and the variable wins: "uit-env", not "calc". Host and port
    // come from the file, and the database name, set in neither, from the default.
    const Configuration config(home.path(), environment({{"VORPLANDO_DB_USER", "uit-env"}}));
    const platform::DatabaseSettings db = config.database();
    EXPECT_EQ(db.host, QStringLiteral("db.bouw.nl"));
    EXPECT_EQ(db.port, 3307);
    EXPECT_EQ(db.user, QStringLiteral("uit-env"));
    EXPECT_EQ(db.name, QStringLiteral("admin_vp"));
    EXPECT_EQ(db.password, QString());
}

TEST(Configuration, APortOutsideTheRangeFallsBackToTheDefault) {
    QTemporaryDir home;
    // Below the range, above 65535, not a number, and negative. Each must give the default and not
    // a truncated or zero port.
    for (const char* port : {"0", "70000", "abc", "-5"}) {
        const Configuration config(home.path(), environment({{"VORPLANDO_DB_PORT", port}}));
        EXPECT_EQ(config.database().port, 3306) << port;
    }
}

TEST(Configuration, PortalAndMailSettings) {
    QTemporaryDir home;
    const Configuration config(home.path(),
                               environment({{"VORPLANDO_PORTAL_URL", "http://127.0.0.1:8080/"},
                                            {"VORPLANDO_FTP_HOST", "ftp.portaal.nl"},
                                            {"VORPLANDO_FTP_PORT", "2121"},
                                            {"VORPLANDO_MAIL_CAFILE", "/etc/ca.pem"}}));
    // The slash at the end is taken off, so a path that starts with a slash can be put behind it.
    EXPECT_EQ(config.portal().httpUrl, QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(config.portal().ftpHost, QStringLiteral("ftp.portaal.nl"));
    EXPECT_EQ(config.portal().ftpPort, 2121);
    EXPECT_EQ(config.mailCaFile(), QStringLiteral("/etc/ca.pem"));
}

TEST(Configuration, TheDownloadLinkBase) {
    QTemporaryDir home;
    // A null pointer means that the variable is not set at all, which is not the same as set to an
    // empty text.
    const struct {
        const char* url;
        const char* linkUrl;
        const char* expected;
    } cases[] = {
        // Without a link base of its own the link takes the portal's address
        // as configured: scheme, host, port and folder.
        {"http://portaal.example.nl:8080/", nullptr, "http://portaal.example.nl:8080"},
        {"https://www.example.nl/portaal/", nullptr, "https://www.example.nl/portaal"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"http://10.0.0.5:8080", "https://portaal.example.nl", "https://portaal.example.nl"},
        {nullptr, nullptr, ""}};
    for (const auto& c : cases) {
        std::vector<std::pair<const char*, const char*>> values;
        if (c.url)
            values.emplace_back("VORPLANDO_PORTAL_URL", c.url);
        if (c.linkUrl)
            values.emplace_back("VORPLANDO_PORTAL_LINK_URL", c.linkUrl);
        // Filled by hand because environment() takes an initializer list, which cannot be made
        // from a vector whose length is known only at run time.
        QProcessEnvironment env;
        for (const auto& [name, value] : values)
            env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        EXPECT_EQ(Configuration(home.path(), env).portal().linkUrl, QString::fromLatin1(c.expected))
            << (c.url ? c.url : "");
    }
}

TEST(Configuration, TheGeocodingAddressIsEmptyUnlessConfigured) {
    QTemporaryDir home;
    // A new Configuration is built for every step, so each expectation holds for the file and the
    // environment as they are at that moment: nothing set, then the file, then a variable that
    // overrides the file.
    EXPECT_EQ(Configuration(home.path(), environment({})).geocodeUrl(), QString());
    platform::IniFile ini(QDir(home.path()).filePath(QStringLiteral("instellingen.dat")));
    ini.writeString(QStringLiteral("adresboek"), QStringLiteral("geocode_url"),
                    QStringLiteral("https://postcodes.example.nl"));
    EXPECT_EQ(Configuration(home.path(), environment({})).geocodeUrl(),
              QStringLiteral("https://postcodes.example.nl"));
    EXPECT_EQ(Configuration(home.path(),
                            environment({{"VORPLANDO_GEOCODE_URL", "http://127.0.0.1:9/pc"}}))
                  .geocodeUrl(),
              QStringLiteral("http://127.0.0.1:9/pc"));
}

TEST(Configuration, TheProgramFolderComesFromVorplandoHomeAndIsMade) {
    QTemporaryDir base;
    // Neither "nieuw" nor "thuis" exists yet, so the whole path has to be made and not just its
    // last folder.
    const QString home = QDir(base.path()).filePath(QStringLiteral("nieuw/thuis"));
    const QString located = Configuration::locateProgramFolder(
        environment({{"VORPLANDO_HOME", home.toUtf8().constData()}}));
    // The folder is returned exactly as the variable gives it; the path of the settings file below
    // is built on the same text.
    EXPECT_EQ(located, home);
    EXPECT_TRUE(QDir(home).exists());
    EXPECT_EQ(Configuration(home).settingsFile(), home + QStringLiteral("/instellingen.dat"));
}

} // namespace
