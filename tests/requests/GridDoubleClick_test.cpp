/*
 * Checks which actions GridDoubleClick derives from a double-click and how it runs them. The
 * fixture builds one tab whose rows each stand for a case, keeps their row numbers under short
 * keys, and packs column, row, current row and modifier keys into a DoubleClick. The first tests
 * call actionsFor, which answers with an ordered list of actions and needs no handlers. The later
 * ones register handlers and go through dispatch, looking at the effects on the cells and on
 * counters.
 */
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "requests/GridDoubleClick.h"

#include <gtest/gtest.h>
#include <map>

using namespace project;
using namespace requests;
using namespace project::layout;
using namespace testsupport::projectgrid;
using platform::StringGrid;
using A = GridAction;

namespace {

// Gives failure messages a readable action. The switch has no default, so a compiler that warns
// about unhandled enumerators can point at one added later; until it has a case here it prints as
// "?".
const char* name(GridAction action) {
    switch (action) {
    case A::None:
        return "None";
    case A::MarkAttachmentOnAllWorkPackages:
        return "MarkAttachmentOnAllWorkPackages";
    case A::PriceRequestSheet:
        return "PriceRequestSheet";
    case A::SubcontractorMemo:
        return "SubcontractorMemo";
    case A::NotASubcontractorRow:
        return "NotASubcontractorRow";
    case A::AddressBookDetails:
        return "AddressBookDetails";
    case A::AllAttachmentsOfAllTabs:
        return "AllAttachmentsOfAllTabs";
    case A::AllAttachmentsOfTab:
        return "AllAttachmentsOfTab";
    case A::AddPortalSubcontractor:
        return "AddPortalSubcontractor";
    case A::CollapseWorkPackage:
        return "CollapseWorkPackage";
    case A::ToggleSelection:
        return "ToggleSelection";
    case A::OpenPortalSubcontractor:
        return "OpenPortalSubcontractor";
    case A::OpenAddressBookSubcontractor:
        return "OpenAddressBookSubcontractor";
    case A::RequestText:
        return "RequestText";
    case A::ShowSentRequest:
        return "ShowSentRequest";
    case A::MakeRequest:
        return "MakeRequest";
    case A::ChangeRequest:
        return "ChangeRequest";
    case A::ChangeWorkPackage:
        return "ChangeWorkPackage";
    case A::AddWorkPackage:
        return "AddWorkPackage";
    case A::AddAttachment:
        return "AddAttachment";
    case A::ChangeAttachment:
        return "ChangeAttachment";
    case A::MarkAttachment:
        return "MarkAttachment";
    }
    return "?";
}

// Joins the actions with single blanks in the order given, so comparing two results also compares
// the order. An empty list becomes "-", which keeps "no action" visible in a failure.
std::string names(const std::vector<GridAction>& actions) {
    std::string text;
    for (GridAction action : actions)
        text += std::string(text.empty() ? "" : " ") + name(action);
    return text.empty() ? "-" : text;
}

// One tab ("tekeningen") with attachment 19 in use, 20 lapsed, 21 free, and
// a work package with every kind of row under it.
class GridDoubleClickTest : public testing::Test {
protected:
    ProjectGrids grids{FullHd};
    // Row numbers by the name of the case. They hold as long as a test inserts or removes no rows
    // after SetUp.
    std::map<std::string, int> rows;

    void SetUp() override {
        grids.grid_aanmaken(S("tekeningen"));
        StringGrid& g = grid();
        describeAttachment(g, 19, S("plattegrond"));
        describeAttachment(g, 20, S("gevels"));
        // Attachment 20 has a description like 19 and differs by this cell alone. Column 21 gets
        // no description at all, which makes it the free one.
        g.setCell(20, RowLapsed, S("vervallen"));
        const int wp = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
        const int e12 = addSubcontractor(grids, wp, S("e12"), S("Bakker - Delft"));
        // The sent and the unsent e-mail carry the same attachment text and differ in their code:
        // without modifiers column 6 shows the first and changes the second.
        const int sent = addEmail(grids, e12, S("abv"), S(",1-19,"));
        const int unsent = addEmail(grids, e12, S("abo"), S(",1-19,"));
        const int noTemplate = addEmail(grids, e12, S("alo"));
        // Overwrites the name that addEmail gave the row with 17 blanks and a question mark.
        // Column 6 then expects MakeRequest here, where the row "unsent" gives ChangeRequest.
        grids.setCell(ColName, noTemplate, QString(17, u' ') + S("?"));
        const int priceRequest = addEmail(grids, e12, S("alv"), {}, S("afprijsstaat"));
        grids.setCell(ColState, priceRequest, S("1~1~kode\r\n"));
        const int i7 = addSubcontractor(grids, wp, S("i7"), S("Portaal - Ede"));
        // With this key column 17 yields nothing for i7, while the same column on e12 opens the
        // address book details.
        grids.setCell(ColAddressKey, i7, S("onbekend"));
        const int downloaded = addEmail(grids, i7, S("abg"));
        // Filled after the last row is added, because "spare" is the end of the used rows and
        // would otherwise be the number of a row still to come.
        rows = {{"wp", wp},
                {"e12", e12},
                {"sent", sent},
                {"unsent", unsent},
                {"noTemplate", noTemplate},
                {"priceRequest", priceRequest},
                {"i7", i7},
                {"downloaded", downloaded},
                {"spare", ProjectGridRules::usedRowsEnd(g)}};
        // A fatal failure in SetUp keeps the test body from running, so no test judges clicks on a
        // grid that was built wrongly.
        ASSERT_TRUE(testsupport::gridsAreConsistent(grids));
    }

    StringGrid& grid() { return grids.first(); }
    // Looks the text up as a key first and reads it as a number only when that fails: "wp" gives
    // the stored row, "9" gives 9. A key must be spelled as in the map, since atoi makes 0 of text
    // that does not start with a number.
    int row(const char* key) {
        if (const auto it = rows.find(key); it != rows.end())
            return it->second;
        return std::atoi(key); // a header row by its number
    }
    // Without a fourth argument the clicked row is also the current one, as after a real click.
    // The default of -1 can serve as the mark for this because rows count from 0.
    DoubleClick click(int col, int r, Qt::KeyboardModifiers modifiers = {}, int current = -1) {
        return DoubleClick{grid(), col, r, current < 0 ? r : current, modifiers};
    }
};

// Each line is one cell with its keys and the full list expected, so an extra action fails as much
// as a missing one. Cells that differ in one respect stand close together: column 2 on "wp"
// collapses, with Ctrl it also toggles the selection, and on "e12" it does nothing.
TEST_F(GridDoubleClickTest, TheTableFromCellKindAndKeysToActions) {
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    struct Case {
        int col;
        const char* row;
        Qt::KeyboardModifiers modifiers;
        // In the order they are to run: Ctrl on column 14 of "e12" gives the memo first and the
        // selection after it.
        std::vector<GridAction> actions;
    } cases[] = {
        {-1, "wp", none, {}},
        {19, "9", none, {A::MarkAttachmentOnAllWorkPackages}},
        {20, "9", none, {}}, // lapsed: nothing anywhere in the column
        {20, "6", none, {}},
        {20, "wp", none, {}},
        {10, "9", none, {}},
        {14, "priceRequest", none, {A::PriceRequestSheet}},
        {14, "unsent", none, {}},
        {14, "e12", none, {A::SubcontractorMemo}},
        {14, "e12", ctrl, {A::SubcontractorMemo, A::ToggleSelection}},
        {14, "i7", none, {A::SubcontractorMemo}},
        {5, "7", none, {}},
        {2, "6", ctrl, {}},
        {17, "e12", none, {A::AddressBookDetails}},
        {17, "i7", none, {}}, // "onbekend"
        {17, "wp", none, {A::AllAttachmentsOfTab}},
        {17, "wp", ctrl, {A::AllAttachmentsOfAllTabs, A::ToggleSelection}},
        {15, "i7", none, {A::AddPortalSubcontractor}},
        {15, "e12", none, {}},
        {2, "wp", none, {A::CollapseWorkPackage}},
        {2, "wp", ctrl, {A::CollapseWorkPackage, A::ToggleSelection}},
        {2, "e12", none, {}},
        {6, "i7", none, {A::OpenPortalSubcontractor}},
        {6, "e12", none, {A::OpenAddressBookSubcontractor}},
        {6, "unsent", shift, {A::RequestText}},
        {6, "sent", shift, {A::RequestText}},
        {6, "sent", none, {A::ShowSentRequest}},
        {6, "downloaded", none, {A::ShowSentRequest}},
        {6, "noTemplate", none, {A::MakeRequest}},
        {6, "unsent", none, {A::ChangeRequest}},
        {6, "priceRequest", none, {A::ShowSentRequest}}, // "alve": sent
        {6, "wp", none, {A::ChangeWorkPackage}},
        {6, "spare", none, {A::AddWorkPackage}},
        {6, "wp", ctrl, {A::ToggleSelection}},
        {19, "6", none, {A::ChangeAttachment}},
        {19, "8", none, {A::ChangeAttachment}},
        {21, "6", none, {A::AddAttachment}},
        {21, "5", none, {A::AddAttachment}},
        {12, "6", none, {}}, // inside the tab's merged header block
        {19, "wp", none, {A::MarkAttachment}},
        {19, "e12", none, {A::MarkAttachment}}, // which refuses rows with a code
        {21, "wp", none, {}},                   // the attachment is not in use
        {19, "spare", none, {}},
        {19, "wp", ctrl, {A::ToggleSelection}},
    };
    for (const Case& c : cases) {
        const std::vector<GridAction> got =
            GridDoubleClick::actionsFor(click(c.col, row(c.row), c.modifiers));
        // The modifiers are printed as Qt's flag value: 0 for none, 33554432 for Shift and
        // 67108864 for Ctrl.
        EXPECT_EQ(names(got), names(c.actions))
            << "column " << c.col << ", row " << c.row << ", modifiers " << c.modifiers.toInt();
    }
}

TEST_F(GridDoubleClickTest, Column6GoesByTheCurrentRow) {
    // The click before the double-click makes the clicked row current; the
    // rule reads the current row as the grid has it.
    EXPECT_EQ(names(GridDoubleClick::actionsFor(click(6, row("wp"), {}, row("e12")))),
              names({A::OpenAddressBookSubcontractor}));
}

TEST_F(GridDoubleClickTest, ARowOfNoKnownKindSaysItIsNoSubcontractor) {
    // Only the first letter of the code changes, from i to x. Column 14 gave SubcontractorMemo for
    // this row before, so the kind of row is read from the code at the time of the click.
    grids.setCell(ColCode, row("i7"), S("x7"));
    EXPECT_EQ(names(GridDoubleClick::actionsFor(click(14, row("i7")))),
              names({A::NotASubcontractorRow}));
}

TEST_F(GridDoubleClickTest, HandlersRunInTableOrderOnTheCellsAsTheEarlierOnesLeftThem) {
    GridDoubleClick table;
    std::vector<std::string> ran;
    // Writes the state cell so that the next handler has something to find. It goes through grids,
    // not through the grid in the click, and the consistency check at the end covers that write.
    table.setHandler(A::CollapseWorkPackage, [&](const DoubleClick& c) {
        ran.push_back("collapse");
        grids.setCell(ColState, c.row, S("1"));
    });
    // Puts the state it reads into the log. "select:1" can only appear if the collapse handler ran
    // earlier and its change was visible here.
    table.setHandler(A::ToggleSelection, [&](const DoubleClick& c) {
        ran.push_back("select:" + grids.first().cell(ColState, c.row).toStdString());
    });
    // Ctrl on column 2 of a work package is used because the table gives two actions for it,
    // CollapseWorkPackage and then ToggleSelection.
    table.dispatch(click(2, row("wp"), Qt::ControlModifier));
    EXPECT_EQ(ran, (std::vector<std::string>{"collapse", "select:1"}));
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));
}

TEST_F(GridDoubleClickTest, ALineWithoutAHandlerDoesNothingAndStillStops) {
    GridDoubleClick table;
    int marks = 0;
    // The one handler in this table, so the counter rises only when a click leads to
    // MarkAttachment.
    table.setHandler(A::MarkAttachment, [&](const DoubleClick&) { ++marks; });
    EXPECT_FALSE(table.hasHandler(A::AddWorkPackage));
    // The free row's line has no handler: nothing runs, and the line after
    // it is not reached.
    table.dispatch(click(6, row("spare")));
    // The same table still serves the next click: column 19 on the work package reaches the
    // handler and brings the counter to 1.
    table.dispatch(click(19, row("wp")));
    EXPECT_EQ(marks, 1);
    // Clicks outside the grid are ignored.
    table.dispatch(click(500, row("wp")));
    // The first click lies outside by its column, this one by its row. Column 19 would mark on a
    // work package row, so the unchanged counter shows that the row is checked too.
    table.dispatch(click(19, 5000));
    EXPECT_EQ(marks, 1);
}

} // namespace
