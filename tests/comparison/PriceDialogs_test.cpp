/*
 * Drives the price dialogs of the sheet window and the menu commands that list prices and norms,
 * with scripted answers for the dialogs and messages that open. A test queues what it expects on
 * the DialogScript and then runs the command; the handlers fill in and close the dialogs, and the
 * five cells of a quote group show what was written. Those cells also record how a price came
 * about, so several tests write a price, read the cells and then reopen it from them. Stored
 * prices live in the seeded test database under a contractor's id.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "addressbook/u_oa_e.h"
#include "addressbook/u_oa_i.h"

#include "app/ComparisonCommands.h"
#include "app/MainMenu.h"
#include "comparison/assessment/u_activiteit.h"
#include "comparison/prices/PriceCommands.h"
#include "comparison/prices/u_arbeid.h"
#include "comparison/prices/u_calculator.h"
#include "comparison/prices/u_kopieer_prijs.h"
#include "comparison/prices/u_normen.h"
#include "comparison/prices/u_oa_hoeveelheid.h"
#include "comparison/prices/u_prijs_definitief.h"
#include "comparison/prices/u_prijs_inlezen.h"
#include "comparison/prices/u_prijs_memo.h"
#include "comparison/prices/u_prijs_opslaan.h"
#include "comparison/prices/u_prijsinschatting.h"
#include "comparison/prices/u_speciaal.h"
#include "comparison/sheet/u_mirror_memo.h"
#include "comparison/sheet/u_spiegel.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "tender/planning/u_projectgegevens.h"
#include "widgets/ImageList.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::sheet;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;

namespace {

// The sheet window on a fabricated sheet: quotes "A" (column 14), "B" (19),
// "C" (24) and the estimate (29); line 11 "metselwerk" 4 m2, line 12
// "voegwerk" 10 m2.
class PriceDialogsTest : public testing::Test {
protected:
    testsupport::TestDatabase database{testsupport::TestDatabase::Seed::Yes};
    testsupport::ProgramFolder folder;
    FakeMainWindow main{folder.path(), database.settings()};
    // Built after `main`, which it is given, and after the database and folder that `main` uses.
    // Members are destroyed in reverse order, so the window is gone before any of them.
    std::unique_ptr<Tf_spiegel> w = std::make_unique<Tf_spiegel>(main);
    ComparisonSheet& s = w->sheet;
    // The first column of each quote group, five apart. They hold only as long as a test adds no
    // further group.
    static constexpr int A = 14, B = 19, C = 24, E = 29;

    void SetUp() override {
        s.werkgrid_opbouwen(20);
        // Added from last to first, because a new group goes in at column 14 and pushes the others
        // five columns to the right: the estimate, added first, ends at 29.
        s.addQuoteGroup(S("begroting"), S("begroting"));
        s.addQuoteGroup(S("e3"), S("C"));
        s.addQuoteGroup(S("e2"), S("B"));
        s.addQuoteGroup(S("e1"), S("A"));
        line(11, "metselwerk", "4", "m2");
        line(12, "voegwerk", "10", "m2");
    }
    void line(int row, const char* desc, const char* qty, const char* unit) {
        s.werkgrid.setCell(ColDescription, row, S(desc));
        s.werkgrid.setCell(ColQuantity, row, S(qty));
        s.werkgrid.setCell(ColUnit, row, S(unit));
    }
    // Makes (col, row) the sheet's current cell in a quote column.
    void at(int col, int row) {
        // The price commands go by edit_kolom and edit_rij, so setting the grid's current cell
        // alone would not be enough; here the two are kept the same.
        w->edit_kolom = col;
        w->edit_rij = row;
        w->editvisible(false);
        s.werkgrid.setCurrentCell(col, row);
    }
    // Reads a whole group: unit price, line total, a text beside them, the origin code and the
    // origin's data. In these tests the code is 1 or 2 for an estimated unit price or total, 3 for
    // the subcontractor's own quantity, 4 for a copy, 5 for own labour and 6 for the price table;
    // a calculator result has none.
    QStringList group(int k, int row) const {
        QStringList out;
        for (int i = 0; i < GroupWidth; ++i)
            out << s.werkgrid.cell(k + i, row);
        return out;
    }
};

TEST_F(PriceDialogsTest, AnEstimateIsTypedUnderItsKeyRulesWrittenAndReopened) {
    at(A, 11);
    // Expectations are queued in the order in which the windows appear. A message raised while a
    // dialog's handler runs therefore stands after that dialog in the queue.
    DialogScript script;
    script.expectDialog<Tf_prijsinschatting>([](Tf_prijsinschatting& d) {
        EXPECT_EQ(d.mode, 1);
        QTest::keyClicks(d.Edit2, S("50"));
        // Typing a unit price empties the total; "-" only first, one comma.
        QTest::keyClicks(d.Edit1, S("-12,-5,a"));
        EXPECT_EQ(d.Edit2->text(), S(""));
        // Of "-12,-5,a" the second minus, the second comma and the letter are refused, which
        // leaves -12,5. Times the line's 4 m2 that makes the total of -50 below.
        EXPECT_EQ(d.Edit1->text(), S("-12,5"));
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    });
    w->prices->prijsinschatting_invoerenClick();
    EXPECT_EQ(group(A, 11), (QStringList{S("-12,5"), S("-50"), S(""), S("1"), S("")}));
    EXPECT_EQ(s.werkgrid.cell(A + LineTotal, RowHeader), S("-50"));

    // A double-click on the unit price reopens it; Down empties the field.
    script.expectDialog<Tf_prijsinschatting>([](Tf_prijsinschatting& d) {
        EXPECT_EQ(d.Edit1->text(), S("-12,5"));
        QTest::keyClick(d.Edit1, Qt::Key_Down);
        EXPECT_EQ(d.Edit1->text(), S(""));
        d.invoeren_menubuttonClick(); // both empty: refused, stays open
        // A total alone is enough: it gives origin code 2 and leaves the unit price empty.
        QTest::keyClicks(d.Edit2, S("300"));
        d.invoeren_menubuttonClick();
    });
    script.expectInfo(S("U dient een geschatte eenheidsprijs of totaalprijs op te geven"));
    EXPECT_TRUE(w->prices->reopenByDoubleClick(A, 11));
    EXPECT_EQ(group(A, 11), (QStringList{S(""), S("300"), S(""), S("2"), S("")}));

    // A copy is refused on an estimated line.
    script.expectInfo(
        S("deze prijs is een geschatte totaalprijs\ndeze dient U eerst te verwijderen"));
    // The estimate on the line blocks the copy. Removing it clears all five cells, the origin code
    // included.
    at(A + 1, 11);
    w->prices->Prijs_kopierenClick();
    w->prices->Prijsinschattingverwijderen1Click();
    EXPECT_EQ(group(A, 11), (QStringList{S(""), S(""), S(""), S(""), S("")}));
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, TheSubcontractorsQuantityIsCompletedAndLoadedBack) {
    at(B + 2, 12);
    // A unit price of 7 and 70 for the sheet's own 10 m2, without an origin code: the dialog picks
    // up both prices but starts with an empty quantity.
    s.werkgrid.setCell(B, 12, S("7"));
    s.werkgrid.setCell(B + 1, 12, S("70"));
    DialogScript script;
    script.expectDialog<Tf_oa_hoeveelheid>([](Tf_oa_hoeveelheid& d) {
        EXPECT_EQ(d.Edit1->text(), S(""));
        EXPECT_EQ(d.Edit3->text(), S("7"));
        EXPECT_EQ(d.Edit4->text(), S("70"));
        // Refused for want of a quantity; the dialog stays open for the keys that follow.
        d.invoeren_menubuttonClick();
        QTest::keyClicks(d.Edit1, S("12,,"));
        QTest::keyClick(d.Edit1, Qt::Key_Return); // on to the unit
        QTest::keyClicks(d.Edit2, S("m2"));
        d.Edit3->setFocus();
        QTest::keyClick(d.Edit3, Qt::Key_Backspace); // empties the total
        QTest::keyClicks(d.Edit3, S("0"));
        EXPECT_EQ(d.Edit4->text(), S(""));
        d.invoeren_menubuttonClick();
    });
    script.expectInfo(S("U dient eerst een hoeveelheid op te geven"));
    w->prices->oa_hoeveelheidClick();
    // The "12," that was typed is completed to 12,0, and a unit price of 0 gives an empty total,
    // not 0. Quantity and unit are kept twice: as the text shown and, split by #, as the origin's
    // data.
    EXPECT_EQ(group(B, 12), (QStringList{S("0"), S(""), S("12,0 m2"), S("3"), S("12,0#m2")}));

    script.expectDialog<Tf_oa_hoeveelheid>([](Tf_oa_hoeveelheid& d) {
        EXPECT_EQ(d.Edit1->text(), S("12,0"));
        EXPECT_EQ(d.Edit2->text(), S("m2"));
        d.Edit3->setText(S("10"));
        d.invoeren_menubuttonClick();
    });
    ASSERT_TRUE(w->prices->reopenByDoubleClick(B + 2, 12));
    // Ten times the subcontractor's 12,0 and not the sheet's 10, which would give 100.
    EXPECT_EQ(group(B, 12)[1], S("120"));
    EXPECT_TRUE(script.finished());
}

// A key with Ctrl carries a text on some keyboards (Ctrl+1 carries "1") but
// writes nothing: it is no digit typed, and the total it would clear stays.
TEST_F(PriceDialogsTest, AShortcutInANumberFieldClearsNothing) {
    at(B + 2, 12);
    s.werkgrid.setCell(B, 12, S("7"));
    s.werkgrid.setCell(B + 1, 12, S("70"));
    DialogScript script;
    script.expectDialog<Tf_oa_hoeveelheid>([](Tf_oa_hoeveelheid& d) {
        ASSERT_EQ(d.Edit4->text(), S("70"));
        // The text "1" is sent along with Ctrl, so a check on the text alone would take this for a
        // typed digit.
        QTest::sendKeyEvent(QTest::Click, d.Edit3, Qt::Key_1, S("1"), Qt::ControlModifier);
        EXPECT_EQ(d.Edit3->text(), S("7"));
        EXPECT_EQ(d.Edit4->text(), S("70")) << "the total went";
        // The same key and text without Ctrl is real typing: the digit is added after the 7.
        QTest::sendKeyEvent(QTest::Click, d.Edit3, Qt::Key_1, S("1"), {});
        EXPECT_EQ(d.Edit3->text(), S("71"));
        EXPECT_EQ(d.Edit4->text(), S("")) << "a typed unit price replaces the total";
        d.reject();
    });
    w->prices->oa_hoeveelheidClick();
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, ACopiedPriceComesFromTheListAndReopensOnItsSource) {
    s.werkgrid.setCell(B + 1, 11, S("1200"));
    s.werkgrid.setCell(C + 1, 11, S("950"));
    s.werkgrid.setCell(E + 1, 11, S("1000"));
    at(A + 1, 11);
    DialogScript script;
    script.expectDialog<Tf_kopieer_prijs>([](Tf_kopieer_prijs& d) {
        EXPECT_EQ(d.Label1->text(), S("prijs voor: \"metselwerk\" kopieren"));
        EXPECT_EQ(d.list.cell(0, 1), S("C"));
        EXPECT_EQ(d.list.cell(0, 2), S("B"));
        d.list.setCurrentCell(0, 2);
        d.invoeren_menubuttonClick();
    });
    w->prices->Prijs_kopierenClick();
    // Only the total is copied. The unit price stays empty, the third cell names the source and
    // the code is 4; the dialog reopened below stands on that source's row.
    EXPECT_EQ(group(A, 11), (QStringList{S(""), S("1200"), S("B"), S("4"), S("")}));
    script.expectDialog<Tf_kopieer_prijs>([](Tf_kopieer_prijs& d) {
        EXPECT_EQ(d.list.currentRow(), 2);
        d.scherm_sluiten_menubuttonClick();
    });
    w->prices->Prijsopenen1Click();
    // Nothing to copy on a line without other prices.
    script.expectInfo(S("deze regel bevat geen prijzen om te kopieren"));
    at(A + 1, 12);
    w->prices->Prijs_kopierenClick();
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, OwnLabourWithANormChosenFromTheSeededList) {
    line(11, "metselwerk", "12", "m2");
    at(A + 1, 11);
    DialogScript script;
    script.expectDialog<Tf_arbeid>([](Tf_arbeid& d) {
        EXPECT_EQ(d.Edit1->text(), S("12"));
        EXPECT_EQ(d.Edit2->text(), S("m2"));
        EXPECT_EQ(d.Edit6->text(), S("0"));
        d.normen_buttonClick();
        EXPECT_EQ(d.Edit3->text(), S("0,45"));
        QTest::keyClicks(d.Edit4, S("45"));
        // Typed figures no longer match the chosen norm's view.
        EXPECT_EQ(d.normtotaal, S(""));
        d.Edit6->setText(S("100"));
        QTest::keyClicks(d.Edit7, S(",5")); // the comma is refused: whole amounts
        EXPECT_EQ(d.Edit7->text(), S("05"));
        // 12 m2 times 0,45 times 45 is 243, and with 100 and 5 added the total is 348. The "05"
        // counts as 5 but goes into the stored data as typed.
        EXPECT_EQ(d.Edit5->text(), S("243"));
        EXPECT_EQ(d.Edit8->text(), S("348"));
        d.invoeren_menubuttonClick();
    });
    // Runs nested inside the handler above, when normen_buttonClick opens the list; that handler
    // goes on after a norm has been chosen here.
    script.expectDialog<Tf_normen>([](Tf_normen& n) {
        // Row 7 is hidden until both its main group and its subgroup are open, hence the two
        // double-clicks before it is made current.
        n.gridDblClick(1);           // Metselwerk
        n.gridDblClick(6);           // Binnenspouwbladen
        n.list.setCurrentCell(5, 7); // kalkzandsteen lijmblokken, 0,45 per m2
        n.Norminvoeren1Click();
    });
    w->prices->eigen_loonkostenClick();
    // Between the bars stand the dialog's entries in order, followed by the view of the norms
    // list. The view is empty here because typing the 45 cleared it.
    EXPECT_EQ(group(A, 11),
              (QStringList{S(""), S("348"), S(""), S("5"), S("m2|0,45|45|100|05||")}));

    // Reopened, the list comes back where it was left.
    s.werkgrid.setCell(A + OriginData, 11, S("m2|0,30|45|100|0|2@6@7@8@9@#1@6@#8|"));
    script.expectDialog<Tf_arbeid>([](Tf_arbeid& d) {
        EXPECT_EQ(d.Edit3->text(), S("0,30"));
        EXPECT_EQ(d.Edit5->text(), S("162"));
        EXPECT_EQ(d.Edit8->text(), S("262"));
        d.normen_buttonClick();
        d.Edit3->clear(); // no total without a norm
        d.invoeren_menubuttonClick();
        d.scherm_sluiten_menubuttonClick();
    });
    script.expectDialog<Tf_normen>([](Tf_normen& n) {
        // A hidden row has height 0. Row 8 is in the open subgroup, row 3 in the one that was left
        // closed.
        EXPECT_EQ(n.list.rowHeight(8), n.list.rowHeight(1));
        EXPECT_EQ(n.list.rowHeight(3), 0);
        EXPECT_EQ(n.list.currentRow(), 8);
        // Row 1 is a main group without a norm, so entering it is refused and the list has to be
        // closed separately.
        n.list.setCurrentCell(5, 1);
        n.Norminvoeren1Click();
        n.Normensluiten1Click();
    });
    script.expectBox(platform::BoxKind::Custom, S("U heeft nog geen norm geselecteerd"),
                     platform::BoxButton::Ok);
    script.expectInfo(S("U heeft nog geen totaalprijs omdat u nog niet alle benodigde gegevens "
                        "ingevuld heeft"));
    ASSERT_TRUE(w->prices->reopenByDoubleClick(A + 1, 11));
    // The refused entry leaves the earlier 348 in the cell, not the 262 that the dialog showed
    // when it opened.
    EXPECT_EQ(group(A, 11)[1], S("348"));
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, TheFormulaCalculatorHandsItsResultToTheCurrentCell) {
    at(A, 11);
    DialogScript script;
    script.expectDialog<Tf_calculator>([](Tf_calculator& d) {
        // The field is still empty, so this is refused and the dialog stays open.
        d.Voerresultaatin1Click();
        QTest::keyClicks(d.Edit1, S("3*x12,50"));
        EXPECT_EQ(d.Edit1->text(), S("3*12,50"));
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    });
    script.expectInfo(S("U dient eerst een getal of formule in te voeren"));
    w->prices->Calculator1Click();
    // The current cell is in the unit price column, so the result goes there and the total
    // follows: 37,5 times 4 is 150. No origin code or data is kept.
    EXPECT_EQ(group(A, 11), (QStringList{S("37,5"), S("150"), S(""), S(""), S("")}));

    // Now in the total column, so the result becomes the line total itself and the unit price
    // plays no part.
    at(A + 1, 12);
    script.expectDialog<Tf_calculator>([](Tf_calculator& d) {
        d.Edit1->setText(S("7/0"));
        d.Voerresultaatin1Click();
        d.Edit1->setText(S("1234,5"));
        d.Voerresultaatin1Click();
    });
    script.expectInfo(S("De ingevoerde formule is niet correct"));
    w->prices->Calculator1Click();
    // A line total, rounded as every line total is: halves away from zero.
    EXPECT_EQ(group(A, 12)[1], S("1235"));
    EXPECT_EQ(s.werkgrid.cell(A + LineTotal, RowHeader), S("1385"));
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, TheSolidsCalculatorFillsTheQuantityOnly) {
    DialogScript script;
    // The first run stands in the description column, so it ends in this message and opens no
    // dialog.
    script.expectInfo(S("U kunt deze optie alleen in de hoeveelhedenkolom gebruiken"));
    w->edit_kolom = ColDescription;
    w->prices->Meetkundigefigurenberekening1Click();

    // Quote B has a unit price of 2 and a total of 8 for the old quantity of 4, so the total has
    // to follow when the quantity changes.
    s.werkgrid.setCell(B, 11, S("2"));
    s.werkgrid.setCell(B + 1, 11, S("8"));
    w->edit_kolom = ColQuantity;
    w->edit_rij = 11;
    script.expectQuestion(S("er is al een heoveelheid aanwezig\nmoet deze overschreven worden?"),
                          platform::BoxButton::Yes);
    script.expectDialog<Tf_speciaal>([](Tf_speciaal& d) {
        EXPECT_EQ(d.Label1->text(), S("bol"));
        // No comma into an empty field, and one at most.
        QTest::keyClicks(d.Edit[0], S(",1,0,"));
        EXPECT_EQ(d.Edit[0]->text(), S("1,0"));
        // A sphere of radius 1 has a volume of 4/3 times pi, about 4,19, shown as 4,2. Radius 10
        // gives 4188,8, and a surface of 4 times pi times 100, or 1256,6.
        EXPECT_EQ(d.ResultLabel[0]->text(), S("inhoud: 4,2"));
        d.Edit[0]->setText(S("10"));
        EXPECT_EQ(d.ResultLabel[0]->text(), S("inhoud: 4.188,8"));
        EXPECT_EQ(d.ResultLabel[1]->text(), S("oppervlakte: 1.256,6"));
        // isVisibleTo asks whether the button would show along with its dialog, so the answer does
        // not depend on the dialog being on screen. The sphere has two results, and the third
        // button stays hidden.
        EXPECT_FALSE(d.Invoeren[2]->isVisibleTo(&d));
        // Another shape empties the inputs, and without figures there is no result to take over,
        // so the first button goes as well.
        d.findChild<QPushButton*>(S("cilinder"))->click();
        EXPECT_EQ(d.Edit[0]->text(), S(""));
        EXPECT_FALSE(d.Invoeren[0]->isVisibleTo(&d));
        d.findChild<QPushButton*>(S("bol"))->click();
        d.Edit[0]->setText(S("10"));
        d.Invoeren[0]->click();
    });
    w->prices->Meetkundigefigurenberekening1Click();
    // The thousands point is for display only: 4.188,8 is written as 4188,8.
    EXPECT_EQ(s.werkgrid.cell(ColQuantity, 11), S("4188,8"));
    // Twice 4188,8 is 8377,6, rounded to 8378.
    EXPECT_EQ(s.werkgrid.cell(B + 1, 11), S("8378"));
    // After the entry the edit position moves on from the quantity to the unit.
    EXPECT_EQ(w->edit_kolom, ColUnit);
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, AQuotedPriceIsExportedAndTakenOverRaisedIntoAnotherLine) {
    // Prices are kept per contractor, so the table that is read back below has to be opened with
    // this same id.
    main.session().login_contractor_id = S("100");
    main.session().open_project_keyno = S("17");
    main.projectInformation.project_name = S("Kantoor 't Hoekje");
    w->kodeveld->setText(S("21.10-a"));
    w->aktiviteitsveld->setText(S("Metselwerk"));
    DialogScript script;
    script.expectInfo(S("er zijn geen prijzen aanwezig voor: \"Metselwerk\""));
    // The table holds nothing for this code yet, so the message comes and no list opens.
    at(A, 12);
    w->prices->Prijzeninlezen1Click();

    // A total of 1250 for 10 m2 proposes 125,00 as the unit price.
    s.werkgrid.setCell(A + LineTotal, 12, S("1250"));
    script.expectDialog<Tf_prijs_opslaan>([](Tf_prijs_opslaan& d) {
        EXPECT_EQ(d.Edit6->text(), S("125,00"));
        EXPECT_TRUE(d.Edit1->isReadOnly());
        d.Edit3->clear();
        // Refused without a description. The dialog stays open, and the second call stores the
        // price.
        d.opslaan_menubuttonClick();
        d.Edit3->setText(S("voegwerk, \"terugliggend\""));
        d.DateTimePicker1->setDate(QDate(2024, 3, 7));
        d.Memo1->setPlainText(S("incl. steigers"));
        d.opslaan_menubuttonClick();
    });
    script.expectInfo(S("U dient een omschrijving op te geven"));
    w->prices->prijs_opslaanclickClick();
    const std::vector<StoredPrice> stored =
        PriceTable(database.db(), S("100")).pricesOf(S("21.10-a"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].prijs, S("125,00"));
    // This is the quote group's id, e1, without its letter.
    EXPECT_EQ(stored[0].oa_id, S("1"));
    EXPECT_EQ(stored[0].oa_naam, S("A"));
    // The apostrophe in the name has to survive the write to the database.
    EXPECT_EQ(stored[0].project_naam, S("Kantoor 't Hoekje"));
    EXPECT_EQ(stored[0].datum, QDate(2024, 3, 7));

    // The estimate column's prices stay out of the table.
    s.werkgrid.setCell(E + LineTotal, 12, S("900"));
    script.expectInfo(
        S("U kunt geen prijzen uit een begrotingskolom in het prijzenbestand opnemen"));
    // The group decides here: column E + 1 belongs to the estimate, so its price is refused
    // although the line has a total.
    at(E + 1, 12);
    w->prices->prijs_opslaanclickClick();

    // Taken over into line 11 of quote B, raised by 10 percent; a unit
    // of another case is refused first.
    line(11, "metselwerk", "4", "M2");
    at(B, 11);
    script.expectDialog<Tf_prijs_inlezen>([](Tf_prijs_inlezen& l) {
        EXPECT_EQ(l.windowTitle(), S("prijzen voor \"Metselwerk\""));
        EXPECT_EQ(l.list.cell(0, 1), S("voegwerk, \"terugliggend\""));
        EXPECT_EQ(l.list.cell(4, 1), S("07-03-2024"));
        EXPECT_EQ(l.list.image(7, 1), 35);
        l.Opslaan1Click(); // refused: the list stays open
        l.SchermSluiten1Click();
    });
    script.expectInfo(S("de eenheden in het offertevergelijkingsscherm en bij de geselecteerde "
                        "prijs komen niet overeen"));
    w->prices->Prijzeninlezen1Click();
    line(11, "metselwerk", "4", "m2");
    // With equal units the same choice leads on to the second dialog, where the price can be
    // changed before it is written.
    script.expectDialog<Tf_prijs_inlezen>([](Tf_prijs_inlezen& l) { l.Opslaan1Click(); });
    script.expectDialog<Tf_prijs_definitief>([](Tf_prijs_definitief& d) {
        EXPECT_EQ(d.Edit2->text(), S("125,00"));
        d.SpinEdit1->setValue(10);
        EXPECT_EQ(d.Edit2->text(), S("137,50"));
        d.CheckBox1->setChecked(true);
        d.Invoeren1Click();
    });
    w->prices->Prijzeninlezen1Click();
    // 125,00 raised by 10 percent is 137,50, and times 4 that is 550. The data keeps the
    // description, the stored price, the percentage, the price used and -1 for the checked box,
    // and the reopened dialog below shows the percentage and the box again.
    EXPECT_EQ(group(B, 11),
              (QStringList{S("137,50"), S("550"), S(""), S("6"),
                           S("voegwerk, \"terugliggend\"@@@125,00@@@10@@@137,50@@@-1@@@")}));
    // With the box checked, the stored description also replaces the line's own.
    EXPECT_EQ(s.werkgrid.cell(ColDescription, 11), S("voegwerk, \"terugliggend\""));

    // Reopened by a double-click on the unit price.
    script.expectDialog<Tf_prijs_definitief>([](Tf_prijs_definitief& d) {
        EXPECT_EQ(d.windowTitle(), S("prijs invoeren"));
        EXPECT_EQ(d.SpinEdit1->value(), 10);
        EXPECT_TRUE(d.CheckBox1->isChecked());
        // An empty price is refused as no number, and the dialog stays open for the next try.
        d.Edit2->setText(S(""));
        d.Invoeren1Click();
        // Worked out from the stored 125,00 and not from 137,50: 40 percent less is 75,00, and 4
        // times that is 300.
        d.SpinEdit1->setValue(-40);
        d.Invoeren1Click();
    });
    script.expectInfo(S("de in te voeren prijs is geen getal"));
    ASSERT_TRUE(w->prices->reopenByDoubleClick(B, 11));
    EXPECT_EQ(group(B, 11)[0], S("75,00"));
    EXPECT_EQ(group(B, 11)[1], S("300"));
    w->prices->Prijsinvoerverwijderen1Click();
    EXPECT_EQ(group(B, 11), (QStringList{S(""), S(""), S(""), S(""), S("")}));
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, TheListRemovesOneOrAllOfTheCompanysPricesAndShowsTheNote) {
    PriceTable own(database.db(), S("100"));
    StoredPrice p;
    p.stabukode = S("21.10-a");
    p.eenheid = S("m2");
    p.oa_naam = S("Jansen");
    // The same object is stored three times with another description; only "b" has a note. In its
    // last state, "c", it is then stored for contractor 200 as the price that must survive the
    // removals.
    for (const char* d : {"a", "b", "c"}) {
        p.omschrijving = S(d);
        p.memo = S(d) == S("b") ? S("regel 1\nregel 2") : QString();
        own.store(p);
    }
    PriceTable(database.db(), S("200")).store(p);
    main.session().login_contractor_id = S("100");
    Tf_prijs_inlezen l(main, S("Metselwerk"), own.pricesOf(S("21.10-a")));
    EXPECT_FALSE(l.invoeren_menubutton->isVisible());
    EXPECT_FALSE(l.Project1->isEnabled());
    DialogScript script;
    // The order follows the calls below: the note of the row selected at the start, the note of
    // "b", and then the details of a subcontractor that was stored by name without an id.
    script.expectInfo(S("aan deze prijs is geen memo verbonden"))
        .expectDialog<Tf_prijs_memo>([](Tf_prijs_memo& m) {
            EXPECT_EQ(m.windowTitle(), S("memo behorende bij de prijs voor \"b\""));
            EXPECT_EQ(m.Memo1->toPlainText(), S("regel 1\nregel 2"));
            m.done(1);
        })
        .expectInfo(S("er zijn geen nadere gegevens bekend van \"Jansen\""));
    l.Memo1Click();
    l.list.setCurrentCell(0, 2);
    l.Memo1Click();
    l.Onderaannemer1Click();
    l.Prijsverwijderen1Click();
    EXPECT_EQ(own.pricesOf(S("21.10-a")).size(), 2u);
    // Two prices are left, plus the header row.
    EXPECT_EQ(l.list.rowCount(), 3);
    // Removes what contractor 100 has under this code; the price that 200 has under the same code
    // stays.
    l.Alleprijzenverwijderen1Click();
    EXPECT_TRUE(own.pricesOf(S("21.10-a")).empty());
    EXPECT_EQ(PriceTable(database.db(), S("200")).pricesOf(S("21.10-a")).size(), 1u);
    EXPECT_FALSE(l.hasPrices());
    l.Prijsverwijderen1Click(); // an empty list does nothing
    l.Memo1Click();
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, ThePricesSubcontractorShowsWithItsAddressBookContact) {
    // Id 7 links the stored price to this record. The name kept with the price, "Bouw A - Zwolle",
    // differs from the record's "Bouw A", so the dialog's fields show which of the two was used.
    database.db().execute(S("INSERT INTO `murvelin_onderaannemers` (`subcontractor_id`,"
                            "`onderaannemer`,`location_city`,`contact_name`,`contact_phone`) "
                            "VALUES ('7','Bouw A','Zwolle','Jan','038-1')"));
    PriceTable own(database.db(), S("100"));
    StoredPrice p;
    p.stabukode = S("21.10-a");
    p.omschrijving = S("a");
    p.oa_id = S("7");
    p.oa_naam = S("Bouw A - Zwolle");
    own.store(p);
    main.session().login_contractor_id = S("100");
    Tf_prijs_inlezen l(main, S("Metselwerk"), own.pricesOf(S("21.10-a")));
    DialogScript script;
    script.expectDialog<addressbook::Tf_oa_e>([](addressbook::Tf_oa_e& d) {
        d.show();
        EXPECT_EQ(d.gekozen_oa_id, S("7"));
        // No project supplies a contact here, so the fields below show the one from the address
        // book.
        EXPECT_EQ(d.contacttekst, QString());
        EXPECT_EQ(d.Edit1->text(), S("Bouw A"));
        EXPECT_EQ(d.Edit5->text(), S("Jan"));
        EXPECT_EQ(d.Edit6->text(), S("038-1"));
        d.menubutton_sluiten->trigger();
    });
    l.Onderaannemer1Click();
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, NormenbestandShowsTheNormsToLookAtOnly) {
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu{window, images};
    // Works the menu entries, so it has to exist before one of them is triggered and has to last
    // until the test ends.
    app::ComparisonCommands commands{menu, main};
    ASSERT_TRUE(menu.Normenbestand1->isEnabled());
    DialogScript script;
    script.expectDialog<Tf_normen>([this](Tf_normen& n) {
        EXPECT_FALSE(n.norm_invoeren_menubutton->isVisible());
        EXPECT_FALSE(n.Norminvoeren1->isEnabled());
        n.gridDblClick(1);
        n.gridDblClick(2);
        // Row 3 gets a height only after the main group and the subgroup above it have both been
        // opened.
        EXPECT_GT(n.list.rowHeight(3), 0);
        n.gridDblClick(3); // a norm line: nothing is chosen
        EXPECT_EQ(n.result(), 0);
        // The hook returns the cursor shape for a row: the saved one over a norm line, the
        // pointing hand over a group, which can be opened.
        EXPECT_EQ(n.grid->hooks().mouseMove(5, 3), main.savedCursor().shape());
        EXPECT_EQ(n.grid->hooks().mouseMove(5, 1), Qt::PointingHandCursor);
        n.Normensluiten1Click();
    });
    menu.Normenbestand1->trigger();
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, ARightClickOnAQuoteNameShowsWhatIsKnownOfTheSubcontractor) {
    database.db().execute(S("INSERT INTO `murvelin_onderaannemers` (`subcontractor_id`,"
                            "`onderaannemer`,`location_city`,`contact_name`) VALUES "
                            "('1','Bouw A','Zwolle','Jan'),('2','Bouw B','Ede','Kees')"));
    main.session().open_project_keyno = S("42");
    // The project: "dakwerk" and "metselwerk" both asked Bouw A, each of
    // another contact; the portal quote belongs to "metselwerk".
    project::ProjectGrids& grids = main.project().tabgrids;
    grids.grid_aanmaken(S("bestek"));
    const int roof = testsupport::projectgrid::addWorkPackage(grids, S("30.10.00"), S("dakwerk"));
    testsupport::projectgrid::addWorkPackage(grids, S("22.10.00"), S("metselwerk"));
    // addSubcontractor returns the new row, and the contact is put on it. Dirk belongs to
    // "dakwerk" while the window stands on "metselwerk", so he must not turn up in the dialogs.
    grids.setCell(project::layout::ColAddressee,
                  testsupport::projectgrid::addSubcontractor(grids, roof, S("e1"), S("Bouw A")),
                  S("Dirk#06-9#dirk@a.nl#"));
    const int wallRow = roof + 2; // under dakwerk and its subcontractor
    // Guards the row arithmetic: if the grid were laid out otherwise, the test would stop here and
    // not fill the wrong row.
    ASSERT_EQ(grids.first().cell(project::layout::ColName, wallRow), S("metselwerk"));
    grids.setCell(project::layout::ColAddressee,
                  testsupport::projectgrid::addSubcontractor(grids, wallRow, S("e1"), S("Bouw A")),
                  S("Piet#06-1#piet@a.nl#"));
    testsupport::projectgrid::addSubcontractor(grids, wallRow, S("i77"), S("Portaal BV"));
    // The work package's id in the grid is what ties the portal quote in the database to this
    // activity.
    const QString workPackage = grids.first().cell(project::layout::ColGroup, wallRow);
    database.db().execute(S("INSERT INTO `plivtor_internet_quotations` (`keyveld`,"
                            "`project_keyno`,`act_id`,`subcontractor_name`,`city`) VALUES "
                            "(77,42,") +
                          platform::Database::quote(workPackage) + S(",'Portaal BV','Deventer')"));
    w->aktiviteitsveld->setText(S("metselwerk"));
    s.addQuoteGroup(S("i77"), S("Portaal BV"));
    // Both new groups went in at column 14, so A has moved from 14 to 24 and the constants A to E
    // no longer hold in this test.
    s.offerte_toevoegen(S("eigen"));
    // "eigen" at 14, "Portaal BV" at 19, "A" at 24, "B" at 29.
    struct Shown {
        QString id, name, contact;
    };
    DialogScript script;
    // Queued in the order of the presses below. A's contact comes from the project's row for this
    // work package, not from the address book, which has Jan. `shown` is captured by value because
    // the handlers run after the loop has ended.
    for (const Shown& shown :
         {Shown{S("1"), S("Bouw A"), S("Piet")}, Shown{S("2"), S("Bouw B"), S("Kees")}})
        script.expectDialog<addressbook::Tf_oa_e>([shown](addressbook::Tf_oa_e& d) {
            d.show();
            EXPECT_EQ(d.gekozen_oa_id, shown.id);
            EXPECT_EQ(d.Edit1->text(), shown.name);
            EXPECT_EQ(d.Edit5->text(), shown.contact);
            d.menubutton_sluiten->trigger();
        });
    script.expectDialog<addressbook::Tf_oa_i>([&workPackage](addressbook::Tf_oa_i& d) {
        d.show();
        // The group's id i77 without its letter is the key of the portal quote.
        EXPECT_EQ(d.gekozen_keyveld, S("77"));
        EXPECT_EQ(d.gekozen_act_id, workPackage);
        EXPECT_EQ(d.Edit1->text(), S("Portaal BV"));
        EXPECT_EQ(d.Edit4->text(), S("Deventer"));
        d.menubutton_sluiten->trigger();
    });
    script.expectInfo(S("dit is een zelf toegevoegde offertekolom, daarom zijn er geen "
                        "bedrijfsgegevens aanwezig"));
    // Calls the grid's mouse hook directly with a column and a row. A column inside the group is
    // enough: 26 falls in the group at 24, and 20 in the one at 19.
    const auto& press = w->werkgrid->hooks().mouseDown;
    press(26, RowName, Qt::RightButton, {});
    press(29, RowName, Qt::RightButton, {}); // not in the project grid: the record's own contact
    press(20, RowName, Qt::RightButton, {});
    press(15, RowName, Qt::RightButton, {});
    // A left click on a name shows nothing.
    press(26, RowName, Qt::LeftButton, {});
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, APricesProjectShowsInTheProjectDetailsOnceTheProgramLinksThem) {
    main.session().login_contractor_id = S("100");
    main.session().login_contractor_keyno = S("100");
    platform::Query q(database.db());
    q << S("insert into plivtor_projects (contractor_keyno, project_name) values "
           "(\"100\", \"Kantoor 't Hoekje\")");
    q.execute();
    StoredPrice p;
    p.stabukode = S("21.10-a");
    p.omschrijving = S("a");
    // The price points at the project by the key that the insert has just given it.
    p.project_id = QString::number(q.lastInsertId());
    PriceTable own(database.db(), S("100"));
    own.store(p);
    {
        // No ComparisonCommands exists yet, so the entry is disabled although the price does have
        // a project id.
        Tf_prijs_inlezen unlinked(main, S("Metselwerk"), own.pricesOf(S("21.10-a")));
        EXPECT_FALSE(unlinked.Project1->isEnabled());
    }
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu{window, images};
    // Held by pointer so that it can be destroyed halfway through the test. The list is opened
    // after it, because the project entry depends on the commands being there.
    auto commands = std::make_unique<app::ComparisonCommands>(menu, main);
    Tf_prijs_inlezen l(main, S("Metselwerk"), own.pricesOf(S("21.10-a")));
    ASSERT_TRUE(l.Project1->isEnabled());
    DialogScript script;
    script.expectDialog<tender::Tf_projectgegevens>([](tender::Tf_projectgegevens& d) {
        EXPECT_EQ(d.Edit(1)->text(), S("Kantoor 't Hoekje"));
        d.reject();
    });
    l.Project1->trigger();
    EXPECT_TRUE(script.finished());
    // Destroying the commands takes the link away again: a list opened from here on has the
    // project entry disabled.
    commands.reset();
    Tf_prijs_inlezen after(main, S("Metselwerk"), own.pricesOf(S("21.10-a")));
    EXPECT_FALSE(after.Project1->isEnabled());
}

TEST_F(PriceDialogsTest, TheToolbarButtonsRunTheirCommands) {
    // The quantity column lies outside the quote groups, so all three commands end in a refusal.
    // The messages show that the buttons reach their commands without a price being written.
    w->edit_kolom = ColQuantity;
    w->editvisible(true);
    s.werkgrid.setCurrentCell(ColQuantity, 11);
    DialogScript script;
    script.expectInfo(S("U dient eerst een onderaannemerskolom te selecteren"))
        .expectInfo(S("U dient eerst een onderaannemerskolom te selecteren"))
        .expectInfo(S("U dient eerst een offertekolom te selecteren"));
    for (const char* hint : {"calculator", "prijs invoeren vanuit prijzen bestand",
                             "prijs opnemen in prijzenbestand"}) {
        // The buttons are found by object name, which here is the same text as the tool tip;
        // renaming one breaks the lookup.
        auto* button = w->ToolBar1->findChild<QAction*>(S(hint));
        ASSERT_NE(button, nullptr) << hint;
        EXPECT_EQ(button->toolTip(), S(hint));
        button->trigger();
    }
    EXPECT_TRUE(script.finished());
    // The assessment rules have their button too.
    auto* questions = w->ToolBar1->findChild<QAction*>(S("vragenknop"));
    ASSERT_NE(questions, nullptr);
    EXPECT_EQ(questions->toolTip(), S("vragenknop"));
}

TEST_F(PriceDialogsTest, ThePriceListOfAPickedCodeIsForLookingOnly) {
    main.session().login_contractor_id = S("100");
    StoredPrice p;
    p.stabukode = S("21.10.00");
    p.omschrijving = S("gevelmetselwerk");
    PriceTable(database.db(), S("100")).store(p);
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu{window, images};
    app::ComparisonCommands commands{menu, main};
    DialogScript script;
    script.expectInfo(S("er zijn geen prijzen aanwezig in de database voor \"Grondwerk\""));
    // The part before " - " is the code by which prices are sought, and the part after it is the
    // name used in the message or the window title. Without prices there is only a message.
    commands.openPriceList(S("21.00.00 - Grondwerk"));
    script.expectDialog<Tf_prijs_inlezen>([](Tf_prijs_inlezen& l) {
        EXPECT_EQ(l.windowTitle(), S("prijzen voor \"Metselwerk\""));
        EXPECT_EQ(l.list.cell(0, 1), S("gevelmetselwerk"));
        // No sheet line is waiting for a price, so taking over is switched off. The direct call
        // and the double-click reach the code without the menu entry, and they must do nothing
        // either.
        EXPECT_FALSE(l.Opslaan1->isEnabled());
        l.Opslaan1Click(); // takes nothing over
        l.grid->hooks().doubleClick(0, 1, {});
        l.SchermSluiten1Click();
    });
    commands.openPriceList(S("21.10.00 - Metselwerk"));
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, PrijzenbestandPicksACodeThenListsItsPrices) {
    main.session().login_contractor_id = S("100");
    StoredPrice p;
    p.stabukode = S("30.10.00");
    p.omschrijving = S("hardhouten kozijn");
    PriceTable(database.db(), S("100")).store(p);
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu{window, images};
    app::ComparisonCommands commands{menu, main};
    ASSERT_TRUE(menu.isBuilt(menu.Prijzenbestand1));
    DialogScript script;
    // A cancelled picker ends the command.
    script.expectDialog<Tf_activiteit>([](Tf_activiteit& picker) { picker.done(2); });
    menu.Prijzenbestand1->trigger();
    // Only the picker was queued, so the command ended there and no price list followed.
    EXPECT_TRUE(script.finished());
    script.expectDialog<Tf_activiteit>([](Tf_activiteit& picker) {
        // Part of the name is enough: Return picks code 30.10.00, and the list's title then gives
        // the full name.
        QTest::keyClicks(picker.Edit1, S("houten koz"));
        QTest::keyClick(picker.Edit1, Qt::Key_Return);
    });
    script.expectDialog<Tf_prijs_inlezen>([](Tf_prijs_inlezen& l) {
        EXPECT_EQ(l.windowTitle(), S("prijzen voor \"houten kozijnen, ramen en deuren\""));
        EXPECT_EQ(l.list.cell(0, 1), S("hardhouten kozijn"));
        l.SchermSluiten1Click();
    });
    menu.Prijzenbestand1->trigger();
    EXPECT_TRUE(script.finished());
}

TEST_F(PriceDialogsTest, TheMemoAndPriceDialogsOpenTheirHelp) {
    // The dialogs are built but not run; their help entry can be triggered from the menu bar all
    // the same.
    Tf_kopieer_prijs copy(main, s, A, 11);
    Tf_oa_hoeveelheid quantity(main, s, A, 11);
    Tf_prijsinschatting estimate(main, s, A, 11, 1);
    Tf_calculator calculator(main);
    Tf_mirror_memo memo(main);
    const std::pair<QDialog*, int> dialogs[] = {
        {&copy, 504}, {&quantity, 504}, {&estimate, 504}, {&calculator, 508}, {&memo, 508}};
    for (const auto& [dialog, topic] : dialogs) {
        QAction* help = nullptr;
        // Goes through the top level of the menu bar by text. If the entry is not there, `help`
        // stays null and the assertion names the dialog's class.
        for (QAction* a : dialog->findChild<QMenuBar*>()->actions())
            if (a->text() == S("Help"))
                help = a;
        ASSERT_NE(help, nullptr) << dialog->metaObject()->className();
        help->trigger();
        // A trigger adds its topic at the end of the list, so the last one belongs to the dialog
        // at hand.
        EXPECT_EQ(main.helpTopics.value(main.helpTopics.size() - 1), topic)
            << dialog->metaObject()->className();
    }
}

} // namespace
