#pragma once

#include "DropReplyProxy.h"

namespace testsupport {

// The server behind three loopback proxies. The first, next to the program,
// loses the next COMMIT's reply (Drop::After: the server committed) or the
// COMMIT itself (Drop::Before: it never reached the server). When the server
// is not to be asked afterwards, the other two each lose the first statement
// after it that matches `readPattern`: a read and its one retry on a new
// connection both fail, as with a server that went away after the COMMIT.
class LostCommit {
public:
    LostCommit(const platform::DatabaseSettings& server, const QString& readPattern,
               DropReplyProxy::Drop commit);

    // The program's settings, through the proxies.
    const platform::DatabaseSettings& settings() const { return commit_.settings(); }
    enum class Afterwards { Askable, NotAskable };
    // From now on the next COMMIT is the one, and with NotAskable the two
    // matching reads after it.
    void arm(Afterwards afterwards);

private:
    DropReplyProxy lastRead_;
    DropReplyProxy firstRead_;
    DropReplyProxy commit_;
};

} // namespace testsupport
