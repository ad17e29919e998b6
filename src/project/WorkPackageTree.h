#pragma once

#include "platform/StringGrid.h"

namespace project {

class ProjectGrids;

// Folding the project's tree: a work package shows all its rows, only its
// subcontractors, or nothing under it. Column 18 of its row holds its state
// (empty, "1" e-mail rows hidden, "2" subcontractor and e-mail rows hidden);
// a row is hidden by giving it height 0. Rows are the same in every grid, so
// every change reaches every grid.
class WorkPackageTree {
public:
    using Grid = platform::StringGrid;

    // The collapse control of one work package (a double-click in column 2):
    // all shown → e-mail rows hidden → subcontractor rows hidden too → all
    // shown, going by the state in `grid`.
    static void collapse(ProjectGrids& grids, const Grid& grid, int workPackageRow);

    // The tree button's states: 1 every row shown, 2 e-mail rows hidden,
    // 3 every row with a code hidden; every work package takes the state.
    static void applyTreeState(ProjectGrids& grids, int state);
    // The state after the next press: 1, 2, 3, 1, ...
    static int nextTreeState(int state) { return state >= 3 || state < 1 ? 1 : state + 1; }
};

} // namespace project
