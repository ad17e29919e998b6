// The checks of a returned pricing sheet over any cell texts: each input line
// is a sheet row, its tab-separated fields the cells A to H. Normalising,
// checking and comparing with a comparison sheet must never crash, keep the
// identifying rows, never let a line whose total is no amount be taken, and
// never write a price outside the sheet's lines.
#include "comparison/pricing/PricingReadBack.h"
#include "comparison/sheet/ComparisonSheet.h"
#include "platform/Numbers.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = text.split(u'\n');
    if (lines.size() > 2000)
        return 0;
    platform::StringGrid grid;
    grid.setColCount(comparison::review::Columns);
    grid.setRowCount(std::max<int>(static_cast<int>(lines.size()), comparison::review::FirstLine));
    for (int row = 0; row < lines.size(); ++row) {
        const QStringList cells = lines[row].split(u'\t');
        for (int col = 0; col < cells.size() && col < 8; ++col)
            grid.setCell(col, row, cells[col]);
    }
    comparison::ComparisonSheet sheet;
    sheet.werkgrid_opbouwen(20);
    for (int row = comparison::sheet::FirstLineRow; row < 20; ++row)
        sheet.werkgrid.setCell(comparison::sheet::ColDescription, row, QStringLiteral("regel"));
    sheet.repairLineIds();
    comparison::PricingReadBack::normalise(grid);
    comparison::PricingReadBack::compare(grid, sheet);
    if (grid.rowCount() < comparison::review::FirstLine)
        std::abort();
    const int k = comparison::PricingReadBack::createGroup(sheet, QStringLiteral("e1"),
                                                           QStringLiteral("Bouw"));
    for (int row = comparison::review::FirstLine; row < grid.rowCount(); ++row) {
        // A line that may be taken has a total that is an amount, or none.
        const QString total = grid.cell(comparison::review::Total, row);
        if (comparison::PricingReadBack::canTake(grid, row) && !total.isEmpty() &&
            !platform::parseNumber(total))
            std::abort();
        comparison::PricingReadBack::writeLine(sheet, k, grid, row);
    }
    for (int row = 1; row < comparison::sheet::FirstLineRow; ++row)
        if (row != comparison::sheet::RowKind && row != comparison::sheet::RowHeader &&
            row != comparison::sheet::RowKey && !sheet.werkgrid.cell(k + 1, row).isEmpty())
            std::abort();
    return 0;
}
