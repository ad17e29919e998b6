/*
 * Drives the attachment dialog against a real tab grid and checks both what it shows and which
 * cells it writes. Its last constructor argument chooses the work: 0 adds in the next free column,
 * 1 changes the current column. A linked file travels as two values, the real path and a file name
 * adapted to the permitted characters, and the tests follow both into the grid. DialogScript
 * answers the boxes, so the answers must be registered before the action that raises them.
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
#include "requests/u_bijlage.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace project::layout;
using namespace testsupport::projectgrid;
using platform::BoxButton;
using requests::DocumentTabs;
using requests::Tf_bijlage;
using testsupport::DialogScript;

namespace {

// Gives each test an ordinary tab "tekeningen" and one work package with a subcontractor, so that
// marking an attachment for the whole tab has a row to mark.
class TfBijlageTest : public requeststest::DocumentTabWindowFixture {
protected:
    void SetUp() override {
        tek = &tabs.addTab({QStringLiteral("tekeningen"), false, {}, {}, {}});
        wp = addWorkPackage(grids(), QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
        addSubcontractor(grids(), wp, QStringLiteral("e12"), QStringLiteral("Stenen BV"));
    }
    platform::StringGrid* tek = nullptr;
    int wp = 0;
};

TEST_F(TfBijlageTest, AddsOneAttachmentAfterAnotherWithTheRealPathAndTheAdaptedName) {
    Tf_bijlage f(main, tabs, *tek, 0);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("bijlagen toevoegen aan tekeningen"));
    // On a tab without attachments the first one goes into column 19; after storing, kolom() moves
    // on to 20.
    EXPECT_EQ(f.kolom(), 19);
    EXPECT_FALSE(f.opvolgend_tekeningnummer->isEnabled());

    // Refusals keep the dialog as it was.
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("U dient een omschrijving op te geven"));
        EXPECT_FALSE(f.Invoeren1Click());
    }
    f.Edit1->setText(QStringLiteral("A-009"));
    f.Edit2->setText(QStringLiteral("plattegrond"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("Er is geen bestand gekoppeld"));
        EXPECT_FALSE(f.Invoeren1Click());
    }
    // The description cell is still empty after both refusals, so the checks come before anything
    // is written.
    EXPECT_TRUE(tek->cell(19, RowDescription).isEmpty());

    // A file with "&": the name is adapted, the file keeps its own.
    const QString real = file(QStringLiteral("gevel Jan & Piet.pdf"));
    {
        DialogScript script;
        script.expectDialog<QFileDialog>([&](QFileDialog& d) {
            d.selectFile(real);
            // QFileDialog makes accept() protected while QDialog has it public. The call through
            // the base class is still virtual and ends the file dialog with the chosen file.
            static_cast<QDialog&>(d).accept();
        });
        script.expectQuestion(QStringLiteral("dit bestand bevat het teken &,\ndit is niet "
                                             "toegestaan,\nMoet Vorplando de naam aanpassen?"),
                              BoxButton::Yes);
        QTest::mouseClick(f.bestand_koppelen, Qt::LeftButton);
    }
    // The tooltip carries the path that is stored, and Edit4copy the adapted name, in which "&"
    // has become "en".
    EXPECT_EQ(f.Edit4->toolTip(), real);
    EXPECT_EQ(f.Edit4copy, QStringLiteral("gevel Jan en Piet.pdf"));
    // This box marks the attachment for the whole tab: RowAllMarked gets AllOfTab, and the
    // existing work package gets its own mark as well.
    f.CheckBox1->setChecked(true);
    {
        DialogScript script;
        f.Invoeren1->trigger();
    }
    EXPECT_EQ(tek->cell(19, RowPath), real);
    EXPECT_EQ(tek->cell(19, RowFileName), QStringLiteral("gevel Jan en Piet.pdf"));
    EXPECT_EQ(tek->cell(19, RowAllMarked), AllOfTab);
    EXPECT_EQ(tek->cell(19, wp), Marked);
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids()));

    // Ready for the next one: empty fields, next column, the next number.
    EXPECT_EQ(f.kolom(), 20);
    EXPECT_TRUE(f.Edit2->text().isEmpty());
    EXPECT_TRUE(f.Edit4->toolTip().isEmpty());
    ASSERT_TRUE(f.opvolgend_tekeningnummer->isEnabled());
    // The next number counts on from the one just stored and keeps its width: "A-009" gives
    // "A-010". The button was disabled at first because there was no number to count from.
    QTest::mouseClick(f.opvolgend_tekeningnummer, Qt::LeftButton);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("A-010"));

    // The same file again is refused, also under its adapted name.
    {
        DialogScript script;
        // The question about the name comes before the check for a file already used, so the
        // script needs both boxes in this order. Answering yes does not link the file: Edit4 stays
        // empty.
        script.expectQuestion(QStringLiteral("dit bestand bevat het teken &,\ndit is niet "
                                             "toegestaan,\nMoet Vorplando de naam aanpassen?"),
                              BoxButton::Yes);
        script.expectInfo(
            QStringLiteral("Dit bestand is al gebruikt in dit project (tab tekeningen)"));
        f.koppel(real);
        EXPECT_TRUE(f.Edit4->text().isEmpty());
    }
    {
        DialogScript script;
        script.expectInfo(
            QStringLiteral("Dit bestand is al gebruikt in dit project (tab tekeningen)"));
        // This path differs from the stored one. What matches is the file name, which equals the
        // adapted name in RowFileName, and that alone is enough to refuse it.
        f.koppel(file(QStringLiteral("gevel Jan en Piet.pdf")));
    }
    // "|" and "~" cannot be typed into the description.
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("het teken '~' is niet toegestaan"));
        f.Edit2->setFocus();
        QTest::keyClicks(f.Edit2, QStringLiteral("a~b"));
    }
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("ab"));
}

TEST_F(TfBijlageTest, ChangesTheCurrentColumnAndRefusesAnUploadedFile) {
    tabs.addAttachment(*tek, 19,
                       {QStringLiteral("A-1"),
                        QStringLiteral("gevel"),
                        QStringLiteral("A"),
                        {file(QStringLiteral("g.pdf")), QStringLiteral("g.pdf")},
                        false});
    // Changing works on the grid's current column, so it must be set before the dialog is made.
    tek->setCurrentCell(19, 12);
    Tf_bijlage f(main, tabs, *tek, 1);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("bijlage gevel wijzigen"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("A-1"));
    EXPECT_EQ(f.Edit4->text(), QStringLiteral("g.pdf"));
    f.Edit2->setText(QStringLiteral("gevels"));
    {
        DialogScript script;
        EXPECT_TRUE(f.Invoeren1Click());
    }
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The change goes to the same column and leaves the path alone, since no other file was
    // linked.
    EXPECT_EQ(tek->cell(19, RowDescription), QStringLiteral("gevels"));
    EXPECT_EQ(tek->cell(19, RowPath), folder.file(QStringLiteral("g.pdf")));

    // An upload id in the column fixes its file. The new dialog still opens, but its link button
    // gives a message in place of a file dialog.
    tek->setCell(19, RowUploadId, QStringLiteral("9"));
    Tf_bijlage again(main, tabs, *tek, 1);
    DialogScript script;
    script.expectInfo(QStringLiteral("U kunt een reeds geuploade file niet wijzigen"));
    QTest::mouseClick(again.bestand_koppelen, Qt::LeftButton);
}

// On a one-file tab the file belongs to the tab and a column is a heading within it. The dialog
// shows the tab's file in Edit4, but the column's own file name stays empty.
TEST_F(TfBijlageTest, AHeadingOfAOneFileTabHasOnlyADescriptionAndTheMarking) {
    platform::StringGrid& een =
        tabs.addTab({QStringLiteral("bestek"),
                     true,
                     {file(QStringLiteral("bestek.pdf")), QStringLiteral("bestek.pdf")},
                     {},
                     {}});
    Tf_bijlage f(main, tabs, een, 0);
    EXPECT_FALSE(f.Edit1->isEnabled());
    EXPECT_FALSE(f.bestand_koppelen->isEnabled());
    EXPECT_EQ(f.Edit4->text(), QStringLiteral("bestek.pdf"));
    f.Edit2->setText(QStringLiteral("hoofdstuk 1"));
    DialogScript script;
    EXPECT_TRUE(f.Invoeren1Click());
    EXPECT_EQ(een.cell(19, RowDescription), QStringLiteral("hoofdstuk 1"));
    EXPECT_EQ(een.cell(19, RowFileName), QString());
}

} // namespace
