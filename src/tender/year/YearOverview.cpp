/*
 * Projects with their stored tender results are turned into two tables: a list grouped by year,
 * building type and tender type, and a count of the own company's places over the last five years.
 * load reads the projects, and build sorts them, parses each result once, inserts the group
 * headers, writes the rows, and only then adds group totals and merges cells, because both read
 * the finished rows back. The row type column ties this together: it holds a header's level and is
 * empty for a project, and groupOf and isProjectRow rely on it. The counts are filled last, from
 * the same sorted projects and results.
 */
#include "tender/year/YearOverview.h"

#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace tender::year {

namespace {

// Positions count from 0 in a stored line, so the own mark is the eleventh cell and the bid the
// twelfth. kCells is the least number of cells a parsed row has.
constexpr int kOwnCell = 10;
constexpr int kBidCell = 11;
constexpr int kCells = 13;
const QString kUnknownPercent = QStringLiteral("?");

// A bid as whole euros; nothing for an empty or unreadable text.
std::optional<qint64> bid(const QString& text) {
    // The conversion takes plain digits in the C locale: "1250000" is read, while "1.250.000" or
    // "1250000,50" gives nothing and counts as no bid.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// How far the own bid lies above the lowest, as a share of the lowest: 1050000 against 1000000
// gives 50000 * 100 / 1000000, so 5 with one decimal. A lowest bid of 0 cannot be divided by and
// gives "?".
QString percent(qint64 own, qint64 lowest) {
    if (lowest == 0)
        return kUnknownPercent;
    // Whole euros fit a double exactly far beyond any bid.
    return platform::formatNumber(static_cast<double>(own - lowest) * 100.0 /
                                      static_cast<double>(lowest),
                                  QStringLiteral("#,##0.0"));
}

QString yearOf(const YearProject& p) {
    // A project without a tender date belongs to the year of the empty date.
    return QString::number(p.tenderDate.isValid() ? p.tenderDate.year() : 1899);
}

QString count(int n) {
    return QStringLiteral(" (") + QString::number(n) +
           (n == 1 ? QStringLiteral(" project)") : QStringLiteral(" projecten)"));
}

} // namespace

// Rows alone prove nothing: a stored line of separators only gives a row of empty cells. One
// filled cell anywhere is enough.
bool TenderResult::hasBids() const {
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            if (!cell.isEmpty())
                return true;
    return false;
}

// Each line is a bid and each cell ends in "~", so "A~B~" gives the cells A and B, padded with
// empty ones to 13. Empty lines at the end are dropped, which leaves an empty text without rows;
// an empty line in between stays a row and so keeps its place in the ranking.
TenderResult parseTenderResult(const QString& stored) {
    TenderResult out;
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : lines) {
        QStringList cells = line.split(u'~');
        // The text after the last "~" is no cell.
        cells.removeLast();
        // The padding makes the fixed positions for the own mark and the bid valid in every row,
        // also for a short line; at() may not be called beyond the end.
        while (cells.size() < kCells)
            cells << QString();
        out.rows.push_back(cells);
    }
    // No bids are compared here. The first line is taken as the lowest and the line number as the
    // rank, so the text must have been stored in ranked order.
    if (!out.rows.empty())
        out.lowestBid = out.rows.front().at(kBidCell);
    for (size_t i = 0; i < out.rows.size(); ++i) {
        // The first line marked as the own company counts; on the third line it gives rank 3.
        if (out.rows[i].at(kOwnCell) == QStringLiteral("eigen")) {
            out.ownRank = static_cast<int>(i) + 1;
            out.ownBid = out.rows[i].at(kBidCell);
            break;
        }
    }
    return out;
}

YearOverview::YearOverview(int currentYear) : currentYear_(currentYear) {
    grid.setColCount(col::Count);
    grid.setRowCount(2);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    // The texts are placed by position, so their order has to match the column constants in col.
    const char* const headers[col::Count] = {"jaar",
                                             "bouwtype",
                                             "aanb. type",
                                             "naam",
                                             "%",
                                             "rowtype",
                                             "uitslag",
                                             "bouwplaats",
                                             "calculator",
                                             "opdrachtgever",
                                             "architect",
                                             "constructeur",
                                             "datum aanbesteding",
                                             "volgno inschrijving",
                                             "bedrag inschrijving",
                                             "laagste inschrijving"};
    for (int c = 0; c < col::Count; ++c)
        grid.setCell(c, 0, QString::fromUtf8(headers[c]));

    // Column 0 holds the years, 1 the totals, 2 to 10 the places 1 to 9, 11 and 12 the rest. Rows
    // 1 to 5 are the years, oldest first, and row 6 the column totals. statistics uses the same
    // positions.
    tabel.setColCount(13);
    tabel.setRowCount(7);
    tabel.setFixedCols(2);
    tabel.setFixedRows(1);
    tabel.setCell(1, 0, QStringLiteral("tot."));
    for (int rank = 1; rank <= 9; ++rank)
        tabel.setCell(rank + 1, 0, QString::number(rank));
    tabel.setCell(11, 0, QStringLiteral(">9"));
    tabel.setCell(12, 0, QStringLiteral("?"));
    // With 2024 as the current year the rows run from 2020 to 2024.
    for (int i = 0; i < 5; ++i)
        tabel.setCell(0, i + 1, QString::number(currentYear_ - 4 + i));
}

std::vector<YearProject> YearOverview::load(platform::Database& db,
                                            const QString& contractorKeyno) {
    // No order is asked of the database, since build sorts the projects itself.
    platform::Query query(db);
    query << QStringLiteral("select `tender_date`,`buildingtype`,`tendertype`,`project_name`,"
                            "`uitslag`,`city`,`contact_name`,`client`,`architect`,`constructor` "
                            "from `plivtor_projects` where `contractor_keyno`=") +
                 platform::Database::quote(contractorKeyno);
    query.open();
    std::vector<YearProject> out;
    for (query.first(); !query.eof(); query.next()) {
        YearProject p;
        p.tenderDate = query.dateField(QStringLiteral("tender_date"));
        p.buildingType = query.field(QStringLiteral("buildingtype"));
        p.tenderType = query.field(QStringLiteral("tendertype"));
        p.name = query.field(QStringLiteral("project_name"));
        p.result = query.field(QStringLiteral("uitslag"));
        p.city = query.field(QStringLiteral("city"));
        p.estimator = query.field(QStringLiteral("contact_name"));
        p.client = query.field(QStringLiteral("client"));
        p.architect = query.field(QStringLiteral("architect"));
        p.constructor = query.field(QStringLiteral("constructor"));
        out.push_back(std::move(p));
    }
    return out;
}

void YearOverview::build(std::vector<YearProject> projects) {
    // The texts and merges of an earlier build go first, as old merges could otherwise lie over
    // the new rows. Without projects the grid stays like this: the headings and one blank row.
    grid.clearRows(1, grid.rowCount() - 1);
    grid.splitAllCells();
    grid.setRowCount(2);

    // The headers below come from comparing each project with the one before it, so this order
    // decides the groups. Projects with equal keys keep the order in which they came in.
    std::stable_sort(projects.begin(), projects.end(),
                     [](const YearProject& a, const YearProject& b) {
                         return yearOf(a) + a.buildingType + a.tenderType + a.name <
                                yearOf(b) + b.buildingType + b.tenderType + b.name;
                     });
    // Parsed after the sort, so that results[i] belongs to projects[i]; the rows and the
    // statistics both count on that.
    std::vector<TenderResult> results;
    results.reserve(projects.size());
    for (const YearProject& p : projects)
        results.push_back(parseTenderResult(p.result));

    // The rows: a header level (1 year, 2 building type, 3 tender type) with
    // its text, or a project (level 0) by its index.
    struct Line {
        int level = 0;
        QString text;
        size_t project = 0;
    };
    std::vector<Line> lines;
    QString year;
    for (size_t i = 0; i < projects.size(); ++i) {
        if (i == 0 || yearOf(projects[i]) != year) {
            year = yearOf(projects[i]);
            lines.push_back({1, QStringLiteral("jaar ") + year, 0});
        }
        lines.push_back({0, {}, i});
    }
    // Each pass copies the lines and puts a header of its level before a project whose type
    // differs from the previous one. Level 2 has to be in place before level 3, because its
    // headers restart the tender types.
    for (int level : {2, 3}) {
        std::vector<Line> next;
        QString value;
        for (const Line& line : lines) {
            // A higher header forgets the last type, so "woning" under 2023 and again under 2024
            // gets a header in both years. A project with a blank type directly below such a
            // header gets none, as the remembered value is blank too.
            if (line.level != 0 && line.level < level) {
                value.clear();
            } else if (line.level == 0) {
                const YearProject& p = projects[line.project];
                const QString& v = level == 2 ? p.buildingType : p.tenderType;
                if (v != value) {
                    value = v;
                    next.push_back({level,
                                    (level == 2 ? QStringLiteral("bouwtype: ")
                                                : QStringLiteral("aanbestedingstype: ")) +
                                        v,
                                    0});
                }
            }
            next.push_back(line);
        }
        lines = std::move(next);
    }
    if (lines.empty())
        return;

    grid.setRowCount(static_cast<int>(lines.size()) + 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const Line& line = lines[i];
        if (line.level != 0) {
            // The column follows from the level: the year stands in column 0, the building type in
            // 1 and the tender type in 2.
            const int c = line.level - 1;
            grid.setCell(c, row, line.text);
            grid.setCell(col::RowType, row, QString::number(line.level));
            continue;
        }
        const YearProject& p = projects[line.project];
        const TenderResult& r = results[line.project];
        grid.setCell(col::Name, row, p.name);
        grid.setCell(col::Result, row, p.result);
        grid.setCell(col::City, row, p.city);
        grid.setCell(col::Estimator, row, p.estimator);
        grid.setCell(col::Client, row, p.client);
        grid.setCell(col::Architect, row, p.architect);
        grid.setCell(col::Constructor, row, p.constructor);
        grid.setCell(col::TenderDate, row,
                     p.tenderDate.isValid() ? platform::formatShortDate(p.tenderDate) : QString());
        // A stored result, also one without bids, has a place: the own line's,
        // or -1 without one.
        if (!r.rows.empty()) {
            grid.setCell(col::Rank, row, QString::number(r.ownRank));
            grid.setCell(col::OwnBid, row, r.ownBid);
            grid.setCell(col::LowestBid, row, r.lowestBid);
        }
        // Reading the bids back from the grid also covers a project without a stored result: its
        // cells are empty, so the share becomes "?".
        const auto own = bid(grid.cell(col::OwnBid, row));
        const auto lowest = bid(grid.cell(col::LowestBid, row));
        grid.setCell(col::Percent, row, own && lowest ? percent(*own, *lowest) : kUnknownPercent);
    }

    // Counts and shares of every group, then the merges that indent the
    // projects under their headers.
    for (int row = 1; row < grid.rowCount(); ++row) {
        const QString type = grid.cell(col::RowType, row);
        if (type.isEmpty())
            continue;
        // The share of a group comes from the summed bids, not from the average of its projects'
        // shares: 110 against 100 and 1000 against 1000 give 1110 against 1100, about 0.9 percent,
        // not 5. Without a readable bid both sums stay 0 and the share is "?".
        const std::vector<int> members = groupOf(row);
        qint64 own = 0;
        qint64 lowest = 0;
        for (int r : members) {
            own += bid(grid.cell(col::OwnBid, r)).value_or(0);
            lowest += bid(grid.cell(col::LowestBid, r)).value_or(0);
        }
        const int c = type.toInt() - 1;
        grid.setCell(c, row, grid.cell(c, row) + count(static_cast<int>(members.size())));
        grid.setCell(col::Percent, row, percent(own, lowest));
    }
    for (int row = 1; row < grid.rowCount(); ++row) {
        const int level = grid.cell(col::RowType, row).toInt();
        if (level == 0)
            continue;
        // A header stretches from its own column up to and including the name. With the name in
        // column 3 a year covers four cells, a building type three and a tender type two, and the
        // share beside them stays visible.
        grid.mergeCells(level - 1, row, col::Name - level + 2, 1);
    }
    // Column c is one empty cell from below each header of level c + 1 or
    // higher up to the next such header.
    for (int c = 0; c < 3; ++c) {
        const auto starts = [&](int row) {
            const int level = grid.cell(col::RowType, row).toInt();
            return level != 0 && level <= c + 1;
        };
        for (int row = 1; row < grid.rowCount(); ++row) {
            if (!starts(row))
                continue;
            int end = row + 1;
            while (end < grid.rowCount() && !starts(end))
                ++end;
            // One cell needs no merge. With a year in row 1 and the next in row 6, end is 6 and
            // the four cells of rows 2 to 5 become one.
            if (end - row - 1 >= 2)
                grid.mergeCells(c, row + 1, 1, end - row - 1);
        }
    }
    statistics(projects, results);
}

// Deeper headers are skipped but do not end the group, so a year collects the projects of all its
// types. The row must be a header: from a project row the level is 0, nothing would stop the loop
// and it would run to the end of the grid.
std::vector<int> YearOverview::groupOf(int header) const {
    std::vector<int> out;
    const int level = grid.cell(col::RowType, header).toInt();
    for (int r = header + 1; r < grid.rowCount(); ++r) {
        const int l = grid.cell(col::RowType, r).toInt();
        // A group ends at the next header of its own level or a higher one.
        if (l != 0 && l <= level)
            break;
        if (l == 0)
            out.push_back(r);
    }
    return out;
}

// The test on the name rules out the blank row that remains when there are no projects, whose row
// type is empty as well.
bool YearOverview::isProjectRow(int row) const {
    return row >= 1 && row < grid.rowCount() && grid.cell(col::RowType, row).isEmpty() &&
           !grid.cell(col::Name, row).isEmpty();
}

void YearOverview::statistics(const std::vector<YearProject>& projects,
                              const std::vector<TenderResult>& results) {
    int counts[6][13] = {};
    for (size_t i = 0; i < projects.size(); ++i) {
        const QDate date = projects[i].tenderDate;
        if (!date.isValid())
            continue;
        // With 2024 as the current year, 2020 gives row 1 and 2024 row 5. Other years, and
        // projects without a valid date, are not counted.
        const int row = date.year() - (currentYear_ - 4) + 1;
        if (row < 1 || row > 5)
            continue;
        int column = 12; // "?": no stored result
        // Place 3 goes to column 4, as column 1 is the total. Column 11 takes the remaining stored
        // results: place 10 and beyond, and those without an own line.
        if (!results[i].rows.empty())
            column =
                results[i].ownRank >= 1 && results[i].ownRank <= 9 ? results[i].ownRank + 1 : 11;
        ++counts[row][column];
    }
    // Every cell is written, with a blank for zero, so figures from an earlier build do not
    // remain.
    for (int row = 1; row <= 5; ++row) {
        int total = 0;
        for (int c = 2; c <= 12; ++c) {
            total += counts[row][c];
            tabel.setCell(c, row, counts[row][c] > 0 ? QString::number(counts[row][c]) : QString());
        }
        tabel.setCell(1, row, total > 0 ? QString::number(total) : QString());
    }
    // Row 6 adds up the five years per place.
    for (int c = 2; c <= 12; ++c) {
        int total = 0;
        for (int row = 1; row <= 5; ++row)
            total += counts[row][c];
        tabel.setCell(c, 6, total > 0 ? QString::number(total) : QString());
    }
}

} // namespace tender::year
