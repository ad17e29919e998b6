/*
 * Sends mail through MailTransport to the SMTP listeners that the environment describes, then
 * fetches what arrived for the recipient and compares the parsed mail with what was put in. The
 * fixture supplies settings and a minimal message that would be delivered as they stand; a test
 * changes the parts it is about and checks the returned TransferError. Deliveries are looked up by
 * recipient, so a fresh address per attempt keeps one case's mail from being counted in another.
 * Refusals are checked by kind or by the Dutch sentence, and in several tests also by an empty
 * mailbox.
 */
#include "platform/MailTransport.h"

#include "MailTestSupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <thread>

using platform::MailMessage;
using platform::MailTransport;
using platform::SmtpSettings;
using platform::TransferError;
using Kind = platform::TransferError::Kind;
using Security = platform::SmtpSettings::Security;

namespace {

// Googletest builds a new fixture object for each TEST_F, so changes to settings or messages in
// one test don't reach the next. The listeners themselves are shared, which is why recipients have
// to be unique.
class MailTransportTest : public ::testing::Test {
protected:
    // The environment is read before each test body; server() and the tests take host, ports and
    // credentials from it, so none of them may run before this.
    void SetUp() override { env = mailtest::SmtpEnv::fromEnvironment(); }

    // A login wherever TLS is asked for: a password never goes over plain SMTP.
    SmtpSettings server(Security security) const {
        // The shorthand ties login to the mode: None gives no login, the other three modes do.
        // StartTlsIfOffered thus logs in too, although it may end up without TLS; tests that need
        // another combination call the overload below.
        return server(security, security != Security::None);
    }
    // Sets mode and login independently, for the combinations the shorthand can't make. User and
    // password are filled in even when login is false, so such a case also shows that the flag
    // decides, not the presence of credentials.
    SmtpSettings server(Security security, bool login) const {
        SmtpSettings s;
        s.host = env.host;
        // StartTls and StartTlsIfOffered share the last branch. The port is only the natural one
        // for the mode: tests that want a mismatch, such as STARTTLS required on the plain
        // listener, overwrite s.port after this call.
        s.port = security == Security::ImplicitTls ? env.tlsPort
                 : security == Security::None      ? env.plainPort
                                                   : env.starttlsPort;
        s.security = security;
        s.login = login;
        s.user = env.user;
        s.password = env.password;
        // Without this file the server's certificate isn't accepted: the "unknown CA" cases leave
        // it empty and expect Kind::Tls.
        s.caFile = env.caFile;
        return s;
    }

    // The smallest message the transport accepts: no display name for the recipient, no plain text
    // and no attachments. The sender's domain matters, because the Message-ID check in the first
    // test expects to find it there.
    MailMessage message(const QString& recipient) const {
        MailMessage m;
        m.from = {QStringLiteral("calculatie@bouw.test"), QStringLiteral("Bouw")};
        m.to = {recipient, QString()};
        m.subject = QStringLiteral("Test");
        m.html = QStringLiteral("<html><body>Test</body></html>");
        return m;
    }

    // Filled in SetUp and only read afterwards, by the helpers as well as by the test bodies.
    mailtest::SmtpEnv env;
};

// Each case sends the same difficult body and three attachments with other names and subject, then
// compares the decoded fields and some properties of the raw bytes. Comparing both matters: a mail
// can decode well and still break the line rules of SMTP.
TEST_F(MailTransportTest, HeadersBodyAndAttachmentsSurviveAnIndependentReader) {
    QTemporaryDir dir;
    const QString binary = dir.filePath(QStringLiteral("tekening.pdf"));
    // 204800 bytes of arbitrary data contain values that can't travel as text lines, so the
    // attachment has to be encoded. The same array is kept to compare size and hash at the end.
    const QByteArray binaryData = mailtest::randomBytes(200 * 1024);
    mailtest::writeFile(binary, binaryData);
    // An empty file is still an attachment: it has to arrive with its name and size 0, not be
    // dropped.
    const QString empty = dir.filePath(QStringLiteral("leeg.txt"));
    mailtest::writeFile(empty, QByteArray());
    // Puts blanks, double quotes, a euro sign and 80 times ë in one name. In UTF-8 those 80
    // letters alone take 160 bytes, so the name needs both encoding and splitting over header
    // lines, and the quotes must not end the parameter early.
    const QString foreignName =
        QStringLiteral("Bestek ") + QString(80, QChar(0x00eb)) + QStringLiteral(" \"v2\" €.xlsx");
    const QString foreign = dir.filePath(foreignName);
    mailtest::writeFile(foreign, QByteArrayLiteral("PK\x03\x04 inhoud"));

    // Three times longer than the 998 characters a mail line may have, so the body can't be sent
    // as it is; the max_line check below fails if it is.
    const QString longLine = QString(3000, QLatin1Char('x'));
    // The line with a lone dot would end the SMTP data if it weren't escaped, and "=3D" and
    // "=?utf-8?q?" look like encoded text. All of it must come back literally, neither cut off nor
    // decoded once too often.
    const QString html = QStringLiteral("<html><body><p>Geachte heer, één ¼ — 😀</p>\r\n<p>") +
                         longLine +
                         QStringLiteral("</p>\r\n.\r\n<p>=3D =?utf-8?q?geen?=</p></body></html>");

    // expectedSubject is separate because a subject with line breaks is changed on the way; in the
    // other cases it equals subject.
    struct Case {
        const char* label;
        QString fromName;
        QString toName;
        QString subject;
        QString expectedSubject;
    };
    // 409 characters, or 809 bytes in UTF-8, as each é takes two. Such a subject has to be split
    // into several encoded words without losing or adding a character at the joints.
    const QString longSubject = QStringLiteral("Aanvraag ") + QString(400, QChar(0x00e9));
    // The "line breaks" case tries to slip in a Bcc header through a name and a subject. CR and LF
    // each become a blank, so "Hallo\r\nBcc" arrives as "Hallo", two blanks and "Bcc", still
    // inside the same header.
    const std::vector<Case> cases = {
        {"ascii", QStringLiteral("Bouw BV"), QStringLiteral("Jan Jansen"),
         QStringLiteral("Offerteaanvraag fundering"), QStringLiteral("Offerteaanvraag fundering")},
        {"specials", QStringLiteral("Bouw, \"De Toren\" B.V."), QStringLiteral("Jansen (kantoor)"),
         QStringLiteral("Prijs: 1.234,50 <incl.>"), QStringLiteral("Prijs: 1.234,50 <incl.>")},
        {"non-ascii", QStringLiteral("Bouwbedrijf Één & Zonen"), QStringLiteral("Ömer Çelik 😀"),
         longSubject, longSubject},
        {"line breaks", QStringLiteral("Bouw\r\nBcc: x@y.test"), QStringLiteral("Jan"),
         QStringLiteral("Hallo\r\nBcc: spion@elders.test"),
         QStringLiteral("Hallo  Bcc: spion@elders.test")},
        {"looks encoded", QStringLiteral("=?utf-8?q?nep?="), QStringLiteral("Jan"),
         QStringLiteral("=?utf-8?q?nep?="), QStringLiteral("=?utf-8?q?nep?=")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new address per case, so that the count of one below concerns this send and not an
        // earlier round of the loop.
        const QString recipient = mailtest::uniqueAddress();
        MailMessage m = message(recipient);
        m.from.name = c.fromName;
        m.to.name = c.toName;
        m.subject = c.subject;
        m.html = html;
        m.attachments = {binary, empty, foreign};
        const QDateTime before = QDateTime::currentDateTime();

        const TransferError e = MailTransport::send(server(Security::StartTls), m);
        // A fatal check on purpose: after a failed send there is nothing to look up, and the test
        // ends here with the error text.
        ASSERT_FALSE(e.failed()) << e.text().toStdString();

        const auto received = mailtest::receivedFor(env, recipient);
        // Guards the received[0] below against an empty list, and also catches a mail that was
        // delivered twice.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].envelope.value(QStringLiteral("mail_from")).toString(),
                  m.from.address);
        // Shows that the login really took place: server(Security::StartTls) asks for one, and the
        // server noted which user it was.
        EXPECT_EQ(received[0].envelope.value(QStringLiteral("auth_user")).toString(), env.user);
        const QJsonObject mail = mailtest::parsed(received[0]);
        EXPECT_EQ(mail.value(QStringLiteral("defects")).toArray(), QJsonArray());
        // 998 is the longest line the mail standard allows, not counting its CR LF.
        EXPECT_LE(mail.value(QStringLiteral("max_line")).toInt(), 998);
        EXPECT_FALSE(mail.value(QStringLiteral("bare_lf")).toBool());
        const QJsonObject from = mail.value(QStringLiteral("from")).toObject();
        // The same replacement is applied to each case; names without CR LF pass through it
        // unchanged, so no separate expected name is needed.
        EXPECT_EQ(from.value(QStringLiteral("name")).toString(),
                  QString(c.fromName).replace(QLatin1String("\r\n"), QLatin1String("  ")));
        EXPECT_EQ(from.value(QStringLiteral("address")).toString(), m.from.address);
        const QJsonObject to = mail.value(QStringLiteral("to")).toObject();
        EXPECT_EQ(to.value(QStringLiteral("name")).toString(), c.toName);
        EXPECT_EQ(to.value(QStringLiteral("address")).toString(), recipient);
        EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(), c.expectedSubject);
        // Looks in the raw mail, since a parser could hide the difference: the word Bcc may occur
        // within a value but not at the start of a line, where it would be a header.
        EXPECT_FALSE(received[0].raw.contains("\r\nBcc:"));
        EXPECT_TRUE(mail.value(QStringLiteral("message_id"))
                        .toString()
                        .endsWith(QStringLiteral("@bouw.test>")));
        // JSON numbers are read as doubles, which hold a count of seconds since 1970 exactly.
        const qint64 date = qint64(mail.value(QStringLiteral("date")).toDouble());
        // The Date header carries whole seconds, so one second of slack on both sides keeps
        // rounding from failing the test.
        EXPECT_GE(date, before.toSecsSinceEpoch() - 1);
        EXPECT_LE(date, QDateTime::currentSecsSinceEpoch() + 1);
        EXPECT_EQ(mail.value(QStringLiteral("mime_version")).toString(), QStringLiteral("1.0"));

        EXPECT_EQ(mail.value(QStringLiteral("html")).toString(), html);
        EXPECT_EQ(mail.value(QStringLiteral("html_charset")).toString(), QStringLiteral("utf-8"));
        const QJsonArray attachments = mail.value(QStringLiteral("attachments")).toArray();
        ASSERT_EQ(attachments.size(), 3);
        // In the order of m.attachments, as the loop compares by index; the mail must keep that
        // order.
        const struct {
            QString name;
            QByteArray data;
        } expected[] = {{QStringLiteral("tekening.pdf"), binaryData},
                        {QStringLiteral("leeg.txt"), QByteArray()},
                        {foreignName, QByteArrayLiteral("PK\x03\x04 inhoud")}};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject a = attachments.at(i).toObject();
            EXPECT_EQ(a.value(QStringLiteral("filename")).toString(), expected[i].name) << i;
            EXPECT_EQ(a.value(QStringLiteral("size")).toInt(), expected[i].data.size()) << i;
            // The hash shows that the bytes are equal, where the size alone would miss a changed
            // byte.
            EXPECT_EQ(a.value(QStringLiteral("sha256")).toString(),
                      mailtest::sha256(expected[i].data))
                << i;
        }
        // The content is random, so this type can only have come from the file name.
        EXPECT_EQ(attachments.at(0).toObject().value(QStringLiteral("content_type")).toString(),
                  QStringLiteral("application/pdf"));
    }
}

// Bodies with lone LF, lone CR, trailing blanks or nothing at all. The html must come back exactly
// while the raw mail has no bare LF, so such line ends have to travel encoded rather than be
// turned into CR LF.
TEST_F(MailTransportTest, BodiesWithAnyLineEndsArriveUnchanged) {
    for (const QString& html :
         {QStringLiteral("<p>een</p>\n<p>twee</p>\n"), QStringLiteral("<p>een</p>\r<p>twee</p>"),
          QStringLiteral("geen regeleinde, wel spaties aan het eind   "), QString()}) {
        const QString recipient = mailtest::uniqueAddress();
        MailMessage m = message(recipient);
        m.html = html;
        ASSERT_FALSE(MailTransport::send(server(Security::None), m).failed());
        const auto received = mailtest::receivedFor(env, recipient);
        ASSERT_EQ(received.size(), 1u);
        const QJsonObject mail = mailtest::parsed(received[0]);
        EXPECT_EQ(mail.value(QStringLiteral("html")).toString(), html);
        EXPECT_FALSE(mail.value(QStringLiteral("bare_lf")).toBool());
    }
}

// Checks which listener took the mail, as told by port_kind. Mode, port and login are chosen per
// case, so the fallbacks are covered too: StartTlsIfOffered delivers on the plain listener when
// there is no login to protect.
TEST_F(MailTransportTest, EachSecurityModeReachesItsListener) {
    struct Case {
        const char* label;
        Security security;
        int port;
        const char* portKind;
        // Rows that leave this out ask for a login; the two that end on the plain listener set it
        // to false.
        bool login = true;
    };
    const std::vector<Case> cases = {
        {"plain", Security::None, env.plainPort, "plain", false},
        {"no TLS asked, but a login: STARTTLS all the same", Security::None, env.starttlsPort,
         "starttls"},
        {"starttls", Security::StartTls, env.starttlsPort, "starttls"},
        {"starttls when offered", Security::StartTlsIfOffered, env.starttlsPort, "starttls"},
        {"not offered, no login, so plain", Security::StartTlsIfOffered, env.plainPort, "plain",
         false},
        {"implicit", Security::ImplicitTls, env.tlsPort, "tls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString recipient = mailtest::uniqueAddress();
        SmtpSettings s = server(c.security, c.login);
        // Must follow server(), which picks a port by mode: for None with a login that would be
        // the plain port, while the second case needs the STARTTLS one.
        s.port = c.port;
        const TransferError e = MailTransport::send(s, message(recipient));
        ASSERT_FALSE(e.failed()) << e.text().toStdString();
        const auto received = mailtest::receivedFor(env, recipient);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].envelope.value(QStringLiteral("port_kind")).toString(),
                  QString::fromLatin1(c.portKind));
    }
}

// A server that offers no STARTTLS (and would take a login in the clear):
// whatever security is asked for, the password would go over the line
// unencrypted, so nothing is sent and the user is told why.
TEST_F(MailTransportTest, APasswordNeverGoesOutWithoutTls) {
    struct Case {
        const char* label;
        Security security;
        bool login;
        Kind expected;
    };
    // The mode makes no difference once a login is asked for: all three give LoginNeedsTls.
    // Without a login there is no password to protect, and the missing STARTTLS is reported as a
    // plain Tls failure.
    const std::vector<Case> cases = {
        {"no TLS asked", Security::None, true, Kind::LoginNeedsTls},
        {"STARTTLS when offered", Security::StartTlsIfOffered, true, Kind::LoginNeedsTls},
        {"STARTTLS required", Security::StartTls, true, Kind::LoginNeedsTls},
        {"STARTTLS required, no login", Security::StartTls, false, Kind::Tls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString recipient = mailtest::uniqueAddress();
        SmtpSettings s = server(c.security, c.login);
        // Sends all cases to the listener without STARTTLS, whatever port server() chose for the
        // mode.
        s.port = env.plainPort;
        const TransferError e = MailTransport::send(s, message(recipient));
        EXPECT_EQ(e.kind, c.expected) << e.text().toStdString();
        // The sentence about the password would make no sense in the case without a login, so it
        // is checked only where there is one.
        if (c.login) {
            EXPECT_TRUE(e.message.startsWith(
                QStringLiteral("De mailserver biedt geen beveiligde verbinding (STARTTLS) aan; "
                               "het wachtwoord wordt niet onbeveiligd verzonden")))
                << e.text().toStdString();
        }
        EXPECT_TRUE(mailtest::receivedFor(env, recipient).empty());
    }
}

// What the server or the library says is the detail; the message is a Dutch
// sentence by what went wrong.
TEST_F(MailTransportTest, FailuresAreDutchSentencesByKindWithTheServersWordsAsDetail) {
    // Each case starts from settings and a message that would be delivered, and spoils one thing
    // through change. It gets both by reference, because some failures come from the settings and
    // others from the recipient.
    struct Case {
        const char* label;
        std::function<void(SmtpSettings&, MailMessage&)> change;
        QString message;
        // Empty where the wording of the detail isn't fixed: contains() is true for an empty
        // string, so what remains is the check that there is some detail.
        QString detailPart;
    };
    const std::vector<Case> cases = {
        {"recipient refused",
         [](SmtpSettings&, MailMessage& m) {
             // The first three cases differ only in the word handed to uniqueAddress, and the test
             // server reacts to it: refusing the recipient, refusing the mail after its data, or
             // dropping the connection.
             m.to.address = mailtest::uniqueAddress(QStringLiteral("geweigerd"));
         },
         QStringLiteral("De mailserver weigert het adres van de ontvanger"), QStringLiteral("550")},
        // Not "Weird server reply" with the goodbye's "221" after it.
        {"refused after its data",
         [](SmtpSettings&, MailMessage& m) {
             m.to.address = mailtest::uniqueAddress(QStringLiteral("afgewezen"));
         },
         QStringLiteral("De mailserver weigert de e-mail"),
         QStringLiteral("554 5.7.1 Message rejected: looks like spam")},
        {"connection reset",
         [](SmtpSettings&, MailMessage& m) {
             m.to.address = mailtest::uniqueAddress(QStringLiteral("verbroken"));
         },
         QStringLiteral("De verbinding met de mailserver is verbroken"), QString()},
        {"certificate not trusted",
         [](SmtpSettings& s, MailMessage&) {
             s.security = Security::ImplicitTls;
             // The lambdas capture nothing, so the environment is read anew here instead of
             // through the fixture's env.
             s.port = mailtest::SmtpEnv::fromEnvironment().tlsPort;
             s.caFile.clear();
         },
         QStringLiteral("Het certificaat van de mailserver wordt niet vertrouwd; de e-mail is "
                        "niet verzonden"),
         QStringLiteral("certificate")},
        {"no connection", [](SmtpSettings& s, MailMessage&) { s.port = mailtest::closedPort(); },
         QStringLiteral("Er kan geen verbinding met de mailserver worden gemaakt"), QString()},
        // The server takes the sender only after STARTTLS: not a refused address.
        {"STARTTLS demanded, none asked",
         [](SmtpSettings& s, MailMessage&) {
             s.port = mailtest::SmtpEnv::fromEnvironment().starttlsPort;
         },
         QStringLiteral("De mailserver neemt alleen e-mail aan over een beveiligde verbinding "
                        "(STARTTLS); de e-mail is niet verzonden"),
         QStringLiteral("530 Must issue a STARTTLS command first")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SmtpSettings s = server(Security::None);
        MailMessage m = message(mailtest::uniqueAddress());
        // Runs after the defaults are in place, so that what the case sets wins.
        c.change(s, m);
        const TransferError e = MailTransport::send(s, m);
        EXPECT_EQ(e.message, c.message) << e.text().toStdString();
        EXPECT_FALSE(e.detail.isEmpty());
        EXPECT_TRUE(e.detail.contains(c.detailPart, Qt::CaseInsensitive)) << e.detail.toStdString();
    }
}

// Mail readers and spam filters expect the text beside the HTML: the two are
// alternatives, the attachments come after them.
TEST_F(MailTransportTest, TextAndHtmlGoOutAsAlternativesBeforeTheAttachments) {
    QTemporaryDir dir;
    const QString drawing = dir.filePath(QStringLiteral("tekening.pdf"));
    mailtest::writeFile(drawing, QByteArrayLiteral("%PDF-1.4 tekening"));
    const QString recipient = mailtest::uniqueAddress();
    MailMessage m = message(recipient);
    // The HTML spells its accents as entities and the text has them as letters, so each part is
    // shown to keep its own form: neither is derived from the other.
    m.html = QStringLiteral("<html><body><p>Geachte heer, &eacute;&eacute;n</p></body></html>");
    m.text = QStringLiteral("Geachte heer, één");
    m.attachments = {drawing};
    const TransferError e = MailTransport::send(server(Security::None), m);
    ASSERT_FALSE(e.failed()) << e.text().toStdString();
    const auto received = mailtest::receivedFor(env, recipient);
    ASSERT_EQ(received.size(), 1u);
    const QJsonObject mail = mailtest::parsed(received[0]);
    EXPECT_EQ(mail.value(QStringLiteral("defects")).toArray(), QJsonArray());
    // A multipart is an array with its type first and its children after it. The order in the
    // alternative counts, since readers prefer the last form they can show: text first, HTML
    // second. The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(mail.value(QStringLiteral("structure")).toArray(),
              (QJsonArray{QStringLiteral("multipart/mixed"),
                          QJsonArray{QStringLiteral("multipart/alternative"),
                                     QStringLiteral("text/plain"), QStringLiteral("text/html")},
                          QStringLiteral("application/pdf")}));
    EXPECT_EQ(mail.value(QStringLiteral("plain")).toString(), m.text);
    EXPECT_EQ(mail.value(QStringLiteral("html")).toString(), m.html);
    ASSERT_EQ(mail.value(QStringLiteral("attachments")).toArray().size(), 1);
}

// Covers a certificate from an unknown CA on both kinds of TLS, a server without STARTTLS, and a
// matching host name as the one success. Without that last case a transport that refused
// everything would pass.
TEST_F(MailTransportTest, TlsIsVerifiedAndRequiredWhenAsked) {
    struct Case {
        const char* label;
        Security security;
        int port;
        QString host;
        QString caFile;
        Kind expected;
    };
    // The third case gives LoginNeedsTls and not Tls because server(c.security) asks for a login
    // with any mode but None.
    const std::vector<Case> cases = {
        {"unknown CA, implicit", Security::ImplicitTls, env.tlsPort, env.host, QString(),
         Kind::Tls},
        {"unknown CA, starttls", Security::StartTls, env.starttlsPort, env.host, QString(),
         Kind::Tls},
        {"STARTTLS required, not offered", Security::StartTls, env.plainPort, env.host, env.caFile,
         Kind::LoginNeedsTls},
        {"name in the certificate", Security::ImplicitTls, env.tlsPort, QStringLiteral("localhost"),
         env.caFile, Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString recipient = mailtest::uniqueAddress();
        SmtpSettings s = server(c.security);
        s.port = c.port;
        s.host = c.host;
        s.caFile = c.caFile;
        const TransferError e = MailTransport::send(s, message(recipient));
        EXPECT_EQ(e.kind, c.expected) << e.text().toStdString();
        // Ties delivery to the outcome: one mail on success, none after a failure, so an error
        // can't be reported for a mail that went out all the same.
        EXPECT_EQ(mailtest::receivedFor(env, recipient).size(), c.expected == Kind::None ? 1u : 0u);
        if (e.failed()) {
            EXPECT_FALSE(e.message.isEmpty());
        }
    }
}

TEST_F(MailTransportTest, LoginProblems) {
    struct Case {
        const char* label;
        Security security;
        int port;
        QString user;
        QString password;
        Kind expected;
    };
    // The two cases without a user name show the order of the checks: with a closed port the
    // outcome is Connect, so the missing name is reported only once a server has been reached.
    const std::vector<Case> cases = {
        {"wrong password", Security::StartTls, env.starttlsPort, env.user, QStringLiteral("fout"),
         Kind::Login},
        {"no user name", Security::StartTls, env.plainPort, QString(), env.password,
         Kind::LoginNotCompleted},
        {"no user name, no server", Security::StartTls, mailtest::closedPort(), QString(),
         QString(), Kind::Connect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString recipient = mailtest::uniqueAddress();
        SmtpSettings s = server(c.security);
        s.port = c.port;
        s.user = c.user;
        s.password = c.password;
        const TransferError e = MailTransport::send(s, message(recipient));
        EXPECT_EQ(e.kind, c.expected) << e.text().toStdString();
        EXPECT_TRUE(mailtest::receivedFor(env, recipient).empty());
    }
    // The loop looks at the kind alone. This checks that text(), too, carries the server's reply
    // code for a failed login, 535.
    SmtpSettings s = server(Security::StartTls);
    s.password = QStringLiteral("fout");
    EXPECT_TRUE(MailTransport::send(s, message(mailtest::uniqueAddress()))
                    .text()
                    .contains(QStringLiteral("535")));
}

// check() and send() get the same spoiled input and must agree on the kind, so a caller can test
// its input first and get the verdict that sending would give.
TEST_F(MailTransportTest, BadInputIsRefusedBeforeConnecting) {
    // Declared before the cases, because two of the lambdas hold a reference to it.
    QTemporaryDir dir;
    struct Case {
        const char* label;
        std::function<void(SmtpSettings&, MailMessage&)> change;
        Kind expected;
    };
    // Port 65561 is 65536 + 25: cut down to 16 bits it would become the valid port 25, so the
    // range has to be checked on the full int.
    const std::vector<Case> cases = {
        {"no host", [](SmtpSettings& s, MailMessage&) { s.host.clear(); }, Kind::InvalidInput},
        {"port 0", [](SmtpSettings& s, MailMessage&) { s.port = 0; }, Kind::InvalidInput},
        {"port 65561", [](SmtpSettings& s, MailMessage&) { s.port = 65561; }, Kind::InvalidInput},
        {"host with a blank", [](SmtpSettings& s, MailMessage&) { s.host = QStringLiteral("a b"); },
         Kind::InvalidInput},
        {"no recipient", [](SmtpSettings&, MailMessage& m) { m.to.address.clear(); },
         Kind::InvalidInput},
        {"recipient with a line break",
         [](SmtpSettings&, MailMessage& m) {
             // Put unchanged into the RCPT command, this would add a second command and with it a
             // second recipient.
             m.to.address = QStringLiteral("a@b.test\r\nRCPT TO:<c@d.test>");
         },
         Kind::InvalidInput},
        {"recipient in brackets",
         [](SmtpSettings&, MailMessage& m) { m.to.address = QStringLiteral("<a@b.test>"); },
         Kind::InvalidInput},
        {"no sender", [](SmtpSettings&, MailMessage& m) { m.from.address.clear(); },
         Kind::InvalidInput},
        {"missing attachment",
         [&dir](SmtpSettings&, MailMessage& m) {
             // The folder exists but this file was never written in it.
             m.attachments = {dir.filePath(QStringLiteral("weg.pdf"))};
         },
         Kind::LocalFile},
        {"folder as attachment",
         [&dir](SmtpSettings&, MailMessage& m) { m.attachments = {dir.path()}; }, Kind::LocalFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SmtpSettings s = server(Security::None);
        MailMessage m = message(mailtest::uniqueAddress());
        c.change(s, m);
        EXPECT_EQ(MailTransport::check(s, m).kind, c.expected);
        const TransferError e = MailTransport::send(s, m);
        EXPECT_EQ(e.kind, c.expected);
        EXPECT_FALSE(e.message.isEmpty());
    }
}

// Two failures that must stay apart: a host that answers on no such port, and a name that doesn't
// resolve. The port stays closed in the second step, but the lookup fails before it matters. The
// .invalid domain is reserved and never resolves.
TEST_F(MailTransportTest, UnreachableServers) {
    SmtpSettings s = server(Security::None);
    s.port = mailtest::closedPort();
    EXPECT_EQ(MailTransport::send(s, message(mailtest::uniqueAddress())).kind, Kind::Connect);
    s.host = QStringLiteral("bestaat-niet.invalid");
    EXPECT_EQ(MailTransport::send(s, message(mailtest::uniqueAddress())).kind, Kind::HostNotFound);
}

TEST_F(MailTransportTest, ASilentServerTimesOut) {
    mailtest::SilentServer silent;
    SmtpSettings s = server(Security::None);
    s.port = silent.port();
    // Keeps the test short: the silent server gives no reply to end the wait, so this limit has
    // to.
    s.timeouts.idleSeconds = 1;
    const TransferError e = MailTransport::send(s, message(mailtest::uniqueAddress()));
    EXPECT_EQ(e.kind, Kind::Timeout) << e.text().toStdString();
}

// Goes through the life of a token: cancelled during a send, still cancelled for the next one, and
// usable again after reset().
TEST_F(MailTransportTest, CancelFromAnotherThreadEndsTheAttemptAndLaterOnes) {
    mailtest::SilentServer silent;
    SmtpSettings s = server(Security::None);
    s.port = silent.port();
    // Far above the 60 seconds allowed below, so a time-out can't be mistaken for a working
    // cancel.
    s.timeouts.idleSeconds = 120;
    platform::CancelToken token;
    std::thread canceller([&token] {
        // Gives send() time to get into its wait. Should the cancel come first on a slow machine,
        // the result is still Cancelled, as a token stays cancelled until it is reset.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        token.cancel();
    });
    QElapsedTimer clock;
    clock.start();
    const TransferError e = MailTransport::send(s, message(mailtest::uniqueAddress()), &token);
    // The thread uses token by reference and has to end before token does; destroying a thread
    // that wasn't joined would end the program.
    canceller.join();
    EXPECT_EQ(e.kind, Kind::Cancelled) << e.text().toStdString();
    EXPECT_LT(clock.elapsed(), 60000); // far below the idle time-out: the cancel did it

    // Used for both sends below, so the final count of one also proves that the cancelled attempt
    // delivered nothing.
    const QString recipient = mailtest::uniqueAddress();
    EXPECT_EQ(MailTransport::send(server(Security::None), message(recipient), &token).kind,
              Kind::Cancelled);
    token.reset();
    EXPECT_FALSE(MailTransport::send(server(Security::None), message(recipient), &token).failed());
    EXPECT_EQ(mailtest::receivedFor(env, recipient).size(), 1u);
}

// Needs no server and therefore no fixture. Both calls get the same input, so the difference must
// come from a part that makeMessageId adds between the given prefix with its dot and the domain.
TEST(MailTransport, MessageIdsAreUniqueAndTakeTheSendersDomain) {
    const QString a = MailTransport::makeMessageId(QStringLiteral("12.20240101120000"),
                                                   QStringLiteral("calc@bouw.test"));
    const QString b = MailTransport::makeMessageId(QStringLiteral("12.20240101120000"),
                                                   QStringLiteral("calc@bouw.test"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QStringLiteral("12.20240101120000."))) << a.toStdString();
    EXPECT_TRUE(a.endsWith(QStringLiteral("@bouw.test"))) << a.toStdString();
    // A sender without a domain: the mail server's name, never one made up.
    EXPECT_TRUE(MailTransport::makeMessageId(QStringLiteral("x"), QStringLiteral("tester"),
                                             QStringLiteral("smtp.bouw.test"))
                    .endsWith(QStringLiteral("@smtp.bouw.test")));
}

} // namespace
