// Runs alone (RUN_SERIAL): the SMTP server's fault controls act on every
// connection.
#include "core/MailBatch.h"

#include "../platform/MailTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>

using core::MailBatch;
using core::TMailResult;
using core::TMailSender;
using core::TRTFMail;

namespace {

// The tests need a running SMTP test server, whose address, ports and login come from the
// environment. Mails run in the background, so TearDown stops what is left and waits for it; a run
// that outlived its test could disturb the next one.
class MailBatchTest : public ::testing::Test {
protected:
    void SetUp() override { env = mailtest::SmtpEnv::fromEnvironment(); }
    void TearDown() override { TMailSender::StopAllAndWait(); }

    // Every mail gets a recipient of its own, which is how a test finds back exactly this mail on
    // the server. One attempt only, so that a failure is reported at once and not after retries.
    TRTFMail mail(const QString& subject = QStringLiteral("Offerteaanvraag")) const {
        TRTFMail m;
        m.Recipient = mailtest::uniqueAddress();
        m.SMTPServer = env.host;
        m.SMTPServerPort = env.plainPort;
        m.UserName = env.user;
        m.Password = env.password;
        m.AuthType = 0; // plain SMTP: a password would never go over it
        m.MaxAttemptCount = 1;
        m.FromName = QStringLiteral("Bouwbedrijf B.V.");
        m.Subject = subject;
        m.HtmlBody = QStringLiteral("<html><body><p>Geachte heer,</p></body></html>");
        m.CAFile = env.caFile;
        return m;
    }

    mailtest::SmtpEnv env;
};

// Qt objects and the plain variables in the callbacks below may be used without locks only on this
// thread.
bool isMainThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TEST_F(MailBatchTest, EveryMailGoesOutAndTheWaitKeepsTheEventLoopTurning) {
    MailBatch batch;
    std::vector<TRTFMail> mails;
    for (int i = 0; i < 8; ++i) {
        mails.push_back(mail(QStringLiteral("Aanvraag %1").arg(i)));
        // add returns the place of the mail, counted from 0. The callbacks, outcome(), sent() and
        // failed() all use that number.
        EXPECT_EQ(batch.add(mails.back()), i);
    }
    // Changed from the callbacks without a lock, which is allowed only because they come on the
    // main thread; callbacksOnMainThread checks that very condition.
    std::vector<int> doneOrder;
    bool callbacksOnMainThread = true;
    int logTexts = 0;
    batch.onMailDone = [&](int index, const TMailResult& result) {
        doneOrder.push_back(index);
        callbacksOnMainThread = callbacksOnMainThread && isMainThread();
        EXPECT_TRUE(result.Sent);
    };
    batch.onLog = [&](int, const QString&) {
        ++logTexts;
        callbacksOnMainThread = callbacksOnMainThread && isMainThread();
    };
    // A timer of the window: it must keep firing while the batch waits.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    // run() blocks its caller, so this timer can fire only if run() itself keeps handling events.
    tick.start(1);

    EXPECT_TRUE(batch.run());
    EXPECT_TRUE(batch.finished());
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(callbacksOnMainThread);
    EXPECT_EQ(doneOrder.size(), mails.size());
    // A mail that succeeds at its first attempt logs at least four texts: the start, the building,
    // the attempt and the Ok. That makes 32 for these 8 mails.
    EXPECT_GE(logTexts, int(mails.size()) * 4);
    // sent() is in the order of adding. Which mail finishes first depends on the server, so of
    // doneOrder only the number is checked.
    EXPECT_EQ(batch.sent(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(batch.failed().empty());
    EXPECT_EQ(batch.failureText(), QString());
    for (const TRTFMail& m : mails) {
        const auto received = mailtest::receivedFor(env, m.Recipient);
        ASSERT_EQ(received.size(), 1u) << m.Recipient.toStdString();
        EXPECT_EQ(mailtest::parsed(received[0]).value(QStringLiteral("subject")).toString(),
                  m.Subject);
    }
    // Nothing left to start or wait for: a second run sends nothing twice.
    EXPECT_TRUE(batch.run());
    // The first mail stands for all of them: had the second run sent the batch again, the server
    // would hold two.
    EXPECT_EQ(mailtest::receivedFor(env, mails[0].Recipient).size(), 1u);
}

// Four mails in one batch, of which only the first can succeed. The others fail for different
// reasons: a file that was never created, a port on which nothing listens, and no recipient.
TEST_F(MailBatchTest, EachFailureIsReportedForItsOwnMailOnly) {
    QTemporaryDir dir;
    MailBatch batch;
    TRTFMail good = mail();
    TRTFMail missingAttachment = mail();
    missingAttachment.Attachments = {dir.filePath(QStringLiteral("weg.pdf"))};
    TRTFMail deadServer = mail();
    deadServer.SMTPServerPort = mailtest::closedPort();
    TRTFMail noAddress = mail();
    noAddress.Recipient.clear();
    batch.add(good);
    batch.add(missingAttachment);
    batch.add(deadServer);
    batch.add(noAddress);

    EXPECT_FALSE(batch.run());
    EXPECT_EQ(batch.sent(), std::vector<int>{0});
    EXPECT_EQ(batch.failed(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(batch.outcome(0).Result.Sent);
    EXPECT_TRUE(batch.outcome(1).Result.Error.startsWith(QStringLiteral("De bijlage")));
    EXPECT_FALSE(batch.outcome(2).Result.Error.isEmpty());
    // Three failed mails give three lines, then comes a blank line and one line of detail, five in
    // all. Only the mail to the dead server has a detail; the other two fail before any connection
    // is tried.
    const QStringList lines = batch.failureText().split(QLatin1Char('\n'));
    // A Dutch sentence per mail; what the library said only at the end.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(missingAttachment.Recipient + QStringLiteral(": De bijlage")));
    EXPECT_EQ(lines[1], deadServer.Recipient + QStringLiteral(": Er kan geen verbinding met de "
                                                              "mailserver worden gemaakt"));
    EXPECT_EQ(lines[2], QStringLiteral("(geen e-mailadres): niet verzonden"));
    EXPECT_EQ(lines[3], QString());
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Melding bij ") + deadServer.Recipient +
                                    QStringLiteral(": ")));
    EXPECT_EQ(batch.detailText(), lines[4]);
    EXPECT_EQ(mailtest::receivedFor(env, good.Recipient).size(), 1u);
    EXPECT_TRUE(mailtest::receivedFor(env, missingAttachment.Recipient).empty());
}

TEST_F(MailBatchTest, RefusedLoginsLeaveEveryMailUnsent) {
    // Held in a variable for the whole test, because the refusal has to last until the batch has
    // finished.
    mailtest::ServerControl refuse(env, QStringLiteral("refuse_logins"));
    MailBatch batch;
    std::vector<TRTFMail> mails = {mail(), mail(), mail()};
    // A login is not done over plain SMTP, so the mails go to the STARTTLS port with a login
    // switched on. Otherwise they would fail for want of encryption and not because of the refused
    // login.
    for (TRTFMail& m : mails) {
        m.SMTPServerPort = env.starttlsPort;
        m.UseSSL = true;
        m.UseTLS = 2;
        m.AuthType = 1;
    }
    for (const TRTFMail& m : mails)
        batch.add(m);
    EXPECT_FALSE(batch.run());
    EXPECT_TRUE(batch.sent().empty());
    EXPECT_EQ(batch.failed(), (std::vector<int>{0, 1, 2}));
    for (const TRTFMail& m : mails)
        EXPECT_TRUE(mailtest::receivedFor(env, m.Recipient).empty());
}

// The server takes the connection and says nothing, so without the stop each mail would wait for
// its time-out.
TEST_F(MailBatchTest, StoppedMailsEndTheWaitAsFailures) {
    mailtest::SilentServer silent;
    MailBatch batch;
    for (int i = 0; i < 2; ++i) {
        TRTFMail m = mail();
        m.SMTPServerPort = silent.port();
        batch.add(m);
    }
    // Started before run() and fired from within it, as run() keeps the event loop turning. The
    // stop reaches the mails without the batch asking for it, and the batch must still finish.
    QTimer::singleShot(300, [] { TMailSender::StopAll(); });
    EXPECT_FALSE(batch.run());
    EXPECT_TRUE(batch.finished());
    EXPECT_EQ(batch.failed(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(batch.outcome(0).Result.Stopped);
}

TEST_F(MailBatchTest, AnEmptyBatchAndABatchDestroyedEarly) {
    MailBatch empty;
    // With nothing to send, nothing has failed, so the answer is true.
    EXPECT_TRUE(empty.run());
    EXPECT_TRUE(empty.finished());
    EXPECT_THROW(empty.outcome(0), std::out_of_range);

    // The batch goes away with its mail under way: no report reaches it, the
    // mail still goes out.
    const TRTFMail m = mail();
    // Stands outside the block, because the callback refers to it and could still be called after
    // the batch is gone.
    bool reported = false;
    {
        MailBatch batch;
        batch.add(m);
        batch.onMailDone = [&](int, const TMailResult&) {
            reported = true;
        };
        // start() does not wait, so the batch is destroyed at the closing brace while its mail is
        // probably still being sent.
        batch.start();
    }
    QElapsedTimer clock;
    clock.start();
    // Events are handled during the wait, so that a report addressed to the destroyed batch would
    // have its chance to arrive.
    while (mailtest::receivedFor(env, m.Recipient).empty() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // First the background run has to end, then the events it left are handled. The other way
    // round a late report could be missed and the check below would prove nothing.
    TMailSender::StopAllAndWait();
    QCoreApplication::processEvents();
    EXPECT_EQ(mailtest::receivedFor(env, m.Recipient).size(), 1u);
    EXPECT_FALSE(reported);
}

} // namespace
