#pragma once

#include "platform/Database.h"

#include <QProcess>
#include <QString>

namespace testsupport {

// tools/services/drop_reply_proxy.py in front of the test server: the first
// plain statement that matches `pattern` (a case-blind regular expression)
// loses its reply (After: the server runs it, the reply never comes) or
// never reaches the server (Before); both ends of that connection are
// closed. Everything else goes through as it is. Cut passes the first
// `cutAfterBytes` of the reply on before it closes both ends. The stalls
// close nothing: from that statement on (StallAfter: once the server has
// it; StallBefore: before it has it) nothing moves on any connection, new
// ones included, as behind a dead router. With `times`, the first that many
// matching statements are treated so. AfterThenDown loses the reply as
// After does and then plays a server that died right after running the
// statement: every new connection is closed at once until up(). Silent is
// a link of one connection that drops: the first `cutAfterBytes` the client
// sends from the statement on reach the server (0: not the statement), then
// that connection carries nothing either way and stays open, while new
// connections pass. Held keeps the statement from the server for `holdMs`
// and then sends it on, also when the client has gone meanwhile.
class DropReplyProxy {
public:
    enum class Drop { After, Before, AfterThenDown, Cut, StallAfter, StallBefore, Silent, Held };
    // Unarmed, nothing is lost until arm().
    enum class Armed { Now, Later };
    DropReplyProxy(const platform::DatabaseSettings& server, const QString& pattern, Drop drop,
                   Armed armed = Armed::Now, qint64 cutAfterBytes = 0, int times = 1,
                   int holdMs = 0);
    // A slow link that loses nothing: every connection carries at most this
    // many bytes a second each way, moving all the time.
    struct Pace {
        int bytesPerSecond = 0;
    };
    DropReplyProxy(const platform::DatabaseSettings& server, Pace pace);
    ~DropReplyProxy();
    DropReplyProxy(const DropReplyProxy&) = delete;
    DropReplyProxy& operator=(const DropReplyProxy&) = delete;

    // The server's settings, over TCP through the proxy.
    const platform::DatabaseSettings& settings() const { return settings_; }
    // From now on the next matching statement is the one.
    void arm();
    // The server is back: new connections go through again.
    void up();

private:
    void start(const platform::DatabaseSettings& server, const QStringList& arguments);
    QByteArray readLine();

    QProcess process_;
    platform::DatabaseSettings settings_;
};

} // namespace testsupport
