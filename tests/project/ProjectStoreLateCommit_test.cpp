// A save whose COMMIT reaches the server only after the program stopped
// waiting for its reply, as with a disk flush that stalls on a busy server.
// The waits are timed, so these tests run in a process of their own, with
// short timeouts.
#include "DropReplyProxy.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "project/ProjectStore.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace project;
using platform::Database;
using platform::DatabaseError;
using platform::Query;
using testsupport::DropReplyProxy;
using testsupport::TestDatabase;

namespace {

constexpr int kTimeout = 2;

platform::DatabaseSettings quick(platform::DatabaseSettings settings) {
    settings.readTimeoutSeconds = kTimeout;
    settings.writeTimeoutSeconds = kTimeout;
    settings.lockWaitSeconds = 1;
    settings.serverWaitSeconds = 4 * kTimeout;
    return settings;
}

const QByteArray kOld = "oude grids";

QByteArray md5(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

class ProjectStoreLateCommitTest : public testing::Test {
protected:
    TestDatabase testDb;
    Database& db = testDb.db();
    ProjectStore store{db, S("COMP000001"), S("1")};
    QString key;

    void SetUp() override {
        Query q(db);
        q << S("insert into plivtor_projects (contractor_keyno, project_name, grids) values "
               "(1, \"Brug\", \"\")");
        q.execute();
        key = QString::number(q.lastInsertId());
        store.save(saveOf(store, kOld));
    }

    // A save of `grids` by a user who opened the project as it is now.
    ProjectSave saveOf(ProjectStore& user, const QByteArray& grids) {
        ProjectSave p;
        p.projectKeyno = key;
        p.info.project_name = S("Brug");
        p.gridsUtf8 = grids;
        p.planning.data = S("planning");
        p.version = user.version(key).value_or(QString());
        return p;
    }

    // The stored grids' digest, read on a connection of its own.
    QByteArray storedDigest() {
        Query q(db);
        q << S("select md5(grids) from plivtor_projects where project_keyno=") + key;
        q.open();
        return q.field(0).toLatin1();
    }
};

// What the user is told agrees with what the project holds once the COMMIT
// got there, and the user's next save is stored.
TEST_F(ProjectStoreLateCommitTest, ACommitThatArrivesLateIsToldAsTheRowEndsUp) {
    constexpr int kHeldMs = kTimeout * 1000 + 4'000;
    DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), DropReplyProxy::Drop::Held,
                         DropReplyProxy::Armed::Later, 0, 1, kHeldMs);
    Database connection(quick(proxy.settings()));
    ProjectStore user(connection, S("COMP000001"), S("1"));
    const QByteArray written = "nieuwe grids";
    ProjectSave p = saveOf(user, written);
    QString version = p.version;
    std::optional<QString> unconfirmed;
    enum class Told { Saved, NotSaved, Unknown } told = Told::Saved;
    QElapsedTimer clock;
    clock.start();
    proxy.arm();
    try {
        version = user.save(std::move(p));
    } catch (const ProjectSaveUnconfirmed& e) {
        told = Told::Unknown;
        unconfirmed = e.version();
    } catch (const DatabaseError& e) {
        told = Told::NotSaved;
        EXPECT_TRUE(e.message().startsWith(S("De verbinding met de database is verbroken")))
            << e.message().toStdString();
    }
    // Until the held COMMIT has been sent on and done, if it is done.
    QThread::msleep(
        static_cast<unsigned long>(std::max<qint64>(0, kHeldMs + 2'000 - clock.elapsed())));
    if (told == Told::Saved) {
        EXPECT_EQ(storedDigest(), md5(written));
    } else if (told == Told::NotSaved) {
        EXPECT_EQ(storedDigest(), md5(kOld));
    }

    ProjectSave next = saveOf(user, "volgende grids");
    next.version = version;
    next.unconfirmedVersion = unconfirmed;
    try {
        user.save(std::move(next));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the next save was refused: " << e.what();
    }
    EXPECT_EQ(storedDigest(), md5("volgende grids"));
}

} // namespace
