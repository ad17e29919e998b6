#pragma once

#include "platform/StringGrid.h"

#include <QString>

namespace comparison {

class ComparisonSheet;

// The review of a returned pricing sheet (`grid` of the read-back window):
// row r, column c hold the workbook's cell at sheet row r + 1, column c + 1,
// so rows 0 to 3 identify the sheet, row 4 holds the headings and the lines
// start at row 5. Columns 0 to 7 are A to H; column 8 holds a line's check
// code, 9 to 12 the comparison's code, description, quantity and unit where
// they differ from the returned ones (9 becomes "X" once the line is taken).
namespace review {
constexpr int Id = 0;
constexpr int Code = 1;
constexpr int Description = 2;
constexpr int Quantity = 3;
constexpr int Unit = 4;
constexpr int UnitPrice = 5;
constexpr int Total = 6;
constexpr int Remark = 7;
constexpr int CheckCode = 8;
constexpr int SheetCode = 9; // "X": taken
constexpr int Columns = 13;
constexpr int FirstLine = 5;
} // namespace review

class PricingReadBack {
public:
    static inline const QString Error = QStringLiteral("FOUT");
    static inline const QString Taken = QStringLiteral("X");
    static inline const QString TotalCaption = QStringLiteral("TOTAAL");
    // Codes: a unit price without quantity, a unit price that is no number,
    // a line total that is wrong or an error.
    static inline const QString NoQuantity = QStringLiteral("3");
    static inline const QString BadPrice = QStringLiteral("5");
    static inline const QString BadTotal = QStringLiteral("6");
    // The most rows a pricing sheet can hold: a comparison sheet holds no
    // more, and so no more lines. A workbook with a cell below them is
    // refused without reading further.
    static constexpr int MaxRows = 100000;

    // Reads the pricing sheet of the workbook (the first sheet, or the one
    // that carries the marker, whichever sheet was active) into the review
    // grid: columns A to H only, at most MaxRows rows; a line total whose
    // formula has no stored result becomes quantity times unit price. Empty
    // on success, else the message.
    static QString read(const QString& path, platform::StringGrid& grid);
    // Why the workbook does not belong to this comparison (its A2 to A4);
    // empty when it does.
    static QString identityRefusal(const platform::StringGrid& grid, const QString& projectKey,
                                   const QString& workPackageCode);
    // Totals to whole numbers as the sheet rounds its line totals, the check
    // codes, trailing empty rows removed.
    static void normalise(platform::StringGrid& grid);
    // Columns 9 to 12 from the comparison's line of each review line.
    static void compare(platform::StringGrid& grid, const ComparisonSheet& sheet);

    static bool isLine(const platform::StringGrid& grid, int row);
    static bool hasCheckCodes(const platform::StringGrid& grid);
    // Whether a line may be taken on its own.
    static bool canTake(const platform::StringGrid& grid, int row);

    // The first quote group whose key is the subcontractor's row code
    // (regardless of case); -1 when none.
    static int findGroup(const ComparisonSheet& sheet, const QString& code);
    // Makes the group as a new quote column at 14; gives its column.
    static int createGroup(ComparisonSheet& sheet, const QString& code, const QString& name);
    // Whether the comparison's line of a review line holds input in the group.
    static bool hasInput(const ComparisonSheet& sheet, int group, const platform::StringGrid& grid,
                         int row);
    // Writes unit price, total and remark of a review line into its
    // comparison line (found by id among the lines only); false when the
    // comparison has no such line.
    static bool writeLine(ComparisonSheet& sheet, int group, const platform::StringGrid& grid,
                          int row);
};

} // namespace comparison
