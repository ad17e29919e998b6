#pragma once

#include "project/ProjectFormats.h"

#include <QByteArray>
#include <stdexcept>
#include <vector>

namespace project {

class ProjectGrids;

// Stored grids that are not opened because they are damaged; what() says so
// in Dutch. A refusal the user is told of, not a failure of the program.
class DamagedStoredGrids : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The project grids in the order they were made, as the save writes them.
std::vector<const platform::StringGrid*> gridsForSaving(const project::ProjectGrids& grids);

// The cells that opening the stored grids makes: every grid gets the rows
// of the longest, so the longest grid's rows times all columns together;
// and for each grid kCellsPerGrid, what a grid and its tab cost beside
// their cells (a text of thousands of empty grids asks for few cells, but
// each grid costs some 4 KB).
qint64 cellsToOpen(const std::vector<StoredGrid>& stored);
constexpr qint64 kCellsPerGrid = 128;

// The most cells opening makes. A large project: 500 work
// packages, each with 5 subcontractors of 3 rows (the subcontractor, its
// request and one more e-mail), is some 8,000 rows; 20 tabs of 60 columns
// (the 19 fixed ones and a wide screen's worth of attachments) are 1,200
// columns: 9.6 million cells. The bound is about twice that, 20 million
// cells or some 640 MB. A stored text that asks for more is damaged, and
// reading it would take the memory and seconds before anything is shown.
constexpr qint64 kMaxProjectCells = 20'000'000;
// A stored text asks for its grids' cells in a few numbers, so a short text
// could ask for millions of them. A project's text has a line for every cell
// with text, and a grid that a user filled has text in most of its rows: a
// large project asks for fewer than 20 cells per character of its text. More
// than 64, beyond the cells of a few fresh grids, is a damaged text.
constexpr qint64 kMinCellsToOpen = 100'000;
constexpr qint64 kCellsPerStoredChar = 64;
// The most cells these stored grids may open: kMaxProjectCells, and no more
// than kCellsPerStoredChar for each character of their text.
qint64 mostCellsToOpen(const std::vector<StoredGrid>& stored);

// Makes a grid (and its tab) for every stored grid, in order, and gives it
// its stored cells and counts. A grid is made big enough for every cell it
// holds, whatever its stored counts say, and every grid gets the rows of the
// longest. Afterwards every grid shows its header block as one cell, the
// one-file picture of a tab sent as one file and uploaded, every work
// package's description across its columns, and the work packages collapsed
// as their stored state says; the current row is the first data row.
// Grids that would need more than mostCellsToOpen, or more than kMaxTabs
// grids, are damaged: they are refused, before any grid is made, with
// DamagedStoredGrids.
void loadStoredGrids(project::ProjectGrids& grids, const std::vector<StoredGrid>& stored);

// Opens the project's stored grids, as the row's UTF-8 bytes, into the grids,
// as loadStoredGrids does with what parseProjectGrids makes of the text. The
// bytes are taken over and let go once they are read, before the grids fill:
// a large project's text would otherwise stay in memory beside everything
// made from it.
void openStoredGrids(project::ProjectGrids& grids, QByteArray&& rowUtf8);
// The same with the grids read already; each grid's cells are let go as soon
// as the grid holds them.
void openStoredGrids(project::ProjectGrids& grids, std::vector<StoredGrid>&& stored);

} // namespace project
