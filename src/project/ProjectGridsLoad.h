#pragma once

#include "project/ProjectFormats.h"
#include "project/ProjectGridsSize.h"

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

// The stored grids in the numbers that opening them takes (the longest
// grid's rows, all columns together, the length of what a save of them
// writes), and the cells and the most cells these make of them.
GridsSize sizeToOpen(const std::vector<StoredGrid>& stored);
qint64 cellsToOpen(const std::vector<StoredGrid>& stored);
qint64 mostCellsToOpen(const std::vector<StoredGrid>& stored);

// Makes a grid (and its tab) for every stored grid, in order, and gives it
// its stored cells and counts. A grid is made big enough for every cell it
// holds, whatever its stored counts say, and every grid gets the rows of the
// longest. Afterwards every grid shows its header block as one cell, the
// one-file picture of a tab sent as one file and uploaded, every work
// package's description across its columns, and the work packages collapsed
// as their stored state says; the current row is the first data row.
// Grids past a bound of boundPassed are damaged: they are refused, before
// any grid is made, with DamagedStoredGrids.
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
