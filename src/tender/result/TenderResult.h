#pragma once

#include "platform/StringGrid.h"
#include "tender/common/ProjectText.h"

#include <QString>
#include <optional>

namespace platform {
class Database;
}

namespace tender {

// The bid grid of a tender (`grid` of the tender result window) and its
// stored form `uitslag`. Row 0 holds the headers; the data rows from row 1 are
// kept in ascending order of the bid, so the row number is the rank. The grid
// never has fewer than one data row: without bids row 1 is blank and hidden.
namespace bids {
constexpr int Rank = 0;
constexpr int Key = 1; // name + " - " + place; "eigen bedrijf" for the own company
constexpr int Bid = 2; // "#,##0.#"
constexpr int Difference = 3;
constexpr int Percent = 4;
constexpr int Name = 5;
constexpr int Place = 6;
constexpr int Contact = 7;
constexpr int Phone = 8;
constexpr int Email = 9;
constexpr int Own = 10;    // "eigen" on the own company's row
constexpr int Amount = 11; // the bid as plain digits
constexpr int SortKey = 12;
constexpr int Columns = 13;
} // namespace bids

class TenderResult {
public:
    static inline const QString OwnCompany = QStringLiteral("eigen bedrijf");
    static inline const QString OwnMark = QStringLiteral("eigen");
    // The percentage patterns of the ranking: after an add or a change, and
    // after a delete.
    static inline const QString PercentAfterEntry = QStringLiteral("#,##0.0");
    static inline const QString PercentAfterDelete = QStringLiteral("#,##0.#");

    // Headers, widths (0 hides) and the blank hidden row 1.
    static void setUp(platform::StringGrid& grid);
    // True when a contractor stands in the grid (the blank row 1 does not count).
    static bool hasBids(const platform::StringGrid& grid);
    // Row 1 shown at the default height, or hidden.
    static void showFirstRow(platform::StringGrid& grid, bool shown);

    // The stored text: a line per data row, each cell followed by "~", lines
    // ended by CR LF.
    static QString uitslag(const platform::StringGrid& grid);
    // Fills the grid from a stored text; an empty text leaves it without bids.
    // A line with more than 13 cells keeps the first 13.
    static void loadUitslag(platform::StringGrid& grid, const QString& text);

    // The bid of a row: the amount column read as a whole number; nothing
    // when it holds none.
    static std::optional<qint64> amount(const platform::StringGrid& grid, int row);
    // The sort key of a bid: bid + 1 000 000 000 as decimal text.
    static QString sortKey(qint64 bid);

    // `ranglijst_bijwerken`: sorts on the bid, numbers the ranks and fills the
    // difference with the lowest bid in money and in percent (pattern as
    // above). A lowest bid of 0 leaves every percentage empty.
    static void ranglijst_bijwerken(platform::StringGrid& grid, const QString& percentPattern);

    // Removes a data row; the only one is emptied and hidden instead. Ranks
    // again with the delete pattern.
    static void removeBid(platform::StringGrid& grid, int row);

    // The row of the own company, or -1.
    static int ownRow(const platform::StringGrid& grid);
};

// The `uitslag` column of the open project's row, read and written with the
// company condition.
class TenderResultStore {
public:
    TenderResultStore(platform::Database& db, QString contractorKeyno)
        : text_(db, QStringLiteral("uitslag"), std::move(contractorKeyno)) {}

    // The stored text; empty when there is none or the row is not the company's.
    QString load(const QString& projectKeyno) const { return text_.load(projectKeyno); }
    // Writes the text unless another user stored another result since
    // `opened` was read (ProjectText::save); statement errors are thrown.
    ProjectText::Saved save(const QString& projectKeyno, const QString& opened,
                            const QString& text) const {
        return text_.save(projectKeyno, opened, text);
    }
    // The same for a window that keeps what it knows stored in `own`.
    ProjectText::Saved save(const QString& projectKeyno, OwnText& own, const QString& text) const {
        return text_.save(projectKeyno, own, text);
    }

private:
    ProjectText text_;
};

} // namespace tender
