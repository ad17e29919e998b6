#include "DialogScript.h"
#include "DropReplyProxy.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"
#include "SampleProject.h"

#include "app/MainMenu.h"
#include "app/u_projectinfo.h"
#include "app/u_s.h"
#include "platform/Connectivity.h"
#include "platform/Database.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using app::Tf_s;
using platform::Database;
using platform::Query;
using testsupport::DialogScript;
using testsupport::DropReplyProxy;

namespace {

// The main window on a connection through a proxy that loses one reply of
// the server once it is armed.
class ProjectSaveLostReplyTest : public testsupport::MainWindowLoggedIn {
protected:
    Tf_s& startThroughProxy(DropReplyProxy& proxy) {
        home.writeLogin(S("demo@vorplando.test"), S("demo"));
        config = std::make_unique<core::Configuration>(
            home.path(), testsupport::ProgramFolder::environment(proxy.settings()));
        Tf_s::Services services;
        services.connectivity = std::make_shared<platform::FixedConnectivity>(true);
        services.shell = platform::Shell([](const QUrl&) { return true; });
        services.workAreas = [] {
            return QList<QRect>{QRect(0, 0, 1280, 1000)};
        };
        window = std::make_unique<Tf_s>(*config, services);
        Tf_s& w = *window;
        EXPECT_EQ(w.FormCreate(), Tf_s::Start::Running);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.tabgrids.setScreenSize(testsupport::sample::Screen);
        DialogScript script;
        script.expectDialog<app::Tf_projectinfo>([](app::Tf_projectinfo& d) {
            testsupport::fillProjectInfo(d, S("Brug"), S("P-1"));
            d.menubutton_opslaan->click();
        });
        w.menu().Nieuw1->trigger();
        EXPECT_TRUE(script.finished());
        return w;
    }

    QString storedGrids(const QString& key) {
        Query q(testDb.db());
        q << S("select grids from plivtor_projects where project_keyno=") + Database::quote(key);
        q.open();
        return q.isEmpty() ? S("<no row>") : q.field(S("grids"));
    }
    int projectRows() {
        Query q(testDb.db());
        q << S("select project_keyno from plivtor_projects");
        q.open();
        return q.recordCount();
    }
};

// The server committed the save; its reply was lost. The user is told that
// the project is saved after all, and the next save goes through, not
// refused as another user's.
TEST_F(ProjectSaveLostReplyTest, ASaveWhoseCommitReplyWasLostIsToldSavedAndTheNextPasses) {
    DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), DropReplyProxy::Drop::After,
                         DropReplyProxy::Armed::Later);
    Tf_s& w = startThroughProxy(proxy);
    const QString key = w.session().open_project_keyno;
    ASSERT_FALSE(key.isEmpty());
    testsupport::sample::build(w.tabgrids);
    const QString onScreen = project::serialiseProjectGrids(project::gridsForSaving(w.tabgrids));

    proxy.arm();
    DialogScript script;
    script.expectMessage(S("De verbinding met de database werd verbroken terwijl het project "
                           "werd vastgelegd; daarna is nagegaan dat het project wel is "
                           "opgeslagen."));
    EXPECT_TRUE(w.Opslaan1Click());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(storedGrids(key), onScreen);

    testsupport::projectgrid::addWorkPackage(w.tabgrids, S("30.10.00"), S("kozijnen"));
    EXPECT_TRUE(w.Opslaan1Click());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(storedGrids(key),
              project::serialiseProjectGrids(project::gridsForSaving(w.tabgrids)));
    EXPECT_EQ(projectRows(), 1);
}

// The COMMIT never reached the server: the user is told the project is not
// saved and the stored one is unchanged; trying again goes through.
TEST_F(ProjectSaveLostReplyTest, ASaveWhoseCommitNeverArrivedIsToldNotSavedAndTheRetryPasses) {
    DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), DropReplyProxy::Drop::Before,
                         DropReplyProxy::Armed::Later);
    Tf_s& w = startThroughProxy(proxy);
    const QString key = w.session().open_project_keyno;
    const QString before = storedGrids(key);
    testsupport::sample::build(w.tabgrids);

    proxy.arm();
    DialogScript script;
    script.allowOtherBoxes(platform::BoxButton::Ok);
    EXPECT_FALSE(w.Opslaan1Click());
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_TRUE(script.texts().front().startsWith(
        S("Het project is niet opgeslagen; de vorige opgeslagen versie is ongewijzigd.\n"
          "De verbinding met de database is verbroken; de opdracht is niet uitgevoerd en er is "
          "niets half opgeslagen. Probeer het opnieuw.")))
        << script.texts().front();
    EXPECT_EQ(storedGrids(key), before);

    EXPECT_TRUE(w.Opslaan1Click());
    EXPECT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(storedGrids(key),
              project::serialiseProjectGrids(project::gridsForSaving(w.tabgrids)));
}

const QString kUnknown = S("Het is niet bekend of het project is opgeslagen");

// The server committed the save and died before its reply came back; while
// the save looked, it was still away, so the user was told that it is not
// known whether the project was saved. Once the server is back, the same
// user's next save is not taken for another's: it goes through and stores
// the new work.
TEST_F(ProjectSaveLostReplyTest, AfterAnUnknownOutcomeTheSameUsersNextSavePasses) {
    DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), DropReplyProxy::Drop::AfterThenDown,
                         DropReplyProxy::Armed::Later);
    Tf_s& w = startThroughProxy(proxy);
    const QString key = w.session().open_project_keyno;
    testsupport::sample::build(w.tabgrids);
    const QString unconfirmed = project::serialiseProjectGrids(project::gridsForSaving(w.tabgrids));

    proxy.arm();
    DialogScript script;
    script.allowOtherBoxes(platform::BoxButton::Ok);
    EXPECT_FALSE(w.Opslaan1Click());
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_TRUE(script.texts().front().startsWith(kUnknown)) << script.texts().front();
    EXPECT_EQ(storedGrids(key), unconfirmed); // the server did commit it

    proxy.up();
    testsupport::projectgrid::addWorkPackage(w.tabgrids, S("30.10.00"), S("kozijnen"));
    EXPECT_TRUE(w.Opslaan1Click());
    EXPECT_EQ(script.boxes().size(), 1u) << script.texts().join(u'|');
    EXPECT_EQ(storedGrids(key),
              project::serialiseProjectGrids(project::gridsForSaving(w.tabgrids)));
    EXPECT_EQ(projectRows(), 1);
}

// The same, but another user of the company saved the project between the
// unconfirmed save and the next: that one is theirs, and the next save is
// refused and leaves their work stored.
TEST_F(ProjectSaveLostReplyTest, AfterAnUnknownOutcomeAnotherUsersSaveInBetweenStillCounts) {
    DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), DropReplyProxy::Drop::AfterThenDown,
                         DropReplyProxy::Armed::Later);
    Tf_s& w = startThroughProxy(proxy);
    const QString key = w.session().open_project_keyno;
    testsupport::sample::build(w.tabgrids);

    proxy.arm();
    DialogScript script;
    script.allowOtherBoxes(platform::BoxButton::Ok);
    EXPECT_FALSE(w.Opslaan1Click());
    proxy.up();
    Database otherUser(testDb.settings());
    otherUser.execute(S("update plivtor_projects set grids='hun werk' where project_keyno=") +
                      Database::quote(key));

    testsupport::projectgrid::addWorkPackage(w.tabgrids, S("30.10.00"), S("kozijnen"));
    EXPECT_FALSE(w.Opslaan1Click());
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.texts().back(),
              S("Dit project is intussen door een ander opgeslagen; sla het op onder een andere "
                "naam of open het opnieuw"));
    EXPECT_EQ(storedGrids(key), S("hun werk"));
}

} // namespace
