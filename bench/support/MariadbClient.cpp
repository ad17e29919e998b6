/*
 * Runs the mariadb command-line program as a child process, either to get its output or to measure
 * its peak memory. clientArguments gives both uses the same connection and output options.
 * runMariadbClient feeds the statements through standard input and collects the rows, while
 * mariadbClientPeakKib passes one statement as an argument and reads the figure from standard
 * error. A non-zero exit of the child becomes an exception carrying its error text.
 */
#include "MariadbClient.h"

#include <QProcess>
#include <stdexcept>

namespace benchsupport {

namespace {

QStringList clientArguments(const platform::DatabaseSettings& settings,
                            const QStringList& extraArguments) {
    // The client accepts --no-defaults only at the front of its options, and the password must be
    // joined to -p, since a separate word would be taken as the database name.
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
    return arguments;
}

} // namespace

QByteArray runMariadbClient(const platform::DatabaseSettings& settings, const QString& statements,
                            const QStringList& extraArguments) {
    return runMariadbClient(settings, statements.toUtf8(), extraArguments);
}

QByteArray runMariadbClient(const platform::DatabaseSettings& settings,
                            const QByteArray& statementsUtf8, const QStringList& extraArguments) {
    QProcess client;
    client.start(QStringLiteral("mariadb"), clientArguments(settings, extraArguments));
    client.write(statementsUtf8);
    // End of input is what makes the client finish after the last statement; without it the loop
    // below would keep waiting.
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

qint64 mariadbClientPeakKib(const platform::DatabaseSettings& settings, const QString& statement,
                            const QStringList& extraArguments) {
    QProcess client;
    // What it prints is not kept: holding it here is no part of the client's
    // memory.
    client.setStandardOutputFile(QProcess::nullDevice());
    client.start(
        QStringLiteral("/usr/bin/time"),
        QStringList{QStringLiteral("-f"), QStringLiteral("peak %M"), QStringLiteral("mariadb")} +
            clientArguments(settings,
                            extraArguments + QStringList{QStringLiteral("-e"), statement}));
    // The -1 lifts the default limit of 30 seconds, which a long statement could exceed.
    client.waitForFinished(-1);
    const QByteArray errors = client.readAllStandardError();
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        throw std::runtime_error("mariadb: " + errors.toStdString());
    // The time program writes its line to the same stream after the client has ended, so the last
    // match is the one wanted. In "peak 51200" the text five characters on gives 51200; with no
    // match ok stays false and the throw below follows.
    const qsizetype at = errors.lastIndexOf("peak ");
    bool ok = false;
    const qint64 kib = at < 0 ? 0 : errors.mid(at + 5).trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error("/usr/bin/time gave no peak: " + errors.toStdString());
    return kib;
}

} // namespace benchsupport
