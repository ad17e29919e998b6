/*
 * Turns the stored text of a price request back into a grid and writes that grid out as a
 * protected workbook. The text goes through requestGrid first, and its result is what write
 * expects, with cells keeping their column and row on the sheet. To the copied cells write adds
 * input cells, a formula for each line and a total. The methods share no state, so the caller
 * passes the grid and the path along. Columns and rows count from 0 in the code, while the
 * formulas need sheet rows, which are one higher.
 */
#include "requests/PriceRequestSheet.h"

#include "platform/Numbers.h"
#include "platform/XlsxWriter.h"

#include <QStringList>
#include <algorithm>

namespace requests {

using platform::XlsxAlign;
using platform::XlsxBorder;
using platform::XlsxFormat;
using platform::XlsxVAlign;

namespace {

// A request is a small sheet; a line pointing far beyond it is damage, not
// content, and must not make a grid of millions of cells.
constexpr int MaxCols = 16; // the sheet uses columns A to I
constexpr int MaxRows = 10000;

constexpr int ColA = 0, ColB = 1, ColC = 2, ColD = 3, ColE = 4, ColF = 5, ColG = 6, ColH = 7,
              ColI = 8;
constexpr int HeadingRow = 4;   // sheet row 5
constexpr int FirstLineRow = 5; // sheet row 6
const QColor Grey(0x80, 0x80, 0x80);

// The base format of a column, used both as the column's default and, through formatAt, for its
// cells. A cell's own format replaces that of its column in a workbook, so each written cell must
// start from this one.
XlsxFormat columnFormat(int col) {
    XlsxFormat f;
    switch (col) {
    case ColB:
        f.numberFormat = QStringLiteral("@");
        f.align = XlsxAlign::Left;
        break;
    case ColC:
    case ColE:
        f.align = XlsxAlign::Left;
        break;
    case ColD:
        f.numberFormat = QStringLiteral("#.##0");
        f.align = XlsxAlign::Right;
        break;
    case ColG:
        f.numberFormat = QStringLiteral("#.##0");
        break;
    case ColH:
        f.valign = XlsxVAlign::Bottom;
        f.wrap = true;
        break;
    default:
        break;
    }
    return f;
}

} // namespace

// Reads the lines in two steps: it collects the cells while tracking the highest column and row,
// then sizes the grid to fit. The line "3~5~12" gives text "12" in column 3, row 5, and so at
// least 4 columns and 6 rows. When two lines name the same cell, the later one is set last.
platform::StringGrid PriceRequestSheet::requestGrid(const QString& lines) {
    struct Line {
        int col;
        int row;
        QString text;
    };
    std::vector<Line> cells;
    int cols = 0;
    int rows = 0;
    for (QString line : lines.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only the first two tildes separate, so the text may hold more of them: "2~6~a~b" puts
        // "a~b" in column 2, row 6.
        const qsizetype first = line.indexOf(QLatin1Char('~'));
        const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char('~'), first + 1);
        if (second < 0)
            continue;
        bool colOk = false;
        bool rowOk = false;
        const int col = line.left(first).trimmed().toInt(&colOk);
        const int row = line.mid(first + 1, second - first - 1).trimmed().toInt(&rowOk);
        // toInt gives 0 for text it cannot read, so without the two flags a damaged line would
        // land in column or row 0.
        if (!colOk || !rowOk || col < 0 || row < 0 || col >= MaxCols || row >= MaxRows)
            continue;
        cells.push_back({col, row, line.mid(second + 1)});
        cols = std::max(cols, col + 1);
        rows = std::max(rows, row + 1);
    }
    platform::StringGrid grid(cols, rows);
    grid.setFixedCols(0);
    grid.setFixedRows(0);
    for (const Line& cell : cells)
        grid.setCell(cell.col, cell.row, cell.text);
    return grid;
}

bool PriceRequestSheet::write(const platform::StringGrid& request, const QString& path,
                              QString* error) {
    const int n = request.rowCount();
    // The lines run four rows past the grid, leaving room for extra entries. A grid of 6 rows has
    // its last row at index 5, lastLine is 9, and the input area ends at sheet row 10.
    const int lastLine = n + 3; // sheet row n + 4, counted from 0
    platform::XlsxWorkbook book(path);
    platform::XlsxSheet sheet = book.addSheet(QStringLiteral("Prijsaanvraag"));

    sheet.setColumns(ColA, ColA, 0);
    sheet.setColumns(ColB, ColB, 10, columnFormat(ColB));
    sheet.setColumns(ColC, ColC, 65, columnFormat(ColC));
    sheet.setColumns(ColD, ColD, 10, columnFormat(ColD));
    sheet.setColumns(ColE, ColE, 5, columnFormat(ColE));
    sheet.setColumns(ColF, ColF, 12.857142857142858, columnFormat(ColF));
    sheet.setColumns(ColG, ColG, 12.857142857142858, columnFormat(ColG));
    sheet.setColumns(ColH, ColH, 21.428571428571427, columnFormat(ColH));
    sheet.setColumns(ColI, ColI, 8.43, {}, true);

    // Adds what depends on the row to the column's format: the grey heading, and unlocked cells in
    // F to H of the line rows. With 6 grid rows these are F6 to H10. Unlocking has effect only
    // because the sheet is protected further down.
    const auto formatAt = [&](int row, int col) {
        XlsxFormat f = columnFormat(col);
        if (row == HeadingRow) {
            f.fill = Grey;
            f.bold = true;
        }
        if (row >= FirstLineRow && row <= lastLine && col >= ColF && col <= ColH)
            f.locked = false;
        return f;
    };
    // Texts that read as Dutch numbers are numbers, as the spreadsheet makes
    // of typed values; column B is text whatever it holds.
    const auto put = [&](int row, int col, const QString& text) {
        const XlsxFormat f = formatAt(row, col);
        // An empty text still needs a blank cell when its format differs from the default, or the
        // grey heading fill and the unlocked state would be lost; otherwise nothing is written.
        if (text.isEmpty()) {
            if (f != XlsxFormat())
                sheet.writeBlank(row, col, f);
            return;
        }
        if (col != ColB)
            if (const std::optional<double> number = platform::parseNumber(text)) {
                sheet.writeNumber(row, col, *number, f);
                return;
            }
        sheet.writeString(row, col, text, f);
    };

    // Of the rows above the heading only these three cells are taken from the request; the subject
    // in B3 is fixed text.
    put(0, ColA, request.cell(0, 0));
    put(0, ColB, request.cell(1, 0));
    put(1, ColB, request.cell(1, 1));
    put(2, ColB, QStringLiteral("onderwerp: prijsaanvraag"));

    for (int row = HeadingRow; row < n; ++row)
        for (int col = ColA; col <= ColE; ++col)
            put(row, col, request.cell(col, row));
    // The heading row has headings over the price columns too.
    for (int col = ColF; col <= ColH; ++col)
        put(HeadingRow, col, request.cell(col, HeadingRow));

    // Prices and remarks are the subcontractor's input; the amounts follow.
    for (int row = FirstLineRow; row <= lastLine; ++row) {
        const QString sheetRow = QString::number(row + 1);
        // Rows from n on lie beyond the request and get blank cells that carry the input format,
        // so they can be filled in like the others.
        if (request.cell(ColF, row).isEmpty() || row >= n)
            sheet.writeBlank(row, ColF, formatAt(row, ColF));
        else
            put(row, ColF, request.cell(ColF, row));
        // Both %1 take the same sheet row: index 5 gives "=D6*F6".
        sheet.writeFormula(row, ColG, QStringLiteral("=D%1*F%1").arg(sheetRow),
                           formatAt(row, ColG));
        if (request.cell(ColH, row).isEmpty() || row >= n)
            sheet.writeBlank(row, ColH, formatAt(row, ColH));
        else
            put(row, ColH, request.cell(ColH, row));
    }
    sheet.writeNumber(7, ColI, n - 1);

    // The total stands directly under the last line. With 6 grid rows it is index 10, sheet row
    // 11, and sums G6 to G10.
    const int totalRow = lastLine + 1;
    XlsxFormat total = columnFormat(ColG);
    total.top = XlsxBorder::Thin;
    total.bottom = XlsxBorder::Double;
    total.fill = Grey;
    sheet.writeFormula(totalRow, ColG,
                       QStringLiteral("=SUM(G%1:G%2)").arg(FirstLineRow + 1).arg(lastLine + 1),
                       total);
    sheet.writeString(totalRow, ColC, QStringLiteral("TOTAAL"), columnFormat(ColC));

    // A line without a price has 0 as its amount; hiding zeros keeps those rows and an unused
    // total looking empty.
    sheet.hideZeros();
    sheet.protect(QStringLiteral("wolmerpank"));
    sheet.selectCell(1, ColB);

    // The outcome is known only once the book is closed; the error text is set only on failure and
    // when the caller passed a place for it.
    if (book.close())
        return true;
    if (error)
        *error = book.errorString();
    return false;
}

// Drops everything but letters and digits, so that no path separator gets into the name: "12/3"
// gives "prijsaanvraag 123.xlsx". When nothing is left the name goes without a number.
QString PriceRequestSheet::fileName(const QString& sequence) {
    QString safe;
    for (const QChar c : sequence)
        if (c.isLetterOrNumber())
            safe += c;
    return safe.isEmpty() ? QStringLiteral("prijsaanvraag.xlsx")
                          : QStringLiteral("prijsaanvraag %1.xlsx").arg(safe);
}

} // namespace requests
