#include "MariadbClient.h"

#include <QProcess>
#include <stdexcept>

namespace benchsupport {

QByteArray runMariadbClient(const platform::DatabaseSettings& settings, const QString& statements,
                            const QStringList& extraArguments) {
    QStringList arguments{QStringLiteral("--no-defaults"),
                          QStringLiteral("--protocol=TCP"),
                          QStringLiteral("-h"),
                          settings.host,
                          QStringLiteral("-P"),
                          QString::number(settings.port),
                          QStringLiteral("-u"),
                          settings.user,
                          QStringLiteral("-p") + settings.password,
                          QStringLiteral("--default-character-set=utf8mb4"),
                          QStringLiteral("-N"),
                          QStringLiteral("-B")};
    arguments << extraArguments << settings.name;
    QProcess client;
    client.start(QStringLiteral("mariadb"), arguments);
    client.write(statements.toUtf8());
    client.closeWriteChannel();
    // Read while it runs: a large result would otherwise fill the pipe and
    // stall the client.
    QByteArray output;
    while (client.state() != QProcess::NotRunning) {
        client.waitForReadyRead(1000);
        output += client.readAllStandardOutput();
    }
    client.waitForFinished();
    output += client.readAllStandardOutput();
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        throw std::runtime_error("mariadb: " + client.readAllStandardError().toStdString());
    return output;
}

} // namespace benchsupport
