/*
 * Checks how a chosen subcontractor and contact become a subcontractor row and a request row under
 * a work package, repeated in each grid of a project. A small two-grid project is built first; the
 * tests then pass row numbers into it and compare cells, or compare the serialised project before
 * and after a call. Row numbers are plain integers, so inserting rows makes the stored numbers of
 * lower work packages stale and the tests add the shift by hand. The last test needs no grids and
 * reads a subcontractor record from a test database.
 */
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "addressbook/WorkPackageEntry.h"
#include "platform/Database.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"

#include <gtest/gtest.h>

using namespace addressbook;
using namespace project::layout;
using namespace testsupport::projectgrid;
using project::ProjectGrids;
using Rules = project::ProjectGridRules;
using testsupport::gridsAreConsistent;

namespace {

using Entry = WorkPackageEntry;

// The id carries no prefix. In the grid the row's code becomes "e" followed by this id, and the
// third value, not the second, is what the name column shows.
const EntrySubcontractor Stenen{S("AB12cd34EF"), S("Stenen BV"), S("Stenen BV - Utrecht")};
const ChosenContact Piet{S("Piet"), S("030-1234567"), S("piet@stenen.nl")};

// Two tabs: "bestek" (grid number 1) with attachments 1-10 and 1-11, and
// "tekeningen" (grid number 2) with 2-10, 2-11 and 2-13, where 2-13 comes
// after an attachment column without description and so is never listed.
// Metselwerk marks 1-11, 2-10 and 2-13; it already holds one subcontractor
// with its request. Timmerwerk follows and marks nothing.
struct Project {
    // Both work packages are added before the subcontractor, so the rows inserted under metselwerk
    // push timmerwerk down. The marks come last and use metselwerk, whose row number stays valid
    // because nothing is inserted above it.
    Project() {
        grids.grid_aanmaken(S("bestek"));
        grids.grid_aanmaken(S("tekeningen"));
        describeAttachment(bestek(), 19, S("bestek"));
        describeAttachment(bestek(), 20, S("nota"));
        describeAttachment(tekeningen(), 19, S("plattegrond"));
        describeAttachment(tekeningen(), 20, S("gevels"));
        // Column 21 is deliberately left without a description. Attachment numbers here are the
        // column minus 9, so 19 gives 10, 20 gives 11 and this column gives 13.
        tekeningen().setCell(22, RowDescription, S("los"));
        metselwerk = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
        timmerwerk = addWorkPackage(grids, S("22.00.00"), S("timmerwerk"));
        const int other = addSubcontractor(grids, metselwerk, S("eZZ99"), S("Kalk BV - Gouda"));
        addEmail(grids, other, S("abo"), S(",1-11,"));
        // The subcontractor row and its request row were inserted above timmerwerk, so its stored
        // row number has to move by two to keep pointing at it.
        timmerwerk += 2;
        bestek().setCell(20, metselwerk, Marked);
        tekeningen().setCell(19, metselwerk, Marked);
        tekeningen().setCell(22, metselwerk, Marked);
    }

    // The index counts from zero while attachment numbers count grids from one: grid 0 supplies
    // the "1-" entries and grid 1 the "2-" entries.
    platform::StringGrid& bestek() { return grids.grid(0); }
    platform::StringGrid& tekeningen() { return grids.grid(1); }

    ProjectGrids grids{FullHd};
    int metselwerk = -1;
    int timmerwerk = -1;
};

// GoogleTest constructs a new object for each test, so each one starts from a freshly built
// project and may change rows without affecting the others.
class WorkPackageEntryTest : public testing::Test, public Project {};

TEST_F(WorkPackageEntryTest, ContactTextIsNameTelephoneAndEmailEachClosedByAHash) {
    EXPECT_EQ(Entry::contactText(Piet), S("Piet#030-1234567#piet@stenen.nl#"));
    // A missing telephone number still gets its closing hash, so the e-mail address remains the
    // third field.
    EXPECT_EQ(Entry::contactText({S("calculatie afdeling"), QString(), S("info@x.nl")}),
              S("calculatie afdeling##info@x.nl#"));
}

TEST_F(WorkPackageEntryTest, AttachmentListTakesTheMarkedColumnsOfEveryGridUpToTheFirstUnused) {
    // The first grid gives 1-11. In the second, 2-10 is marked and 2-11 is not, and the scan stops
    // at column 21, so the mark in column 22 adds nothing. The commas at both ends enclose each
    // number, the first and last included.
    EXPECT_EQ(Entry::attachmentList(grids, metselwerk), S(",1-11,2-10,"));
    EXPECT_EQ(Entry::attachmentList(grids, timmerwerk), QString()) << "nothing marked: no comma";
}

TEST_F(WorkPackageEntryTest, EntersBothRowsInEveryGridWithOrWithoutAttachments) {
    struct Case {
        Entry::Attachments attachments;
        QString emailCode;
        QString list;
        QString addressKey;
    };
    // With attachments the request code is "abo" plus the subcontractor's code, and the address
    // key is the work package code plus that same code: "21.11.00" and "eAB12cd34EF". Without them
    // the prefix is "alo", and both the list and the key stay empty.
    const Case cases[] = {
        {Entry::Attachments::With, S("aboeAB12cd34EF"), S(",1-11,2-10,"), S("21.11.00eAB12cd34EF")},
        {Entry::Attachments::Without, S("aloeAB12cd34EF"), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emailCode.toStdString());
        // Each case enters the same subcontractor, so it needs a project of its own; in a shared
        // one the second case would be refused as already selected.
        Project fixture;
        ProjectGrids& g = fixture.grids;
        const int wp = fixture.metselwerk;
        const int before = g.first().rowCount();
        // Read before the entry so that the sequence checks below are relative to it and don't
        // depend on how many numbers the setup used.
        const int sequenceBefore = static_cast<int>(Rules::counter(g.first(), RowSequenceCounter));
        const Entry::Outcome out =
            Entry::enter(g, wp, Stenen, Piet, c.attachments, S("offerteaanvraag"));
        ASSERT_EQ(out.result, Entry::Result::Entered);
        EXPECT_TRUE(out.message.isEmpty());
        // After the subcontractor already there and its request.
        EXPECT_EQ(out.subcontractorRow, wp + 3);
        EXPECT_EQ(out.emailRow, wp + 4);
        EXPECT_EQ(g.first().rowCount(), before + 4) << "two rows and a spare row after each";
        // The fixed columns must agree across grids, so the same row numbers are checked in each
        // one. Only the mark columns differ per grid.
        g.forEachGrid([&](const platform::StringGrid& grid) {
            const int s = out.subcontractorRow;
            const int m = out.emailRow;
            EXPECT_EQ(grid.cell(ColGroup, s), grid.cell(ColGroup, wp));
            EXPECT_EQ(grid.cell(ColCode, s), S("eAB12cd34EF"));
            EXPECT_EQ(grid.cell(ColAddressee, s), S("Piet#030-1234567#piet@stenen.nl#"));
            EXPECT_EQ(grid.cell(ColName, s), S("      Stenen BV - Utrecht"));
            EXPECT_EQ(grid.cell(ColAddressKey, s), c.addressKey);
            EXPECT_EQ(grid.cell(ColGroup, m), grid.cell(ColGroup, wp));
            EXPECT_EQ(grid.cell(ColCode, m), c.emailCode);
            EXPECT_EQ(grid.cell(ColAttachments, m), c.list);
            EXPECT_EQ(grid.cell(ColName, m), QString(15, u' ') + S("offerteaanvraag"));
            EXPECT_EQ(grid.cell(ColSequence, s).toInt(), sequenceBefore + 1);
            EXPECT_EQ(grid.cell(ColSequence, m).toInt(), sequenceBefore + 3)
                << "the spare row after the subcontractor row took one";
            // Timmerwerk moved down, untouched.
            EXPECT_EQ(grid.cell(ColName, m + 1), S("timmerwerk"));
        });
        EXPECT_TRUE(gridsAreConsistent(g));

        // The project saved and opened again gives the same cells.
        const QString text = project::serialiseProjectGrids(project::gridsForSaving(g));
        ProjectGrids reopened{FullHd};
        project::loadStoredGrids(reopened, project::parseProjectGrids(text));
        // Stops the test here if a grid is missing, since the loop below indexes both.
        ASSERT_EQ(reopened.count(), 2);
        for (int i = 0; i < 2; ++i)
            for (int row = FirstDataRow; row < g.grid(i).rowCount(); ++row)
                for (int col = 0; col < FixedCols; ++col)
                    EXPECT_EQ(reopened.grid(i).cell(col, row), g.grid(i).cell(col, row))
                        << "grid " << i << " cell " << col << "," << row;
        EXPECT_TRUE(gridsAreConsistent(reopened));
    }
}

TEST_F(WorkPackageEntryTest, ASecondEntryIsRefusedAndChangesNothing) {
    ASSERT_EQ(
        Entry::enter(grids, metselwerk, Stenen, Piet, Entry::Attachments::With, S("t")).result,
        Entry::Result::Entered);
    // The serialised text serves as a snapshot: comparing it afterwards shows that a refused call
    // left the saved content as it was.
    const QString saved = project::serialiseProjectGrids(project::gridsForSaving(grids));
    for (const auto attachments : {Entry::Attachments::With, Entry::Attachments::Without}) {
        // The contact is empty this time and both attachment choices are tried, so the refusal
        // depends on the subcontractor and work package alone.
        const Entry::Outcome again =
            Entry::enter(grids, metselwerk, Stenen, {}, attachments, S("t"));
        EXPECT_EQ(again.result, Entry::Result::AlreadySelected);
        EXPECT_EQ(again.message, S("Stenen BV is al geselecteerd voor deze activiteit"));
    }
    EXPECT_EQ(project::serialiseProjectGrids(project::gridsForSaving(grids)), saved);
    // Another work package takes it.
    EXPECT_EQ(Entry::enter(grids, timmerwerk + 2, Stenen, Piet, Entry::Attachments::Without, S("t"))
                  .result,
              Entry::Result::Entered);
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST_F(WorkPackageEntryTest, WhatIsNoWorkPackageIsLeftAlone) {
    const QString saved = project::serialiseProjectGrids(project::gridsForSaving(grids));
    const int subcontractorRow = metselwerk + 1;
    const int spareRow = Rules::usedRowsEnd(grids.first());
    // Covers a negative row, a row near the top, a subcontractor's row, the first row after the
    // used ones and a row past the end of the grid.
    for (const int row : {-1, 3, subcontractorRow, spareRow, grids.first().rowCount() + 5})
        EXPECT_EQ(Entry::enter(grids, row, Stenen, Piet, Entry::Attachments::With, S("t")).result,
                  Entry::Result::NoWorkPackage)
            << row;
    EXPECT_EQ(project::serialiseProjectGrids(project::gridsForSaving(grids)), saved);
    // With no grids there is no row to examine, and the answer has to be the same refusal.
    ProjectGrids none{FullHd};
    EXPECT_EQ(Entry::enter(none, 10, Stenen, Piet, Entry::Attachments::With, S("t")).result,
              Entry::Result::NoWorkPackage);
}

TEST_F(WorkPackageEntryTest, TheCurrentRowOfTheCurrentTabChoosesTheWorkPackage) {
    const int subcontractorRow = metselwerk + 1;
    struct Case {
        int currentRow;
        int expected;
    };
    // A subcontractor row and the request row below it both lead back up to the work package they
    // belong to. The row just past the used ones and row 2 belong to none and give -1.
    const Case cases[] = {{metselwerk, metselwerk},
                          {subcontractorRow, metselwerk},
                          {subcontractorRow + 1, metselwerk},
                          {timmerwerk, timmerwerk},
                          {Rules::usedRowsEnd(grids.first()), -1},
                          {2, -1}};
    for (const Case& c : cases) {
        // The row is set in the second grid only, so the lookup can't simply rely on the first
        // grid's current row.
        tekeningen().setCurrentCell(1, c.currentRow);
        EXPECT_EQ(Entry::currentWorkPackageRow(grids), c.expected) << c.currentRow;
    }
    EXPECT_EQ(Entry::currentWorkPackageRow(ProjectGrids{FullHd}), -1);
}

TEST_F(WorkPackageEntryTest, PresenceCountsLinkedAddressKeysOnly) {
    // The id is what follows the work package code and one letter in the address key.
    EXPECT_EQ(Entry::presentIds(bestek(), metselwerk), QStringList{S("ZZ99")});
    Entry::enter(grids, metselwerk, Stenen, Piet, Entry::Attachments::Without, S("t"));
    // A portal subcontractor linked to the address book by its key.
    const int portal =
        grids.insertSubcontractorRow(metselwerk, {{ColCode, S("i7")},
                                                  {ColName, S("      Web BV")},
                                                  {ColAddressKey, S("21.11.00iLINKED0001")}});
    ASSERT_GT(portal, metselwerk);
    grids.insertSubcontractorRow(
        metselwerk, {{ColCode, S("i8")}, {ColName, S("      Nog niet")}, {ColAddressKey, Unknown}});
    // Entered without attachments: no key, so not present for the sheets,
    // but selected, which refuses a second entry.
    EXPECT_EQ(Entry::presentIds(bestek(), metselwerk), (QStringList{S("ZZ99"), S("LINKED0001")}));
    EXPECT_TRUE(Entry::isSelected(bestek(), metselwerk, Stenen.id));
    EXPECT_FALSE(Entry::isSelected(bestek(), metselwerk, S("LINKED0001")))
        << "linked, but no row of its own: it may still be entered";
    // Four rows now lie between the stored number and timmerwerk: two from the entry and one for
    // each portal subcontractor. The empty result shows that the search doesn't run on into the
    // rows of the work package above.
    EXPECT_TRUE(Entry::presentIds(bestek(), timmerwerk + 4).isEmpty());
}

TEST(WorkPackageEntryRecord, ReadsNameAndDisplayTextByIdOnly) {
    testsupport::TestDatabase db;
    // The second id contains a quote, escaped here for SQL, and is stored as x' or 1=1. The first
    // name holds quotes and an ampersand to check that they come back unchanged.
    db.db().execute(S("insert into `murvelin_onderaannemers` (`subcontractor_id`,`onderaannemer`,"
                      "`location_city`) values ('AB12cd34EF','Stenen \"&\" Zn','Utrecht'),"
                      "('x\\' or 1=1','Ander','Gouda')"));
    const auto found = Entry::readSubcontractor(db.db(), S("AB12cd34EF"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, S("AB12cd34EF"));
    EXPECT_EQ(found->name, S("Stenen \"&\" Zn"));
    EXPECT_EQ(found->displayText, S("Stenen \"&\" Zn - Utrecht"));
    EXPECT_FALSE(Entry::readSubcontractor(db.db(), S("onbekend")));
    // The whole string must match as one id. Were its quote to end the SQL literal, the condition
    // would hold for both records and the result could be the wrong one.
    const auto quoted = Entry::readSubcontractor(db.db(), S("x' or 1=1"));
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->name, S("Ander"));
}

} // namespace
