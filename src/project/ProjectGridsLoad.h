#pragma once

#include "project/ProjectFormats.h"

#include <vector>

namespace project {

class ProjectGrids;

// The project grids in the order they were made, as the save writes them.
std::vector<const platform::StringGrid*> gridsForSaving(const project::ProjectGrids& grids);

// Makes a grid (and its tab) for every stored grid, in order, and gives it
// its stored cells and counts. A grid is made big enough for every cell it
// holds, whatever its stored counts say, and every grid gets the rows of the
// longest. Afterwards every grid shows its header block as one cell, the
// one-file picture of a tab sent as one file and uploaded, every work
// package's description across its columns, and the work packages collapsed
// as their stored state says; the current row is the first data row.
void loadStoredGrids(project::ProjectGrids& grids, const std::vector<StoredGrid>& stored);

} // namespace project
