// Runs alone (RUN_SERIAL): the SMTP server's fault controls act on every
// connection.
#include "core/MailSender.h"

#include "core/Configuration.h"
#include "platform/IniFile.h"

#include "../platform/MailTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>

using core::TMailResult;
using core::TMailSender;
using core::TRTFMail;

namespace {

// What sendAndWait has collected about one mail. The callbacks write to it and the test reads it
// after the run has ended.
struct Outcome {
    QStringList logs;
    // A count and not a flag, so that a second OnDone for the same mail is noticed.
    int doneCount = 0;
    TMailResult result;
    // Turns false at the first callback on another thread and stays false.
    bool onMainThread = true;
};

// Used inside the callbacks to check the promise that they come on the thread of the window, also
// when the mail itself is sent by another one.
bool isMainThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs the event loop until `done` holds or the deadline passes.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
    // The condition is looked at every 5 ms from a timer and the loop sleeps in between, so the
    // callbacks of the mails are delivered while the test waits.
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    check.start();
    // If the condition holds already the loop is not entered, and then no waiting event is handled
    // either. A test that needs those events calls processEvents itself.
    if (!done())
        loop.exec();
    // Asked again, because the loop also ends at the deadline; the answer tells the two apart.
    return done();
}

// The helpers of this fixture build a mail for one of the server's three ports, send it, and
// rebuild the texts that the log must then contain. As for the batch, TearDown lets no background
// run survive its test.
class MailSenderTest : public ::testing::Test {
protected:
    void SetUp() override { env = mailtest::SmtpEnv::fromEnvironment(); }
    void TearDown() override { TMailSender::StopAllAndWait(); }

    // One value for each port of the test server: no encryption, encryption started by STARTTLS,
    // and TLS from the first byte.
    enum class Flavour { Plain, StartTls, ImplicitTls };

    // A mail that is expected to arrive as it stands; a test then spoils the one thing it is
    // about. The recipient is unique for each call, so two calls never give the same mail.
    TRTFMail mail(Flavour flavour = Flavour::Plain) const {
        TRTFMail m;
        m.Recipient = mailtest::uniqueAddress();
        m.RecipientName = QStringLiteral("Jan de Bouwer");
        m.SMTPServer = env.host;
        m.UserName = env.user;
        m.Password = env.password;
        m.SSLMethod = 3;
        m.AuthType = 1;
        m.MaxAttemptCount = 1;
        m.FromName = QStringLiteral("Bouwbedrijf Één B.V.");
        m.Subject = QStringLiteral("Offerteaanvraag");
        m.HtmlBody = QStringLiteral("<html><body><p>Geachte heer,</p></body></html>");
        m.CAFile = env.caFile;
        switch (flavour) {
        case Flavour::Plain:
            // A password never goes over plain SMTP: a plain mail logs in not.
            m.SMTPServerPort = env.plainPort;
            m.UseSSL = false;
            m.AuthType = 0;
            break;
        case Flavour::StartTls:
            // UseSSL and UseTLS only work together with the right port: 2 belongs to the STARTTLS
            // port and 1 to the port that speaks TLS at once. A test that changes the port alone
            // gets a mail that cannot be delivered.
            m.SMTPServerPort = env.starttlsPort;
            m.UseSSL = true;
            m.UseTLS = 2;
            break;
        case Flavour::ImplicitTls:
            m.SMTPServerPort = env.tlsPort;
            m.UseSSL = true;
            m.UseTLS = 1;
            break;
        }
        return m;
    }

    // Sends one mail in the background and waits for its OnDone.
    static Outcome sendAndWait(const TRTFMail& m,
                               const std::function<bool(const QString&)>& answer = {},
                               bool withLog = true) {
        // The callbacks hold references to these locals. That is allowed because the function
        // returns only after the run has been stopped and its last events have been handled.
        Outcome out;
        QObject receiver;
        bool finished = false;
        // Left empty when no log is wanted, which is different from a log that answers nothing
        // useful: the sender then has no text handler at all.
        TMailSender::TLogEvent log;
        if (withLog) {
            log = [&](const QString& text) {
                out.logs << text;
                out.onMainThread = out.onMainThread && isMainThread();
                // True lets the run go on. A test that passes an answer function can stop it by
                // returning false at a text of its choice.
                return answer ? answer(text) : true;
            };
        }
        // The false asks for a run in the background. The callbacks come through the event loop,
        // which is why spinUntil is needed to receive them.
        TMailSender::Send(m, false, &receiver, log, [&](const TMailResult& result) {
            ++out.doneCount;
            out.result = result;
            out.onMainThread = out.onMainThread && isMainThread();
            finished = true;
        });
        // An EXPECT, because gtest allows an ASSERT only in a function that returns nothing. After
        // a time-out the outcome is returned with doneCount 0.
        EXPECT_TRUE(spinUntil([&] { return finished; }, 120000)) << "no OnDone";
        TMailSender::StopAllAndWait();
        QCoreApplication::processEvents(); // a second OnDone would arrive now
        return out;
    }

    // All three values are filled in by one call of arg, so a "%1" inside a server name or login
    // is not taken for a placeholder.
    static QString head(const TRTFMail& m) {
        return QStringLiteral("Server \"%1\", Login \"%2\" Recipient: \"%3\"")
            .arg(m.SMTPServer, m.UserName, m.Recipient);
    }
    static QString ok(const TRTFMail& m) { return head(m) + QStringLiteral(": Ok"); }
    static QString exception(const TRTFMail& m, const QString& error) {
        return head(m) + QStringLiteral(": Exception: ") + error;
    }
    // Logged after a failed attempt when another one follows. The last attempt ends in the text of
    // exception() instead, so the two never describe the same attempt.
    static QString attemptFailed(const TRTFMail& m, int n, const QString& error) {
        return head(m) +
               QStringLiteral("; Attempt #%1 Failed. Error message: %2").arg(n).arg(error);
    }
    // The texts a run begins with. There are two when it fails before connecting, and three as
    // soon as there is one attempt. Any number above 0 gives the same three; texts of later
    // attempts are added by the test.
    static QStringList startOf(int attempts) {
        QStringList logs{QStringLiteral("Start Send"), QStringLiteral("Generate message")};
        if (attempts > 0)
            logs << QStringLiteral("Try Send... Attempt #1");
        return logs;
    }

    mailtest::SmtpEnv env;
};

// The mail is followed to the other side: the server's record of the envelope shows who logged in
// and on which port, and the parsed message shows whether headers, body and files survived the
// encoding.
TEST_F(MailSenderTest, EachFlavourDeliversHeadersBodyAndAttachments) {
    QTemporaryDir dir;
    const QString drawing = dir.filePath(QStringLiteral("tekening 1.pdf"));
    // Random bytes contain every kind of value, including those that a text encoding or a change
    // of line ends would damage. 150 KB also makes the attachment span many encoded lines.
    const QByteArray drawingData = mailtest::randomBytes(150 * 1024);
    mailtest::writeFile(drawing, drawingData);
    const QString sheet = dir.filePath(QStringLiteral("afprijsstaat für ï.xlsx"));
    const QByteArray sheetData = mailtest::randomBytes(20 * 1024);
    mailtest::writeFile(sheet, sheetData);

    struct Case {
        const char* label;
        Flavour flavour;
        quint8 authType;
        // Compared with the port the server says it received the mail on, so that a run which
        // silently used another kind of connection fails.
        const char* portKind;
    };
    const std::vector<Case> cases = {{"STARTTLS, default login", Flavour::StartTls, 1, "starttls"},
                                     {"STARTTLS, SASL login", Flavour::StartTls, 2, "starttls"},
                                     {"implicit TLS", Flavour::ImplicitTls, 1, "tls"},
                                     {"plain without login", Flavour::Plain, 0, "plain"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TRTFMail m = mail(c.flavour);
        m.AuthType = c.authType;
        m.RecipientName = QStringLiteral("Ömer Çelik – Bouw & Zn");
        // Over 150 characters outside ASCII: too long for one encoded word, so the subject has to
        // be split over several lines and put together again without loss.
        m.Subject = QStringLiteral("Offerteaanvraag “Nieuwbouw 12 woningen” – één perceel ") +
                    QString(150, QChar(0x00e9));
        // The 2500 letters form one unbroken line, far over the 998 characters that a line of a
        // mail may have. The body must therefore be sent in an encoding that breaks lines, and
        // come back unbroken.
        m.HtmlBody = QStringLiteral("<html><body><p>Geachte heer Çelik,</p>\r\n<p>") +
                     QString(2500, QLatin1Char('w')) + QStringLiteral("</p></body></html>");
        m.Attachments = {drawing, sheet};

        const Outcome out = sendAndWait(m);
        // The complete log of a mail that succeeds at once: four texts, with the Ok last.
        EXPECT_EQ(out.logs, startOf(1) << ok(m));
        EXPECT_EQ(out.doneCount, 1);
        EXPECT_TRUE(out.result.Sent);
        EXPECT_TRUE(out.onMainThread);

        const auto received = mailtest::receivedFor(env, m.Recipient);
        ASSERT_EQ(received.size(), 1u);
        const QJsonObject& envelope = received[0].envelope;
        EXPECT_EQ(envelope.value(QStringLiteral("mail_from")).toString(), env.user);
        EXPECT_EQ(envelope.value(QStringLiteral("port_kind")).toString(),
                  QString::fromLatin1(c.portKind));
        // The server records null, not an empty text, when nobody logged in.
        EXPECT_EQ(envelope.value(QStringLiteral("auth_user")),
                  c.authType ? QJsonValue(env.user) : QJsonValue(QJsonValue::Null));

        const QJsonObject parsed = mailtest::parsed(received[0]);
        EXPECT_EQ(parsed.value(QStringLiteral("defects")).toArray(), QJsonArray());
        // The longest line allowed by the mail standard, not counting the line end.
        EXPECT_LE(parsed.value(QStringLiteral("max_line")).toInt(), 998);
        EXPECT_EQ(parsed.value(QStringLiteral("from")).toObject(),
                  (QJsonObject{{QStringLiteral("name"), m.FromName},
                               {QStringLiteral("address"), m.UserName}}));
        EXPECT_EQ(parsed.value(QStringLiteral("to")).toObject(),
                  (QJsonObject{{QStringLiteral("name"), m.RecipientName},
                               {QStringLiteral("address"), m.Recipient}}));
        EXPECT_EQ(parsed.value(QStringLiteral("subject")).toString(), m.Subject);
        EXPECT_FALSE(parsed.value(QStringLiteral("message_id")).toString().isEmpty());
        EXPECT_GT(parsed.value(QStringLiteral("date")).toDouble(), 0);
        EXPECT_EQ(parsed.value(QStringLiteral("html")).toString(), m.HtmlBody);
        const QJsonArray attachments = parsed.value(QStringLiteral("attachments")).toArray();
        ASSERT_EQ(attachments.size(), 2);
        EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("filename")).toString(),
                  QStringLiteral("tekening 1.pdf"));
        // The file is compared by its hash, which keeps the parsed record small and still shows a
        // change of a single byte.
        EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("sha256")).toString(),
                  mailtest::sha256(drawingData));
        EXPECT_EQ(attachments[1].toObject().value(QStringLiteral("filename")).toString(),
                  QStringLiteral("afprijsstaat für ï.xlsx"));
        EXPECT_EQ(attachments[1].toObject().value(QStringLiteral("sha256")).toString(),
                  mailtest::sha256(sheetData));
    }
}

// Two attempts are allowed and both are refused, so the log must show the two different endings:
// "Attempt #1 Failed" for an attempt that is followed by another, and "Exception" for the last.
TEST_F(MailSenderTest, ARefusedLoginFailsEveryAttemptAndEndsInTheException) {
    mailtest::ServerControl refuse(env, QStringLiteral("refuse_logins"));
    TRTFMail m = mail(Flavour::StartTls);
    m.MaxAttemptCount = 2;
    const Outcome out = sendAndWait(m);

    // Start, building, attempt 1, its failure, attempt 2, the exception: six texts. An ASSERT,
    // since the texts are picked out by number below.
    ASSERT_EQ(out.logs.size(), 6) << out.logs.join(QLatin1Char('\n')).toStdString();
    // The user reads a Dutch sentence; the server's words are the detail,
    // and the log carries both.
    EXPECT_EQ(out.result.Error,
              QStringLiteral("De mailserver weigert de gebruikersnaam of het wachtwoord"));
    // 535 is the SMTP reply for a login that was not accepted. The number belongs in the detail,
    // where the sentence for the user need not mention it.
    EXPECT_TRUE(out.result.Detail.contains(QStringLiteral("535")))
        << out.result.Detail.toStdString();
    EXPECT_EQ(out.logs.mid(0, 3), startOf(1));
    // Only the beginning is compared, because the server's words follow the sentence in the log.
    EXPECT_TRUE(out.logs[3].startsWith(attemptFailed(m, 1, out.result.Error)));
    EXPECT_TRUE(out.logs[3].contains(QStringLiteral("535")));
    EXPECT_EQ(out.logs[4], QStringLiteral("Try Send... Attempt #2"));
    EXPECT_TRUE(out.logs[5].startsWith(exception(m, out.result.Error)));
    EXPECT_EQ(out.doneCount, 1);
    EXPECT_FALSE(out.result.Sent);
    // A run that used up its attempts is a failure and not a stop; Stopped is kept for runs that
    // were broken off.
    EXPECT_FALSE(out.result.Stopped);
    EXPECT_TRUE(mailtest::receivedFor(env, m.Recipient).empty());
}

TEST_F(MailSenderTest, ADroppedFirstConnectionSucceedsAtTheSecondAttempt) {
    // The server drops one connection, the next one it gets. The second attempt therefore meets a
    // normal server.
    mailtest::ServerControl drop(env, QStringLiteral("drop_next"), QByteArrayLiteral("1"));
    TRTFMail m = mail(Flavour::ImplicitTls);
    m.MaxAttemptCount = 3;
    const Outcome out = sendAndWait(m);

    // Start, building, attempt 1, its failure, attempt 2, Ok. The third attempt that was allowed
    // is not used.
    ASSERT_EQ(out.logs.size(), 6) << out.logs.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        out.logs[3].startsWith(head(m) + QStringLiteral("; Attempt #1 Failed. Error message: ")))
        << out.logs[3].toStdString();
    EXPECT_EQ(out.logs.mid(4), (QStringList{QStringLiteral("Try Send... Attempt #2"), ok(m)}));
    EXPECT_TRUE(out.result.Sent);
    // The server removes the control once it has dropped the connection. Without this check a mail
    // that succeeded for another reason would look the same.
    EXPECT_FALSE(drop.exists());
    EXPECT_EQ(mailtest::receivedFor(env, m.Recipient).size(), 1u);
}

// Each case spoils a good mail with its change function. The number of attempts tells how far the
// run came: 0 when the mail was refused before a connection was tried, 1 when the attempt itself
// failed.
TEST_F(MailSenderTest, FailuresWithOneAttemptGoStraightToTheException) {
    struct Case {
        const char* label;
        std::function<void(TRTFMail&)> change;
        QString errorStart;
        int attempts; // "Try Send" texts before the exception
    };
    // The port of 65536 plus the plain port is chosen with care: cut down to 16 bits it is the
    // plain port again, and the mail would arrive. It must be refused with the full number in the
    // message.
    const std::vector<Case> cases = {
        {"unreachable host", [](TRTFMail& m) { m.SMTPServerPort = mailtest::closedPort(); },
         QStringLiteral("Er kan geen verbinding met de mailserver worden gemaakt"), 1},
        {"no attempts counts as one",
         [](TRTFMail& m) {
             m.SMTPServerPort = mailtest::closedPort();
             // Zero attempts would mean that the mail is neither tried nor reported as failed, so
             // it is treated as one attempt.
             m.MaxAttemptCount = 0;
         },
         QStringLiteral("Er kan geen verbinding met de mailserver worden gemaakt"), 1},
        {"login asked without a user name",
         [this](TRTFMail& m) {
             // Replaces the whole mail, because a login is possible only over TLS. The sender's
             // address is then given separately, so that the missing user name is the only thing
             // wrong.
             m = mail(Flavour::StartTls);
             m.UserName.clear();
             m.FromAddress = QStringLiteral("calc@bouw.test");
         },
         QStringLiteral("Het inloggen op de mailserver is niet gelukt"), 1},
        {"port wraps no more", [this](TRTFMail& m) { m.SMTPServerPort = 65536 + env.plainPort; },
         QStringLiteral("De poort %1 van de mailserver").arg(65536 + env.plainPort), 0},
        {"missing attachment",
         [](TRTFMail& m) { m.Attachments = {QStringLiteral("/bestaat/niet/tekening.pdf")}; },
         QStringLiteral("De bijlage \"/bestaat/niet/tekening.pdf\" kan niet gelezen worden"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The change may put another mail in its place, so the recipient looked up at the end is
        // taken from m after the change.
        TRTFMail m = mail();
        c.change(m);
        const Outcome out = sendAndWait(m);
        // The beginning is 2 texts plus 1 for an attempt, and the exception comes last: 4 in all
        // for an unreachable host, 3 for a missing attachment. A single attempt leaves no "Attempt
        // #1 Failed" text.
        ASSERT_EQ(out.logs.size(), 3 + c.attempts)
            << out.logs.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(out.logs.mid(0, 2 + c.attempts), startOf(c.attempts));
        EXPECT_TRUE(out.result.Error.startsWith(c.errorStart)) << out.result.Error.toStdString();
        // The log keeps its own words for a login that could not be done.
        EXPECT_TRUE(out.logs.last().startsWith(
            exception(m, c.errorStart.startsWith(QLatin1String("Het inloggen"))
                             ? QStringLiteral("Authentification has not completed.")
                             : out.result.Error)))
            << out.logs.last().toStdString();
        EXPECT_FALSE(out.result.Sent);
        EXPECT_EQ(out.doneCount, 1);
        EXPECT_TRUE(mailtest::receivedFor(env, m.Recipient).empty());
    }
}

// A password goes only over TLS, whatever the account's settings say: with a
// login, every setting either logs in over TLS or is refused before AUTH, on
// a server that offers no STARTTLS (and would take AUTH in the clear) as on
// one that does. The server notes every AUTH it sees and whether the
// connection was encrypted then.
TEST_F(MailSenderTest, ALoginGoesOnlyOverTlsWhateverTheSettings) {
    struct Server {
        const char* label;
        int port;
        // Decides what is expected: with STARTTLS the mail goes out for every setting but one,
        // without it no setting may lead to a login.
        bool offersStartTls;
    };
    const std::vector<Server> servers = {{"no STARTTLS offered", env.plainPort, false},
                                         {"STARTTLS offered", env.starttlsPort, true}};
    for (const Server& server : servers) {
        // Two servers, two values of UseSSL, four of UseTLS and two of AuthType make 32 mails, so
        // no combination is left out by a choice of examples.
        for (const bool useSsl : {false, true}) {
            for (const quint8 useTls : {0, 1, 2, 3}) {
                for (const quint8 authType : {1, 2}) {
                    SCOPED_TRACE(QStringLiteral("%1, UseSSL=%2 UseTLS=%3 AuthType=%4")
                                     .arg(QLatin1String(server.label))
                                     .arg(int(useSsl))
                                     .arg(useTls)
                                     .arg(authType)
                                     .toStdString());
                    // A plain mail, of which the port and the three settings are all replaced
                    // below; nothing of its flavour is left but the single attempt.
                    TRTFMail m = mail();
                    m.SMTPServerPort = server.port;
                    m.UseSSL = useSsl;
                    m.UseTLS = useTls;
                    m.AuthType = authType;
                    // The server's list of AUTH commands keeps growing over the whole run. Its
                    // length beforehand marks where the entries of this mail begin.
                    const size_t before = mailtest::authAttempts(env).size();
                    const Outcome out = sendAndWait(m);
                    const std::vector<QJsonObject> all = mailtest::authAttempts(env);
                    // Only what this mail added. There may be no entry at all, and the loop below
                    // then has nothing to check; the branches further down therefore compare the
                    // number as well.
                    const std::vector<QJsonObject> attempts(all.begin() + qsizetype(before),
                                                            all.end());
                    for (const QJsonObject& attempt : attempts)
                        EXPECT_TRUE(attempt.value(QStringLiteral("tls")).toBool())
                            << "AUTH over a plain connection";
                    const auto received = mailtest::receivedFor(env, m.Recipient);

                    // UseTLS 1 means TLS from the first byte only while UseSSL is on. With UseSSL
                    // off the same value falls into the branches below, like the other settings.
                    if (useSsl && useTls == 1) {
                        // TLS from the first byte to a server that speaks plain
                        // SMTP: the handshake fails, nobody logs in.
                        EXPECT_FALSE(out.result.Sent);
                        EXPECT_TRUE(out.result.Error.startsWith(
                            QStringLiteral("De beveiligde verbinding met de mailserver")))
                            << out.result.Error.toStdString();
                        EXPECT_TRUE(attempts.empty());
                        EXPECT_TRUE(received.empty());
                    } else if (server.offersStartTls) {
                        // This includes UseSSL off and UseTLS 0: when there is a password to send,
                        // encryption that the server offers is used although the settings do not
                        // ask for it.
                        EXPECT_TRUE(out.result.Sent) << out.result.Error.toStdString();
                        EXPECT_EQ(attempts.size(), 1u);
                        ASSERT_EQ(received.size(), 1u);
                        EXPECT_EQ(received[0].envelope.value(QStringLiteral("auth_user")),
                                  QJsonValue(env.user));
                    } else {
                        EXPECT_FALSE(out.result.Sent);
                        EXPECT_TRUE(attempts.empty());
                        EXPECT_TRUE(received.empty());
                        // Which setting to change, as the settings dialog names it.
                        const QString& error = out.result.Error;
                        EXPECT_TRUE(error.startsWith(
                            QStringLiteral("De mailserver biedt geen beveiligde verbinding "
                                           "(STARTTLS) aan; het wachtwoord wordt niet onbeveiligd "
                                           "verzonden en de e-mail is niet verzonden. ")))
                            << error.toStdString();
                        // The advice to switch "Use SSL" on appears only when it is off. Telling a
                        // user to change what is already right would send him looking in the wrong
                        // place.
                        EXPECT_EQ(error.contains(QStringLiteral("\"Use SSL\" aan")), !useSsl)
                            << error.toStdString();
                        EXPECT_TRUE(error.contains(QStringLiteral("utUseImplicitTLS")) &&
                                    error.contains(QStringLiteral("\"Auth Type\" op satNone")))
                            << error.toStdString();
                        // The log carries the first sentence only. section cuts at the first full
                        // stop, which stands right before the advice about the settings.
                        EXPECT_TRUE(
                            out.logs.last().startsWith(exception(m, error.section(u'.', 0, 0))))
                            << out.logs.last().toStdString();
                    }
                }
            }
        }
    }
}

// A [FROM] section without a UseTLS line reads as SSL on with no TLS; with a
// login that is no leave to log in in the clear.
TEST_F(MailSenderTest, AnAccountWithoutAUseTlsLineLogsInNotInTheClear) {
    QTemporaryDir home;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("VORPLANDO_MAIL_CAFILE"), env.caFile);
    const core::Configuration config(home.path(), environment);
    // Written as plain text and not through IniFile, so that the file is exactly a section in
    // which the UseTLS line is absent.
    mailtest::writeFile(config.settingsFile(),
                        QStringLiteral("[FROM]\r\nUserName=%1\r\nPassword=%2\r\nSMTPServer=%3\r\n"
                                       "SMTPServerPort=%4\r\nAuthType=1\r\n")
                            .arg(env.user, env.password, env.host)
                            .arg(env.plainPort)
                            .toUtf8());
    TRTFMail m = TRTFMail::FromSettings(config);
    // These two are the starting point of the test and not its result. Should the defaults change,
    // it stops here and does not pass for another reason.
    ASSERT_TRUE(m.UseSSL);
    ASSERT_EQ(m.UseTLS, 0);
    m.Recipient = mailtest::uniqueAddress();
    m.HtmlBody = QStringLiteral("<p>x</p>");
    // A refusal alone is not enough: the password could have been sent first. The unchanged number
    // of AUTH commands shows that it was not.
    const size_t before = mailtest::authAttempts(env).size();
    const Outcome out = sendAndWait(m);
    EXPECT_FALSE(out.result.Sent);
    EXPECT_TRUE(out.result.Error.contains(QStringLiteral("utUseImplicitTLS")))
        << out.result.Error.toStdString();
    EXPECT_EQ(mailtest::authAttempts(env).size(), before);
    EXPECT_TRUE(mailtest::receivedFor(env, m.Recipient).empty());
}

// What the user reads when the server refuses a mail or the connection
// breaks: a Dutch sentence by what happened, and the server's own words (or,
// where it said none, the library's) as the detail.
TEST_F(MailSenderTest, ARefusalAndABrokenConnectionAreToldInDutchWithTheServersWords) {
    // The prefix becomes part of the recipient's address, and the test server chooses its
    // behaviour by it. The faults are thus tied to one mail and need no server control.
    struct Case {
        const char* label;
        QString prefix;
        QString error;
        QString detail; // empty: any, as long as there is one
    };
    const std::vector<Case> cases = {
        {"refused after the data", QStringLiteral("afgewezen"),
         QStringLiteral("De mailserver weigert de e-mail"),
         QStringLiteral("554 5.7.1 Message rejected: looks like spam")},
        {"recipient refused", QStringLiteral("geweigerd"),
         QStringLiteral("De mailserver weigert het adres van de ontvanger"),
         QStringLiteral("550 5.1.1 mailbox unavailable")},
        {"connection reset", QStringLiteral("verbroken"),
         QStringLiteral("De verbinding met de mailserver is verbroken"), QString()},
    };
    for (const Case& c : cases) {
        // Over TLS the same fault travels through another layer, and a reset connection can
        // surface as a different error of the library. The user must read the same sentence in
        // both.
        for (const Flavour flavour : {Flavour::Plain, Flavour::ImplicitTls}) {
            SCOPED_TRACE(std::string(c.label) + (flavour == Flavour::Plain ? ", plain" : ", TLS"));
            TRTFMail m = mail(flavour);
            m.Recipient = mailtest::uniqueAddress(c.prefix);
            const Outcome out = sendAndWait(m);
            EXPECT_FALSE(out.result.Sent);
            // Compared as std::string, because gtest prints that as readable text when the two
            // differ.
            EXPECT_EQ(out.result.Error.toStdString(), c.error.toStdString());
            if (c.detail.isEmpty()) {
                EXPECT_FALSE(out.result.Detail.isEmpty());
            } else {
                EXPECT_EQ(out.result.Detail.toStdString(), c.detail.toStdString());
            }
            // 221 is the server's goodbye, which comes after the refusal. If the last reply were
            // taken, the reason would be replaced by it.
            EXPECT_FALSE(out.result.Detail.contains(QStringLiteral("221")))
                << out.result.Detail.toStdString();
            // The text in the log starts with the sentence the user reads; the detail may follow
            // it.
            EXPECT_TRUE(out.logs.last().startsWith(exception(m, c.error)))
                << out.logs.last().toStdString();
            EXPECT_TRUE(mailtest::receivedFor(env, m.Recipient).empty());
        }
    }
}

// A server that takes mail only after STARTTLS (it answers MAIL FROM with
// 530) is told as such, with the setting to change as the settings dialog
// names it, and not as a refused sender's address.
TEST_F(MailSenderTest, AServerThatDemandsStartTlsIsToldWithTheSettingToChange) {
    // The advice depends on what is wrong in the settings. With UseSSL off and UseTLS 2 it starts
    // with switching "Use SSL" on, while with UseSSL on and UseTLS 0 only "Use TLS" has to be
    // changed.
    struct Case {
        bool useSsl;
        quint8 useTls;
        QString advice;
    };
    const std::vector<Case> cases = {
        {false, 2,
         QStringLiteral("Zet in de instellingen (tab \"e-mail instellingen\") \"Use SSL\" aan en "
                        "kies bij \"Use TLS\" utUseRequireTLS")},
        {true, 0,
         QStringLiteral("Kies in de instellingen (tab \"e-mail instellingen\") bij \"Use TLS\" "
                        "utUseRequireTLS")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("UseSSL=%1 UseTLS=%2").arg(int(c.useSsl)).arg(c.useTls).toStdString());
        // A mail without a login. With one, the sender would turn to STARTTLS by itself and the
        // server's demand would not come up.
        TRTFMail m = mail(Flavour::Plain);
        m.SMTPServerPort = env.starttlsPort;
        m.UseSSL = c.useSsl;
        m.UseTLS = c.useTls;
        const Outcome out = sendAndWait(m);
        EXPECT_FALSE(out.result.Sent);
        // Kept apart from the advice, because the user reads both and the log is checked for this
        // part only.
        const QString demanded =
            QStringLiteral("De mailserver neemt alleen e-mail aan over een beveiligde verbinding "
                           "(STARTTLS); de e-mail is niet verzonden");
        EXPECT_EQ(out.result.Error.toStdString(),
                  (demanded + QStringLiteral(". ") + c.advice).toStdString());
        EXPECT_EQ(out.result.Detail, QStringLiteral("530 Must issue a STARTTLS command first"));
        EXPECT_TRUE(out.logs.last().startsWith(exception(m, demanded)))
            << out.logs.last().toStdString();
        EXPECT_TRUE(mailtest::receivedFor(env, m.Recipient).empty());
    }
}

TEST_F(MailSenderTest, AnEmptyRecipientOnlyCallsOnDone) {
    // Serves as a detector and not as a fault: the control disappears when a connection uses it,
    // so finding it still there proves that none was made.
    mailtest::ServerControl drop(env, QStringLiteral("drop_next"), QByteArrayLiteral("1"));
    TRTFMail m = mail();
    m.Recipient.clear();
    const Outcome out = sendAndWait(m);
    // Not even "Start Send" is logged, so a caller cannot count on the log to notice this mail;
    // OnDone is the only report.
    EXPECT_EQ(out.logs, QStringList());
    EXPECT_EQ(out.doneCount, 1);
    EXPECT_FALSE(out.result.Sent);
    EXPECT_TRUE(drop.exists()); // no connection was made
}

// The answer to a log text is the way to cancel. Each case says false at another point in the run,
// and the run has to end there: no further text, no mail, and one OnDone that says Stopped.
TEST_F(MailSenderTest, OnLogAnsweringFalseStopsTheRunAtThatText) {
    struct Case {
        const char* label;
        QString stopAt; // the start of the text answered with false
        // Counts the text that was answered with false, as that one has been logged before the
        // answer is known. Stopping at "Generate message" gives 2.
        int logged;     // texts logged in all
        // Whether a connection was made before the stop; checked through the drop control.
        bool connected;
        bool sent;
    };
    // "Server" is how the text about a failed attempt begins. It is the fourth text, after the
    // start, the building and attempt 1, so this case stops between two attempts.
    const std::vector<Case> cases = {
        {"at the start", QStringLiteral("Start Send"), 1, false, false},
        {"before building", QStringLiteral("Generate message"), 2, false, false},
        {"before the first attempt connects", QStringLiteral("Try Send... Attempt #1"), 3, false,
         false},
        {"after a failed attempt", QStringLiteral("Server"), 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The first connection is dropped: the control tells whether one was made.
        mailtest::ServerControl drop(env, QStringLiteral("drop_next"), QByteArrayLiteral("1"));
        TRTFMail m = mail();
        // Attempts must be left over, or the last case would end by itself and show nothing about
        // stopping.
        m.MaxAttemptCount = 3;
        const Outcome out =
            sendAndWait(m, [&c](const QString& text) { return !text.startsWith(c.stopAt); });
        EXPECT_EQ(out.logs.size(), c.logged) << out.logs.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(out.logs.last().startsWith(c.stopAt));
        EXPECT_EQ(out.doneCount, 1);
        EXPECT_FALSE(out.result.Sent);
        EXPECT_TRUE(out.result.Stopped);
        // The control is used up by the first connection, so it still exists exactly when none was
        // made.
        EXPECT_EQ(drop.exists(), !c.connected);
        EXPECT_TRUE(mailtest::receivedFor(env, m.Recipient).empty());
    }

    // False to the Ok text changes nothing: the mail went out.
    TRTFMail m = mail();
    // At this text the mail has been handed over and cannot be called back. Reporting it as
    // stopped could make a user send it twice.
    const Outcome out =
        sendAndWait(m, [](const QString& text) { return !text.endsWith(QStringLiteral(": Ok")); });
    EXPECT_EQ(out.logs, startOf(1) << ok(m));
    EXPECT_TRUE(out.result.Sent);
    EXPECT_EQ(mailtest::receivedFor(env, m.Recipient).size(), 1u);
}

TEST_F(MailSenderTest, WithoutOnLogTheMailRunsToItsEnd) {
    const TRTFMail m = mail(Flavour::StartTls);
    // A missing log handler must count as "go on" and not as an answer of false.
    const Outcome out = sendAndWait(m, {}, false);
    EXPECT_EQ(out.doneCount, 1);
    EXPECT_TRUE(out.result.Sent);
    EXPECT_EQ(mailtest::receivedFor(env, m.Recipient).size(), 1u);
}

// Send has to take a copy before it returns. The background run may not have started yet when the
// caller changes the record, so a reference to it would send the changed mail.
TEST_F(MailSenderTest, TheCallersRecordMayChangeOnceSendHasReturned) {
    TRTFMail m = mail();
    const TRTFMail original = m;
    bool finished = false;
    QObject receiver;
    TMailSender::Send(m, false, &receiver, {}, [&](const TMailResult&) { finished = true; });
    m.Recipient = mailtest::uniqueAddress(QStringLiteral("ander"));
    m.Subject = QStringLiteral("gewijzigd");
    // A file that does not exist would make the mail fail if the run looked at the caller's
    // record. The new recipient would show the same mistake on the server.
    m.Attachments = {QStringLiteral("/bestaat/niet")};
    ASSERT_TRUE(spinUntil([&] { return finished; }));

    // Nothing may arrive at the new address; the mail must be at the old one with its old subject.
    EXPECT_TRUE(mailtest::receivedFor(env, m.Recipient).empty());
    const auto received = mailtest::receivedFor(env, original.Recipient);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(mailtest::parsed(received[0]).value(QStringLiteral("subject")).toString(),
              original.Subject);
}

TEST_F(MailSenderTest, SyncRunsTheWholeMailInTheCallingThread) {
    const TRTFMail m = mail();
    QStringList logs;
    int done = 0;
    bool onMain = true;
    QObject receiver;
    // With true everything happens inside this call, callbacks included. There is no event loop to
    // wait for, so the results can be checked directly after it.
    TMailSender::Send(
        m, true, &receiver,
        [&](const QString& text) {
            logs << text;
            onMain = onMain && isMainThread();
            return true;
        },
        [&](const TMailResult& result) { done += result.Sent ? 1 : 100; });
    // Success adds 1 and failure 100, so 1 means exactly one OnDone, and a good one.
    EXPECT_EQ(done, 1); // before Send returned
    EXPECT_EQ(logs, startOf(1) << ok(m));
    EXPECT_TRUE(onMain);
    // A synchronous mail leaves no background run behind that would have to be waited for.
    EXPECT_EQ(TMailSender::ActiveCount(), 0);
}

// A window with mail events, as the main window has them.
class MailWindow : public QWidget {
public:
    // Answers true, so the run goes on; the signature has to match that of a log event.
    bool CallBack(const QString& text) {
        logs << text;
        return true;
    }
    void Done(const TMailResult& result) { results.push_back(result); }

    QStringList logs;
    std::vector<TMailResult> results;
};

TEST_F(MailSenderTest, MemberCallbacksOfAWindow) {
    MailWindow window;
    const TRTFMail m = mail();
    // Member functions are called on the window that is passed as receiver, so one object decides
    // both who is called and how long calls are allowed.
    TMailSender::Send(m, false, &window, &MailWindow::CallBack, &MailWindow::Done);
    ASSERT_TRUE(spinUntil([&] { return !window.results.empty(); }));
    EXPECT_EQ(window.logs, startOf(1) << ok(m));
    EXPECT_TRUE(window.results[0].Sent);
}

TEST_F(MailSenderTest, AWindowClosedMeanwhileGetsNoCallbacksAndItsMailStillGoesOut) {
    // Shared between the test and both lambdas, so the counter stays valid however long the sender
    // keeps them. It is captured by value for that reason.
    auto calls = std::make_shared<int>(0);
    auto* window = new QWidget;
    const TRTFMail m = mail();
    TMailSender::Send(
        m, false, window,
        [calls](const QString&) {
            ++*calls;
            return true;
        },
        [calls](const TMailResult&) { ++*calls; });
    // The event loop has not turned since Send, so no callback has been delivered yet. Everything
    // the run reports from now on is meant for an object that is gone.
    delete window;
    // Nobody is told when this mail is done, so the number of active runs is the only thing to
    // wait for.
    ASSERT_TRUE(spinUntil([] { return TMailSender::ActiveCount() == 0; }));
    TMailSender::StopAllAndWait();
    // Callbacks that were still queued would be delivered here, before the counter is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(mailtest::receivedFor(env, m.Recipient).size(), 1u);
}

TEST_F(MailSenderTest, StopAllEndsRunsThatWaitForTheServer) {
    mailtest::SilentServer silent;
    MailWindow window;
    std::vector<TRTFMail> mails;
    for (int i = 0; i < 3; ++i) {
        TRTFMail m = mail();
        m.SMTPServerPort = silent.port();
        // Five attempts are allowed so that the stop has to end the whole run. If it broke off the
        // current attempt only, the next one would start waiting again.
        m.MaxAttemptCount = 5;
        mails.push_back(m);
        TMailSender::Send(m, false, &window, &MailWindow::CallBack, &MailWindow::Done);
    }
    // Waits until all three runs have reached their attempt, so that the stop meets them while
    // they wait for the server and not before they connect.
    ASSERT_TRUE(spinUntil(
        [&] { return window.logs.count(QStringLiteral("Try Send... Attempt #1")) == 3; }));
    QElapsedTimer clock;
    clock.start();
    // Returns when the background runs have ended. Their completion calls are still in the event
    // queue then and are delivered by the processEvents below.
    TMailSender::StopAllAndWait();
    EXPECT_LT(clock.elapsed(), 30000); // the idle time-out would take 60 s
    EXPECT_EQ(TMailSender::ActiveCount(), 0);

    QCoreApplication::processEvents();
    // Three mails with three texts each: start, building, attempt 1. The broken attempt is not
    // logged as a failure.
    EXPECT_EQ(window.logs.size(), 9); // nothing after the attempt that was broken off
    ASSERT_EQ(window.results.size(), 3u);
    for (const TMailResult& r : window.results) {
        EXPECT_FALSE(r.Sent);
        EXPECT_TRUE(r.Stopped);
    }
}

// The main thread's time on the run queue so far (runnable, but another thread
// or process had the processor), from the scheduler's statistics; -1 where the
// system does not keep them.
qint64 mainThreadQueuedNs() {
    // Belongs to the thread that reads it. The figure is right for the main thread because the
    // only caller is a timer that fires there.
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return -1;
    // The kernel writes three numbers: time on the processor, time waiting for one, and the number
    // of turns. The second is the one wanted, in nanoseconds.
    const QList<QByteArray> fields = stats.readAll().split(' ');
    return fields.size() >= 2 ? fields[1].toLongLong() : -1;
}

TEST_F(MailSenderTest, TheWindowStaysResponsiveWhileFiftyMailsGoOut) {
    const int count = 50;
    // Gaps between ticks of a 10 ms timer. A gap is the loop being blocked,
    // except for the time the thread merely waited for a processor, which a
    // loaded machine hands out late to any program: that part is left out.
    QElapsedTimer clock;
    // -1 means that there was no tick yet. The first tick has nothing to be measured from and only
    // sets the starting values.
    qint64 lastTick = -1;
    qint64 lastQueued = 0;
    qint64 longestGap = 0;
    qint64 longestRawGap = 0;
    QTimer tick;
    // A coarse timer may fire some percent early or late, which would blur the gaps measured here.
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 queued = mainThreadQueuedNs();
        if (lastTick >= 0) {
            const qint64 raw = now - lastTick;
            // The statistics count from the start of the thread, so the wait within this gap is
            // the difference between two readings. With 35 ms between ticks and 20 ms more on the
            // run queue, 15 ms remain as blocking. Without statistics nothing is subtracted.
            const qint64 waited = queued >= 0 ? queued - lastQueued : 0;
            longestRawGap = std::max(longestRawGap, raw / 1000000);
            longestGap = std::max(longestGap, (raw - waited) / 1000000);
        }
        lastTick = now;
        lastQueued = queued;
    });

    QObject receiver;
    std::vector<TRTFMail> mails;
    // Built before the clock starts, so that the preparation does not count as a gap.
    for (int i = 0; i < count; ++i)
        mails.push_back(mail());
    int finished = 0;
    int sent = 0;
    int okTexts = 0;
    // Started from within the event loop, one after the other without waiting,
    // as the request mails are.
    QTimer::singleShot(20, &receiver, [&] {
        for (const TRTFMail& m : mails)
            TMailSender::Send(
                m, false, &receiver,
                [&](const QString& text) {
                    // Counted apart from the results, to show that the last log text of each mail
                    // is delivered too.
                    okTexts += text.contains(QStringLiteral(": Ok")) ? 1 : 0;
                    return true;
                },
                [&](const TMailResult& result) {
                    // Counts failures as well, so the wait ends when all mails are done and not
                    // only when all have succeeded.
                    ++finished;
                    sent += result.Sent ? 1 : 0;
                });
    });
    clock.start();
    tick.start();
    ASSERT_TRUE(spinUntil([&] { return finished == count; }, 180000));
    // The timer goes first, because StopAllAndWait blocks this thread. A tick after it would
    // record that wait as a blocked window.
    tick.stop();
    TMailSender::StopAllAndWait();

    EXPECT_EQ(sent, count);
    EXPECT_EQ(okTexts, count);
    // One request for the counts of all recipients, where the other tests ask the server for each
    // mail.
    const QHash<QString, int> received = mailtest::receivedCounts(env);
    for (const TRTFMail& m : mails)
        EXPECT_EQ(received.value(m.Recipient), 1) << m.Recipient.toStdString();
    // Both gaps go into the test report, also when the test passes, so a slow growth can be
    // followed before the limit is reached.
    RecordProperty("longest_blocked_ms", int(longestGap));
    RecordProperty("longest_gap_ms", int(longestRawGap));
    // 50 ms of blocking at most, plus one tick of the timer.
    EXPECT_LT(longestGap, 60) << "the event loop was blocked for " << longestGap
                              << " ms (longest gap between ticks: " << longestRawGap << " ms)";
}

// Last: it runs the application's own event loop and ends it.
TEST_F(MailSenderTest, ClosingTheProgramStopsTheMailsAndWaitsForThem) {
    mailtest::SilentServer silent;
    struct Calls {
        int tries = 0;
        int done = 0;
    };
    // The callbacks can be held by the sender until after this test's window is gone, so they
    // share the counters and do not refer to locals.
    auto calls = std::make_shared<Calls>();
    auto* window = new QWidget;
    for (int i = 0; i < 2; ++i) {
        TRTFMail m = mail();
        m.SMTPServerPort = silent.port();
        TMailSender::Send(
            m, false, window,
            [calls](const QString& text) {
                calls->tries += text == QStringLiteral("Try Send... Attempt #1") ? 1 : 0;
                return true;
            },
            [calls](const TMailResult&) { ++calls->done; });
    }
    QTimer poll;
    // Quits only when both mails are in their attempt. Quitting earlier could end runs that had
    // not connected yet, which is the easy case.
    QObject::connect(&poll, &QTimer::timeout, [calls] {
        if (calls->tries == 2)
            QCoreApplication::quit();
    });
    poll.start(10);
    // A way out if the attempts are never reported. The loop then ends after 60 s and the check on
    // the elapsed time fails, where the test would otherwise hang.
    QTimer::singleShot(60000, QCoreApplication::instance(), &QCoreApplication::quit);
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::exec();
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(calls->tries, 2);
    // The test itself has not called StopAll or StopAllAndWait. Ending the event loop must be
    // enough to stop the runs and wait for them.
    EXPECT_EQ(TMailSender::ActiveCount(), 0);

    // The window goes before the main thread comes to the completion calls.
    const int doneBefore = calls->done;
    delete window;
    QCoreApplication::processEvents();
    EXPECT_EQ(calls->done, doneBefore);
}

// Most servers take only an e-mail address as the sender, and a reader trusts
// a Message-ID of the sender's own domain: a login that is no address gives
// way to the user's own address.
TEST_F(MailSenderTest, TheSenderIsAnAddressAndTheMessageIdCarriesItsDomain) {
    // login is the user name of the account and own the user's own address from the settings. from
    // is the address expected in both the envelope and the header, idDomain what must follow the @
    // in the Message-ID.
    struct Case {
        const char* label;
        QString login;
        QString own;
        QString from;
        QString idDomain;
    };
    // The login is preferred when it is an address, even if the user has another one. With no
    // address at all the login is used as it is, and the Message-ID takes the name of the server
    // as its domain.
    const std::vector<Case> cases = {
        {"login is an address", QStringLiteral("calc@bouw.test"), QStringLiteral("jan@elders.test"),
         QStringLiteral("calc@bouw.test"), QStringLiteral("bouw.test")},
        {"login is a name", env.user, QStringLiteral("jan@bouwbedrijf.test"),
         QStringLiteral("jan@bouwbedrijf.test"), QStringLiteral("bouwbedrijf.test")},
        {"neither is an address", env.user, QString(), env.user, env.host},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir home;
        // An empty environment, so that only the settings written below can supply the sender.
        const core::Configuration config(home.path(), QProcessEnvironment());
        platform::IniFile ini(config.settingsFile());
        ini.writeString(QStringLiteral("FROM"), QStringLiteral("UserName"), c.login);
        ini.writeString(QStringLiteral("Lokaal"), QStringLiteral("e-mailadres"), c.own);
        TRTFMail m = mail();
        const TRTFMail read = TRTFMail::FromSettings(config);
        EXPECT_EQ(read.UserName, c.login);
        EXPECT_EQ(read.senderAddress(), c.from);
        // Only the two fields that decide the sender are taken over. Server, port and the rest
        // stay those of a mail that can be delivered.
        m.UserName = read.UserName;
        m.FromAddress = read.FromAddress;
        // The logins in these cases are not all accounts of the test server, so the mail goes out
        // without logging in; the sender is derived from the user name all the same.
        m.AuthType = 0;
        const Outcome out = sendAndWait(m);
        ASSERT_TRUE(out.result.Sent) << out.result.Error.toStdString();
        const auto received = mailtest::receivedFor(env, m.Recipient);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].envelope.value(QStringLiteral("mail_from")).toString(), c.from);
        const QJsonObject parsed = mailtest::parsed(received[0]);
        EXPECT_EQ(parsed.value(QStringLiteral("from"))
                      .toObject()
                      .value(QStringLiteral("address"))
                      .toString(),
                  c.from);
        // A Message-ID ends in "@domain>", so comparing the end checks the domain and leaves the
        // part that differs for each mail free.
        EXPECT_TRUE(parsed.value(QStringLiteral("message_id"))
                        .toString()
                        .endsWith(u'@' + c.idDomain + u'>'))
            << parsed.value(QStringLiteral("message_id")).toString().toStdString();
    }
}

TEST(TRTFMail, FromSettingsReadsTheAccountWithTheMailReadersDefaults) {
    QTemporaryDir home;
    QProcessEnvironment env;
    env.insert(QStringLiteral("VORPLANDO_MAIL_CAFILE"), QStringLiteral("/etc/vorplando/ca.pem"));
    const core::Configuration config(home.path(), env);

    // No settings file exists at this point, so every value is a default. Server and port come out
    // empty and 0: such a mail is not complete enough to send.
    TRTFMail defaults = TRTFMail::FromSettings(config);
    EXPECT_EQ(defaults.UserName, QString());
    EXPECT_EQ(defaults.SMTPServer, QString());
    EXPECT_EQ(defaults.SMTPServerPort, 0);
    EXPECT_TRUE(defaults.UseSSL);
    EXPECT_EQ(defaults.SSLMethod, 3);
    EXPECT_EQ(defaults.UseTLS, 0);
    EXPECT_EQ(defaults.AuthType, 0);
    EXPECT_EQ(defaults.MaxAttemptCount, 1);
    // The company name also has a text as default, so a mail is not sent under an empty name.
    EXPECT_EQ(defaults.FromName, QStringLiteral("niet opgegeven"));
    EXPECT_EQ(defaults.CAFile, QStringLiteral("/etc/vorplando/ca.pem"));

    // Every value written below differs from its default, so a setting that is not read cannot
    // pass unnoticed.
    platform::IniFile ini(config.settingsFile());
    ini.writeString(QStringLiteral("FROM"), QStringLiteral("UserName"),
                    QStringLiteral("calc@bouw.nl"));
    ini.writeString(QStringLiteral("FROM"), QStringLiteral("Password"), QStringLiteral("ge heim"));
    ini.writeString(QStringLiteral("FROM"), QStringLiteral("SMTPServer"),
                    QStringLiteral("smtp.bouw.nl"));
    ini.writeInteger(QStringLiteral("FROM"), QStringLiteral("SMTPServerPort"), 587);
    ini.writeBool(QStringLiteral("FROM"), QStringLiteral("UseSSL"), false);
    ini.writeInteger(QStringLiteral("FROM"), QStringLiteral("SSLMethod"), 0);
    ini.writeInteger(QStringLiteral("FROM"), QStringLiteral("UseTLS"), 2);
    ini.writeInteger(QStringLiteral("FROM"), QStringLiteral("AuthType"), 1);
    ini.writeInteger(QStringLiteral("FROM"), QStringLiteral("MaxAttemptCount"), 4);
    // Name and account stand in different sections: the company name is read from "Lokaal", the
    // rest from "FROM".
    ini.writeString(QStringLiteral("Lokaal"), QStringLiteral("bedrijfsnaam"),
                    QStringLiteral("Bouw B.V."));
    const TRTFMail read = TRTFMail::FromSettings(config);
    EXPECT_EQ(read.UserName, QStringLiteral("calc@bouw.nl"));
    EXPECT_EQ(read.Password, QStringLiteral("ge heim"));
    EXPECT_EQ(read.SMTPServer, QStringLiteral("smtp.bouw.nl"));
    EXPECT_EQ(read.SMTPServerPort, 587);
    EXPECT_FALSE(read.UseSSL);
    // The 0 written above is ignored and the value stays 3.
    EXPECT_EQ(read.SSLMethod, 3); // whatever the setting says
    EXPECT_EQ(read.UseTLS, 2);
    EXPECT_EQ(read.AuthType, 1);
    EXPECT_EQ(read.MaxAttemptCount, 4);
    EXPECT_EQ(read.FromName, QStringLiteral("Bouw B.V."));
    // The settings describe the sender only. The recipient has to be filled in by the caller, and
    // a mail without one is not sent.
    EXPECT_EQ(read.Recipient, QString());
}

} // namespace
