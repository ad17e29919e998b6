/*
 * Prices a list of sheet rows from the quotes and stores the outcome as a new quote in the sheet.
 * fill() copies the rows into `combi` and the quotes' prices into `opslag`, row for row, with each
 * row's lowest price in the hidden column 0. choose() and autoCombine() then carry prices across,
 * and store() checks the name, adds the quote and writes the cells. The level decides whether the
 * rows are ordinary lines or subtotals. fill() has to run before the others, since they rely on
 * both grids having the same rows.
 */
#include "comparison/lines/Combining.h"

#include "comparison/lines/Subtotals.h"
#include "comparison/sheet/ComparisonTotals.h"
#include "platform/Numbers.h"

#include <QHash>

namespace comparison {

using namespace sheet;
using platform::StringGrid;

namespace {

constexpr int CDescription = 0;
constexpr int CAmount = 1;
constexpr int CQuote = 2;
constexpr int CLineId = 3;
constexpr int CFirstRow = 4;
constexpr int CLastRow = 5;

// Blanks around the number are allowed, but "12.50" or an empty text gives nothing. Callers decide
// what that means: the minimum skips such a cell, the total counts it as 0.
std::optional<qlonglong> wholeNumber(const QString& text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

} // namespace

Combining::Combining(ComparisonSheet& sheet, Level level)
    : combi(6, 2), opslag(2, 2), sheet_(sheet), level_(level) {
    combi.setFixedCols(0);
    opslag.setFixedCols(0);
    combi.setCell(CDescription, 0, QStringLiteral("omschrijving"));
    combi.setCell(CAmount, 0, kAmountHeader);
    combi.setCell(CQuote, 0, QStringLiteral("onderaannemer"));
    // The last three columns are bookkeeping for store() and get width 0 so that the user doesn't
    // see them.
    for (int c = CLineId; c <= CLastRow; ++c)
        combi.setColWidth(c, 0);
    opslag.setColWidth(0, 0);
    combi.setRowHeight(0, 2 * combi.defaultRowHeight());
    opslag.setRowHeight(0, 2 * opslag.defaultRowHeight());
}

// An empty result means the window may open. The note is separate from the refusal: it is set only
// when nothing is refused, and tells that no line has a description yet.
QString Combining::checkLines(const ComparisonSheet& sheet, int currentCol, QString* note) {
    if (sheet.werkgrid.colCount() == MinCols && sheet.name(FirstQuoteCol).isEmpty())
        return QStringLiteral("er zijn geen onderannemerskolommen aanwezig");
    if (currentCol <= ColUnit)
        return QStringLiteral("U dient eerst een onderaannemerskolom te selecteren");
    bool items = false;
    for (int r = FirstLineRow; r < sheet.werkgrid.rowCount() && !items; ++r)
        items = !sheet.werkgrid.cell(ColDescription, r).trimmed().isEmpty();
    if (note)
        *note = items ? QString() : QStringLiteral("de aktiviteit bevat nog geen items");
    return {};
}

// An empty result alone is not a go-ahead: when no row has a description, the result is empty too
// and `silent` is set, so the caller has to look at both.
QString Combining::checkSubtotals(const ComparisonSheet& sheet, bool* silent) {
    if (silent)
        *silent = false;
    const StringGrid& w = sheet.werkgrid;
    bool any = false;
    for (int r = FirstLineRow; r < w.rowCount() && !any; ++r)
        any = sheet.isSubtotalRow(r);
    if (!any)
        return QStringLiteral("er zijn geen subtotaalregels aanwezig in dit "
                              "offertevergelijkingsformulier\n\rhet is daarom niet mogelijk een "
                              "combinatie op subtotaalmenu aan te maken");
    int last = -1;
    for (int r = w.rowCount() - 1; r >= FirstLineRow && last < 0; --r)
        if (!w.cell(ColDescription, r).trimmed().isEmpty())
            last = r;
    if (last < 0) {
        if (silent)
            *silent = true;
        return {};
    }
    if (!sheet.isSubtotalRow(last))
        return QStringLiteral("het offertevergelijkingsformulier is nog niet afgesloten met een "
                              "subtotaal\n\rhet is daarom niet mogelijk een combinatie op "
                              "subtotaalmenu aan te maken");
    return {};
}

// Sheet row numbers for the chosen level, from top to bottom. A row without a description is
// passed over, except a subtotal that has a name.
std::vector<int> Combining::takenRows() const {
    std::vector<int> rows;
    const StringGrid& w = sheet_.werkgrid;
    for (int r = FirstLineRow; r < w.rowCount(); ++r) {
        const bool isSub = w.cell(ColLabels, r).trimmed() == Subtotal;
        if (w.cell(ColDescription, r).trimmed().isEmpty() &&
            !(isSub && !subtotals::nameOf(sheet_, r).trimmed().isEmpty()))
            continue;
        if (isSub == (level_ == Level::Subtotals))
            rows.push_back(r);
    }
    return rows;
}

void Combining::fill() {
    const StringGrid& w = sheet_.werkgrid;
    const std::vector<int> rows = takenRows();
    // One row for the header plus the taken rows, but at least 2, so with nothing to combine an
    // empty row remains below the header.
    const int rowCount = std::max<int>(2, static_cast<int>(rows.size()) + 1);
    combi.clearRows(1, combi.rowCount() - 1);
    combi.setRowCount(rowCount);
    combi.setCell(CAmount, 0, kAmountHeader);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        const int row = static_cast<int>(i) + 1;
        if (level_ == Level::Lines) {
            combi.setCell(CDescription, row, w.cell(ColDescription, r));
            combi.setCell(CLineId, row, w.cell(ColLineId, r));
        } else {
            combi.setCell(CDescription, row, subtotals::nameOf(sheet_, r));
            // A subtotal covers the lines from just below the previous subtotal to just above
            // itself. With taken subtotals on sheet rows 10 and 15, the last rows are 9 and 14,
            // and the second stretch starts at 9 + 2 = 11. The last row must be set for each row
            // before the next one reads it.
            combi.setCell(CLastRow, row, QString::number(r - 1));
            combi.setCell(CFirstRow, row,
                          row == 1 ? QString::number(FirstLineRow)
                                   : QString::number(combi.cell(CLastRow, row - 1).toInt() + 2));
        }
    }

    // One column per quote that has a total, the estimate left out.
    keys_.assign(1, QString());
    std::vector<int> groups;
    for (int k : sheet_.groups())
        if (!sheet_.isEstimate(k) && !w.cell(k + LineTotal, RowHeader).isEmpty())
            groups.push_back(k);
    opslag.clear();
    opslag.setColCount(std::max<int>(2, static_cast<int>(groups.size()) + 1));
    opslag.setRowCount(rowCount);
    opslag.setColWidth(0, 0);
    for (size_t g = 0; g < groups.size(); ++g) {
        const int k = groups[g];
        const int col = static_cast<int>(g) + 1;
        // keys_ starts with an empty entry for the hidden column, so keys_[c] belongs to column c
        // of `opslag`.
        keys_.push_back(sheet_.key(k));
        // The carriage return separates name and total; quoteName() cuts the header there to get
        // the name back.
        opslag.setCell(col, 0,
                       sheet_.name(k).trimmed() + QStringLiteral("\r ") +
                           w.cell(k + LineTotal, RowHeader));
        for (size_t i = 0; i < rows.size(); ++i) {
            const int r = rows[i];
            if (level_ == Level::Lines) {
                // store() marks the cells it writes with "4", so prices from an earlier
                // combination are not offered again line by line. A skipped cell stays empty and
                // takes no part in the minimum.
                const QString origin = w.cell(k + OriginCode, r);
                if (origin == QLatin1String("1") || origin == QLatin1String("2") ||
                    origin == QLatin1String("4"))
                    continue;
            }
            opslag.setCell(col, static_cast<int>(i) + 1, w.cell(k + LineTotal, r));
        }
    }

    // The row minimum, over whole numbers only.
    for (int r = 1; r < opslag.rowCount(); ++r) {
        // With the cells 1200, 950 and one that is no whole number, the minimum is 950. A 0 counts
        // as a price; a row without any whole number gets an empty minimum.
        std::optional<qlonglong> lowest;
        for (int c = 1; c < opslag.colCount(); ++c) {
            const QString cell = opslag.cell(c, r);
            if (cell.isEmpty())
                continue;
            const std::optional<qlonglong> v = wholeNumber(cell);
            if (v && (!lowest || *v < *lowest))
                lowest = v;
        }
        opslag.setCell(0, r, lowest ? QString::number(*lowest) : QString());
    }
}

QString Combining::quoteName(int col) const {
    const QString header = opslag.cell(col, 0);
    const qsizetype cr = header.indexOf(u'\r');
    return cr < 0 ? header : header.left(cr);
}

// The search starts at 1 because entry 0 is only filler, which an empty key would otherwise match.
int Combining::columnOfKey(const QString& key) const {
    for (size_t c = 1; c < keys_.size(); ++c)
        if (keys_[c] == key)
            return static_cast<int>(c);
    return -1;
}

void Combining::choose(int col, int row) {
    // The limits are those of `opslag`, yet the same row is written in `combi`; this works because
    // fill() gives both grids the same number of rows.
    if (col < 1 || col >= opslag.colCount() || row < 1 || row >= opslag.rowCount())
        return;
    combi.setCell(CAmount, row, opslag.cell(col, row));
    combi.setCell(CQuote, row, quoteName(col));
    computeTotal();
}

void Combining::autoCombine() {
    for (int r = 1; r < opslag.rowCount(); ++r) {
        const QString lowest = opslag.cell(0, r);
        if (lowest.isEmpty())
            continue;
        // The loop goes on after a match, so when quotes share the lowest price the last of them
        // is named. Rows without a minimum keep what the user entered.
        for (int c = 1; c < opslag.colCount(); ++c)
            if (opslag.cell(c, r) == lowest) {
                combi.setCell(CAmount, r, opslag.cell(c, r));
                combi.setCell(CQuote, r, quoteName(c));
            }
    }
    computeTotal();
}

// The total replaces the heading of the amount column. checkStore() relies on this: as long as the
// heading is still there, no price has been entered since fill().
void Combining::computeTotal() {
    qlonglong sum = 0;
    for (int r = 1; r < combi.rowCount(); ++r)
        sum += wholeNumber(combi.cell(CAmount, r)).value_or(0);
    combi.setCell(CAmount, 0, QString::number(sum));
}

bool Combining::acceptsKey(const QString& text, QChar c) {
    // The first character is a digit or a minus sign. After that, digits and backspace (character
    // 8) pass, and anything else passes only if the text still parses as a number with it added.
    if (text.isEmpty())
        return c.isDigit() || c == u'-';
    if (c.isDigit() || c == QChar(8))
        return true;
    return platform::parseNumber(text + c).has_value();
}

QString Combining::checkStore(const QString& name) const {
    if (combi.cell(CAmount, 0) == kAmountHeader)
        return level_ == Level::Lines
                   ? QStringLiteral("U heeft nog geen combinatieprijzen ingevoerd")
                   : QStringLiteral("U heeft nog geen subregelprijzen ingevoerd");
    if (name.trimmed().isEmpty())
        return QStringLiteral("U dient een naam voor de combinatie op te geven");
    const StringGrid& w = sheet_.werkgrid;
    // Case is ignored here, so an existing column "Noord" also blocks "noord".
    for (int c = 1; c < w.colCount(); ++c)
        if (w.cell(c, RowName).compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("deze naam bestaat al in het offertevergelijkingsformulier");
    if (level_ == Level::Lines && name == Estimate)
        return QStringLiteral("de naam \"begroting\"is niet toegestaan");
    if (level_ == Level::Subtotals && name.toLower() == Estimate)
        return QStringLiteral("de naam \"") + name + QStringLiteral("\" is niet toegestaan");
    return {};
}

QString Combining::store(const QString& name) {
    const QString refusal = checkStore(name);
    if (!refusal.isEmpty())
        return refusal;
    sheet_.offerte_toevoegen(name);
    StringGrid& w = sheet_.werkgrid;
    // The cells below go to the first quote group, so this counts on the quote just added standing
    // there.
    const int k = FirstQuoteCol;
    auto write = [&](int row, const QString& amount, const QString& quote) {
        w.setCell(k + LineTotal, row, amount);
        w.setCell(k + Remarks, row, quote);
        w.setCell(k + OriginCode, row, QStringLiteral("4"));
    };
    if (level_ == Level::Lines) {
        // Rows are inserted from the bottom up and a later insert replaces an earlier one, so if a
        // line id occurs twice the topmost row counts. Empty ids are left out, so a sheet row
        // without an id finds nothing.
        QHash<QString, int> byId;
        for (int a = combi.rowCount() - 1; a >= 1; --a)
            if (!combi.cell(CLineId, a).isEmpty())
                byId.insert(combi.cell(CLineId, a), a);
        for (int r = FirstLineRow; r < w.rowCount(); ++r) {
            const auto it = byId.constFind(w.cell(ColLineId, r));
            if (it != byId.cend())
                write(r, combi.cell(CAmount, *it), combi.cell(CQuote, *it));
        }
    } else {
        for (int r = 1; r < combi.rowCount(); ++r) {
            const QString lowest = opslag.cell(0, r);
            int col = -1;
            for (int c = 1; c < opslag.colCount() && col < 0; ++c)
                if (opslag.cell(c, r) == lowest)
                    col = c;
            if (col < 0 || col >= static_cast<int>(keys_.size()))
                continue;
            // By the quote's key: names may differ in case or blanks.
            const int g = sheet_.groupOfKey(keys_[size_t(col)]);
            // The group is looked up after the new quote was added, because group positions taken
            // in fill() may no longer hold.
            if (g < 0)
                continue;
            bool ok1 = false, ok2 = false;
            const int first = combi.cell(CFirstRow, r).toInt(&ok1);
            const int last = combi.cell(CLastRow, r).toInt(&ok2);
            // The filler row of an empty list has no row numbers, so it ends here without writing
            // anything.
            if (!ok1 || !ok2)
                continue;
            const QString quote = quoteName(col);
            // Copies the quote's own line prices, not the subtotal amount. The subtotal row lies
            // just past `last` and is not written.
            for (int i = std::max(first, FirstLineRow); i <= last && i < w.rowCount(); ++i)
                write(i, w.cell(g + LineTotal, i), quote);
        }
    }
    // The totals are computed once, after the last cell is written, so that they take in the whole
    // new column.
    totals::bereken_totalen(sheet_);
    totals::bereken_resultaat(sheet_);
    totals::bereken_banden(sheet_);
    return {};
}

} // namespace comparison
