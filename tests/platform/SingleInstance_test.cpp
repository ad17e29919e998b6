/*
 * Checks that the lock of a folder goes to one holder at a time, between two objects in one
 * process and between two processes. For the latter the test program starts itself again, filtered
 * to a single test that takes the lock and waits, and reads from its output whether that worked.
 * The parent then tries the same folder while the child lives, and once more after killing it.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

using platform::SingleInstance;

namespace {

// Carries the lock folder from parent to child; in an ordinary run it is not set and the child's
// test skips itself.
constexpr char holderVariable[] = "VORPLANDO_TEST_LOCK_HOLDER";

TEST(SingleInstanceTest, TheSecondLockInAFolderIsRefusedUntilTheFirstEnds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto first = std::make_unique<SingleInstance>(dir.path());
    SingleInstance second(dir.path());
    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(first->tryLock()) << "asking again keeps the lock";
    EXPECT_TRUE(QFile::exists(first->lockFilePath()));

    EXPECT_FALSE(second.tryLock());
    EXPECT_EQ(second.failure(), SingleInstance::Failure::HeldByAnother);
    EXPECT_FALSE(second.isLocked());

    first->unlock();
    EXPECT_TRUE(second.tryLock());
    EXPECT_EQ(second.failure(), SingleInstance::Failure::None);
    EXPECT_FALSE(first->tryLock());
    // Given back so that first can take the lock again below; the refusal just above shows that
    // second really held it.
    second.unlock();

    // Ending the holder frees the lock too.
    ASSERT_TRUE(first->tryLock());
    first.reset();
    EXPECT_TRUE(second.tryLock());
}

TEST(SingleInstanceTest, AFolderThatCannotHoldTheLockIsNoSecondInstance) {
    QTemporaryDir dir;
    // The parent folder bestaat does not exist, so no lock file can be made there. The failure
    // must differ from that of a lock held by another.
    SingleInstance lock(dir.filePath(QStringLiteral("bestaat/niet")));
    EXPECT_FALSE(lock.tryLock());
    EXPECT_EQ(lock.failure(), SingleInstance::Failure::CannotLock);
}

// Run in a child process by OtherProcesses below: takes the lock and holds
// it until the parent kills it.
TEST(SingleInstanceTest, LockHolderForOtherProcesses) {
    const QString folder = qEnvironmentVariable(holderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "only runs as the child of OtherProcesses";
    SingleInstance lock(folder);
    std::puts(lock.tryLock() ? "locked" : "refused");
    // Output to a pipe is normally buffered in full, so without this the word would stay in the
    // child while it sleeps and the parent would wait in vain.
    std::fflush(stdout);
    // At most a minute, in case the parent died before it could kill us.
    for (int i = 0; i < 600; ++i)
        QThread::msleep(100);
}

TEST(SingleInstanceTest, OtherProcesses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(holderVariable), dir.path());
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SingleInstanceTest.LockHolderForOtherProcesses")});
    ASSERT_TRUE(holder.waitForStarted());
    // Google Test prints lines of its own first.
    QByteArray said;
    // Output can arrive in pieces, so it is gathered until either word is complete; each wait
    // lasts at most 30 seconds.
    while (!said.contains("locked\n") && !said.contains("refused\n") &&
           holder.waitForReadyRead(30000))
        said += holder.readAllStandardOutput();
    if (!said.contains("locked\n")) {
        holder.kill();
        holder.waitForFinished();
        FAIL() << "the child did not take the lock: " << said.toStdString();
    }

    SingleInstance second(dir.path());
    EXPECT_FALSE(second.tryLock()) << "a live copy holds the lock";
    EXPECT_EQ(second.failure(), SingleInstance::Failure::HeldByAnother);

    // However long that copy has been running.
    {
        QFile lockFile(second.lockFilePath());
        ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
        ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                         QFileDevice::FileModificationTime));
    }
    EXPECT_FALSE(second.tryLock()) << "an old lock of a live copy is still held";

    // A copy that dies without cleaning up leaves its lock behind.
    holder.kill();
    // The child must be gone before the next attempt, or the lock would still belong to a live
    // copy.
    ASSERT_TRUE(holder.waitForFinished());
    ASSERT_TRUE(QFile::exists(second.lockFilePath()));
    EXPECT_TRUE(second.tryLock()) << "the lock of a dead copy is taken over";
    EXPECT_EQ(second.failure(), SingleInstance::Failure::None);
}

} // namespace
