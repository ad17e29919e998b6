// The three tab dialogs driven as the user does, as one table of cases.
#include "DialogScript.h"
#include "DocumentTabsFixture.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/DocumentTabs.h"
#include "requests/u_bijlagentab.h"
#include "requests/u_bijlagentab_een.h"
#include "requests/u_bijlagentab_meer.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace project::layout;
using platform::BoxButton;
using requests::DocumentTabs;
using testsupport::DialogScript;

namespace {

// Starts each test with two tabs: "Bestek", an ordinary tab without a file, and "Tekeningen", a
// one-file tab linked to tek.zip with revision A. The tests look them up by these names.
class TabDialogsTest : public requeststest::DocumentTabWindowFixture {
protected:
    void SetUp() override {
        tabs.addTab({QStringLiteral("Bestek"), false, {}, {}, {}});
        tabs.addTab({QStringLiteral("Tekeningen"),
                     true,
                     {file(QStringLiteral("tek.zip")), QStringLiteral("tek.zip")},
                     QStringLiteral("A"),
                     {}});
    }
};

// The cases share one set of tabs, so their order matters: a stored case changes what the later
// ones meet. "bestek" is stored beside "Bestek" by the second case, and the rename to "Bestek
// nieuw" comes last of the renames because each of them looks up "Bestek" first. A new tab's name
// is compared with regard to capitals, a changed name without.
TEST_F(TabDialogsTest, NamesFilesAndRefusals) {
    enum class Dialog { New, NewOneFile, Rename, OneFile };
    struct Case {
        Dialog dialog;
        const char* typed;
        bool withFile;
        const char* refusal; // nullptr: stored
    };
    const Case cases[] = {
        {Dialog::New, "Bestek", false, "deze tabnaam bestaat al"},
        {Dialog::New, "bestek", false, nullptr},
        {Dialog::New, "   ", false, "U dient eerst een tabnaam op te geven"},
        {Dialog::NewOneFile, "Bouwkundig", false, "U dient een bestand te koppelen"},
        {Dialog::NewOneFile, "Bouwkundig", true, nullptr},
        {Dialog::Rename, "BESTEK", false, "deze tabnaam bestaat al"},
        {Dialog::Rename, "  ", false, "U dient een tabnaam op te geven"},
        {Dialog::Rename, " Bestek nieuw ", false, nullptr},
        // Its own name in other letters counts as taken; as it stands, not.
        {Dialog::OneFile, "TEKENINGEN", true, "deze tabnaam bestaat al"},
        {Dialog::OneFile, "bestek", true, "deze tabnaam bestaat al"},
        {Dialog::OneFile, "Tekeningen", true, nullptr},
        {Dialog::OneFile, "Tekeningen", false, "U dient een bestand te koppelen"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        DialogScript script;
        // A case that should be stored registers no box. In the others the refusal must have been
        // shown by the time finished() is checked.
        if (c.refusal)
            script.expectInfo(QString::fromUtf8(c.refusal));
        bool stored = false;
        switch (c.dialog) {
        case Dialog::New:
        case Dialog::NewOneFile: {
            requests::Tf_bijlagentab f(main, tabs);
            f.Edit1->setText(typed);
            if (c.dialog == Dialog::NewOneFile) {
                // The second radio button makes it a one-file tab. Without it a missing file is no
                // reason to refuse, as the plain "bestek" case shows.
                f.RadioButton2->setChecked(true);
                if (c.withFile)
                    f.koppel(file(QStringLiteral("bouw.pdf")));
                f.Edit4->setText(QStringLiteral("B"));
            }
            stored = f.Invoeren1Click();
            if (stored) { // ready for the next tab
                EXPECT_TRUE(f.Edit1->text().isEmpty());
                EXPECT_TRUE(f.RadioButton1->isChecked());
                // The dialog is not shown here, so the check comes down to result() being 0:
                // storing a tab must not end the dialog as accepted.
                EXPECT_TRUE(f.isVisible() || !f.result());
            }
            break;
        }
        case Dialog::Rename: {
            platform::StringGrid* grid = grids().findByTabName(QStringLiteral("Bestek"));
            ASSERT_NE(grid, nullptr);
            requests::Tf_bijlagentab_meer f(main, tabs, *grid);
            // The rename dialog opens with an empty name field rather than the old name.
            EXPECT_TRUE(f.Edit1->text().isEmpty());
            f.Edit1->setText(typed);
            stored = f.Tabaanpassen1Click();
            break;
        }
        case Dialog::OneFile: {
            platform::StringGrid* grid = grids().findByTabName(QStringLiteral("Tekeningen"));
            ASSERT_NE(grid, nullptr);
            requests::Tf_bijlagentab_een f(main, tabs, *grid);
            f.Edit1->setText(typed);
            // This dialog opens with the tab's own file already linked, so a case without a file
            // has to take the link away first.
            if (!c.withFile)
                QTest::mouseClick(f.koppeling_verwijderen, Qt::LeftButton);
            stored = f.Tabaanpassen1Click();
            break;
        }
        }
        // The return value and the box must agree: a click that stores returns true and one that
        // refuses returns false.
        EXPECT_EQ(stored, c.refusal == nullptr);
        EXPECT_TRUE(script.finished());
    }
    // A rename keeps the tab in its place and trims the name, so " Bestek nieuw " stands first as
    // "Bestek nieuw". New tabs follow in the order in which they were stored.
    EXPECT_EQ(grids().tabs(),
              (QStringList{QStringLiteral("Bestek nieuw"), QStringLiteral("Tekeningen"),
                           QStringLiteral("bestek"), QStringLiteral("Bouwkundig")}));
    const platform::StringGrid* bouw = grids().findByTabName(QStringLiteral("Bouwkundig"));
    ASSERT_NE(bouw, nullptr);
    // The label is put together from name, file name and revision, here "Bouwkundig", "bouw.pdf"
    // and "B". The full path is kept apart, in the cell at TabFileCol and TabFileRow.
    EXPECT_EQ(bouw->cell(5, 5), QStringLiteral("Bouwkundig (bouw.pdf) rev. B"));
    EXPECT_EQ(bouw->cell(TabFileCol, TabFileRow), folder.file(QStringLiteral("bouw.pdf")));
    const platform::StringGrid* tek = grids().findByTabName(QStringLiteral("Tekeningen"));
    // The last case removed the link in the dialog and was then refused. The tab must still have
    // tek.zip, so removing a link there does not touch the grid until the change is stored.
    EXPECT_EQ(tek->cell(5, 5), QStringLiteral("Tekeningen (tek.zip) rev. A"));
}

// Follows a file whose name needs adapting from the dialog into the grid, then checks what stays
// editable after a tab's attachment was mailed.
TEST_F(TabDialogsTest, SeparatorsAreRefusedAndAdaptedNamesKeepTheRealFile) {
    requests::Tf_bijlagentab f(main, tabs);
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("het teken '|' is niet toegestaan"));
        f.Edit1->setFocus();
        // The keys arrive one by one, so the refusal concerns the "|" alone and the letters around
        // it stay: "a|b" leaves "ab".
        QTest::keyClicks(f.Edit1, QStringLiteral("a|b"));
    }
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("ab"));
    f.RadioButton2->setChecked(true);
    const QString real = file(QStringLiteral("Jan's bestek.pdf"));
    {
        DialogScript script;
        script.expectQuestion(QStringLiteral("dit bestand bevat het teken ',\ndit is niet "
                                             "toegestaan,\nMoet Vorplando de naam aanpassen?"),
                              BoxButton::Yes);
        f.koppel(real);
    }
    // The field shows the adapted name, without the apostrophe, while the tooltip keeps the real
    // path. Storing needs both: the path goes to the tab's file cell and the adapted name into the
    // label.
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("Jans bestek.pdf"));
    EXPECT_EQ(f.Edit2->toolTip(), real);
    DialogScript script;
    ASSERT_TRUE(f.Invoeren1Click());
    const platform::StringGrid* grid = grids().findByTabName(QStringLiteral("ab"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->cell(TabFileCol, TabFileRow), real);
    EXPECT_EQ(grid->cell(5, 5), QStringLiteral("ab (Jans bestek.pdf)"));

    // Once the tab's attachments went out, only its name can change.
    platform::StringGrid& tek = *grids().findByTabName(QStringLiteral("Tekeningen"));
    const int wp = testsupport::projectgrid::addWorkPackage(grids(), QStringLiteral("1"),
                                                            QStringLiteral("werk"));
    const int sub = testsupport::projectgrid::addSubcontractor(grids(), wp, QStringLiteral("e1"),
                                                               QStringLiteral("Bouw BV"));
    // The mail lists its attachments as grid number, dash and attachment number between commas.
    // For a tab with grid number 2 this gives ",2-1,", which refers to attachment 1 of that tab.
    testsupport::projectgrid::addEmail(grids(), sub, QStringLiteral("abv"),
                                       QStringLiteral(",") + tek.cell(1, RowGridNumber) +
                                           QStringLiteral("-1,"));
    // The dialog is made after the mail was added, since the checks read the state of its fields
    // straight after construction.
    requests::Tf_bijlagentab_een een(main, tabs, tek);
    EXPECT_FALSE(een.bestand_koppelen->isEnabled());
    EXPECT_FALSE(een.Edit4->isEnabled());
    EXPECT_TRUE(een.Edit1->isEnabled());
}

} // namespace
