/*
 * Runs FtpClient against a live FTP server whose root folder can also be reached on the local
 * disk. The server settings and that root come from environment variables; the tests act over FTP
 * and check what was stored through the file system, so the client's own answers are not the only
 * evidence. Failures come back as a TransferError, and its kind tells bad input, a refusal by the
 * server, a login, connection or local file problem, a timeout and a cancel apart. A call made
 * without connect() logs in by itself, and a cancel holds until resetCancel().
 */
#include "platform/FtpClient.h"

#include "MailTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <chrono>
#include <future>
#include <thread>

using platform::FtpClient;
using platform::FtpSettings;
using platform::TransferError;
using Kind = platform::TransferError::Kind;

namespace {

class FtpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        using testsupport::requiredEnv;
        settings.host = requiredEnv("VORPLANDO_FTP_HOST");
        settings.port = requiredEnv("VORPLANDO_FTP_PORT").toInt();
        settings.user = requiredEnv("VORPLANDO_FTP_USER");
        settings.password = requiredEnv("VORPLANDO_FTP_PASSWORD");
        root = requiredEnv("VORPLANDO_TEST_FTP_ROOT");
        // The same folder that the client calls /public_html/temp, seen from the local disk. Tests
        // that store over FTP look here for the result, so the two paths must keep naming one
        // folder.
        temp = QDir(root).filePath(QStringLiteral("public_html/temp"));
    }

    // As the uploader names files: project key, grid number, file name.
    static QString unique(const QString& suffix) {
        // Id128 gives 32 hex digits without braces or dashes; the first 12 are enough to keep runs
        // that share the server folder from meeting each other's files.
        return QStringLiteral("77-1-") + QUuid::createUuid().toString(QUuid::Id128).left(12) +
               suffix;
    }

    // The ASSERTs inside writeFile end only writeFile itself, so after a failed write this still
    // returns the path and the test runs on, already marked as failed.
    QString local(const QString& name, const QByteArray& data) {
        const QString path = dir.filePath(name);
        mailtest::writeFile(path, data);
        return path;
    }

    // A file that cannot be opened reads as empty, so comparing with non-empty data also fails
    // when the file is missing.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FtpSettings settings;
    QString root;
    QString temp;
    QTemporaryDir dir;
};

TEST_F(FtpClientTest, StoresListsReplacesAndDeletesInTheTempFolder) {
    FtpClient ftp(settings);
    ASSERT_FALSE(ftp.connect().failed());
    ASSERT_FALSE(ftp.changeFolder(QStringLiteral("/public_html/temp")).failed());
    EXPECT_EQ(ftp.folder(), QStringLiteral("/public_html/temp"));

    const QString name = unique(QStringLiteral(" tekening ë.pdf"));
    // randomBytes opens with a fixed mix of CR, LF and dots and can hold any byte value after
    // that, so a transfer that converted line ends would change the content and fail the
    // comparison below.
    const QByteArray first = mailtest::randomBytes(300 * 1024);
    TransferError e = ftp.store(local(QStringLiteral("a.pdf"), first), name);
    ASSERT_FALSE(e.failed()) << e.text().toStdString();
    EXPECT_EQ(read(QDir(temp).filePath(name)), first);

    auto listing = ftp.list();
    ASSERT_FALSE(listing.failed()) << listing.error.text().toStdString();
    EXPECT_TRUE(listing.value.contains(name));

    // Storing again replaces the file, never appends.
    const QByteArray second = QByteArrayLiteral("tweede versie");
    ASSERT_FALSE(ftp.store(local(QStringLiteral("b.pdf"), second), name).failed());
    EXPECT_EQ(read(QDir(temp).filePath(name)), second);

    ASSERT_FALSE(ftp.remove(name).failed());
    EXPECT_FALSE(QFile::exists(QDir(temp).filePath(name)));
    EXPECT_FALSE(ftp.list().value.contains(name));
    // The file is gone by now, so the second removal has to come back as a refusal by the server,
    // with its 550 reply kept in the text for the user.
    e = ftp.remove(name);
    EXPECT_EQ(e.kind, Kind::Refused) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("550"))) << e.text().toStdString();

    // After a disconnect the next call logs in again, in the login folder.
    ftp.disconnect();
    EXPECT_EQ(ftp.folder(), QString());
    listing = ftp.list();
    ASSERT_FALSE(listing.failed());
    EXPECT_TRUE(listing.value.contains(QStringLiteral("public_html")));
}

TEST_F(FtpClientTest, NamesThatWouldLeaveTheFolderAreRefused) {
    FtpClient ftp(settings);
    ASSERT_FALSE(ftp.changeFolder(QStringLiteral("/public_html/temp")).failed());
    // The local source exists, so the refusals below can only come from the remote name and not
    // from a missing file.
    const QString source = local(QStringLiteral("x.txt"), QByteArrayLiteral("x"));
    const QString outside = QDir(root).filePath(QStringLiteral("public_html/uit.txt"));
    // Separators of both kinds, dot names, the empty name and control characters are all refused.
    // CR LF matters because FTP commands end with it: a name holding it would otherwise send a
    // second command, here a DELE. The check is stricter than leaving the folder requires, as
    // "..uit" is refused too.
    for (const QString& name :
         {QStringLiteral("../uit.txt"), QStringLiteral(".."), QStringLiteral("."), QString(),
          QStringLiteral("map/uit.txt"), QStringLiteral("map\\uit.txt"), QStringLiteral("/uit.txt"),
          QStringLiteral("uit\r\nDELE x"), QStringLiteral("a\x01b"), QStringLiteral("..uit")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ftp.store(source, name).kind, Kind::InvalidInput);
        EXPECT_EQ(ftp.remove(name).kind, Kind::InvalidInput);
    }
    EXPECT_FALSE(QFile::exists(outside));
    for (const QString& folder : {QStringLiteral("../.."), QStringLiteral("/public_html/../..")})
        EXPECT_EQ(ftp.changeFolder(folder).kind, Kind::InvalidInput);
    // The refused changes must not have touched the current folder.
    EXPECT_EQ(ftp.folder(), QStringLiteral("/public_html/temp"));
}

TEST_F(FtpClientTest, FoldersAbsoluteRelativeAndRefused) {
    FtpClient ftp(settings);
    ASSERT_FALSE(ftp.changeFolder(QStringLiteral("public_html")).failed());
    ASSERT_FALSE(ftp.changeFolder(QStringLiteral("temp")).failed());
    // Relative steps are joined to the path so far, and it stays relative to the login folder:
    // "public_html" and then "temp" gives "public_html/temp", without a leading slash.
    EXPECT_EQ(ftp.folder(), QStringLiteral("public_html/temp"));

    const TransferError e = ftp.changeFolder(QStringLiteral("/bestaat/niet"));
    EXPECT_EQ(e.kind, Kind::Refused) << e.text().toStdString();
    EXPECT_FALSE(e.message.isEmpty());
    // A refused change leaves the folder as it was, and work goes on there.
    EXPECT_EQ(ftp.folder(), QStringLiteral("public_html/temp"));
    const QString name = unique(QStringLiteral(".txt"));
    ASSERT_FALSE(ftp.store(local(QStringLiteral("r.txt"), QByteArrayLiteral("r")), name).failed());
    EXPECT_TRUE(QFile::exists(QDir(temp).filePath(name)));
    EXPECT_FALSE(ftp.remove(name).failed());
}

TEST_F(FtpClientTest, LoginAndConnectionFailures) {
    FtpSettings wrong = settings;
    wrong.password = QStringLiteral("fout");
    FtpClient refused(wrong);
    EXPECT_EQ(refused.connect().kind, Kind::Login);
    // The calls after a failed login fail the same way rather than work elsewhere.
    EXPECT_EQ(refused.list().error.kind, Kind::Login);

    FtpSettings nobody = settings;
    nobody.port = mailtest::closedPort();
    FtpClient absent(nobody);
    EXPECT_EQ(absent.connect().kind, Kind::Connect);
    EXPECT_EQ(absent.list().error.kind, Kind::Connect);

    FtpClient ftp(settings);
    const TransferError e =
        ftp.store(dir.filePath(QStringLiteral("bestaat-niet.pdf")), unique(QStringLiteral(".pdf")));
    EXPECT_EQ(e.kind, Kind::LocalFile);
    EXPECT_TRUE(e.text().contains(QStringLiteral("bestaat-niet.pdf")));
}

TEST_F(FtpClientTest, ASilentServerTimesOutAndCanBeCancelled) {
    // The system completes the TCP connection for a listening socket, so connecting succeeds and
    // the client is left waiting for a greeting that never comes. That is why the result is
    // Timeout and not Connect.
    mailtest::SilentServer silent;
    FtpSettings s = settings;
    s.port = silent.port();
    s.timeouts.idleSeconds = 1;
    FtpClient quick(s);
    EXPECT_EQ(quick.connect().kind, Kind::Timeout);

    s.timeouts.idleSeconds = 120;
    FtpClient waiting(s);
    std::thread canceller([&waiting] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        waiting.cancel();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(waiting.connect().kind, Kind::Cancelled);
    // The thread holds a reference to the client and must be joined before the client goes. The
    // check before it is an EXPECT for that reason: an ASSERT would leave the test with the thread
    // still joinable, which ends the whole program.
    canceller.join();
    // Well under the idle limit of 120 seconds, so the return is due to the cancel and not to a
    // timeout.
    EXPECT_LT(clock.elapsed(), 60000);
}

TEST_F(FtpClientTest, CancelStopsAStoreInProgressAndTheClientGoesOnAfterAReset) {
    FtpSettings slow = settings;
    // At 64 KiB a second the 4 MiB file takes about 64 seconds, which leaves ample time to cancel
    // while it is still being sent.
    slow.maxSendBytesPerSecond = 64 * 1024;
    FtpClient ftp(slow);
    ASSERT_FALSE(ftp.changeFolder(QStringLiteral("/public_html/temp")).failed());
    const QString name = unique(QStringLiteral("-groot.bin"));
    const QString source =
        local(QStringLiteral("groot.bin"), mailtest::randomBytes(4 * 1024 * 1024));

    auto store = std::async(std::launch::async, [&] { return ftp.store(source, name); });
    // Cancel once the server has part of the file: mid-transfer.
    const QString remote = QDir(temp).filePath(name);
    QElapsedTimer clock;
    clock.start();
    // A missing file has size 0 as well, so this waits both for the file to appear and for its
    // first bytes. QFileInfo caches what it reads, hence a new one each round.
    while (QFileInfo(remote).size() == 0 && clock.elapsed() < 30000)
        QThread::msleep(10);
    // If this fails, the future's destructor still waits for the store to end, so the client and
    // names it refers to outlive it.
    ASSERT_GT(QFileInfo(remote).size(), 0);
    ftp.cancel();
    const TransferError e = store.get();
    EXPECT_EQ(e.kind, Kind::Cancelled) << e.text().toStdString();
    EXPECT_LT(QFileInfo(remote).size(), 4 * 1024 * 1024);

    EXPECT_EQ(ftp.list().error.kind, Kind::Cancelled);
    ftp.resetCancel();
    const QByteArray small = QByteArrayLiteral("klein");
    // Stores over the partial file left under the same name; the content must be exactly the five
    // new bytes, neither appended nor resumed.
    const TransferError again = ftp.store(local(QStringLiteral("klein.txt"), small), name);
    ASSERT_FALSE(again.failed()) << again.text().toStdString();
    EXPECT_EQ(read(remote), small);
    EXPECT_FALSE(ftp.remove(name).failed());
}

} // namespace
