/*
 * Tests the checker that other grid tests rely on, by damaging a good project in one way at a time
 * and looking for the matching report. A change through `g.grid(1)` hits the second grid alone and
 * breaks the agreement between the grids; a change through `g.setCell` goes into both, so that
 * they still agree and just a rule about the content is broken. The second test guards the other
 * side: differences that belong to a single grid must not be reported.
 */
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"

#include <functional>
#include <gtest/gtest.h>

using namespace project;
using namespace project::layout;
using namespace testsupport::projectgrid;
using platform::StringGrid;
using testsupport::gridInvariantViolations;

namespace {

// The checker must see each kind of damage; a checker that passes everything
// would make every test that runs it worthless.
TEST(GridInvariants, EachKindOfDamageIsReported) {
    struct Case {
        const char* damage;
        // Gets the row numbers of the work package, its subcontractor and that one's mail, as they
        // were before the damage.
        std::function<void(ProjectGrids&, int wp, int sub, int mail)> apply;
        const char* reported; // a piece of the report
    } cases[] = {
        {"a cell of one grid differs",
         [](ProjectGrids& g, int, int sub, int) { g.grid(1).setCell(ColQuote, sub, S("wel")); },
         "(10,11)"},
        {"a row inserted in one grid only",
         [](ProjectGrids& g, int, int, int) { g.grid(1).insertRows(12, 1); }, "rows"},
        {"a row hidden in one grid only",
         [](ProjectGrids& g, int, int, int mail) { g.grid(1).setRowHeight(mail, 0); }, "high"},
        {"a counter of one grid behind",
         [](ProjectGrids& g, int, int, int) { g.grid(1).setCell(1, 8, S("1")); }, "counter"},
        {"a sequence number twice",
         [](ProjectGrids& g, int, int sub, int mail) {
             // Gives the mail the subcontractor's number in both grids, so the report cannot come
             // from a difference between them.
             g.setCell(ColSequence, mail, g.first().cell(ColSequence, sub));
         },
         "twice"},
        {"a gap in the rows in use",
         [](ProjectGrids& g, int, int, int mail) { g.setCell(ColName, mail + 3, S("los")); },
         "after the first spare row"},
        {"an e-mail row away from its subcontractor",
         [](ProjectGrids& g, int, int sub, int) { g.setCell(ColCode, sub, S("e13")); },
         "does not follow"},
        {"a row outside its work package's group",
         [](ProjectGrids& g, int, int, int mail) { g.setCell(ColGroup, mail, S("40")); },
         "column 0"},
        {"a mark on a subcontractor row",
         [](ProjectGrids& g, int, int sub, int) { g.grid(1).setCell(19, sub, S("X")); },
         "no work package"},
        {"an attachment number twice",
         [](ProjectGrids& g, int, int, int) { g.grid(1).setCell(20, 0, S("10")); },
         "attachment number"},
        {"a tab without its grid",
         [](ProjectGrids& g, int, int, int) { g.grid(1).setCell(1, 3, S("weg")); }, "tab"},
        {"a grid number twice",
         [](ProjectGrids& g, int, int, int) { g.grid(1).setCell(1, 4, S("1")); }, "grid number"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that damage does not pile up.
        ProjectGrids grids(FullHd);
        grids.grid_aanmaken(S("bestek"));
        grids.grid_aanmaken(S("tekeningen"));
        const int wp = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
        const int sub = addSubcontractor(grids, wp, S("e12"), S("Bakker - Delft"));
        const int mail = addEmail(grids, sub, S("abo"), S(",2-10,"));
        // A project that already had a violation would make the check after the damage pass for
        // the wrong reason.
        ASSERT_TRUE(gridInvariantViolations(grids).isEmpty()) << c.damage;
        c.apply(grids, wp, sub, mail);
        const QStringList problems = gridInvariantViolations(grids);
        EXPECT_FALSE(problems.isEmpty()) << c.damage;
        // Some report is not enough: it must name this kind of damage, or a case could pass on a
        // side effect.
        EXPECT_TRUE(problems.join(u'\n').contains(S(c.reported)))
            << c.damage << ": " << problems.join(u'\n');
    }
}

TEST(GridInvariants, TheGridsOwnCellsMayDiffer) {
    ProjectGrids grids(FullHd);
    grids.grid_aanmaken(S("bestek"));
    grids.grid_aanmaken(S("tekeningen"));
    const int wp = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
    const int sub = addSubcontractor(grids, wp, S("e12"), S("Bakker - Delft"));
    grids.grid(1).setCell(ColAttachments, wp, S("b"));
    grids.grid(1).setCell(ColMark, sub, S("S"));
    grids.grid(1).setCell(ColSelect, wp, S("S"));
    // Allowed here because the row is a work package; the same "X" on a subcontractor row is one
    // of the damages above.
    grids.grid(1).setCell(19, wp, S("X"));
    // Changes the sequence number in the first grid alone, on the work package row, where the
    // grids need not agree.
    grids.first().setCell(ColSequence, wp, S("3"));
    EXPECT_TRUE(gridInvariantViolations(grids).isEmpty())
        << gridInvariantViolations(grids).join(u'\n');
}

} // namespace
