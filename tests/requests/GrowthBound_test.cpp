#include "ProjectGridFixture.h"
#include "QtPrinters.h"

#include "addressbook/WorkPackageEntry.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/DocumentTabs.h"
#include "requests/EmailRows.h"
#include "requests/WorkPackageRules.h"

#include <gtest/gtest.h>

using requests::DocumentTabs;
using requests::EmailRows;
using requests::WorkPackageRules;
using namespace project::layout;
using namespace testsupport::projectgrid;

namespace {

const QString kRefused = S("Een project kan niet meer dan 20 miljoen cellen hebben (de regels maal "
                           "de kolommen van alle tabs samen): met deze toevoeging zou het project "
                           "niet meer geopend kunnen worden. Er is niets toegevoegd.");

// A project of 100 tabs of 46 columns (a screen 1920 pixels wide) with a
// work package and a subcontractor, grown to `rows` rows: 4,345 rows are
// 19,999,800 cells with the 128 of each grid, 200 short of the most a
// project may have.
struct LargeProject {
    project::ProjectGrids grids{FullHd};
    project::AttachmentMarking marking{grids};
    DocumentTabs tabs{grids, marking};
    WorkPackageRules rules{grids, marking};
    int workPackage = -1;
    int subcontractor = -1;

    explicit LargeProject(int rows) {
        QStringList names;
        for (int i = 0; i < 100; ++i)
            names << S("tab %1").arg(i);
        grids.grids_aanmaken(names, {});
        marking.setInform([](const QString&) {});
        workPackage = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
        subcontractor =
            addSubcontractor(grids, workPackage, S("eAB12cd34EF"), S("Stenen BV - Ede"));
        while (grids.first().rowCount() < rows)
            grids.voeg_gridrow_toe();
    }
};

// What the user's commands that add to the project say, at the bound and with
// room left; a refused one leaves the grids as they were.
TEST(GrowthBound, NothingIsAddedByHandBeyondTheCellsAProjectMayHave) {
    const struct {
        const char* what;
        int rows;
        QString newTab;        // a tab of 46 columns by the rows
        QString attachment;    // a column of the rows
        QString workPackage;   // a row of every grid for each tab: 100 rows
        QString email;         // an e-mail row and its spare row
        QString subcontractor; // its row and its e-mail row, each with a spare row
    } cases[] = {
        {"aan de grens", 4345, kRefused, kRefused, kRefused, kRefused, kRefused},
        // 207.200 cellen over.
        {"45 regels eronder", 4300, {}, {}, kRefused, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LargeProject p(c.rows);
        ASSERT_EQ(p.grids.first().rowCount(), c.rows);
        const int cols = p.grids.first().colCount();
        ASSERT_EQ(cols, 46);

        EXPECT_EQ(p.tabs.checkNewTab({S("nieuw"), false, {}, {}, {}}), c.newTab);

        platform::StringGrid& grid = p.grids.first();
        const DocumentTabs::Attachment attachment{
            {}, S("plattegrond"), {}, {S("/b/plattegrond.pdf"), S("plattegrond.pdf")}, false};
        EXPECT_EQ(p.tabs.checkAttachment(grid, DocumentTabs::firstFreeColumn(grid),
                                         DocumentTabs::Mode::Add, attachment),
                  c.attachment);

        EXPECT_EQ(p.rules.entryRefusal({S("22.00.00"), S("timmerwerk"), false, {}, false}, -1),
                  c.workPackage);

        p.grids.setCurrentCell(3, p.subcontractor);
        EXPECT_EQ(EmailRows(p.grids).emailmenuitemClick(S("aanvraag.txt")), c.email);
        EXPECT_EQ(grid.rowCount(), c.email.isEmpty() ? c.rows + 2 : c.rows);

        const int before = grid.rowCount();
        const auto entered = addressbook::WorkPackageEntry::enter(
            p.grids, p.workPackage, {S("XY98zw76UV"), S("Tegels BV"), S("Tegels BV - Ede")}, {},
            addressbook::WorkPackageEntry::Attachments::With, S("aanvraag.txt"));
        EXPECT_EQ(entered.message, c.subcontractor);
        EXPECT_EQ(grid.rowCount(), c.subcontractor.isEmpty() ? before + 4 : before);
        EXPECT_EQ(p.grids.count(), 100);
        EXPECT_EQ(grid.colCount(), cols);
    }
}

} // namespace
