#pragma once

#include "project/ProjectGrids.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// What must hold of a project's grids after every operation:
// - every grid has the same rows: the same count, heights and cells in
//   columns 0 to 18 of the data rows, apart from the grid's own cells (the
//   selection marks in columns 2 and 15, the "b" mark of a work package, and
//   column 8 of rows without a code, which a grid made later does not copy);
// - the counters (1,2) and (1,8) agree between the grids; column 0 of the
//   spare rows and the work packages is unique and not above (1,2), column 8
//   of every row with a code is set, unique and not above (1,8); attachment
//   numbers are unique and not above (1,1);
// - the rows in use form one unbroken run from row 10; each group starts with
//   its work package and its rows carry its number in column 0; an e-mail
//   row follows its subcontractor's row or another e-mail row of it;
// - attachment marks ("X", "V") stand on work-package rows only;
// - each tab names exactly one grid and each grid has its tab; grid numbers
//   are unique.
QStringList gridInvariantViolations(const project::ProjectGrids& grids);

// For EXPECT_TRUE / ASSERT_TRUE: the violations in the failure message.
testing::AssertionResult gridsAreConsistent(const project::ProjectGrids& grids);

} // namespace testsupport
