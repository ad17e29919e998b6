#pragma once

#include "platform/StringGrid.h"

#include <QtGlobal>
#include <optional>
#include <vector>

namespace project {

// How big a project is, as opening it counts: the one measure that opening,
// saving, making a project from a template and growing one by hand all go
// by, so that nothing the program makes or stores is beyond what it opens.

// A project's grids in the numbers that opening them takes.
struct GridsSize {
    qint64 grids = 0;
    // The rows every grid gets when opened: those of the longest.
    qint64 rows = 0;
    // The columns of all grids together.
    qint64 cols = 0;
    // Roughly the length of their stored text: a header line per grid, and
    // a line with its numbers for each cell that keeps a text. None where
    // the text is not made yet (a project still to be made or grown), which
    // then has a text in each of its rows.
    std::optional<qint64> textLength;
};

// A header line's or a cell line's length beside its text: "g0-6-1234-"
// and CR LF.
constexpr qint64 kStoredLinePrefix = 12;

// What a grid and its tab cost beside their cells (a text of thousands of
// empty grids asks for few cells, but each grid costs some 4 KB).
constexpr qint64 kCellsPerGrid = 128;

// The most cells a project may have. A large project: 500 work packages,
// each with 5 subcontractors of 3 rows (the subcontractor, its request and
// one more e-mail), is some 8,000 rows; 20 tabs of 60 columns (the 19 fixed
// ones and a wide screen's worth of attachments) are 1,200 columns: 9.6
// million cells. The bound is about twice that, 20 million cells. A stored
// text that asks for more is damaged, and reading it would take the memory
// and seconds before anything is shown.
constexpr qint64 kMaxProjectCells = 20'000'000;

// A stored text asks for its grids' cells in a few numbers, so a short text
// could ask for millions of them. A project's text has a line for every cell
// with text, and a grid that a user filled has text in most of its rows: a
// large project asks for fewer than 20 cells per character of its text. More
// than 64, beyond the cells of a few fresh grids, is a damaged text.
constexpr qint64 kMinCellsToOpen = 100'000;
constexpr qint64 kCellsPerStoredChar = 64;

// The cells that opening grids of this size makes: the rows times all
// columns, and kCellsPerGrid for each grid.
qint64 cellsToOpen(const GridsSize& size);
// The most cells grids whose text has this length may open:
// kMaxProjectCells, and no more than kCellsPerStoredChar for each character.
qint64 mostCellsToOpen(qint64 textLength);

// Which bound grids of this size pass, the first of: more grids than a
// project may have tabs (kMaxTabs), more than kMaxProjectCells cells, more
// cells than their text may open.
enum class SizeBound { None, Tabs, Cells, CellsBeyondText };
SizeBound boundPassed(const GridsSize& size);

// The size of these grids as opening what a save writes of them counts it,
// their text included.
GridsSize sizeOf(const std::vector<const platform::StringGrid*>& grids);

} // namespace project
