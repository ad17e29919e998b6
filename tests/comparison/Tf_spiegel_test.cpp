#include "DialogScript.h"
#include "MirrorWindowFixture.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "WindowActions.h"

#include "comparison/overview/QuoteOverview.h"
#include "comparison/sheet/ComparisonRow.h"
#include "comparison/sheet/u_mirror_memo.h"
#include "comparison/sheet/u_nieuw_offerteformulier.h"
#include "comparison/sheet/u_spiegel.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/QuoteArchive.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace comparison;
using namespace comparison::sheet;
using namespace testsupport::projectgrid;
using testsupport::actionWithText;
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
    w->sheet.werkgrid.setCurrentCell(14, 11);
    keysInGrid(*w, S("1234567890"));
    QLineEdit* editor = qobject_cast<QLineEdit*>(cellEditor(*w));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), S("123456789"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    enterInGrid(*w);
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
    w->sheet.werkgrid.setCell(ColQuantity, 12, S("2"));
    typeInGrid(*w, 14, 12, "1.000,50");
    EXPECT_EQ(w->sheet.werkgrid.cell(15, 12), S("2001"));
    EXPECT_TRUE(script.finished());
}

// In an open unit price, a shortcut that carries a text (Ctrl+Shift with a
// colon carries ":") writes nothing and is not refused as a character; a
// character typed with AltGr (Ctrl+Alt) is judged as any character.
TEST_F(SpiegelTest, AUnitPriceJudgesOnlyTheKeysThatWrite) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    w->sheet.werkgrid.setCell(ColQuantity, 11, S("3"));
    w->sheet.werkgrid.setCell(14, 11, S("10"));
    w->sheet.werkgrid.setCurrentCell(14, 11);
    keysInGrid(*w, S("1"));
    QWidget* editor = cellEditor(*w);
    ASSERT_NE(editor, nullptr);
    {
        DialogScript none;
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Colon, S(":"),
                            Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(none.boxes().empty()) << none.texts().join(u'|').toStdString();
    }
    DialogScript script;
    script.expectInfo(S("een eenheidsprijs bestaat alleen uit cijfers, een minteken en een komma"));
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_E, S("\u20ac"),
                        Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(script.finished());
    enterInGrid(*w);
    EXPECT_EQ(w->sheet.werkgrid.cell(14, 11), S("1"));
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

// A price cell edits as the other cells do: a key replaces what the cell
// holds, Escape gives it back, Enter hands it to the sheet.
TEST_F(SpiegelTest, APriceCellIsReplacedByTypingAndEscapeGivesItBack) {
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    platform::StringGrid& g = w->sheet.werkgrid;
    g.setCell(ColQuantity, 11, S("2"));
    typeInGrid(*w, 14, 11, "45");
    EXPECT_EQ(g.cell(14, 11), S("45"));
    EXPECT_EQ(g.cell(15, 11), S("90"));

    keysInGrid(*w, S("12"));
    ASSERT_NE(cellEditor(*w), nullptr);
    EXPECT_EQ(g.cell(14, 11), S("45")) << "the cell keeps its price until Enter";
    enterInGrid(*w);
    EXPECT_EQ(cellEditor(*w), nullptr);
    EXPECT_EQ(g.cell(14, 11), S("12")) << "typed over, not after the price";
    EXPECT_EQ(g.cell(15, 11), S("24"));
    EXPECT_EQ(w->sheet.resultaat.cell(2, 0), S("24"));

    keysInGrid(*w, S("7"));
    ASSERT_NE(cellEditor(*w), nullptr);
    QTest::keyClick(cellEditor(*w), Qt::Key_Escape);
    EXPECT_EQ(cellEditor(*w), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(g.cell(14, 11), S("12"));
    EXPECT_EQ(g.cell(15, 11), S("24"));

    // A line total typed over takes the place of the unit price; handed back
    // unchanged (F2, Enter) it leaves the unit price alone.
    typeInGrid(*w, 15, 12, "100");
    EXPECT_EQ(g.cell(15, 12), S("100"));
    EXPECT_EQ(g.cell(15, RowHeader), S("124"));
    g.setCurrentCell(15, 11);
    QTest::keyClick(w->werkgrid, Qt::Key_F2);
    ASSERT_NE(cellEditor(*w), nullptr);
    enterInGrid(*w);
    EXPECT_EQ(g.cell(14, 11), S("12"));

    // An edit still open goes into the store with the rest.
    g.setCurrentCell(14, 13);
    keysInGrid(*w, S("3"));
    g.setCell(ColQuantity, 13, S("5"));
    w->Offerteschermbewarenenschermsluiten1Click();
    EXPECT_EQ(cellEditor(*w), nullptr);
    EXPECT_EQ(g.cell(14, 13), S("3"));
    EXPECT_EQ(g.cell(15, 13), S("15"));
    auto again = open();
    EXPECT_EQ(again->sheet.werkgrid.cell(14, 13), S("3"));
}

// Every way out of a sheet that holds unstored work, with every answer: what
// is stored and whether the sheet stays. The close box and "Scherm sluiten"
// ask; "Offertespiegel invoeren en scherm sluiten" says what it does and
// stores and closes without a question; Escape only takes back the edit of
// one cell.
TEST_F(SpiegelTest, EveryWayOutWithEveryAnswer) {
    {
        auto w = open();
        w->offerte_toevoegen(S("eigen"));
        w->sheet.werkgrid.setCell(ColDescription, 11, S("opgeslagen"));
        w->Offerteschermbewarenenschermsluiten1Click();
    }
    using platform::BoxButton;
    const std::map<QString, std::function<void(Tf_spiegel&)>> paths = {
        {S("sluitvak"),
         [](Tf_spiegel& w) {
             w.close();
         }},
        {S("Escape"),
         [](Tf_spiegel& w) {
             QTest::keyClick(w.werkgrid, Qt::Key_Escape);
         }},
        {S("menu Scherm sluiten"),
         [](Tf_spiegel& w) {
             actionWithText(w, S("Scherm sluiten"))->trigger();
         }},
        {S("knop scherm sluiten"),
         [](Tf_spiegel& w) {
             actionWithText(w, S("scherm sluiten"))->trigger();
         }},
        {S("menu invoeren en sluiten"),
         [](Tf_spiegel& w) {
             actionWithText(w, S("Offertespiegel invoeren en scherm sluiten"))->trigger();
         }},
        {S("knop invoeren en sluiten"),
         [](Tf_spiegel& w) {
             actionWithText(w, S("offertespiegel invoeren en scherm sluiten"))->trigger();
         }},
    };
    const struct {
        const char* path;
        BoxButton answer; // None: no question
        bool stays;
        bool stored;
    } cases[] = {
        {"sluitvak", BoxButton::Cancel, true, false},
        {"sluitvak", BoxButton::No, false, false},
        {"sluitvak", BoxButton::Yes, false, true},
        {"Escape", BoxButton::None, true, false},
        {"menu Scherm sluiten", BoxButton::Cancel, true, false},
        {"menu Scherm sluiten", BoxButton::No, false, false},
        {"menu Scherm sluiten", BoxButton::Yes, false, true},
        {"knop scherm sluiten", BoxButton::Cancel, true, false},
        {"knop scherm sluiten", BoxButton::No, false, false},
        {"knop scherm sluiten", BoxButton::Yes, false, true},
        {"menu invoeren en sluiten", BoxButton::None, false, true},
        {"knop invoeren en sluiten", BoxButton::None, false, true},
    };
    QString stored = S("opgeslagen");
    for (const auto& c : cases) {
        const QString typed = S(c.path) + S(" ") + QString::number(int(c.answer));
        SCOPED_TRACE(typed.toStdString());
        auto w = open();
        ASSERT_EQ(w->sheet.werkgrid.cell(ColDescription, 11), stored);
        w->sheet.werkgrid.setCell(ColDescription, 11, typed);
        DialogScript script;
        if (c.answer != BoxButton::None)
            script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), c.answer);
        paths.at(S(c.path))(*w);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(w->isVisible(), c.stays);
        if (c.stays) {
            EXPECT_EQ(w->sheet.werkgrid.cell(ColDescription, 11), typed);
        }
        if (c.stored)
            stored = typed;
        w.reset();
        EXPECT_EQ(open()->sheet.werkgrid.cell(ColDescription, 11), stored);
    }
    // A price still open in its cell is stored with the rest, unasked.
    auto w = open();
    w->sheet.werkgrid.setCurrentCell(14, 12);
    DialogScript script;
    keysInGrid(*w, S("8"));
    w->storeAndClose();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(open()->sheet.werkgrid.cell(14, 12), S("8"));
    // Nothing changed since the sheet was stored: no question either way.
    auto unchanged = open();
    unchanged->Sluiten1Click();
    EXPECT_FALSE(unchanged->isVisible());
    EXPECT_TRUE(script.boxes().empty());
}

// Qt's complaint when an editor is handed to a view of the grid that did not
// open it; every other message goes on as before.
QStringList handedAstray;
QtMessageHandler previousHandler = nullptr;
void noteEditorsHandedAstray(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (message.contains(S("does not belong to this view")))
        handedAstray << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}

// Descriptions, quantities and prices typed as a user types them (a click on
// the cell, then the keys; Enter or Tab to finish) each reach their own cell
// through the editor of the view that shows it, and no other view of the
// grid is handed that editor.
TEST_F(SpiegelTest, EveryTypedValueReachesItsOwnCellThroughItsOwnEditor) {
    handedAstray.clear();
    previousHandler = qInstallMessageHandler(noteEditorsHandedAstray);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(previousHandler); });
    auto w = open();
    w->offerte_toevoegen(S("eigen"));
    QCoreApplication::processEvents();
    const auto click = [&w](int col, int row) {
        QTest::mouseClick(w->werkgrid->cellViewport(col, row), Qt::LeftButton, {},
                          w->werkgrid->cellRect(col, row).center());
    };
    const platform::StringGrid& g = w->sheet.werkgrid;
    for (int row : {11, 12}) {
        click(ColDescription, row);
        QTest::keyClicks(w->Edit, S("regel %1").arg(row));
        click(ColQuantity, row);
        QTest::keyClicks(w->Edit, S("14"));
    }
    click(14, 11);
    keysInGrid(*w, S("48,75"));
    enterInGrid(*w);
    // Tab ends the price and goes on to the line's total, once.
    click(14, 12);
    keysInGrid(*w, S("5"));
    QWidget* editor = cellEditor(*w);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.currentCol(), 15);
    EXPECT_EQ(g.currentRow(), 12);
    // The only editors are the sheet's own and the one of its view.
    for (QLineEdit* open : w->werkgrid->findChildren<QLineEdit*>())
        if (open != w->Edit && open->isVisible()) {
            EXPECT_EQ(open->parentWidget(), w->werkgrid->viewport());
        }
    QCoreApplication::processEvents();

    EXPECT_EQ(g.cell(ColDescription, 11), S("regel 11"));
    EXPECT_EQ(g.cell(ColDescription, 12), S("regel 12"));
    EXPECT_EQ(g.cell(ColQuantity, 11), S("14"));
    EXPECT_EQ(g.cell(ColQuantity, 12), S("14"));
    EXPECT_EQ(g.cell(14, 11), S("48,75"));
    EXPECT_EQ(g.cell(15, 11), S("683"));
    EXPECT_EQ(g.cell(14, 12), S("5"));
    EXPECT_EQ(g.cell(15, 12), S("70"));
    EXPECT_TRUE(handedAstray.isEmpty()) << handedAstray.join(u'\n').toStdString();
}

// 14 x 48,75 = 682,50 is one line total whether the price or the quantity
// was typed last, and the column total is the same figure on the sheet, in
// the quote archive and in the quote overview.
TEST_F(SpiegelTest, ALineTotalIsOneFigureWhicheverCellWasTypedLast) {
    addPendingQuote(project, kCode, S("Metselwerk"), S("e12"), S("Jansen"));
    auto w = open();
    const int k = w->sheet.groupOfKey(S("e12"));
    ASSERT_GE(k, FirstQuoteCol);
    platform::StringGrid& g = w->sheet.werkgrid;
    typeInEditor(*w, ColQuantity, 11, "14"); // the quantity first
    typeInGrid(*w, k, 11, "48,75");
    typeInGrid(*w, k, 12, "48,75"); // the price first
    typeInEditor(*w, ColQuantity, 12, "14");
    typeInEditor(*w, ColQuantity, 13, "3");
    typeInGrid(*w, k, 13, "0,5");
    EXPECT_EQ(g.cell(k + LineTotal, 11), S("683"));
    EXPECT_EQ(g.cell(k + LineTotal, 12), S("683"));
    EXPECT_EQ(g.cell(k + LineTotal, 13), S("2"));
    EXPECT_EQ(g.cell(k + LineTotal, RowHeader), S("1368"));
    EXPECT_EQ(w->sheet.resultaat.cell(2, 0), S("1.368"));
    w->Offerteschermbewarenenschermsluiten1Click();

    const auto archive =
        project::collectQuoteArchive(project.mirror, *project.tabgrids.get_tempgrid());
    ASSERT_TRUE(archive.has_value());
    ASSERT_FALSE(archive->empty());
    const project::QuoteArchiveRow& ranked = archive->front();
    EXPECT_EQ(ranked.volgno, S("1"));
    EXPECT_EQ(ranked.oa_id, S("12"));
    EXPECT_EQ(ranked.bedrag, S("1.368"));

    overview::QuoteOverview o;
    o.fill(*project.tabgrids.get_tempgrid(), project.mirror);
    int found = 0;
    for (int r = overview::kFirstRow; r < o.grid.rowCount(); ++r)
        if (o.grid.cell(overview::col::Key, r) == S("e12") &&
            o.grid.cell(overview::col::Rank, r) == S("1")) {
            EXPECT_EQ(o.grid.cell(overview::col::Amount, r), S("1.368"));
            ++found;
        }
    EXPECT_EQ(found, 1);
}

} // namespace

namespace {

// Amounts of twelve million stand whole in the ranking and the estimate line,
// in columns laid out for thousands.
TEST_F(SpiegelTest, TwelveMillionStandsWholeInTheRanking) {
    auto w = open();
    w->offerte_toevoegen(S("begroting"));
    w->offerte_toevoegen(S("Pietersen"));
    w->offerte_toevoegen(S("Jansen"));
    const char* totals[] = {"12115937", "12345678", "1987654"};
    int i = 0;
    for (int k : w->sheet.groups())
        w->sheet.werkgrid.setCell(k + LineTotal, 11, S(totals[i++]));
    w->bereken_banden();
    w->bereken_totalen();
    w->bereken_resultaat();
    ASSERT_EQ(w->sheet.resultaat.cell(2, 0), S("12.115.937"));
    const auto fits = [](platform::StringGridView* view, int col, int row) {
        const int margin =
            view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QString text = view->grid()->cell(col, row);
        return view->fontMetrics().horizontalAdvance(text) + 2 * margin + 1 <=
               view->grid()->colWidth(col);
    };
    for (int row = 0; row < 2; ++row)
        for (int col : {2, 3, 4})
            EXPECT_TRUE(fits(w->resultaat, col, row))
                << col << "," << row << " " << w->sheet.resultaat.cell(col, row).toStdString();
    EXPECT_TRUE(fits(w->beggrid, 2, 0)) << w->sheet.beggrid.cell(2, 0).toStdString();
}

// Keys as a user types them, each to the widget that has the focus: "→" is
// Tab, "←" Shift+Tab, "⏎" Enter, everything else a character.
void typeAtFocus(const QString& keys) {
    for (QChar c : keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget has the focus";
        if (c == u'→')
            QTest::keyClick(focus, Qt::Key_Tab);
        else if (c == u'←')
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (c == u'⏎')
            QTest::keyClick(focus, Qt::Key_Return);
        else
            QTest::keyClick(focus, c.toLatin1());
        QCoreApplication::processEvents();
    }
}

// Tab in the code, description, quantity and unit columns ends the cell and
// goes on to the next, Shift+Tab back, as Right and Left do: what is typed
// after it lands in that cell, never joined to the one before.
TEST_F(SpiegelTest, TabAndShiftTabMoveTheFloatingEditorFromCellToCell) {
    struct Case {
        int startCol;
        const char16_t* keys;
        std::map<int, QString> cells; // column -> text on the line
        int editCol;                  // where the editor ends; -1: it is gone
    };
    const Case cases[] = {
        {ColCode,
         u"11→dakrand",
         {{ColCode, S("11")}, {ColDescription, S("dakrand")}},
         ColDescription},
        {ColQuantity, u"7→8", {{ColQuantity, S("7")}, {ColUnit, S("8")}}, ColUnit},
        {ColDescription, u"muur←5", {{ColCode, S("5")}, {ColDescription, S("muur")}}, ColCode},
        {ColCode, u"12⏎wand", {{ColCode, S("12")}, {ColDescription, S("wand")}}, ColDescription},
        // Shift+Tab on the code stays there, as Left does.
        {ColUnit,
         u"m2←←←←9",
         {{ColCode, S("9")}, {ColDescription, S("")}, {ColQuantity, S("")}, {ColUnit, S("m2")}},
         ColCode},
        // Tab on the unit leaves the editor for the first quote column, as
        // Right does; the next key starts a price there.
        {ColCode,
         u"1→2→3→m→4⏎",
         {{ColCode, S("1")},
          {ColDescription, S("2")},
          {ColQuantity, S("3")},
          {ColUnit, S("m")},
          {FirstQuoteCol, S("4")},
          {FirstQuoteCol + 1, S("12")}},
         -1},
        // Shift+Tab on the first quote column goes back to the unit, as Left
        // does, with the price handed over first.
        {FirstQuoteCol, u"5←m", {{FirstQuoteCol, S("5")}, {ColUnit, S("m")}}, ColUnit},
        {FirstQuoteCol, u"←m", {{FirstQuoteCol, S("")}, {ColUnit, S("m")}}, ColUnit},
    };
    for (const Case& c : cases) {
        const QString keys = QString::fromUtf16(c.keys);
        SCOPED_TRACE(keys.toStdString());
        DialogScript noBoxes; // none is expected; one would fail the case
        auto w = open();
        w->offerte_toevoegen(S("eigen"));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QTest::mouseClick(w->werkgrid->cellViewport(c.startCol, 11), Qt::LeftButton, {},
                          w->werkgrid->cellRect(c.startCol, 11).center());
        ASSERT_EQ(QApplication::focusWidget(),
                  c.startCol < FirstQuoteCol ? static_cast<QWidget*>(w->Edit) : w->werkgrid);
        typeAtFocus(keys);
        const platform::StringGrid& g = w->sheet.werkgrid;
        for (const auto& [col, text] : c.cells)
            EXPECT_EQ(g.cell(col, 11), text) << "column " << col;
        EXPECT_EQ(w->Edit->isVisible(), c.editCol >= 0);
        if (c.editCol >= 0) {
            EXPECT_EQ(QApplication::focusWidget(), w->Edit);
            EXPECT_EQ(w->edit_kolom, c.editCol);
            EXPECT_EQ(w->edit_rij, 11);
        }
    }
}

} // namespace
