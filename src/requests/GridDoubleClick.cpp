/*
 * Turns a double-click on the grid into actions by walking an ordered table of rules. rowKind
 * classifies a row, DoubleClickRule::matches tests a click against one rule, and makeRules builds
 * the table. actionsFor lists the actions of a click, while dispatch calls the handlers registered
 * through setHandler; both start at the top and end at the first matching rule whose stop is set.
 * The order of the rules is therefore part of the behaviour.
 */
#include "requests/GridDoubleClick.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/RowCodes.h"

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;
using Grid = platform::StringGrid;
using K = GridRowKind;
using Rows = DoubleClickRule::Rows;

// Rows before FirstDataRow are headers, whatever their cells hold. After that the code decides,
// and its tests run in a fixed order: a code that met two of them would take the first kind.
GridRowKind rowKind(const Grid& grid, int row) {
    if (row < FirstDataRow)
        return K::Header;
    const QString code = Rules::code(grid, row);
    // Without a code the name alone separates the two kinds, and it is not trimmed: a name of one
    // space still makes a WorkPackage.
    if (code.isEmpty())
        return grid.cell(ColName, row).isEmpty() ? K::Spare : K::WorkPackage;
    if (project::RowCodes::isAddressBook(code))
        return K::AddressBookSubcontractor;
    if (project::RowCodes::isPortal(code))
        return K::PortalSubcontractor;
    if (project::RowCodes::isEmail(code))
        return K::Email;
    return K::Other;
}

// All parts of the rule must agree. The rule's own condition runs last, so it only sees clicks
// whose column, row area, row kind and modifiers already fit.
bool DoubleClickRule::matches(const DoubleClick& click) const {
    if (click.col < firstCol || click.col > lastCol)
        return false;
    switch (rows) {
    case Rows::Any:
        break;
    case Rows::Header:
        if (click.row >= FirstDataRow)
            return false;
        break;
    case Rows::Data:
        if (click.row < FirstDataRow)
            return false;
        break;
    case Rows::IconRow:
        if (click.row != RowAllMarkedIcon)
            return false;
        break;
    }
    // The row area above is judged on the clicked row, but the kind may come from the current one.
    // With ofCurrentRow set, a click on row 9 while row 12 is current is tested on the kind of row
    // 12.
    if (!kinds.testFlag(rowKind(click.grid, ofCurrentRow ? click.currentRow : click.row)))
        return false;
    // Modifiers outside both sets are ignored: a rule that holds Ctrl also matches Ctrl with
    // Shift, unless Shift is in its notHeld.
    if ((click.modifiers & held) != held || (click.modifiers & notHeld))
        return false;
    return !when || when(click);
}

namespace {

constexpr GridRowKinds Subcontractors = K::AddressBookSubcontractor | K::PortalSubcontractor;
// Together with WithoutCode this covers the kinds that rowKind gives to data rows; Header is in
// neither.
constexpr GridRowKinds WithCode = Subcontractors | K::Email | K::Other;
constexpr GridRowKinds WithoutCode = K::WorkPackage | K::Spare;

QString cellOf(const DoubleClick& click, int col, int row) {
    return click.grid.cell(col, row);
}

// Cells with only spaces count as empty here, unlike in rowKind. A row without a code whose name
// is one space, with the other two cells blank, is a WorkPackage there but fails this test, so a
// click on its name passes over ChangeWorkPackage and reaches AddWorkPackage.
bool anyOf5To7(const DoubleClick& click, int row) {
    for (int col : {ColWpCode, ColName, ColMailText})
        if (!cellOf(click, col, row).trimmed().isEmpty())
            return true;
    return false;
}

std::vector<DoubleClickRule> makeRules() {
    // Leaves the attachment columns open to the right, since no column number can exceed it.
    const int last = INT_MAX;
    // Reads the current row, not the clicked one, to match the ofCurrentRow rule that uses it.
    // That rule's condition keeps its own copy, so it stays usable after makeRules returns.
    const auto stateOfCurrent = [](const DoubleClick& c) {
        return project::RowCodes::mailState(Rules::code(c.grid, c.currentRow));
    };
    // Narrow rules stand before the wider ones they overlap with. For a request in ColName the
    // order is Shift held, sent or downloaded, name "?", and last any other request; with
    // ChangeRequest first, the others would come too late. Rules with stop = false let the same
    // click go on to later rules.
    return {
        {.what = "a lapsed attachment",
         .when =
             [](const DoubleClick& c) {
                 return Rules::isLapsed(c.grid, c.col);
             }},
        {.what = "the marker under an attachment",
         .firstCol = FirstAttachmentCol,
         .rows = Rows::IconRow,
         .action = GridAction::MarkAttachmentOnAllWorkPackages},
        {.what = "the icon row", .firstCol = 9, .rows = Rows::IconRow},
        {.what = "the price request of a pricing-sheet mail",
         .firstCol = ColStatusIcon,
         .lastCol = ColStatusIcon,
         .rows = Rows::Data,
         .kinds = K::Email,
         .when = [](const DoubleClick& c) { return !cellOf(c, ColState, c.row).isEmpty(); },
         .action = GridAction::PriceRequestSheet,
         .stop = false},
        {.what = "the memo of a subcontractor",
         .firstCol = ColStatusIcon,
         .lastCol = ColStatusIcon,
         .rows = Rows::Data,
         .kinds = Subcontractors,
         .action = GridAction::SubcontractorMemo,
         .stop = false},
        {.what = "a memo on a row of no known kind",
         .firstCol = ColStatusIcon,
         .lastCol = ColStatusIcon,
         .rows = Rows::Data,
         .kinds = K::Other,
         .action = GridAction::NotASubcontractorRow,
         .stop = false},
        {.what = "the header of the fixed columns", .lastCol = 8, .rows = Rows::Header},
        {.what = "the address-book details",
         .firstCol = ColDetails,
         .lastCol = ColDetails,
         .rows = Rows::Data,
         .kinds = WithCode,
         .when =
             [](const DoubleClick& c) {
                 // A row without a usable key has no details to open. The Unknown key of a portal
                 // subcontractor is picked up by the AddPortalSubcontractor rule instead, in
                 // another column.
                 const QString key = cellOf(c, ColAddressKey, c.row);
                 return !key.isEmpty() && key != Unknown;
             },
         .action = GridAction::AddressBookDetails,
         .stop = false},
        {.what = "all attachments of all tabs",
         .firstCol = ColDetails,
         .lastCol = ColDetails,
         .rows = Rows::Data,
         .kinds = WithoutCode,
         .held = Qt::ControlModifier,
         .action = GridAction::AllAttachmentsOfAllTabs,
         .stop = false},
        {.what = "all attachments of the tab",
         .firstCol = ColDetails,
         .lastCol = ColDetails,
         .rows = Rows::Data,
         .kinds = WithoutCode,
         .notHeld = Qt::ControlModifier,
         .action = GridAction::AllAttachmentsOfTab,
         .stop = false},
        {.what = "a portal subcontractor not in the address book",
         .firstCol = ColSelect,
         .lastCol = ColSelect,
         .rows = Rows::Data,
         .kinds = K::PortalSubcontractor,
         .when = [](const DoubleClick& c) { return cellOf(c, ColAddressKey, c.row) == Unknown; },
         .action = GridAction::AddPortalSubcontractor,
         .stop = false},
        {.what = "the collapse control",
         .firstCol = ColMark,
         .lastCol = ColMark,
         .rows = Rows::Data,
         .kinds = K::WorkPackage,
         .action = GridAction::CollapseWorkPackage,
         .stop = false},
        // Only data rows: column 15 of the header rows lies in the merged
        // block of the tab's send method.
        {.what = "the selection mark",
         .rows = Rows::Data,
         .held = Qt::ControlModifier,
         .action = GridAction::ToggleSelection},
        {.what = "a portal subcontractor",
         .firstCol = ColName,
         .lastCol = ColName,
         .kinds = K::PortalSubcontractor,
         .ofCurrentRow = true,
         .action = GridAction::OpenPortalSubcontractor},
        {.what = "an address-book subcontractor",
         .firstCol = ColName,
         .lastCol = ColName,
         .kinds = K::AddressBookSubcontractor,
         .ofCurrentRow = true,
         .action = GridAction::OpenAddressBookSubcontractor},
        {.what = "a request text, Shift held",
         .firstCol = ColName,
         .lastCol = ColName,
         .kinds = K::Email,
         .ofCurrentRow = true,
         .held = Qt::ShiftModifier,
         .action = GridAction::RequestText},
        {.what = "a sent or downloaded request",
         .firstCol = ColName,
         .lastCol = ColName,
         .kinds = K::Email,
         .ofCurrentRow = true,
         .when =
             [stateOfCurrent](const DoubleClick& c) {
                 // A request in any other state fails here and is left to the two request rules
                 // that follow.
                 const QChar state = stateOfCurrent(c);
                 return state == project::RowCodes::Sent || state == project::RowCodes::Downloaded;
             },
         .action = GridAction::ShowSentRequest},
        {.what = "a request without a template",
         .firstCol = ColName,
         .lastCol = ColName,
         .kinds = K::Email,
         .ofCurrentRow = true,
         .when =
             [](const DoubleClick& c) {
                 return cellOf(c, ColName, c.currentRow).trimmed() == QLatin1String("?");
             },
         .action = GridAction::MakeRequest},
        {.what = "a request",
         .firstCol = ColName,
         .lastCol = ColName,
         .kinds = K::Email,
         .ofCurrentRow = true,
         .action = GridAction::ChangeRequest},
        {.what = "a work package",
         .firstCol = ColName,
         .lastCol = ColName,
         .kinds = WithoutCode,
         .ofCurrentRow = true,
         .when = [](const DoubleClick& c) { return anyOf5To7(c, c.currentRow); },
         .action = GridAction::ChangeWorkPackage},
        {.what = "a free row",
         .firstCol = ColName,
         .lastCol = ColName,
         .kinds = WithoutCode,
         .ofCurrentRow = true,
         .action = GridAction::AddWorkPackage},
        {.what = "column 6 elsewhere", .firstCol = ColName, .lastCol = ColName},
        // Columns 9 to 18 of the header rows lie in the merged block: only
        // attachment columns have headers to fill.
        {.what = "a free attachment column",
         .firstCol = FirstAttachmentCol,
         .rows = Rows::Header,
         .when = [](const DoubleClick& c) { return cellOf(c, c.col, RowDescription).isEmpty(); },
         .action = GridAction::AddAttachment},
        {.what = "an attachment",
         .firstCol = FirstAttachmentCol,
         .rows = Rows::Header,
         .action = GridAction::ChangeAttachment},
        {.what = "the mark of an attachment",
         .firstCol = FirstAttachmentCol,
         .lastCol = last,
         .rows = Rows::Data,
         .when =
             [](const DoubleClick& c) {
                 // A mark needs both sides: a row with some text in its work package cells and a
                 // column whose header has a description.
                 return anyOf5To7(c, c.row) && !cellOf(c, c.col, RowDescription).isEmpty();
             },
         .action = GridAction::MarkAttachment},
    };
}

} // namespace

const std::vector<DoubleClickRule>& GridDoubleClick::rules() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<DoubleClickRule> table = makeRules();
    return table;
}

std::vector<GridAction> GridDoubleClick::actionsFor(const DoubleClick& click) {
    std::vector<GridAction> actions;
    if (click.col < 0 || click.row < 0)
        return actions;
    for (const DoubleClickRule& rule : rules()) {
        if (!rule.matches(click))
            continue;
        // A rule without an action adds nothing to the list, but it can still end the walk below.
        if (rule.action != GridAction::None)
            actions.push_back(rule.action);
        if (rule.stop)
            break;
    }
    return actions;
}

void GridDoubleClick::setHandler(GridAction action, Handler handler) {
    // Replaces an earlier handler of the same action, so each action has at most one.
    handlers_[action] = std::move(handler);
}

bool GridDoubleClick::hasHandler(GridAction action) const {
    const auto it = handlers_.find(action);
    // An entry that holds an empty function counts as no handler, the same test that dispatch
    // makes before calling.
    return it != handlers_.end() && it->second;
}

void GridDoubleClick::dispatch(const DoubleClick& click) const {
    // The clicked cell must exist in the grid, because the rules read cells at that position.
    if (click.col < 0 || click.row < 0 || click.col >= click.grid.colCount() ||
        click.row >= click.grid.rowCount())
        return;
    // Each rule is matched only after the handlers of earlier rules have returned, so this walk
    // does not work from a list made beforehand as actionsFor gives.
    for (const DoubleClickRule& rule : rules()) {
        if (!rule.matches(click))
            continue;
        if (const auto it = handlers_.find(rule.action); it != handlers_.end() && it->second)
            it->second(click);
        // Applies whether or not a handler ran: a matching rule without one still keeps the click
        // from the rules after it.
        if (rule.stop)
            break;
    }
}

} // namespace requests
