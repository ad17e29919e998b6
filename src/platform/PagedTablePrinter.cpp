/*
 * Lays out all rows first and paints them afterwards, because every footer names the page count,
 * which is known only once the last row has its place. printTable measures each cell through
 * layCell, gives each row a page and a position on it, and then goes through the pages painting
 * the rows that belong to each. Both passes use the same coordinates, so what was measured is what
 * gets painted.
 */
#include "platform/PagedTablePrinter.h"

#include "platform/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <memory>
#include <numeric>

namespace platform {

namespace {

constexpr double cellPadding = 3;

// The document is kept from measuring to painting, so the text is laid out once. It is held by
// pointer because a QTextDocument can be neither copied nor moved.
struct LaidCell {
    std::unique_ptr<QTextDocument> document;
    double x = 0;
    double width = 0;
};

struct LaidRow {
    std::vector<LaidCell> cells;
    double height = 0;
    int page = 0;
    double y = 0;
};

// The text wraps within the width less the padding on both sides: a 40 pixel cell leaves 34. The
// floor of 1 matters because a negative text width would switch wrapping off.
std::unique_ptr<QTextDocument> layCell(const PrintCell& cell, const QFont& font, double width) {
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setAlignment(cell.align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    if (!cell.rich || !readRtf(cell.text, *document))
        document->setPlainText(cell.text);
    // Rich text brings its own character formats, which win over the default font, so bold is
    // merged over the whole text; the other properties stay as they are.
    if (font.bold()) {
        QTextCursor all(document.get());
        all.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        all.mergeCharFormat(bold);
    }
    document->setTextWidth(std::max(1.0, width - 2 * cellPadding));
    return document;
}

} // namespace

int printTable(const PrintTable& table, QPagedPaintDevice& device) {
    // With no page margins on the device, its width and height stand for the whole page, and the
    // table's own margins are taken off below.
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&device))
        return 0;

    // Everything is laid out in the grid's pixels (96 to the inch) and scaled
    // so that the columns fill the width between the margins.
    const double toDevice = device.logicalDpiX() / 96.0;
    // At least 1, so that a table without columns does not divide by zero.
    const double gridWidth =
        std::max(1, std::accumulate(table.widths.begin(), table.widths.end(), 0));
    const double pageWidth = device.width() / toDevice;
    const double available = pageWidth - (table.marginLeft + table.marginRight) * 96;
    // A page 794 wide with margins of 1 inch leaves 602, so a grid of 1204 gets a fit of 0.5; a
    // narrow grid is enlarged in the same way. The floor keeps the scale above zero when the
    // margins leave no room.
    const double fit = std::max(0.05, available / gridWidth);
    const double scale = toDevice * fit;
    // Margins are divided by the fit because the painter multiplies by it again: at 0.5, one inch
    // is 192 here and 96 after scaling.
    const double left = table.marginLeft * 96 / fit;
    const double top = table.marginTop * 96 / fit;
    const double pageHeight = device.height() / scale;
    const double bottom = pageHeight - table.marginBottom * 96 / fit;

    // One entry more than there are columns: the last is the grid's right edge. Widths 50 and 30
    // from 96 give 96, 146, 176.
    std::vector<double> columnX(table.widths.size() + 1, left);
    for (size_t c = 0; c < table.widths.size(); ++c)
        columnX[c + 1] = columnX[c] + table.widths[c];

    std::vector<LaidRow> rows;
    rows.reserve(table.rows.size());
    int page = 0;
    double y = top;
    for (const PrintRow& row : table.rows) {
        LaidRow laid;
        QFont font = table.font;
        font.setBold(row.bold);
        size_t col = 0;
        double height = row.minHeight;
        for (const PrintCell& cell : row.cells) {
            if (col >= table.widths.size())
                break;
            // A span below 1 counts as 1, and one that runs past the last column is cut off there.
            const size_t last = std::min(table.widths.size(), col + std::max(1, cell.span));
            LaidCell c;
            c.x = columnX[col];
            c.width = columnX[last] - columnX[col];
            c.document = layCell(cell, font, c.width);
            height = std::max(height, c.document->size().height() + 2 * cellPadding);
            laid.cells.push_back(std::move(c));
            col = last;
        }
        laid.height = height;
        // A row at the top of a page stays there whatever its height; without that test a row
        // higher than the page would leave an empty page before it.
        if (y + height > bottom && y > top) {
            ++page;
            y = top;
        }
        laid.page = page;
        laid.y = y;
        y += height;
        rows.push_back(std::move(laid));
    }
    // A table without rows still gives one page, with only its number.
    const int pages = page + 1;

    painter.scale(scale, scale);
    // The painter is scaled to the grid's pixels; the page number's size is
    // given in them too.
    QFont footerFont = table.font;
    footerFont.setPixelSize(std::max(1, qRound(table.font.pointSizeF() * 96 / 72)));
    for (int p = 0; p < pages; ++p) {
        // The first page exists once painting has begun, so only later ones are asked for.
        if (p > 0 && !device.newPage())
            break;
        for (size_t r = 0; r < rows.size(); ++r) {
            const LaidRow& laid = rows[r];
            if (laid.page != p)
                continue;
            // Every table row got exactly one laid row, in the same order, so one index serves
            // both.
            const PrintRow& row = table.rows[r];
            const double x0 = columnX.front();
            const double x1 =
                laid.cells.empty() ? x0 : laid.cells.back().x + laid.cells.back().width;
            // Fill, then text, then lines: in another order the fill would hide the text or the
            // edges.
            if (row.fill.isValid())
                painter.fillRect(QRectF(x0, laid.y, x1 - x0, laid.height), row.fill);
            for (const LaidCell& cell : laid.cells) {
                painter.save();
                painter.translate(cell.x + cellPadding, laid.y + cellPadding);
                cell.document->drawContents(&painter);
                painter.restore();
            }
            // A pen of width 0 stays one device dot wide at any scale.
            painter.setPen(QPen(Qt::black, 0));
            if (row.lines == PrintRow::Lines::Grid) {
                for (const LaidCell& cell : laid.cells)
                    painter.drawRect(QRectF(cell.x, laid.y, cell.width, laid.height));
            } else {
                painter.drawLine(QPointF(x0, laid.y), QPointF(x0, laid.y + laid.height));
                painter.drawLine(QPointF(x1, laid.y), QPointF(x1, laid.y + laid.height));
                if (row.topLine)
                    painter.drawLine(QPointF(x0, laid.y), QPointF(x1, laid.y));
            }
        }
        painter.setFont(footerFont);
        const QString number = table.pagePrefix + QString::number(p + 1) + table.pageSeparator +
                               QString::number(pages);
        // The footer takes the strip of the bottom margin, which no row that fits its page
        // reaches.
        const QRectF footer(columnX.front(), bottom, columnX.back() - columnX.front(),
                            pageHeight - bottom);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, number);
    }
    painter.end();
    return pages;
}

} // namespace platform
