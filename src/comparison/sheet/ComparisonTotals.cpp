/*
 * Works out the figures of the comparison sheet in stages that pass their results on through its
 * cells. Editing a quantity or price rewrites line totals; a walk over the lines adds these up
 * into column totals, shares and subtotals; the ranking then reads the column totals from the
 * header row. A later stage does not notice a change by itself, so after an edit the walk has to
 * run before the ranking. Nothing is remembered between calls outside the sheet.
 */
#include "comparison/sheet/ComparisonTotals.h"

#include "comparison/sheet/OriginData.h"
#include "platform/Numbers.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace comparison::totals {

using namespace sheet;
using platform::StringGrid;

namespace {

// Amounts beyond this are no amounts of a building project; keeping them
// below 2^53 keeps every whole number exact in a double.
constexpr double kLargest = 9.0e15;

qlonglong toWhole(double x) {
    // Converting a NaN, an infinity or a value out of range to an integer is undefined in C++,
    // hence the test and the clamp. The cast cuts off decimals, so callers round first or pass a
    // whole number.
    if (!std::isfinite(x))
        return 0;
    return static_cast<qlonglong>(std::clamp(x, -kLargest, kLargest));
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qlonglong nearest(double x) {
    return toWhole(platform::roundHalfEven(x));
}

QString displayAmount(double x) {
    return platform::formatNumber(x, QStringLiteral("#,##0.#"));
}

const QString kDisplayPattern = QStringLiteral("#,##0.#");

} // namespace

qlonglong wholeAmount(const QString& text) {
    // Line totals are mostly plain digits, as the sheet writes them.
    const qsizetype n = text.size();
    const bool negative = n > 1 && text[0] == u'-';
    // At most 15 characters, so the sum of digits cannot overflow. Anything but digits after an
    // optional minus leaves the loop early and falls through to the lenient reading: "-1250" is
    // finished here, "1.250" is not.
    if (n > 0 && n <= 15) {
        qlonglong value = 0;
        qsizetype i = negative ? 1 : 0;
        for (; i < n; ++i) {
            const char16_t ch = text[i].unicode();
            if (ch < u'0' || ch > u'9')
                break;
            value = value * 10 + (ch - u'0');
        }
        if (i == n)
            return negative ? -value : value;
    }
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const std::optional<double> v = platform::parseNumberLenient(t);
    // A fraction is not rounded but counts as no amount.
    if (!v || !std::isfinite(*v) || std::floor(*v) != *v)
        return 0;
    return toWhole(*v);
}

qlonglong wholeLineTotal(double amount) {
    return toWhole(platform::roundHalfAwayFromZero(amount));
}

qlonglong lineTotal(double quantity, double unitPrice) {
    return wholeLineTotal(quantity * unitPrice);
}

QString amountText(qlonglong amount) {
    return amount == 0 ? QString() : QString::number(amount);
}

std::optional<double> typedNumber(const QString& text) {
    const std::optional<double> v = platform::parseNumberLenient(text);
    // An infinity or NaN is treated as no number, so callers only need to test whether there is a
    // value.
    if (v && !std::isfinite(*v))
        return std::nullopt;
    return v;
}

QString eigen_loonkosten_totaal(double quantity, const QString& originData) {
    const QStringList f = origindata::split(originData, origindata::kLabour, 5);
    const auto field = [&f](int i) {
        return typedNumber(f[i]).value_or(0.0);
    };
    const double norm = field(1);
    const double wage = field(2);
    // Each part is rounded before adding, so the total can differ from the rounded sum. Quantity
    // 10, norm 0.5 and wage 41 give 205; with material 2.5 and equipment 2.5 the total is 205 + 2
    // + 2 = 209, not 210.
    const qlonglong total = nearest(quantity * norm * wage) + nearest(field(3)) + nearest(field(4));
    // Zero is written as "0" here, not as an empty text, so the line still counts as filled when
    // subtotals are made.
    return QString::number(total);
}

double lineQuantity(const ComparisonSheet& sheet, int k, int row) {
    const StringGrid& g = sheet.werkgrid;
    if (g.cell(k + OriginCode, row) == QLatin1String("3")) {
        const QString data = g.cell(k + OriginData, row);
        // The own quantity stands before the first #. Without a # the search gives -1, and
        // `left(-1)` returns the whole text, which is then read as the quantity.
        return typedNumber(data.left(data.indexOf(u'#'))).value_or(0.0);
    }
    return typedNumber(g.cell(ColQuantity, row)).value_or(0.0);
}

bool recomputeLineFromEditor(ComparisonSheet& sheet, int row) {
    StringGrid& g = sheet.werkgrid;
    const QString quantityText = g.cell(ColQuantity, row);
    const std::optional<double> quantity = typedNumber(quantityText);
    bool allRead = true;
    for (int k : sheet.groups()) {
        const QString origin = g.cell(k + OriginCode, row);
        const QString price = g.cell(k + UnitPrice, row);
        if (!quantity) {
            // Without a readable quantity a priced line loses its total, except for origin "3",
            // which brings its own quantity. A total without a unit price stays, and the result
            // remains true.
            if (!price.isEmpty() && origin != QLatin1String("3"))
                g.setCell(k + LineTotal, row, QString());
            continue;
        }
        // Tested before the price, because this total comes from the origin data and the unit
        // price plays no part in it.
        if (origin == QLatin1String("5")) {
            g.setCell(k + LineTotal, row,
                      eigen_loonkosten_totaal(*quantity, g.cell(k + OriginData, row)));
            continue;
        }
        // A line total entered without a unit price has nothing to be computed from and is kept.
        if (price.isEmpty())
            continue;
        const std::optional<double> p = typedNumber(price);
        if (!p) {
            allRead = false;
            continue;
        }
        // For origin "3" the edited quantity has no effect: the subcontractor's own quantity is
        // used again.
        const double q = origin == QLatin1String("3") ? lineQuantity(sheet, k, row) : *quantity;
        g.setCell(k + LineTotal, row, amountText(lineTotal(q, *p)));
    }
    return allRead;
}

void recomputeLineFromPrice(ComparisonSheet& sheet, int k, int row) {
    StringGrid& g = sheet.werkgrid;
    const double q = lineQuantity(sheet, k, row);
    // An unreadable price counts as 0 here and empties the line total, whereas
    // `recomputeLineFromEditor` leaves the old total in place.
    const double p = typedNumber(g.cell(k + UnitPrice, row)).value_or(0.0);
    g.setCell(k + LineTotal, row, amountText(lineTotal(q, p)));
}

namespace {

// The line-total columns (kind "2") from column 14 on.
std::vector<int> lineTotalColumns(const StringGrid& g) {
    std::vector<int> cols;
    for (int c = FirstQuoteCol; c < g.colCount(); ++c)
        if (g.cell(c, RowKind) == QLatin1String("2"))
            cols.push_back(c);
    return cols;
}

Share shareOfCell(const StringGrid& g, int col, int row) {
    const QString origin = g.cell(col, row);
    // A line total without an origin counts as quoted by the subcontractor.
    return origin.isEmpty() ? Share::Oa : shareOfOrigin(origin);
}

// One walk over the lines in the order the grid keeps them (row by row),
// for the column totals with their split, the subtotals, or both. Every
// amount comes from the sheet's kept amounts.
void walkLines(ComparisonSheet& sheet, bool columnTotals, bool subtotals) {
    StringGrid& g = sheet.werkgrid;
    const std::vector<int> cols = lineTotalColumns(g);
    if (cols.empty())
        return;
    // `total` and `shares` run over the whole sheet; `running` and `counted` start again after
    // each subtotal row. The index into `shares` is the value of Share, and the same order is used
    // for the rows from RowOa on.
    struct Sums {
        qlonglong total = 0;
        qlonglong shares[3] = {0, 0, 0};
        qlonglong running = 0;
        int counted = 0;
    };
    std::vector<Sums> sums(cols.size());
    const int rows = g.rowCount();
    for (int r = FirstLineRow; r < rows; ++r) {
        if (sheet.isSubtotalRow(r)) {
            if (!subtotals)
                continue;
            for (size_t i = 0; i < cols.size(); ++i) {
                Sums& s = sums[i];
                // `counted` separates an empty band from one that adds up to nothing: no filled
                // lines leave the subtotal blank, while 100 and -100 give "0".
                g.setCell(cols[i], r, s.counted == 0 ? QString() : QString::number(s.running));
                s.running = 0;
                s.counted = 0;
            }
            continue;
        }
        for (size_t i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            const qlonglong v = sheet.lineAmount(c, r);
            Sums& s = sums[i];
            // A filled cell that amounts to 0 still counts as a line; only an empty one is passed
            // over.
            if (v == 0 && g.cell(c, r).isEmpty())
                continue;
            s.running += v;
            ++s.counted;
            if (columnTotals) {
                s.total += v;
                s.shares[static_cast<int>(shareOfCell(g, c + 2, r))] += v;
            }
        }
    }
    if (!columnTotals)
        return;
    for (size_t i = 0; i < cols.size(); ++i) {
        const int c = cols[i];
        const Sums& s = sums[i];
        // A total of 0 leaves the header empty, which is how the ranking and the store recognise a
        // quote without a total.
        g.setCell(c, RowHeader, amountText(s.total));
        for (int k = 0; k < 3; ++k)
            g.setCell(c, RowOa + k, QString::number(s.shares[k]));
        // Shares can cancel out, such as 100 and -100, so a zero total needs its own branch to
        // avoid dividing by zero.
        if (s.total == 0) {
            for (int k = 0; k < 3; ++k)
                g.setCell(c + 1, RowOa + k, QStringLiteral("0"));
            continue;
        }
        const double t = static_cast<double>(s.total);
        // Three equal shares give 33 and 33, and the last becomes 100 - 33 - 33 = 34, so the
        // percentages always add up to 100.
        const qlonglong oa = nearest(static_cast<double>(s.shares[0]) / t * 100.0);
        const qlonglong ep = nearest(static_cast<double>(s.shares[1]) / t * 100.0);
        g.setCell(c + 1, RowOa, QString::number(oa));
        g.setCell(c + 1, RowEp, QString::number(ep));
        // The copied share takes up the rounding.
        g.setCell(c + 1, RowKp, QString::number(100 - oa - ep));
    }
}

} // namespace

void bereken_totalen(ComparisonSheet& sheet) {
    walkLines(sheet, true, false);
}

void bereken_banden(ComparisonSheet& sheet) {
    walkLines(sheet, false, true);
}

void bereken_resultaat(ComparisonSheet& sheet) {
    StringGrid& g = sheet.werkgrid;
    StringGrid::UpdateBlock b1(sheet.resultaat);
    StringGrid::UpdateBlock b2(sheet.percentages);
    StringGrid::UpdateBlock b3(sheet.beggrid);
    // Each grid goes back to a single cleared row of height 0. Old results are gone even when
    // nothing ranks, and the first row stays available for the tests on empty cells.
    for (StringGrid* grid : {&sheet.resultaat, &sheet.percentages, &sheet.beggrid}) {
        grid->setRowCount(1);
        grid->clear();
        grid->setRowHeight(0, 0);
    }

    struct Ranked {
        QString name;
        QString key;
        qlonglong amount;
    };
    std::vector<Ranked> ranked;
    int estimates = 0;
    // The line-total column stands one to the right of its group's first column, where the name
    // and key are, so the search starts one column on and looks back with c - 1.
    for (int c = FirstQuoteCol + 1; c < g.colCount(); ++c) {
        if (g.cell(c, RowKind) != QLatin1String("2"))
            continue;
        const QString total = g.cell(c, RowHeader);
        if (total.isEmpty() || total == QLatin1String("0") ||
            g.cell(c, RowMemo) == QLatin1String("1"))
            continue;
        const QString name = g.cell(c - 1, RowName);
        if (name == Estimate) {
            // The first estimate uses the row that is already there; only further ones add a row.
            if (estimates > 0)
                sheet.beggrid.setRowCount(estimates + 1);
            sheet.beggrid.setCell(1, estimates, name);
            sheet.beggrid.setCell(2, estimates, total);
            sheet.beggrid.setRowHeight(0, sheet.beggrid.defaultRowHeight());
            ++estimates;
        } else {
            ranked.push_back({name.trimmed(), g.cell(c - 1, RowKey), wholeAmount(total)});
        }
    }

    if (!ranked.empty()) {
        // A stable sort keeps quotes of equal amount in the order of their columns.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const Ranked& a, const Ranked& b) { return a.amount < b.amount; });
        StringGrid& r = sheet.resultaat;
        r.setRowCount(static_cast<int>(ranked.size()));
        for (int i = 0; i < r.rowCount(); ++i)
            r.setRowHeight(i, r.defaultRowHeight());
        const bool againstEstimate = estimates > 0;
        // Quotes are measured against the first estimate, or against the lowest quote when there
        // is none.
        const qlonglong reference =
            againstEstimate ? wholeAmount(sheet.beggrid.cell(2, 0)) : ranked.front().amount;
        for (size_t i = 0; i < ranked.size(); ++i) {
            const int row = static_cast<int>(i);
            r.setCell(0, row, QString::number(row + 1));
            r.setCell(1, row, ranked[i].name);
            r.setCell(2, row, displayAmount(static_cast<double>(ranked[i].amount)));
            r.setCell(5, row, ranked[i].key);
            // Without an estimate the first row is the reference itself and gets no difference. A
            // reference of 0 would mean dividing by zero. Against an estimate of 2000, a quote of
            // 2100 shows a difference of 100 and 5 percent.
            if ((againstEstimate || i > 0) && reference != 0) {
                const qlonglong difference = ranked[i].amount - reference;
                r.setCell(3, row, displayAmount(static_cast<double>(difference)));
                r.setCell(4, row,
                          platform::formatNumber(static_cast<double>(difference) /
                                                     static_cast<double>(reference) * 100.0,
                                                 kDisplayPattern) +
                              QLatin1Char(' '));
            }
        }
        // The shares of each ranked quote, found by its key: two quotes of one
        // name keep their own.
        StringGrid& p = sheet.percentages;
        p.setRowCount(r.rowCount());
        for (int i = 0; i < p.rowCount(); ++i) {
            p.setRowHeight(i, p.defaultRowHeight());
            const int k = sheet.groupOfKey(r.cell(5, i));
            if (k < 0)
                continue;
            // These are the percentages `walkLines` wrote beside the line totals, so they are as
            // recent as the last walk.
            for (int s = 0; s < 3; ++s)
                p.setCell(s, i, g.cell(k + Remarks, RowOa + s));
        }
    }
    // Left until the end, so that the reference above was read from the plain digits. Only the
    // first estimate line is put in display form.
    if (!sheet.beggrid.cell(2, 0).isEmpty())
        sheet.beggrid.setCell(
            2, 0, displayAmount(static_cast<double>(wholeAmount(sheet.beggrid.cell(2, 0)))));
}

void recomputeAll(ComparisonSheet& sheet) {
    // Subtotal rows take no part in the column totals, so one walk does both.
    walkLines(sheet, true, true);
    // Has to follow the walk, since it ranks by the header totals written there.
    bereken_resultaat(sheet);
}

} // namespace comparison::totals
