/*
 * Checks the result of a tender from typed bid to stored text, and the list of subcontractors that
 * goes with it. A bid goes through a check that either returns a refusal, with its text and the
 * field to go to, or puts the bid in the grid and ranks all rows anew; an empty answer thus means
 * accepted. The grid is written as one text, read back from it, and saved on a project row
 * together with the text that was read earlier, so that a save by someone else is noticed. The
 * other tests cover reading amounts, searching the address base and choosing subcontractors by
 * status.
 */
#include "AnotherUsersLock.h"
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "project/ProjectGrids.h"
#include "tender/result/CompetingContractors.h"
#include "tender/result/SubcontractorList.h"
#include "tender/result/TenderResult.h"

#include <gtest/gtest.h>

using namespace tender;
using platform::StringGrid;
using namespace testsupport::projectgrid;
namespace grid = project::layout;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Contact, phone and e-mail are the same for every contractor, so the tests vary only what ranking
// and checking depend on. The bid stays text as typed, because reading the amount is part of what
// is tested.
ContractorEntry contractor(const char* name, const char* place, const char* bid) {
    return {S(name), S(place), S("Piet"), S("030-1234567"), S("piet@bouw.nl"), S(bid)};
}

StringGrid bidGrid() {
    StringGrid g;
    TenderResult::setUp(g);
    return g;
}

// Reads from row 1, below the header. A grid without bids still has one blank row there, so the
// result is then a list with one empty string and not an empty list.
QStringList column(const StringGrid& g, int col) {
    QStringList cells;
    for (int row = 1; row < g.rowCount(); ++row)
        cells << g.cell(col, row);
    return cells;
}

// Each entry or removal works out rank, difference and percentage again for all rows, measured
// against the lowest bid. The lowest row itself has neither difference nor percentage.
TEST(TenderResultTest, RanksOnTheBidWithDifferencesInMoneyAndPercent) {
    StringGrid g = bidGrid();
    EXPECT_FALSE(TenderResult::hasBids(g));
    // The blank row that a grid without bids keeps is hidden by giving it height 0. The first bid
    // uses this row and brings back the normal height.
    EXPECT_EQ(g.rowHeight(1), 0);
    // Row -1 enters a new contractor, while a row number changes the contractor in that row.
    ASSERT_FALSE(CompetingContractors::enter(g, -1, contractor("Bouw BV", "Utrecht", "1250000")));
    EXPECT_EQ(g.rowHeight(1), g.defaultRowHeight());
    ASSERT_FALSE(CompetingContractors::enter(g, -1, contractor("Jansen", "Gouda", "1000000")));
    // Jansen was entered second but has the lower bid, so the row moves to the top.
    EXPECT_EQ(column(g, bids::Key), QStringList({S("Jansen - Gouda"), S("Bouw BV - Utrecht")}));
    EXPECT_EQ(column(g, bids::Rank), QStringList({S("1"), S("2")}));
    EXPECT_EQ(column(g, bids::Bid), QStringList({S("1.000.000"), S("1.250.000")}));
    EXPECT_EQ(column(g, bids::Difference), QStringList({S(""), S("250.000")}));
    // 1.250.000 is 250.000 above the lowest bid of 1.000.000, which is 25,0 percent, written with
    // a decimal comma.
    EXPECT_EQ(column(g, bids::Percent), QStringList({S(""), S("25,0")}));
    EXPECT_EQ(column(g, bids::SortKey), QStringList({S("1001000000"), S("1001250000")}));

    // A third one and its delete: the percentages of the rest lose their ",0".
    ASSERT_FALSE(CompetingContractors::enter(g, -1, contractor("Smit", "Ede", "1100000")));
    // Smit stands in row 2, because 1.100.000 falls between the two other bids.
    TenderResult::removeBid(g, 2);
    EXPECT_EQ(column(g, bids::Percent), QStringList({S(""), S("25")}));

    // A change that makes a row the lowest empties its differences.
    ContractorEntry cheaper = CompetingContractors::readRow(g, 2);
    // After the removal row 2 is Bouw BV again. With 900.000 it becomes the lowest and changes
    // places with Jansen.
    cheaper.bid = S("900000");
    ASSERT_FALSE(CompetingContractors::enter(g, 2, cheaper));
    EXPECT_EQ(column(g, bids::Key), QStringList({S("Bouw BV - Utrecht"), S("Jansen - Gouda")}));
    EXPECT_EQ(column(g, bids::Difference), QStringList({S(""), S("100.000")}));
    // Jansen is now 100.000 above 900.000, which is 11,11 percent and is shown with one decimal.
    EXPECT_EQ(column(g, bids::Percent), QStringList({S(""), S("11,1")}));

    // Deleting everything hides the blank row and computes nothing.
    TenderResult::removeBid(g, 1);
    // Row 1 again: after the first removal the remaining bid has moved up into it.
    TenderResult::removeBid(g, 1);
    EXPECT_FALSE(TenderResult::hasBids(g));
    // The last bid is emptied and its row is kept, so the grid never falls below the header and
    // one row.
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.rowHeight(1), 0);
    EXPECT_EQ(column(g, bids::Rank), QStringList({S("")}));
}

// A percentage of a lowest bid of zero would be a division by zero, so that column stays empty for
// every row. The differences can still be given and are.
TEST(TenderResultTest, ABidOfZeroGivesNoPercentageAndTenDigitBidsSortByValue) {
    StringGrid g = bidGrid();
    ASSERT_FALSE(CompetingContractors::enter(g, -1, contractor("Groot", "Delft", "9876543210")));
    ASSERT_FALSE(CompetingContractors::enter(g, -1, contractor("Klein", "Delft", "999999999")));
    ASSERT_FALSE(CompetingContractors::enter(g, -1, contractor("Nul", "Delft", "0")));
    EXPECT_EQ(column(g, bids::Key),
              QStringList({S("Nul - Delft"), S("Klein - Delft"), S("Groot - Delft")}));
    EXPECT_EQ(column(g, bids::Percent), QStringList({S(""), S(""), S("")}));
    EXPECT_EQ(column(g, bids::Difference),
              QStringList({S(""), S("999.999.999"), S("9.876.543.210")}));
    EXPECT_EQ(g.cell(bids::SortKey, 3), S("10876543210"));
}

TEST(TenderResultTest, TheStoredTextRoundTrips) {
    StringGrid g = bidGrid();
    // Without bids: one line of 13 "~", which opens as one blank visible row.
    EXPECT_EQ(TenderResult::uitslag(g), QString(13, u'~') + S("\r\n"));
    StringGrid reopened = bidGrid();
    TenderResult::loadUitslag(reopened, TenderResult::uitslag(g));
    EXPECT_EQ(reopened.rowCount(), 2);
    // A grid fresh from setUp hides its blank row, but one loaded from a stored line shows it,
    // even though the line holds no bid.
    EXPECT_EQ(reopened.rowHeight(1), reopened.defaultRowHeight());
    EXPECT_FALSE(TenderResult::hasBids(reopened));

    ASSERT_FALSE(CompetingContractors::enter(g, -1, contractor("Groot", "Delft", "1234567890")));
    // The own company has no place, so its key is the bare name without " - ". Its bid of 0 puts
    // it first in the text.
    ASSERT_FALSE(CompetingContractors::enter(g, -1, contractor("eigen bedrijf", "", "0")));
    // A row is written as its 13 cells in column order, each followed by "~", and then a line end.
    // Empty cells are written too, so each cell keeps its position when the text is read back.
    const QString text = TenderResult::uitslag(g);
    EXPECT_TRUE(text.startsWith(S("1~eigen bedrijf~0~~~eigen bedrijf~~Piet~030-1234567~"
                                  "piet@bouw.nl~eigen~0~1000000000~\r\n")))
        << text.toStdString();
    StringGrid back = bidGrid();
    TenderResult::loadUitslag(back, text);
    ASSERT_EQ(back.rowCount(), 3);
    // Every column is compared, the ranking and the sort key included: the text holds all that the
    // grid shows, not just what was typed.
    for (int row = 1; row < 3; ++row)
        for (int col = 0; col < bids::Columns; ++col)
            EXPECT_EQ(back.cell(col, row), g.cell(col, row)) << col << "," << row;

    // Old or damaged texts: text after the last "~" is dropped, surplus cells
    // and bare line feeds do no harm, an empty text leaves no bids.
    TenderResult::loadUitslag(back, S("1~a~5~~~a~~~~~~5~1000000005~~x~y~restant\nkort~"));
    // The bare line feed separates two rows here just as the full line end does.
    ASSERT_EQ(back.rowCount(), 3);
    EXPECT_EQ(back.cell(bids::SortKey, 1), S("1000000005"));
    EXPECT_EQ(back.cell(bids::Rank, 2), S("kort"));
    // Row 2 held the key "Groot - Delft" from the load before. A short line must leave the cells
    // it does not mention empty, and not with their former content.
    EXPECT_EQ(back.cell(bids::Key, 2), S(""));
    TenderResult::loadUitslag(back, QString());
    // An empty text differs from a stored line without bids: there the blank row is visible, here
    // it is hidden.
    EXPECT_FALSE(TenderResult::hasBids(back));
    EXPECT_EQ(back.rowHeight(1), 0);
}

// A store is made for one company and reaches only the projects of that company. Project 7 belongs
// to company 1 and project 8 to company 2.
TEST(TenderResultTest, StoresOnTheProjectRowOfTheCompanyOnly) {
    testsupport::TestDatabase database;
    platform::Database& db = database.db();
    db.execute(S("INSERT INTO plivtor_projects (project_keyno, contractor_keyno, project_name) "
                 "VALUES (7, 1, 'eigen'), (8, 2, 'ander')"));
    const TenderResultStore store(db, S("1"));
    EXPECT_EQ(store.load(S("7")), QString());
    // A double quote no longer breaks the statement.
    const QString text = S("1~\"Bouw\" - Ede~1~~~\"Bouw\"~Ede~~~~~1~1000000001~\r\n");
    using Saved = ProjectText::Saved;
    // The second argument is the text as it was read before editing, the third the new text.
    // Nothing had been stored yet, so the first save passes an empty one.
    EXPECT_EQ(store.save(S("7"), QString(), text), Saved::Yes);
    EXPECT_EQ(store.save(S("7"), text, text), Saved::Yes); // unchanged: the row is still there
    EXPECT_EQ(store.load(S("7")), text);
    // Project 8 exists but belongs to another company, and project 9 does not exist. Both give the
    // same answer, so the caller cannot tell the two apart.
    EXPECT_EQ(store.save(S("8"), QString(), text), Saved::RowGone);
    EXPECT_EQ(store.save(S("9"), QString(), text), Saved::RowGone);
    // Read through the store of its own company, project 8 is still empty: the refused save wrote
    // nothing there.
    EXPECT_EQ(TenderResultStore(db, S("2")).load(S("8")), QString());
}

// Two users of one company, each at a workstation with its own connection.
TEST(TenderResultTest, AResultAnotherUserSavedMeanwhileIsRefusedAndTheSameOneIsNot) {
    using Saved = ProjectText::Saved;
    testsupport::TestDatabase database;
    platform::Database& first = database.db();
    // A second connection to the same database, so that the two stores behave as two workstations
    // and not as two objects sharing one connection.
    platform::Database second(database.settings());
    first.execute(S("INSERT INTO plivtor_projects (project_keyno, contractor_keyno, project_name, "
                    "uitslag) VALUES (7, 1, 'eigen', 'oud~\r\n')"));
    const TenderResultStore mine(first, S("1"));
    const TenderResultStore theirs(second, S("1"));
    // Both users read before either of them saves. Each then holds "oud~" as the text to compare
    // with when saving.
    const QString openedByMe = mine.load(S("7"));
    const QString openedByThem = theirs.load(S("7"));

    EXPECT_EQ(theirs.save(S("7"), openedByThem, S("hun~\r\n")), Saved::Yes);
    // The row now holds "hun~", which is neither the text this user opened nor the one to be
    // saved. The save is refused and the text of the other user stays.
    EXPECT_EQ(mine.save(S("7"), openedByMe, S("mijn~\r\n")), Saved::ChangedMeanwhile);
    EXPECT_EQ(mine.load(S("7")), S("hun~\r\n"));
    // Both wrote the same: nothing to decide.
    EXPECT_EQ(mine.save(S("7"), openedByMe, S("hun~\r\n")), Saved::Yes);
    // Read again, this user's save goes; now the other's copy is the old one.
    EXPECT_EQ(mine.save(S("7"), S("hun~\r\n"), S("mijn~\r\n")), Saved::Yes);
    // The roles are reversed: the row holds "mijn~" by now, so a save that still starts from
    // "hun~" is refused in the same way.
    EXPECT_EQ(theirs.save(S("7"), S("hun~\r\n"), S("weer hun~\r\n")), Saved::ChangedMeanwhile);
    EXPECT_EQ(theirs.load(S("7")), S("mijn~\r\n"));
}

// A company of a few large projects, another user halfway through a save
// of one of them: the result of another project is stored without waiting.
TEST(TenderResultTest, ASaveNeverWaitsForAnotherUsersSaveOfAnotherProject) {
    testsupport::TestDatabase database;
    platform::Database& db = database.db();
    db.execute(S("INSERT INTO plivtor_projects (project_keyno, contractor_keyno, project_name) "
                 "VALUES (7, 1, 'eigen'), (8, 1, 'bezet')"));
    testsupport::addLargeProjects(db, S("1"), 3);
    testsupport::waitBrieflyForLocks(db);
    // The lock is on project 8 and the object lives until the end of the test, so the save and the
    // load below run while it exists. The save is for project 7 of the same company.
    const testsupport::AnotherUsersLock savingTheOther(database.settings(), S("8"));
    const TenderResultStore store(db, S("1"));
    const QString text = S("1~Bouw - Ede~1~~~Bouw~Ede~~~~~1~1000000001~\r\n");
    EXPECT_EQ(store.save(S("7"), QString(), text), ProjectText::Saved::Yes);
    EXPECT_EQ(store.load(S("7")), text);
}

TEST(CompetingContractorsTest, ABidIsReadAsWholeEurosInTheDutchForm) {
    // Dots are accepted where they separate thousands and may be left out. Blanks around the
    // amount, a closing ",00" and a bare closing comma are dropped. The last row has 15 digits,
    // the most that is taken; one digit more is refused below.
    const std::pair<const char*, qint64> read[] = {
        {"1250000", 1250000},        {"1.250.000", 1250000},
        {" 1.250.000,00 ", 1250000}, {"0", 0},
        {"1.250.000,", 1250000},     {"999.999.999.999.999", 999999999999999},
    };
    for (const auto& [text, value] : read)
        EXPECT_EQ(CompetingContractors::readBid(S(text)), std::optional<qint64>(value)) << text;
    // Never another number than the one typed: cents, other separators,
    // signs and too many digits are refused.
    for (const char* text : {"1.250.000,50", "1,250,000", "1.25", "12a", "", "-1",
                             "1.000.000.000.000.000", "1 250 000"})
        EXPECT_EQ(CompetingContractors::readBid(S(text)), std::nullopt) << text;
}

TEST(CompetingContractorsTest, RefusesIncompleteOrDuplicateEntries) {
    struct Case {
        ContractorEntry entry;
        const char* message;
        CompetingContractors::Field focus;
    };
    // Every entry has a single fault, so the expected message and field point to one check. The
    // "~" is refused because it separates the cells in the stored text: a name that holds it would
    // come back as two cells and shift those after it.
    const Case cases[] = {
        {contractor("  ", "Ede", "5"), "U heeft nog geen aannemersnaam ingevoerd",
         CompetingContractors::Name},
        {contractor("Bouw", " ", "5"), "U heeft nog geen vestigingsplaats ingevoerd",
         CompetingContractors::Place},
        {contractor("Bouw", "Ede", ""), "U heeft nog geen inschrijfbedrag ingevoerd",
         CompetingContractors::Bid},
        {contractor("Bouw", "Ede", "12a"),
         "het inschrijfbedrag \"12a\" is geen bedrag; typ het bedrag in hele euro's, "
         "bijvoorbeeld 1.250.000",
         CompetingContractors::Bid},
        {contractor("Bouw", "Ede", "-5"),
         "het inschrijfbedrag \"-5\" is geen bedrag; typ het bedrag in hele euro's, "
         "bijvoorbeeld 1.250.000",
         CompetingContractors::Bid},
        {contractor("Bouw", "Ede", "1.250.000,50"),
         "het inschrijfbedrag \"1.250.000,50\" heeft centen; typ het bedrag in hele euro's, "
         "bijvoorbeeld 1.250.000",
         CompetingContractors::Bid},
        {contractor("Bouw", "Ede", "1234567890123456"),
         "het inschrijfbedrag moet een geheel getal van ten hoogste 15 cijfers zijn",
         CompetingContractors::Bid},
        {contractor("Bouw~Sloop", "Ede", "5"),
         "het teken ~ en regelovergangen kunnen niet gebruikt worden", CompetingContractors::Name},
    };
    for (const Case& c : cases) {
        StringGrid g = bidGrid();
        const auto refusal = CompetingContractors::enter(g, -1, c.entry);
        // The refusal is read on the next lines, so the test has to stop here when there is none.
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->text, S(c.message));
        EXPECT_EQ(refusal->focus, c.focus);
        // The checks come before the grid is touched: a refused entry leaves it without bids.
        EXPECT_FALSE(TenderResult::hasBids(g));
    }
    // The own company needs no place.
    StringGrid g = bidGrid();
    EXPECT_FALSE(CompetingContractors::enter(g, -1, contractor("eigen bedrijf", "", "7")));
    EXPECT_EQ(g.cell(bids::Own, 1), S("eigen"));

    ASSERT_FALSE(CompetingContractors::enter(g, -1, contractor("Bouw BV", "Utrecht", "5")));
    // The bid differs from the first one, but an entry is recognised by name and place together,
    // so it is still a duplicate.
    const auto twice = CompetingContractors::enter(g, -1, contractor("Bouw BV", "Utrecht", "6"));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->text, S("Bouw BV - Utrecht is al ingevoerd"));
    // A change that keeps the name passes: the key stands at the row itself.
    const int row = CompetingContractors::findKey(g, S("Bouw BV - Utrecht"));
    EXPECT_FALSE(CompetingContractors::enter(g, row, contractor("Bouw BV", "Utrecht", "8")));
    // The row of the own company is looked up again, because the change moved it. With 5 against 7
    // Bouw BV stood first; with 8 it drops to row 2 and the own company rises to row 1.
    EXPECT_EQ(g.cell(bids::Own, TenderResult::ownRow(g)), S("eigen"));
    // The header and two bids: the change replaced the row and did not add one.
    EXPECT_EQ(g.rowCount(), 3);
}

TEST(CompetingContractorsTest, SearchesTheAddressBaseWithItsWildcardsTakenLiterally) {
    testsupport::TestDatabase database;
    platform::Database& db = database.db();
    // The names hold the characters "%" and "_", which are wildcards in SQL LIKE. Smit has an
    // empty contact and NULL for phone and e-mail, to cover both ways in which a detail can be
    // absent.
    db.execute(S("INSERT INTO murvelin_aannemers (naam, plaats, contact_naam, contact_telefoon, "
                 "contact_email) VALUES ('Bouw 100% BV', 'Ede', 'Jan', '', 'jan@bouw.nl'), "
                 "('Bouwbedrijf Smit', 'Gouda', '', NULL, NULL), ('Aannemer_X', 'Zeist', 'K', "
                 "'1', 'k@x.nl'), ('Anders', 'Delft', 'A', '2', 'a@d.nl')"));
    const auto names = [&](const char* text) {
        QStringList found;
        for (const ContractorHit& hit : CompetingContractors::search(db, S(text)))
            found << hit.caption();
        return found;
    };
    // The search text is in lower case and both names begin with a capital, so case makes no
    // difference.
    EXPECT_EQ(names("bouw"), QStringList({S("Bouw 100% BV - Ede"), S("Bouwbedrijf Smit - Gouda")}));
    EXPECT_EQ(names("100%"), QStringList({S("Bouw 100% BV - Ede")}));
    // As a wildcard "%" would match all four names. Taken literally it finds the only one with a
    // percent sign.
    EXPECT_EQ(names("%"), QStringList({S("Bouw 100% BV - Ede")}));
    // As a wildcard "_" would also match "Bouwbedrijf Smit" and "Anders", where an r is followed
    // by another letter.
    EXPECT_EQ(names("r_"), QStringList({S("Aannemer_X - Zeist")}));
    EXPECT_EQ(names("\"' or 1=1 -- "), QStringList());

    const auto hits = CompetingContractors::search(db, S("Smit"));
    ASSERT_EQ(hits.size(), 1u);
    // Picking a hit fills in the details from the address base and keeps the bid already typed,
    // here 12. Details that are empty or NULL become "onbekend".
    const ContractorEntry picked = CompetingContractors::pick(hits[0], S("12"));
    EXPECT_EQ(picked.contact, S("onbekend"));
    EXPECT_EQ(picked.phone, S("onbekend"));
    EXPECT_EQ(picked.email, S("onbekend"));
    EXPECT_EQ(picked.place, S("Gouda"));
    EXPECT_EQ(picked.bid, S("12"));
}

// The list is built from the project grid: a heading row for each work package with its
// subcontractors below it. The status decides the image, and whether a row has a check box and
// starts out checked.
TEST(SubcontractorListTest, ListsWorkPackagesAndSubcontractorsWithTheirStatus) {
    project::ProjectGrids grids(FullHd);
    grids.grid_aanmaken(S("bestek"));
    const int wp1 = addWorkPackage(grids, S("21.00.00"), S("Grondwerk"));
    const int a = addSubcontractor(grids, wp1, S("e1"), S("Assessed"));
    const int b = addSubcontractor(grids, wp1, S("e2"), S("Quoted"));
    const int c = addSubcontractor(grids, wp1, S("e3"), S("Declined"));
    const int d = addSubcontractor(grids, wp1, S("e4"), S("Lapsed"));
    const int e = addSubcontractor(grids, wp1, S("e5"), S("Rejected"));
    grids.setCell(grid::ColAssessed, a, S("beoordeeld"));
    grids.setCell(grid::ColQuote, b, S("wel"));
    // The parts of the addressee are separated by "#". The list takes the contact from the first
    // part and the e-mail address from the third.
    grids.setCell(grid::ColAddressee, b, S("Piet#0612#piet@quoted.nl#"));
    grids.setCell(grid::ColQuote, c, S("niet"));
    grids.setCell(grid::ColQuote, d, S("vervallen"));
    grids.setCell(grid::ColQuote, e, S("wel"));
    grids.setCell(grid::ColState, e, S("afgeschreven"));
    addEmail(grids, b, S("abv"));
    const int wp2 = addWorkPackage(grids, S("22.00.00"), S("Metselwerk"));
    // The same subcontractor e2, now under the second work package, to see that it is not chosen
    // twice.
    const int again = addSubcontractor(grids, wp2, S("e2"), S("Quoted"));
    grids.setCell(grid::ColQuote, again, S("wel"));

    StringGrid list;
    SubcontractorList::fill(list, grids.first());
    // The header, two headings, five subcontractors under the first work package and one under the
    // second.
    ASSERT_EQ(list.rowCount(), 9);
    EXPECT_EQ(list.cell(oa::Box, 1), S("Grondwerk"));
    // A heading puts its title in the column of the check boxes and is marked with "X" in the work
    // package column, so it has no box of its own.
    EXPECT_EQ(list.cell(oa::WorkPackage, 1), S("X"));
    EXPECT_FALSE(list.hasCheckBox(oa::Box, 1));
    struct Expect {
        int row;
        const char* name;
        const char* status;
        int image;
        int box; // -1 none, 0 unchecked, 1 checked
    };
    // "vervallen" in the project grid is listed as "leeg". Rejected has the same status and image
    // as Quoted but no box, because its state is "afgeschreven". Row 8 has a box that starts
    // unchecked, since e2 is already checked in row 3.
    const Expect expected[] = {{2, "Assessed", "beoordeeld", 85, 1}, {3, "Quoted", "wel", 6, 1},
                               {4, "Declined", "niet", 31, 0},       {5, "Lapsed", "leeg", 72, 0},
                               {6, "Rejected", "wel", 6, -1},        {8, "Quoted", "wel", 6, 0}};
    for (const Expect& x : expected) {
        SCOPED_TRACE(x.row);
        EXPECT_EQ(list.cell(oa::Name, x.row), S(x.name));
        EXPECT_EQ(list.cell(oa::Status, x.row), S(x.status));
        EXPECT_EQ(list.image(oa::Image, x.row), x.image);
        EXPECT_EQ(list.hasCheckBox(oa::Box, x.row), x.box >= 0);
        // The check mark is compared only where a box is expected; for a row without one the line
        // above has said enough.
        if (x.box >= 0) {
            EXPECT_EQ(list.isChecked(oa::Box, x.row), x.box == 1);
        }
    }
    EXPECT_EQ(list.cell(oa::Contact, 3), S("Piet"));
    EXPECT_EQ(list.cell(oa::Email, 3), S("piet@quoted.nl"));
    EXPECT_EQ(list.cell(oa::Box, 7), S("Metselwerk"));

    // The buttons: leave out the quoted ones, then choose them again; the
    // rejected one keeps no box.
    SubcontractorList::setChecked(list, S("wel"), false);
    EXPECT_FALSE(list.isChecked(oa::Box, 3));
    EXPECT_FALSE(list.hasCheckBox(oa::Box, 6));
    // Rows 3, 6 and 8 all have the status "wel". Choosing that status checks row 3, passes over
    // row 6, which has no box, and leaves row 8 unchecked.
    SubcontractorList::setChecked(list, S("wel"), true);
    EXPECT_TRUE(list.isChecked(oa::Box, 3));
    EXPECT_FALSE(list.isChecked(oa::Box, 8)) << "the same subcontractor: one letter";
    // The buttons go by the status shown in the list, so the lapsed subcontractor in row 5 is
    // reached with "leeg" and not with "vervallen".
    SubcontractorList::setChecked(list, S("leeg"), true);
    EXPECT_TRUE(SubcontractorList::isChosen(list, 5));
    // Row 5 has just been chosen. Marking it as rejected must undo that, so that it no longer
    // counts as chosen.
    SubcontractorList::markRejected(list, 5);
    EXPECT_FALSE(SubcontractorList::isChosen(list, 5));
}

} // namespace
