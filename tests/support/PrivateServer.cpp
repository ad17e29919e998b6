/*
 * Drives a MariaDB server through a shell script, with one temporary folder telling the script
 * which server is meant. Construction starts the server, reads port, user and password from the
 * `env` file in that folder, and only then loads the schema. A restart does not read that file
 * again, so the settings stay those of the first start.
 */
#include "PrivateServer.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

PrivateServer::PrivateServer() {
    run({QStringLiteral("start"), dir_.path()});
    QFile env(dir_.filePath(QStringLiteral("env")));
    EXPECT_TRUE(env.open(QIODevice::ReadOnly));
    for (const QByteArray& line : env.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        // Split at the first "=" only, so a password may hold one: "K=a=b" gives key "K" and value
        // "a=b".
        const QString key = text.section(u'=', 0, 0);
        const QString v = text.section(u'=', 1);
        if (key == QLatin1String("VORPLANDO_DB_PORT"))
            settings_.port = v.toInt();
        else if (key == QLatin1String("VORPLANDO_DB_USER"))
            settings_.user = v;
        else if (key == QLatin1String("VORPLANDO_DB_PASSWORD"))
            settings_.password = v;
    }
    settings_.name = QStringLiteral("vorplando");
    settings_.connectTimeoutSeconds = 10;
    run({QStringLiteral("load"), dir_.path(), settings_.name,
         sourcePath(QStringLiteral("db/schema.sql"))});
}

PrivateServer::~PrivateServer() {
    run({QStringLiteral("stop"), dir_.path()});
}

void PrivateServer::restart() {
    run({QStringLiteral("stop"), dir_.path()});
    run({QStringLiteral("start"), dir_.path()});
}

// A failed ASSERT returns from this function alone, which must be void for it; the caller goes on
// with its next step, the failure recorded.
void PrivateServer::run(QStringList arguments) {
    arguments.prepend(sourcePath(QStringLiteral("tools/services/mariadb.sh")));
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral("bash"), arguments);
    ASSERT_TRUE(script.waitForFinished(180'000)) << arguments.join(u' ').toStdString();
    ASSERT_EQ(script.exitCode(), 0) << arguments.join(u' ').toStdString();
}

} // namespace testsupport
