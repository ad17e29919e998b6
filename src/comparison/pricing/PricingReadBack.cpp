#include "comparison/pricing/PricingReadBack.h"

#include "comparison/pricing/PricingSheet.h"
#include "comparison/sheet/ComparisonSheet.h"
#include "comparison/sheet/ComparisonTotals.h"
#include "platform/Numbers.h"
#include "platform/XlsxReader.h"

#include <cmath>

namespace comparison {

using platform::StringGrid;

namespace {

constexpr int kReadCols = 8; // A to H

// Amounts beyond this are no amounts of a building project; keeping them
// below 2^53 keeps every whole number exact in a double and every cast sound.
constexpr double kLargest = 9.0e15;

// A number of the returned sheet in the Dutch form: the form the reader
// gives numbers in and the form a subcontractor types. A text in another
// form ("12.5") is no number here: guessing could price a line at a tenth
// or a thousandfold. Beyond kLargest a value is unreadable too.
std::optional<double> numberOf(const QString& text) {
    const auto n = platform::parseNumber(text);
    if (!n || !(std::fabs(*n) <= kLargest))
        return std::nullopt;
    return n;
}

// A line total as the sheet rounds one, whichever way its price came in;
// empty when it lies beyond what an amount can be.
QString wholeText(double value) {
    if (!(std::fabs(value) <= kLargest))
        return {};
    return QString::number(totals::wholeLineTotal(value));
}

// Whether the number the workbook stores is the one the sheet wrote: the
// sheet writes 16 significant digits, so a number with more comes back
// within a part in 10^15.
bool sameNumber(double a, double b) {
    return std::fabs(a - b) <= 1e-15 * std::max(std::fabs(a), std::fabs(b));
}

// A cell of the returned sheet as the review shows it. A line's quantity
// keeps every digit the workbook stores: the sheet wrote the comparison's
// quantity with sixteen, and one shown with a spreadsheet's fifteen would
// no longer be the number it wrote.
QString reviewText(const platform::XlsxSheetValues& values, int row, int col) {
    if (row >= review::FirstLine && col == review::Quantity)
        return values.value(row, col).exactText();
    return values.text(row, col);
}

// The pricing sheet of a workbook: the first sheet, or a later one that
// carries the marker (a subcontractor may add a sheet of his own and save
// the workbook there). Only A to H of the rows a pricing sheet can hold are
// read.
std::optional<platform::XlsxSheetValues> pricingSheet(platform::XlsxReader& reader,
                                                      QString* error) {
    std::optional<platform::XlsxSheetValues> first;
    const int count = static_cast<int>(reader.sheetNames().size());
    for (int i = 0; i < count; ++i) {
        auto values = reader.readSheet(i, PricingReadBack::MaxRows, kReadCols);
        if (!values) {
            if (i == 0)
                *error = reader.error();
            continue;
        }
        if (values->text(1, 0) == PricingSheet::Marker)
            return values;
        if (i == 0)
            first = std::move(values);
    }
    return first;
}

} // namespace

QString PricingReadBack::read(const QString& path, StringGrid& grid) {
    platform::XlsxReader reader;
    if (!reader.open(path))
        return reader.error();
    QString error;
    const auto values = pricingSheet(reader, &error);
    if (!values)
        return error;
    const int rows = std::max(values->rowCount(), review::FirstLine);
    const StringGrid::UpdateBlock block(grid);
    grid.clear();
    grid.setColCount(review::Columns);
    grid.setRowCount(rows);
    for (int row = 0; row < values->rowCount(); ++row)
        for (int col = 0; col < std::min(values->colCount(), kReadCols); ++col)
            grid.setCell(col, row, reviewText(*values, row, col));
    // A program that stores no computed results (openpyxl, some others)
    // leaves the line totals empty: the total is then what its formula
    // computes, the quantity times the unit price.
    for (int row = review::FirstLine; row < values->rowCount(); ++row) {
        const platform::XlsxValue total = values->value(row, review::Total);
        if (total.kind != platform::XlsxValue::Kind::Empty || !total.formula)
            continue;
        const auto quantity = numberOf(grid.cell(review::Quantity, row));
        const auto price = numberOf(grid.cell(review::UnitPrice, row));
        if (quantity && price) {
            platform::XlsxValue product;
            product.kind = platform::XlsxValue::Kind::Number;
            product.number = *quantity * *price;
            grid.setCell(review::Total, row, product.displayText());
        }
    }
    return {};
}

QString PricingReadBack::identityRefusal(const StringGrid& grid, const QString& projectKey,
                                         const QString& workPackageCode) {
    if (grid.cell(0, 1) != PricingSheet::Marker)
        return QStringLiteral("dit is geen afprijslijst");
    if (grid.cell(0, 2) != projectKey)
        return QStringLiteral("deze afprijslijst behoort niet tot dit project");
    if (grid.cell(0, 3) != workPackageCode)
        return QStringLiteral("deze afprijslijst behoort niet tot deze activiteit");
    return {};
}

void PricingReadBack::normalise(StringGrid& grid) {
    using namespace review;
    for (int row = FirstLine; row < grid.rowCount(); ++row) {
        const QString total = grid.cell(Total, row);
        if (total == QLatin1String("0")) {
            grid.setCell(Total, row, QString());
        } else if (!total.isEmpty() && total != Error) {
            // A total beyond any amount stays as it reads and fails the check.
            if (const auto n = numberOf(total))
                grid.setCell(Total, row, wholeText(*n));
        }
    }
    for (int row = FirstLine; row < grid.rowCount(); ++row) {
        const QString quantity = grid.cell(Quantity, row);
        const QString price = grid.cell(UnitPrice, row);
        const QString total = grid.cell(Total, row);
        QString code;
        if (quantity.isEmpty() && !price.isEmpty())
            code = NoQuantity;
        // A total that is no amount fails, whether or not the line has a
        // unit price to check it against: taken, it would count as nothing
        // or as the largest amount.
        if (total == Error || (!total.isEmpty() && !numberOf(total)))
            code = BadTotal;
        const auto priceNumber = numberOf(price);
        if (!price.isEmpty() && !priceNumber)
            code = BadPrice;
        // A quantity in words ("ca. 40") gives no product to check against:
        // the sheet's formula leaves its total empty and the line stands as
        // priced. A quantity beyond any amount cannot give one either.
        const auto quantityNumber = numberOf(quantity);
        const bool quantityInWords = !platform::parseNumber(quantity);
        if (!quantity.isEmpty() && !price.isEmpty() && priceNumber && total != Error &&
            !quantityInWords) {
            const QString product =
                quantityNumber ? wholeText(*quantityNumber * *priceNumber) : QString();
            if (product.isEmpty() ||
                (product != total && !(product == QLatin1String("0") && total.isEmpty())))
                code = BadTotal;
        }
        grid.setCell(CheckCode, row, code);
    }
    int last = grid.rowCount() - 1;
    while (last >= FirstLine) {
        bool empty = true;
        for (int col = 0; col <= Total && empty; ++col)
            empty = grid.cell(col, last).isEmpty();
        if (!empty)
            break;
        --last;
    }
    grid.setRowCount(std::max(last + 1, FirstLine));
}

void PricingReadBack::compare(StringGrid& grid, const ComparisonSheet& sheet) {
    using namespace review;
    for (int row = FirstLine; row < grid.rowCount(); ++row) {
        const QString id = grid.cell(Id, row);
        if (id.isEmpty())
            continue;
        int line = -1;
        for (int r = sheet::FirstLineRow; r < sheet.werkgrid.rowCount(); ++r)
            if (sheet.werkgrid.cell(sheet::ColLineId, r).compare(id, Qt::CaseInsensitive) == 0) {
                line = r;
                break;
            }
        if (line < 0)
            continue;
        for (int i = 0; i < 4; ++i) {
            const QString mine = sheet.werkgrid.cell(sheet::ColCode + i, line);
            const QString theirs = grid.cell(Code + i, row);
            // A quantity travels as a number: "12,00" comes back as "12".
            if (Code + i == Quantity) {
                const auto a = platform::parseNumber(mine);
                const auto b = platform::parseNumber(theirs);
                if (a && b && sameNumber(*a, *b))
                    continue;
            }
            if (theirs != mine)
                grid.setCell(SheetCode + i, row,
                             mine.trimmed().isEmpty() ? QStringLiteral("leeg") : mine);
        }
    }
}

bool PricingReadBack::isLine(const StringGrid& grid, int row) {
    return row >= review::FirstLine && row < grid.rowCount() &&
           grid.cell(review::Description, row) != TotalCaption;
}

bool PricingReadBack::hasCheckCodes(const StringGrid& grid) {
    for (int row = review::FirstLine; row < grid.rowCount(); ++row)
        if (!grid.cell(review::CheckCode, row).isEmpty())
            return true;
    return false;
}

bool PricingReadBack::canTake(const StringGrid& grid, int row) {
    return isLine(grid, row) && grid.cell(review::CheckCode, row).isEmpty() &&
           grid.cell(review::SheetCode, row).isEmpty();
}

int PricingReadBack::findGroup(const ComparisonSheet& sheet, const QString& code) {
    if (code.isEmpty())
        return -1;
    for (const int k : sheet.groups())
        if (sheet.key(k).compare(code, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

int PricingReadBack::createGroup(ComparisonSheet& sheet, const QString& code, const QString& name) {
    sheet.addQuoteGroup(code, name);
    return sheet::FirstQuoteCol;
}

bool PricingReadBack::hasInput(const ComparisonSheet& sheet, int group, const StringGrid& grid,
                               int row) {
    const int line = sheet.rowOfLineId(grid.cell(review::Id, row));
    if (line < 0 || group < 0)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!sheet.werkgrid.cell(group + i, line).isEmpty())
            return true;
    return false;
}

bool PricingReadBack::writeLine(ComparisonSheet& sheet, int group, const StringGrid& grid,
                                int row) {
    // Lines only: an id that equals a header row's number never lands there.
    const int line = sheet.rowOfLineId(grid.cell(review::Id, row));
    if (line < 0 || group < 0)
        return false;
    sheet.werkgrid.setCell(group + sheet::UnitPrice, line, grid.cell(review::UnitPrice, row));
    sheet.werkgrid.setCell(group + sheet::LineTotal, line, grid.cell(review::Total, row));
    sheet.werkgrid.setCell(group + sheet::Remarks, line, grid.cell(review::Remark, row));
    return true;
}

} // namespace comparison
