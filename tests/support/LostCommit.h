#pragma once

#include "DropReplyProxy.h"

namespace testsupport {

// The server behind two loopback proxies. The first, next to the program,
// loses the next COMMIT's reply (Drop::After: the server committed) or the
// COMMIT itself (Drop::Before: it never reached the server). When the server
// is not to be asked afterwards, the other one loses the greeting of the next
// connection: the new connection that would find out what became of the
// COMMIT fails as well, as with a server that went away after it.
class LostCommit {
public:
    LostCommit(const platform::DatabaseSettings& server, DropReplyProxy::Drop commit);

    // The program's settings, through the proxies.
    const platform::DatabaseSettings& settings() const { return commit_.settings(); }
    enum class Afterwards { Askable, NotAskable };
    // From now on the next COMMIT is the one, and with NotAskable the next
    // connection's greeting.
    void arm(Afterwards afterwards);

private:
    DropReplyProxy greeting_;
    DropReplyProxy commit_;
};

} // namespace testsupport
