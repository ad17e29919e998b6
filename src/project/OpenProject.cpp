#include "project/OpenProject.h"

namespace project {

OpenProject::OpenProject(core::Session& session, QSize screenSize)
    : tabgrids(screenSize), mirror(11, 1), idgrid(5, 1), session_(session) {
    // The comparisons and the changed names are hidden lists without a header.
    for (platform::StringGrid* grid : {&mirror, &idgrid}) {
        grid->setFixedCols(0);
        grid->setFixedRows(0);
    }
    for (int col = 0; col <= 7; ++col)
        mirror.setColWidth(col, 10);
    mirror.setColWidth(8, 400);
    mirror.setColWidth(9, 10);
}

} // namespace project
