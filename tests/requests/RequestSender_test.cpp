// Runs alone (RUN_SERIAL): one case switches the SMTP server's fault controls,
// which act on every connection.
#include "../platform/MailTestSupport.h"
#include "GridInvariants.h"
#include "PortalDatabase.h"
#include "QtPrinters.h"
#include "RequestFixture.h"
#include "TestEnvironment.h"
#include "core/Configuration.h"
#include "core/MailSender.h"
#include "platform/Database.h"
#include "platform/HttpClient.h"
#include "platform/IniFile.h"
#include "platform/Rtf.h"
#include "project/RowCodes.h"
#include "requests/PortalUpload.h"
#include "requests/RequestSender.h"

#include <QDir>
#include <QJsonArray>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>

using requests::RequestSender;
using requests::RequestTemplates;
using namespace requeststest;

namespace {

// Braces and the backslash are control characters in RTF, the last letter is outside ASCII, and
// the name contains a placeholder itself. It must reach the reader literally, so inserted values
// have to be escaped and must not be filled a second time.
const QString TrickyName = QStringLiteral("Bouw {A} \\ [project_naam] ë");

// Templates are stored as rich text, so the plain wording takes the same route through a document
// and the RTF writer as edited text would.
QString editorRtf(const QString& plain) {
    QTextDocument document;
    document.setPlainText(plain);
    return platform::writeRtf(document);
}

// A text that cannot be read as RTF fails the test but does not stop it; the caller then compares
// whatever the document holds.
QString plainOfRtf(const QString& rtf) {
    QTextDocument document;
    EXPECT_TRUE(platform::readRtf(rtf, document));
    return document.toPlainText();
}

QString plainOfHtml(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    // Lines as the reader sees them, without the spaces the HTML ends them with.
    QStringList lines = document.toPlainText().split(u'\n');
    // Both ordinary and no-break spaces are cut, one at a time from the end. Spaces at the start
    // stay, because the attachment list is indented with them and the tests compare that indent.
    for (QString& line : lines)
        while (line.endsWith(u' ') || line.endsWith(QChar(0xa0)))
            line.chop(1);
    return lines.join(u'\n');
}

// Log of what the sender told and asked the user during one run. Most tests take a fresh one per
// click, so that counts and lists belong to that click alone.
struct Asked {
    QStringList informed;
    QStringList questions;
    QList<bool> answers; // one per question, in turn; the ui's answer when they run out
    int uploads = 0;
    int saves = 0;
};

// Sends through a real SMTP server and registers in the real portal database. Each test gets its
// own project key, template folder and connection from SetUp(), then builds a RequestProject and a
// RequestSender from settings().
class RequestSenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        smtp = mailtest::SmtpEnv::fromEnvironment();
        db = std::make_unique<platform::Database>(portalDatabase());
        // A random nine-digit key, from 100000000 to 999999999, keeps the registrations of this
        // test apart from those that other tests and earlier runs left in the same database.
        projectKey = QString::number(100000000 + QRandomGenerator::system()->bounded(900000000));
        folder = dir.filePath(QStringLiteral("onderleggers"));
        // The member starts with an empty folder name because the temporary path is only put
        // together here; it has to be replaced before the first write.
        templates = RequestTemplates(folder);
        // The file name has to match the template named in the e-mail rows, which is offerte.txt
        // by default in RequestProject. The four placeholders cover the work package, the project,
        // the attachment list and the sender's contact.
        templates.write(
            QStringLiteral("Offerte"),
            editorRtf(QStringLiteral("Geachte [aktiviteit],\nProject: [project_naam]\n"
                                     "Bijlagen:\n[bijlagen]\nMet groet, [calculator]")));
    }
    // Runs when the sender and grids of the test body are already gone, but before the database
    // and the temporary folder of the fixture are destroyed.
    void TearDown() override { core::TMailSender::StopAllAndWait(); }

    // Builds a new value on each call, so a test can change its copy, for instance to switch on
    // demo mode, without touching another. It needs smtp and projectKey, and so works only after
    // SetUp().
    requests::SendSettings settings() const {
        requests::SendSettings s;
        core::TRTFMail& m = s.account;
        m.SMTPServer = smtp.host;
        m.SMTPServerPort = smtp.starttlsPort;
        m.UseSSL = true;
        m.UseTLS = 2;
        m.UserName = smtp.user;
        m.Password = smtp.password;
        m.AuthType = 1;
        m.FromName = QStringLiteral("Bouwbedrijf B.V.");
        m.CAFile = smtp.caFile;
        s.linkBase = testsupport::requiredEnv("VORPLANDO_PORTAL_URL");
        s.projectKey = projectKey;
        s.companyKey = QStringLiteral("77");
        // The awkward name goes into every mail that uses these settings, in the subject as well
        // as in the template.
        s.info.project_name = TrickyName;
        s.info.contact_name = QStringLiteral("Jan Calc");
        return s;
    }

    // The callbacks refer to asked, which therefore has to live as long as the returned Ui; answer
    // is copied. By default the user says yes to everything.
    RequestSender::Ui ui(Asked& asked, bool answer = true) {
        RequestSender::Ui u;
        u.inform = [&asked](const QString& text) {
            asked.informed << text;
        };
        u.ask = [&asked, answer](const QString& text) {
            asked.questions << text;
            // A scripted answer is used up by its question. With answers {true, false} the first
            // question gets yes, the second no, and a third would get the fixed answer.
            return asked.answers.isEmpty() ? answer : asked.answers.takeFirst();
        };
        // Counts the request and uploads nothing, so attachments without an upload number are
        // still without one afterwards. Tests that need real uploads replace this callback.
        u.upload = [&asked] {
            ++asked.uploads;
        };
        u.save = [&asked] {
            ++asked.saves;
            return true;
        };
        return u;
    }

    // The keys of the project's registrations for an e-mail row, oldest first.
    QStringList registrations(const QString& rowId) {
        platform::Query q(*db);
        // The company key 77 is the one settings() hands to the sender. The row is found by the
        // value in its sequence column, not by its position in the grid, which shifts when rows
        // are inserted.
        q << QStringLiteral("select document_key, documents from plivtor_documents where "
                            "project_key=%1 and contractor_id=\"77\" and row_id=%2 order by "
                            "document_key")
                 .arg(platform::Database::quote(projectKey), platform::Database::quote(rowId));
        q.open();
        // Each entry is the document key, a bar and the document numbers, as in key|100-201.
        // Callers cut the key off again with section().
        QStringList keys;
        for (q.first(); !q.eof(); q.next())
            keys << q.field(QStringLiteral("document_key")) + u'|' +
                        q.field(QStringLiteral("documents"));
        return keys;
    }

    mailtest::SmtpEnv smtp;
    std::unique_ptr<platform::Database> db;
    QString projectKey;
    QTemporaryDir dir;
    QString folder;
    RequestTemplates templates{QString()};
};

TEST_F(RequestSenderTest, RowsToSendAreTheSelectedUnsentMails) {
    RequestProject p(
        {QStringLiteral("a@x.nl"), QStringLiteral("b@x.nl"), QStringLiteral("c@x.nl")});
    platform::StringGrid& g = *p.grids.get_tempgrid();
    // The fixture selects all three mails in column 15, so the list starts complete and in grid
    // order.
    EXPECT_EQ(RequestSender::rowsToSend(g), p.mails);
    // An "S" in column 2 selects as well; a sent row and a rejection letter
    // never go.
    g.setCell(ColSelect, p.mails[0], QString());
    g.setCell(ColMark, p.mails[0], Selected);
    EXPECT_EQ(RequestSender::rowsToSend(g), p.mails);
    // With both marks gone the first mail drops out, which shows that the row went along on column
    // 2 alone in the check before.
    g.setCell(ColMark, p.mails[0], QString());
    EXPECT_EQ(RequestSender::rowsToSend(g), (std::vector<int>{p.mails[1], p.mails[2]}));
    // Both rows are still selected here, so it is the code that excludes them: abve for a sent
    // request, alae for a rejection letter.
    p.grids.setCell(ColCode, p.mails[1], QStringLiteral("abve2"));
    p.grids.setCell(ColCode, p.mails[2], QStringLiteral("alae3"));
    EXPECT_TRUE(RequestSender::rowsToSend(g).empty());
}

TEST_F(RequestSenderTest, UploadStateAndDocumentIdsPerRow) {
    RequestProject p({QStringLiteral("a@x.nl")});
    EXPECT_TRUE(RequestSender::allUploaded(p.grids));
    // The fixture's list is ",1-10,2-11,": tab 1 number 10 and tab 2 number 11. The first sits in
    // column 19 of grid 0 with upload number 100, the second in column 20 of grid 1 with 101 + 100
    // = 201.
    EXPECT_EQ(RequestSender::documentIds(p.grids, p.mails[0]),
              (QStringList{QStringLiteral("100"), QStringLiteral("201")}));
    // A tab sent as one file gives its own id, once.
    platform::StringGrid& tekeningen = p.grids.grid(1);
    // From here the second tab counts as one file. Its attachments keep their own numbers 200 and
    // 201, but those no longer count, so the tab is not uploaded until it has a number itself.
    tekeningen.setCell(SendMethodCol, SendMethodRow, OneFileTab);
    // Names the second tab twice with the first tab in between, to show both the removal of
    // duplicates and the order.
    p.grids.setCell(ColAttachments, p.mails[0], QStringLiteral(",2-10,1-10,2-11,"));
    EXPECT_FALSE(RequestSender::allUploaded(p.grids));
    EXPECT_FALSE(RequestSender::rowUploaded(p.grids, p.mails[0]));
    tekeningen.setCell(TabUploadCol, TabUploadRow, QStringLiteral("900"));
    // 2-10 gives 900, 1-10 gives 100, and 2-11 would give 900 again and is dropped. The order is
    // that of first appearance in the list, not that of the tabs.
    EXPECT_EQ(RequestSender::documentIds(p.grids, p.mails[0]),
              (QStringList{QStringLiteral("900"), QStringLiteral("100")}));
    EXPECT_TRUE(RequestSender::rowUploaded(p.grids, p.mails[0]));
    // An attachment not on the portal stops only the rows that list it.
    p.grids.grid(0).setCell(20, RowUploadId, QString());
    EXPECT_FALSE(RequestSender::allUploaded(p.grids));
    EXPECT_TRUE(RequestSender::rowUploaded(p.grids, p.mails[0]));
}

TEST_F(RequestSenderTest, ThreeRowsGoOutFilledWithTheirOwnLinkAndTurnSentOnlyThen) {
    // Unique addresses let each mail be looked up on the shared server without finding those of
    // other tests.
    const QStringList addresses = {mailtest::uniqueAddress(), mailtest::uniqueAddress(),
                                   mailtest::uniqueAddress()};
    RequestProject p({addresses[0], addresses[1], addresses[2]});
    RequestSender sender(p.grids, *db, templates, settings());
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    EXPECT_EQ(asked.informed, QStringList());
    // One save for the whole run, not one for each mail.
    EXPECT_EQ(asked.saves, 1);
    EXPECT_EQ(sender.report().sent, 3);
    EXPECT_TRUE(testsupport::gridsAreConsistent(p.grids));

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int row = p.mails[size_t(i)];
        // The value in this column links the grid row to its registration in the database.
        const QString rowId = p.grids.first().cell(ColSequence, row);
        const QStringList keys = registrations(rowId);
        ASSERT_EQ(keys.size(), 1);
        // The document numbers are joined with a hyphen in the order of the attachment list, 100
        // for 1-10 and 201 for 2-11.
        EXPECT_TRUE(keys[0].endsWith(QStringLiteral("|100-201")));
        // The link identifies the registration by three parts joined with hyphens: document key,
        // project key and company key. Building it from the database proves that the mail carries
        // the key that was really registered.
        const QString link = settings().linkBase + QStringLiteral("/download?link_id=") +
                             keys[0].section(u'|', 0, 0) + u'-' + projectKey +
                             QStringLiteral("-77");

        const auto received = mailtest::receivedFor(smtp, addresses[i]);
        ASSERT_EQ(received.size(), 1u);
        const QJsonObject mail = mailtest::parsed(received[0]);
        EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(),
                  QStringLiteral("prijsaanvraag voor het project: \"") + TrickyName + u'"');
        // The display name differs for each row, so a mix-up between the three mails would show
        // here.
        EXPECT_EQ(mail.value(QStringLiteral("to")).toObject().value(QStringLiteral("name")),
                  QStringLiteral("Bouwer %1").arg(i + 1));
        const QString body = plainOfHtml(mail.value(QStringLiteral("html")).toString());
        // The match runs right through the project name. If the filled text were searched for
        // placeholders again, the [project_naam] inside the name would be replaced by the whole
        // name and this comparison would fail.
        EXPECT_TRUE(body.startsWith(QStringLiteral("Geachte metselwerk,\nProject: ") + TrickyName +
                                    QStringLiteral("\nBijlagen:\n   -bestek:\n         "
                                                   "plattegrond 0\n   -tekeningen:\n         "
                                                   "gevels 1\nMet groet, Jan Calc")))
            << body.toStdString();
        // The template asks for the name once, so a second occurrence would mean that it also
        // landed somewhere else in the body.
        EXPECT_EQ(body.count(TrickyName), 1);
        EXPECT_TRUE(body.contains(QStringLiteral("downloadlink voor het downloaden van de "
                                                 "bestanden\n") +
                                  link + u'\n'))
            << body.toStdString();

        // The change has to reach every tab, since each grid holds its own copy of the row.
        for (const platform::StringGrid* g : p.grids.grids()) {
            // The third letter group of the code carries the state: aboe1 becomes abve1, with the
            // row's number kept.
            EXPECT_EQ(g->cell(ColCode, row), QStringLiteral("abve%1").arg(i + 1));
            EXPECT_EQ(g->cell(ColMark, row), QString());
            // The text kept in the row is the filled one, link included, and not the bare
            // template.
            EXPECT_TRUE(plainOfRtf(g->cell(ColMailText, row)).contains(link));
        }
        // The selection stays. What keeps the row from going out again is its new code, which
        // rowsToSend() skips.
        EXPECT_EQ(p.grids.first().cell(ColSelect, row), Selected);
    }
}

// What a mail reader and a spam filter get: text and HTML as alternatives, a
// sender with an address and a Message-ID of its domain, a link that is a
// link and leads to the portal the workstation is configured with, and the
// editor's font for a text that names none.
TEST_F(RequestSenderTest, ARequestMailIsTextAndHtmlWithAWorkingLinkToTheConfiguredPortal) {
    QTemporaryDir home;
    QProcessEnvironment env;
    env.insert(QStringLiteral("VORPLANDO_MAIL_CAFILE"), smtp.caFile);
    // The address is given with a slash at the end on purpose. The link expected further on has
    // just one slash before "download", so the configuration has to take the extra one off.
    env.insert(QStringLiteral("VORPLANDO_PORTAL_URL"),
               testsupport::requiredEnv("VORPLANDO_PORTAL_URL") + u'/');
    const core::Configuration config(home.path(), env);
    platform::IniFile ini(config.settingsFile());
    // The account as a workstation stores it: login and server under [FROM], company name and
    // sender address under [Lokaal]. The login name and the sender address are separate values,
    // and both are checked below.
    const QString account = QStringLiteral("[FROM]\r\nUserName=%1\r\nPassword=%2\r\n"
                                           "SMTPServer=%3\r\nSMTPServerPort=%4\r\nUseSSL=1\r\n"
                                           "UseTLS=2\r\nAuthType=1\r\n[Lokaal]\r\n"
                                           "bedrijfsnaam=Bouw B.V.\r\n"
                                           "e-mailadres=calculatie@bouwbedrijf.test\r\n")
                                .arg(smtp.user, smtp.password, smtp.host)
                                .arg(smtp.starttlsPort);
    // Has to be written before FromSettings() is called, which takes the account from this
    // configuration.
    mailtest::writeFile(config.settingsFile(), account.toUtf8());

    // A template from elsewhere whose rich text names no font.
    mailtest::writeFile(
        QDir(folder).filePath(QStringLiteral("Offerte.txt")),
        QByteArrayLiteral("{\\rtf1\\ansi Geachte [aktiviteit],\\par Graag uw prijs.}"));
    const QString address = mailtest::uniqueAddress();
    RequestProject p({address});
    requests::SendSettings s = settings();
    // Replaces the account that settings() filled in by hand. Only the project data and keys of
    // the fixture remain, so account and link both come from the configuration.
    s.account = core::TRTFMail::FromSettings(config);
    s.linkBase = config.portal().linkUrl;
    RequestSender sender(p.grids, *db, templates, s);
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    // Everything after this reads the delivered mail, so the test stops here and shows what the
    // user was told if nothing went.
    ASSERT_EQ(sender.report().sent, 1) << asked.informed.join(u'|').toStdString();

    const auto received = mailtest::receivedFor(smtp, address);
    ASSERT_EQ(received.size(), 1u);
    // The login uses the account's user name, while the From header checked below shows the
    // company's address.
    EXPECT_EQ(received[0].envelope.value(QStringLiteral("auth_user")).toString(), smtp.user);
    const QJsonObject mail = mailtest::parsed(received[0]);
    EXPECT_EQ(mail.value(QStringLiteral("defects")).toArray(), QJsonArray());
    // Each container is followed by an array of its parts. Plain text comes before HTML because in
    // multipart/alternative the last part is the preferred one.
    EXPECT_EQ(mail.value(QStringLiteral("structure")).toArray(),
              (QJsonArray{QStringLiteral("multipart/mixed"),
                          QJsonArray{QStringLiteral("multipart/alternative"),
                                     QStringLiteral("text/plain"), QStringLiteral("text/html")}}));
    EXPECT_EQ(
        mail.value(QStringLiteral("from")).toObject(),
        (QJsonObject{{QStringLiteral("name"), QStringLiteral("Bouw B.V.")},
                     {QStringLiteral("address"), QStringLiteral("calculatie@bouwbedrijf.test")}}));
    const QString messageId = mail.value(QStringLiteral("message_id")).toString();
    // The character class is printable ASCII without the space and both angle brackets, so the id
    // has exactly one opening and one closing bracket. The anchors reject anything around it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[!-;=?-~]+@bouwbedrijf\\.test>$"))
                    .match(messageId)
                    .hasMatch())
        << messageId.toStdString();

    // value(0) gives an empty string when nothing was registered, so the check on the next
    // statement reports that instead of an index out of range.
    const QString key =
        registrations(p.grids.first().cell(ColSequence, p.mails[0])).value(0).section(u'|', 0, 0);
    ASSERT_FALSE(key.isEmpty());
    const QString link = testsupport::requiredEnv("VORPLANDO_PORTAL_URL") +
                         QStringLiteral("/download?link_id=") + key + u'-' + projectKey +
                         QStringLiteral("-77");
    const QString plain = mail.value(QStringLiteral("plain")).toString();
    // The RTF paragraph break has to become a line break in the plain text, directly after the
    // filled work package name.
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Geachte metselwerk,\nGraag uw prijs.")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(link)) << plain.toStdString();
    const QString html = mail.value(QStringLiteral("html")).toString();
    // Checks for an anchor around the address; the bare text of the link alone would not be
    // clickable in every reader.
    EXPECT_TRUE(html.contains(QStringLiteral("<A HREF=\"") + link + QStringLiteral("\">")))
        << html.toStdString();
    // The template names no font, so this one has to be supplied while the mail is made. The
    // toolkit's own default must not leak into the HTML.
    EXPECT_TRUE(html.contains(QStringLiteral("font-family: Arial;")));
    EXPECT_FALSE(html.contains(QStringLiteral("Sans Serif")));

    // The link leads to the registration on the portal.
    platform::HttpClient http;
    // Fetches exactly the address from the mail. This fails if the address is wrong as well as if
    // the registration behind it is absent.
    const auto page = http.get(link);
    ASSERT_FALSE(page.failed()) << page.error.text().toStdString();
    EXPECT_EQ(page.value.status, 200);
}

TEST_F(RequestSenderTest, RefusedLoginsLeaveTheRowsUnsentAndNameThem) {
    // The account in settings() is still the right one; the refusal comes from the server, after
    // the sender has already begun its work.
    mailtest::ServerControl refuse(smtp, QStringLiteral("refuse_logins"));
    const QStringList addresses = {mailtest::uniqueAddress(), mailtest::uniqueAddress()};
    RequestProject p({addresses[0], addresses[1]});
    RequestSender sender(p.grids, *db, templates, settings());
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    EXPECT_EQ(sender.report().sent, 0);
    // Two failures give one message, which is why both names are looked for in the same text
    // below.
    ASSERT_EQ(asked.informed.size(), 1);
    EXPECT_TRUE(asked.informed[0].startsWith(QStringLiteral("Deze e-mails zijn niet verzonden:")));
    for (int i = 0; i < 2; ++i) {
        // Each line has the name, the address and a colon, followed by a reason that is not
        // compared because its wording may vary.
        EXPECT_TRUE(asked.informed[0].contains(
            QStringLiteral("Bouwer %1 <%2>: ").arg(i + 1).arg(addresses[i])));
        const int row = p.mails[size_t(i)];
        for (const platform::StringGrid* g : p.grids.grids()) {
            // The code is still the unsent one, so rowsToSend() picks the row up again at the next
            // attempt.
            EXPECT_EQ(g->cell(ColCode, row), QStringLiteral("aboe%1").arg(i + 1));
            // The filled text is stored only for a mail that went. Text kept here would contain a
            // link that nobody received.
            EXPECT_EQ(g->cell(ColMailText, row), QString());
        }
        EXPECT_TRUE(mailtest::receivedFor(smtp, addresses[i]).empty());
    }
}

TEST_F(RequestSenderTest, AResendAddsASecondRegistrationAndLink) {
    const QString address = mailtest::uniqueAddress();
    RequestProject p({address});
    RequestSender sender(p.grids, *db, templates, settings());
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    ASSERT_EQ(sender.report().sent, 1);

    // Nothing selected and unsent is left: the current row, after a question.
    platform::StringGrid& g = *p.grids.get_tempgrid();
    // The row is now abve1 and so no longer in the list. With an empty list the sender falls back
    // on the row of the current cell.
    g.setCurrentCell(3, p.mails[0]);
    sender.Emailsverzenden1Click(ui(asked));
    // The same log served both clicks, so this also shows that the first send asked nothing.
    EXPECT_EQ(asked.questions,
              QStringList{QStringLiteral("deze e-mail is al verzonden\n\rwilt u hem opnieuw "
                                         "verzenden?")});
    const QStringList keys = registrations(g.cell(ColSequence, p.mails[0]));
    // A resend adds a registration and leaves the earlier one in place, so the link in the first
    // mail keeps its entry.
    ASSERT_EQ(keys.size(), 2);
    const auto received = mailtest::receivedFor(smtp, address);
    ASSERT_EQ(received.size(), 2u);
    const QString second =
        plainOfHtml(mailtest::parsed(received[1]).value(QStringLiteral("html")).toString());
    const QString first =
        plainOfHtml(mailtest::parsed(received[0]).value(QStringLiteral("html")).toString());
    // The second mail has to carry both links: the old one from the stored text and the new one
    // added to it.
    for (const QString& key : keys) {
        const QString link = QStringLiteral("link_id=") + key.section(u'|', 0, 0) + u'-';
        EXPECT_TRUE(second.contains(link)) << link.toStdString();
    }
    EXPECT_EQ(second.count(QStringLiteral("link_id=")), 2);
    // The count goes from one link in the first mail to two in the second, so neither link is
    // repeated within a mail.
    EXPECT_EQ(first.count(QStringLiteral("link_id=")), 1);

    // "No" to the question sends nothing.
    Asked no;
    sender.Emailsverzenden1Click(ui(no, false));
    EXPECT_EQ(mailtest::receivedFor(smtp, address).size(), 2u);
    // Declining changes nothing in the project, so there is nothing to save either.
    EXPECT_EQ(no.saves, 0);
}

TEST_F(RequestSenderTest, DemoModeSendsToTheOwnAddressUnderTheIndentedName) {
    const QString own = mailtest::uniqueAddress(QStringLiteral("eigen"));
    const QString subcontractor = mailtest::uniqueAddress();
    // The row keeps the subcontractor's address. Only the settings decide that the mail goes
    // elsewhere.
    RequestProject p({subcontractor});
    requests::SendSettings s = settings();
    s.demoMode = true;
    s.ownAddress = own;
    RequestSender sender(p.grids, *db, templates, s);
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    // The most important check of demo mode: nothing may reach the real recipient.
    EXPECT_TRUE(mailtest::receivedFor(smtp, subcontractor).empty());
    const auto received = mailtest::receivedFor(smtp, own);
    ASSERT_EQ(received.size(), 1u);
    // Compared without outer spaces, since the name has passed through a mail header here. The
    // indent itself is checked on the prepared mail below.
    EXPECT_EQ(mailtest::parsed(received[0])
                  .value(QStringLiteral("to"))
                  .toObject()
                  .value(QStringLiteral("name"))
                  .toString()
                  .trimmed(),
              QStringLiteral("Bouwer 1"));
    // The send turned the row into abve1. It is put back to unsent so that prepare() is given the
    // same kind of row as before.
    p.grids.setCell(ColCode, p.mails[0], QStringLiteral("aboe1"));
    EXPECT_EQ(sender.prepare(p.mails[0]).mail.RecipientName, QStringLiteral("      Bouwer 1"));
}

TEST_F(RequestSenderTest, RowsWhoseAttachmentsAreNotOnThePortalStayUnsentAfterTheUpload) {
    const QStringList addresses = {mailtest::uniqueAddress(), mailtest::uniqueAddress()};
    RequestProject p({addresses[0], addresses[1]});
    // The second lists an attachment the upload did not place.
    p.grids.grid(0).setCell(20, RowUploadId, QString());
    // The second mail now depends entirely on the attachment without a number.
    p.grids.setCell(ColAttachments, p.mails[1], QStringLiteral(",1-11,"));
    RequestSender sender(p.grids, *db, templates, settings());
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    // The row left behind is named before the others go.
    ASSERT_EQ(asked.questions.size(), 2);
    // The first question is about the project as a whole; the second, after the upload, is about
    // the rows that still cannot go.
    EXPECT_EQ(asked.questions[0],
              QStringLiteral("Niet alle bijlagen zijn geupload,\n\rwilt u dit nu doen?"));
    EXPECT_TRUE(asked.questions[1].contains(QStringLiteral(":\nBouwer 2\n\r")));
    // The callback only counted, so the attachment is still missing when the sender looks again.
    // It does not ask for a second upload.
    EXPECT_EQ(asked.uploads, 1);
    EXPECT_EQ(sender.report().sent, 1);
    EXPECT_EQ(mailtest::receivedFor(smtp, addresses[0]).size(), 1u);
    EXPECT_TRUE(mailtest::receivedFor(smtp, addresses[1]).empty());
    EXPECT_EQ(p.grids.first().cell(ColCode, p.mails[1]), QStringLiteral("aboe2"));
    // The row left behind was already named in the question, so no message repeats it afterwards.
    EXPECT_EQ(asked.informed, QStringList());

    // With only that row left there is nothing to ask: it is named, and
    // nothing goes.
    Asked alone;
    sender.Emailsverzenden1Click(ui(alone));
    // The single question is the one about uploading. The first mail is sent by now, so there are
    // no others to ask about and the remaining row is reported through inform instead.
    EXPECT_EQ(alone.questions.size(), 1);
    EXPECT_EQ(alone.informed, QStringList{QStringLiteral("De bijlagen van deze aanvragen staan "
                                                         "niet op de portal; ze zijn niet "
                                                         "verzonden:\nBouwer 2")});
    EXPECT_TRUE(mailtest::receivedFor(smtp, addresses[1]).empty());

    // Declining the upload sends nothing.
    Asked declined;
    // No to the first question ends the run before the upload callback is reached.
    sender.Emailsverzenden1Click(ui(declined, false));
    EXPECT_EQ(declined.uploads, 0);
    EXPECT_TRUE(mailtest::receivedFor(smtp, addresses[1]).empty());
}

// Without a portal address a link cannot lead anywhere: the user hears so
// before anything goes, and the mails that go carry no link and register
// nothing; a mail without attachments never had anything to link to.
TEST_F(RequestSenderTest, WithoutAPortalAddressTheUserIsAskedFirstAndNoMailCarriesALink) {
    const QStringList addresses = {mailtest::uniqueAddress(), mailtest::uniqueAddress()};
    RequestProject p({addresses[0], addresses[1]});
    // One mail with attachments and one without, so the two closing texts can be compared in a
    // single run.
    p.grids.setCell(ColAttachments, p.mails[1], QString());
    requests::SendSettings s = settings();
    // An empty base is how the sender learns that no portal address is set; the attachments
    // themselves are all uploaded.
    s.linkBase.clear();
    RequestSender sender(p.grids, *db, templates, s);
    const QString question = QStringLiteral(
        "Er is geen adres van de portal ingesteld ([portal] url in instellingen.dat); de "
        "aanvragen kunnen daarom geen downloadlink naar hun bijlagen krijgen.\n\r"
        "wilt u ze toch, zonder downloadlink, verzenden?");

    Asked declined;
    sender.Emailsverzenden1Click(ui(declined, false));
    // The full list is compared, so the user gets this question and no other, even though two
    // mails are waiting.
    EXPECT_EQ(declined.questions, QStringList{question});
    EXPECT_EQ(declined.saves, 0);
    for (const QString& address : addresses)
        EXPECT_TRUE(mailtest::receivedFor(smtp, address).empty());

    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    // Asked once for the run. The earlier refusal is not remembered, so a new click asks again.
    EXPECT_EQ(asked.questions, QStringList{question});
    EXPECT_EQ(asked.informed, QStringList());
    EXPECT_EQ(sender.report().sent, 2);
    const QString listed = QStringLiteral(
        "Bijlagen:\n   -bestek:\n         plattegrond 0\n   -tekeningen:\n         gevels 1\n"
        "Met groet, Jan Calc");
    // The placeholder for attachments does not stay empty when there are none; it is filled with
    // this sentence.
    const QString none = QStringLiteral(
        "Bijlagen:\ner zijn geen bijlagen aan deze email gekoppeld\nMet groet, Jan Calc");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto received = mailtest::receivedFor(smtp, addresses[i]);
        ASSERT_EQ(received.size(), 1u);
        const QJsonObject mail = mailtest::parsed(received[0]);
        const QString plain = mail.value(QStringLiteral("plain")).toString();
        const QString html = mail.value(QStringLiteral("html")).toString();
        // Compared at the end of the body, so anything that normally follows the greeting, such as
        // the download text, would make this fail.
        EXPECT_TRUE(plainOfHtml(html).trimmed().endsWith(i == 0 ? listed : none))
            << plainOfHtml(html).toStdString();
        // Both versions of the mail are searched, since a link left in only one of them would
        // still reach some readers.
        for (const QString& body : {plain, html}) {
            EXPECT_FALSE(body.contains(QStringLiteral("link_id"))) << body.toStdString();
            EXPECT_FALSE(body.contains(QStringLiteral("downloadlink")));
            EXPECT_FALSE(body.contains(QStringLiteral("als de link niet werkt")));
        }
        // A registration without a link would be an entry no one can open, yet the row does turn
        // to sent.
        EXPECT_TRUE(registrations(p.grids.first().cell(ColSequence, p.mails[size_t(i)])).isEmpty());
        EXPECT_EQ(p.grids.first().cell(ColCode, p.mails[size_t(i)]),
                  QStringLiteral("abve%1").arg(i + 1));
    }

    // Mails without attachments alone go without a question.
    Asked plain;
    RequestProject q({mailtest::uniqueAddress()});
    q.grids.setCell(ColAttachments, q.mails[0], QString());
    // The answer is fixed to no, so any question would stop the mail. That it goes shows that none
    // was asked, even with the portal address still empty.
    RequestSender(q.grids, *db, templates, s).Emailsverzenden1Click(ui(plain, false));
    EXPECT_EQ(plain.questions, QStringList());
    EXPECT_EQ(q.grids.first().cell(ColCode, q.mails[0]), QStringLiteral("abve1"));
}

// An upload that fails part of the way: before anything goes the user hears
// which requests stay behind and chooses whether the others go. Those that go
// carry a link only when they have attachments, and that link serves them.
TEST_F(RequestSenderTest, AfterAFailedUploadTheUserIsAskedFirstAndEveryLinkLeadsToItsFiles) {
    const QStringList addresses = {mailtest::uniqueAddress(), mailtest::uniqueAddress(),
                                   mailtest::uniqueAddress()};
    RequestProject p({addresses[0], addresses[1], addresses[2]});
    // Every attachment a real file, none on the portal yet; the portal refuses
    // the first tab's "gevels".
    for (int g = 0; g < 2; ++g)
        for (int col : {19, 20}) {
            // The file's content is its own name. What is downloaded later therefore tells which
            // file was served, for example bijlage-1-20.pdf for column 20 of the second tab.
            platform::StringGrid& grid = p.grids.grid(g);
            const QString name = QStringLiteral("bijlage-%1-%2.pdf").arg(g).arg(col);
            mailtest::writeFile(dir.filePath(name), name.toUtf8());
            grid.setCell(col, RowPath, dir.filePath(name));
            grid.setCell(col, RowFileName, name);
            grid.setCell(col, RowUploadId, QString());
        }
    p.grids.grid(0).setCell(20, RowDescription, QStringLiteral("__http_error_500 gevels 0"));
    // Gives the three mails different fates: the first lists 1-10 and 2-11, which upload normally,
    // the second only the refused 1-11, and the third has no attachments.
    p.grids.setCell(ColAttachments, p.mails[1], QStringLiteral(",1-11,"));
    p.grids.setCell(ColAttachments, p.mails[2], QString());

    RequestSender sender(p.grids, *db, templates, settings());
    QString uploadMessage;
    // Runs a real upload and returns only when it has finished, because the sender looks at the
    // upload numbers as soon as its callback is done.
    const auto upload = [&] {
        core::PortalSettings portal;
        portal.ftpHost = testsupport::requiredEnv("VORPLANDO_FTP_HOST");
        portal.ftpPort = testsupport::requiredEnv("VORPLANDO_FTP_PORT").toInt();
        portal.ftpUser = testsupport::requiredEnv("VORPLANDO_FTP_USER");
        portal.ftpPassword = testsupport::requiredEnv("VORPLANDO_FTP_PASSWORD");
        portal.httpUrl = testsupport::requiredEnv("VORPLANDO_PORTAL_URL");
        requests::PortalUploadRun run(p.grids, portal, projectKey, [] { return true; });
        // Created before start(), so that a run which finishes within that call is recorded too.
        QSignalSpy finished(&run, &requests::PortalUploadRun::finished);
        run.start(requests::UploadPlan::uploads_tellen(p.grids));
        // Waits only when the signal has not come yet; waiting for one that was already emitted
        // would last the full minute and then fail.
        if (finished.isEmpty()) {
            EXPECT_TRUE(finished.wait(60000));
        }
        uploadMessage = run.report().message();
    };
    const QString uploadQuestion =
        QStringLiteral("Niet alle bijlagen zijn geupload,\n\rwilt u dit nu doen?");
    const QString othersQuestion =
        QStringLiteral("De bijlagen van deze aanvragen staan niet op de portal; ze worden niet "
                       "verzonden:\nBouwer 2\n\rwilt u de overige e-mails wel verzenden?");

    // "Nee": nothing goes.
    Asked declined;
    // Yes to the upload, then no to sending the others, so the run stops after files have been
    // placed but before a mail is made.
    declined.answers = {true, false};
    RequestSender::Ui first = ui(declined);
    // Takes the place of the counting callback, so the uploads counter of the log stays at zero in
    // this test.
    first.upload = upload;
    sender.Emailsverzenden1Click(first);
    EXPECT_TRUE(
        uploadMessage.startsWith(QStringLiteral("De volgende bestanden zijn niet geupload")))
        << uploadMessage.toStdString();
    // The exact order matters: the request that stays behind is named only once the upload has
    // shown which one that is.
    EXPECT_EQ(declined.questions, (QStringList{uploadQuestion, othersQuestion}));
    EXPECT_EQ(declined.informed, QStringList());
    for (const QString& address : addresses)
        EXPECT_TRUE(mailtest::receivedFor(smtp, address).empty());
    // No registrations either, so the refusal leaves no links in the database for mails that never
    // went.
    for (const int mail : p.mails)
        EXPECT_TRUE(registrations(p.grids.first().cell(ColSequence, mail)).isEmpty());

    // "Ja": the upload fails again; the first and the third go.
    Asked asked;
    RequestSender::Ui second = ui(asked);
    second.upload = upload;
    sender.Emailsverzenden1Click(second);
    // The refused file still has no number, so the next click goes through the same two questions.
    EXPECT_EQ(asked.questions, (QStringList{uploadQuestion, othersQuestion}));
    EXPECT_EQ(asked.informed, QStringList());
    EXPECT_EQ(sender.report().sent, 2);
    EXPECT_TRUE(mailtest::receivedFor(smtp, addresses[1]).empty());
    EXPECT_EQ(p.grids.first().cell(ColCode, p.mails[1]), QStringLiteral("aboe2"));

    const auto withAttachments = mailtest::receivedFor(smtp, addresses[0]);
    ASSERT_EQ(withAttachments.size(), 1u);
    const QString html =
        mailtest::parsed(withAttachments[0]).value(QStringLiteral("html")).toString();
    // Matches the anchor whatever the case of its letters and captures only the address between
    // the quotes.
    const QRegularExpression href(QStringLiteral("<A HREF=\"([^\"]*)\">"),
                                  QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    for (auto it = href.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    // One link serves both attachments; a separate link for each file would give two here.
    ASSERT_EQ(links.size(), 1) << html.toStdString();
    EXPECT_TRUE(links[0].startsWith(testsupport::requiredEnv("VORPLANDO_PORTAL_URL") +
                                    QStringLiteral("/download?link_id=")))
        << links[0].toStdString();
    platform::HttpClient http;
    // The address is used as it stands in the mail, which is what the recipient's click would do.
    const auto page = http.get(links[0]);
    ASSERT_FALSE(page.failed()) << page.error.text().toStdString();
    ASSERT_EQ(page.value.status, 200);
    // The page offers both files, and each is there.
    const QString listing = QString::fromUtf8(page.value.body);
    QStringList files;
    for (auto it = QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).globalMatch(listing);
         it.hasNext();)
        files << it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    ASSERT_EQ(files.size(), 2) << listing.toStdString();
    // The page may give its files as relative addresses, so each is resolved against the address
    // of the page itself.
    const QUrl base(links[0]);
    QStringList contents;
    for (const QString& file : files) {
        const auto got = http.get(base.resolved(QUrl(file)).toString());
        ASSERT_FALSE(got.failed());
        EXPECT_EQ(got.value.status, 200) << file.toStdString();
        contents << QString::fromUtf8(got.value.body);
    }
    // Sorted so that the order of the files on the page does not matter.
    contents.sort();
    // Grid 0 column 19 and grid 1 column 20 are attachments 1-10 and 2-11, exactly the list of the
    // first mail. A file of another request would show up by its name.
    EXPECT_EQ(contents, (QStringList{QStringLiteral("bijlage-0-19.pdf"),
                                     QStringLiteral("bijlage-1-20.pdf")}));

    const auto withoutAttachments = mailtest::receivedFor(smtp, addresses[2]);
    ASSERT_EQ(withoutAttachments.size(), 1u);
    const QJsonObject bare = mailtest::parsed(withoutAttachments[0]);
    for (const char* part : {"plain", "html"}) {
        const QString body = bare.value(QLatin1String(part)).toString();
        // The failed upload elsewhere in the project must not affect this mail: it says that it
        // has no attachments and offers no link.
        EXPECT_TRUE(body.contains(QStringLiteral("er zijn geen bijlagen aan deze email gekoppeld")))
            << part;
        EXPECT_FALSE(body.contains(QStringLiteral("link_id"))) << part;
        EXPECT_FALSE(body.contains(QStringLiteral("downloadlink"))) << part;
    }
    EXPECT_TRUE(registrations(p.grids.first().cell(ColSequence, p.mails[2])).isEmpty());
}

TEST_F(RequestSenderTest, RefusalsOfTheCurrentRow) {
    RequestProject p({mailtest::uniqueAddress()});
    platform::StringGrid& g = *p.grids.get_tempgrid();
    // Without a selection the list is empty, so the sender works on the current row and gives a
    // refusal meant for that row.
    p.grids.setCell(ColSelect, p.mails[0], QString());
    const int mail = p.mails[0];
    struct Case {
        const char* label;
        std::function<void()> setUp;
        int row;
        QString message;
    };
    // The order counts, because the cases share one project and each builds on the one before. The
    // third puts back the code that the second changed, and the fourth relies on that code being
    // aboe1.
    const std::vector<Case> cases = {
        {"a subcontractor row", [] {}, p.subs[0], QStringLiteral("dit is geen e-mail regel")},
        {"a rejection letter", [&] { p.grids.setCell(ColCode, mail, QStringLiteral("alae1")); },
         mail, QStringLiteral("een afwijzingsbrief wordt niet als prijsaanvraag verzonden")},
        {"no template",
         [&] {
             p.grids.setCell(ColCode, mail, QStringLiteral("aboe1"));
             // The template name starts after an indent in the name column, and a question mark
             // stands for no template chosen.
             p.grids.setCell(ColName, mail, QString(17, u' ') + u'?');
         },
         mail, QStringLiteral("er is nog geen e-mail onderlegger gekoppeld aan deze aanvraag")},
        {"a template that is gone",
         [&] { p.grids.setCell(ColName, mail, QString(15, u' ') + QStringLiteral("weg.txt")); },
         mail,
         QStringLiteral("het bestand %1 bestaat niet (langer)")
             .arg(QDir(folder).filePath(QStringLiteral("weg.txt")))},
    };
    RequestSender sender(p.grids, *db, templates, settings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The row is changed first and made current afterwards, so the sender meets it in its
        // final state.
        c.setUp();
        g.setCurrentCell(3, c.row);
        Asked asked;
        sender.Emailsverzenden1Click(ui(asked));
        EXPECT_EQ(asked.informed, QStringList{c.message});
        EXPECT_EQ(asked.saves, 0);
        // A refusal has to come before the registration, or the portal would keep an entry for a
        // mail that was never made.
        EXPECT_TRUE(registrations(g.cell(ColSequence, mail)).isEmpty());
    }

    // In list mode a row without its template is counted and named.
    p.grids.setCell(ColSelect, mail, Selected);
    p.grids.setCell(ColCode, mail, QStringLiteral("aboe1"));
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    // The list path has one general message for a missing template, where the current row got one
    // with the full file path.
    EXPECT_EQ(asked.informed,
              QStringList{QStringLiteral("niet alle e-mails zijn verzonden omdat er geen "
                                         "onderlegger gekoppeld wa of omdat het "
                                         "onderleggerbestand niet langer bestaat")});
}

} // namespace
