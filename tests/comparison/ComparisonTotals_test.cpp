/*
 * Checks the figures of a comparison: line totals, subtotals, group totals with their oa, ep and
 * kp shares, and the ranking against a reference. Prices are written straight into the sheet,
 * after which recomputeAll or one of its separate steps derives the rest. Line totals feed the
 * group total in the header row, and the group totals feed the ranking in resultaat, with
 * percentages beside it row by row. Amounts are whole numbers, and the rounding differs by kind of
 * line, so many cases sit exactly on a half.
 */
#include "QtPrinters.h"

#include "comparison/sheet/ComparisonTotals.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::sheet;
using namespace comparison::totals;

namespace {

// A sheet whose groups are made in the order given, so the last one stands
// at column 14.
class TotalsTest : public testing::Test {
protected:
    ComparisonSheet s;
    void SetUp() override { s.werkgrid_opbouwen(30); }
    // The answer is 14 whatever the name, since a new group goes in at the left. The number is
    // valid until the next add, after which col() finds the group again.
    int add(const char* name) {
        s.offerte_toevoegen(S(name));
        return 14;
    }
    // Column of the group named (the first from the left).
    int col(const char* name) const {
        // With two groups of one name this gives the newest, as that one stands further to the
        // left.
        for (int k : s.groups())
            if (s.name(k) == S(name))
                return k;
        return -1;
    }
    void line(const char* name, int row, const char* total, const char* origin = "") {
        s.werkgrid.setCell(col(name) + LineTotal, row, S(total));
        s.werkgrid.setCell(col(name) + OriginCode, row, S(origin));
    }
    // Gives one "amount/percentage" text for each share row, from oa through ep to kp. The
    // percentage is kept in the remarks column beside the amount.
    QStringList split(const char* name) const {
        const int k = col(name);
        QStringList out;
        for (int r = RowOa; r <= RowKp; ++r)
            out << s.werkgrid.cell(k + LineTotal, r) + S("/") + s.werkgrid.cell(k + Remarks, r);
        return out;
    }
    QStringList resultRow(int i) const {
        // Joins a ranking row with the percentages row of the same index: rank, name, total,
        // difference, percentage and key, followed by the oa, ep and kp shares.
        QStringList out;
        for (int c = 0; c < 6; ++c)
            out << s.resultaat.cell(c, i);
        for (int c = 0; c < 3; ++c)
            out << s.percentages.cell(c, i);
        return out;
    }
};

TEST_F(TotalsTest, SharesFollowThePriceOriginsAndKpTakesUpTheRounding) {
    add("A");
    line("A", 11, "1", "");  // oa
    line("A", 12, "1", "1"); // ep
    line("A", 13, "6", "4"); // kp
    bereken_totalen(s);
    EXPECT_EQ(s.werkgrid.cell(15, RowHeader), S("8"));
    // 1 of 8 is 12,5 percent and becomes 12 for both oa and ep. kp gets what is left, 100 - 24 =
    // 76, and not its own 75, so the three add up to 100.
    EXPECT_EQ(split("A"), (QStringList{S("1/12"), S("1/12"), S("6/76")}));
}

TEST_F(TotalsTest, EveryOriginCountsWhereItBelongs) {
    // An empty origin and 3 count as oa; 1, 2, 5 and 6 as ep; 4 as kp. The one price of 100 is
    // rewritten for each case, so an amount left behind from an earlier case would show in the
    // other rows.
    const struct {
        const char* origin;
        QStringList split;
    } cases[] = {
        {"", {S("100/100"), S("0/0"), S("0/0")}},  {"3", {S("100/100"), S("0/0"), S("0/0")}},
        {"1", {S("0/0"), S("100/100"), S("0/0")}}, {"2", {S("0/0"), S("100/100"), S("0/0")}},
        {"5", {S("0/0"), S("100/100"), S("0/0")}}, {"6", {S("0/0"), S("100/100"), S("0/0")}},
        {"4", {S("0/0"), S("0/0"), S("100/100")}},
    };
    add("A");
    for (const auto& c : cases) {
        line("A", 11, "100", c.origin);
        bereken_totalen(s);
        EXPECT_EQ(split("A"), c.split) << c.origin;
    }
}

TEST_F(TotalsTest, AQuoteWithoutPricesHasNoTotalAndIsNotRanked) {
    add("A");
    add("B");
    line("B", 11, "12,5"); // a decimal line total counts as 0
    recomputeAll(s);
    EXPECT_TRUE(s.werkgrid.cell(15, RowHeader).isEmpty());
    EXPECT_EQ(split("B"), (QStringList{S("0/0"), S("0/0"), S("0/0")}));
    EXPECT_TRUE(s.resultaat.cell(1, 0).isEmpty());
    // The ranking keeps one row even when nothing is ranked; it is empty and has height 0, so it
    // is not visible.
    EXPECT_EQ(s.resultaat.rowHeight(0), 0);
}

TEST_F(TotalsTest, WithoutAnEstimateTheCheapestIsTheReference) {
    add("Duur");
    add("Goedkoop");
    add("Midden");
    // From a thousand on, totals are written with a point, so "2.000" must read back as 2000 and
    // not as 2.
    line("Duur", 11, "2.000"); // a thousand and more reads back
    line("Goedkoop", 11, "1000");
    line("Midden", 11, "1100");
    recomputeAll(s);
    // The cheapest is its own reference and gets no difference. Midden is 100 above 1000, which is
    // 10 percent, and Duur is 1000 above it, which is 100 percent.
    EXPECT_EQ(resultRow(0), (QStringList{S("1"), S("Goedkoop"), S("1.000"), S(""), S(""), S("ZZ2"),
                                         S("100"), S("0"), S("0")}));
    EXPECT_EQ(resultRow(1), (QStringList{S("2"), S("Midden"), S("1.100"), S("100"), S("10 "),
                                         S("ZZ3"), S("100"), S("0"), S("0")}));
    EXPECT_EQ(resultRow(2)[3], S("1.000"));
    EXPECT_EQ(resultRow(2)[4], S("100 "));
}

TEST_F(TotalsTest, TheEstimateIsTheReferenceAndNeverRanked) {
    add("begroting");
    recomputeAll(s);
    line("begroting", 11, "800");
    recomputeAll(s);
    EXPECT_TRUE(s.resultaat.cell(1, 0).isEmpty()) << "an estimate alone ranks nothing";
    EXPECT_EQ(s.beggrid.cell(1, 0), S("begroting"));
    add("A");
    line("A", 11, "1000");
    add("begroting"); // a second, newer estimate column at 14
    // Column 15 is the line total of the newer estimate at 14. Against its 1250, quote A of 1000
    // is 250 lower, and -250 / 1250 is -20 percent; against the older 800 it would have been
    // higher.
    s.werkgrid.setCell(15, 11, S("1250"));
    recomputeAll(s);
    EXPECT_EQ(s.beggrid.rowCount(), 2);
    EXPECT_EQ(s.beggrid.cell(2, 0), S("1.250")) << "the newer estimate is the reference";
    EXPECT_EQ(resultRow(0).mid(0, 5),
              (QStringList{S("1"), S("A"), S("1.000"), S("-250"), S("-20 ")}));
}

TEST_F(TotalsTest, BlockedQuotesKeepTheirTotalsButLeaveTheRanking) {
    add("A");
    add("B");
    line("A", 11, "500");
    line("B", 11, "400");
    // A "1" in the total column of the memo row marks a group as blocked. The ranking skips it,
    // but its own total is still calculated.
    s.werkgrid.setCell(col("B") + LineTotal, RowMemo, S("1"));
    recomputeAll(s);
    EXPECT_EQ(s.werkgrid.cell(col("B") + LineTotal, RowHeader), S("400"));
    EXPECT_EQ(s.resultaat.rowCount(), 1);
    EXPECT_EQ(s.resultaat.cell(1, 0), S("A"));
    s.werkgrid.setCell(col("B") + LineTotal, RowMemo, QString());
    // Redoing the ranking is enough here, because the total of the blocked quote was kept up to
    // date all along.
    bereken_resultaat(s);
    EXPECT_EQ(s.resultaat.cell(1, 0), S("B")) << "unblocked, back at its sorted place";
}

TEST_F(TotalsTest, TwoQuotesOfOneNameKeepTheirOwnPercentages) {
    add("Jansen");
    line("Jansen", 11, "100", "1");
    add("Jansen"); // now at 14, the left one
    s.werkgrid.setCell(15, 11, S("50"));
    recomputeAll(s);
    ASSERT_EQ(s.resultaat.rowCount(), 2);
    // The key, not the name, ties a ranking row to its percentages. Looked up by name, both rows
    // would show the shares of the same quote.
    EXPECT_EQ(resultRow(0), (QStringList{S("1"), S("Jansen"), S("50"), S(""), S(""), S("ZZ2"),
                                         S("100"), S("0"), S("0")}));
    EXPECT_EQ(resultRow(1).mid(5), (QStringList{S("ZZ1"), S("0"), S("100"), S("0")}));
}

TEST_F(TotalsTest, SubtotalsSumTheirBlockAndAreEmptyAfterAnEmptyBlock) {
    add("A");
    line("A", 11, "10");
    line("A", 12, "x"); // counts, as 0
    s.werkgrid.setCell(ColLabels, 13, Subtotal);
    // Row 14 follows a subtotal directly, so its block has no lines and the old text in it must be
    // cleared. The block of row 16 has one line but without a price, which also leaves it empty.
    s.werkgrid.setCell(ColLabels, 14, Subtotal);
    line("A", 15, "");
    s.werkgrid.setCell(ColLabels, 16, Subtotal);
    line("A", 17, "99"); // after the last subtotal: summed nowhere
    s.werkgrid.setCell(15, 14, S("stale"));
    bereken_banden(s);
    EXPECT_EQ(s.werkgrid.cell(15, 13), S("10"));
    EXPECT_TRUE(s.werkgrid.cell(15, 14).isEmpty());
    EXPECT_TRUE(s.werkgrid.cell(15, 16).isEmpty());
    bereken_totalen(s);
    // 10 and 99 count, "x" counts as 0. With the subtotal of row 13 included it would have been
    // 119.
    EXPECT_EQ(s.werkgrid.cell(15, RowHeader), S("109")) << "subtotal rows are not counted";
}

// A line total is one figure whichever cell of the line was typed last: the
// price (recomputeLineFromPrice) or the quantity (recomputeLineFromEditor).
// Halves go away from zero.
TEST_F(TotalsTest, OneLineTotalWhicheverCellWasTypedLast) {
    add("A");
    struct Case {
        const char* quantity;
        const char* price;
        const char* total;
    } cases[] = {
        {"14", "48,75", "683"}, {"1", "2,5", "3"},      {"-1", "2,5", "-3"},
        {"2", "1,25", "3"},     {"3", "1,15", "3"},     {"0,5", "1", "1"},
        {"1", "0,4", ""},       {"1", "-0,4", ""},      {"1.000", "1.234,5", "1234500"},
        {"12,5", "0,5", "6"},   {"-12,5", "0,5", "-6"},
    };
    // For example, 14 x 48,75 = 682,5 becomes 683, and -2,5 becomes -3. A result that rounds to 0,
    // such as 1 x 0,4, leaves the cell empty. The text "stale" is put in before each call, so a
    // function that wrote nothing would be noticed.
    for (const Case& c : cases) {
        s.werkgrid.setCell(ColQuantity, 11, S(c.quantity));
        s.werkgrid.setCell(14, 11, S(c.price));
        s.werkgrid.setCell(15, 11, S("stale"));
        recomputeLineFromPrice(s, 14, 11);
        EXPECT_EQ(s.werkgrid.cell(15, 11), S(c.total)) << c.quantity << " x " << c.price;
        s.werkgrid.setCell(15, 11, S("stale"));
        recomputeLineFromEditor(s, 11);
        EXPECT_EQ(s.werkgrid.cell(15, 11), S(c.total)) << c.quantity << " x " << c.price;
        EXPECT_EQ(
            lineTotal(platform::numberOrZero(S(c.quantity)), platform::numberOrZero(S(c.price))),
            wholeAmount(S(c.total)));
    }
}

TEST_F(TotalsTest, TheEditorRuleByOrigin) {
    add("A");
    add("B");
    add("C");
    const int a = col("A");
    const int b = col("B");
    const int c = col("C");
    s.werkgrid.setCell(a + UnitPrice, 11, S("10"));
    s.werkgrid.setCell(a + LineTotal, 11, S("30"));
    s.werkgrid.setCell(b + UnitPrice, 11, S("10"));
    s.werkgrid.setCell(b + LineTotal, 11, S("70"));
    // Origin 3 carries its own quantity: 7 x 10 = 70, whatever stands in the quantity column.
    // Column a has no origin and follows the line's quantity; column c is own labour with unit,
    // norm, rate and two fixed amounts.
    s.werkgrid.setCell(b + OriginCode, 11, S("3"));
    s.werkgrid.setCell(b + OriginData, 11, S("7#m2"));
    s.werkgrid.setCell(c + OriginCode, 11, S("5"));
    s.werkgrid.setCell(c + OriginData, 11, S("m2|0,5|40|10,5|2,5|"));

    s.werkgrid.setCell(ColQuantity, 11, S("abc"));
    recomputeLineFromEditor(s, 11);
    EXPECT_TRUE(s.werkgrid.cell(a + LineTotal, 11).isEmpty());
    EXPECT_EQ(s.werkgrid.cell(b + LineTotal, 11), S("70")) << "own quantity keeps its total";

    s.werkgrid.setCell(ColQuantity, 11, S(""));
    recomputeLineFromEditor(s, 11);
    EXPECT_TRUE(s.werkgrid.cell(a + LineTotal, 11).isEmpty());
    // Without a quantity the labour part is 0 and the fixed amounts remain: 10,5 becomes 10 and
    // 2,5 becomes 2. Ordinary line totals round halves away from zero instead.
    EXPECT_EQ(s.werkgrid.cell(c + LineTotal, 11), S("12")) << "10 + 2: halves to even";

    s.werkgrid.setCell(ColQuantity, 11, S("3"));
    recomputeLineFromEditor(s, 11);
    EXPECT_EQ(s.werkgrid.cell(a + LineTotal, 11), S("30"));
    EXPECT_EQ(s.werkgrid.cell(b + LineTotal, 11), S("70"));
    // 3 x 0,5 x 40 = 60 for the labour, plus the same 12. The fixed amounts are not multiplied by
    // the quantity.
    EXPECT_EQ(s.werkgrid.cell(c + LineTotal, 11), S("72"));

    s.werkgrid.setCell(a + UnitPrice, 11, S("1,2,3"));
    EXPECT_FALSE(recomputeLineFromEditor(s, 11)) << "a price that is no number is left alone";
    EXPECT_EQ(s.werkgrid.cell(a + LineTotal, 11), S("30"));
}

TEST(OwnCalculation, ZeroIsWrittenAsZero) {
    // Own labour writes a zero result as "0", unlike an ordinary line total, which is left empty.
    // Empty data also gives "0".
    EXPECT_EQ(eigen_loonkosten_totaal(0, S("m2|1|1|0|0|")), S("0"));
    EXPECT_EQ(eigen_loonkosten_totaal(5, S("")), S("0"));
    // 2 x 1,25 x 1 = 2,5 becomes 2, 0,5 becomes 0 and 1,5 becomes 2. Each part is rounded before
    // adding; rounding the sum of 4,5 is not what is done.
    EXPECT_EQ(eigen_loonkosten_totaal(2, S("st|1,25|1|0,5|1,5|")), S("4")) << "2 + 0 + 2";
}

} // namespace
