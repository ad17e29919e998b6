// Without the transfer library every worker that needs it (the mail sender's,
// the upload's, the address lookup's) ends its work with a Dutch message, and
// the program goes on. The library cannot be taken away from a running test,
// so the test runs this program once more, in an environment whose library
// path offers a "libcurl.so.4" that cannot be loaded, and reads what it says.
#include "addressbook/PostcodeGeocoder.h"
#include "core/MailSender.h"
#include "requests/PortalUpload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const kChild = "VORPLANDO_TEST_WITHOUT_CURL";

const QString kUnavailable =
    QStringLiteral("De bibliotheek voor e-mail en bestandsoverdracht (libcurl) kan niet worden "
                   "gebruikt; er is niets verzonden of opgehaald");

// Runs `work` on a thread of its own, as the windows do, and waits for it.
void onWorkerThread(const std::function<void()>& work) {
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    thread->wait();
}

// What the program, run again without the library, does; it says each
// outcome on a line of its own.
TEST(MissingTransferLibraryChild, EveryWorkerEndsInDutch) {
    if (qEnvironmentVariableIsEmpty(kChild))
        GTEST_SKIP()
            << "runs only as the child of WithoutTheLibraryEveryWorkerTellsAndTheProgramLives";

    // A mail, on the sender's pool of workers.
    core::TRTFMail mail;
    mail.Recipient = QStringLiteral("jan@bouw.test");
    mail.SMTPServer = QStringLiteral("127.0.0.1");
    mail.SMTPServerPort = 25;
    mail.UserName = QStringLiteral("calc@bouw.test");
    mail.HtmlBody = QStringLiteral("<p>x</p>");
    QObject receiver;
    bool done = false;
    core::TMailResult result;
    core::TMailSender::Send(mail, false, &receiver, {}, [&](const core::TMailResult& r) {
        result = r;
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(done);
    EXPECT_FALSE(result.Sent);
    std::printf("mail: %s | %s\n", qPrintable(result.Error), qPrintable(result.Detail));

    // A file of the portal upload.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tekening.pdf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("%PDF-1.4\n");
    out.close();
    requests::PortalFileUpload::Result upload;
    onWorkerThread([&] {
        requests::PortalFileUpload uploader(
            core::PortalSettings{QStringLiteral("127.0.0.1"),
                                 21,
                                 QStringLiteral("vorplando"),
                                 QStringLiteral("geheim"),
                                 QStringLiteral("http://127.0.0.1:9"),
                                 {}});
        upload = uploader.bestand_uploaden(QStringLiteral("P1"), QStringLiteral("1"), file,
                                           QString(), QStringLiteral("tekening"));
    });
    EXPECT_EQ(upload.outcome, requests::PortalFileUpload::Outcome::NoConnection);
    std::printf("upload: %s\n", qPrintable(upload.message));

    // The lookup of a new subcontractor's address.
    std::optional<addressbook::GeoCoordinates> found{addressbook::GeoCoordinates{}};
    onWorkerThread([&] {
        addressbook::PostcodeGeocoder geocoder(QStringLiteral("http://127.0.0.1:9/postcode"), 2000);
        found = geocoder.lookup(QStringLiteral("1234 AB"), true);
    });
    EXPECT_FALSE(found.has_value());
    std::printf("geocoding: %s\n", found ? "found" : "none");
    std::fflush(stdout);
}

TEST(MissingTransferLibrary, WithoutTheLibraryEveryWorkerTellsAndTheProgramLives) {
    if (!qEnvironmentVariableIsEmpty(kChild))
        GTEST_SKIP();
    QTemporaryDir libraries;
    ASSERT_TRUE(libraries.isValid());
    // A file by the library's name that is no library: the loader finds it
    // first and refuses it.
    QFile fake(libraries.filePath(QStringLiteral("libcurl.so.4")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MissingTransferLibraryChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    SCOPED_TRACE(output.toStdString() + child.readAllStandardError().toStdString());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the program was ended";
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test")));
    EXPECT_TRUE(output.contains(QStringLiteral("mail: ") + kUnavailable + QStringLiteral(" | ") +
                                libraries.filePath(QStringLiteral("libcurl.so.4"))));
    EXPECT_TRUE(output.contains(QStringLiteral("upload: ") + kUnavailable));
    EXPECT_TRUE(output.contains(QStringLiteral("geocoding: none")));
}

} // namespace
