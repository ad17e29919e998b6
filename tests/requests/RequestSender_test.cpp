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
#include "requests/RequestSender.h"

#include <QDir>
#include <QJsonArray>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <memory>

using requests::RequestSender;
using requests::RequestTemplates;
using namespace requeststest;

namespace {

const QString TrickyName = QStringLiteral("Bouw {A} \\ [project_naam] ë");

QString editorRtf(const QString& plain) {
    QTextDocument document;
    document.setPlainText(plain);
    return platform::writeRtf(document);
}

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
    for (QString& line : lines)
        while (line.endsWith(u' ') || line.endsWith(QChar(0xa0)))
            line.chop(1);
    return lines.join(u'\n');
}

struct Asked {
    QStringList informed;
    QStringList questions;
    int uploads = 0;
    int saves = 0;
};

class RequestSenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        smtp = mailtest::SmtpEnv::fromEnvironment();
        db = std::make_unique<platform::Database>(portalDatabase());
        projectKey = QString::number(100000000 + QRandomGenerator::system()->bounded(900000000));
        folder = dir.filePath(QStringLiteral("onderleggers"));
        templates = RequestTemplates(folder);
        templates.write(
            QStringLiteral("Offerte"),
            editorRtf(QStringLiteral("Geachte [aktiviteit],\nProject: [project_naam]\n"
                                     "Bijlagen:\n[bijlagen]\nMet groet, [calculator]")));
    }
    void TearDown() override { core::TMailSender::StopAllAndWait(); }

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
        s.info.project_name = TrickyName;
        s.info.contact_name = QStringLiteral("Jan Calc");
        return s;
    }

    RequestSender::Ui ui(Asked& asked, bool answer = true) {
        RequestSender::Ui u;
        u.inform = [&asked](const QString& text) {
            asked.informed << text;
        };
        u.ask = [&asked, answer](const QString& text) {
            asked.questions << text;
            return answer;
        };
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
        q << QStringLiteral("select document_key, documents from plivtor_documents where "
                            "project_key=%1 and contractor_id=\"77\" and row_id=%2 order by "
                            "document_key")
                 .arg(platform::Database::quote(projectKey), platform::Database::quote(rowId));
        q.open();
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
    EXPECT_EQ(RequestSender::rowsToSend(g), p.mails);
    // An "S" in column 2 selects as well; a sent row and a rejection letter
    // never go.
    g.setCell(ColSelect, p.mails[0], QString());
    g.setCell(ColMark, p.mails[0], Selected);
    EXPECT_EQ(RequestSender::rowsToSend(g), p.mails);
    g.setCell(ColMark, p.mails[0], QString());
    EXPECT_EQ(RequestSender::rowsToSend(g), (std::vector<int>{p.mails[1], p.mails[2]}));
    p.grids.setCell(ColCode, p.mails[1], QStringLiteral("abve2"));
    p.grids.setCell(ColCode, p.mails[2], QStringLiteral("alae3"));
    EXPECT_TRUE(RequestSender::rowsToSend(g).empty());
}

TEST_F(RequestSenderTest, UploadStateAndDocumentIdsPerRow) {
    RequestProject p({QStringLiteral("a@x.nl")});
    EXPECT_TRUE(RequestSender::allUploaded(p.grids));
    EXPECT_EQ(RequestSender::documentIds(p.grids, p.mails[0]),
              (QStringList{QStringLiteral("100"), QStringLiteral("201")}));
    // A tab sent as one file gives its own id, once.
    platform::StringGrid& tekeningen = p.grids.grid(1);
    tekeningen.setCell(SendMethodCol, SendMethodRow, OneFileTab);
    p.grids.setCell(ColAttachments, p.mails[0], QStringLiteral(",2-10,1-10,2-11,"));
    EXPECT_FALSE(RequestSender::allUploaded(p.grids));
    EXPECT_FALSE(RequestSender::rowUploaded(p.grids, p.mails[0]));
    tekeningen.setCell(TabUploadCol, TabUploadRow, QStringLiteral("900"));
    EXPECT_EQ(RequestSender::documentIds(p.grids, p.mails[0]),
              (QStringList{QStringLiteral("900"), QStringLiteral("100")}));
    EXPECT_TRUE(RequestSender::rowUploaded(p.grids, p.mails[0]));
    // An attachment not on the portal stops only the rows that list it.
    p.grids.grid(0).setCell(20, RowUploadId, QString());
    EXPECT_FALSE(RequestSender::allUploaded(p.grids));
    EXPECT_TRUE(RequestSender::rowUploaded(p.grids, p.mails[0]));
}

TEST_F(RequestSenderTest, ThreeRowsGoOutFilledWithTheirOwnLinkAndTurnSentOnlyThen) {
    const QStringList addresses = {mailtest::uniqueAddress(), mailtest::uniqueAddress(),
                                   mailtest::uniqueAddress()};
    RequestProject p({addresses[0], addresses[1], addresses[2]});
    RequestSender sender(p.grids, *db, templates, settings());
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    EXPECT_EQ(asked.informed, QStringList());
    EXPECT_EQ(asked.saves, 1);
    EXPECT_EQ(sender.report().sent, 3);
    EXPECT_TRUE(testsupport::gridsAreConsistent(p.grids));

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int row = p.mails[size_t(i)];
        const QString rowId = p.grids.first().cell(ColSequence, row);
        const QStringList keys = registrations(rowId);
        ASSERT_EQ(keys.size(), 1);
        EXPECT_TRUE(keys[0].endsWith(QStringLiteral("|100-201")));
        const QString link = settings().linkBase + QStringLiteral("/download?link_id=") +
                             keys[0].section(u'|', 0, 0) + u'-' + projectKey +
                             QStringLiteral("-77");

        const auto received = mailtest::receivedFor(smtp, addresses[i]);
        ASSERT_EQ(received.size(), 1u);
        const QJsonObject mail = mailtest::parsed(received[0]);
        EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(),
                  QStringLiteral("prijsaanvraag voor het project: \"") + TrickyName + u'"');
        EXPECT_EQ(mail.value(QStringLiteral("to")).toObject().value(QStringLiteral("name")),
                  QStringLiteral("Bouwer %1").arg(i + 1));
        const QString body = plainOfHtml(mail.value(QStringLiteral("html")).toString());
        EXPECT_TRUE(body.startsWith(QStringLiteral("Geachte metselwerk,\nProject: ") + TrickyName +
                                    QStringLiteral("\nBijlagen:\n   -bestek:\n         "
                                                   "plattegrond 0\n   -tekeningen:\n         "
                                                   "gevels 1\nMet groet, Jan Calc")))
            << body.toStdString();
        EXPECT_EQ(body.count(TrickyName), 1);
        EXPECT_TRUE(body.contains(QStringLiteral("downloadlink voor het downloaden van de "
                                                 "bestanden\n") +
                                  link + u'\n'))
            << body.toStdString();

        for (const platform::StringGrid* g : p.grids.grids()) {
            EXPECT_EQ(g->cell(ColCode, row), QStringLiteral("abve%1").arg(i + 1));
            EXPECT_EQ(g->cell(ColMark, row), QString());
            EXPECT_TRUE(plainOfRtf(g->cell(ColMailText, row)).contains(link));
        }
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
    env.insert(QStringLiteral("VORPLANDO_PORTAL_URL"),
               testsupport::requiredEnv("VORPLANDO_PORTAL_URL") + u'/');
    const core::Configuration config(home.path(), env);
    platform::IniFile ini(config.settingsFile());
    const QString account = QStringLiteral("[FROM]\r\nUserName=%1\r\nPassword=%2\r\n"
                                           "SMTPServer=%3\r\nSMTPServerPort=%4\r\nUseSSL=1\r\n"
                                           "UseTLS=2\r\nAuthType=1\r\n[Lokaal]\r\n"
                                           "bedrijfsnaam=Bouw B.V.\r\n"
                                           "e-mailadres=calculatie@bouwbedrijf.test\r\n")
                                .arg(smtp.user, smtp.password, smtp.host)
                                .arg(smtp.starttlsPort);
    mailtest::writeFile(config.settingsFile(), account.toUtf8());

    // A template from elsewhere whose rich text names no font.
    mailtest::writeFile(
        QDir(folder).filePath(QStringLiteral("Offerte.txt")),
        QByteArrayLiteral("{\\rtf1\\ansi Geachte [aktiviteit],\\par Graag uw prijs.}"));
    const QString address = mailtest::uniqueAddress();
    RequestProject p({address});
    requests::SendSettings s = settings();
    s.account = core::TRTFMail::FromSettings(config);
    s.linkBase = config.portal().linkUrl;
    RequestSender sender(p.grids, *db, templates, s);
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    ASSERT_EQ(sender.report().sent, 1) << asked.informed.join(u'|').toStdString();

    const auto received = mailtest::receivedFor(smtp, address);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].envelope.value(QStringLiteral("auth_user")).toString(), smtp.user);
    const QJsonObject mail = mailtest::parsed(received[0]);
    EXPECT_EQ(mail.value(QStringLiteral("defects")).toArray(), QJsonArray());
    EXPECT_EQ(mail.value(QStringLiteral("structure")).toArray(),
              (QJsonArray{QStringLiteral("multipart/mixed"),
                          QJsonArray{QStringLiteral("multipart/alternative"),
                                     QStringLiteral("text/plain"), QStringLiteral("text/html")}}));
    EXPECT_EQ(
        mail.value(QStringLiteral("from")).toObject(),
        (QJsonObject{{QStringLiteral("name"), QStringLiteral("Bouw B.V.")},
                     {QStringLiteral("address"), QStringLiteral("calculatie@bouwbedrijf.test")}}));
    const QString messageId = mail.value(QStringLiteral("message_id")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[!-;=?-~]+@bouwbedrijf\\.test>$"))
                    .match(messageId)
                    .hasMatch())
        << messageId.toStdString();

    const QString key =
        registrations(p.grids.first().cell(ColSequence, p.mails[0])).value(0).section(u'|', 0, 0);
    ASSERT_FALSE(key.isEmpty());
    const QString link = testsupport::requiredEnv("VORPLANDO_PORTAL_URL") +
                         QStringLiteral("/download?link_id=") + key + u'-' + projectKey +
                         QStringLiteral("-77");
    const QString plain = mail.value(QStringLiteral("plain")).toString();
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Geachte metselwerk,\nGraag uw prijs.")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(link)) << plain.toStdString();
    const QString html = mail.value(QStringLiteral("html")).toString();
    EXPECT_TRUE(html.contains(QStringLiteral("<A HREF=\"") + link + QStringLiteral("\">")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-family: Arial;")));
    EXPECT_FALSE(html.contains(QStringLiteral("Sans Serif")));

    // The link leads to the registration on the portal.
    platform::HttpClient http;
    const auto page = http.get(link);
    ASSERT_FALSE(page.failed()) << page.error.text().toStdString();
    EXPECT_EQ(page.value.status, 200);
}

TEST_F(RequestSenderTest, RefusedLoginsLeaveTheRowsUnsentAndNameThem) {
    mailtest::ServerControl refuse(smtp, QStringLiteral("refuse_logins"));
    const QStringList addresses = {mailtest::uniqueAddress(), mailtest::uniqueAddress()};
    RequestProject p({addresses[0], addresses[1]});
    RequestSender sender(p.grids, *db, templates, settings());
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    EXPECT_EQ(sender.report().sent, 0);
    ASSERT_EQ(asked.informed.size(), 1);
    EXPECT_TRUE(asked.informed[0].startsWith(QStringLiteral("Deze e-mails zijn niet verzonden:")));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(asked.informed[0].contains(
            QStringLiteral("Bouwer %1 <%2>: ").arg(i + 1).arg(addresses[i])));
        const int row = p.mails[size_t(i)];
        for (const platform::StringGrid* g : p.grids.grids()) {
            EXPECT_EQ(g->cell(ColCode, row), QStringLiteral("aboe%1").arg(i + 1));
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
    g.setCurrentCell(3, p.mails[0]);
    sender.Emailsverzenden1Click(ui(asked));
    EXPECT_EQ(asked.questions,
              QStringList{QStringLiteral("deze e-mail is al verzonden\n\rwilt u hem opnieuw "
                                         "verzenden?")});
    const QStringList keys = registrations(g.cell(ColSequence, p.mails[0]));
    ASSERT_EQ(keys.size(), 2);
    const auto received = mailtest::receivedFor(smtp, address);
    ASSERT_EQ(received.size(), 2u);
    const QString second =
        plainOfHtml(mailtest::parsed(received[1]).value(QStringLiteral("html")).toString());
    const QString first =
        plainOfHtml(mailtest::parsed(received[0]).value(QStringLiteral("html")).toString());
    for (const QString& key : keys) {
        const QString link = QStringLiteral("link_id=") + key.section(u'|', 0, 0) + u'-';
        EXPECT_TRUE(second.contains(link)) << link.toStdString();
    }
    EXPECT_EQ(second.count(QStringLiteral("link_id=")), 2);
    EXPECT_EQ(first.count(QStringLiteral("link_id=")), 1);

    // "No" to the question sends nothing.
    Asked no;
    sender.Emailsverzenden1Click(ui(no, false));
    EXPECT_EQ(mailtest::receivedFor(smtp, address).size(), 2u);
    EXPECT_EQ(no.saves, 0);
}

TEST_F(RequestSenderTest, DemoModeSendsToTheOwnAddressUnderTheIndentedName) {
    const QString own = mailtest::uniqueAddress(QStringLiteral("eigen"));
    const QString subcontractor = mailtest::uniqueAddress();
    RequestProject p({subcontractor});
    requests::SendSettings s = settings();
    s.demoMode = true;
    s.ownAddress = own;
    RequestSender sender(p.grids, *db, templates, s);
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    EXPECT_TRUE(mailtest::receivedFor(smtp, subcontractor).empty());
    const auto received = mailtest::receivedFor(smtp, own);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(mailtest::parsed(received[0])
                  .value(QStringLiteral("to"))
                  .toObject()
                  .value(QStringLiteral("name"))
                  .toString()
                  .trimmed(),
              QStringLiteral("Bouwer 1"));
    p.grids.setCell(ColCode, p.mails[0], QStringLiteral("aboe1"));
    EXPECT_EQ(sender.prepare(p.mails[0]).mail.RecipientName, QStringLiteral("      Bouwer 1"));
}

TEST_F(RequestSenderTest, RowsWhoseAttachmentsAreNotOnThePortalStayUnsentAfterTheUpload) {
    const QStringList addresses = {mailtest::uniqueAddress(), mailtest::uniqueAddress()};
    RequestProject p({addresses[0], addresses[1]});
    // The second lists an attachment the upload did not place.
    p.grids.grid(0).setCell(20, RowUploadId, QString());
    p.grids.setCell(ColAttachments, p.mails[1], QStringLiteral(",1-11,"));
    RequestSender sender(p.grids, *db, templates, settings());
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    EXPECT_EQ(asked.questions, QStringList{QStringLiteral(
                                   "Niet alle bijlagen zijn geupload,\n\rwilt u dit nu doen?")});
    EXPECT_EQ(asked.uploads, 1);
    EXPECT_EQ(sender.report().sent, 1);
    EXPECT_EQ(mailtest::receivedFor(smtp, addresses[0]).size(), 1u);
    EXPECT_TRUE(mailtest::receivedFor(smtp, addresses[1]).empty());
    EXPECT_EQ(p.grids.first().cell(ColCode, p.mails[1]), QStringLiteral("aboe2"));
    ASSERT_EQ(asked.informed.size(), 1);
    EXPECT_TRUE(asked.informed[0].endsWith(QStringLiteral(":\nBouwer 2")));

    // Declining the upload sends nothing.
    Asked declined;
    sender.Emailsverzenden1Click(ui(declined, false));
    EXPECT_EQ(declined.uploads, 0);
    EXPECT_TRUE(mailtest::receivedFor(smtp, addresses[1]).empty());
}

TEST_F(RequestSenderTest, RefusalsOfTheCurrentRow) {
    RequestProject p({mailtest::uniqueAddress()});
    platform::StringGrid& g = *p.grids.get_tempgrid();
    p.grids.setCell(ColSelect, p.mails[0], QString());
    const int mail = p.mails[0];
    struct Case {
        const char* label;
        std::function<void()> setUp;
        int row;
        QString message;
    };
    const std::vector<Case> cases = {
        {"a subcontractor row", [] {}, p.subs[0], QStringLiteral("dit is geen e-mail regel")},
        {"a rejection letter", [&] { p.grids.setCell(ColCode, mail, QStringLiteral("alae1")); },
         mail, QStringLiteral("een afwijzingsbrief wordt niet als prijsaanvraag verzonden")},
        {"no template",
         [&] {
             p.grids.setCell(ColCode, mail, QStringLiteral("aboe1"));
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
        c.setUp();
        g.setCurrentCell(3, c.row);
        Asked asked;
        sender.Emailsverzenden1Click(ui(asked));
        EXPECT_EQ(asked.informed, QStringList{c.message});
        EXPECT_EQ(asked.saves, 0);
        EXPECT_TRUE(registrations(g.cell(ColSequence, mail)).isEmpty());
    }

    // In list mode a row without its template is counted and named.
    p.grids.setCell(ColSelect, mail, Selected);
    p.grids.setCell(ColCode, mail, QStringLiteral("aboe1"));
    Asked asked;
    sender.Emailsverzenden1Click(ui(asked));
    EXPECT_EQ(asked.informed,
              QStringList{QStringLiteral("niet alle e-mails zijn verzonden omdat er geen "
                                         "onderlegger gekoppeld wa of omdat het "
                                         "onderleggerbestand niet langer bestaat")});
}

} // namespace
