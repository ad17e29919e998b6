// A pricing sheet written from any lines and read back: every line must come
// back with its id, code, description and unit as written and its quantity
// as the same text or, when it was written as a number, the same number, with
// no check code while nothing is priced. Then any prices and totals (the
// input's sixth and seventh fields) go through the checks, which must never
// crash or cast a value that no whole number holds. Each input line is one
// pricing line, its tab-separated fields id, code, description, quantity,
// unit, unit price and total.
#include "comparison/pricing/PricingReadBack.h"
#include "comparison/pricing/PricingSheet.h"
#include "platform/Numbers.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what, int line, const QString& written, const QString& read) {
    std::fprintf(stderr, "%s of line %d: wrote \"%s\", read \"%s\"\n", what, line,
                 qPrintable(written), qPrintable(read));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace comparison;
    static QTemporaryDir dir;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList rows = text.split(u'\n');
    if (rows.size() > 200)
        return 0;
    std::vector<PricingLine> lines;
    QStringList prices;
    QStringList totals;
    for (const QString& row : rows) {
        const QStringList f = row.split(u'\t');
        lines.push_back({f.value(0), f.value(1), f.value(2), f.value(3), f.value(4)});
        prices << f.value(5);
        totals << f.value(6);
    }
    const PricingHeader header{QStringLiteral("12-3-2026 10:15:00"), QStringLiteral("7"),
                               QStringLiteral("21.00.00"),           QStringLiteral("School"),
                               QStringLiteral("metselwerk"),         {}};
    const QString path = dir.filePath(QStringLiteral("afprijsstaat.xlsx"));
    QString error;
    if (!PricingSheet::write(path, header, lines, &error)) {
        // Only a text longer than a cell holds may stop the writing.
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    platform::StringGrid grid;
    const QString refusal = PricingReadBack::read(path, grid);
    if (!refusal.isEmpty())
        fail("reading", 0, QString(), refusal);
    if (!PricingReadBack::identityRefusal(grid, header.projectKey, header.workPackageCode)
             .isEmpty())
        fail("identity", 0, QString(), grid.cell(0, 1));
    PricingReadBack::normalise(grid);
    for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
        const PricingLine& line = lines[static_cast<size_t>(k)];
        const int row = review::FirstLine + k;
        const QString written[] = {line.id, line.code, line.description, QString(), line.unit};
        for (const int col : {review::Id, review::Code, review::Description, review::Unit})
            if (grid.cell(col, row) != written[col])
                fail("a text", k, written[col], grid.cell(col, row));
        const QString quantity = grid.cell(review::Quantity, row);
        const auto number = platform::parseNumber(line.quantity);
        if (number) {
            const auto back = platform::parseNumber(quantity);
            // The sheet writes 16 significant digits; the review shows every
            // digit the workbook stores.
            if (!back || std::fabs(*back - *number) > 1e-15 * std::fabs(*number))
                fail("the quantity", k, line.quantity, quantity);
        } else if (quantity != line.quantity) {
            fail("the quantity", k, line.quantity, quantity);
        }
        if (!grid.cell(review::CheckCode, row).isEmpty())
            fail("the check code", k, QString(), grid.cell(review::CheckCode, row));
    }
    for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
        grid.setCell(review::UnitPrice, review::FirstLine + k, prices[k]);
        grid.setCell(review::Total, review::FirstLine + k, totals[k]);
    }
    PricingReadBack::normalise(grid);
    return 0;
}
