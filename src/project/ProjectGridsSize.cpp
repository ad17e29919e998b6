#include "project/ProjectGridsSize.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"

#include <algorithm>

namespace project {

using namespace project::layout;

qint64 cellsToOpen(const GridsSize& size) {
    return size.rows * size.cols + kCellsPerGrid * size.grids;
}

qint64 mostCellsToOpen(qint64 textLength) {
    // Counts far beyond the cells the text holds would cost memory for
    // nothing.
    return std::min(kMaxProjectCells, std::max(kMinCellsToOpen, kCellsPerStoredChar * textLength));
}

SizeBound boundPassed(const GridsSize& size) {
    if (size.grids > kMaxTabs)
        return SizeBound::Tabs;
    const qint64 cells = cellsToOpen(size);
    if (cells > kMaxProjectCells)
        return SizeBound::Cells;
    if (size.textLength && cells > mostCellsToOpen(*size.textLength))
        return SizeBound::CellsBeyondText;
    return SizeBound::None;
}

GridsSize sizeOf(const std::vector<const platform::StringGrid*>& grids) {
    GridsSize size;
    qint64 length = 0;
    for (const platform::StringGrid* grid : grids) {
        // Opened, a grid is never smaller than its fixed part and a data row.
        size.rows = std::max<qint64>(size.rows, std::max(grid->rowCount(), FirstDataRow + 1));
        size.cols += std::max(grid->colCount(), FixedCols);
        ++size.grids;
        // Its header line with the tab's name (counted as the name's cell),
        // and a line per cell with a text, as the save writes them.
        length += 2 * kStoredLinePrefix;
        for (int row = 0; row < grid->rowCount(); ++row)
            grid->forEachOwnText(row, [&length](int, const QString& text) {
                length += kStoredLinePrefix + text.size();
            });
    }
    size.textLength = length;
    return size;
}

} // namespace project
