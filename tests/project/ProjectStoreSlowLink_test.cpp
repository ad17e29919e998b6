// Saving and opening a project over a slow link that keeps moving: the
// server's bound on how long it waits for the program, and the program's own
// timeouts, count each wait, so a transfer that takes far longer than any of
// them still goes through. Short timeouts in the ratio the program runs
// with keep the test short.
#include "DropReplyProxy.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "project/ProjectStore.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace project;
using platform::Database;
using platform::Query;
using testsupport::DropReplyProxy;
using testsupport::TestDatabase;

namespace {

// The sender's own socket buffer on loopback holds up to a second or two of
// the slow link's bytes, which the last wait for a reply counts as well; a
// read timeout of four seconds leaves room for that, and the server's wait,
// at twice it, still lies well within the transfer.
constexpr int kTimeout = 4;
constexpr int kServerWait = 2 * kTimeout;

TEST(ProjectStoreSlowLinkTest, ASaveAndAnOpenLongerThanEveryTimeoutGoThrough) {
    TestDatabase testDb;
    Query q(testDb.db());
    q << S("insert into plivtor_projects (contractor_keyno, project_name, grids) values "
           "(1, \"Brug\", \"\")");
    q.execute();
    const QString project = QString::number(q.lastInsertId());

    // About ten seconds each way at half a megabyte a second: longer than
    // the server's wait and twice the read timeout.
    constexpr int kBytesPerSecond = 512 * 1024;
    DropReplyProxy proxy(testDb.settings(), DropReplyProxy::Pace{kBytesPerSecond});
    const platform::DatabaseSettings settings =
        testsupport::withShortTimeouts(proxy.settings(), kTimeout, kServerWait);
    Database connection(settings);
    ProjectStore user(connection, S("COMP000001"), S("1"));

    const QByteArray grids(5 * 1024 * 1024, 'g');
    ProjectSave p;
    p.projectKeyno = project;
    p.info.project_name = S("Brug");
    p.gridsUtf8 = grids;
    p.version = user.version(project).value_or(QString());
    QElapsedTimer clock;
    clock.start();
    const QString saved = user.save(std::move(p));
    EXPECT_GT(clock.elapsed(), kServerWait * 1000);

    clock.restart();
    const std::optional<StoredProject> opened = user.load(project, ProjectStore::Grids::AsUtf8);
    EXPECT_GT(clock.elapsed(), kServerWait * 1000);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->gridsUtf8, grids);
    EXPECT_EQ(opened->version, saved);
}

} // namespace
