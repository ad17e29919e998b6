/*
 * Fills a YearOverview from projects made in memory and compares its grid, and its table of places
 * per year, cell by cell. result() writes bids in the stored text form, project() puts that text
 * into a YearProject, build() turns the list into rows, and shown() flattens those rows into
 * strings that one comparison can check. The year 2026 is passed in, so the table runs from 2022
 * to 2026 whatever the clock says. Only the last test goes through a database, with load().
 */
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "tender/year/YearOverview.h"

#include <gtest/gtest.h>

using namespace tender::year;
using platform::Database;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// A stored result of bids in rank order; "*" marks the own bid.
QString result(std::initializer_list<const char*> bids) {
    QString out;
    int rank = 0;
    for (const char* b : bids) {
        QString amount = S(b);
        const bool own = amount.startsWith(u'*');
        if (own)
            amount.remove(0, 1);
        // Joining 13 cells gives 12 separators, and the one added before the line end makes 13.
        // That is why QString(13, u'~') + "\r\n" in the tests below is a line of the same shape
        // with all cells empty.
        QStringList cells(13);
        // The rank is the position in the list. Nothing here sorts by amount, so the caller has to
        // list the lowest bid first.
        cells[0] = QString::number(++rank);
        cells[1] = own ? S("eigen bedrijf") : S("Bouwer - Stad");
        cells[10] = own ? S("eigen") : QString();
        cells[11] = amount;
        // Cell 12 differs from the bid in cell 11, so amounts read from the wrong cell would show
        // up in the expected bids. The sum is made in 64 bits because bids such as 4000000000 do
        // not fit in a signed int.
        cells[12] = QString::number(amount.toLongLong() + 1000000000LL);
        out += cells.join(u'~') + S("~\r\n");
    }
    return out;
}

YearProject project(const QString& name, QDate date, const QString& building, const QString& tender,
                    const QString& stored = {}) {
    YearProject p;
    p.name = name;
    p.tenderDate = date;
    p.buildingType = building;
    p.tenderType = tender;
    p.result = stored;
    return p;
}

// Row by row: the visible texts of columns 0 to 4, and the row type.
QStringList shown(const YearOverview& o) {
    QStringList out;
    // Row 0 is left out; the data starts at row 1.
    for (int r = 1; r < o.grid.rowCount(); ++r) {
        const QString type = o.grid.cell(col::RowType, r);
        // A header of type n has its text in column n - 1: type "3" is read from column 2. A
        // project row has an empty type and is read from the name column.
        const QString text =
            type.isEmpty() ? o.grid.cell(col::Name, r) : o.grid.cell(type.toInt() - 1, r);
        out << type + u'|' + text + u'|' + o.grid.cell(col::Percent, r);
    }
    return out;
}

TEST(YearOverviewTest, ProjectsAreGroupedByYearBuildingTypeAndTenderType) {
    YearOverview o(2026);
    // The projects are given in the reverse of the expected order, so only sorting can pass.
    // Within a tender type the name decides, not the date: Aula of 1 March comes before Zaal of 1
    // January. None has a stored result, hence "?" up to the year.
    o.build({
        project(S("Brug"), QDate(2016, 5, 1), S("B"), S("Y")),
        project(S("Aula"), QDate(2016, 3, 1), S("A"), S("X")),
        project(S("Zaal"), QDate(2016, 1, 1), S("A"), S("X")),
    });
    EXPECT_EQ(shown(o), (QStringList{
                            S("1|jaar 2016 (3 projecten)|?"),
                            S("2|bouwtype: A (2 projecten)|?"),
                            S("3|aanbestedingstype: X (2 projecten)|?"),
                            S("|Aula|?"),
                            S("|Zaal|?"),
                            S("2|bouwtype: B (1 project)|?"),
                            S("3|aanbestedingstype: Y (1 project)|?"),
                            S("|Brug|?"),
                        }));
    // The headers are merged to the name column, the projects indented under
    // one empty cell per level.
    EXPECT_TRUE(o.grid.isMergeBase(0, 1));
    // The arguments are column, then row. The rows are 1 year, 2 type A, 3 type X, 4 Aula, 5 Zaal,
    // 6 type B, 7 type Y and 8 Brug.
    EXPECT_TRUE(o.grid.isMerged(3, 1));
    EXPECT_TRUE(o.grid.isMerged(3, 2));
    EXPECT_TRUE(o.grid.isMergeBase(0, 2)); // column 0 from row 2 to the end
    EXPECT_TRUE(o.grid.isMerged(0, 8));
    EXPECT_TRUE(o.grid.isMergeBase(2, 4)); // column 2 of the two projects
    EXPECT_TRUE(o.grid.isMerged(2, 5));
    EXPECT_TRUE(o.grid.isMergeBase(1, 6)); // the next building type's header
    EXPECT_FALSE(o.grid.isMerged(2, 8));   // a single project needs no merge
    EXPECT_TRUE(o.isProjectRow(4));
    EXPECT_FALSE(o.isProjectRow(3));
}

TEST(YearOverviewTest, SharesPerProjectAndGroup) {
    YearOverview o(2026);
    // A share is (own - lowest) / lowest in percent: Tweede gives (990 - 900) / 900 = 10,0 and the
    // year 2025 gives (1997 - 2400) / 2400 = -16,8. Nul has 0 as its lowest bid, which cannot be
    // divided by, so it shows "?". Both bids of Groot are beyond the range of a signed 32-bit
    // integer.
    o.build({
        project(S("Eerste"), QDate(2025, 1, 1), S("W"), S("O"), result({"*1000", "1100"})),
        project(S("Tweede"), QDate(2025, 2, 1), S("W"), S("O"), result({"900", "*990"})),
        project(S("Geen eigen"), QDate(2025, 3, 1), S("W"), S("O"), result({"500", "600"})),
        project(S("Leeg"), QDate(2025, 4, 1), S("W"), S("O"), QString(13, u'~') + S("\r\n")),
        project(S("Nul"), QDate(2025, 5, 1), S("W"), S("P"), result({"0", "*7"})),
        project(S("Groot"), QDate(2024, 5, 1), S("W"), S("P"),
                result({"3000000000", "*4000000000"})),
    });
    EXPECT_EQ(shown(o), (QStringList{
                            S("1|jaar 2024 (1 project)|33,3"),
                            S("2|bouwtype: W (1 project)|33,3"),
                            S("3|aanbestedingstype: P (1 project)|33,3"),
                            S("|Groot|33,3"),
                            S("1|jaar 2025 (5 projecten)|-16,8"),
                            S("2|bouwtype: W (5 projecten)|-16,8"),
                            S("3|aanbestedingstype: O (4 projecten)|-17,1"),
                            S("|Eerste|0,0"),
                            S("|Geen eigen|?"),
                            S("|Leeg|?"),
                            S("|Tweede|10,0"),
                            S("3|aanbestedingstype: P (1 project)|?"),
                            S("|Nul|?"),
                        }));
    // Type O: own 1000 + 990 against the lowest 1000 + 500 + 900, the
    // project without an own bid counting its lowest only: (1990 - 2400) /
    // 2400. The year adds own 7 against lowest 0.
    // Ranks: the own line, -1 without one, also for a stored result without
    // bids, whose bids are empty.
    EXPECT_EQ(o.grid.cell(col::Rank, 8), S("1"));
    // Rows 8 to 11 are Eerste, Geen eigen, Leeg and Tweede, in order of name; row 4 is Groot.
    EXPECT_EQ(o.grid.cell(col::Rank, 9), S("-1"));
    EXPECT_EQ(o.grid.cell(col::Rank, 10), S("-1"));
    EXPECT_EQ(o.grid.cell(col::OwnBid, 10), QString());
    EXPECT_EQ(o.grid.cell(col::LowestBid, 10), QString());
    EXPECT_EQ(o.grid.cell(col::Rank, 11), S("2"));
    EXPECT_EQ(o.grid.cell(col::OwnBid, 4), S("4000000000"));
}

TEST(YearOverviewTest, FiveYearsOfPlaces) {
    YearOverview o(2026);
    // Place n is counted in column n + 1, so places 1 to 9 fill columns 2 to 10. Column 11 takes
    // the later places and the results without an own bid, column 12 the projects without a stored
    // result.
    o.build({
        project(S("a"), QDate(2026, 1, 1), {}, {}, result({"*1"})),
        project(S("b"), QDate(2026, 2, 1), {}, {}, result({"1", "*2"})),
        project(S("c"), QDate(2022, 2, 1), {}, {},
                result({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "*11"})),
        project(S("d"), QDate(2022, 3, 1), {}, {}, result({"1"})),
        project(S("e"), QDate(2023, 3, 1), {}, {}),
        project(S("leeg"), QDate(2023, 4, 1), {}, {}, QString(13, u'~') + S("\r\n")),
        project(S("f"), QDate(2021, 3, 1), {}, {}, result({"*1"})), // too old
        project(S("g"), QDate(), {}, {}, result({"*1"})),           // no date
    });
    const auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < 13; ++c)
            cells << o.tabel.cell(c, r);
        return cells;
    };
    const auto line = [](const QString& year, const QString& total,
                         std::initializer_list<std::pair<int, const char*>> counts) {
        // Cells that are not listed stay empty, so a count of zero has to be shown as an empty
        // cell and not as "0".
        QStringList cells(13);
        cells[0] = year;
        cells[1] = total;
        for (const auto& [c, n] : counts)
            cells[c] = S(n);
        return cells;
    };
    EXPECT_EQ(row(0), S("|tot.|1|2|3|4|5|6|7|8|9|>9|?").split(u'|'));
    EXPECT_EQ(row(1), line(S("2022"), S("2"), {{11, "2"}})) << "11th and without an own bid";
    EXPECT_EQ(row(2), line(S("2023"), S("2"), {{11, "1"}, {12, "1"}}))
        << "a result without bids has no own place; no result has none known";
    EXPECT_EQ(row(3), line(S("2024"), {}, {}));
    EXPECT_EQ(row(4), line(S("2025"), {}, {}));
    EXPECT_EQ(row(5), line(S("2026"), S("2"), {{2, "1"}, {3, "1"}}));
    // The last row adds up each column over the five years: column 11 is 2 from 2022 plus 1 from
    // 2023. Projects f and g are in none of these counts, and the total's own cell stays empty.
    EXPECT_EQ(row(6), line({}, {}, {{2, "1"}, {3, "1"}, {11, "3"}, {12, "1"}}));
    // Without a date the project stands in the year 1899.
    EXPECT_EQ(o.grid.cell(0, 1), S("jaar 1899 (1 project)"));
}

TEST(YearOverviewTest, AGroupEndsAtTheNextHeaderOfItsLevelOrHigher) {
    YearOverview o(2026);
    // An empty building or tender type gets no header, so level 3 follows level 1 directly and the
    // project of 2020 stands right under its year. If group X ran on past the header of 2020, it
    // would take in Zonder and show (30 - 20) / 20 = 50,0 instead of 0,0.
    o.build({
        project(S("Met type"), QDate(2019, 1, 1), {}, S("X"), result({"*10"})),
        project(S("Zonder"), QDate(2020, 1, 1), {}, {}, result({"10", "*20"})),
    });
    EXPECT_EQ(shown(o), (QStringList{
                            S("1|jaar 2019 (1 project)|0,0"),
                            S("3|aanbestedingstype: X (1 project)|0,0"),
                            S("|Met type|0,0"),
                            S("1|jaar 2020 (1 project)|100,0"),
                            S("|Zonder|100,0"),
                        }));
}

TEST(YearOverviewTest, NothingToShow) {
    YearOverview o(2026);
    o.build({});
    // Without projects the grid still keeps one row below row 0.
    EXPECT_EQ(o.grid.rowCount(), 2);
    EXPECT_EQ(o.tabel.cell(1, 6), QString());
    EXPECT_TRUE(parseTenderResult(QString()).rows.empty());
    EXPECT_FALSE(parseTenderResult(S("~~\r\n")).hasBids());
    // A line cut short is read as far as it goes.
    const TenderResult cut = parseTenderResult(S("1~eigen bedrijf~5~"));
    // This line stops before cells 10 and 11, which hold the own mark and the bid. The name in
    // cell 1 does not make it the own line.
    EXPECT_EQ(cut.ownRank, -1);
    EXPECT_EQ(cut.lowestBid, QString());
}

TEST(YearOverviewTest, OnlyTheCompanysProjectsAreLoaded) {
    testsupport::TestDatabase db;
    // Two projects belong to contractor 7 and one to contractor 8. The stored result holds line
    // ends, so it goes through quote() rather than straight into the statement.
    db.db().execute(S("insert into `plivtor_projects` (`contractor_keyno`,`project_name`,"
                      "`tender_date`,`buildingtype`,`tendertype`,`uitslag`,`city`) values "
                      "(7,\"Brug\",\"2024-05-06\",\"utiliteit\",\"openbaar\",") +
                    Database::quote(result({"*100"})) +
                    S(",\"Delft\"),(7,\"Zonder datum\",NULL,NULL,NULL,NULL,NULL),"
                      "(8,\"Van een ander\",\"2024-05-06\",NULL,NULL,NULL,NULL)"));
    std::vector<YearProject> projects = YearOverview::load(db.db(), S("7"));
    ASSERT_EQ(projects.size(), 2u);
    // Sorting by name keeps the checks by index independent of the order in which load() returns
    // the rows.
    std::sort(projects.begin(), projects.end(),
              [](const YearProject& a, const YearProject& b) { return a.name < b.name; });
    EXPECT_EQ(projects[0].name, S("Brug"));
    EXPECT_EQ(projects[0].tenderDate, QDate(2024, 5, 6));
    EXPECT_EQ(projects[0].buildingType, S("utiliteit"));
    EXPECT_EQ(projects[0].city, S("Delft"));
    // The stored text has to come back from the database unchanged enough for the parser to find
    // the own bid on rank 1.
    EXPECT_EQ(parseTenderResult(projects[0].result).ownRank, 1);
    // A NULL date is loaded as an invalid QDate; build() then puts such a project under 1899.
    EXPECT_FALSE(projects[1].tenderDate.isValid());
}

} // namespace
