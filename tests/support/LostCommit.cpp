/*
 * Chains two proxies: the program connects to commit_, which forwards to greeting_, which forwards
 * to the server. greeting_ must be constructed first, because commit_ takes its settings as
 * target.
 */
#include "LostCommit.h"

namespace testsupport {

LostCommit::LostCommit(const platform::DatabaseSettings& server, DropReplyProxy::Drop commit)
    : greeting_(server, QStringLiteral("^SET NAMES"), DropReplyProxy::Drop::Before,
                DropReplyProxy::Armed::Later),
      commit_(greeting_.settings(), QStringLiteral("^COMMIT"), commit,
              DropReplyProxy::Armed::Later) {}

void LostCommit::arm(Afterwards afterwards) {
    commit_.arm();
    if (afterwards == Afterwards::NotAskable)
        greeting_.arm();
}

} // namespace testsupport
