/*
 * Drives the revision dialog by setting its widgets and calling its handlers, then reads the
 * project grids to see what a revision leaves behind. The tests start from one tab whose
 * attachment has its own file and one tab with a single file for all its headings. In both cases
 * the old column is marked lapsed and a new column takes the revision, with the dialog, Revisions
 * and the checks working on the same grids. A refused attempt gives a message and returns false,
 * so the DialogScript is set up before the call.
 */
#include "DialogScript.h"
#include "DocumentTabsFixture.h"
#include "FakeMainWindow.h"
#include "GridInvariants.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/DocumentTabs.h"
#include "requests/Revisions.h"
#include "requests/u_revisie.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace project::layout;
using namespace testsupport::projectgrid;
using requests::DocumentTabs;
using requests::Revisions;
using requests::Tf_revisie;
using testsupport::DialogScript;

namespace {

class TfRevisieTest : public requeststest::DocumentTabWindowFixture {
protected:
    void SetUp() override {
        main.withAttachments = {QStringLiteral(" ?"), QStringLiteral("aanvraag")};
        tek = &tabs.addTab({QStringLiteral("tekeningen"), false, {}, {}, {}});
        tabs.addAttachment(*tek, 19,
                           {QStringLiteral("A-1"),
                            QStringLiteral("plattegrond"),
                            QStringLiteral("A"),
                            {file(QStringLiteral("p.pdf")), QStringLiteral("p.pdf")},
                            false});
        bestek = &tabs.addTab(
            {QStringLiteral("bestek"),
             true,
             {file(QStringLiteral("bestek.pdf")), QStringLiteral("bestek.pdf")},
             QStringLiteral("1"),
             {{QStringLiteral("hoofdstuk 1"), false}, {QStringLiteral("hoofdstuk 2"), false}}});
        wp = addWorkPackage(grids(), QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
        // Puts the work package on column 19 before any revision, so that the first test can see
        // what becomes of an existing mark.
        marking.x_procedure(*tek, 19, wp);
        // The dialog is expected to open on this tab, which is tekeningen, the first one added.
        grids().setCurrentTab(0);
    }
    Revisions revisions{grids(), marking};
    // Addresses of what addTab returned, not owned here. tek is used again after the second
    // addTab, so adding a tab must leave the earlier grid in place.
    platform::StringGrid* tek = nullptr;
    platform::StringGrid* bestek = nullptr;
    int wp = 0;
};

TEST_F(TfRevisieTest, ReplacesAnAttachmentAndStaysOpenForTheNext) {
    Tf_revisie f(main, grids(), revisions);
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("tekeningen"));
    ASSERT_EQ(f.ComboBox2->count(), 1);
    f.ComboBox2->setCurrentIndex(0);
    f.ComboBox2Change();
    // The trailing blanks count in the comparison: two after A here, three after 1 in the next
    // test.
    EXPECT_EQ(f.Label8->text(), QStringLiteral("vervallen revisie: A  "));
    EXPECT_EQ(f.Edit2->text(), folder.file(QStringLiteral("p.pdf")));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("dit bestand is het oude bestand en geen revisie"));
        f.koppel(folder.file(QStringLiteral("p.pdf")));
    }
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("U heeft nog geen revisie ingevoerd"));
        EXPECT_FALSE(f.Revisieinvoeren1Click());
    }
    f.Edit3->setText(QStringLiteral("B"));
    const QString fresh = file(QStringLiteral("p2.pdf"));
    {
        // The input is checked in a fixed order: revision, file, e-mail. Each step supplies one of
        // them, so the next message shows which check follows. Linking the fresh file in between
        // expects no message.
        DialogScript script;
        script.expectInfo(QStringLiteral("U heeft nog geen bestand ingevoerd"));
        EXPECT_FALSE(f.Revisieinvoeren1Click());
        f.koppel(fresh);
        script.expectInfo(QStringLiteral("U heeft nog geen e-mail geselecteerd"));
        EXPECT_FALSE(f.Revisieinvoeren1Click());
    }
    f.ComboBox4->setCurrentIndex(0);
    {
        DialogScript script;
        EXPECT_TRUE(f.Revisieinvoeren1Click());
    }
    EXPECT_EQ(tek->cell(19, RowLapsed), Lapsed);
    EXPECT_EQ(tek->cell(20, RowPath), fresh);
    EXPECT_EQ(tek->cell(20, RowRevision), QStringLiteral("B"));
    EXPECT_EQ(tek->cell(20, wp), Marked);
    // The old mark changes its value instead of vanishing, while column 20 gets a live mark in the
    // same row.
    EXPECT_EQ(tek->cell(19, wp), MarkedWhenLapsed);
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids()));
    // Cleared and listed anew: the lapsed column is gone from the list.
    EXPECT_TRUE(f.Edit3->text().isEmpty());
    EXPECT_TRUE(f.Edit4->text().isEmpty());
    ASSERT_EQ(f.ComboBox2->count(), 1);
    f.ComboBox2->setCurrentIndex(0);
    f.ComboBox2Change();
    EXPECT_EQ(f.Edit2->text(), fresh);
}

TEST_F(TfRevisieTest, RevisesHeadingsOfAOneFileTab) {
    Tf_revisie f(main, grids(), revisions);
    f.ComboBox1->setCurrentText(QStringLiteral("bestek"));
    f.ComboBox1Change();
    // The file belongs to the tab here, so there is no single attachment to choose; the headings
    // to revise are checked in cbox instead.
    EXPECT_FALSE(f.ComboBox2->isEnabled());
    EXPECT_EQ(f.Label8->text(), QStringLiteral("vervallen revisie: 1   "));
    ASSERT_EQ(f.cbox->count(), 2);
    f.Edit3->setText(QStringLiteral("2"));
    f.ComboBox4->setCurrentIndex(0);
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("U dient minimaal 1 bijlage te selecteren"));
        EXPECT_FALSE(f.Revisieinvoeren1Click());
    }
    // Checking the item is enough to fill Edit1; no handler is called by hand, unlike
    // ComboBox1Change above.
    f.cbox->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("hoofdstuk 2"));
    const QString fresh = file(QStringLiteral("bestek 2.pdf"));
    f.koppel(fresh);
    {
        DialogScript script;
        EXPECT_TRUE(f.Revisieinvoeren1Click());
    }
    EXPECT_EQ(bestek->cell(TabFileCol, TabFileRow), fresh);
    EXPECT_EQ(bestek->cell(TabUploadCol, TabUploadRow), QString());
    // The headings stand in columns 19 and 20. Only the second was checked, so 20 lapses and its
    // successor goes to 21, the first column behind them.
    EXPECT_EQ(bestek->cell(20, RowLapsed), Lapsed);
    EXPECT_EQ(bestek->cell(21, RowDescription), QStringLiteral("hoofdstuk 2"));
    EXPECT_EQ(bestek->cell(21, RowPath), fresh);
}

} // namespace
