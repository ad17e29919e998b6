/*
 * Finds the checkout's files and gives a test a database it can change freely. The constructor
 * creates the database over one connection with none selected, then opens a second to fill it from
 * the SQL files; the destructor closes the second and drops the database over the first. The
 * server's address comes from the environment, and a missing value is recorded as a test failure
 * before an exception ends the setup.
 */
#include "TestEnvironment.h"

#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace testsupport {

QString sourcePath(const QString& relative) {
    return QDir(QStringLiteral(VORPLANDO_SOURCE_DIR)).filePath(relative);
}

QString fixturePath(const QString& name) {
    return sourcePath(QStringLiteral("tests/fixtures/") + name);
}

QString requiredEnv(const char* name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty()) {
        ADD_FAILURE() << name << " is not set: run the tests through tools/test";
        throw std::runtime_error(std::string(name) + " is not set");
    }
    return value;
}

platform::DatabaseSettings TestDatabase::serverSettings() {
    platform::DatabaseSettings s;
    s.host = requiredEnv("VORPLANDO_DB_HOST");
    s.port = requiredEnv("VORPLANDO_DB_PORT").toInt();
    s.user = requiredEnv("VORPLANDO_DB_USER");
    // Read without requiredEnv, so an empty or unset password is accepted.
    s.password = qEnvironmentVariable("VORPLANDO_DB_PASSWORD");
    s.connectTimeoutSeconds = 10;
    return s;
}

void TestDatabase::loadFile(platform::Database& db, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QString statement;
    for (const QString& line : platform::decodeTextFile(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Whole-line comments may end in ";" themselves: they never end a statement.
        if (trimmed.startsWith(QLatin1String("--")) || (statement.isEmpty() && trimmed.isEmpty()))
            continue;
        statement += line + QLatin1Char('\n');
        // Only a ";" at the end of a line, spaces aside, closes a statement: "a; b;" on one line
        // goes to the server as one text.
        if (trimmed.endsWith(QLatin1Char(';'))) {
            db.execute(statement);
            statement.clear();
        }
    }
    // The last statement may lack its ";".
    if (!statement.trimmed().isEmpty())
        db.execute(statement);
}

TestDatabase::TestDatabase(Seed seed) {
    settings_ = serverSettings();
    // The process id keeps test programs that run at once apart, and the random number below
    // 1,000,000,000 the databases within one program, as in "t_4711_52".
    settings_.name = QStringLiteral("t_%1_%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QRandomGenerator::system()->generate() % 1000000000u);
    admin_ = std::make_unique<platform::Database>(serverSettings());
    admin_->execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 "
                                   "COLLATE utf8mb4_unicode_ci")
                        .arg(settings_.name));
    db_ = std::make_unique<platform::Database>(settings_);
    loadFile(*db_, sourcePath(QStringLiteral("db/schema.sql")));
    if (seed == Seed::Yes)
        loadFile(*db_, sourcePath(QStringLiteral("db/seed.sql")));
}

TestDatabase::~TestDatabase() {
    // Closed before the drop, so that the test's own connection holds no open transaction or lock
    // that the DROP would wait for.
    db_.reset();
    // An exception leaving a destructor would end the whole test program.
    try {
        admin_->execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(settings_.name));
    } catch (const std::exception&) {
        // The server may be the thing a test stopped; tools/test removes it anyway.
    }
}

platform::Database& TestDatabase::db() {
    return *db_;
}

QString connectionId(platform::Database& db) {
    platform::Query id(db);
    // Asked over `db` itself, since connection_id() names the session that runs it.
    id << QStringLiteral("select connection_id() as id");
    id.open();
    return id.field(QStringLiteral("id"));
}

} // namespace testsupport
