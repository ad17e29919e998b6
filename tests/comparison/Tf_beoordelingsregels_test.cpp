// The assessment rule windows, the entry dialog and the code picker against
// the real database.
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "WaysOut.h"

#include "comparison/assessment/AssessmentRules.h"
#include "comparison/assessment/u_activiteit.h"
#include "comparison/assessment/u_beoordelingsregels.h"
#include "comparison/assessment/u_mirrorvragen_invoerscherm.h"
#include "comparison/assessment/u_standaardvragen.h"
#include "platform/StringGridView.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace comparison;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;

namespace {

// Fixture for the tests below: a test database, a program folder and a fake main window, built
// anew for each test, so rules stored by one test are gone in the next.
class RulesWindowTest : public testing::Test {
protected:
    // Declaration order matters: main is constructed from folder.path() and db.settings(), so both
    // must exist before it and outlive it.
    testsupport::TestDatabase db;
    testsupport::ProgramFolder folder;
    FakeMainWindow main{folder.path(), db.settings()};

    // Three codes, of which two start with "30." and carry rules. 21.11.11 gets none, so tests
    // that need a code without stored rules use that one.
    void SetUp() override {
        main.session().login_contractor_id = S("A1");
        db.db().execute(S("insert into murvelin_profession_codes values "
                          "('21.11.11', 'Metselwerk'), ('30.10.00', 'Kozijnen'), "
                          "('30.20.00', 'Deuren')"));
        // Rules are kept per contractor and code. "A1" is the id logged in above, which is how the
        // windows find these rows.
        assessment::storeRules(db.db(), S("A1"), S("30.10.00"),
                               {{S("30"), S("Stelkozijn hout/staal"), S("4"), S("st")}});
        assessment::storeRules(db.db(), S("A1"), S("30.20.00"),
                               {{S("31"), S("Deur"), S("2"), S("st")},
                                {S("32"), S("Hang- en sluitwerk"), S(""), S("post")}});
    }
    // Builds the step that fills in the entry dialog and confirms it; the other fields stay as
    // they were. The lambda copies the pointers, not the text, so pass string literals. The cast
    // is unchecked: queue this step only where the entry dialog is the next to open.
    static DialogScript::DialogStep typeRule(const char* code, const char* description) {
        return [=](QDialog& d) {
            auto& e = static_cast<Tf_mirrorvragen_invoerscherm&>(d);
            e.Edit1->setText(S(code));
            e.Edit2->setText(S(description));
            e.vraag_invoeren_menubutton->trigger();
        };
    }
};

// Follows one window through two picks, an added rule and a store, then checks in the database
// that only the code picked last has changed.
TEST_F(RulesWindowTest, PickingASecondCodeReplacesTheRulesAndStoringWritesThatCode) {
    Tf_beoordelingsregels w(main);
    w.show();
    EXPECT_EQ(w.windowTitle(), S("beoordelingsregels invoeren"));
    // Sent as key presses, so the list fills as it does for a user. "30." fits 30.10.00 and
    // 30.20.00 but not 21.11.11, hence two hits.
    QTest::keyClicks(w.Edit1, S("30."));
    ASSERT_TRUE(w.ListBox1->isVisible());
    ASSERT_EQ(w.ListBox1->count(), 2);
    // Return in the edit takes the first hit without a choice in the list.
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    EXPECT_EQ(w.Edit1->text(), S("30.10.00 - Kozijnen"));
    EXPECT_FALSE(w.ListBox1->isVisible());
    EXPECT_EQ(assessment::rulesOf(w.grid).size(), 1u);
    // Cells are addressed column first, then row. Column 1 holds the description and the rules
    // start at row 1.
    EXPECT_EQ(w.grid.cell(1, 1), S("Stelkozijn hout/staal"));

    w.Edit1->clear();
    QTest::keyClicks(w.Edit1, S("Deuren"));
    // Down moves from the edit into the list, so the Return that follows goes to the list box.
    // This covers the second way to pick.
    QTest::keyClick(w.Edit1, Qt::Key_Down);
    QTest::keyClick(w.ListBox1, Qt::Key_Return);
    EXPECT_EQ(w.code(), S("30.20.00"));
    // Two and not three: the rule of 30.10.00 has made way for those of 30.20.00.
    ASSERT_EQ(assessment::rulesOf(w.grid).size(), 2u);
    EXPECT_EQ(w.grid.cell(1, 1), S("Deur"));

    DialogScript script;
    // The answer has to be queued before the trigger, because the dialog has already been dealt
    // with when trigger() returns.
    script.expectDialog(typeRule("33", "Drangers / stoppers"));
    w.regel_toevoegen_menubutton->trigger();
    w.beoordelingsregels_opslaan_menubutton->trigger();
    EXPECT_EQ(w.result(), 1);
    const auto stored = assessment::readRules(db.db(), S("A1"), S("30.20.00"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 3u);
    // The added rule comes after the two loaded ones, at index 2, so the order of the grid is the
    // order in which rules are read back.
    EXPECT_EQ((*stored)[2].description, S("Drangers / stoppers"));
    // The first code kept its own rule.
    EXPECT_EQ(assessment::readRules(db.db(), S("A1"), S("30.10.00"))->size(), 1u);
    EXPECT_TRUE(script.finished());
}

// Runs the commands in one window: first their refusals without a code or a rule, then add,
// insert, change, delete, help and clear.
TEST_F(RulesWindowTest, ClearingAndTheRuleCommands) {
    Tf_beoordelingsregels w(main);
    w.show();
    DialogScript script;
    // No code picked: nothing is stored.
    script.expectInfo(S("U dient een activiteit te selecteren"));
    w.beoordelingsregels_opslaan_menubutton->trigger();
    // Changing a rule needs one to change; with an empty list the command answers with a message
    // and opens no dialog.
    script.expectInfo(assessment::kNoRules);
    w.regel_wijzigen_menubutton->trigger();
    QTest::keyClicks(w.Edit1, S("21.11"));
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    // 21.11.11 has no rules in the database, so after this pick stored is still false.
    EXPECT_FALSE(w.stored);
    // The entry dialog wants a description.
    script.expectDialog([](QDialog& d) {
        auto& e = static_cast<Tf_mirrorvragen_invoerscherm&>(d);
        EXPECT_EQ(e.windowTitle(), S("nieuwe vraag invoeren"));
        e.Edit1->setText(S("21"));
        // This first attempt has an empty description: the dialog shows its message and stays
        // open, so the same step can fill in the text and try again.
        e.vraag_invoeren_menubutton->trigger();
        e.Edit2->setText(S("Gevelmetselwerk"));
        e.vraag_invoeren_menubutton->trigger();
    });
    // Queued after the dialog because it appears second, while the entry dialog is already open.
    script.expectInfo(S("U dient de tekst van de vraag nog in te voeren"));
    w.regel_toevoegen_menubutton->trigger();
    script.expectDialog(typeRule("20", "Fundering"));
    // Column 0, row 1: inserting puts the new rule at the current row and moves "Gevelmetselwerk"
    // down to row 2.
    w.grid.setCurrentCell(0, 1);
    w.regel_tussenvoegen_menubutton->trigger();
    EXPECT_EQ(w.grid.cell(1, 1), S("Fundering"));
    // The same dialog class serves for changing a rule, with another title and the fields filled
    // from the current row. That row is the one just inserted.
    script.expectDialog([](QDialog& d) {
        auto& e = static_cast<Tf_mirrorvragen_invoerscherm&>(d);
        EXPECT_EQ(e.windowTitle(), S("vraag aanpassen"));
        EXPECT_EQ(e.Edit2->text(), S("Fundering"));
        e.Edit3->setText(S("1"));
        e.vraag_invoeren_menubutton->trigger();
    });
    w.regel_wijzigen_menubutton->trigger();
    // Edit3 ends up in column 2 of the same row.
    EXPECT_EQ(w.grid.cell(2, 1), S("1"));
    // Takes away one of the two rules, the current one.
    w.regel_verwijderen_menubutton->trigger();
    EXPECT_EQ(assessment::rulesOf(w.grid).size(), 1u);
    w.findChild<QAction*>(S("help_menubutton"))->trigger();
    EXPECT_EQ(main.helpTopics, QList<int>{804});
    // The clear button empties both the search text and the rule list. No question is queued for
    // it, although the remaining rule was never stored.
    w.invoer_verwijderen->click();
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    EXPECT_FALSE(assessment::hasRules(w.grid));
    EXPECT_TRUE(script.finished());
}

// Covers the window that belongs to a sheet: it stores rules for a fixed code, stays open after
// that, and can copy its rules into the sheet.
TEST_F(RulesWindowTest, TheSheetsRulesAreStoredTwiceAndInsertedWithTheirOwnIds) {
    ComparisonSheet sheet;
    sheet.werkgrid_opbouwen(30);
    // Row 20 is the last one with a description, which decides where the rules land further on:
    // row 21 stays between, and they go to 22 and 23.
    sheet.werkgrid.setCell(sheet::ColDescription, 20, S("laatste regel"));
    Tf_standaardvragen w(main, sheet, S("21.11.11"), S("Metselwerk"));
    w.show();
    EXPECT_EQ(w.windowTitle(), S("beoordelingsregels voor: Metselwerk"));
    EXPECT_FALSE(w.stored);
    DialogScript script;
    // An empty list for a code without stored rules gives a message. The same command with stored
    // rules deletes them, as the end of this test shows.
    script.expectInfo(assessment::kNoRules);
    w.beoordelingsregels_opslaan_menubutton->trigger();
    script.expectDialog(typeRule("21", "Metselwerk a/b"));
    w.regel_toevoegen_menubutton->trigger();
    w.beoordelingsregels_opslaan_menubutton->trigger();
    EXPECT_TRUE(w.stored);
    script.expectDialog(typeRule("22", "Voegwerk"));
    w.regel_toevoegen_menubutton->trigger();
    // A store replaces the whole set. After storing one rule and then two, two are read back, not
    // three.
    w.beoordelingsregels_opslaan_menubutton->trigger();
    EXPECT_FALSE(w.result() == 1); // stays open
    auto stored = assessment::readRules(db.db(), S("A1"), S("21.11.11"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[0].description, S("Metselwerk a/b"));

    // Unlike storing, inserting into the sheet closes the window with result 1.
    w.beoordelingsregels_invoeren_menubutton->trigger();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(sheet.werkgrid.cell(sheet::ColDescription, 22), S("Metselwerk a/b"));
    EXPECT_EQ(sheet.werkgrid.cell(sheet::ColDescription, 23), S("Voegwerk"));
    // A set drops duplicates, so its size equals the number of rows only if no two share an id.
    // Two rows with an empty id would also make it one too small.
    QSet<QString> ids;
    for (int r = sheet::FirstLineRow; r < sheet.werkgrid.rowCount(); ++r)
        ids.insert(sheet.werkgrid.cell(sheet::ColLineId, r));
    EXPECT_EQ(ids.size(), sheet.werkgrid.rowCount() - sheet::FirstLineRow);

    // Deleting every rule and storing removes the row.
    Tf_standaardvragen again(main, sheet, S("21.11.11"), S("Metselwerk"));
    again.show();
    // A new window for the same code finds the two rules and therefore starts with stored set.
    EXPECT_TRUE(again.stored);
    // Two deletes in a row empty the list without a row being picked in between.
    again.regel_verwijderen_menubutton->trigger();
    again.regel_verwijderen_menubutton->trigger();
    again.beoordelingsregels_opslaan_menubutton->trigger();
    // No value at all is expected, which differs from a value holding an empty list.
    EXPECT_FALSE(assessment::readRules(db.db(), S("A1"), S("21.11.11")));
    EXPECT_TRUE(script.finished());
}

TEST_F(RulesWindowTest, RulesAreReorderedByDragging) {
    Tf_beoordelingsregels w(main);
    // Tall enough to leave free space under the three rows; the second drag is released there.
    w.resize(600, 500);
    w.show();
    assessment::showRules(w.grid, {{S("1"), S("een"), S(""), S("")},
                                   {S("2"), S("twee"), S(""), S("")},
                                   {S("3"), S("drie"), S(""), S("")}});
    // Lets the view finish its layout, since the drag positions come from the cell rectangles.
    QCoreApplication::processEvents();
    // Drags from the middle of a row to a point. The release goes to the widget that got the
    // press, as Qt does while a button is held down. No moves are sent, so the drop must follow
    // from the press and release alone.
    auto drag = [&](int from, QPoint to) {
        QWidget* port = w.gridView->cellViewport(1, from);
        QTest::mousePress(port, Qt::LeftButton, {}, w.gridView->cellRect(1, from).center());
        QTest::mouseRelease(port, Qt::LeftButton, {}, to);
    };
    // Onto the last row: it takes that row's place.
    drag(1, w.gridView->cellRect(1, 3).center());
    // een, twee, drie has become twee, drie, een.
    EXPECT_EQ(w.grid.cell(1, 3), S("een"));
    EXPECT_EQ(w.grid.cell(1, 1), S("twee"));
    // Below the last row: to the end.
    drag(1, QPoint(10, w.gridView->viewport()->height() - 2));
    // Starting from twee, drie, een, the first row moves to the end: drie, een, twee.
    EXPECT_EQ(w.grid.cell(1, 3), S("twee"));
    EXPECT_EQ(w.grid.cell(1, 1), S("drie"));
}

// The picker ends with result 1 after a pick and 2 when closed from its menu; it stays at 0 while
// open.
TEST_F(RulesWindowTest, TheCodePicker) {
    Tf_activiteit w(main);
    w.show();
    DialogScript script;
    script.expectInfo(S("U dient een activiteit te selecteren"));
    QTest::keyClicks(w.Edit1, S("kozijn")); // letter case counts
    EXPECT_EQ(w.ListBox1->count(), 0);
    // Without a hit Return picks nothing: the queued message appears and the result stays 0.
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    EXPECT_EQ(w.result(), 0);
    w.Edit1->clear();
    // This spans the end of the code and the start of the name. It matches because the two are
    // searched as one text, 30.10.00Kozijnen, without the " - " shown after the pick.
    QTest::keyClicks(w.Edit1, S("00Koz"));
    ASSERT_EQ(w.ListBox1->count(), 1);
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(w.Edit1->text(), S("30.10.00 - Kozijnen"));
    EXPECT_TRUE(script.finished());

    Tf_activiteit closed(main);
    closed.show();
    closed.scherm_sluiten_menubutton->trigger();
    EXPECT_EQ(closed.result(), 2);
}

TEST_F(RulesWindowTest, ChangedRulesAreNeverDroppedByAPickOrEscapeWithoutAsking) {
    Tf_beoordelingsregels w(main);
    w.show();
    // Clears the edit first, as the keys would otherwise be added to the text of the previous
    // pick.
    const auto pickCode = [&w](const char* search) {
        w.Edit1->clear();
        QTest::keyClicks(w.Edit1, S(search));
        QTest::keyClick(w.Edit1, Qt::Key_Return);
    };
    // Counts what the database holds, not the grid. A code without stored rules counts as 0.
    const auto ruleCount = [this](const char* code) {
        return assessment::readRules(db.db(), S("A1"), S(code)).value_or(
                   std::vector<AssessmentRule>{}).size();
    };
    pickCode("Kozijnen");
    ASSERT_EQ(w.code(), S("30.10.00"));
    DialogScript script;
    script.expectDialog(typeRule("34", "Vensterbank"));
    w.regel_toevoegen_menubutton->trigger();
    ASSERT_EQ(assessment::rulesOf(w.grid).size(), 2u);

    // Annuleren: the pick is taken back, the changed rules stay.
    script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                     platform::BoxButton::Cancel);
    pickCode("Deuren");
    // The text typed for the search is replaced by the code the rules still belong to.
    EXPECT_EQ(w.Edit1->text(), S("30.10.00 - Kozijnen"));
    ASSERT_EQ(assessment::rulesOf(w.grid).size(), 2u);
    EXPECT_EQ(w.grid.cell(1, 2), S("Vensterbank"));
    // With Cancel as default, pressing Enter on the question keeps the rules.
    EXPECT_EQ(script.boxes().back().defaultButton, platform::BoxButton::Cancel);

    // Ja: stored under the code they belong to before the next is shown.
    script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                     platform::BoxButton::Yes);
    pickCode("Deuren");
    EXPECT_EQ(w.code(), S("30.20.00"));
    // The loaded rule and "Vensterbank", stored under the old code although the new one had
    // already been picked.
    EXPECT_EQ(ruleCount("30.10.00"), 2u);
    EXPECT_EQ(w.grid.cell(1, 1), S("Deur"));

    // Nothing changed since: a pick asks nothing.
    pickCode("Kozijnen");
    EXPECT_EQ(w.code(), S("30.10.00"));

    // Escape and the close box ask too; Nee lets the window go unstored.
    w.regel_verwijderen_menubutton->trigger();
    script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                     platform::BoxButton::Cancel);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                     platform::BoxButton::No);
    w.close();
    EXPECT_FALSE(w.isVisible());
    // The deletion was dropped with the window, so the database still has both rules.
    EXPECT_EQ(ruleCount("30.10.00"), 2u);
    EXPECT_TRUE(script.finished());
}

// "Scherm sluiten" and its toolbar button ask as Escape and the close box do:
// Ja stores the rules under their code, Nee lets them go, Annuleren keeps the
// window with the rules.
TEST_F(RulesWindowTest, EveryWayOutAsksBeforeChangedRulesGo) {
    using platform::BoxButton;
    using testsupport::WayOut;
    const std::vector<AssessmentRule> original{
        {S("30"), S("Stelkozijn hout/staal"), S("4"), S("st")}};
    const auto stored = [this] {
        return assessment::readRules(db.db(), S("A1"), S("30.10.00"))
            .value_or(std::vector<AssessmentRule>{})
            .size();
    };
    // What one answer should lead to: whether the window stays, and how many rules the database
    // then holds for 30.10.00.
    struct Answer {
        BoxButton button;
        bool stays;
        std::size_t stored;
    };
    // Four ways out times three answers: twelve rounds, each with its own window.
    for (const WayOut way :
         {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem, WayOut::ToolButton})
        for (const Answer answer : {Answer{BoxButton::Yes, false, 2}, Answer{BoxButton::No, false, 1},
                                    Answer{BoxButton::Cancel, true, 1}}) {
            SCOPED_TRACE(testing::Message() << testsupport::wayOutName(way) << ", answer "
                                            << static_cast<int>(answer.button));
            // Puts back the single rule, because a round answered with Yes leaves two behind.
            assessment::storeRules(db.db(), S("A1"), S("30.10.00"), original);
            Tf_beoordelingsregels w(main);
            w.show();
            // Keyboard focus and shortcuts work in Qt only in an active window, so wait for that
            // before typing.
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QTest::keyClicks(w.Edit1, S("Kozijnen"));
            QTest::keyClick(w.Edit1, Qt::Key_Return);
            ASSERT_EQ(w.code(), S("30.10.00"));
            DialogScript script;
            script.expectDialog(typeRule("34", "Vensterbank"));
            w.regel_toevoegen_menubutton->trigger();
            ASSERT_EQ(assessment::rulesOf(w.grid).size(), 2u);
            script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), answer.button);
            testsupport::leaveBy(w, way, S("Scherm sluiten"),
                                 w.findChild<QAction*>(S("scherm_sluiten_menubutton")));
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(w.isVisible(), answer.stays);
            // The grid keeps its two rules whatever the answer; only the stored number tells the
            // answers apart.
            EXPECT_EQ(assessment::rulesOf(w.grid).size(), 2u);
            EXPECT_EQ(stored(), answer.stored);
        }
}

// Rules entered before any code is picked are no reason to ask. The pick puts the stored rules of
// the code under them, and the combined list counts as unsaved because the database lacks
// "Dorpel".
TEST_F(RulesWindowTest, RulesTypedBeforeAPickStayForThePickedCode) {
    Tf_beoordelingsregels w(main);
    w.show();
    DialogScript script;
    script.expectDialog(typeRule("35", "Dorpel"));
    w.regel_toevoegen_menubutton->trigger();
    QTest::keyClicks(w.Edit1, S("Kozijnen"));
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    ASSERT_EQ(assessment::rulesOf(w.grid).size(), 2u);
    EXPECT_EQ(w.grid.cell(1, 1), S("Dorpel"));
    EXPECT_EQ(w.grid.cell(1, 2), S("Stelkozijn hout/staal"));
    EXPECT_TRUE(w.hasUnsavedWork());
    EXPECT_TRUE(script.finished());
}

} // namespace
