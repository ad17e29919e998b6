/*
 * Tests what happens when an attachment is marked or unmarked for a work package. Project sets up
 * two grids with the same rows; x_procedure toggles the "X" in one of them, then brings the
 * attachment lists of the unsent mails in line in all grids, adding or dropping mail rows, and
 * withdraws a placed work package from the portal table after a message. typeX is the smaller step
 * that toggles the cell of one grid and touches no mail. A test that involves the portal first
 * calls setPortal and scripts the expected message, then calls x_procedure.
 */
#include "DialogScript.h"
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "platform/Database.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"

#include <gtest/gtest.h>
#include <memory>

using namespace project;
using namespace project::layout;
using namespace testsupport::projectgrid;
using platform::StringGrid;
using Rules = ProjectGridRules;
using testsupport::DialogScript;
using testsupport::gridsAreConsistent;
using testsupport::TestDatabase;

namespace {

const QString Template = S("offerte met bijlagen");
const QString ProjectKey = S("4711");
const QString PortalMessage = S("de offerteaanvraag voor metselwerk is hierdoor gewijzigd en moet "
                                "opnieuw op de wesite geplaatst worden");

// The condition goes into the statement as it stands, so "1" counts the whole table.
int countRows(platform::Database& db, const QString& where) {
    platform::Query q(db);
    q << S("select count(*) as n from `plivtor_projectactivities` where ") + where;
    q.open();
    return q.field(S("n")).toInt();
}

// A project of two tabs; the second ("tekeningen", grid number 2) has two
// attachments in use, references 2-10 (column 19) and 2-11 (column 20).
// Work package "metselwerk" has up to two subcontractors, e12 from the
// address book and i7 from the portal, each with a sent e-mail; a second
// work package follows, so that nothing may spill into it.
class Project {
public:
    // Both tabs must exist before anything else, as tab() is the second grid. `unsent` has no
    // effect without subcontractors, since the mails are added in their loop.
    explicit Project(int subcontractorCount, bool unsent, bool marked, bool onPortal) {
        grids.grid_aanmaken(S("bestek"));
        grids.grid_aanmaken(S("tekeningen"));
        describeAttachment(tab(), 19, S("plattegrond"));
        describeAttachment(tab(), 20, S("gevels"));
        wp = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
        addWorkPackage(grids, S("22.00.00"), S("timmerwerk"));
        const char* codes[] = {"e12", "i7"};
        for (int i = 0; i < subcontractorCount; ++i) {
            const int sub = addSubcontractor(grids, wp, S(codes[i]), S("onderaannemer"));
            addEmail(grids, sub, S("abv"), S(",1-10,"));
            if (unsent)
                // Marked: the first holds the attachment alone, the second
                // with another; not marked: another attachment only.
                addEmail(grids, sub, S("abo"),
                         marked ? (i == 0 ? S(",2-10,") : S(",2-11,2-10,")) : S(",2-11,"));
        }
        // Set straight in the cell and not through x_procedure, so the starting state does not
        // lean on the code under test. It goes into one grid, as a mark belongs to its own tab.
        if (marked)
            tab().setCell(19, wp, S("X"));
        // Written through `grids` so that the value stands in both grids, unlike the mark above.
        if (onPortal)
            grids.setCell(ColAddressee, wp, S("internet"));
        marking.setTemplateSource([] { return Template; });
    }

    StringGrid& tab() { return grids.grid(1); }
    // Finds a row by its code, from the work package down to the first row not in use, and gives
    // -1 if there is none. A mail's code is its kind followed by its subcontractor's code, such as
    // "abo" + "e12". An empty code finds the work package row itself. Look rows up again after a
    // change, since inserted or dropped rows shift the ones below.
    int rowOf(const QString& code) {
        for (int row = wp; Rules::isInUse(tab(), row); ++row)
            if (Rules::code(tab(), row) == code)
                return row;
        return -1;
    }

    // Declared before `marking`, which is constructed from it.
    ProjectGrids grids{FullHd};
    AttachmentMarking marking{grids};
    int wp = 0;
};

struct MarkCase {
    // The direction of the change; the project starts in the opposite state.
    bool mark;
    int subcontractors;
    bool unsent;
    bool onPortal;
};

// gtest finds this by its name and uses it to print the parameter when a case fails.
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << (c.mark ? "mark" : "unmark") << ", " << c.subcontractors << " subcontractors"
        << (c.unsent ? ", an unsent mail" : "") << (c.onPortal ? ", on the portal" : "");
}

// gtest accepts just letters, digits and underscores in these names, and they must be unique, so
// all four fields go in: "Mark2SubsUnsentOnPortal".
std::string caseName(const testing::TestParamInfo<MarkCase>& info) {
    const MarkCase& c = info.param;
    return std::string(c.mark ? "Mark" : "Unmark") + std::to_string(c.subcontractors) + "Subs" +
           (c.unsent ? "Unsent" : "NoUnsent") + (c.onPortal ? "OnPortal" : "");
}

class XProcedureTest : public testing::TestWithParam<MarkCase> {};

TEST_P(XProcedureTest, MarksKeepTheUnsentMailsAndThePortalInStep) {
    const MarkCase& c = GetParam();
    // x_procedure toggles, so a case that marks starts unmarked and the other way round.
    Project p(c.subcontractors, c.unsent, !c.mark, c.onPortal);
    const int rowsBefore = p.tab().rowCount();
    const QString wpNumber = p.tab().cell(ColGroup, p.wp);

    // Without the portal no database is set, so those cases also show that x_procedure can do
    // without one.
    std::unique_ptr<TestDatabase> db;
    if (c.onPortal) {
        db = std::make_unique<TestDatabase>();
        // One row for this work package, one for another package of the project and one for the
        // same number in another project. A delete that checks just one of the two columns would
        // take a row too many.
        for (const char* values : {"(4711, %1)", "(4711, 999)", "(815, %1)"})
            db->db().execute(
                S("INSERT INTO `plivtor_projectactivities` (`project_keyno`, `akt_id`) VALUES ") +
                S(values).arg(wpNumber));
        p.marking.setPortal(&db->db(), [] { return ProjectKey; });
    }

    {
        DialogScript script;
        if (c.onPortal)
            script.expectInfo(PortalMessage);
        p.marking.x_procedure(p.tab(), 19, p.wp);
        EXPECT_TRUE(script.finished());
    }
    ASSERT_TRUE(gridsAreConsistent(p.grids));

    EXPECT_EQ(p.tab().cell(19, p.wp), c.mark ? S("X") : QString());
    // Column 19 exists in both tabs but stands for a different attachment in each, 1-10 and 2-10.
    EXPECT_EQ(p.grids.first().cell(19, p.wp), QString()) << "the other tab's column is its own";

    // Adds up the expected change in row count per subcontractor. Marking with two subcontractors
    // and no unsent mail gives 2 + 2 = 4; unmarking with two unsent mails gives -1, as the second
    // mail still has 2-11.
    int rowsAdded = 0;
    const char* codes[] = {"e12", "i7"};
    for (int i = 0; i < c.subcontractors; ++i) {
        const QString code = S(codes[i]);
        const int sent = p.rowOf(S("abv") + code);
        EXPECT_EQ(p.tab().cell(ColAttachments, sent), S(",1-10,")) << "sent mails keep their lists";
        const int unsent = p.rowOf(S("abo") + code);
        if (c.mark && c.unsent) {
            // Both mails began with ",2-11,"; the new reference is put at the end and no row is
            // added.
            EXPECT_EQ(p.tab().cell(ColAttachments, unsent), S(",2-11,2-10,")) << code;
        } else if (c.mark) {
            // A new unsent mail with attachments after the subcontractor's block.
            ASSERT_EQ(unsent, sent + 1) << code;
            p.grids.forEachGrid([&](const StringGrid& grid) {
                EXPECT_EQ(grid.cell(ColAttachments, unsent), S(",2-10,"));
                EXPECT_EQ(grid.cell(ColName, unsent), QString(15, u' ') + Template);
                EXPECT_EQ(grid.cell(ColGroup, unsent), wpNumber);
            });
            rowsAdded += 2; // the row and a spare row
        } else if (c.unsent && i == 0) {
            // The first subcontractor's list was ",2-10,", so unmarking empties it and the row
            // goes.
            EXPECT_EQ(unsent, -1) << "a mail left without attachments is gone";
            rowsAdded -= 1;
        } else if (c.unsent) {
            // The second's list was ",2-11,2-10,", so the row stays with what is left.
            EXPECT_EQ(p.tab().cell(ColAttachments, unsent), S(",2-11,")) << code;
        } else {
            // Unmarking must not create a mail where there was none.
            EXPECT_EQ(unsent, -1) << code;
        }
    }
    EXPECT_EQ(p.tab().rowCount(), rowsBefore + rowsAdded);
    // The work package has an empty code and must still be the first such row at its old index,
    // since changes happen below it.
    EXPECT_EQ(p.rowOf(QString()), p.wp);
    // groupEnd gives the row just past the group. A mail or spare row that spilled over would show
    // up here or in the row count.
    EXPECT_EQ(Rules::code(p.tab(), Rules::groupEnd(p.tab(), p.wp)), QString())
        << "the next work package follows the group";

    // A withdrawn work package loses its "internet" in both grids; in the cases without the portal
    // the cell was empty from the start.
    p.grids.forEachGrid(
        [&](const StringGrid& grid) { EXPECT_EQ(grid.cell(ColAddressee, p.wp), QString()); });
    if (c.onPortal) {
        EXPECT_EQ(countRows(db->db(), S("`project_keyno`=4711 and `akt_id`=") + wpNumber), 0);
        EXPECT_EQ(countRows(db->db(), S("`akt_id`=999 or `project_keyno`=815")), 2)
            << "other work packages and other projects stay on the portal";
    }
}

// Leaves out an unsent mail without subcontractors, which Project could not build. That gives 1 +
// 2 + 2 = 5 combinations, times two for the direction and two for the portal: 20 cases.
std::vector<MarkCase> allCases() {
    std::vector<MarkCase> cases;
    for (bool mark : {true, false})
        for (int subs : {0, 1, 2})
            for (bool unsent : {false, true})
                for (bool portal : {false, true})
                    if (subs > 0 || !unsent)
                        cases.push_back({mark, subs, unsent, portal});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, XProcedureTest, testing::ValuesIn(allCases()), caseName);

TEST(XProcedure, ASecondAttachmentOfTheTabExtendsTheListsInsteadOfInsertingRows) {
    Project p(2, false, false, false);
    p.marking.x_procedure(p.tab(), 19, p.wp);
    EXPECT_TRUE(gridsAreConsistent(p.grids));
    const int rows = p.tab().rowCount();
    p.marking.x_procedure(p.tab(), 20, p.wp);
    EXPECT_TRUE(gridsAreConsistent(p.grids));
    EXPECT_EQ(p.tab().rowCount(), rows);
    // References stand in the order in which they were marked, not sorted.
    EXPECT_EQ(p.tab().cell(ColAttachments, p.rowOf(S("aboe12"))), S(",2-10,2-11,"));
    EXPECT_EQ(p.tab().cell(ColAttachments, p.rowOf(S("aboi7"))), S(",2-10,2-11,"));
    // An attachment of the other tab joins the same lists.
    describeAttachment(p.grids.first(), 19, S("bestek"));
    // The same column in the first tab gives 1-10, as the number before the dash is that of the
    // grid.
    p.marking.x_procedure(p.grids.first(), 19, p.wp);
    EXPECT_EQ(p.tab().cell(ColAttachments, p.rowOf(S("aboe12"))), S(",2-10,2-11,1-10,"));
    EXPECT_TRUE(gridsAreConsistent(p.grids));

    // Unmarking one of two leaves the other alone; unmarking the last drops the rows.
    p.marking.x_procedure(p.tab(), 19, p.wp);
    EXPECT_TRUE(gridsAreConsistent(p.grids));
    EXPECT_EQ(p.tab().cell(ColAttachments, p.rowOf(S("aboe12"))), S(",2-11,1-10,"));
    p.marking.x_procedure(p.tab(), 20, p.wp);
    EXPECT_TRUE(gridsAreConsistent(p.grids));
    // The lists are down to ",1-10," here. The rows go once the list is empty, whichever tab held
    // the last mark.
    p.marking.x_procedure(p.grids.first(), 19, p.wp);
    EXPECT_EQ(p.rowOf(S("aboe12")), -1);
    EXPECT_EQ(p.rowOf(S("aboi7")), -1);
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

TEST(XProcedure, WithoutATickedTemplateTheNewMailAsksForOne) {
    Project p(1, false, false, false);
    // An empty function stands for no source at all; the new row then gets a "?" in place of the
    // template name, behind 17 spaces instead of 15.
    p.marking.setTemplateSource({});
    p.marking.x_procedure(p.tab(), 19, p.wp);
    EXPECT_EQ(p.tab().cell(ColName, p.rowOf(S("aboe12"))), QString(17, u' ') + S("?"));
}

TEST(XProcedure, ANewMailUnderACollapsedWorkPackageStaysHidden) {
    Project p(1, false, false, false);
    p.grids.setCell(ColState, p.wp, CollapsedMails);
    // Hides the sent mail's row, as belongs to the collapsed state set above; a new row that came
    // up visible would not fit that state.
    p.grids.setRowShown(p.rowOf(S("abve12")), false);
    p.marking.x_procedure(p.tab(), 19, p.wp);
    p.grids.forEachGrid([&](const StringGrid& grid) {
        // rowOf looks in the second grid, but the index holds for both because their rows run in
        // step.
        EXPECT_EQ(grid.rowHeight(p.rowOf(S("aboe12"))), 0);
        EXPECT_EQ(grid.rowHeight(p.rowOf(S("e12"))), 22);
    });
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

TEST(XProcedure, RowsWithACodeSpareRowsAndOtherColumnsAreLeftAlone) {
    Project p(1, false, false, false);
    // A copy of the whole grid, to compare with cell by cell afterwards.
    const StringGrid before = p.tab();
    const int spare = Rules::usedRowsEnd(p.tab());
    DialogScript script; // no message either
    p.marking.x_procedure(p.tab(), 19, p.rowOf(S("e12")));
    p.marking.x_procedure(p.tab(), 19, p.rowOf(S("abve12")));
    p.marking.x_procedure(p.tab(), 19, spare);
    p.marking.x_procedure(p.tab(), 12, p.wp);
    p.marking.x_procedure(p.tab(), 99, p.wp);
    p.marking.x_procedure(p.tab(), 19, 5);
    // ASSERT stops at the first difference, where EXPECT would report a shifted row once per cell.
    for (int row = 0; row < p.tab().rowCount(); ++row)
        for (int col = 0; col < p.tab().colCount(); ++col)
            ASSERT_EQ(p.tab().cell(col, row), before.cell(col, row)) << col << "," << row;
}

TEST(XProcedure, OnThePortalTheMessageComesOnceAndTheSecondChangeSaysNothing) {
    Project p(1, false, false, true);
    TestDatabase db;
    p.marking.setPortal(&db.db(), [] { return ProjectKey; });
    DialogScript script;
    script.expectInfo(PortalMessage);
    p.marking.x_procedure(p.tab(), 19, p.wp);
    // The first call emptied the addressee, so this change and the next find a work package that
    // is no longer placed.
    p.marking.x_procedure(p.tab(), 20, p.wp);
    p.marking.x_procedure(p.tab(), 19, p.wp);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.boxes().size(), 1u);
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

TEST(XProcedure, AFailedWithdrawalKeepsTheWorkPackageMarkedAsPlaced) {
    Project p(1, false, false, true);
    TestDatabase db;
    // Without its table the withdrawal fails, which surfaces as a DatabaseError.
    db.db().execute(S("DROP TABLE `plivtor_projectactivities`"));
    p.marking.setPortal(&db.db(), [] { return ProjectKey; });
    DialogScript script;
    script.expectInfo(PortalMessage);
    EXPECT_THROW(p.marking.x_procedure(p.tab(), 19, p.wp), platform::DatabaseError);
    EXPECT_EQ(p.tab().cell(19, p.wp), S("X"));
    // The addressee may be cleared only after the withdrawal has succeeded. The mark, by contrast,
    // is already set when the exception passes through and stays.
    p.grids.forEachGrid(
        [&](const StringGrid& grid) { EXPECT_EQ(grid.cell(ColAddressee, p.wp), S("internet")); });
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

TEST(XProcedure, ValuesInTheWithdrawalAreQuoted) {
    Project p(0, false, false, true);
    TestDatabase db;
    // Pasted between double quotes, this text would read "1" or "1"="1" and match the whole table.
    // Taken as one value it matches no row, so the row with number 5 must remain.
    p.grids.setCell(ColGroup, p.wp, S("1\" or \"1\"=\"1"));
    db.db().execute(S("INSERT INTO `plivtor_projectactivities` (`project_keyno`, `akt_id`) "
                      "VALUES (4711, 5)"));
    p.marking.setPortal(&db.db(), [] { return ProjectKey; });
    DialogScript script;
    script.expectInfo(PortalMessage);
    p.marking.x_procedure(p.tab(), 19, p.wp);
    EXPECT_EQ(countRows(db.db(), S("1")), 1);
}

TEST(TypeX, TogglesTheMarkOfTheCurrentGridOnly) {
    Project p(1, true, false, false);
    StringGrid& grid = p.tab();
    // Any text in this row makes the attachment of column 20 lapsed, which the fifth case relies
    // on.
    grid.setCell(20, RowLapsed, S("vervallen"));
    const int sub = p.rowOf(S("e12"));
    const int spare = Rules::usedRowsEnd(grid);
    using R = AttachmentMarking::KeyResult;
    // The cases run in order on one grid: the first sets the mark and the second clears it again,
    // which the later cases for column 19 build on.
    struct Case {
        int col;
        int row;
        R result;
        const char* after;
    } cases[] = {
        {19, p.wp, R::Toggled, "X"},       {19, p.wp, R::Toggled, ""},
        {19, sub, R::NotAWorkPackage, ""}, // a row with a code
        {21, p.wp, R::Ignored, ""},        // the column is not in use
        {20, p.wp, R::Ignored, ""},        // lapsed
        {19, spare, R::Ignored, ""},       // columns 5, 6 and 7 empty
        {12, p.wp, R::Ignored, ""},        // no attachment column
        {19, 7, R::Ignored, ""},           // a header row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AttachmentMarking::typeX(grid, c.col, c.row), c.result) << c.col << "," << c.row;
        EXPECT_EQ(grid.cell(c.col, c.row), S(c.after)) << c.col << "," << c.row;
    }
    // Nothing else moved: the unsent mail's list is as it was.
    AttachmentMarking::typeX(grid, 19, p.wp);
    // x_procedure would have added 2-10 to this list.
    EXPECT_EQ(grid.cell(ColAttachments, p.rowOf(S("aboe12"))), S(",2-11,"));
}

} // namespace
