/*
 * Drives the memo window through its actions, keys and ways of closing, and checks what reaches
 * the grids. Most tests aim a window at its target first: with Tag 0 that is column memo_kolom of
 * the sheet grid in targetGrid, with Tag 1 row memo_rij of the project grids. Then text goes in,
 * the window is left by one route, and the target is read again. Stored text has its own encoded
 * form, so a second window loads it and the plain texts are compared. Expected boxes are put in a
 * DialogScript before the action that raises them.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ListChoice.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "WaysOut.h"

#include "comparison/sheet/ComparisonSheet.h"
#include "comparison/sheet/u_mirror_memo.h"
#include "project/OpenProject.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTest>
#include <gtest/gtest.h>

using namespace comparison;
using namespace testsupport::projectgrid;
using testsupport::FakeMainWindow;
namespace grid = project::layout;

namespace {

class MemoTest : public testing::Test {
protected:
    // Declared before the main window because that window is built from its path; members are
    // built in this order and destroyed in reverse, so the folder outlives its user.
    testsupport::ProgramFolder folder;
    FakeMainWindow main{folder.path()};
    platform::StringGrid cells{20, 12};
};

// In sheet mode a memo of spaces and line breaks counts as no memo: "  \n \n " must leave the cell
// empty, just as "" does.
TEST_F(MemoTest, SheetMemosRoundTripAndBlankMemosAreNone) {
    const struct {
        const char* typed;
        bool stored;
    } cases[] = {{"let op \\ en `", true}, {"  \n \n ", false}, {"", false}};
    for (const auto& c : cases) {
        Tf_mirror_memo memo(main);
        memo.Tag = 0;
        memo.memo_kolom = 14;
        memo.targetGrid = &cells;
        // The old text makes the blank cases meaningful: an empty cell afterwards proves that the
        // memo was erased, not that nothing was written.
        cells.setCell(14, sheet::RowMemo, S("oud"));
        memo.RichEdit2->setPlainText(S(c.typed));
        memo.invoeren_menubutton->trigger();
        EXPECT_EQ(memo.result(), 1);
        const QString stored = cells.cell(14, sheet::RowMemo);
        EXPECT_EQ(!stored.isEmpty(), c.stored) << c.typed;
        // The first case types a backslash, yet none may appear in the cell. Together with the
        // reload below this means the stored form has to express the character differently and
        // still give it back.
        EXPECT_FALSE(stored.contains(u'\\'));
        if (c.stored) {
            Tf_mirror_memo again(main);
            again.loadMemo(stored);
            EXPECT_EQ(again.RichEdit2->toPlainText(), S(c.typed));
        }
    }
}

// The text goes in by setPlainText, without loadMemo and without key presses, and no answer is
// scripted. Result 2 marks leaving without entering, against 1 for "Invoeren", and the cell must
// keep its old text.
TEST_F(MemoTest, ClosingWritesNothing) {
    Tf_mirror_memo memo(main);
    memo.memo_kolom = 14;
    memo.targetGrid = &cells;
    cells.setCell(14, sheet::RowMemo, S("oud"));
    memo.RichEdit2->setPlainText(S("nieuw"));
    memo.scherm_sluiten_menubutton->trigger();
    EXPECT_EQ(memo.result(), 2);
    EXPECT_EQ(cells.cell(14, sheet::RowMemo), S("oud"));
}

TEST_F(MemoTest, EscapeAsksBeforeATypedMemoGoes) {
    Tf_mirror_memo memo(main);
    memo.memo_kolom = 14;
    memo.targetGrid = &cells;
    // Loading an empty memo sets the starting point against which typing counts as a change.
    memo.loadMemo(QString());
    memo.show();
    {
        testsupport::DialogScript none; // nothing typed: Escape just closes
        QTest::keyClick(memo.RichEdit2, Qt::Key_Escape);
        EXPECT_FALSE(memo.isVisible());
    }
    // The same window is shown again, so the first Escape must have left it usable and still
    // regarded as unchanged.
    memo.show();
    QTest::keyClicks(memo.RichEdit2, S("nieuw"));
    testsupport::DialogScript script;
    // The answers are used in order: the Escape below gets Cancel and leaves the window open, the
    // close() after it gets Yes and stores. Swapping them would end the window at the first step.
    script
        .expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                   platform::BoxButton::Cancel)
        .expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), platform::BoxButton::Yes);
    QTest::keyClick(memo.RichEdit2, Qt::Key_Escape);
    EXPECT_TRUE(memo.isVisible());
    memo.close();
    EXPECT_FALSE(memo.isVisible());
    // Yes has to end with the same result as the "Invoeren" action, so a caller cannot tell the
    // two apart.
    EXPECT_EQ(memo.result(), 1);
    Tf_mirror_memo again(main);
    again.loadMemo(cells.cell(14, sheet::RowMemo));
    EXPECT_EQ(again.RichEdit2->toPlainText(), S("nieuw"));
    EXPECT_TRUE(script.finished());
}

// A typed or emptied memo goes by no way out without "wijzigingen opslaan?"
// (Annuleren the default): Ja enters it as "Invoeren" does, so that it is
// there when the memo is opened again; Nee leaves the stored memo as it was;
// Annuleren keeps the window with the text. The window's own close button and
// its item "Sluiten" ask as Escape and the close box do, for a quote column of
// the sheet and for a subcontractor row of the project alike.
TEST_F(MemoTest, EveryWayOutAsksBeforeAChangedMemoGoes) {
    using platform::BoxButton;
    using testsupport::WayOut;
    main.session().open_project_keyno = QStringLiteral("1");
    project::ProjectGrids& grids = main.project().tabgrids;
    grids.grid_aanmaken(QStringLiteral("a"));
    const int sub = addSubcontractor(grids, addWorkPackage(grids, S("22.10.00"), S("Metselwerk")),
                                     S("e12"), S("Jansen"));
    // What each answer must bring about: stays tells whether the window remains visible, stored
    // whether the new text replaces "oud" in the target.
    struct Answer {
        BoxButton button;
        bool stays;
        bool stored;
    };
    // 2 targets x 2 kinds of change x 4 ways out x 3 answers make 48 rounds, each with its own
    // window; the trace below tells which one failed.
    for (const int tag : {0, 1})
        for (const bool emptied : {false, true})
            for (const WayOut way : {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem,
                                     WayOut::ToolButton})
                for (const Answer answer : {Answer{BoxButton::Yes, false, true},
                                            Answer{BoxButton::No, false, false},
                                            Answer{BoxButton::Cancel, true, false}}) {
                    SCOPED_TRACE(testing::Message()
                                 << "tag " << tag << (emptied ? " emptied, " : " typed, ")
                                 << testsupport::wayOutName(way) << ", answer "
                                 << static_cast<int>(answer.button));
                    // Both targets are set back in each round, since a Yes in an earlier round has
                    // overwritten one of them.
                    cells.setCell(14, sheet::RowMemo, S("oud"));
                    grids.setCell(grid::ColMemo, sub, S("oud"));
                    // Reads the target afresh at each call, so the same lambda serves for loading
                    // before the change and for checking after it. For the subcontractor row it
                    // looks at the first project grid.
                    const auto stored = [&] {
                        return tag == 0 ? cells.cell(14, sheet::RowMemo)
                                        : grids.grids().front()->cell(grid::ColMemo, sub);
                    };
                    Tf_mirror_memo memo(main);
                    memo.Tag = tag;
                    memo.memo_kolom = 14;
                    memo.memo_rij = sub;
                    memo.targetGrid = &cells;
                    memo.loadMemo(stored());
                    memo.show();
                    memo.activateWindow();
                    // Focus and key handling depend on the window being active, so the round stops
                    // here if the platform does not activate it.
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
                    memo.RichEdit2->setFocus();
                    ASSERT_EQ(QApplication::focusWidget(), memo.RichEdit2);
                    if (emptied) {
                        memo.leegmaken_menubutton->trigger();
                    } else {
                        // The cursor goes to the end first, so that "oud" plus " en nieuw" gives
                        // "oud en nieuw"; typed at the start it would give " en nieuwoud".
                        QTest::keyClick(memo.RichEdit2, Qt::Key_End, Qt::ControlModifier);
                        QTest::keyClicks(memo.RichEdit2, S(" en nieuw"));
                    }
                    const QString text = emptied ? QString() : S("oud en nieuw");
                    ASSERT_EQ(memo.RichEdit2->toPlainText(), text);
                    testsupport::DialogScript script;
                    script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                                     answer.button);
                    testsupport::leaveBy(memo, way, S("Sluiten"),
                                         memo.scherm_sluiten_menubutton);
                    EXPECT_TRUE(script.finished());
                    ASSERT_FALSE(script.boxes().empty());
                    // Cancel must be the default also in rounds answered with Yes or No, so that a
                    // careless Enter loses nothing.
                    EXPECT_EQ(script.boxes().front().defaultButton, BoxButton::Cancel);
                    EXPECT_EQ(memo.isVisible(), answer.stays);
                    EXPECT_EQ(memo.RichEdit2->toPlainText(), text);
                    // Hidden rather than closed: closing would ask again about the same change,
                    // and the script has no answer left.
                    if (answer.stays)
                        memo.hide();
                    Tf_mirror_memo reopened(main);
                    reopened.loadMemo(stored());
                    // Emptying is a change like any other: after Yes the reopened memo is empty,
                    // while after No or Cancel it reads "oud" again.
                    EXPECT_EQ(reopened.RichEdit2->toPlainText(),
                              answer.stored ? text : S("oud"));
                }
}

// Without a change, every way out closes at once.
TEST_F(MemoTest, AnUnchangedMemoClosesWithoutAQuestion) {
    using testsupport::WayOut;
    for (const WayOut way :
         {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem, WayOut::ToolButton}) {
        SCOPED_TRACE(testsupport::wayOutName(way));
        cells.setCell(14, sheet::RowMemo, S("oud"));
        Tf_mirror_memo memo(main);
        memo.memo_kolom = 14;
        memo.targetGrid = &cells;
        memo.loadMemo(S("oud"));
        memo.show();
        memo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
        memo.RichEdit2->setFocus();
        // Holds no expectations; it is there to record boxes, and an empty list proves that no
        // question came.
        testsupport::DialogScript none;
        testsupport::leaveBy(memo, way, S("Sluiten"), memo.scherm_sluiten_menubutton);
        EXPECT_TRUE(none.boxes().empty());
        EXPECT_FALSE(memo.isVisible());
        EXPECT_EQ(cells.cell(14, sheet::RowMemo), S("oud"));
    }
}

TEST_F(MemoTest, ASubcontractorRowMemoGoesToEveryGrid) {
    main.session().open_project_keyno = QStringLiteral("1");
    project::ProjectGrids& grids = main.project().tabgrids;
    // Both grids exist before the rows are added, and the row number returned for the
    // subcontractor is then used in each of them.
    grids.grid_aanmaken(QStringLiteral("a"));
    grids.grid_aanmaken(QStringLiteral("b"));
    const int wp = addWorkPackage(grids, S("22.10.00"), S("Metselwerk"));
    const int sub = addSubcontractor(grids, wp, S("e12"), S("Jansen"));
    Tf_mirror_memo memo(main);
    memo.Tag = 1;
    memo.memo_rij = sub;
    memo.RichEdit2->setPlainText(S("  ")); // kept: this mode tests untrimmed
    memo.invoeren_menubutton->trigger();
    for (platform::StringGrid* g : grids.grids())
        EXPECT_FALSE(g->cell(grid::ColMemo, sub).isEmpty());
    // The main window is refreshed once for the whole command, not once per grid. The count is
    // taken before the second window below enters its memo.
    EXPECT_EQ(main.refreshes, 1);
    // An untouched editor gives the empty text, which must clear in both grids what the first
    // window stored. Emptiness is thus the one case without a memo here, unlike in the sheet,
    // where blanks count as well.
    Tf_mirror_memo empty(main);
    empty.Tag = 1;
    empty.memo_rij = sub;
    empty.invoeren_menubutton->trigger();
    for (platform::StringGrid* g : grids.grids())
        EXPECT_TRUE(g->cell(grid::ColMemo, sub).isEmpty());
}

// A font or size taken from the opened list, by keys or by a click, is the
// format of what is typed next, and the keys go back to the memo: "Lat"
// typed after the choice is text, not a search in the list.
TEST_F(MemoTest, AFontOrSizeTakenFromTheOpenedListGivesTheKeysBackToTheMemo) {
    using testsupport::FormatList;
    using testsupport::Take;
    for (const FormatList kind : {FormatList::Font, FormatList::Size}) {
        // Each of the four combinations gets a new window, so a font or size chosen in one round
        // cannot influence the next.
        for (const Take take : {Take::ByKeys, Take::ByClick}) {
            Tf_mirror_memo memo(main);
            memo.memo_kolom = 14;
            memo.targetGrid = &cells;
            memo.loadMemo(QString());
            memo.show();
            memo.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
            QComboBox& list = kind == FormatList::Font
                                  ? static_cast<QComboBox&>(*memo.font_combobox)
                                  : *memo.size_combobox;
            testsupport::expectTypingGoesOnAfterAChoice(*memo.RichEdit2, list, kind, take);
        }
    }
}

// Builds its own folder and main window instead of using the fixture, as no sheet grid is
// involved: the memo goes from window to window through storedMemo and loadMemo.
TEST(MirrorMemoTools, FontListsStartAtArialTenAndBulletsSurviveTheStoredForm) {
    testsupport::ProgramFolder folder;
    FakeMainWindow main{folder.path()};
    Tf_mirror_memo memo(main);
    memo.show();
    EXPECT_EQ(memo.size_combobox->currentText(), S("10"));
    EXPECT_EQ(memo.size_combobox->count(), 19);
    // The list and the editor must agree from the start; otherwise the size shown would differ
    // from that of the first typed text.
    EXPECT_EQ(memo.RichEdit2->currentFont().pointSize(), 10);
    memo.RichEdit2->setPlainText(S("steigers\nafvoer"));
    memo.RichEdit2->selectAll();
    memo.opsomming_menubutton->trigger();
    // Checks the first paragraph here and the last one after reloading, so the bullets must cover
    // the whole selection and also survive encoding.
    ASSERT_NE(memo.RichEdit2->document()->firstBlock().textList(), nullptr);
    const QString stored = memo.storedMemo();
    Tf_mirror_memo again(main);
    again.loadMemo(stored);
    EXPECT_EQ(again.RichEdit2->toPlainText(), S("steigers\nafvoer"));
    EXPECT_NE(again.RichEdit2->document()->lastBlock().textList(), nullptr);
    // Off again for the whole selection.
    memo.RichEdit2->selectAll();
    // The same action works as a switch: on a selection that already has bullets it removes them,
    // from the first paragraph to the last.
    memo.opsomming_menubutton->trigger();
    EXPECT_EQ(memo.RichEdit2->document()->firstBlock().textList(), nullptr);
    EXPECT_EQ(memo.RichEdit2->document()->lastBlock().textList(), nullptr);
    // The clipboard commands work on the memo.
    memo.RichEdit2->selectAll();
    memo.RichEdit2->cut();
    EXPECT_TRUE(memo.RichEdit2->toPlainText().isEmpty());
    // One undo must bring back everything that the cut removed.
    memo.RichEdit2->undo();
    EXPECT_EQ(memo.RichEdit2->toPlainText(), S("steigers\nafvoer"));
}

} // namespace
