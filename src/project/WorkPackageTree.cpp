/*
 * Folds and unfolds the rows under work packages by showing or hiding them, and notes the
 * resulting state in the work package's own row. One method moves a single work package on from
 * the state its row holds; the other puts the whole project in one state and overwrites those
 * marks, so that a later single fold goes on from there.
 */
#include "project/WorkPackageTree.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"

namespace project {

using namespace layout;
using Rules = ProjectGridRules;

void WorkPackageTree::collapse(ProjectGrids& grids, const Grid& grid, int workPackageRow) {
    if (!Rules::isWorkPackageRow(grid, workPackageRow))
        return;
    const QString state = grid.cell(ColState, workPackageRow);
    const int end = Rules::groupEnd(grid, workPackageRow);
    // Stays empty unless the state is empty or CollapsedMails, so CollapsedAll or an unknown mark
    // unfolds the group. Pressed three times from unfolded, an e-mail row is hidden, stays hidden,
    // then shows again.
    QString next;
    if (state.isEmpty())
        next = CollapsedMails;
    else if (state == CollapsedMails)
        next = CollapsedAll;
    for (int row = workPackageRow + 1; row < end; ++row) {
        const QString code = Rules::code(grid, row);
        if (next == CollapsedMails)
            grids.setRowShown(row, !RowCodes::isEmail(code));
        else if (next == CollapsedAll)
            grids.setRowShown(row, code.isEmpty());
        else
            grids.setRowShown(row, true);
    }
    grids.setCell(ColState, workPackageRow, next);
}

void WorkPackageTree::applyTreeState(ProjectGrids& grids, int state) {
    if (grids.isEmpty())
        return;
    ProjectGrids::UpdateBlock block(grids);
    const Grid& grid = grids.first();
    const int end = Rules::usedRowsEnd(grid);
    const QString mark = state == 2 ? CollapsedMails : state == 3 ? CollapsedAll : QString();
    for (int row = FirstDataRow; row < end; ++row) {
        const QString code = Rules::code(grid, row);
        if (code.isEmpty()) {
            grids.setRowShown(row, true);
            grids.setCell(ColState, row, mark);
        } else if (state == 2) {
            grids.setRowShown(row, !RowCodes::isEmail(code));
        } else {
            grids.setRowShown(row, state != 3);
        }
    }
}

} // namespace project
