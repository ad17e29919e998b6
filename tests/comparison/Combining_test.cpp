/*
 * Exercises the combining of quotes, where a cheapest or chosen price per line or per subtotal
 * block goes into a new quote column, and the editing of the subtotal rows that bound those
 * blocks. A Combining works on one sheet: fill reads the offered prices into its combi and opslag
 * grids, autoCombine or choose picks from them, checkStore judges the name, and store adds the
 * column. One fixture supplies a priced sheet for these steps, the other a plain sheet of five
 * lines for the subtotal functions.
 */
#include "QtPrinters.h"

#include "comparison/lines/Combining.h"
#include "comparison/lines/Subtotals.h"
#include "comparison/sheet/ComparisonTotals.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::sheet;

namespace {

// Three quotes whose names differ only in case and blanks or not at all,
// an estimate column and a quote without total, over two blocks:
//   row 11 metselwerk  A 100  B 90  C 90
//   row 12 voegwerk    A 50 (estimated: origin 1)  B 60  C 80
//   row 13 sub "blok 1"     A 150  B 150  C 170
//   row 14 dak         A 200  B 300  C 250
//   row 15 sub "blok 2"     A 200  B 300  C 250
class CombiningTest : public testing::Test {
protected:
    ComparisonSheet s;
    // Start column of each quote group; a field is reached by adding an offset such as LineTotal.
    // The values go stale as soon as a group is inserted to their left.
    int A = 0, B = 0, C = 0, E = 0;

    void SetUp() override {
        s.werkgrid_opbouwen(16);
        // Added right to left: every group comes in at column 14.
        s.addQuoteGroup(S("i9"), S("Leeg"));
        // With a blank after it, so that the name checks reach their own rule.
        s.addQuoteGroup(S("ZZ1"), S("begroting "));
        s.werkgrid.setCell(ColLabels, RowName, S("1"));
        s.addQuoteGroup(S("i3"), S("Smit"));
        s.addQuoteGroup(S("e2"), S("Bouw BV"));
        s.addQuoteGroup(S("e1"), S("bouw bv "));
        // The columns are looked up after the last insertion, because each new group at column 14
        // pushes the earlier ones to the right.
        A = s.groupOfKey(S("e1"));
        B = s.groupOfKey(S("e2"));
        C = s.groupOfKey(S("i3"));
        E = s.groupOfKey(S("ZZ1"));
        const char* descriptions[] = {"metselwerk", "voegwerk", nullptr, "dak", nullptr};
        // Indexed by line and then by quote A, B, C. The empty entries belong to the subtotal
        // rows, which have no description here and get their amounts from recomputeAll.
        const int prices[5][3] = {{100, 90, 90}, {50, 60, 80}, {}, {200, 300, 250}, {}};
        for (int i = 0; i < 5; ++i) {
            const int row = 11 + i;
            if (!descriptions[i]) {
                s.werkgrid.setCell(ColLabels, row, Subtotal);
                s.werkgrid.mergeCells(ColCode, row, 4, 1);
                s.werkgrid.setCell(ColCode, row, i == 2 ? S("blok 1") : S("blok 2"));
                continue;
            }
            s.werkgrid.setCell(ColDescription, row, QString::fromLatin1(descriptions[i]));
            const int groups[] = {A, B, C};
            for (int q = 0; q < 3; ++q)
                s.werkgrid.setCell(groups[q] + LineTotal, row, QString::number(prices[i][q]));
            // An estimate of 1 undercuts each quote, so it would show up as the lowest price if
            // this column were offered.
            s.werkgrid.setCell(E + LineTotal, row, S("1"));
        }
        // Marks the 50 of A as estimated. Line level leaves that price out, while the block sum of
        // 150 still counts it.
        s.werkgrid.setCell(A + OriginCode, 12, S("1"));
        // Has to come last, because it derives the block sums and quote totals from the prices and
        // subtotal rows set above.
        totals::recomputeAll(s);
    }
    QString cell(int col, int row) const { return s.werkgrid.cell(col, row); }
};

TEST_F(CombiningTest, LineLevelOffersLineTotalsWithoutEstimatedPrices) {
    Combining c(s, Combining::Level::Lines);
    c.fill();
    ASSERT_EQ(c.combi.rowCount(), 4);
    // Column 0 of opslag holds the lowest price, and the quotes follow from column 1.
    ASSERT_EQ(c.opslag.colCount(), 4); // A, B, C: not the estimate, not the empty quote
    EXPECT_EQ(c.quoteName(1), S("bouw bv"));
    EXPECT_EQ(c.quoteName(2), S("Bouw BV"));
    // The header joins the name and the quote total, here 90 + 80 + 250.
    EXPECT_EQ(c.opslag.cell(3, 0), S("Smit\r 420"));
    struct Row {
        const char* description;
        const char* prices[3];
        const char* lowest;
    };
    // With the estimated 50 of A left blank, the lowest price for voegwerk is 60.
    const Row rows[] = {
        {"metselwerk", {"100", "90", "90"}, "90"},
        {"voegwerk", {"", "60", "80"}, "60"},
        {"dak", {"200", "300", "250"}, "200"},
    };
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(c.combi.cell(0, r + 1), QString::fromLatin1(rows[r].description));
        // The line id ties a combination row to its sheet row. The third one belongs to sheet row
        // 14, because subtotal row 13 is skipped.
        EXPECT_EQ(c.combi.cell(3, r + 1), cell(ColLineId, r == 2 ? 14 : 11 + r));
        for (int q = 0; q < 3; ++q)
            EXPECT_EQ(c.opslag.cell(q + 1, r + 1), QString::fromLatin1(rows[r].prices[q]));
        EXPECT_EQ(c.opslag.cell(0, r + 1), QString::fromLatin1(rows[r].lowest));
    }
}

TEST_F(CombiningTest, AutoCombineTakesTheRightmostOfEqualPricesAndLineLevelWritesThem) {
    Combining c(s, Combining::Level::Lines);
    c.fill();
    EXPECT_EQ(c.checkStore(S("combi")), S("U heeft nog geen combinatieprijzen ingevoerd"));
    c.autoCombine();
    // The first line costs 90 with both B and C, and the right one wins. The total in the header
    // is 90 + 60 + 200 = 350.
    EXPECT_EQ(c.combi.cell(2, 1), S("Smit"));
    EXPECT_EQ(c.combi.cell(2, 2), S("Bouw BV"));
    EXPECT_EQ(c.combi.cell(2, 3), S("bouw bv"));
    EXPECT_EQ(c.combi.cell(1, 0), S("350"));
    // A hand-picked price replaces the automatic one.
    c.choose(1, 1);
    // The first line goes from 90 to the 100 of the first quote, which raises the total by 10.
    EXPECT_EQ(c.combi.cell(1, 1), S("100"));
    EXPECT_EQ(c.combi.cell(1, 0), S("360"));
    ASSERT_EQ(c.store(S("combinatie")), QString());
    const int k = s.groupOfKey(S("ZZ2"));
    // The new group comes in at column 14, so from here on A, B, C and E no longer point at their
    // quotes.
    ASSERT_EQ(k, 14);
    EXPECT_EQ(s.name(k), S("combinatie"));
    // Each stored line carries its amount, the name of the quote it came from as a remark, and
    // origin 4. Row 13 is left out because it is a subtotal, whose amount is calculated and not
    // copied.
    const std::tuple<int, const char*, const char*> expected[] = {
        {11, "100", "bouw bv"}, {12, "60", "Bouw BV"}, {14, "200", "bouw bv"}};
    for (const auto& [row, amount, quote] : expected) {
        EXPECT_EQ(cell(k + LineTotal, row), QString::fromLatin1(amount));
        EXPECT_EQ(cell(k + Remarks, row), QString::fromLatin1(quote));
        EXPECT_EQ(cell(k + OriginCode, row), S("4"));
    }
    EXPECT_EQ(cell(k + OriginCode, 13), QString());
    EXPECT_EQ(cell(k + LineTotal, 13), S("160")); // the block sum, recomputed
    EXPECT_EQ(cell(k + LineTotal, RowHeader), S("360"));
}

TEST_F(CombiningTest, SubtotalLevelTakesTheLeftmostCheapestQuoteByItsKey) {
    Combining c(s, Combining::Level::Subtotals);
    c.fill();
    ASSERT_EQ(c.combi.rowCount(), 3);
    EXPECT_EQ(c.combi.cell(0, 1), S("blok 1"));
    // Columns 4 and 5 hold the first and last sheet row of a block without its subtotal row: 11
    // and 12 for the first block, 14 alone for the second.
    EXPECT_EQ(c.combi.cell(4, 1), S("11"));
    EXPECT_EQ(c.combi.cell(5, 1), S("12"));
    EXPECT_EQ(c.combi.cell(4, 2), S("14"));
    EXPECT_EQ(c.combi.cell(5, 2), S("14"));
    EXPECT_EQ(c.opslag.cell(0, 1), S("150"));
    c.autoCombine();
    EXPECT_EQ(c.combi.cell(2, 1), S("Bouw BV")); // the right one of the tie is shown
    ASSERT_EQ(c.store(S("per blok")), QString());
    const int k = FirstQuoteCol;
    // Block 1 takes "bouw bv " (the left one), not "Bouw BV" whose name
    // matches it in another case; block 2 as well.
    const std::tuple<int, const char*> expected[] = {{11, "100"}, {12, "50"}, {14, "200"}};
    // A block choice is written out line by line with the prices of the chosen quote. That
    // includes the 50 of A which line level does not offer, so the total is 100 + 50 + 200 = 350.
    for (const auto& [row, amount] : expected) {
        EXPECT_EQ(cell(k + LineTotal, row), QString::fromLatin1(amount)) << row;
        EXPECT_EQ(cell(k + Remarks, row), S("bouw bv"));
        EXPECT_EQ(cell(k + OriginCode, row), S("4"));
    }
    EXPECT_EQ(cell(k + LineTotal, RowHeader), S("350"));
}

TEST_F(CombiningTest, TheChecksOfInvoeren) {
    Combining lines(s, Combining::Level::Lines);
    Combining blocks(s, Combining::Level::Subtotals);
    lines.fill();
    blocks.fill();
    EXPECT_EQ(blocks.checkStore(S("x")), S("U heeft nog geen subregelprijzen ingevoerd"));
    // Calling computeTotal without choosing a price is enough to get past the refusal for missing
    // prices, so the cases below reach the name checks.
    lines.computeTotal();
    blocks.computeTotal();
    // An existing name is refused regardless of case, as SMIT against Smit, but blanks count. The
    // sheet holds the estimate with a blank behind its name, so begroting meets the reserved-name
    // rule and not the duplicate rule. At line level Begroting with a capital is accepted; at
    // subtotal level it is refused.
    const std::tuple<Combining*, const char*, const char*> cases[] = {
        {&lines, "  ", "U dient een naam voor de combinatie op te geven"},
        {&lines, "SMIT", "deze naam bestaat al in het offertevergelijkingsformulier"},
        {&blocks, "bouw bv ", "deze naam bestaat al in het offertevergelijkingsformulier"},
        {&lines, "begroting", "de naam \"begroting\"is niet toegestaan"},
        {&lines, "Begroting", ""},
        {&blocks, "Begroting", "de naam \"Begroting\" is niet toegestaan"},
        {&blocks, "nieuw", ""},
    };
    for (const auto& [c, name, message] : cases)
        EXPECT_EQ(c->checkStore(QString::fromLatin1(name)), QString::fromLatin1(message)) << name;
}

TEST_F(CombiningTest, EntryChecks) {
    QString note;
    // Column 12 lies left of the first quote group at 14, and column 15 lies inside it. A refusal
    // comes back as the returned text, whereas note receives a remark that goes with an accepted
    // check, as for the sheet without items below.
    EXPECT_EQ(Combining::checkLines(s, 12, &note),
              S("U dient eerst een onderaannemerskolom te selecteren"));
    EXPECT_EQ(Combining::checkLines(s, 15, &note), QString());
    EXPECT_EQ(note, QString());
    bool silent = false;
    EXPECT_EQ(Combining::checkSubtotals(s, &silent), QString());
    // A filled line below the last subtotal belongs to no closed block, so combining by subtotal
    // is refused until another subtotal follows it.
    s.werkgrid.insertRows(16);
    s.werkgrid.setCell(ColDescription, 16, S("nog een regel"));
    EXPECT_TRUE(
        Combining::checkSubtotals(s, &silent)
            .startsWith(S(
                "het offertevergelijkingsformulier is nog niet afgesloten met een subtotaal\n\r")));

    ComparisonSheet empty;
    empty.werkgrid_opbouwen(12);
    EXPECT_EQ(Combining::checkLines(empty, 15, &note),
              S("er zijn geen onderannemerskolommen aanwezig"));
    empty.addQuoteGroup(S("e1"), S("Jansen"));
    EXPECT_EQ(Combining::checkLines(empty, 15, &note), QString());
    EXPECT_EQ(note, S("de aktiviteit bevat nog geen items"));
    EXPECT_TRUE(Combining::checkSubtotals(empty, &silent)
                    .startsWith(S("er zijn geen subtotaalregels aanwezig")));
}

TEST(CombiningKeys, TypingAnAmount) {
    // The verdict depends on the text already typed: a comma is refused at the start and after an
    // earlier comma, a minus sign is accepted at the start, and backspace passes.
    const std::tuple<const char*, char, bool> cases[] = {
        {"", '5', true},    {"", '-', true},    {"", 'a', false},    {"", ',', false},
        {"12", '3', true},  {"12", ',', true},  {"12,", ',', false}, {"-", '4', true},
        {"12", 'x', false}, {"12", '\b', true},
    };
    for (const auto& [text, c, accepted] : cases)
        EXPECT_EQ(Combining::acceptsKey(QString::fromLatin1(text), QChar(c)), accepted)
            << text << " " << c;
}

class SubtotalTest : public testing::Test {
protected:
    ComparisonSheet s;
    // Each line is named after its original row, so the text shows how far rows have shifted after
    // an insertion or removal.
    void SetUp() override {
        s.werkgrid_opbouwen(16);
        for (int r = 11; r < 16; ++r)
            s.werkgrid.setCell(ColDescription, r, S("regel %1").arg(r));
    }
};

TEST_F(SubtotalTest, WhereANewSubtotalMayGo) {
    ASSERT_EQ(subtotals::insert(s, 13, S("fundering")), QString());
    // With the subtotal at 13 both neighbouring rows are refused, and 15 is the first row below it
    // that is allowed.
    const std::pair<int, const char*> cases[] = {
        {11, "U kunt een subtotaal niet in de eerste regel zetten"},
        {13, "Dit is al een subtotaal regel"},
        {12, "U kunt een subtotaal niet voor of na een andere subtotaalregel plaatsen"},
        {14, "U kunt een subtotaal niet voor of na een andere subtotaalregel plaatsen"},
        {15, ""},
    };
    for (const auto& [row, message] : cases)
        EXPECT_EQ(subtotals::checkNew(s, row), QString::fromLatin1(message)) << row;
}

TEST_F(SubtotalTest, InsertRenameAndRemove) {
    ASSERT_EQ(subtotals::insert(s, 13, S("fundering")), QString());
    EXPECT_EQ(s.werkgrid.cell(ColLabels, 13), Subtotal);
    EXPECT_EQ(s.werkgrid.cell(ColDescription, 13), S("fundering"));
    // The line that stood at 13 moves down instead of being overwritten.
    EXPECT_EQ(s.werkgrid.cell(ColDescription, 14), S("regel 13"));
    QSet<QString> ids;
    for (int r = 11; r < s.werkgrid.rowCount(); ++r)
        ids.insert(s.werkgrid.cell(ColLineId, r));
    // The inserted row needs a line id of its own; a duplicate would make the set smaller than the
    // number of rows.
    EXPECT_EQ(ids.size(), s.werkgrid.rowCount() - 11);
    EXPECT_EQ(subtotals::names(s), QStringList{S("fundering")});
    EXPECT_EQ(subtotals::rename(s, 12, S("x")), S("Dit is geen subtotaal regel"));
    EXPECT_EQ(subtotals::rename(s, 13, S("kelder")), QString());
    EXPECT_EQ(subtotals::nameOf(s, 13), S("kelder"));
    EXPECT_EQ(subtotals::remove(s, 12), S("Dit is geen subtotaal regel"));
    EXPECT_EQ(subtotals::remove(s, 13), QString());
    EXPECT_EQ(s.werkgrid.cell(ColDescription, 13), S("regel 13"));
    EXPECT_FALSE(s.isSubtotalRow(13));
}

TEST_F(SubtotalTest, RemovingAllTakesAdjacentSubtotalsToo) {
    ASSERT_EQ(subtotals::insert(s, 12, S("a")), QString());
    ASSERT_EQ(subtotals::insert(s, 14, S("b")), QString());
    // The line between them goes: two adjacent subtotal rows.
    ASSERT_EQ(s.deleteLine(13), QString());
    // A new subtotal next to another is refused, so the test reaches this state by deleting a
    // line. A removal loop that steps on after deleting row 12 would miss the second subtotal,
    // which has then moved up into row 12.
    ASSERT_TRUE(s.isSubtotalRow(12) && s.isSubtotalRow(13));
    ASSERT_EQ(subtotals::insert(s, 15, S("c")), QString());
    EXPECT_EQ(subtotals::removeAll(s), 3);
    for (int r = 11; r < s.werkgrid.rowCount(); ++r)
        EXPECT_FALSE(s.isSubtotalRow(r)) << r;
    // Sixteen rows plus three insertions, less one deleted line and three removed subtotals, leave
    // 15.
    EXPECT_EQ(s.werkgrid.rowCount(), 15);
}

} // namespace
