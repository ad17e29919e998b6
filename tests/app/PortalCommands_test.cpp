// The portal commands of the main window on an open project: the project's
// description and "Check downloads", with the rows in the database.
#include "DialogScript.h"
#include "MainWindowFixture.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"
#include "addressbook/search/u_murvelin_result.h"
#include "addressbook/search/u_murvelin_searchform.h"
#include "app/MainMenu.h"
#include "app/u_projectinfo.h"
#include "app/u_s.h"
#include "core/Configuration.h"
#include "platform/Connectivity.h"
#include "platform/Database.h"
#include "project/ProjectFolder.h"
#include "project/ProjectGridLayout.h"
#include "requests/u_io_aanvragen.h"
#include "requests/u_io_algemeen.h"
#include "requests/u_temp.h"
#include "widgets/uFrameRTFEditor.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using app::Tf_projectinfo;
using app::Tf_s;
using platform::Query;
using testsupport::DialogScript;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;
using namespace project::layout;
using namespace testsupport::projectgrid;

namespace {

// Runs the main window's portal commands on an open project and checks the outcome in the first
// grid, the database or the project's folder. A DialogScript is filled with the expected boxes and
// dialogs before a command is triggered, because they open while the command runs; finished()
// afterwards tells whether they all came. Rows that would arrive through the portal are inserted
// straight into the tables. The grid's ColGroup cell supplies the activity id in those rows, which
// ties them to a work package. A tab has to exist before a work package can be added.
class PortalCommandsTest : public testsupport::MainWindowWithProject {};

} // namespace

TEST_F(PortalCommandsTest, TheCommandsNeedATabAndAWorkPackage) {
    Tf_s& w = start();
    ASSERT_TRUE(w.projectOpen());
    app::MainMenu& m = w.menu();
    DialogScript script;
    // One box for each trigger below, in the same order: the description, the download check, then
    // the requests. The middle text differs slightly from the other two, so a swapped order would
    // show.
    script.expectInfo(QStringLiteral("er zijn nog geen bijlagentabs aanwezig"))
        .expectInfo(QStringLiteral("er zijn nog geen bijlatabs aangemaakt"))
        .expectInfo(QStringLiteral("er zijn nog geen bijlagentabs aanwezig"));
    m.Algemeen1->trigger();
    m.Checkdownloads1->trigger();
    // Without a description on the portal the work packages cannot go there.
    EXPECT_FALSE(m.Aanvragen1->isEnabled());
    // Qt does not emit triggered for a disabled action, so the action is switched on by hand here;
    // otherwise the command's own check for a tab would not be reached.
    m.setEnabled(m.Aanvragen1, true);
    m.Aanvragen1->trigger();
    // With an empty tab the same three commands get past the first check and stop at the next one,
    // the missing work package.
    w.tabgrids.grid_aanmaken(QStringLiteral("bestek"));
    script.expectInfo(QStringLiteral("er zijn nog geen activiteiten ingevoerd"))
        .expectInfo(QStringLiteral("er zijn nog geen activiteiten ingevoerd"))
        .expectInfo(QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
    m.Algemeen1->trigger();
    m.Checkdownloads1->trigger();
    m.Aanvragen1->trigger();
    EXPECT_TRUE(script.finished());
}

TEST_F(PortalCommandsTest, TheDescriptionIsStoredAndDownloadsComeInThroughTheMenu) {
    Tf_s& w = start();
    ASSERT_TRUE(w.projectOpen());
    app::MainMenu& m = w.menu();
    w.tabgrids.grid_aanmaken(QStringLiteral("bestek"));
    // The grid row of the new work package. A download that comes in later is expected directly
    // below it, at wp + 1.
    const int wp =
        addWorkPackage(w.tabgrids, QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
    const QString key = w.session().open_project_keyno;

    DialogScript script;
    script.expectDialog<requests::Tf_io_algemeen>([](requests::Tf_io_algemeen& d) {
        EXPECT_EQ(d.projectnaam->text(), QStringLiteral("Brug"));
        // The text holds a tilde and a backslash on purpose: the stored form uses the tilde where
        // RTF has its backslash, so these are the two characters that could clash.
        d.frame->RTFControl->setPlainText(QStringLiteral("Een brug ~ over \\ water"));
        d.Projectopdewebsiteplaatsen1->trigger();
    });
    m.Algemeen1->trigger();
    EXPECT_TRUE(script.finished());
    Query memo(testDb.db());
    memo << QStringLiteral("select `memo` from `plivtor_projects` where `project_keyno`=") +
                platform::Database::quote(key);
    memo.open();
    // RTF begins with {\rtf1, so {~rtf1 shows that the editor's formatted text was stored, not the
    // plain text, and that its backslash became a tilde.
    EXPECT_TRUE(memo.field(QStringLiteral("memo")).startsWith(QStringLiteral("{~rtf1")));

    // The description on the portal opens the work packages' window; what
    // stands on the portal when it closes shows in the grids.
    ASSERT_TRUE(m.Aanvragen1->isEnabled());
    script.expectDialog<requests::Tf_io_aanvragen>([&](requests::Tf_io_aanvragen& d) {
        EXPECT_EQ(d.grid.cell(requests::Tf_io_aanvragen::ColDescription, 1),
                  QStringLiteral("metselwerk"));
        // No row for this activity is in plivtor_projectactivities yet; the insert that follows
        // adds it while the window is already open.
        EXPECT_FALSE(d.isPlaced(1));
        testDb.db().execute(
            QStringLiteral("insert into `plivtor_projectactivities` "
                           "(`project_keyno`, `akt_id`, `kode`) values (%1, %2, "
                           "'22.10.00')")
                .arg(platform::Database::quote(key),
                     platform::Database::quote(w.tabgrids.first().cell(ColGroup, wp))));
        // The window is cancelled, yet the grid must show the new placement afterwards. The update
        // therefore may not depend on the dialog being accepted.
        d.reject();
    });
    m.Aanvragen1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(w.tabgrids.first().cell(ColAddressee, wp), OnPortal);

    Query download(testDb.db());
    download << QStringLiteral("insert into `plivtor_internet_quotations` (`project_keyno`, "
                               "`act_id`, `kode`, `subcontractor_name`, `zip_code`, `city`) "
                               "values (%1, %2, '22.10.00', 'Nieuw BV', '1000 AA', 'Ede')")
                    .arg(platform::Database::quote(key),
                         platform::Database::quote(w.tabgrids.first().cell(ColGroup, wp)));
    download.execute();
    // The grid code of a download is the letter i followed by the key of its database row, so key
    // 5 gives i5. The key is read from the query that did the insert.
    const QString code = QStringLiteral("i") + QString::number(download.lastInsertId());
    m.Checkdownloads1->trigger();
    EXPECT_EQ(w.tabgrids.first().cell(ColCode, wp + 1), code);
    EXPECT_EQ(w.tabgrids.first().cell(ColAddressKey, wp + 1), QStringLiteral("onbekend"));
    // The name cell is built from subcontractor and city behind six spaces of indent, which sets
    // the download apart from the work package above it. The zip code is left out.
    EXPECT_EQ(w.tabgrids.first().cell(ColName, wp + 1), QStringLiteral("      Nieuw BV - Ede"));
}

TEST_F(PortalCommandsTest, ASimulatedDownloadGoesToTheOpenProjectAndComesIn) {
    Tf_s& w = start();
    ASSERT_TRUE(w.projectOpen());
    app::MainMenu& m = w.menu();
    w.tabgrids.grid_aanmaken(QStringLiteral("bestek"));
    const int wp =
        addWorkPackage(w.tabgrids, QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
    const QString key = w.session().open_project_keyno;
    DialogScript script;
    // The work package exists but is not on the portal yet, so the first trigger ends in this
    // message and no simulation dialog opens.
    script.expectInfo(QStringLiteral("er zijn nog geen activiteiten op de website geplaatst"));
    ASSERT_TRUE(m.emp2->isEnabled());
    m.emp2->trigger();
    EXPECT_TRUE(script.finished());

    Query place(testDb.db());
    place << QStringLiteral("insert into `plivtor_projectactivities` (`project_keyno`, `akt_id`, "
                            "`kode`, `documents`, `bijlagen`, `quotation_text`) values (%1, %2, "
                            "'22.10.00', '7,', ',1-19,', '{~rtf1 werk}')")
                 .arg(platform::Database::quote(key),
                      platform::Database::quote(w.tabgrids.first().cell(ColGroup, wp)));
    place.execute();
    // The insert above went around the program and nothing has refreshed the grid since, so the
    // cell is set by hand to agree with the database.
    w.tabgrids.setCell(ColAddressee, wp, OnPortal);
    script.expectDialog<requests::Tf_temp>([](requests::Tf_temp& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("internet download simuleren"));
        // An ASSERT inside this lambda leaves only the lambda. The test itself goes on, and the
        // boxes still waiting in the script then make finished() fail.
        ASSERT_EQ(d.ComboBox2->count(), 1);
        d.Edit4->setText(QStringLiteral("Proef BV"));
        d.Edit7->setText(QStringLiteral("Ede"));
        d.simulatie_invoeren_menubutton->trigger(); // no work package chosen yet
        d.ComboBox2->setCurrentIndex(0);
        EXPECT_EQ(d.Edit3->text(), QStringLiteral("22.10.00"));
        d.simulatie_invoeren_menubutton->trigger(); // no subcontractor yet
        // Name and city were already filled in at the second attempt and it was still refused. It
        // is this field that counts as the choice of a subcontractor.
        d.Edit11->setText(QStringLiteral("Proef BV - Ede"));
        // A key typed in the project field does not lead the row elsewhere.
        d.Edit1->setText(QStringLiteral("999999"));
        d.simulatie_invoeren_menubutton->trigger();
    });
    // These boxes appear while the dialog above is open, so they are queued after it, in the order
    // of the two refused attempts.
    script.expectInfo(QStringLiteral("U dient een activiteit te selecteren"))
        .expectInfo(QStringLiteral("U dient een onderaannemer te selecteren"));
    m.emp2->trigger();
    EXPECT_TRUE(script.finished());

    Query row(testDb.db());
    row << QStringLiteral("select `project_keyno`, `keyveld`, `download_date`, `invoice`, "
                          "`documents` from `plivtor_internet_quotations`");
    row.open();
    // The query has no where clause, so a single row also proves that the two refused attempts
    // stored nothing.
    ASSERT_EQ(row.recordCount(), 1);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(row.field(QStringLiteral("project_keyno")), key);
    // Month and day are written without leading zeros: 5 March 2024 would be 2024-3-5.
    EXPECT_EQ(row.field(QStringLiteral("download_date")),
              QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day()));
    // Invoice and documents were not typed in the dialog. They are copied from the quotation_text
    // and documents of the placed activity, with the tilde form left as it was.
    EXPECT_EQ(row.field(QStringLiteral("invoice")), QStringLiteral("{~rtf1 werk}"));
    EXPECT_EQ(row.field(QStringLiteral("documents")), QStringLiteral("7,"));
    EXPECT_EQ(w.tabgrids.first().cell(ColCode, wp + 1),
              QStringLiteral("i") + row.field(QStringLiteral("keyveld")));
}

TEST_F(PortalCommandsTest, TheSimulatedDownloadTakesItsSubcontractorFromTheSearch) {
    Tf_s& w = start();
    ASSERT_TRUE(w.projectOpen());
    w.tabgrids.grid_aanmaken(QStringLiteral("bestek"));
    const int wp =
        addWorkPackage(w.tabgrids, QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
    // Both the grid cell and the database row below are needed to stand in for a real placement,
    // as no portal command has run in this test.
    w.tabgrids.setCell(ColAddressee, wp, OnPortal);
    Query place(testDb.db());
    place << QStringLiteral("insert into `plivtor_projectactivities` (`project_keyno`, `akt_id`, "
                            "`kode`, `documents`, `bijlagen`, `quotation_text`) values (%1, %2, "
                            "'22.10.00', '7,', ',1-19,', 'werk')")
                 .arg(platform::Database::quote(w.session().open_project_keyno),
                      platform::Database::quote(w.tabgrids.first().cell(ColGroup, wp)));
    place.execute();
    testDb.db().execute(QStringLiteral(
        "insert into `murvelin_onderaannemers` (`subcontractor_id`, `onderaannemer`, "
        "`location_adr1`, `location_zip`, `location_city`, `contact_phone`, `contact_email`) "
        "values ('SIM0001', 'Simulatie Stukadoors', 'Kade 1', '3511 AA', 'Utrecht', '030-1', "
        "'sim@x.nl')"));
    // Links the subcontractor to the work package's code. The search goes by that code, so without
    // this row the result sheet would not offer him.
    testDb.db().execute(
        QStringLiteral("insert into `murvelin_subcontractor_profession_code` values ('SIM0001', "
                       "'22.10.00')"));

    DialogScript script;
    script.expectDialog<requests::Tf_temp>([&](requests::Tf_temp& d) {
        d.zoek_onderaannemer_button->click(); // no work package chosen yet
        d.ComboBox2->setCurrentIndex(0);
        // The search form and the result sheet both open and close within this click, so the
        // fields can be checked as soon as it returns.
        d.zoek_onderaannemer_button->click();
        EXPECT_EQ(d.Edit4->text(), QStringLiteral("Simulatie Stukadoors"));
        EXPECT_EQ(d.Edit5->text(), QStringLiteral("Kade 1"));
        EXPECT_EQ(d.Edit6->text(), QStringLiteral("3511 AA"));
        EXPECT_EQ(d.Edit7->text(), QStringLiteral("Utrecht"));
        EXPECT_EQ(d.Edit10->text(), QStringLiteral("sim@x.nl"));
        // Name and city joined, the same form that the previous test types into this field by
        // hand.
        EXPECT_EQ(d.Edit11->text(), QStringLiteral("Simulatie Stukadoors - Utrecht"));
        // The dialog closes without the command that enters the simulation, so no download is
        // stored here.
        d.done(2);
    });
    script.expectInfo(QStringLiteral("u dient eerst een aktiviteit te selecteren"));
    script.expectDialog<addressbook::Tf_murvelin_searchform>(
        [](addressbook::Tf_murvelin_searchform& form) {
            EXPECT_EQ(form.Tag, 6);
            EXPECT_EQ(form.Edit4->text(), QStringLiteral("metselwerk"));
            form.zoek_buttonClick(); // the work package's code is the criterion
        });
    // Taking over the selected row on this sheet is what fills the address fields checked in the
    // first dialog's handler.
    script.expectDialog<addressbook::Tf_murvelin_result>(
        [](addressbook::Tf_murvelin_result& sheet) {
            sheet.selectRow(2);
            sheet.internet_oa_menubuttonClick();
        });
    w.menu().emp2->trigger();
    EXPECT_TRUE(script.finished());
}

TEST_F(PortalCommandsTest, TheTestPrintLandsInTheProjectsFolder) {
    Tf_s& w = start();
    ASSERT_TRUE(w.projectOpen());
    w.tabgrids.grid_aanmaken(QStringLiteral("bestek"));
    DialogScript script; // no box
    w.ToolButton3Click();
    // The folder is looked up from the configuration and the project's name, independently of the
    // print command, so a print that lands elsewhere is noticed.
    const project::ProjectFolderResult folder =
        project::projectFolder(*config, QStringLiteral("Brug"));
    ASSERT_TRUE(folder.ok());
    QFile pdf(QDir(folder.path).filePath(QStringLiteral("test.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with %PDF and a hyphen. Five bytes are read and the first four compared,
    // which also rules out an empty file.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_TRUE(script.boxes().empty());
}
