// Mails that are still under way belong to the project that sent them: the
// project cannot be closed, replaced or deleted under them, and what they did
// is recorded in that project.
#include "../platform/MailTestSupport.h"
#include "../requests/RequestFixture.h"
#include "DialogScript.h"
#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "app/MainMenu.h"
#include "core/BackgroundWork.h"
#include "core/MailSender.h"
#include "core/SettingsFile.h"
#include "platform/IniFile.h"
#include "platform/Rtf.h"
#include "project/ProjectStore.h"
#include "project/RowCodes.h"
#include "requests/RequestTemplates.h"

#include <QAction>
#include <QApplication>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <vector>

using testsupport::DialogScript;
using namespace requeststest;

namespace {

class ProjectCommandsDuringSend : public testsupport::MainWindowWithProject {
protected:
    void TearDown() override { core::TMailSender::StopAllAndWait(); }

    // The test SMTP server as the account, and the workstation's own address
    // (where demo mode sends) one that the server answers slowly.
    void mailSettings(const QString& ownAddress) {
        const mailtest::SmtpEnv smtp = mailtest::SmtpEnv::fromEnvironment();
        core::SettingsFile settings(config->settingsFile());
        core::SmtpSettings account;
        account.server = smtp.host;
        account.port = smtp.plainPort;
        account.userName = QStringLiteral("calculatie@bouwbedrijf.test");
        account.useSsl = false;
        account.authType = 0;
        settings.writeSmtp(account);
        core::LocalSettings local = settings.local();
        local.emailadres = ownAddress;
        settings.writeLocal(local);
        // The test portal, so that the requests get their download links.
        platform::IniFile(config->settingsFile())
            .writeString(QStringLiteral("portal"), QStringLiteral("url"),
                         testsupport::requiredEnv("VORPLANDO_PORTAL_URL"));

        QTextDocument text;
        text.setPlainText(QStringLiteral("Geachte [aktiviteit],\nGraag uw prijs."));
        requests::RequestTemplates(config->subfolder(QStringLiteral("onderleggers")))
            .write(QStringLiteral("Offerte"), platform::writeRtf(text));
    }
};

TEST_F(ProjectCommandsDuringSend, ClosingOpeningOrDeletingWaitsForTheMailsAndTheyAreRecorded) {
    app::Tf_s& w = start();
    const QString key = w.session().open_project_keyno;
    ASSERT_FALSE(key.isEmpty());
    const QString slow = mailtest::uniqueAddress(QStringLiteral("traag2"));
    mailSettings(slow);
    RequestProject p(w.tabgrids, {QStringLiteral("bouwer1@vorplando.test")},
                     QStringLiteral("offerte.txt"));
    w.refreshGrids();
    ASSERT_TRUE(w.Opslaan1Click());

    const QString refusal = QStringLiteral(
        "Wacht tot het verzenden van de e-mails klaar is; tot dan kan het project niet "
        "gesloten, geopend of verwijderd worden.");
    app::MainMenu& m = w.menu();
    std::vector<QAction*> commands;
    for (QAction* command :
         {m.Projectsluiten1, m.Nieuw1, m.Projectverwijderen1, m.Vorplandosluiten1})
        if (command->isEnabled())
            commands.push_back(command);
    ASSERT_GE(commands.size(), 3u); // closing, deleting, leaving the program at least
    DialogScript script;
    for (size_t i = 0; i < commands.size(); ++i)
        script.expectInfo(refusal);
    bool tried = false;
    bool busyWhileSending = false;
    // While the slow server holds the mail, the user goes on clicking.
    QTimer::singleShot(700, &w, [&] {
        busyWhileSending = core::BackgroundWork::running();
        for (QAction* command : commands)
            command->trigger();
        tried = true;
    });
    w.menu().Emailsverzenden1->trigger();
    EXPECT_TRUE(tried);
    EXPECT_TRUE(busyWhileSending);
    EXPECT_TRUE(script.finished()) << script.texts().join(u'|').toStdString();
    EXPECT_FALSE(core::BackgroundWork::running());

    // The project stayed open, its row is sent, and the save stored that.
    EXPECT_EQ(w.session().open_project_keyno, key);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.tabgrids.first().cell(ColCode, p.mails[0]), QStringLiteral("abve1"));
    EXPECT_EQ(mailtest::receivedFor(mailtest::SmtpEnv::fromEnvironment(), slow).size(), 1u);
    project::ProjectStore store(w.database(), w.session().login_contractor_id,
                                w.session().login_contractor_keyno);
    const std::optional<project::StoredProject> stored = store.load(key);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->grids.contains(QStringLiteral("abve1")));

    // Once the mails are in, the commands work again.
    DialogScript after;
    w.menu().Projectsluiten1->trigger();
    EXPECT_FALSE(w.session().projectOpen());
}

TEST_F(ProjectCommandsDuringSend, TheWindowsOwnCloseWaitsForTheMailsAndEveryMailIsRecorded) {
    app::Tf_s& w = start();
    const QString key = w.session().open_project_keyno;
    ASSERT_FALSE(key.isEmpty());
    const QString slow = mailtest::uniqueAddress(QStringLiteral("traag2"));
    mailSettings(slow);
    RequestProject p(
        w.tabgrids,
        {QStringLiteral("bouwer1@vorplando.test"), QStringLiteral("bouwer2@vorplando.test")},
        QStringLiteral("offerte.txt"));
    w.refreshGrids();
    ASSERT_TRUE(w.Opslaan1Click());
    ASSERT_EQ(p.mails.size(), 2u);

    const QString refusal = QStringLiteral(
        "Wacht tot het verzenden van de e-mails klaar is; tot dan kan het project niet "
        "gesloten, geopend of verwijderd worden.");
    DialogScript script;
    script.expectInfo(refusal).expectInfo(refusal).expectInfo(refusal);
    std::vector<bool> closed;
    bool busyAfterwards = false;
    // While the slow server holds the mails, the user closes the window:
    // with its close box (or Alt+F4), from the program, and with every
    // window at once.
    QTimer::singleShot(700, &w, [&] {
        closed.push_back(w.windowHandle()->close());
        closed.push_back(w.close());
        QApplication::closeAllWindows();
        closed.push_back(!w.isVisible());
        busyAfterwards = core::BackgroundWork::running();
    });
    w.menu().Emailsverzenden1->trigger();
    EXPECT_EQ(closed, std::vector<bool>({false, false, false}));
    EXPECT_TRUE(busyAfterwards);
    EXPECT_TRUE(script.finished()) << script.texts().join(u'|').toStdString();
    EXPECT_FALSE(core::BackgroundWork::running());

    // Every mail of the batch went out and is recorded on its project, in
    // the window and in the database.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.session().open_project_keyno, key);
    EXPECT_EQ(mailtest::receivedFor(mailtest::SmtpEnv::fromEnvironment(), slow).size(), 2u);
    project::ProjectStore store(w.database(), w.session().login_contractor_id,
                                w.session().login_contractor_keyno);
    const std::optional<project::StoredProject> stored = store.load(key);
    ASSERT_TRUE(stored);
    for (const QString& code : {QStringLiteral("abve1"), QStringLiteral("abve2")}) {
        bool shown = false;
        for (const int row : p.mails)
            shown = shown || w.tabgrids.first().cell(ColCode, row) == code;
        EXPECT_TRUE(shown) << code.toStdString();
        EXPECT_TRUE(stored->grids.contains(code)) << code.toStdString();
    }

    // Once the mails are in and stored, the window closes without a question.
    DialogScript after;
    EXPECT_TRUE(w.windowHandle()->close());
    EXPECT_TRUE(after.boxes().empty()) << after.texts().join(u'|').toStdString();
}

} // namespace
