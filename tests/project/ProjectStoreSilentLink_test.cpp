// Saving a large project when the user's own link goes silent (a Wi-Fi or
// VPN drop) while the server stays reachable for everyone else, and when a
// COMMIT reaches the server only after the program stopped waiting for it.
// The waits are timed, so these tests run in a process of their own, with
// short timeouts in the ratio the program runs with.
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

// Long enough for the server to store twenty megabytes on a busy machine.
constexpr int kTimeout = 3;
// The server's wait for a silent client, four read timeouts, as the
// program's own settings have it.
constexpr int kServerWait = 4 * kTimeout;

platform::DatabaseSettings quick(const platform::DatabaseSettings& settings) {
    return testsupport::withShortTimeouts(settings, kTimeout, kServerWait);
}

const QByteArray kOld = "oude grids";

QByteArray md5(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

class ProjectStoreSilentLinkTest : public testing::Test {
protected:
    TestDatabase testDb;
    Database& db = testDb.db();
    ProjectStore store{db, S("COMP000001"), S("1")};
    QString key;
    // A project of twenty megabytes, its grids different each time.
    QByteArray large(char fill) const { return QByteArray(20 * 1024 * 1024, fill); }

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

const QString kAnotherUser = S("Een andere gebruiker werkt op dit moment met dezelfde gegevens");

// Where the link goes silent: halfway the project row's UPDATE, a few
// megabytes of its grids sent, or once every statement is answered and the
// COMMIT is on its way.
const struct Cut {
    const char* name;
    const char* pattern;
    qint64 bytes;
} kCuts[] = {
    {"halfway the UPDATE", "^UPDATE `plivtor_projects`", 4 * 1024 * 1024},
    {"before the COMMIT", "^COMMIT", 0},
};

// The user's save is told failed and leaves the project wholly old; once
// the network is back, the same user's next save is stored, never refused
// as another user's work by the session the silent link left behind.
TEST_F(ProjectStoreSilentLinkTest, TheSameUsersNextSaveAfterASilentLinkIsStored) {
    for (const Cut& cut : kCuts) {
        SCOPED_TRACE(cut.name);
        DropReplyProxy proxy(testDb.settings(), S(cut.pattern), DropReplyProxy::Drop::Silent,
                             DropReplyProxy::Armed::Later, cut.bytes);
        Database connection(quick(proxy.settings()));
        ProjectStore user(connection, S("COMP000001"), S("1"));
        const QByteArray before = storedDigest();
        ProjectSave p = saveOf(user, large('a'));
        const QString opened = p.version;
        proxy.arm();
        try {
            user.save(std::move(p));
            ADD_FAILURE() << "a save over a silent link was told saved";
        } catch (const DatabaseError& e) {
            EXPECT_FALSE(e.outcomeUnknown()) << e.message().toStdString();
            EXPECT_FALSE(e.message().startsWith(kAnotherUser)) << e.message().toStdString();
        }
        EXPECT_EQ(storedDigest(), before);

        const QByteArray retried = QByteArray(1024 * 1024, 'b');
        ProjectSave again = saveOf(user, retried);
        EXPECT_EQ(again.version, opened);
        try {
            user.save(std::move(again));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the retry was refused: " << e.what();
        }
        EXPECT_EQ(storedDigest(), md5(retried));
    }
}

// The user whose link went silent does nothing more and the dead socket
// stays open; another user's save of the project is refused while the
// server still keeps the silent session's locks, and stored once the
// server has ended it, within twice its wait. The project is wholly old
// until then.
TEST_F(ProjectStoreSilentLinkTest, AnotherUsersSaveIsStoredOnceTheServerEndsTheSilentSession) {
    for (const Cut& cut : kCuts) {
        SCOPED_TRACE(cut.name);
        DropReplyProxy proxy(testDb.settings(), S(cut.pattern), DropReplyProxy::Drop::Silent,
                             DropReplyProxy::Armed::Later, cut.bytes);
        Database silent(quick(proxy.settings()));
        ProjectStore user(silent, S("COMP000001"), S("1"));
        Database otherConnection(quick(testDb.settings()));
        ProjectStore other(otherConnection, S("COMP000001"), S("1"));
        const QByteArray before = storedDigest();
        ProjectSave mine = saveOf(user, large('c'));
        const QByteArray theirs = "hun grids " + QByteArray(cut.name);
        const ProjectSave theirSave = saveOf(other, theirs);

        QElapsedTimer sinceCut; // started before the cut, so never shorter
        sinceCut.start();
        proxy.arm();
        EXPECT_THROW(user.save(std::move(mine)), DatabaseError);
        bool stored = false;
        while (!stored && sinceCut.elapsed() < 3 * kServerWait * 1000) {
            try {
                other.save(theirSave);
                stored = true;
            } catch (const DatabaseError& e) {
                EXPECT_TRUE(e.message().startsWith(kAnotherUser)) << e.message().toStdString();
                EXPECT_EQ(storedDigest(), before);
            }
        }
        EXPECT_TRUE(stored);
        EXPECT_LT(sinceCut.elapsed(), 2 * kServerWait * 1000);
        EXPECT_EQ(storedDigest(), md5(theirs));
        store.save(saveOf(store, kOld));
    }
}

// The COMMIT reaches the server only after the program stopped waiting for
// its reply, as with a disk flush that stalls on a busy server. What the
// user is told agrees with what the project holds once the COMMIT got
// there, and the user's next save is stored.
TEST_F(ProjectStoreSilentLinkTest, ACommitThatArrivesLateIsToldAsTheRowEndsUp) {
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
