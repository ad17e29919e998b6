#include "project/ProjectGridsLoad.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"

#include <QHash>
#include <QSize>
#include <algorithm>
#include <stdexcept>

namespace project {

namespace {

using namespace project::layout;
using project::RowCodes;
using Rules = project::ProjectGridRules;
using Grid = platform::StringGrid;

// A work package's description is shown across columns 6 to 16.
constexpr int kDescriptionCols = 11;

QSize storedSize(const StoredGrid& stored) {
    int cols = std::max(stored.cols, FixedCols);
    int rows = std::max(stored.rows, FirstDataRow + 1);
    for (const StoredCell& cell : stored.cells) {
        cols = std::max(cols, cell.col + 1);
        rows = std::max(rows, cell.row + 1);
    }
    return QSize(cols, rows);
}

// Roughly the length of the text that saving these grids once opened
// writes, as sizeOf counts it of grids: a header line per grid, and a line
// with its numbers for each cell that keeps a text (a cell stored twice
// keeps its last text, an empty one none). The tab key in the header is the
// text of a cell, counted there. A text that opens saves into a text that
// counts the same and opens again; counting what the stored text holds
// beyond that (empty and repeated cell lines) would open grids whose save
// the next open refuses.
qint64 storedLength(const std::vector<StoredGrid>& stored) {
    const auto place = [](const StoredCell& cell) {
        return (quint64(quint32(cell.col)) << 32) | quint32(cell.row);
    };
    qint64 length = 0;
    QHash<quint64, qsizetype> kept; // a grid's cells by place: their last text's length
    for (const StoredGrid& s : stored) {
        length += 2 * kStoredLinePrefix;
        // As this program writes them, a grid's cells come column by column,
        // row by row, each place once: counted as they come. Only cells out
        // of that order may repeat a place, and are counted by place.
        const bool inOrder = std::adjacent_find(s.cells.begin(), s.cells.end(),
                                                [&place](const StoredCell& a, const StoredCell& b) {
                                                    return place(a) >= place(b);
                                                }) == s.cells.end();
        if (inOrder) {
            for (const StoredCell& cell : s.cells)
                if (!cell.text.isEmpty())
                    length += kStoredLinePrefix + cell.text.size();
            continue;
        }
        kept.clear();
        for (const StoredCell& cell : s.cells)
            kept.insert(place(cell), cell.text.size());
        for (const qsizetype text : std::as_const(kept))
            if (text > 0)
                length += kStoredLinePrefix + text;
    }
    return length;
}

void checkProjectSize(const std::vector<StoredGrid>& stored) {
    switch (boundPassed(sizeToOpen(stored))) {
    case SizeBound::None:
        return;
    case SizeBound::Tabs:
        throw DamagedStoredGrids(
            "De opgeslagen projectgegevens zijn beschadigd: ze hebben meer dan 1.000 "
            "bijlagentabs. Het project is niet geopend.");
    case SizeBound::Cells:
        throw DamagedStoredGrids(
            "De opgeslagen projectgegevens zijn beschadigd: ze vragen om meer dan 20 miljoen "
            "cellen. Het project is niet geopend.");
    case SizeBound::CellsBeyondText:
        throw DamagedStoredGrids(
            "De opgeslagen projectgegevens zijn beschadigd: de tabellen zijn veel groter dan "
            "wat erin staat. Het project is niet geopend.");
    }
}

void fill(Grid& grid, const StoredGrid& stored) {
    const QSize size = storedSize(stored);
    const int cols = size.width();
    const int rows = size.height();
    // What the new grid took from the first grid or the screen goes: the
    // stored grid is the whole truth.
    grid.splitAllCells();
    grid.clear();
    grid.setColCount(cols);
    grid.setRowCount(rows);
    for (int row = FirstDataRow; row < rows; ++row)
        if (grid.rowHeight(row) != grid.defaultRowHeight())
            grid.setRowHeight(row, grid.defaultRowHeight());
    for (const StoredCell& cell : stored.cells)
        grid.setCell(cell.col, cell.row, cell.text);

    grid.mergeCells(HeaderBlockCol, HeaderBlockRow, HeaderBlockCols, HeaderBlockRows);
    // An uploaded one-file tab gets no picture of its own: the display draws
    // its upload mark from the upload id, as it does before the project is
    // stored, and a picture here would cover the tab's caption.
    const int end = Rules::usedRowsEnd(grid);
    for (int row = FirstDataRow; row < end; ++row)
        if (Rules::isWorkPackageRow(grid, row))
            grid.mergeCells(ColName, row, kDescriptionCols, 1);
}

// Row heights are not stored: the collapse state of each work package says
// which of its rows are hidden.
void applyCollapse(project::ProjectGrids& grids) {
    const Grid& first = grids.first();
    const int end = Rules::usedRowsEnd(first);
    for (int row = FirstDataRow; row < end; ++row) {
        if (!Rules::isWorkPackageRow(first, row))
            continue;
        const QString state = first.cell(ColState, row);
        if (state != CollapsedMails && state != CollapsedAll)
            continue;
        const int groupEnd = Rules::groupEnd(first, row);
        for (int r = row + 1; r < groupEnd; ++r) {
            const QString code = Rules::code(first, r);
            grids.setRowShown(r, state == CollapsedMails ? !RowCodes::isEmail(code) : false);
        }
    }
}

} // namespace

namespace {

// The grids' size without their text's length.
GridsSize extentOf(const std::vector<StoredGrid>& stored) {
    GridsSize size;
    size.grids = qint64(stored.size());
    for (const StoredGrid& s : stored) {
        const QSize grid = storedSize(s);
        size.rows = std::max<qint64>(size.rows, grid.height());
        size.cols += grid.width();
    }
    return size;
}

} // namespace

GridsSize sizeToOpen(const std::vector<StoredGrid>& stored) {
    GridsSize size = extentOf(stored);
    size.textLength = storedLength(stored);
    return size;
}

qint64 cellsToOpen(const std::vector<StoredGrid>& stored) {
    return project::cellsToOpen(extentOf(stored));
}

qint64 mostCellsToOpen(const std::vector<StoredGrid>& stored) {
    return project::mostCellsToOpen(storedLength(stored));
}

std::vector<const platform::StringGrid*> gridsForSaving(const project::ProjectGrids& grids) {
    std::vector<const Grid*> list;
    for (const Grid* grid : grids.grids())
        list.push_back(grid);
    return list;
}

namespace {

// Every grid of a project has the same rows. A grid made big enough for its
// own cells may be longer than the others (an earlier row's counts fall
// short in one grid only): the others get its rows too. Then the collapse,
// and the first data row current.
void finish(project::ProjectGrids& grids) {
    project::ProjectGrids::UpdateBlock block(grids);
    int rows = 0;
    grids.forEachGrid([&rows](const Grid& grid) { rows = std::max(rows, grid.rowCount()); });
    grids.forEachGrid([rows](Grid& grid) {
        if (grid.rowCount() < rows)
            grid.setRowCount(rows);
    });
    applyCollapse(grids);
    grids.forEachGrid([](Grid& grid) {
        grid.setCurrentCell(std::min(grid.currentCol(), grid.colCount() - 1), FirstDataRow);
    });
}

// loadStoredGrids, telling `filled` each grid's index as soon as its stored
// cells are no longer needed.
template <typename Filled>
void load(project::ProjectGrids& grids, const std::vector<StoredGrid>& stored, Filled&& filled) {
    checkProjectSize(stored);
    QStringList names;
    names.reserve(static_cast<qsizetype>(stored.size()));
    for (const StoredGrid& s : stored)
        names << s.tabKey;
    // The grids are whole before the tab bar and the views hear of them.
    grids.addStoredGrids(names, [&](const std::vector<Grid*>& made) {
        for (size_t i = 0; i < made.size(); ++i) {
            Grid::UpdateBlock block(*made[i]);
            fill(*made[i], stored[i]);
            filled(i);
        }
        finish(grids);
    });
}

} // namespace

void loadStoredGrids(project::ProjectGrids& grids, const std::vector<StoredGrid>& stored) {
    load(grids, stored, [](size_t) {});
}

void openStoredGrids(project::ProjectGrids& grids, QByteArray&& rowUtf8) {
    std::vector<StoredGrid> stored = parseProjectGridsUtf8(rowUtf8);
    rowUtf8 = QByteArray();
    openStoredGrids(grids, std::move(stored));
}

void openStoredGrids(project::ProjectGrids& grids, std::vector<StoredGrid>&& stored) {
    // A grid's parsed cells go as soon as it holds them, so that they do not
    // all stand beside the filled grids.
    load(grids, stored, [&stored](size_t i) { std::vector<StoredCell>().swap(stored[i].cells); });
    stored.clear();
}

} // namespace project
