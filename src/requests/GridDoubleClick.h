#pragma once

#include "platform/StringGrid.h"

#include <QFlags>
#include <functional>
#include <map>
#include <vector>

namespace requests {

// What a double-click on a project grid can do.
enum class GridAction {
    None, // nothing; used by the rules that only end the handling
    // "Alle activiteiten op tab markeren (Aan/Uit)" for the clicked column
    MarkAttachmentOnAllWorkPackages,
    PriceRequestSheet,       // the price-request sheet of a pricing-sheet e-mail
    SubcontractorMemo,       // the memo window of a subcontractor row
    NotASubcontractorRow,    // "dit is geen onderaannemersregel"
    AddressBookDetails,      // the subcontractor's address-book data
    AllAttachmentsOfAllTabs, // "Alle bijlagen op alle tabs (Aan/Uit)"
    AllAttachmentsOfTab,     // "Alle bijlagen op geselecteerde tab (Aan/Uit)"
    AddPortalSubcontractor,  // add a portal subcontractor to the address book
    CollapseWorkPackage,
    ToggleSelection,              // "S" in column 15, every grid
    OpenPortalSubcontractor,      // `Tf_oa_i`
    OpenAddressBookSubcontractor, // `Tf_oa_e`
    RequestText,                  // `Tf_aanvraag` with Tag 1 (Shift held)
    ShowSentRequest,              // `Tf_aanvraag_tonen`
    MakeRequest,                  // `Tf_aanvraag_maken`: no template linked yet
    ChangeRequest,                // `Tf_aanvraag_wijzigen`
    ChangeWorkPackage,
    AddWorkPackage,
    AddAttachment,
    ChangeAttachment,
    MarkAttachment, // `Tf_s.x_procedure`
};

// The kind of a row, as the double-click tells them apart.
enum class GridRowKind : unsigned {
    Header = 0x1,
    Spare = 0x2,
    WorkPackage = 0x4,
    AddressBookSubcontractor = 0x8,
    PortalSubcontractor = 0x10,
    Email = 0x20,
    Other = 0x40, // a code of no known kind
};
Q_DECLARE_FLAGS(GridRowKinds, GridRowKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridRowKinds)

GridRowKind rowKind(const platform::StringGrid& grid, int row);

// One double-click: where, on which grid, with which keys held. The
// current row is the grid's; a click before the double-click made it the
// clicked row.
struct DoubleClick {
    const platform::StringGrid& grid;
    int col = -1;
    int row = -1;
    int currentRow = -1;
    Qt::KeyboardModifiers modifiers;
};

// One line of the double-click table: when the click matches, the action
// runs, and the handling stops or goes on with the next line.
struct DoubleClickRule {
    const char* what;
    int firstCol = 0;
    int lastCol = INT_MAX;
    enum class Rows { Any, Header, Data, IconRow } rows = Rows::Any;
    // The kinds of the clicked row (of the current row when ofCurrentRow).
    GridRowKinds kinds = GridRowKinds::fromInt(~0u);
    bool ofCurrentRow = false;
    Qt::KeyboardModifiers held = {};                   // all of these must be held
    Qt::KeyboardModifiers notHeld = {};                // none of these may be held
    std::function<bool(const DoubleClick&)> when = {}; // further cells; empty: always
    GridAction action = GridAction::None;
    bool stop = true;

    bool matches(const DoubleClick& click) const;
};

// The double-click of the project grid as one table, read from the top:
// every matching line runs its action; a line that stops ends the handling.
// Actions are filled in by whoever owns the window they open; a line whose
// action has no handler yet does nothing (and still stops when it stops).
class GridDoubleClick {
public:
    using Handler = std::function<void(const DoubleClick&)>;

    static const std::vector<DoubleClickRule>& rules();

    // The actions a double-click runs, in order, without running them.
    static std::vector<GridAction> actionsFor(const DoubleClick& click);

    void setHandler(GridAction action, Handler handler);
    bool hasHandler(GridAction action) const;
    // Runs the matching lines' handlers; the cells are read anew for each
    // line, after the handlers before it.
    void dispatch(const DoubleClick& click) const;

private:
    std::map<GridAction, Handler> handlers_;
};

} // namespace requests
