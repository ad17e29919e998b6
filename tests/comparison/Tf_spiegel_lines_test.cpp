// The comparison window's subtotals, combining and estimate panel, driven
// through the window as the user does.
#include "DialogScript.h"
#include "EstimateFixture.h"
#include "MirrorWindowFixture.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"

#include "comparison/estimate/EstimateImport.h"
#include "comparison/estimate/EstimatePanelView.h"
#include "comparison/estimate/u_begrotingzoekscherm.h"
#include "comparison/lines/CombineWindow.h"
#include "comparison/lines/u_sub_combineren.h"
#include "comparison/sheet/u_spiegel.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "widgets/u_naam.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::sheet;
using namespace testsupport::projectgrid;
using testsupport::DialogScript;
namespace grid = project::layout;
namespace est = comparison::estimate;

namespace {

using mirrorwindow::kCode;

class SpiegelLinesTest : public mirrorwindow::MirrorWindowTest {
protected:
    // A set drops duplicates, so its size equals the number of line rows only when no two lines
    // share an id.
    static QSet<QString> lineIds(const ComparisonSheet& s) {
        QSet<QString> ids;
        for (int r = FirstLineRow; r < s.werkgrid.rowCount(); ++r)
            ids.insert(s.werkgrid.cell(ColLineId, r));
        return ids;
    }
};

// One window goes through the whole course of work, and the steps build on each other: the chosen
// parts decide the amount taken, the first line taken makes the estimate column, and the block
// starts on the row where that line left the cursor.
TEST_F(SpiegelLinesTest, TheEstimatePanelTakesLinesBlocksAndAmounts) {
    QTemporaryDir dir;
    const QString file = dir.filePath(S("begroting.xtbf"));
    estimatefixture::make(dir.path(), file);
    folder.write(S("temp/prijsaanvraag.xlsx"), "van de prijsaanvraag");
    // The file name must be in the project before the window opens, since begroting_veld shows it
    // before the estimate is read.
    project.setBegrotingsfile(file);

    auto w = open();
    EstimatePanelView& p = *w->estimatePanel;
    EXPECT_EQ(p.begroting_veld->text(), file);
    EXPECT_FALSE(w->begpanel->isVisible());
    EXPECT_FALSE(p.begrotingsregel_zoeken_menubutton->isEnabled());
    w->Begrotinginlezen1Click();
    EXPECT_TRUE(w->begpanel->isVisible());
    // Row 0 is the header, so there is one row more than there are expected records. The steps
    // below address estimate rows by number, which is why a wrong count stops the test.
    ASSERT_EQ(p.estimate.rowCount(), int(std::size(estimatefixture::expected)) + 1);
    EXPECT_TRUE(p.begrotingsregel_invoeren_menubutton->isEnabled());
    EXPECT_FALSE(p.begrotingsregel_opnieuw_zoeken_menubutton->isEnabled());
    EXPECT_TRUE(p.refresh_button->isEnabled());

    // "materiaal" and "oa", then "totaal": only the total counts.
    p.StringGrid1DblClickCell(est::ColMaterial, 0);
    p.StringGrid1DblClickCell(est::ColSubcontract, 0);
    p.StringGrid1DblClickCell(est::ColTotal, 0);
    EXPECT_EQ(EstimatePanel::partsTag(p.estimate), S("TO"));

    // One line with the toolbar: the estimate column is made first.
    w->sheet.werkgrid.setCurrentCell(ColDescription, FirstLineRow);
    p.estimate.setCurrentCell(2, 12); // "Stelkozijn", 1.000 st
    DialogScript script;
    // The message must be expected before the trigger, because the box comes up while the trigger
    // is still running.
    script.expectInfo(EstimatePanel::kMakingColumn);
    p.begrotingsregel_invoeren_menubutton->trigger();
    // The new estimate column takes the place of the first quote column; the cell checks that
    // follow count from there.
    ASSERT_EQ(w->sheet.name(FirstQuoteCol), Estimate);
    EXPECT_EQ(w->sheet.werkgrid.cell(ColDescription, 11), S("Stelkozijn"));
    // The quantity 1.000 loses its grouping point and gets two decimals on its way into the sheet.
    EXPECT_EQ(w->sheet.werkgrid.cell(ColQuantity, 11), S("1000,00"));
    EXPECT_EQ(w->sheet.werkgrid.cell(FirstQuoteCol + LineTotal, 11), S("1751"));
    EXPECT_EQ(w->sheet.werkgrid.cell(ColEstimateMarks, 11), S("TO"));
    EXPECT_EQ(w->currentRow(), 12);

    // A block: the element "Ruwbouw" and what lies under it up to "Afbouw";
    // the comment rows are passed over with one message.
    script.expectInfo(S("regel met de stuurcode \".\" is niet weggeschreven"));
    // Writing starts at the current row, 12 after the single line, so "Ruwbouw" lands on 12 and
    // the first line under it on 13.
    p.takeBlock(1);
    EXPECT_EQ(w->sheet.werkgrid.cell(ColDescription, 12), S("Ruwbouw"));
    EXPECT_EQ(w->sheet.werkgrid.cell(ColDescription, 13), S("Metselwerk Gevel"));
    EXPECT_EQ(w->sheet.werkgrid.cell(FirstQuoteCol + LineTotal, 13), S("100"));
    // The lines written from the estimate must each get an id of their own; a repeated or shared
    // empty id would make the set smaller than the number of rows.
    EXPECT_EQ(lineIds(w->sheet).size(), w->sheet.werkgrid.rowCount() - FirstLineRow);

    // Take amounts: a typed quantity of 1.000 and more finds its row.
    w->sheet.werkgrid.setCell(FirstQuoteCol + LineTotal, 11, QString());
    // The line held "1000,00" until now. With "1.000" in its place and the total emptied, the
    // amount can only return if both spellings are read as the same quantity.
    w->sheet.werkgrid.setCell(ColQuantity, 11, S("1.000"));
    p.begrotingsbedrag_invoeren_menubutton->trigger();
    EXPECT_EQ(w->sheet.werkgrid.cell(FirstQuoteCol + LineTotal, 11), S("1751"));
    EXPECT_EQ(w->sheet.werkgrid.cell(FirstQuoteCol + LineTotal, RowHeader).isEmpty(), false);
    EXPECT_TRUE(script.finished());

    // The search dialog, then search again to the end.
    script.expectDialog<Tf_begrotingzoekscherm>([](Tf_begrotingzoekscherm& d) {
        // "metsel" is found on row 2 and, searching again, on row 8. The third search finds
        // nothing further, gives the message and leaves row 8 current.
        d.Edit2->setText(S("metsel"));
        d.zoeken_menubutton->trigger();
    });
    p.begrotingsregel_zoeken_menubutton->trigger();
    EXPECT_EQ(p.estimate.currentRow(), 2);
    EXPECT_TRUE(p.begrotingsregel_opnieuw_zoeken_menubutton->isEnabled());
    p.begrotingsregel_opnieuw_zoeken_menubutton->trigger();
    EXPECT_EQ(p.estimate.currentRow(), 8);
    script.expectInfo(S("Er zijn verder geen records die voldoen"));
    p.begrotingsregel_opnieuw_zoeken_menubutton->trigger();
    EXPECT_EQ(p.estimate.currentRow(), 8);

    // Nothing was unpacked into the program's shared temporary folder.
    EXPECT_EQ(QDir(folder.file(S("temp"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{S("prijsaanvraag.xlsx")});
    // The file name goes back with the comparison.
    w->Offerteschermbewarenenschermsluiten1Click();
    EXPECT_EQ(project.begrotingsfile(), file);
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelLinesTest, AnEstimateRowDroppedOnALineAndTheLineFoundBack) {
    QTemporaryDir dir;
    const QString file = dir.filePath(S("begroting.xtbf"));
    estimatefixture::make(dir.path(), file);
    project.setBegrotingsfile(file);
    auto w = open();
    EstimatePanelView& p = *w->estimatePanel;
    w->Begrotinginlezen1Click();
    p.StringGrid1DblClickCell(est::ColTotal, 0);
    // Line 11 as estimate row 12 ("Stelkozijn") reads; line 12 is another.
    platform::StringGrid& sheet = w->sheet.werkgrid;
    const int stelkozijn = 12;
    // The row number is fixed in the test, so this stops it if the fixture's rows have shifted.
    ASSERT_EQ(p.estimate.cell(est::ColDescription, stelkozijn).trimmed(), S("Stelkozijn"));
    for (const auto& [to, from] : {std::pair{ColCode, est::ColCode},
                                   {ColDescription, est::ColDescription},
                                   {ColQuantity, est::ColQuantity},
                                   {ColUnit, est::ColUnit}})
        sheet.setCell(to, 11, p.estimate.cell(from, stelkozijn).trimmed());
    sheet.setCell(ColDescription, 12, S("Iets anders"));

    // Sends the enter and drop events by hand, as there is no real drag. The mime data holds the
    // source row as decimal text, and its type tells an estimate row from a line of the sheet. The
    // events go to the viewport that shows the cell, because the fixed columns and the quote
    // columns have different ones.
    const auto dropOf = [&](const char* kind, int from, int line) {
        QMimeData mime;
        // The mime data can live on the stack because sendEvent returns only after the event has
        // been handled.
        mime.setData(QString::fromLatin1(kind), QByteArray::number(from));
        QWidget* viewport = w->werkgrid->cellViewport(ColDescription, line);
        const QPoint at = w->werkgrid->cellRect(ColDescription, line).center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &dropped);
    };
    const auto drop = [&](int estimateRow, int line) {
        dropOf(EstimatePanelView::kRowMime, estimateRow, line);
    };
    DialogScript script;
    script.expectInfo(EstimatePanel::kMakingColumn);
    drop(stelkozijn, 11);
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(w->sheet.name(FirstQuoteCol), Estimate);
    EXPECT_EQ(sheet.cell(FirstQuoteCol + LineTotal, 11), S("1751"));
    EXPECT_EQ(sheet.cell(FirstQuoteCol + LineTotal, RowHeader), S("1751")) << "recomputed";
    // Another description is asked about; "no" leaves the line alone.
    script.expectQuestion(
        S("de omschrijvingen komen niet overeen, moet de prijs toch ingevoerd worden?"),
        platform::BoxButton::No);
    drop(stelkozijn, 12);
    EXPECT_TRUE(script.finished());
    // A null QString compares equal to an empty one, so this checks that nothing was written.
    EXPECT_EQ(sheet.cell(FirstQuoteCol + LineTotal, 12), QString());

    // A line of the sheet itself dropped on another moves there; the
    // fixed columns take the drop as the quote columns do.
    dropOf("application/x-vorplando-sheet-line", 12, 11);
    EXPECT_EQ(sheet.cell(ColDescription, 11), S("Iets anders"));
    EXPECT_EQ(sheet.cell(ColDescription, 12), S("Stelkozijn"));
    dropOf("application/x-vorplando-sheet-line", 12, 11);
    ASSERT_EQ(sheet.cell(ColDescription, 11), S("Stelkozijn"));

    // A click on the floating editor finds the line's estimate row.
    p.estimate.setCurrentCell(0, 1);
    // edit_plaatsen puts the floating editor on the cell named by edit_kolom and edit_rij, so both
    // must be set before the call.
    w->edit_kolom = ColDescription;
    w->edit_rij = 11;
    w->edit_plaatsen();
    ASSERT_TRUE(w->Edit->isVisible());
    QTest::mouseClick(w->Edit, Qt::LeftButton);
    EXPECT_EQ(p.begroting_regel, stelkozijn);
    EXPECT_EQ(p.estimate.currentRow(), stelkozijn);
    script.expectInfo(EstimatePanel::kNoMatchingRow);
    w->edit_rij = 12;
    w->edit_plaatsen();
    QTest::mouseClick(w->Edit, Qt::LeftButton);
    // Without a match begroting_regel becomes -1, but the estimate's current row stays on the one
    // found before.
    EXPECT_EQ(p.begroting_regel, -1);
    EXPECT_EQ(p.estimate.currentRow(), stelkozijn);
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelLinesTest, AFileThatIsNoEstimateSaysSo) {
    folder.write(S("geen.xtbf"), "geen zip");
    project.setBegrotingsfile(folder.file(S("geen.xtbf")));
    auto w = open();
    DialogScript script;
    // The message is the fixed sentence followed by the reason on a line of its own.
    script.expectInfo(EstimateImport::kCannotOpen + S("\nHet bestand is geen ZIP-archief"));
    w->Begrotinginlezen1Click();
    // After a failed reading the grid still has a row 1, which is hidden by a height of 0.
    EXPECT_EQ(w->estimatePanel->estimate.rowHeight(1), 0);
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelLinesTest, ReloadingAnEstimateThatWasDamagedMeanwhileShowsNoneOfIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath(S("begroting.xtbf"));
    estimatefixture::make(dir.path(), file);
    project.setBegrotingsfile(file);
    auto w = open();
    EstimatePanelView& p = *w->estimatePanel;
    w->Begrotinginlezen1Click();
    // The estimate must first have been read whole; otherwise the empty grid at the end would
    // prove nothing about the reload.
    ASSERT_EQ(p.estimate.rowCount(), int(std::size(estimatefixture::expected)) + 1);

    // The cost lines cut off in their fourth record.
    QFile ktp(dir.filePath(S("ktp.dbf")));
    ASSERT_TRUE(ktp.open(QIODevice::ReadWrite));
    // In a dBASE header, bytes 8 and 9 hold the header length and bytes 10 and 11 the record
    // length, both little-endian, so twelve bytes are enough.
    const QByteArray head = ktp.read(12);
    // Keeps the header, three whole records and 7 bytes of the fourth. With a header of 200 and
    // records of 50 bytes that would be 200 + 150 + 7 = 357. The header still promises 7 records,
    // hence "Record 4 van de 7" in the message.
    ASSERT_TRUE(ktp.resize(qFromLittleEndian<quint16>(head.constData() + 8) +
                           3 * qFromLittleEndian<quint16>(head.constData() + 10) + 7));
    ktp.close();
    // The old archive goes first, so that the one packed anew under the same name holds the
    // shortened table.
    QFile::remove(file);
    testsupport::makeDbfFixture(
        {{S("dir"), dir.path()},
         {S("zip"),
          QJsonObject{{S("path"), file},
                      {S("members"), QJsonArray::fromStringList(estimatefixture::allMembers())}}}});

    DialogScript script;
    script.expectInfo(S("De begroting kon niet geopend worden\nktp.dbf: Record 4 van de 7 is "
                        "afgebroken: de tabel is onvolledig"));
    QTest::mouseClick(p.refresh_button, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    // What is left is the header and one empty, hidden row; the three records that were still
    // whole are not shown either.
    EXPECT_EQ(p.estimate.rowCount(), 2);
    EXPECT_EQ(p.estimate.cell(est::ColDescription, 1), QString());
    EXPECT_EQ(p.estimate.rowHeight(1), 0);
}

TEST_F(SpiegelLinesTest, SubtotalsThroughTheNameDialog) {
    auto w = open();
    for (int r = 11; r < 15; ++r)
        w->sheet.werkgrid.setCell(ColDescription, r, S("regel %1").arg(r));
    w->editvisible(false); // the commands work on the grid's current row
    DialogScript script;
    // Row 11 is the first line and has no line above it to add up, so the command refuses before
    // it asks for a name.
    script.expectInfo(S("U kunt een subtotaal niet in de eerste regel zetten"));
    w->sheet.werkgrid.setCurrentCell(ColDescription, 11);
    w->Nieuwsubtotaal1Click();
    script.expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& d) {
        // The name typed here ends up in the code column of the subtotal row; done(1) closes the
        // dialog as confirmed.
        d.Edit1->setText(S("fundering"));
        d.done(1);
    });
    w->sheet.werkgrid.setCurrentCell(ColDescription, 13);
    w->Nieuwsubtotaal1Click();
    EXPECT_TRUE(w->sheet.isSubtotalRow(13));
    EXPECT_EQ(w->sheet.werkgrid.cell(ColCode, 13), S("fundering"));
    w->sheet.werkgrid.setCurrentCell(ColDescription, 13);
    w->Allesubtotalenverwijderen1Click();
    EXPECT_FALSE(w->sheet.isSubtotalRow(13));
    // With the subtotal gone, row 13 is the ordinary line again, with its own description.
    EXPECT_EQ(w->sheet.werkgrid.cell(ColDescription, 13), S("regel 13"));
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelLinesTest, CombiningThroughTheDialogs) {
    auto w = open();
    ComparisonSheet& s = w->sheet;
    // The two names differ only in case and a trailing space, so the remarks checked below show
    // which of the two groups a price came from.
    s.addQuoteGroup(S("e2"), S("Smit "));
    s.addQuoteGroup(S("e1"), S("smit"));
    const int prices[2][2] = {{100, 90}, {50, 70}};
    // Column 14 belongs to "smit" and column 19 to "Smit ", although the latter was added first.
    // "smit" thus asks 100 and 50 for the two lines, "Smit " 90 and 70.
    for (int i = 0; i < 2; ++i) {
        s.werkgrid.setCell(ColDescription, 11 + i, S("regel %1").arg(i));
        s.werkgrid.setCell(14 + LineTotal, 11 + i, QString::number(prices[i][0]));
        s.werkgrid.setCell(19 + LineTotal, 11 + i, QString::number(prices[i][1]));
    }
    w->bereken_totalen();
    DialogScript script;
    script.expectInfo(S("U dient eerst een onderaannemerskolom te selecteren"));
    w->editvisible(false);
    s.werkgrid.setCurrentCell(ColDescription, 11);
    // The description column belongs to no quote, so the command is refused here; column 15
    // further on lies inside the first quote group.
    w->edit_kolom = ColDescription;
    w->regel_combinerenClick();
    script.expectDialog<Tf_regels_combineren>([](Tf_regels_combineren& d) {
        d.menubutton_opslaan->trigger(); // nothing chosen yet: refused
        d.autocombi_button->click();
        d.naambox->setText(S("combinatie"));
        d.menubutton_opslaan->trigger();
    });
    // This message answers the first save inside the dialog, so it is expected after the dialog
    // itself.
    script.expectInfo(S("U heeft nog geen combinatieprijzen ingevoerd"));
    s.werkgrid.setCurrentCell(15, 11);
    w->edit_kolom = 15;
    w->regel_combinerenClick();
    // The combination is looked up by its key, since adding a group can shift the columns of the
    // others.
    const int k = s.groupOfKey(S("ZZ1"));
    ASSERT_GE(k, 0);
    EXPECT_EQ(s.werkgrid.cell(k + LineTotal, 11), S("90"));
    // The name arrives without the trailing space it was added with.
    EXPECT_EQ(s.werkgrid.cell(k + Remarks, 11), S("Smit"));
    EXPECT_EQ(s.werkgrid.cell(k + LineTotal, 12), S("50"));
    EXPECT_EQ(s.werkgrid.cell(k + Remarks, 12), S("smit"));
    EXPECT_EQ(s.werkgrid.cell(k + OriginCode, 12), S("4"));
    EXPECT_EQ(s.werkgrid.cell(k + LineTotal, RowHeader), S("140"));
    script.expectInfo(S("er zijn geen subtotaalregels aanwezig in dit "
                        "offertevergelijkingsformulier\nhet is daarom niet mogelijk een "
                        "combinatie op subtotaalmenu aan te maken"));
    // No subtotal row was made in this test, so the command can only give its message.
    w->subtotaalniveauClick();
    EXPECT_TRUE(script.finished());
}

} // namespace
