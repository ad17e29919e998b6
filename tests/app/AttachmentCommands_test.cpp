// The Bijlagentabs and Bijlagen commands of the main window, driven through
// its menus on an open project, with the project saved to and read back from
// the database.
#include "DialogScript.h"
#include "GridInvariants.h"
#include "MainWindowFixture.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"
#include "app/MainMenu.h"
#include "app/u_projectinfo.h"
#include "app/u_s.h"
#include "core/Configuration.h"
#include "platform/Connectivity.h"
#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "requests/u_bijlage.h"
#include "requests/u_bijlagentab.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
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

// Starts from the window and project of the base class and adds real files to attach.
class AttachmentCommandsTest : public testsupport::MainWindowWithProject {
protected:
    // Writes a file of one character, so that the path returned points to something that exists
    // when it is linked.
    QString file(const QString& name) {
        home.write(name, "x");
        return home.file(name);
    }
};

// One long run, because each step works on what the one before left: the tabs hold the
// attachments, the deletion shifts the columns, and the save at the end has to preserve the
// result.
TEST_F(AttachmentCommandsTest, TabsAndAttachmentsThroughTheMenusSurviveAReopen) {
    Tf_s& w = start();
    ASSERT_TRUE(w.projectOpen());
    app::MainMenu& m = w.menu();
    DialogScript script;

    // Without a tab, attachments are refused.
    script.expectInfo(QStringLiteral(
        "U dient eerst een bijlagentab aan te maken (menuoptie Bijlagentabs|Aanmaken)"));
    m.bijlagen_nieuw->trigger();

    // Two tabs in one opening of the dialog.
    script.expectDialog<requests::Tf_bijlagentab>([](requests::Tf_bijlagentab& d) {
        for (const char* name : {"bestek", "tekeningen"}) {
            d.Edit1->setText(QString::fromLatin1(name));
            // Each call stores one tab and leaves the dialog open for the next name; the dialog
            // closes only through its own action after the loop.
            EXPECT_TRUE(d.Invoeren1Click());
        }
        d.Schermsluiten1->trigger();
    });
    m.tabtoevoegen1->trigger();
    ASSERT_EQ(w.tabgrids.tabs(),
              (QStringList{QStringLiteral("bestek"), QStringLiteral("tekeningen")}));
    const int wp =
        addWorkPackage(w.tabgrids, QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
    addSubcontractor(w.tabgrids, wp, QStringLiteral("e12"), QStringLiteral("Stenen BV"));

    // Two attachments on the current tab, the first marked everywhere.
    const QString plattegrond = file(QStringLiteral("plattegrond.pdf"));
    const QString gevel = file(QStringLiteral("gevel.pdf"));
    script.expectDialog<requests::Tf_bijlage>([&](requests::Tf_bijlage& d) {
        d.Edit2->setText(QStringLiteral("plattegrond"));
        d.koppel(plattegrond);
        d.CheckBox1->setChecked(true);
        EXPECT_TRUE(d.Invoeren1Click());
        // CheckBox1 is not touched again, yet gevel turns out unmarked further down, so the mark
        // does not carry over to the next entry.
        d.Edit2->setText(QStringLiteral("gevel"));
        d.koppel(gevel);
        EXPECT_TRUE(d.Invoeren1Click());
        d.Schermsluiten1->trigger();
    });
    m.bijlagen_nieuw->trigger();
    platform::StringGrid& tek = *w.get_tempgrid();
    ASSERT_EQ(tek.cell(1, RowTabName), QStringLiteral("tekeningen"));
    // Attachments fill the columns from 19 onwards in the order of entry: plattegrond is in 19,
    // gevel in 20.
    EXPECT_EQ(tek.cell(19, wp), Marked);
    EXPECT_EQ(tek.cell(20, RowDescription), QStringLiteral("gevel"));
    // Kept because the column is no lasting identity: after the deletion gevel moves from 20 to 19
    // but must hold on to this number.
    const QString gevelNumber = tek.cell(20, RowAttachmentNumber);

    // Delete the first: its number never comes back; the project is saved.
    tek.setCurrentCell(19, 5);
    // Acts on the current column, 19. The column behind it closes the gap, and its empty mark in
    // the package's row comes along, where plattegrond had Marked.
    m.bijlagen_verwijderen->trigger();
    EXPECT_EQ(tek.cell(19, RowDescription), QStringLiteral("gevel"));
    EXPECT_EQ(tek.cell(19, RowAttachmentNumber), gevelNumber);
    EXPECT_EQ(tek.cell(19, wp), QString());
    // Lapse the other; a column without attachment is refused.
    m.Vervallen1->trigger();
    EXPECT_EQ(tek.cell(19, RowLapsed), Lapsed);
    // Just one attachment is left, in column 19, so column 25 is certainly empty.
    tek.setCurrentCell(25, 5);
    script.expectInfo(QStringLiteral("deze kolom bevat geen bijlage"));
    m.Vervallen1->trigger();
    EXPECT_TRUE(testsupport::gridsAreConsistent(w.tabgrids));

    // A tab with a downloaded request cannot be deleted; the other can.
    const int sub = wp + 1;
    // The sent attachments are listed as grid number, dash, attachment number, between commas:
    // grid 2 with attachment 5 would give ",2-5,". This entry is what makes the tab count as sent.
    addEmail(w.tabgrids, sub, QStringLiteral("abg"),
             QStringLiteral(",") + tek.cell(1, RowGridNumber) + u'-' + gevelNumber + u',');
    script.expectInfo(QStringLiteral(
        "er zijn al bijlagen op deze tab verzonden, hij kan daarom niet verwijderd worden"));
    m.tabverwijderen1->trigger();
    // Deleting works on the current tab, so bestek is made current first. The grid is reached
    // through w.tabgrids from here on, no longer through tek.
    w.tabgrids.setCurrentTab(0);
    m.tabverwijderen1->trigger();
    EXPECT_EQ(w.tabgrids.tabs(), QStringList{QStringLiteral("tekeningen")});
    ASSERT_TRUE(w.Opslaan1Click());
    EXPECT_TRUE(script.finished());

    // Reopened, the cells are the same.
    std::vector<std::vector<QString>> before;
    // The texts are copied out, since the grid itself does not survive closing the project.
    // Columns 0 to 21 include the attachment in column 19 and the empty ones behind it.
    const platform::StringGrid& g = w.tabgrids.first();
    for (int row = 0; row < 20; ++row) {
        before.emplace_back();
        for (int col = 0; col < 22; ++col)
            before.back().push_back(g.cell(col, row));
    }
    m.Projectsluiten1->trigger();
    // The list of recent projects is rebuilt first, so that its first entry is the project just
    // saved.
    w.maak_projectenmenu();
    ASSERT_FALSE(m.Onlangsgeopend1->actions().isEmpty());
    m.Onlangsgeopend1->actions().first()->trigger();
    ASSERT_TRUE(w.projectOpen());
    // Asserted before the cells are compared, because first() needs a tab to return.
    ASSERT_EQ(w.tabgrids.tabs(), QStringList{QStringLiteral("tekeningen")});
    const platform::StringGrid& again = w.tabgrids.first();
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 22; ++col)
            EXPECT_EQ(again.cell(col, row), before[row][col]) << col << "," << row;
    EXPECT_TRUE(script.finished());
}

} // namespace
