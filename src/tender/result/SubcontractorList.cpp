/*
 * Lists a project's subcontractors and keeps the choice of who gets a rejection letter. The list
 * grid itself holds that state: a ticked box is a choice, and a row without a box cannot be
 * chosen, being a work package or a subcontractor whose letter went out. fill builds the rows from
 * the project grid; fill and setChecked both end in oneRowPerSubcontractor, so that neither leaves
 * one code ticked twice. markRejected takes the boxes away after a letter was sent.
 */
#include "tender/result/SubcontractorList.h"

#include "project/ProjectGridLayout.h"
#include "project/RowCodes.h"

#include <QSet>
#include <array>

namespace tender {

using platform::StringGrid;
namespace grid = project::layout;

namespace {

// The order must follow the oa constants, because setUp looks a column up by its number. Width 0
// keeps a column's data in the list without showing it.
constexpr std::array<std::pair<const char*, int>, oa::Columns> kColumns{{
    {"", 24},
    {"", 27},
    {"naam + vestigingsplaats", 499},
    {"3 oa_id", 0},
    {"4 status", 0},
    {"5 naam contact", 0},
    {"6 email contact", 0},
    {"7 aktiviteitsregel markering \"X\"", 0},
}};

// The n-th (0-based) "#"-terminated field of a text; a last field without
// its "#" still counts.
QString hashField(const QString& text, int n) {
    // For "a#b#c#", n = 0 gives "a" and n = 2 gives "c"; a field that is not there gives an empty
    // text.
    return text.section(u'#', n, n);
}

} // namespace

void SubcontractorList::setUp(StringGrid& list) {
    list.setColCount(oa::Columns);
    list.setRowCount(2);
    list.setFixedRows(1);
    list.setFixedCols(0);
    for (int col = 0; col < oa::Columns; ++col) {
        list.setCell(col, 0, QString::fromUtf8(kColumns[static_cast<size_t>(col)].first));
        list.setColWidth(col, kColumns[static_cast<size_t>(col)].second);
    }
    list.mergeCells(0, 0, 2, 1);
    list.clearRows(1, 1);
    list.setRowHeight(1, 0);
}

bool SubcontractorList::checkedAtFirst(const QString& status) {
    return status == Assessed || status == Quoted;
}

void SubcontractorList::fill(StringGrid& list, const StringGrid& projectGrid) {
    const StringGrid::UpdateBlock block(list);
    setUp(list);
    // A letter goes to the subcontractor, not to one of its rows: once it
    // went, no row of it can be chosen again.
    QSet<QString> rejected;
    for (int row = grid::FirstDataRow; row < projectGrid.rowCount(); ++row) {
        if (projectGrid.cell(grid::ColName, row).isEmpty())
            break;
        if (projectGrid.cell(grid::ColState, row) == Rejected)
            rejected.insert(projectGrid.cell(grid::ColCode, row));
    }
    // Rows are written only after the first pass is complete: the rejected mark may stand on a
    // later row of a code, and a single pass would already have given its earlier row a box.
    bool first = true;
    for (int row = grid::FirstDataRow; row < projectGrid.rowCount(); ++row) {
        if (projectGrid.cell(grid::ColName, row).isEmpty())
            break;
        const QString code = projectGrid.cell(grid::ColCode, row);
        if (project::RowCodes::isEmail(code))
            continue;
        // The first row takes the blank row 1 that setUp left and later ones are appended; when
        // nothing is written, row 1 stays hidden.
        int at = 1;
        if (first) {
            first = false;
            list.setRowHeight(1, list.defaultRowHeight());
        } else {
            at = list.rowCount();
            list.setRowCount(at + 1);
            list.setRowHeight(at, list.defaultRowHeight());
        }
        // A row without a code is a work package: its title spans three columns and it gets no
        // box, so isChosen is false for it.
        if (code.isEmpty()) {
            list.setCell(oa::Box, at, projectGrid.cell(grid::ColName, row));
            list.mergeCells(oa::Box, at, 3, 1);
            list.setCell(oa::WorkPackage, at, grid::Marked);
            continue;
        }
        const QString st = project::quoteStatus::of(projectGrid, row);
        const QString addressee = projectGrid.cell(grid::ColAddressee, row);
        list.setCell(oa::Name, at, projectGrid.cell(grid::ColName, row).trimmed());
        list.setCell(oa::Code, at, code);
        list.setCell(oa::Contact, at, hashField(addressee, 0));
        list.setCell(oa::Email, at, hashField(addressee, 2));
        list.setCell(oa::Status, at, st);
        list.setImage(oa::Image, at, project::quoteStatus::image(st), Qt::AlignCenter);
        if (!rejected.contains(code))
            list.addCheckBox(oa::Box, at, checkedAtFirst(st));
    }
    oneRowPerSubcontractor(list);
}

void SubcontractorList::oneRowPerSubcontractor(StringGrid& list) {
    QSet<QString> chosen;
    // Walks downwards, so code 40 ticked at rows 2, 5 and 7 stays ticked at row 2 only.
    for (int row = 1; row < list.rowCount(); ++row) {
        if (!isChosen(list, row))
            continue;
        const QString code = list.cell(oa::Code, row);
        if (chosen.contains(code))
            list.setChecked(oa::Box, row, false);
        else
            chosen.insert(code);
    }
}

void SubcontractorList::setChecked(StringGrid& list, const QString& status, bool check) {
    for (int row = 1; row < list.rowCount(); ++row)
        if (list.cell(oa::Status, row) == status && list.hasCheckBox(oa::Box, row))
            list.setChecked(oa::Box, row, check);
    // A subcontractor under several work packages gets one letter.
    oneRowPerSubcontractor(list);
}

bool SubcontractorList::isChosen(const StringGrid& list, int row) {
    return list.hasCheckBox(oa::Box, row) && list.isChecked(oa::Box, row);
}

void SubcontractorList::markRejected(StringGrid& list, int row) {
    // Every row of the subcontractor: its letter went, under whichever work
    // package it stands.
    const QString code = list.cell(oa::Code, row);
    for (int r = 1; r < list.rowCount(); ++r) {
        // The given row is handled even without a code, but an empty code matches no other row;
        // otherwise the work packages would lose the titles they keep in the Box column.
        if (r != row && (code.isEmpty() || list.cell(oa::Code, r) != code))
            continue;
        list.removeCheckBox(oa::Box, r);
        list.setCell(oa::Box, r, QString());
    }
}

} // namespace tender
