/*
 * Checks and carries out edits on the work-package rows of the project grids: adding, changing,
 * deleting, sorting and marking attachments in bulk. A row index stands for the same row in every
 * grid, so a row found in one is used on the others. add, change and remove do not call the
 * refusal methods, so the caller asks those first; sort and the three click commands check for
 * themselves. Marks on single cells go through marking_, while bulk marks are texts in
 * ColAttachments for a row and in RowAllMarked for a column.
 */
#include "requests/WorkPackageRules.h"

#include "platform/Database.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"
#include "requests/EmailRows.h"

#include <algorithm>
#include <vector>

namespace requests {

using namespace project::layout;
using project::ProjectGridRules;
using project::RowCodes;
using UpdateBlock = project::ProjectGrids::UpdateBlock;

namespace {

const QString kNoTabs = QStringLiteral("er zijn nog geen bijlagentabs aanwezig");

bool isMarked(const platform::StringGrid& grid, int col, int row) {
    return !grid.cell(col, row).isEmpty();
}

} // namespace

// ownRow is the row being changed; it is left out of the comparison so that an entry can keep its
// own code and description. A negative ownRow means a new work package.
QString WorkPackageRules::entryRefusal(const Entry& entry, int ownRow) const {
    const QString code = entry.code.trimmed();
    const QString description = entry.description.trimmed();
    if (description.isEmpty())
        return QStringLiteral(
            "U dient een omschrijving op te geven door een stabukode/omschrijving "
            "in te voeren");
    const Grid& grid = grids_.first();
    for (int row = FirstDataRow; ProjectGridRules::isInUse(grid, row); ++row) {
        if (row == ownRow || !RowCodes::isWorkPackage(grid.cell(ColCode, row)))
            continue;
        // Work packages without a code may occur side by side, but a description must be unique.
        // Both comparisons are case-sensitive, so "Beton" and "beton" count as different.
        if (!code.isEmpty() && grid.cell(ColWpCode, row) == code)
            return QStringLiteral("deze kode is al aanwezig");
        if (grid.cell(ColName, row).trimmed() == description)
            return QStringLiteral("deze omschrijving is al aanwezig");
    }
    if (entry.wholeTab && entry.tab.isEmpty())
        return QStringLiteral("u dient een tab te selecteren");
    // A change adds no rows, so only a new entry is tested for growth; with three grids the test
    // asks for three.
    if (ownRow < 0)
        // add gives every grid a row for each grid.
        return grids_.growthRefusal({grids_.count(), 0, 0});
    return {};
}

WorkPackageRules::Entry WorkPackageRules::entryOf(int row) const {
    Entry entry;
    const Grid& grid = grids_.first();
    entry.code = grid.cell(ColWpCode, row);
    entry.description = grid.cell(ColName, row).trimmed();
    entry.allTabs = grid.cell(ColAttachments, row) == AllOfAllTabs;
    // An Entry can name one tab, so the first grid with the AllOfTab mark decides.
    for (const Grid* g : grids_.grids()) {
        if (g->cell(ColAttachments, row) == AllOfTab) {
            entry.wholeTab = true;
            entry.tab = g->cell(1, RowTabName);
            break;
        }
    }
    return entry;
}

QString WorkPackageRules::addRefusal() const {
    if (grids_.isEmpty())
        return QStringLiteral(
            "U dient eerst een bijlagentab aan te maken (menuoptie Bijlagentabs|Aanmaken)");
    return {};
}

// Marks the row in the columns that are in use, not lapsed and still empty on that row. With
// skipAllMarked, columns that carry their own bulk mark are passed over too.
void WorkPackageRules::markColumns(Grid& grid, int row, bool skipAllMarked) {
    const int end = ProjectGridRules::attachmentColsEnd(grid);
    for (int col = FirstAttachmentCol; col < end; ++col) {
        if (!ProjectGridRules::isAttachmentInUse(grid, col) ||
            ProjectGridRules::isLapsed(grid, col) || isMarked(grid, col, row))
            continue;
        if (skipAllMarked && grid.cell(col, RowAllMarked) == AllOfTab)
            continue;
        marking_.x_procedure(grid, col, row);
    }
}

// Only adds marks and leaves filled cells alone, so the three passes may overlap, and change can
// call it for a row that already has marks.
void WorkPackageRules::markNew(int row, const Entry& entry) {
    // Attachments marked on every work package.
    for (Grid* grid : grids_.grids()) {
        const int end = ProjectGridRules::attachmentColsEnd(*grid);
        for (int col = FirstAttachmentCol; col < end; ++col)
            if (grid->cell(col, RowAllMarked) == AllOfTab &&
                ProjectGridRules::isAttachmentInUse(*grid, col) &&
                !ProjectGridRules::isLapsed(*grid, col) && !isMarked(*grid, col, row))
                marking_.x_procedure(*grid, col, row);
    }
    if (entry.wholeTab)
        if (Grid* grid = grids_.findByTabName(entry.tab))
            markColumns(*grid, row, false);
    if (entry.allTabs)
        for (Grid* grid : grids_.grids())
            markColumns(*grid, row, false);
}

// Gives the new row, or -1 with nothing changed when there is no free row. The entry is not
// checked here, so entryRefusal must have passed.
int WorkPackageRules::add(const Entry& entry) {
    const int row = ProjectGridRules::firstFreeRow(grids_.first());
    if (row < 0)
        return -1;
    const UpdateBlock block(grids_);
    grids_.setCell(ColWpCode, row, entry.code.trimmed());
    grids_.setCell(ColName, row, entry.description.trimmed());
    if (entry.allTabs)
        grids_.setCell(ColAttachments, row, AllOfAllTabs);
    grids_.forEachGrid([row](Grid& grid) { grid.mergeCells(ColName, row, 11, 1); });
    for (int i = 0; i < grids_.count(); ++i)
        grids_.voeg_gridrow_toe();
    if (entry.wholeTab)
        if (Grid* grid = grids_.findByTabName(entry.tab))
            grid->setCell(ColAttachments, row, AllOfTab);
    markNew(row, entry);
    return row;
}

QString WorkPackageRules::changeRefusal() const {
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return kNoTabs;
    if (grid->cell(ColName, FirstDataRow).isEmpty())
        return QStringLiteral("er zijn nog geen activiteiten ingevoerd)");
    const int row = grid->currentRow();
    // The selection must be the work package's own row; deleteRefusal is wider and takes a data
    // row with a name, because remove finds the group itself.
    if (row < FirstDataRow || !ProjectGridRules::isWorkPackageRow(*grid, row))
        return QStringLiteral("U heeft nog geen activiteit geselecteerd)");
    return {};
}

void WorkPackageRules::change(int row, const Entry& entry) {
    const UpdateBlock block(grids_);
    // Clearing the bulk marks first lets a dropped choice disappear. Marks in the attachment
    // columns stay, since markNew takes none away.
    grids_.forEachGrid([row](Grid& grid) { grid.setCell(ColAttachments, row, QString()); });
    grids_.setCell(ColWpCode, row, entry.code.trimmed());
    grids_.setCell(ColName, row, entry.description.trimmed());
    if (entry.wholeTab)
        if (Grid* grid = grids_.findByTabName(entry.tab))
            grid->setCell(ColAttachments, row, AllOfTab);
    // Written after the tab mark, so with both choices set AllOfAllTabs stands in each grid.
    if (entry.allTabs)
        grids_.forEachGrid([row](Grid& grid) { grid.setCell(ColAttachments, row, AllOfAllTabs); });
    markNew(row, entry);
}

QString WorkPackageRules::deleteRefusal() const {
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return QStringLiteral("er zijn nog geen bijlagentabs aanwezig)");
    if (grid->cell(ColName, FirstDataRow).isEmpty())
        return QStringLiteral("er zijn nog geen activiteiten ingevoerd");
    const int row = grid->currentRow();
    if (row < FirstDataRow || grid->cell(ColName, row).isEmpty())
        return QStringLiteral("u heeft nog nog geen activiteit geselecteerd");
    return {};
}

// Deletes the whole group that the row belongs to, whichever of its rows is selected. It uses the
// current grid without a test, so deleteRefusal must have been empty.
void WorkPackageRules::remove(int row, platform::Database& db, const QString& projectKey,
                              Grid& mirror) {
    const Grid& grid = *grids_.get_tempgrid();
    const QString group = grid.cell(ColGroup, row);
    // If data rows 8 to 10 share a group and row 9 is selected, first stops at 8 and end at 11,
    // which makes count 3.
    int first = FirstDataRow;
    while (first < grid.rowCount() && grid.cell(ColGroup, first) != group)
        ++first;
    int end = first;
    QStringList portalKeys;
    // The test on the name keeps out blank rows whose group cell happens to match.
    while (end < grid.rowCount() && !grid.cell(ColName, end).isEmpty() &&
           grid.cell(ColGroup, end) == group) {
        if (RowCodes::isPortal(grid.cell(ColCode, end)))
            portalKeys << RowCodes::idOf(grid.cell(ColCode, end));
        ++end;
    }
    const int count = end - first;
    if (count <= 0)
        return;
    // Read before the rows go: grid is the live grid, so afterwards first points at another row.
    const QString code = grid.cell(ColWpCode, first);
    // The portal first: when it fails, the project is unchanged.
    EmailRows::deletePortalQuotes(db, projectKey, portalKeys);
    {
        const UpdateBlock block(grids_);
        grids_.removeRows(first, count);
        // One new row for each removed one keeps the grids at their row count.
        for (int i = 0; i < count; ++i)
            grids_.voeg_gridrow_toe();
    }
    if (code.isEmpty())
        return;
    // The mirror is matched on the code in column 0, and only the first match goes.
    for (int m = 0; m < mirror.rowCount(); ++m) {
        if (mirror.cell(0, m) != code)
            continue;
        // A single remaining row is emptied instead of removed, so that the mirror keeps a row.
        if (mirror.rowCount() == 1)
            mirror.clearRows(0, 1);
        else
            mirror.removeRows(m, 1);
        break;
    }
}

// Orders the groups by code in each grid separately, through a temporary key column. The grids
// must all come out in the same order, because the other methods share row indexes between them.
QString WorkPackageRules::sort() {
    if (grids_.isEmpty())
        return kNoTabs;
    if (grids_.first().cell(ColName, FirstDataRow).isEmpty())
        return QStringLiteral("er zijn nog geen activiteiten ingevoerd");
    const UpdateBlock block(grids_);
    grids_.forEachGrid([](Grid& grid) {
        // The old column count is the index of the extra column, so the keys stand behind the data
        // and the last setColCount drops them again.
        const int keyCol = grid.colCount();
        grid.setColCount(keyCol + 1);
        QString groupCode;
        // Starting with five digits keeps the text comparison in step with the count: a first
        // group "21" gets the keys "2110010", "2110011" and so on. Counting from 1 would put "10"
        // before "2".
        int running = 10010;
        for (int row = FirstDataRow; row < grid.rowCount(); ++row) {
            if (grid.cell(ColName, row).isEmpty()) {
                // Blank rows share one key, which sorts behind the keys that begin with a digit.
                grid.setCell(keyCol, row, QStringLiteral("AA.AA.AA"));
                continue;
            }
            // A row with an empty ColCode sets the group code, and the rows below take it over
            // until the next such row, so they move along with it.
            if (grid.cell(ColCode, row).isEmpty())
                groupCode = grid.cell(ColWpCode, row);
            grid.setCell(keyCol, row, groupCode + QString::number(running++));
        }
        // A plain comparison of the keys, as the codes are written, with the
        // rows of a group in their order: a stable sort of the row indexes,
        // then the rows moved into that order.
        std::vector<int> order;
        for (int row = FirstDataRow; row < grid.rowCount(); ++row)
            order.push_back(row);
        std::stable_sort(order.begin(), order.end(), [&grid, keyCol](int a, int b) {
            return grid.cell(keyCol, a) < grid.cell(keyCol, b);
        });
        std::vector<int> at = order; // at[i]: where the row meant for place i stands now
        // Rows only move up, since the places before target are settled. Take B, C, A on rows F,
        // F+1, F+2, with F the first data row: at is {F+2, F, F+1}. Moving A to F pushes B and C
        // down one, so the rest of at becomes F+1, F+2 and no further move is needed. Without that
        // correction the next step would move the wrong row.
        for (size_t i = 0; i < at.size(); ++i) {
            const int target = FirstDataRow + int(i);
            const int from = at[i];
            if (from != target) {
                grid.moveRow(from, target);
                for (size_t j = i + 1; j < at.size(); ++j)
                    if (at[j] >= target && at[j] < from)
                        ++at[j];
            }
        }
        grid.setColCount(keyCol);
    });
    return {};
}

// Guards the two row commands below, which then use the current grid and row without testing them
// again.
QString WorkPackageRules::toggleRefusal() const {
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return QStringLiteral("er zijn nog geen activiteiten aanwezig");
    const int row = grid->currentRow();
    if (row < FirstDataRow || !ProjectGridRules::isWorkPackageRow(*grid, row))
        return QStringLiteral("U heeft nog geen activiteit geselecteerd");
    return {};
}

// Switches the row's bulk mark in the current tab: an empty one becomes AllOfTab and the columns
// are marked, AllOfTab is cleared, and AllOfAllTabs is left as it is. Clearing takes away the bulk
// mark alone; the cells keep their marks.
QString WorkPackageRules::Allebijlagenoptab1Click() {
    if (QString refusal = toggleRefusal(); !refusal.isEmpty())
        return refusal;
    Grid& grid = *grids_.get_tempgrid();
    const int row = grid.currentRow();
    const QString mark = grid.cell(ColAttachments, row);
    if (mark == AllOfAllTabs)
        return {};
    if (mark == AllOfTab) {
        grid.setCell(ColAttachments, row, QString());
        return {};
    }
    grid.setCell(ColAttachments, row, AllOfTab);
    markColumns(grid, row, false);
    return {};
}

QString WorkPackageRules::Alle_bijlagen_op_alle_tabs1Click() {
    if (QString refusal = toggleRefusal(); !refusal.isEmpty())
        return refusal;
    const int row = grids_.get_tempgrid()->currentRow();
    // Each tab goes by its own mark: AllOfAllTabs is cleared, an empty one is set and its columns
    // marked, and AllOfTab stays untouched.
    for (Grid* grid : grids_.grids()) {
        const QString mark = grid->cell(ColAttachments, row);
        if (mark == AllOfAllTabs) {
            grid->setCell(ColAttachments, row, QString());
        } else if (mark.isEmpty()) {
            grid->setCell(ColAttachments, row, AllOfAllTabs);
            markColumns(*grid, row, true);
        }
    }
    return {};
}

// Switches the bulk mark of the current attachment column. Clearing it removes the mark and its
// icon, but not the marks on the separate work packages.
QString WorkPackageRules::Alleactiviteitenoptab1Click() {
    Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return QStringLiteral("er zijn nog geen bijlagen ingevoerd");
    const int col = grid->currentCol();
    if (!ProjectGridRules::isAttachmentCol(col) || grid->cell(col, RowDescription).isEmpty())
        return QStringLiteral("u heeft nog geen bijlage geselecteerd");
    if (ProjectGridRules::isLapsed(*grid, col))
        return QStringLiteral("u kunt geen wijzigingen aanbrengen in een vervallen bijlage");
    if (grid->cell(col, RowAllMarked) == AllOfTab) {
        grid->setCell(col, RowAllMarked, QString());
        grid->removeImage(col, RowAllMarkedIcon);
        return {};
    }
    grid->setCell(col, RowAllMarked, AllOfTab);
    grid->setImage(col, RowAllMarkedIcon, AllMarkedImage, Qt::AlignHCenter | Qt::AlignTop);
    // Stops at the first row that is not in use, so it relies on the filled rows standing together
    // without gaps.
    for (int row = FirstDataRow; ProjectGridRules::isInUse(*grid, row); ++row) {
        if (!ProjectGridRules::isWorkPackageRow(*grid, row))
            continue;
        const QString mark = grid->cell(ColAttachments, row);
        // Work packages with a bulk mark of their own are passed over, as are cells that are
        // already filled.
        if (mark == AllOfTab || mark == AllOfAllTabs || isMarked(*grid, col, row))
            continue;
        marking_.x_procedure(*grid, col, row);
    }
    return {};
}

} // namespace requests
