/*
 * Checks how the quote comparison, a grid called the mirror here with a row for each compared work
 * package, is joined with the project grid into archive rows, and how comparisons that are no
 * longer needed are pruned. collectQuoteArchive turns the lists in the mirror's columns 5, 6 and 8
 * into rows and adds subcontractors without a quote from the project grid. pruneComparisons
 * changes the mirror itself. The fixture supplies the project; some tests replace its mirror with
 * one of their own.
 */
#include "QtPrinters.h"
#include "SampleProject.h"

#include "project/ProjectGridLayout.h"
#include "project/QuoteArchive.h"

#include <gtest/gtest.h>

using namespace project;
using namespace project::layout;
using namespace testsupport::projectgrid;
using platform::StringGrid;

// Prints the fields in the order of row()'s parameters, with the name in quotes so that a stray
// space at its end shows in a failure.
void PrintTo(const QuoteArchiveRow& r, std::ostream* os) {
    *os << "{" << r.oa_id.toStdString() << ", " << r.act_kode.toStdString() << ", "
        << r.volgno.toStdString() << ", \"" << r.naam.toStdString() << "\", "
        << r.bedrag.toStdString() << ", " << r.verschil.toStdString() << ", "
        << r.verschilp.toStdString() << ", " << r.oap.toStdString() << ", " << r.epp.toStdString()
        << ", " << r.kpp.toStdString() << "}";
}

namespace {

// The fields from bedrag on default to empty: a ranked quote fills them all, a set-aside one stops
// at the amount.
QuoteArchiveRow row(const char* id, const char* code, const char* volgno, const char* naam,
                    const char* bedrag = "", const char* verschil = "", const char* verschilp = "",
                    const char* oap = "", const char* epp = "", const char* kpp = "") {
    // The braces fill the struct by position and the fields are all text, so two swapped arguments
    // would still compile.
    return {S(id),       S(code),      S(volgno), S(naam), S(bedrag),
            S(verschil), S(verschilp), S(oap),    S(epp),  S(kpp)};
}

TEST(QuoteArchive, TheSampleProjectArchivesItsRankedQuoteAndItsOpenRequest) {
    project::ProjectGrids grids(testsupport::sample::Screen);
    testsupport::sample::build(grids);
    StringGrid mirror(11, 1);
    testsupport::sample::buildMirror(mirror);
    const auto rows = collectQuoteArchive(mirror, grids.first());
    // An assertion that ends the test, because dereferencing an empty optional below would be
    // undefined.
    ASSERT_TRUE(rows.has_value());
    // The hand-made column "ZZ1" of the ranking is no subcontractor; the
    // portal subcontractor quoted and has its date.
    EXPECT_EQ(*rows, (std::vector<QuoteArchiveRow>{
                         row("AB12cd34EF", "22.10.00", "1", "Stenen BV", "12.500", "0", "0 ", "100",
                             "95", "90"),
                         row("AB12cd34EF", "22.10.00", "-4", "Stenen BV - Utrecht"),
                     }));
}

// Two work packages with a subcontractor of every kind.
class ArchiveTest : public testing::Test {
protected:
    project::ProjectGrids grids{testsupport::sample::Screen};
    StringGrid mirror{11, 1};
    int metselwerk = 0;
    int timmerwerk = 0;

    int sub(int workPackage, const char* code, const char* name, const char* key = nullptr) {
        const int r = addSubcontractor(grids, workPackage, S(code), S(name));
        // A null key leaves what addSubcontractor stored, while "" overwrites it with an empty
        // key.
        if (key)
            grids.setCell(ColAddressKey, r, S(key));
        return r;
    }
    void quoted(int r) {
        grids.setCell(ColQuote, r, S("wel"));
        grids.setCell(ColWpCode, r, S("4-3-2024"));
    }

    void SetUp() override {
        grids.grid_aanmaken(S("bestek"));
        metselwerk = addWorkPackage(grids, S("22.10.00"), S("metselwerk"));
        quoted(sub(metselwerk, "eID1", "Eerste - Utrecht"));
        quoted(sub(metselwerk, "eID2", "Tweede BV - Zeist"));
        // The code is i3 but the key ends in ID3, and ID3 is what the archive row carries.
        quoted(sub(metselwerk, "i3", "Portaal - Ede", "22.10.00iID3"));
        // No id can be taken from this key, so i4 gets no row although columns 5 and 8 both name
        // it.
        quoted(sub(metselwerk, "i4", "Onbekend - Epe", "onbekend"));
        const int declined = sub(metselwerk, "eID5", "Vijfde - Baarn");
        grids.setCell(ColQuote, declined, S("niet"));
        grids.setCell(ColQuote, sub(metselwerk, "eID6", "Zesde - Soest"), S("vervallen"));
        // Entered without attachments: no address key, the code gives the id.
        sub(metselwerk, "eID8", "Achtste - Bunnik", "");
        timmerwerk = addWorkPackage(grids, S("24.10.00"), S("ruwbouwtimmerwerk"));
        sub(timmerwerk, "eID7", "Zevende - Elst");

        mirror.setCell(0, 0, S("22.10.00"));
        // An entry is number, name, amount, difference, difference in percent, code and three
        // percentages, each closed by "^", with "~" after the entry. The ZZ1 entry is hand-made
        // and the fourth has too few fields, so both are skipped.
        mirror.setCell(5, 0,
                       S("1^Eerste^10.000^0^0 ^eID1^100^90^80^~"
                         "2^Onbekend^11.000^1.000^10 ^i4^110^99^88^~"
                         "3^Raming^12.000^2.000^20 ^ZZ1^120^108^96^~"
                         "4^broken^~"));
        // Here an entry is name, total and code. The name loses its trailing space and 10500 is
        // archived as "10.500"; the hand-made ZZ2 is dropped.
        mirror.setCell(6, 0, S("Tweede BV ^10500^eID2^~Raming 2^9000^ZZ2^~"));
        mirror.setCell(8, 0, S("i3^Portaal^~i4^Onbekend^~"));
    }
};

TEST_F(ArchiveTest, EveryKindOfQuoteGetsItsRow) {
    const auto rows = collectQuoteArchive(mirror, grids.first());
    ASSERT_TRUE(rows.has_value());
    // A ranked quote keeps its own number. The others get a negative one: -1 for a quote from
    // column 6, -2 for one from column 8, -3 for "niet" and -4 for "vervallen" or no answer. ID7
    // shows that a package without a comparison still contributes its subcontractors.
    EXPECT_EQ(*rows,
              (std::vector<QuoteArchiveRow>{
                  row("ID1", "22.10.00", "1", "Eerste", "10.000", "0", "0 ", "100", "90", "80"),
                  row("ID2", "22.10.00", "-1", "Tweede BV", "10.500"),
                  row("ID3", "22.10.00", "-2", "Portaal"),
                  row("ID5", "22.10.00", "-3", "Vijfde - Baarn"),
                  row("ID6", "22.10.00", "-4", "Zesde - Soest"),
                  row("ID8", "22.10.00", "-4", "Achtste - Bunnik"),
                  row("ID7", "24.10.00", "-4", "Zevende - Elst"),
              }));
}

// A quote without a total is archived only for a subcontractor the project
// still lists; ranked and set-aside quotes keep their address-book key.
TEST_F(ArchiveTest, AQuoteWithoutATotalOfASubcontractorNoLongerListedIsSkipped) {
    StringGrid m(11, 1);
    m.setCell(0, 0, S("22.10.00"));
    m.setCell(5, 0, S("1^Weg^10.000^0^0 ^eGONE1^100^90^80^~"));
    m.setCell(6, 0, S("Weg 2^9000^eGONE2^~"));
    m.setCell(8, 0, S("eGONE3^Weg 3^~eID2^Tweede BV^~"));
    const auto rows = collectQuoteArchive(m, grids.first());
    ASSERT_TRUE(rows.has_value());
    // The iterator range below needs at least three rows and at(3) a fourth.
    ASSERT_GE(rows->size(), 4u);
    const std::vector<QuoteArchiveRow> comparison(rows->begin(), rows->begin() + 3);
    EXPECT_EQ(comparison,
              (std::vector<QuoteArchiveRow>{
                  row("GONE1", "22.10.00", "1", "Weg", "10.000", "0", "0 ", "100", "90", "80"),
                  row("GONE2", "22.10.00", "-1", "Weg 2", "9.000"),
                  row("ID2", "22.10.00", "-2", "Tweede BV"),
              }));
    // The fourth row is already that of a declined subcontractor, so eGONE3 left nothing behind.
    EXPECT_EQ(rows->at(3).volgno, S("-3"));
}

// The comparison writes a "^" or "~" in a name escaped, so that it cannot
// split its entry; the archive keeps the name as the user wrote it.
TEST_F(ArchiveTest, NamesWithTheListSeparatorsReachTheArchiveAsWritten) {
    StringGrid m(11, 1);
    m.setCell(0, 0, S("22.10.00"));
    // The number after "!" is the character code: !94 stands for "^" and !126 for "~".
    m.setCell(5, 0, S("1^Bouw !94 Zn!126^10.000^0^0 ^eID1^100^90^80^~"));
    // "!33" is an escaped "!", so "!33126" becomes "!126". Unescaping the result once more would
    // wrongly give "~".
    m.setCell(6, 0, S("Tweede !33126 BV^10500^eID2^~"));
    const auto rows = collectQuoteArchive(m, grids.first());
    ASSERT_TRUE(rows.has_value());
    ASSERT_GE(rows->size(), 2u);
    EXPECT_EQ(rows->at(0).naam, S("Bouw ^ Zn~"));
    EXPECT_EQ(rows->at(1).naam, S("Tweede !126 BV"));
}

TEST_F(ArchiveTest, WithoutAComparisonTheArchiveIsLeftAlone) {
    // A blank mirror gives no value at all, which a caller can tell from the empty list of the
    // next test.
    EXPECT_FALSE(collectQuoteArchive(StringGrid(11, 1), grids.first()).has_value());
}

TEST_F(ArchiveTest, ComparisonsWhoseEntriesAreAllSkippedGiveNoRows) {
    StringGrid handMade(11, 1);
    handMade.setCell(0, 0, S("22.10.00"));
    handMade.setCell(5, 0, S("1^Raming^12.000^0^0 ^ZZ1^100^90^80^~"));
    // A project whose subcontractors all quoted and are ranked by hand only.
    project::ProjectGrids empty(testsupport::sample::Screen);
    empty.grid_aanmaken(S("bestek"));
    // The package has no subcontractors, so the project grid adds no -3 or -4 rows either.
    addWorkPackage(empty, S("22.10.00"), S("metselwerk"));
    const auto rows = collectQuoteArchive(handMade, empty.first());
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(rows->empty());
}

TEST_F(ArchiveTest, AComparisonGoesOnlyWhenNoSubcontractorQuotedAndNoColumnIsHandMade) {
    // Four comparisons: metselwerk (quoted, also by a later subcontractor),
    // timmerwerk (nobody quoted), another without a work package, and one
    // of a work package whose only quote is hand-made.
    const int stukadoor = addWorkPackage(grids, S("42.10.00"), S("stukadoorwerk"));
    sub(stukadoor, "eID9", "Negende - Zeist");
    StringGrid m(11, 4);
    m.setCell(0, 0, S("22.10.00"));
    m.setCell(0, 1, S("24.10.00"));
    m.setCell(0, 2, S("99.99.99"));
    m.setCell(0, 3, S("42.10.00"));
    m.setCell(3, 3, S("14^0^Raming~14^1^ZZ1~"));
    // Metselwerk's first subcontractor declines; the quote of a later one
    // keeps the comparison.
    grids.setCell(ColQuote, metselwerk + 1, S("niet"));
    // Row 1 goes because ID7 never quoted, and the rows below move up one. Row 2 stays although no
    // package has its code, and row 3 stays for its ZZ1 column although ID9 did not quote.
    pruneComparisons(m, grids.first());
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.cell(0, 0), S("22.10.00"));
    EXPECT_EQ(m.cell(0, 1), S("99.99.99"));
    EXPECT_EQ(m.cell(0, 2), S("42.10.00"));

    // The only comparison left is emptied, not removed.
    StringGrid only(11, 1);
    only.setCell(0, 0, S("24.10.00"));
    // The ranking names eID7, yet the comparison goes: what counts is the quote column of the
    // project grid.
    only.setCell(5, 0, S("1^x^1^0^0 ^eID7^1^1^1^~"));
    pruneComparisons(only, grids.first());
    EXPECT_EQ(only.rowCount(), 1);
    EXPECT_EQ(only.cell(0, 0), QString());
    EXPECT_EQ(only.cell(5, 0), QString());
}

} // namespace
