#include "comparison/pricing/PricingSheet.h"

#include "comparison/sheet/ComparisonSheet.h"
#include "platform/Numbers.h"
#include "platform/XlsxWriter.h"
#include "project/ProjectFolder.h"

#include <QFileInfo>

#include <algorithm>

namespace comparison {

using namespace comparison::sheet;

namespace {

const QColor kGrey(0x80, 0x80, 0x80); // 8421504

bool rowHasText(const platform::StringGrid& grid, int row) {
    for (int col = ColCode; col <= ColUnit; ++col)
        if (!grid.cell(col, row).trimmed().isEmpty())
            return true;
    return false;
}

// The decimals a quantity typed in the Dutch form has, at most two.
int decimalsOf(const QString& quantity) {
    const QString t = quantity.trimmed();
    const qsizetype comma = t.indexOf(u',');
    return comma < 0 ? 0 : static_cast<int>(std::min<qsizetype>(t.size() - comma - 1, 2));
}

} // namespace

QString PricingSheet::baseFileName(const QString& workPackageDescription) {
    return project::cleanFileName(QStringLiteral("afprijsstaat voor ") + workPackageDescription) +
           QStringLiteral(".xlsx");
}

QString PricingSheet::copyFileName(const QString& subcontractorName, const QString& rowKey) {
    return project::cleanFileName(QStringLiteral("afprijsstaat voor ") + subcontractorName) +
           QStringLiteral("(#") + rowKey + QStringLiteral("#).xlsx");
}

QString PricingSheet::keyOfFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype open = name.indexOf(QLatin1String("(#"));
    if (open < 0)
        return {};
    const qsizetype close = name.indexOf(QLatin1String("#)"), open + 2);
    if (close < 0)
        return {};
    return name.mid(open + 2, close - open - 2);
}

bool PricingSheet::hasLines(const ComparisonSheet& sheet) {
    for (int row = sheet.werkgrid.rowCount() - 1; row >= sheet::FirstLineRow; --row)
        if (rowHasText(sheet.werkgrid, row))
            return true;
    return false;
}

std::vector<PricingLine> PricingSheet::lines(const ComparisonSheet& sheet) {
    const platform::StringGrid& g = sheet.werkgrid;
    int last = -1;
    for (int row = g.rowCount() - 1; row >= sheet::FirstLineRow; --row)
        if (rowHasText(g, row)) {
            last = row;
            break;
        }
    std::vector<PricingLine> result;
    for (int row = sheet::FirstLineRow; row <= last; ++row) {
        if (sheet.isSubtotalRow(row))
            continue;
        result.push_back({g.cell(ColLineId, row), g.cell(ColCode, row), g.cell(ColDescription, row),
                          g.cell(ColQuantity, row), g.cell(ColUnit, row)});
    }
    return result;
}

QStringList PricingSheet::headings(const ComparisonSheet& sheet) {
    QStringList h;
    for (int col = ColCode; col <= ColUnit; ++col)
        h << sheet.werkgrid.cell(col, RowHeader);
    return h;
}

bool PricingSheet::write(const QString& path, const PricingHeader& header,
                         const std::vector<PricingLine>& lines, QString* error) {
    using platform::XlsxAlign;
    using platform::XlsxFormat;
    platform::XlsxWorkbook book(path);
    platform::XlsxSheet s = book.addSheet(QStringLiteral("Prijsaanvraag"));
    const int count = static_cast<int>(lines.size());
    const int totalRow = FirstLineRow + count;

    XlsxFormat plain;
    XlsxFormat head;
    head.bold = true;
    head.fill = kGrey;
    XlsxFormat text; // column B
    text.numberFormat = QStringLiteral("@");
    text.align = XlsxAlign::Left;
    XlsxFormat left;
    left.align = XlsxAlign::Left;
    XlsxFormat amount; // columns D and G
    amount.numberFormat = QStringLiteral("#.##0");
    XlsxFormat quantity = amount;
    quantity.align = XlsxAlign::Right;
    // A quantity shows the decimals it has, up to two: 12,75 shown as 13
    // would be priced as 13 while the total takes 12,75.
    XlsxFormat quantityDecimals[3] = {quantity, quantity, quantity};
    quantityDecimals[1].numberFormat = QStringLiteral("#.##0,0");
    quantityDecimals[2].numberFormat = QStringLiteral("#.##0,00");
    // F to H of the lines take input, the line total too: a subcontractor
    // may write a total of his own, which the read-back checks.
    XlsxFormat lineTotal = amount;
    lineTotal.locked = false;
    XlsxFormat price; // F: input
    price.locked = false;
    XlsxFormat remark; // H: input
    remark.locked = false;
    remark.wrap = true;
    remark.valign = platform::XlsxVAlign::Bottom;
    XlsxFormat total = amount;
    total.top = platform::XlsxBorder::Thin;
    total.bottom = platform::XlsxBorder::Double;
    total.fill = kGrey;

    s.setColumns(0, 0, 0, plain, true);
    s.setColumns(1, 1, 10, text);
    s.setColumns(2, 2, 65, left);
    s.setColumns(3, 3, 10, quantity);
    s.setColumns(4, 4, 5, left);
    s.setColumns(5, 6, 90.0 / 7.0, amount);
    s.setColumns(7, 7, 150.0 / 7.0, plain);
    s.setColumns(8, 8, 8.43, plain, true);
    s.hideZeros();

    s.writeString(0, 0, QStringLiteral("t") + header.timestamp);
    s.writeString(1, 0, Marker);
    s.writeString(2, 0, header.projectKey);
    s.writeString(3, 0, header.workPackageCode);
    s.writeString(0, 1, QStringLiteral("project: ") + header.projectName, text);
    s.writeString(1, 1, QStringLiteral("onderdeel: ") + header.workPackageDescription, text);
    s.writeString(2, 1, QStringLiteral("onderwerp: prijsaanvraag"), text);

    const QStringList titles =
        header.headings +
        QStringList{QStringLiteral("ehp"), QStringLiteral("totaal"), QStringLiteral("opmerkingen")};
    s.writeBlank(4, 0, head);
    for (int col = 1; col <= 7; ++col)
        s.writeString(4, col, titles.value(col - 1), head);

    for (int k = 0; k < count; ++k) {
        const PricingLine& line = lines[static_cast<size_t>(k)];
        const int row = FirstLineRow + k;
        s.writeString(row, 0, line.id);
        s.writeString(row, 1, line.code, text);
        s.writeString(row, 2, line.description, left);
        // A quantity that reads as a number goes in as one, so that the
        // line's formula computes in every spreadsheet program.
        if (const auto number = platform::parseNumber(line.quantity))
            s.writeNumber(row, 3, *number, quantityDecimals[decimalsOf(line.quantity)]);
        else
            s.writeString(row, 3, line.quantity, quantity);
        s.writeString(row, 4, line.unit, left);
        s.writeBlank(row, 5, price);
        // A quantity in words ("ca. 40") or a price in words ("n.v.t.", as a
        // subcontractor may type) gives no total rather than an error that
        // would spread to the sum.
        s.writeFormula(
            row, 6,
            QStringLiteral("=IF(AND(ISNUMBER(D%1),ISNUMBER(F%1)),D%1*F%1,\"\")").arg(row + 1),
            lineTotal);
        s.writeBlank(row, 7, remark);
    }
    s.writeString(totalRow, 2, QStringLiteral("TOTAAL"), left);
    s.writeFormula(totalRow, 6,
                   count > 0 ? QStringLiteral("=SUM(G%1:G%2)").arg(FirstLineRow + 1).arg(totalRow)
                             : QStringLiteral("=0"),
                   total);
    // On paper: every column on one page across, the heading rows on every
    // page; on screen the heading rows stay while the lines scroll.
    s.printLandscapeA4(1);
    s.repeatRows(0, FirstLineRow - 1);
    s.freezePanes(FirstLineRow, 0);
    s.selectCell(1, 1);
    s.protect(Password);
    if (!book.close()) {
        if (error)
            *error = book.errorString();
        return false;
    }
    return true;
}

} // namespace comparison
