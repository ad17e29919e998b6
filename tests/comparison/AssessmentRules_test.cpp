/*
 * Tests assessment rules from stored text to screen: the encoding, the database row per company
 * and code, the editing grid, the insertion into a comparison sheet, and the picker that searches
 * profession codes. The same three sample rules run through the format, store, grid and sheet
 * tests, so their awkward characters are followed through each of those steps. The tests that need
 * a database create their own and do not depend on rows from one another.
 */
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "comparison/assessment/AssessmentRules.h"
#include "comparison/assessment/CodePicker.h"
#include "platform/Database.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::assessment;
using platform::StringGrid;

namespace {

// The samples hold the characters that the older row format gives a meaning: the backquote between
// fields, the tilde after a rule and the bar for a backslash. The literal !126 looks like an
// escaped tilde and has to come back as typed. Code, third field and unit are each empty at least
// once.
const std::vector<AssessmentRule> Rules{
    {S("21.11"), S("Metselwerk / voegwerk"), S("12,5"), S("m2")},
    {S(""), S("pad C:\\map|sub, prijs `incl` ~btw! 96"), S(""), S("st")},
    {S("30"), S("Stelkozijnen !126"), S("1.000"), S("")},
};

TEST(AssessmentRulesFormat, RoundTripsEveryCharacter) {
    const QString stored = encodeRules(Rules);
    EXPECT_TRUE(stored.startsWith(S("#v2~")));
    EXPECT_EQ(decodeRules(stored), Rules);
    EXPECT_EQ(decodeRules(encodeRules({})), std::vector<AssessmentRule>{});
}

// Text without the #v2~ mark is read in the older layout: backquotes split the fields, a tilde
// closes each rule and a bar becomes a backslash. Text with no tilde holds no complete rule and
// gives an empty list. Missing fields become empty, as in a`b~, and a unit of one blank is kept as
// a blank.
TEST(AssessmentRulesFormat, OldRowsStillRead) {
    const std::pair<const char*, std::vector<AssessmentRule>> cases[] = {
        {"21`Metselwerk | voegwerk`12`m2`~`leeg`` `~",
         {{S("21"), S("Metselwerk \\ voegwerk"), S("12"), S("m2")},
          {S(""), S("leeg"), S(""), S(" ")}}},
        {"", {}},
        {"zonder tilde", {}},
        {"a`b~", {{S("a"), S("b"), S(""), S("")}}},
    };
    for (const auto& [stored, rules] : cases)
        EXPECT_EQ(decodeRules(QString::fromUtf8(stored)), rules) << stored;
}

TEST(AssessmentRulesStore, StoreReadUpdateAndDeleteAgainstTheDatabase) {
    testsupport::TestDatabase tdb;
    platform::Database& db = tdb.db();
    auto rowCount = [&] {
        platform::Query q(db);
        q << S("select count(*) as n from mirror_vragen");
        q.open();
        return q.field(S("n")).toInt();
    };
    // A result of nullopt means that there is no row, which a caller can tell apart from a row
    // that decodes to an empty list.
    EXPECT_EQ(readRules(db, S("A1"), S("21.11")), std::nullopt);
    storeRules(db, S("A1"), S("21.11"), Rules);
    EXPECT_EQ(readRules(db, S("A1"), S("21.11")), Rules);
    // A second store of the same company and code replaces the row.
    storeRules(db, S("A1"), S("21.11"), {Rules[0]});
    EXPECT_EQ(readRules(db, S("A1"), S("21.11")), std::vector<AssessmentRule>{Rules[0]});
    EXPECT_EQ(rowCount(), 1);
    // Other companies and codes keep their own.
    storeRules(db, S("B2"), S("21.11"), {Rules[1]});
    storeRules(db, S("A1"), S("30"), {Rules[2]});
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(readRules(db, S("B2"), S("21.11")), std::vector<AssessmentRule>{Rules[1]});
    // The company id is matched by exact case, so a1 does not find the row of A1.
    EXPECT_EQ(readRules(db, S("a1"), S("21.11")), std::nullopt);
    // No rules: the row goes.
    storeRules(db, S("A1"), S("21.11"), {});
    EXPECT_EQ(readRules(db, S("A1"), S("21.11")), std::nullopt);
    // Of the three rows only that of A1 with code 21.11 is deleted; B2 and code 30 keep theirs.
    EXPECT_EQ(rowCount(), 2);
    // A row the old program wrote.
    db.execute(S("insert into mirror_vragen (aannemer_id, kode, vragen) values "
                 "('A1', '40', '40`deur|raam`2`st`~')"));
    EXPECT_EQ(readRules(db, S("A1"), S("40")),
              (std::vector<AssessmentRule>{{S("40"), S("deur\\raam"), S("2"), S("st")}}));
}

TEST(AssessmentRulesGrid, RowsComeAndGoWithTheFirstRowHiddenWhenEmpty) {
    StringGrid g;
    layOutGrid(g);
    EXPECT_FALSE(hasRules(g));
    // An empty grid still has row 1 and hides it with height 0, so hasRules has to be asked
    // instead of the row count.
    EXPECT_EQ(g.rowHeight(1), 0);
    EXPECT_TRUE(rulesOf(g).empty());
    setRule(g, appendRow(g), Rules[0]);
    EXPECT_TRUE(hasRules(g));
    // The first append reuses the hidden row: the header plus one rule makes 2 rows, not 3.
    EXPECT_EQ(g.rowCount(), 2);
    setRule(g, appendRow(g), Rules[1]);
    setRule(g, appendRow(g), Rules[2]);
    // A target beyond the end is limited to the last row, so the order 0, 1, 2 becomes 1, 2, 0.
    // Moving row 3 to row 1 afterwards restores the original order.
    moveRule(g, 1, 99);
    EXPECT_EQ(rulesOf(g), (std::vector<AssessmentRule>{Rules[1], Rules[2], Rules[0]}));
    moveRule(g, 3, 1);
    EXPECT_EQ(ruleAt(g, 1), Rules[0]);
    // A second code's rules replace the first code's.
    showRules(g, {Rules[2]});
    EXPECT_EQ(rulesOf(g), std::vector<AssessmentRule>{Rules[2]});
    removeRule(g, 1);
    EXPECT_FALSE(hasRules(g));
    // Removing the last rule empties row 1 but keeps it, so the grid stays at 2 rows.
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(1, 1), QString());
}

TEST(AssessmentRulesSheet, RulesGoBelowTheLastLineWithAnEmptyRowBetween) {
    struct Case {
        int lastLine; // 0: none
        int first;
    };
    for (const Case c : {Case{20, 22}, Case{0, 13}, Case{39, 41}}) {
        ComparisonSheet s;
        s.werkgrid_opbouwen(40);
        if (c.lastLine)
            s.werkgrid.setCell(sheet::ColDescription, c.lastLine, S("laatste"));
        const int rows = s.werkgrid.rowCount();
        EXPECT_EQ(insertIntoSheet(s, Rules), c.first);
        EXPECT_GE(s.werkgrid.rowCount(), rows + 1 + int(Rules.size()));
        EXPECT_GT(s.werkgrid.rowCount(), c.first + int(Rules.size()) - 1);
        for (int i = 0; i < int(Rules.size()); ++i) {
            EXPECT_EQ(s.werkgrid.cell(sheet::ColCode, c.first + i), Rules[size_t(i)].code);
            EXPECT_EQ(s.werkgrid.cell(sheet::ColDescription, c.first + i),
                      Rules[size_t(i)].description);
            EXPECT_EQ(s.werkgrid.cell(sheet::ColUnit, c.first + i), Rules[size_t(i)].unit);
        }
        EXPECT_EQ(s.werkgrid.cell(sheet::ColDescription, c.first - 1), QString());
        QSet<QString> ids;
        for (int r = sheet::FirstLineRow; r < s.werkgrid.rowCount(); ++r)
            ids.insert(s.werkgrid.cell(sheet::ColLineId, r));
        // A set drops duplicates, so equal sizes prove that each row from the first line on has
        // its own line id, the inserted rows included.
        EXPECT_EQ(ids.size(), s.werkgrid.rowCount() - sheet::FirstLineRow);
    }
}

TEST(CodePickerSearch, CaseSensitivePiecesOfCodeAndDescription) {
    CodePicker p;
    p.setCodes({{S("21.11.11"), S("Metselwerk")},
                {S("22.00.00"), S("metselwerk binnen")},
                {S("30.10.00"), S("Kozijnen")}});
    // The text is sought in code and description joined without a separator, although the entries
    // shown have a dash between them. Case counts, and an empty text finds nothing instead of
    // everything.
    const std::pair<const char*, QStringList> cases[] = {
        {"metsel", {S("22.00.00 - metselwerk binnen")}},
        {"Metsel", {S("21.11.11 - Metselwerk")}},
        {"21.11", {S("21.11.11 - Metselwerk")}},
        {"11Met", {S("21.11.11 - Metselwerk")}}, // across code and description
        {"0", {S("22.00.00 - metselwerk binnen"), S("30.10.00 - Kozijnen")}},
        {"", {}},
        {"dak", {}},
    };
    for (const auto& [text, entries] : cases)
        EXPECT_EQ(p.search(QString::fromLatin1(text)), entries) << text;
    // The code ends at the first dash between blanks, so a later one in the description does not
    // matter. Without such a dash the result is empty.
    EXPECT_EQ(CodePicker::codeOfEntry(S("21.11.11 - Metselwerk - buiten")), S("21.11.11"));
    EXPECT_EQ(CodePicker::codeOfEntry(S("21.11.11")), QString());
}

TEST(CodePickerSearch, LoadsTheCodesInCodeOrder) {
    testsupport::TestDatabase tdb;
    // Inserted in reverse, so that the order checked below has to come from load.
    tdb.db().execute(S("insert into murvelin_profession_codes values ('30.10.00', 'Kozijnen'), "
                       "('21.11.11', 'Metselwerk')"));
    CodePicker p;
    p.load(tdb.db());
    ASSERT_EQ(p.codes().size(), 2u);
    EXPECT_EQ(p.codes()[0].code, S("21.11.11"));
    EXPECT_EQ(p.codes()[1].description, S("Kozijnen"));
}

} // namespace
