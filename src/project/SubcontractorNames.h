#pragma once

#include "platform/StringGrid.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace project {

class ProjectGrids;

// The subcontractor names a project shows, kept in step with the address
// book: when a project opens, every address-book subcontractor whose name or
// place changed since gets its current name in every grid (and in its
// comparisons).
//
// The list of changes is the hidden grid `idgrid`, one row per subcontractor
// row: 0 its address key (column 11 of the grid: work-package code, kind
// letter, id), 1 the address-book id, 2 the row code, 3 the name as the
// project shows it, 4 the name and place in the address book. Cell (0,0) is
// empty while the list is.
namespace subcontractor_names {

constexpr int kReference = 0;
constexpr int kId = 1;
constexpr int kCode = 2;
constexpr int kShown = 3;
constexpr int kCurrent = 4;

// A fresh list: one empty row.
void clear(platform::StringGrid& idgrid);

// Adds a row for every subcontractor row of the grid with a resolved address
// key (not empty, not "onbekend", not a portal row still to be resolved).
void collect(platform::StringGrid& idgrid, const platform::StringGrid& grid);

// The address-book ids in the list, each once, in list order.
QStringList ids(const platform::StringGrid& idgrid);

// Writes the current names (id to "name - place") into column 4 and keeps
// only the rows whose name changed; a subcontractor no longer in the address
// book keeps the name it has. The list ends with one empty row when nothing
// changed.
void keepChanged(platform::StringGrid& idgrid, const QHash<QString, QString>& currentNames);

// Notes a name changed in a record window for the grid row with address key
// `reference` and row code `code`: an earlier entry for that row goes, a new
// one comes at the end. Gives its list row, for applyNameChange.
int noteNameChange(platform::StringGrid& idgrid, const QString& reference, const QString& code,
                   const QString& shown, const QString& current);

// The grid row whose address key (column 11) is the reference; -1 when none.
int rowOfReference(const platform::StringGrid& grid, const QString& reference);

// Shows the new name of list row `row` in every grid, on the grid row with
// its address key (six spaces before the name, as the project shows names).
// Gives that row, or -1 when the project has no such row.
int applyNameChange(project::ProjectGrids& grids, const platform::StringGrid& current,
                    const platform::StringGrid& idgrid, int row);

} // namespace subcontractor_names

} // namespace project
