/*
 * Runs the proxy script as a child process and steers it over its standard streams, one line out
 * and one line back. Both constructors build an argument list and hand it to start(), which
 * launches the script and takes the port from its first line. arm() and up() each write a command
 * and block in readLine() until the answer has come, so a test goes on only after the script has
 * confirmed.
 */
#include "DropReplyProxy.h"

#include "TestEnvironment.h"

#include <stdexcept>

namespace testsupport {

namespace {

QString dropArgument(DropReplyProxy::Drop drop) {
    switch (drop) {
    case DropReplyProxy::Drop::After:
        return QStringLiteral("after");
    case DropReplyProxy::Drop::Before:
        return QStringLiteral("before");
    case DropReplyProxy::Drop::AfterThenDown:
        return QStringLiteral("down");
    case DropReplyProxy::Drop::Cut:
        return QStringLiteral("cut");
    case DropReplyProxy::Drop::StallAfter:
        return QStringLiteral("stall-after");
    case DropReplyProxy::Drop::StallBefore:
        return QStringLiteral("stall-before");
    case DropReplyProxy::Drop::Silent:
        return QStringLiteral("silent");
    case DropReplyProxy::Drop::Held:
        return QStringLiteral("hold");
    }
    throw std::logic_error("unknown drop");
}

} // namespace

DropReplyProxy::DropReplyProxy(const platform::DatabaseSettings& server, const QString& pattern,
                               Drop drop, Armed armed, qint64 cutAfterBytes, int times, int holdMs)
    : settings_(server) {
    QStringList arguments{QStringLiteral("--pattern"),   pattern,
                          QStringLiteral("--drop"),      dropArgument(drop),
                          QStringLiteral("--cut-after"), QString::number(cutAfterBytes),
                          QStringLiteral("--times"),     QString::number(times),
                          QStringLiteral("--hold-ms"),   QString::number(holdMs)};
    if (armed == Armed::Later)
        arguments << QStringLiteral("--wait");
    start(server, arguments);
}

DropReplyProxy::DropReplyProxy(const platform::DatabaseSettings& server, Pace pace)
    : settings_(server) {
    // The pattern matches nothing but an empty text and the count is 0, so the rate is the one
    // effect left.
    start(server,
          {QStringLiteral("--pattern"), QStringLiteral("^$"), QStringLiteral("--times"),
           QStringLiteral("0"), QStringLiteral("--rate"), QString::number(pace.bytesPerSecond)});
}

void DropReplyProxy::start(const platform::DatabaseSettings& server, const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{sourcePath(QStringLiteral("tools/services/drop_reply_proxy.py")),
                               QStringLiteral("--target"),
                               server.host + QLatin1Char(':') + QString::number(server.port)} +
                       arguments);
    // settings_ began as a copy of the server's settings; only the way to reach the server changes
    // here. Reading the port also holds the constructor until the script has written it.
    settings_.host = QStringLiteral("127.0.0.1");
    settings_.port = readLine().toInt();
    settings_.socket.clear();
}

QByteArray DropReplyProxy::readLine() {
    // The ten seconds apply to each wait for data, not to the whole line. The wait also fails when
    // the script has ended.
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(10'000))
            throw std::runtime_error("the proxy does not answer");
    return process_.readLine().trimmed();
}

void DropReplyProxy::arm() {
    process_.write("arm\n");
    if (readLine() != "armed")
        throw std::runtime_error("the proxy was not armed");
}

DropReplyProxy::~DropReplyProxy() {
    // The script sees the end of its input. If it still runs after five seconds it is killed, and
    // the second wait collects it before process_ is destroyed.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5'000)) {
        process_.kill();
        process_.waitForFinished(5'000);
    }
}

void DropReplyProxy::up() {
    process_.write("up\n");
    if (readLine() != "up")
        throw std::runtime_error("the proxy did not let connections through again");
}

} // namespace testsupport
