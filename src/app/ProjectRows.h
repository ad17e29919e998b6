#pragma once

#include <QString>

namespace app {

// Row rules of a project grid that the main window's helpers share. A grid
// here is anything with cell(col, row) giving the text and
// setCell(col, row, text). Data rows begin at row 10; column 1 holds the row
// code (empty on a work package row); an empty column 6 ends the list;
// column 2 and, on rows with a code, column 15 hold the selection mark "S".
namespace project_rows {

constexpr int kFirstDataRow = 10;
constexpr int kCodeCol = 1;
constexpr int kMarkCol = 2;
constexpr int kNameCol = 6;
constexpr int kSelectCol = 15;

// The work package row that a row belongs to: from the row upwards, the
// first row whose column 1 is empty, not above row 10; 0 when there is none.
template <class Grid> int aktrow(const Grid& grid, int row) {
    for (int r = row; r >= kFirstDataRow; --r)
        if (grid.cell(kCodeCol, r).isEmpty())
            return r;
    return 0;
}

// Whether a data row holds the selection mark in column 2 or column 15.
template <class Grid> bool hasSelections(const Grid& grid) {
    for (int r = kFirstDataRow; !grid.cell(kNameCol, r).isEmpty(); ++r)
        if (grid.cell(kMarkCol, r) == QLatin1String("S") ||
            grid.cell(kSelectCol, r) == QLatin1String("S"))
            return true;
    return false;
}

// Removes the selection marks of every data row: column 2 everywhere, column
// 15 on rows with a code.
template <class Grid> void clearSelections(Grid& grid) {
    for (int r = kFirstDataRow; !grid.cell(kNameCol, r).isEmpty(); ++r) {
        if (!grid.cell(kMarkCol, r).isEmpty())
            grid.setCell(kMarkCol, r, QString());
        if (!grid.cell(kCodeCol, r).isEmpty() && !grid.cell(kSelectCol, r).isEmpty())
            grid.setCell(kSelectCol, r, QString());
    }
}

} // namespace project_rows

} // namespace app
