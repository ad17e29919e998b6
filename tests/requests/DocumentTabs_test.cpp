/*
 * Drives the rules behind the tab and attachment dialogs without opening a dialog: a check returns
 * a refusal text, empty when the change may go on, after which the tests make the change and read
 * the grids back. Each tab is one grid, and the grids share their rows of work packages,
 * subcontractors and e-mails, so a change on one tab can insert or remove rows in all of them. Row
 * numbers are therefore looked up again by text after such a change, and gridsAreConsistent
 * confirms after the larger steps that the grids still agree.
 */
#include "DocumentTabsFixture.h"
#include "GridInvariants.h"
#include "ManyTabsText.h"
#include "ProjectGridFixture.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "project/RowCodes.h"
#include "requests/DocumentTabs.h"

#include <gtest/gtest.h>

using requests::DocumentTabs;
using requests::LinkedFile;
using namespace project::layout;
using namespace testsupport::projectgrid;

namespace {

class DocumentTabsTest : public requeststest::DocumentTabsFixture {
protected:
    // Adds a tab without a linked file of its own; the false is the flag that makes a one-file tab
    // when true. The result refers to the grid of the new tab.
    platform::StringGrid& perFileTab(const QString& name) {
        return tabs.addTab({name, false, {}, {}, {}});
    }
};

} // namespace

// Runs one table of inputs through the three checks. The two existing tabs, "Bestek" and "tek",
// are what the names in the table collide with.
TEST_F(DocumentTabsTest, TabDialogsRefuseAsTheUserExpects) {
    perFileTab(QStringLiteral("Bestek"));
    platform::StringGrid& een = tabs.addTab({QStringLiteral("tek"),
                                             true,
                                             {QStringLiteral("/b/t.zip"), QStringLiteral("t.zip")},
                                             {},
                                             {}});
    const LinkedFile file{QStringLiteral("/b/x.pdf"), QStringLiteral("x.pdf")};
    // Selects which check a case goes through. New and NewOneFile share checkNewTab and differ in
    // the one-file flag, which makes a linked file compulsory.
    enum class Dialog { New, NewOneFile, Rename, OneFile };
    struct Case {
        Dialog dialog;
        QString name;
        LinkedFile file;
        QString refusal;
    };
    // An empty refusal means the input is accepted. Case counts differently per dialog: a new tab
    // "bestek" may stand beside "Bestek", while renaming to "BESTEK" is refused. A one-file tab
    // may keep its exact name "tek", but "TEK" is refused even though the tab it resembles is
    // itself.
    const Case cases[] = {
        {Dialog::New, QStringLiteral("Bestek"), {}, QStringLiteral("deze tabnaam bestaat al")},
        {Dialog::New, QStringLiteral("bestek"), {}, {}},
        {Dialog::New,
         QStringLiteral("  "),
         {},
         QStringLiteral("U dient eerst een tabnaam op te geven")},
        {Dialog::New,
         QStringLiteral("a|b"),
         {},
         QStringLiteral("het teken '|' is niet toegestaan")},
        {Dialog::New,
         QStringLiteral("a~b"),
         {},
         QStringLiteral("het teken '~' is niet toegestaan")},
        {Dialog::NewOneFile,
         QStringLiteral("nieuw"),
         {},
         QStringLiteral("U dient een bestand te koppelen")},
        {Dialog::NewOneFile, QStringLiteral("nieuw"), file, {}},
        {Dialog::Rename, QStringLiteral("BESTEK"), {}, QStringLiteral("deze tabnaam bestaat al")},
        {Dialog::Rename,
         QStringLiteral(" "),
         {},
         QStringLiteral("U dient een tabnaam op te geven")},
        {Dialog::Rename, QStringLiteral("ander"), {}, {}},
        {Dialog::OneFile, QStringLiteral("tek"), file, {}}, // its own name, unchanged
        {Dialog::OneFile, QStringLiteral("TEK"), file, QStringLiteral("deze tabnaam bestaat al")},
        {Dialog::OneFile,
         QStringLiteral("tek"),
         {},
         QStringLiteral("U dient een bestand te koppelen")},
        {Dialog::OneFile, QStringLiteral("t~k"), file,
         QStringLiteral("het teken '~' is niet toegestaan")},
    };
    for (const Case& c : cases) {
        QString refusal;
        switch (c.dialog) {
        case Dialog::New:
            refusal = tabs.checkNewTab({c.name, false, {}, {}, {}});
            break;
        case Dialog::NewOneFile:
            refusal = tabs.checkNewTab({c.name, true, c.file, {}, {}});
            break;
        case Dialog::Rename:
            refusal = tabs.checkRename(c.name);
            break;
        // This check is given the tab being changed, so that its own unchanged name is not taken
        // for a duplicate.
        case Dialog::OneFile:
            refusal = tabs.checkOneFileTabChange(een, c.name, c.file);
            break;
        }
        EXPECT_EQ(refusal, c.refusal) << c.name.toStdString();
    }
    EXPECT_EQ(DocumentTabs::withoutForbiddenCharacters(QStringLiteral("a|b~c")),
              QStringLiteral("abc"));
}

// A project of more tabs than the tab bar shows would not open again.
TEST_F(DocumentTabsTest, AProjectTakesNoTabBeyondThe1000th) {
    // Starts at 999 tabs, one below the limit, so that the same check is seen to accept the 1000th
    // tab and refuse the next.
    project::loadStoredGrids(
        grids, project::parseProjectGridsUtf8(testsupport::manyTabsText(project::kMaxTabs - 1)));
    const DocumentTabs::NewTab tab{QStringLiteral("nieuw"), false, {}, {}, {}};
    ASSERT_EQ(tabs.checkNewTab(tab), QString());
    tabs.addTab(tab);
    EXPECT_EQ(grids.count(), 1000);
    EXPECT_EQ(tabs.checkNewTab({QStringLiteral("nog een"), false, {}, {}, {}}),
              QStringLiteral("Een project kan niet meer dan 1.000 bijlagentabs hebben"));
}

// A linked file has two names: the path on disk, kept unaltered for reading the file, and an
// adapted name for display. Here the apostrophe in "d'n plan.pdf" is gone from the adapted name,
// and the tab must be found by either of them.
TEST_F(DocumentTabsTest, OneFileTabKeepsTheRealPathAndShowsTheAdaptedName) {
    platform::StringGrid& tab =
        tabs.addTab({QStringLiteral("tekeningen"),
                     true,
                     {QStringLiteral("/b/d'n plan.pdf"), QStringLiteral("dn plan.pdf")},
                     QStringLiteral("C"),
                     {}});
    EXPECT_EQ(tab.cell(TabFileCol, TabFileRow), QStringLiteral("/b/d'n plan.pdf"));
    // The caption is built from tab name, adapted file name and revision; without a revision the "
    // rev. " part is left out, as the change below shows.
    EXPECT_EQ(tab.cell(5, 5), QStringLiteral("tekeningen (dn plan.pdf) rev. C"));
    EXPECT_EQ(tabs.tabUsingFile(QStringLiteral("dn plan.pdf")), QStringLiteral("tekeningen"));
    EXPECT_EQ(tabs.tabUsingPath(QStringLiteral("/b/d'n plan.pdf"), nullptr),
              QStringLiteral("tekeningen"));

    // Another file clears the upload, so that the next upload sends it.
    tab.setCell(TabUploadCol, TabUploadRow, QStringLiteral("41"));
    // The spaces around the new name are trimmed before it is stored, both in the tab list and in
    // the grid's own name cell.
    tabs.changeOneFileTab(tab, QStringLiteral(" tek "),
                          {QStringLiteral("/b/n.pdf"), QStringLiteral("n.pdf")}, QString());
    EXPECT_EQ(grids.tabs(), QStringList{QStringLiteral("tek")});
    EXPECT_EQ(tab.cell(1, RowTabName), QStringLiteral("tek"));
    EXPECT_EQ(tab.cell(5, 5), QStringLiteral("tek (n.pdf)"));
    EXPECT_TRUE(tab.cell(TabUploadCol, TabUploadRow).isEmpty());
}

// Follows two attachments and then a whole tab from adding to deletion. The steps build on each
// other: columns, marks and e-mail rows left by one step are the starting point of the next.
TEST_F(DocumentTabsTest, AttachmentLifeCycleKeepsTheGridsAlike) {
    platform::StringGrid& bestek = perFileTab(QStringLiteral("bestek"));
    platform::StringGrid& tek = perFileTab(QStringLiteral("tekeningen"));
    const int first =
        addWorkPackage(grids, QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
    addSubcontractor(grids, first, QStringLiteral("e12"), QStringLiteral("Stenen BV"));
    const int second =
        addWorkPackage(grids, QStringLiteral("24.10.00"), QStringLiteral("timmerwerk"));
    addSubcontractor(grids, second, QStringLiteral("e34"), QStringLiteral("Hout BV"));
    // Gives the second work package a standing mark for all attachments of all tabs, so it also
    // receives attachments added without column marking.
    grids.setCell(ColAttachments, second, AllOfAllTabs);
    ASSERT_TRUE(testsupport::gridsAreConsistent(grids));

    // Add: the column marking reaches both work packages; "z" reaches the
    // second without it.
    DocumentTabs::Attachment plan{QStringLiteral("A-009"),
                                  QStringLiteral("plattegrond"),
                                  {},
                                  {QStringLiteral("/b/p.pdf"), QStringLiteral("p.pdf")},
                                  true};
    ASSERT_TRUE(tabs.checkAttachment(tek, 19, DocumentTabs::Mode::Add, plan).isEmpty());
    // Column 19 is the first one used for attachments here. addAttachment returns the column after
    // the one it filled, which is where the next attachment goes.
    int next = tabs.addAttachment(tek, 19, plan);
    DocumentTabs::Attachment gevel{QStringLiteral("A-010"),
                                   QStringLiteral("gevels"),
                                   {},
                                   {QStringLiteral("/b/g.pdf"), QStringLiteral("g.pdf")},
                                   false};
    next = tabs.addAttachment(tek, next, gevel);
    // Looked up only now, because marking has inserted e-mail rows and moved the rows below them.
    const int wp1 = rowOf(QStringLiteral("metselwerk"));
    const int sub1 = rowOf(QStringLiteral("Stenen BV"));
    const int wp2 = rowOf(QStringLiteral("timmerwerk"));
    EXPECT_EQ(tek.cell(19, wp1), Marked);
    EXPECT_EQ(tek.cell(19, wp2), Marked);
    EXPECT_TRUE(tek.cell(20, wp1).isEmpty());
    EXPECT_EQ(tek.cell(20, wp2), Marked);
    const QString g = tek.cell(1, RowGridNumber);
    // An e-mail row refers to an attachment as grid number, dash, and the number in the header
    // cell of its column. The list has a comma before and after each entry, so one entry reads
    // ",grid-number,".
    const QString ref19 = g + QStringLiteral("-") + tek.cell(19, 0);
    const QString ref20 = g + QStringLiteral("-") + tek.cell(20, 0);
    EXPECT_EQ(tek.cell(ColAttachments, sub1 + 1),
              QStringLiteral(",") + ref19 + QStringLiteral(","));
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));

    // The checks of the dialog.
    EXPECT_EQ(tabs.checkAttachment(tek, next, DocumentTabs::Mode::Add, plan),
              QStringLiteral("Dit tekening nummer is al aanwezig op deze tab"));
    // With the drawing number emptied that duplicate no longer applies, and the check goes on to
    // find the equal description.
    plan.drawing.clear();
    EXPECT_EQ(tabs.checkAttachment(tek, next, DocumentTabs::Mode::Add, plan),
              QStringLiteral("Deze omschrijving is al aanwezig op deze tab"));
    // In Change mode the attachment in column 19 is not compared with itself, so the same
    // description that was refused for Add passes.
    EXPECT_TRUE(tabs.checkAttachment(tek, 19, DocumentTabs::Mode::Change, plan).isEmpty());
    plan.file = {};
    EXPECT_EQ(tabs.checkAttachment(tek, 19, DocumentTabs::Mode::Change, plan),
              QStringLiteral("Er is geen bestand gekoppeld"));
    // An upload id marks the attachment as uploaded, which blocks changes. It is emptied again
    // below, because the next step does change this column.
    tek.setCell(20, RowUploadId, QStringLiteral("7"));
    EXPECT_EQ(DocumentTabs::checkChange(tek, 20),
              QStringLiteral("U kunt een bijlage die geupload is niet wijzigen"));
    tek.setCell(20, RowUploadId, QString());

    // Change without the column marking: the marks stay.
    gevel.description = QStringLiteral("gevels noord");
    tabs.changeAttachment(tek, 20, gevel, false);
    EXPECT_EQ(tek.cell(20, RowDescription), QStringLiteral("gevels noord"));
    EXPECT_EQ(tek.cell(20, wp2), Marked);

    // Lapse: X becomes V and the unsent e-mail loses it.
    tabs.lapseAttachment(tek, 20);
    EXPECT_EQ(tek.cell(20, RowLapsed), Lapsed);
    EXPECT_EQ(tek.cell(20, wp2), MarkedWhenLapsed);
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));

    // Delete: the marks and the e-mail entries go; the number is never given again.
    const QString deletedNumber = tek.cell(19, 0);
    // Deleting moves the later columns one to the left while the column count stays equal: "gevels
    // noord" goes from column 20 to 19. The header number moves along with its attachment, so the
    // old number must not turn up in any column.
    const int cols = tek.colCount();
    tabs.deleteAttachment(tek, 19);
    EXPECT_EQ(tek.colCount(), cols);
    EXPECT_EQ(tek.cell(19, RowDescription), QStringLiteral("gevels noord"));
    for (int c = 19; c < tek.colCount(); ++c)
        EXPECT_NE(tek.cell(c, 0), deletedNumber);
    // The deleted drawing was the last entry in this e-mail, so no unsent mail with attachments
    // remains below the subcontractor.
    EXPECT_NE(project::ProjectGridRules::code(tek, sub1 + 1).left(3), QStringLiteral("abo"));
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));

    // Tab delete: a tab with a sent or downloaded mail stays; otherwise its
    // entries leave the unsent mails and mails left empty go.
    const int bestekCol = tabs.addAttachment(bestek, 19,
                                             {{},
                                              QStringLiteral("bestek"),
                                              {},
                                              {QStringLiteral("/b/b.pdf"), QStringLiteral("b.pdf")},
                                              true}) -
                          1;
    // The column marking of the new attachment has made an e-mail row again, directly below the
    // subcontractor. The assertion guards the code changes that follow, which rely on that row.
    const int mail = sub1 + 1;
    ASSERT_TRUE(
        project::RowCodes::isUnsentWithAttachments(project::ProjectGridRules::code(bestek, mail)));
    // The third letter holds the state: "abg" is a downloaded mail and "abo" an unsent one. One
    // downloaded mail is enough to keep the tab from being deleted.
    grids.setCell(ColCode, mail, QStringLiteral("abge12"));
    EXPECT_EQ(
        tabs.checkDeleteTab(&bestek),
        QStringLiteral(
            "er zijn al bijlagen op deze tab verzonden, hij kan daarom niet verwijderd worden"));
    grids.setCell(ColCode, mail, QStringLiteral("aboe12"));
    EXPECT_TRUE(tabs.checkDeleteTab(&bestek).isEmpty());
    (void)bestekCol;
    // Measured on the tab that stays, since the grid of the deleted tab cannot be read afterwards.
    const int rowsBefore = project::ProjectGridRules::usedRowsEnd(tek);
    tabs.deleteTab(bestek);
    EXPECT_EQ(grids.count(), 1);
    // Both subcontractors had an e-mail row holding nothing but the attachment of the deleted tab,
    // so two rows go.
    EXPECT_EQ(project::ProjectGridRules::usedRowsEnd(tek), rowsBefore - 2);
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));
}
