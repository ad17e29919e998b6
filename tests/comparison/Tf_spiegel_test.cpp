#include "DialogScript.h"
#include "MirrorWindowFixture.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"

#include "comparison/sheet/ComparisonRow.h"
#include "comparison/sheet/u_mirror_memo.h"
#include "comparison/sheet/u_nieuw_offerteformulier.h"
#include "comparison/sheet/u_spiegel.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::sheet;
using namespace testsupport::projectgrid;
using testsupport::DialogScript;
namespace grid = project::layout;

namespace {

using mirrorwindow::kCode;

class SpiegelTest : public mirrorwindow::MirrorWindowTest {
protected:
    int jansen = 0;

    void SetUp() override {
        MirrorWindowTest::SetUp();
        jansen = addSubcontractor(project.tabgrids, workPackage, S("e12"), S("Jansen"));
        project.tabgrids.setCell(grid::ColQuote, jansen, S("wel"));
    }

    static void typeInEditor(Tf_spiegel& w, int col, int row, const char* keys) {
        w.edit_kolom = col;
        w.edit_rij = row;
        w.edit_plaatsen();
        QTest::keyClicks(w.Edit, S(keys));
    }
    static void typeInGrid(Tf_spiegel& w, int col, int row, const char* keys) {
        w.sheet.werkgrid.setCurrentCell(col, row);
        QTest::keyClicks(w.werkgrid, S(keys));
    }
};

TEST_F(SpiegelTest, TypingQuantitiesAndPricesThroughTheKeyRules) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), S("offertevergelijkingsformulier voor Metselwerk"));
    DialogScript script;
    script.expectDialog<Tf_nieuw_offerteformulier>([](Tf_nieuw_offerteformulier& d) {
        QTest::keyClicks(d.Edit1, S("eigen"));
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    });
    w->Offertekolomtoev1Click();
    ASSERT_EQ(w->sheet.key(14), S("ZZ1"));

    typeInEditor(*w, ColQuantity, 11, "-1a2-");
    // The keypad's decimal key types the decimal comma.
    QTest::keyClick(w->Edit, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(w->Edit, S("5,"));
    EXPECT_EQ(w->sheet.werkgrid.cell(ColQuantity, 11), S("-12,5"));
    typeInGrid(*w, 14, 11, "4,,4");
    EXPECT_EQ(w->sheet.werkgrid.cell(14, 11), S("4,4"));
    EXPECT_EQ(w->sheet.werkgrid.cell(15, 11), S("-55"));
    EXPECT_EQ(w->sheet.resultaat.cell(2, 0), S("-55"));
    // The quantity changed in the editor: the line follows, halves away from zero.
    typeInEditor(*w, ColQuantity, 11, "");
    QTest::keyClick(w->Edit, Qt::Key_End);
    QTest::keyClick(w->Edit, Qt::Key_Backspace);
    EXPECT_EQ(w->sheet.werkgrid.cell(15, 11), S("-53")) << "-12 x 4,4 = -52,8";

    // Down on the last line adds a line with a new id.
    typeInEditor(*w, ColDescription, w->sheet.werkgrid.rowCount() - 1, "x");
    const int rows = w->sheet.werkgrid.rowCount();
    QTest::keyClick(w->Edit, Qt::Key_Down);
    EXPECT_EQ(w->sheet.werkgrid.rowCount(), rows + 1);
    EXPECT_EQ(w->sheet.rowOfLineId(w->sheet.werkgrid.cell(ColLineId, rows)), rows);
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelTest, ANineCharacterPriceCanStillBeCorrected) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    w->sheet.werkgrid.setCell(ColQuantity, 11, S("1"));
    DialogScript script;
    script.expectInfo(S("een eenheidsprijs mag niet meer dan 9 tekens bevaaten"));
    typeInGrid(*w, 14, 11, "1234567890");
    EXPECT_EQ(w->sheet.werkgrid.cell(14, 11), S("123456789"));
    QTest::keyClick(w->werkgrid, Qt::Key_Backspace);
    EXPECT_EQ(w->sheet.werkgrid.cell(14, 11), S("12345678"));
    EXPECT_EQ(w->sheet.werkgrid.cell(15, 11), S("12345678"));
    QTest::keyClick(w->werkgrid, Qt::Key_Delete);
    EXPECT_TRUE(w->sheet.werkgrid.cell(14, 11).isEmpty());
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelTest, PricedLinesAreChangedOnlyThroughTheirDialog) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    w->sheet.werkgrid.setCell(17, 11, S("4"));
    w->sheet.werkgrid.setCell(15, 11, S("100"));
    w->sheet.werkgrid.setCell(17, 12, S("3"));
    w->sheet.werkgrid.setCell(ColLabels, 13, Subtotal);
    DialogScript script;
    script
        .expectInfo(S("dit is een gekopieerde prijs\ndeze kunt U alleen met het betreffende "
                      "scherm wijzigen"))
        .expectInfo(S("deze totaalprijs is gebaseerd op de door de onderaannemer opgegeven "
                      "hoeveelheid\nU dient deze eerst te verwijderen"))
        .expectInfo(S("U kunt zelf geen gegevens invoeren op een subtotaalregel"));
    typeInGrid(*w, 14, 11, "5");
    typeInGrid(*w, 15, 12, "5");
    typeInGrid(*w, 14, 13, "5");
    EXPECT_EQ(w->sheet.werkgrid.cell(15, 11), S("100"));
    EXPECT_TRUE(w->sheet.werkgrid.cell(14, 11).isEmpty());
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelTest, BlockingAndTheRightClickMark) {
    auto w = open();
    w->offerte_toevoegen(S("A"));
    w->offerte_toevoegen(S("B"));
    w->sheet.werkgrid.setCell(15, 11, S("200"));
    w->sheet.werkgrid.setCell(20, 11, S("100"));
    w->bereken_totalen();
    w->bereken_resultaat();
    ASSERT_EQ(w->sheet.resultaat.rowCount(), 2);
    QTest::mouseDClick(w->werkgrid->viewport(), Qt::LeftButton, {},
                       w->werkgrid->cellRect(19, RowHeader).center());
    EXPECT_TRUE(w->sheet.isBlocked(19));
    EXPECT_EQ(w->sheet.resultaat.rowCount(), 1);
    w->offerte_toevoegen(S("begroting"));
    DialogScript script;
    script.expectInfo(S("u kunt een begrotingskolom niet blokkeren"));
    QTest::mouseDClick(w->werkgrid->viewport(), Qt::LeftButton, {},
                       w->werkgrid->cellRect(14, RowHeader).center());
    EXPECT_FALSE(w->sheet.isBlocked(14));

    QTest::mousePress(w->resultaat->viewport(), Qt::RightButton, {},
                      w->resultaat->cellRect(1, 0).center());
    EXPECT_EQ(w->sheet.marked(), S("ZZ2"));
    w->oa_markeringverwijderen1Click();
    EXPECT_TRUE(w->sheet.marked().isEmpty());
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelTest, StoredLoadedOncePerOpeningAndMemosKept) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    w->sheet.werkgrid.setCell(ColDescription, 11, S("Metselen ~ ^ /"));
    w->sheet.werkgrid.setCell(15, 11, S("1000"));
    w->bereken_totalen();
    w->bereken_resultaat();
    DialogScript script;
    script.expectDialog<Tf_mirror_memo>([](Tf_mirror_memo& m) {
        m.RichEdit2->setPlainText(S("let op: \\ en `\nen @2@"));
        m.invoeren_menubutton->trigger();
    });
    w->edit_kolom = 16;
    w->memo_procedure(16);
    EXPECT_EQ(w->sheet.werkgrid.image(16, RowHeader), ImageMemo);
    w->FormActivate(); // a second activation keeps the work
    EXPECT_EQ(w->sheet.werkgrid.cell(15, 11), S("1000"));
    w->Offerteschermbewarenenschermsluiten1Click();
    w->Projectopslaan1Click();
    EXPECT_EQ(main.saves, 1);
    const QString memo = w->sheet.werkgrid.cell(14, RowMemo);
    EXPECT_FALSE(memo.isEmpty());
    EXPECT_EQ(decodeMemos(project.mirror.cell(10, 0)), (std::vector<StoredMemo>{{S("ZZ1"), memo}}));

    auto again = open();
    EXPECT_EQ(again->sheet.werkgrid.cell(ColDescription, 11), S("Metselen ~ ^ /"));
    EXPECT_EQ(again->sheet.werkgrid.cell(14, RowMemo), memo);
    EXPECT_EQ(again->sheet.resultaat.cell(1, 0), S("eigen"));
    DialogScript reopen;
    reopen.expectDialog<Tf_mirror_memo>([](Tf_mirror_memo& m) {
        EXPECT_EQ(m.RichEdit2->toPlainText(), S("let op: \\ en `\nen @2@"));
        m.sluitenClick();
    });
    again->edit_kolom = 16;
    again->memo_procedure(16);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(reopen.finished());
}

TEST_F(SpiegelTest, HintsNameWhatADoubleClickDoes) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    w->sheet.werkgrid.setCell(17, 11, S("6"));
    const platform::StringGridHooks& h = w->werkgrid->hooks();
    EXPECT_EQ(h.hint(14, RowHeader), S("dubbelklik om eigen te blokkeren"));
    EXPECT_EQ(h.hint(16, RowHeader), S("dubbelklik om memo voor eigen te openen of te wijzigen"));
    EXPECT_EQ(h.hint(14, 11), S("prijs uit prijzenbestand"));
    EXPECT_EQ(h.mouseMove(14, 11), Qt::PointingHandCursor);
    EXPECT_EQ(h.mouseMove(15, 11), Qt::ArrowCursor);
    w->oa_blokkering(14);
    EXPECT_EQ(h.hint(14, RowHeader), S("dubbelklik om blokkade eigen op te heffen"));
}

TEST_F(SpiegelTest, HandMadeColumnsHaveNoCompanyDetails) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    DialogScript script;
    script.expectInfo(
        S("dit is een zelf toegevoegde offertekolom, daarom zijn er geen bedrijfsgegevens "
          "aanwezig"));
    QTest::mousePress(w->werkgrid->viewport(), Qt::RightButton, {},
                      w->werkgrid->cellRect(15, RowName).center());
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelTest, ANewSheetTakesTheEstimatorOfTheProjectDetails) {
    main.projectInformation.contact_name = S("Jan de Calculator");
    auto w = open();
    ASSERT_EQ(w->mirror_rij, -1);
    EXPECT_EQ(w->calculatorveld->text(), S("Jan de Calculator"));
    w->offerte_toevoegen(S("eigen"));
    w->Offerteschermbewarenenschermsluiten1Click();
    const int row = ComparisonStore::mirrorRowOf(project.mirror, kCode);
    ASSERT_GE(row, 0);
    EXPECT_EQ(project.mirror.cell(2, row), S("Jan de Calculator"));
    // A stored sheet keeps its own estimator.
    main.projectInformation.contact_name = S("Piet");
    auto again = open();
    EXPECT_EQ(again->calculatorveld->text(), S("Jan de Calculator"));
}

TEST_F(SpiegelTest, ADoubleClickOnAQuoteNameListsTheOtherQuotes) {
    auto w = open();
    const auto& dblClick = w->werkgrid->hooks().doubleClick;
    DialogScript script;
    script.expectInfo(S("er is maar een offerte aanwezig en die kan niet verplaatst worden"));
    w->offerte_toevoegen(S("eigen"));
    dblClick(14, RowName, {});
    EXPECT_FALSE(w->tempbox->isVisible());
    w->offerte_toevoegen(S("Pietersen "));
    w->offerte_toevoegen(S("eigen"));
    dblClick(20, RowName, {}); // the second group, "Pietersen "
    ASSERT_TRUE(w->tempbox->isVisible());
    QStringList names;
    for (int i = 0; i < w->tempbox->count(); ++i)
        names << w->tempbox->item(i)->text();
    EXPECT_EQ(names, (QStringList{S("eigen")}));
    dblClick(20, RowName, {});
    EXPECT_FALSE(w->tempbox->isVisible());
    dblClick(14, RowName, {});
    EXPECT_TRUE(w->tempbox->isVisible());
    // Any press in the grid puts it away.
    w->werkgrid->hooks().mouseDown(14, 11, Qt::LeftButton, {});
    EXPECT_FALSE(w->tempbox->isVisible());
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelTest, ALineDroppedOnAnotherMovesThereWithItsIdAndHeaderRowsStay) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    ComparisonSheet& s = w->sheet;
    for (int r = 11; r <= 13; ++r) {
        s.werkgrid.setCell(ColDescription, r, S("regel %1").arg(r));
        s.werkgrid.setCell(15, r, QString::number(r));
    }
    const QString id11 = s.werkgrid.cell(ColLineId, 11);
    // Header rows neither move nor take a line.
    EXPECT_FALSE(s.moveLine(11, RowHeader));
    EXPECT_FALSE(s.moveLine(RowKind, 12));
    EXPECT_FALSE(s.moveLine(11, s.werkgrid.rowCount()));

    QWidget* viewport = w->werkgrid->cellViewport(FirstQuoteCol, 13);
    ASSERT_TRUE(viewport->acceptDrops());
    auto* mime = new QMimeData;
    mime->setData(S("application/x-vorplando-sheet-line"), QByteArray("11"));
    const QPoint at = w->werkgrid->cellRect(FirstQuoteCol, 13).center();
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, {});
    // Offscreen there is no drag in progress for the application to hand a
    // drop to; the window's filter on the grid takes it as it would.
    QObject* sheetWindow = w.get();
    ASSERT_TRUE(sheetWindow->eventFilter(viewport, &drop));
    EXPECT_EQ(s.werkgrid.cell(ColDescription, 13), S("regel 11"));
    EXPECT_EQ(s.werkgrid.cell(ColLineId, 13), id11);
    EXPECT_EQ(s.werkgrid.cell(ColDescription, 11), S("regel 12"));
    EXPECT_EQ(w->edit_rij, 13);
    EXPECT_EQ(s.werkgrid.cell(15, RowHeader), S("36"));
    delete mime;
}

TEST_F(SpiegelTest, EscapeTakesBackOnlyTheCellEditAndTheSheetStaysOpen) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    platform::StringGrid& g = w->sheet.werkgrid;
    typeInEditor(*w, ColQuantity, 11, "2");
    typeInGrid(*w, 14, 11, "5");
    EXPECT_EQ(g.cell(15, 11), S("10"));
    typeInEditor(*w, ColDescription, 11, "Metselen");
    QTest::keyClick(w->Edit, Qt::Key_Down);
    QTest::keyClicks(w->Edit, S("Voeg"));
    EXPECT_EQ(g.cell(ColDescription, 12), S("Voeg"));

    QTest::keyClick(w->Edit, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(g.cell(ColDescription, 12).isEmpty()) << "the cell being typed goes back";
    EXPECT_EQ(g.cell(ColDescription, 11), S("Metselen"));
    // A changed quantity taken back takes its line totals back too.
    typeInEditor(*w, ColQuantity, 11, "");
    QTest::keyClick(w->Edit, Qt::Key_End);
    QTest::keyClicks(w->Edit, S("0"));
    EXPECT_EQ(g.cell(15, 11), S("100"));
    QTest::keyClick(w->Edit, Qt::Key_Escape);
    EXPECT_EQ(g.cell(ColQuantity, 11), S("2"));
    EXPECT_EQ(g.cell(15, 11), S("10"));

    typeInGrid(*w, 14, 12, "7");
    QTest::keyClick(w->werkgrid, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(g.cell(14, 12), S("7"));
    EXPECT_EQ(g.cell(14, 11), S("5"));
}

TEST_F(SpiegelTest, TheCloseBoxAsksBeforeUnstoredWorkGoes) {
    auto w = open();
    {
        // Nothing typed yet: the sheet closes without a question.
        DialogScript none;
        w->close();
        EXPECT_FALSE(w->isVisible());
    }
    w = open();
    w->offerte_toevoegen(S("eigen"));
    w->sheet.werkgrid.setCell(ColDescription, 11, S("Metselen"));
    const auto asked = [](platform::BoxButton answer) {
        auto script = std::make_unique<DialogScript>();
        script->expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), answer);
        return script;
    };
    {
        auto script = asked(platform::BoxButton::Cancel);
        w->close();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(script->boxes().at(0).defaultButton, platform::BoxButton::Cancel);
        EXPECT_TRUE(script->finished());
    }
    {
        auto script = asked(platform::BoxButton::None); // Escape on the question
        w->close();
        EXPECT_TRUE(w->isVisible());
    }
    {
        auto script = asked(platform::BoxButton::Yes);
        w->close();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(script->finished());
    }
    auto again = open();
    EXPECT_EQ(again->sheet.werkgrid.cell(ColDescription, 11), S("Metselen"));
    again->sheet.werkgrid.setCell(ColDescription, 11, S("Voegen"));
    {
        auto script = asked(platform::BoxButton::No);
        again->close();
        EXPECT_FALSE(again->isVisible());
    }
    auto third = open();
    EXPECT_EQ(third->sheet.werkgrid.cell(ColDescription, 11), S("Metselen"));
    {
        // Stored since the last change: no question.
        third->sheet.werkgrid.setCell(ColDescription, 12, S("Voegen"));
        third->Offerteschermbewarenenschermsluiten1Click();
        DialogScript none;
        third->close();
        EXPECT_FALSE(third->isVisible());
    }
}

TEST_F(SpiegelTest, ALetterInAUnitPriceIsRefusedAndTheLineKeepsItsFigure) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    w->sheet.werkgrid.setCell(ColQuantity, 11, S("3"));
    DialogScript script;
    const QString refusal =
        S("een eenheidsprijs bestaat alleen uit cijfers, een minteken en een komma");
    script.expectInfo(refusal).expectInfo(refusal).expectInfo(refusal);
    typeInGrid(*w, 14, 11, "1x0");
    typeInGrid(*w, 14, 12, "e");
    typeInGrid(*w, 14, 13, " ");
    EXPECT_EQ(w->sheet.werkgrid.cell(14, 11), S("10"));
    EXPECT_EQ(w->sheet.werkgrid.cell(15, 11), S("30"));
    EXPECT_EQ(w->sheet.resultaat.cell(2, 0), S("30"));
    EXPECT_TRUE(w->sheet.werkgrid.cell(14, 12).isEmpty());
    // Grouping points and the decimal comma are a price's own signs.
    typeInGrid(*w, 14, 12, "1.000,5");
    w->sheet.werkgrid.setCell(ColQuantity, 12, S("2"));
    typeInGrid(*w, 14, 12, "0");
    EXPECT_EQ(w->sheet.werkgrid.cell(15, 12), S("2001"));
    EXPECT_TRUE(script.finished());
}

TEST_F(SpiegelTest, AClickOnTheRemarksHeaderShowsAMemoAndALongDescriptionIsItsOwnHint) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    {
        DialogScript none; // no memo yet: a click opens nothing
        w->werkgrid->hooks().mouseDown(16, RowHeader, Qt::LeftButton, {});
        EXPECT_TRUE(none.dialogs().isEmpty());
    }
    w->sheet.werkgrid.setCell(14, RowMemo, S("{\\rtf1 let op}"));
    DialogScript script;
    script.expectDialog<Tf_mirror_memo>([](Tf_mirror_memo& m) { m.sluitenClick(); });
    w->werkgrid->hooks().mouseDown(16, RowHeader, Qt::LeftButton, {});
    EXPECT_TRUE(script.finished());

    const QString shortText = S("kort");
    const QString longText = S("metselwerk gevels in halfsteens verband met gevelstenen, "
                               "inclusief voegwerk en spouwankers");
    typeInEditor(*w, ColDescription, 11, "kort");
    EXPECT_TRUE(w->Edit->toolTip().isEmpty());
    w->sheet.werkgrid.setCell(ColDescription, 12, longText);
    w->edit_rij = 12;
    w->edit_plaatsen();
    EXPECT_EQ(w->Edit->toolTip(), longText);
    EXPECT_EQ(w->sheet.werkgrid.cell(ColDescription, 11), shortText);
}

} // namespace
