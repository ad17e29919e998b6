#pragma once

#include "platform/StringGrid.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace tender::year {

// Columns of the year overview's grid.
namespace col {
constexpr int Year = 0;
constexpr int BuildingType = 1;
constexpr int TenderType = 2;
constexpr int Name = 3;
constexpr int Percent = 4;
constexpr int RowType = 5; // "1", "2", "3" on a header; empty on a project
constexpr int Result = 6;  // the stored `uitslag`
constexpr int City = 7;
constexpr int Estimator = 8;
constexpr int Client = 9;
constexpr int Architect = 10;
constexpr int Constructor = 11;
constexpr int TenderDate = 12;
constexpr int Rank = 13; // the own company's place; "-1" without an own bid
constexpr int OwnBid = 14;
constexpr int LowestBid = 15;
constexpr int Count = 16;
} // namespace col

// One project of the company as the year overview reads it.
struct YearProject {
    QDate tenderDate; // invalid when none
    QString buildingType;
    QString tenderType;
    QString name;
    QString result; // `uitslag`
    QString city;
    QString estimator; // contact_name
    QString client;
    QString architect;
    QString constructor;
};

// A stored tender result (`uitslag`): a line per bid in rank order, each of
// thirteen cells ended by "~".
struct TenderResult {
    std::vector<QStringList> rows; // the lines, cells by position
    int ownRank = -1;              // 1-based line of the own bid ("eigen" in cell 10)
    QString ownBid;                // cell 11 of the own line
    QString lowestBid;             // cell 11 of the first line
    // Whether any bid was entered: a stored empty grid is one line of
    // thirteen empty cells and holds none.
    bool hasBids() const;
};
TenderResult parseTenderResult(const QString& stored);

// The year overview (`Tf_jaaroverzicht`) without its window: the company's
// projects grouped by tender year, building type and tender type, with the
// own bid against the lowest in percent per project and per group, and the
// table of the company's places in the tenders of the last five years.
class YearOverview {
public:
    explicit YearOverview(int currentYear = QDate::currentDate().year());

    platform::StringGrid grid;
    // 13 columns, 7 rows: the header, five years, the totals.
    platform::StringGrid tabel;

    // The company's projects, by its key, in one statement. Throws
    // platform::DatabaseError.
    static std::vector<YearProject> load(platform::Database& db, const QString& contractorKeyno);
    // Fills the grid and the table.
    void build(std::vector<YearProject> projects);

    bool isProjectRow(int row) const;
    // The grid's row count when there is no project row (the header and one
    // empty row).
    int currentYear() const { return currentYear_; }

private:
    void statistics(const std::vector<YearProject>& projects,
                    const std::vector<TenderResult>& results);
    // The project rows of the group a header row starts.
    std::vector<int> groupOf(int header) const;

    int currentYear_;
};

} // namespace tender::year
