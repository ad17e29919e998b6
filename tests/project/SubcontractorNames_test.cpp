/*
 * Checks how names changed in the address book reach the project. The calls build on one id grid:
 * clear empties it, collect lists the project's known subcontractors, keepChanged leaves those
 * whose name differs, and applyNameChange writes one of them to the project grids.
 */
#include "GridInvariants.h"
#include "QtPrinters.h"
#include "SampleProject.h"

#include "project/ProjectGridLayout.h"
#include "project/SubcontractorNames.h"

#include <gtest/gtest.h>

using namespace project::layout;
namespace names = project::subcontractor_names;
using platform::StringGrid;

namespace {

class SubcontractorNamesTest : public testing::Test {
protected:
    project::ProjectGrids grids{testsupport::sample::Screen};
    // Must be declared after grids, since members are initialised in that order and build fills
    // grids.
    testsupport::sample::Rows rows = testsupport::sample::build(grids);
    StringGrid idgrid{5, 1};
};

TEST_F(SubcontractorNamesTest, TheListHoldsEverySubcontractorKnownInTheAddressBook) {
    // A portal subcontractor not yet resolved, one not in the address book and
    // the e-mail rows are left out.
    testsupport::projectgrid::addSubcontractor(grids, rows.timmerwerk, S("i18"), S("Nieuw - Ede"));
    // Unlike "24.10.00iXY98zz76AB", this key is not a code, a letter and an id.
    grids.setCell(ColAddressKey, rows.portal + 2, S("t24.10.00`Nieuw`3811AB"));
    names::clear(idgrid);
    names::collect(idgrid, grids.first());
    ASSERT_EQ(idgrid.rowCount(), 2);
    const QStringList first = {S("22.10.00eAB12cd34EF"), S("AB12cd34EF"), S("eAB12cd34EF"),
                               S("Stenen BV - Utrecht"), QString()};
    // The id comes from the key, as the code i17 holds another one. The last column stays empty
    // until keepChanged.
    const QStringList second = {S("24.10.00iXY98zz76AB"), S("XY98zz76AB"), S("i17"),
                                S("Hout & Co - Amersfoort"), QString()};
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(idgrid.cell(col, 0), first[col]) << col;
        EXPECT_EQ(idgrid.cell(col, 1), second[col]) << col;
    }
    EXPECT_EQ(names::ids(idgrid), (QStringList{S("AB12cd34EF"), S("XY98zz76AB")}));
}

TEST_F(SubcontractorNamesTest, OnlyChangedNamesStayAndReachEveryGrid) {
    names::clear(idgrid);
    names::collect(idgrid, grids.first());
    QHash<QString, QString> current;
    current.insert(S("AB12cd34EF"), S("Stenen BV - Utrecht")); // unchanged
    current.insert(S("XY98zz76AB"), S("Hout en Co - Amersfoort"));
    names::keepChanged(idgrid, current);
    ASSERT_EQ(idgrid.rowCount(), 1);
    EXPECT_EQ(idgrid.cell(names::kCurrent, 0), S("Hout en Co - Amersfoort"));

    EXPECT_EQ(names::applyNameChange(grids, grids.first(), idgrid, 0), rows.portal);
    // The new name gets the six-space indent that the id grid leaves out.
    for (const StringGrid* grid : grids.grids())
        EXPECT_EQ(grid->cell(ColName, rows.portal), S("      Hout en Co - Amersfoort"));
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));

    // Nothing changed, or the subcontractor left the address book: an empty
    // list, and no name is touched.
    names::clear(idgrid);
    names::collect(idgrid, grids.first());
    // An empty map means neither id is in the address book any more.
    names::keepChanged(idgrid, {});
    // The grid keeps one blank row, so an empty reference, not the row count, shows that nothing
    // is left.
    EXPECT_EQ(idgrid.rowCount(), 1);
    EXPECT_EQ(idgrid.cell(names::kReference, 0), QString());
    EXPECT_EQ(names::applyNameChange(grids, grids.first(), idgrid, 0), -1);
    EXPECT_EQ(grids.first().cell(ColName, rows.stenen), S("      Stenen BV - Utrecht"));
}

} // namespace
