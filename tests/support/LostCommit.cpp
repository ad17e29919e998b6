#include "LostCommit.h"

namespace testsupport {

LostCommit::LostCommit(const platform::DatabaseSettings& server, const QString& readPattern,
                       DropReplyProxy::Drop commit)
    : lastRead_(server, readPattern, DropReplyProxy::Drop::Before, DropReplyProxy::Armed::Later),
      firstRead_(lastRead_.settings(), readPattern, DropReplyProxy::Drop::Before,
                 DropReplyProxy::Armed::Later),
      commit_(firstRead_.settings(), QStringLiteral("^COMMIT"), commit,
              DropReplyProxy::Armed::Later) {}

void LostCommit::arm(Afterwards afterwards) {
    commit_.arm();
    if (afterwards == Afterwards::NotAskable) {
        firstRead_.arm();
        lastRead_.arm();
    }
}

} // namespace testsupport
