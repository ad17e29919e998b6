#pragma once

#include "platform/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// The folder of the checkout, for db/ and tests/fixtures/.
QString sourcePath(const QString& relative);
QString fixturePath(const QString& name);

// An environment value the test rig must have set; the test fails with a
// clear message when it is missing (the test was not started by tools/test).
QString requiredEnv(const char* name);

// A database of its own for one test, made from db/schema.sql (and, when
// asked, db/seed.sql) on the server that tools/test started, and dropped
// again at the end.
class TestDatabase {
public:
    enum class Seed { No, Yes };
    explicit TestDatabase(Seed seed = Seed::No);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const platform::DatabaseSettings& settings() const { return settings_; }
    const QString& name() const { return settings_.name; }
    // A connection to this database (one per TestDatabase).
    platform::Database& db();

    // The server's settings without a database selected.
    static platform::DatabaseSettings serverSettings();
    // Runs the statements of an SQL file, split at the ";" that end a line.
    static void loadFile(platform::Database& db, const QString& path);

private:
    platform::DatabaseSettings settings_;
    std::unique_ptr<platform::Database> admin_;
    std::unique_ptr<platform::Database> db_;
};

// The server's id of the connection `db` has now, as text: a new id means a
// new connection.
QString connectionId(platform::Database& db);

// `settings` with read and write timeouts of `seconds`, short enough to wait
// for in a test, and a lock wait of one second below them; a
// `serverWaitSeconds` above 0 sets the server's wait for a silent client too.
inline platform::DatabaseSettings withShortTimeouts(platform::DatabaseSettings settings,
                                                    int seconds, int serverWaitSeconds = 0) {
    settings.readTimeoutSeconds = seconds;
    settings.writeTimeoutSeconds = seconds;
    settings.lockWaitSeconds = 1;
    if (serverWaitSeconds > 0)
        settings.serverWaitSeconds = serverWaitSeconds;
    return settings;
}

} // namespace testsupport
