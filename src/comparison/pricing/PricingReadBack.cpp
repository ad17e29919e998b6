#include "comparison/pricing/PricingReadBack.h"

#include "comparison/pricing/PricingSheet.h"
#include "comparison/sheet/ComparisonSheet.h"
#include "platform/Numbers.h"
#include "platform/XlsxReader.h"

#include <cmath>

namespace comparison {

using platform::StringGrid;

namespace {

constexpr int kReadCols = 8; // A to H

// A number of the returned sheet: the Dutch form the reader writes, read
// leniently so that a typed "12.5" counts too.
std::optional<double> numberOf(const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return platform::parseNumberLenient(text);
}

QString wholeText(double value) {
    return QString::number(static_cast<qlonglong>(platform::roundHalfEven(value)));
}

} // namespace

QString PricingReadBack::read(const QString& path, StringGrid& grid) {
    platform::XlsxReader reader;
    if (!reader.open(path))
        return reader.error();
    const auto values = reader.readSheet(reader.activeSheet());
    if (!values)
        return reader.error();
    if (values->rowCount() > MaxRows)
        return QStringLiteral("de afprijsstaat is te groot");
    const int rows = std::max(values->rowCount(), review::FirstLine);
    const StringGrid::UpdateBlock block(grid);
    grid.clear();
    grid.setColCount(review::Columns);
    grid.setRowCount(rows);
    for (int row = 0; row < values->rowCount(); ++row)
        for (int col = 0; col < std::min(values->colCount(), kReadCols); ++col)
            grid.setCell(col, row, values->text(row, col));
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
        if (total == Error)
            code = BadTotal;
        const auto priceNumber = numberOf(price);
        if (!price.isEmpty() && !priceNumber)
            code = BadPrice;
        if (!quantity.isEmpty() && !price.isEmpty() && priceNumber && total != Error) {
            // A quantity that is no number cannot give the total: the line is
            // checked as one whose product is wrong.
            const auto quantityNumber = numberOf(quantity);
            const QString product =
                quantityNumber ? wholeText(*quantityNumber * *priceNumber) : QString();
            if (product != total && !(product == QLatin1String("0") && total.isEmpty()))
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
            if (grid.cell(Code + i, row) != mine)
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
