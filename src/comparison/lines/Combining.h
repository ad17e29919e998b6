#pragma once

#include "comparison/sheet/ComparisonSheet.h"
#include "platform/StringGrid.h"

#include <QString>
#include <vector>

namespace comparison {

// Builds one new hand-made quote column out of the prices of the quotes
// already in the sheet, line by line or block by block (between subtotal
// rows), so that quotes that each cover part of the work can be compared
// with whole ones. The new column's prices carry origin "4" (copied price).
//
// `combi` holds one row per line or block: description, chosen amount,
// quote taken from, and where the row lives in the sheet. `opslag` holds one
// column per quote with its price for each row, and in column 0 the row's
// lowest whole-number price.
class Combining {
public:
    enum class Level { Lines, Subtotals };

    Combining(ComparisonSheet& sheet, Level level);

    platform::StringGrid combi;
    platform::StringGrid opslag;

    // The checks before the dialog opens: the refusal, or empty. At line
    // level `note` gets the message shown before opening anyway.
    static QString checkLines(const ComparisonSheet& sheet, int currentCol, QString* note);
    // Empty with `silent` set: stop without a word.
    static QString checkSubtotals(const ComparisonSheet& sheet, bool* silent);

    // Fills both grids from the sheet (on activation).
    void fill();
    // A double-click on a price of `opslag`.
    void choose(int col, int row);
    // Every row its lowest price; with ties the rightmost quote.
    void autoCombine();
    // The sum of the chosen amounts, into the header of the amount column.
    void computeTotal();
    // Whether `c` may be typed into an amount cell holding `text`.
    static bool acceptsKey(const QString& text, QChar c);

    // The checks of "Invoeren": the refusal, or empty.
    QString checkStore(const QString& name) const;
    // Adds the new quote column and fills it; the refusal, or empty.
    QString store(const QString& name);

    // The quote's name of an `opslag` column: its header before the line break.
    QString quoteName(int col) const;
    // The column of `opslag` belonging to the quote with `key`; -1 when none.
    int columnOfKey(const QString& key) const;

    inline static const QString kAmountHeader = QStringLiteral("bedrag");

private:
    std::vector<int> takenRows() const;

    ComparisonSheet& sheet_;
    Level level_;
    // The key of the quote in each column of `opslag` (index = column).
    std::vector<QString> keys_;
};

} // namespace comparison
