#include "widgets/GridPrinter.h"

#include "platform/Dates.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <vector>

namespace widgets {

namespace {

using platform::CellRect;
using platform::StringGrid;

// Page furniture in device pixels of a 96 dpi page.
constexpr int kMargin = 50;
constexpr int kHeaderSize = 100;
constexpr int kFooterSize = 100;
constexpr int kTitlePixels = 21;
constexpr int kCellPixels = 16;
// Room between a cell's border and its text, on either side; and the side of
// a cell's picture.
constexpr double kPadding = 2;
constexpr double kImageSide = 16;

// A figure: digits with the signs of an amount, a percentage or a date.
// Figures are never wrapped or cut; their column widens to hold them, as it
// does to hold the longest word of a text.
bool isFigure(const QString& text) {
    bool digit = false;
    for (QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (!QStringLiteral(".,-+%€ /").contains(c))
            return false;
    }
    return digit;
}

// Texts wrap at their blanks; a word longer than a merged cell is broken
// where the cell ends rather than cut.
QTextOption wrapping(Qt::Alignment alignment) {
    QTextOption o(alignment);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// The height of a text wrapped to `width` as drawText lays it out.
double wrappedHeight(const QString& text, const QFont& font, double width, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    layout.setTextOption(wrapping(Qt::AlignLeft));
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// What the printer needs of a grid and its settings, cell by cell.
class Cells {
public:
    Cells(const StringGrid& grid, const GridPrintSettings& s, const QFont& base,
          QPaintDevice* device)
        : grid_(grid), s_(s), base_(base), device_(device) {}

    QFont font(int c, int row) const {
        platform::CellFont cf = grid_.cellFont(c, row);
        if (s_.cellFont)
            if (const auto hook = s_.cellFont(c, row))
                cf = *hook;
        QFont f = base_;
        f.setBold(cf.bold);
        f.setItalic(cf.italic);
        if (cf.pointSize > 0)
            f.setPixelSize(qRound(cf.pointSize * 96.0 / 72.0));
        return f;
    }
    QFontMetricsF metrics(int c, int row) const { return QFontMetricsF(font(c, row), device_); }
    QPaintDevice* device() const { return device_; }
    Qt::Alignment alignment(int c, int row) const {
        if (s_.alignment)
            if (const auto hook = s_.alignment(c, row))
                return *hook & Qt::AlignHorizontal_Mask;
        return Qt::AlignLeft;
    }
    // The text the cell prints, empty for none.
    QString text(int c, int row) const {
        if (grid_.hasCheckBox(c, row) && grid_.checkBoxStateIsText())
            return {};
        return grid_.cell(c, row);
    }
    bool hasImage(int c, int row) const { return s_.image && grid_.image(c, row) >= 0; }
    // The width a picture at the left takes from the cell's text.
    double imageRoom(int c, int row) const {
        if (!hasImage(c, row))
            return 0;
        const Qt::Alignment a = grid_.imageAlignment(c, row);
        return a & (Qt::AlignHCenter | Qt::AlignRight) ? 0 : kImageSide + 1;
    }

private:
    const StringGrid& grid_;
    const GridPrintSettings& s_;
    QFont base_;
    QPaintDevice* device_;
};

// Columns and rows in pixels of the screen grid, widened where a figure
// needs it and rows grown where a text wraps; `scale` shrinks all of it,
// text included, to the page's width.
struct Layout {
    std::vector<int> cols; // the printed columns
    std::vector<double> x; // left edge of each printed column
    std::vector<double> w; // width of each printed column
    std::vector<double> h; // height of every row of the grid
    double width = 0;      // of all printed columns
    double scale = 1;

    // The printed columns from index i that a cell spanning to lastCol covers.
    double spanWidth(size_t i, int lastCol) const {
        double width = 0;
        for (size_t j = i; j < cols.size() && cols[j] <= lastCol; ++j)
            width += w[j];
        return width;
    }
};

// The printed span of a cell: the merge it is the base of, else itself.
CellRect spanOf(const StringGrid& grid, int col, int row) {
    return grid.isMergeBase(col, row) ? grid.mergeAt(col, row) : CellRect{col, row, 1, 1};
}

Layout layoutFor(const StringGrid& grid, const Cells& cells, double pageWidth) {
    Layout l;
    for (int c = 0; c < grid.colCount(); ++c) {
        if (!grid.isColVisible(c) || grid.colWidth(c) <= 0)
            continue;
        l.cols.push_back(c);
        l.w.push_back(grid.colWidth(c));
    }
    // Widen every column to its widest figure and its longest word, so that
    // a text wraps only at its blanks. Merges are looked at from their base,
    // after the columns they cover have been widened for their own cells.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const bool merged : {false, true})
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (!grid.isRowVisible(row))
                continue;
            for (size_t i = 0; i < l.cols.size(); ++i) {
                const int c = l.cols[i];
                // A text over several columns wraps within all of them; its
                // longest word widens the last of them.
                const CellRect merge = grid.mergeAt(c, row);
                if ((merge.cols > 1) != merged || merge.col != c || merge.row != row)
                    continue;
                size_t last = i;
                while (last + 1 < l.cols.size() && l.cols[last + 1] <= merge.lastCol())
                    ++last;
                const QString text = cells.text(c, row);
                if (text.isEmpty())
                    continue;
                const QFontMetricsF fm = cells.metrics(c, row);
                double widest = 0;
                if (isFigure(text))
                    widest = fm.horizontalAdvance(text);
                else
                    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
                        widest = std::max(widest, fm.horizontalAdvance(word));
                const double need = std::ceil(widest) + 2 * kPadding + 1 + cells.imageRoom(c, row);
                double have = 0;
                for (size_t j = i; j <= last; ++j)
                    have += l.w[j];
                if (need > have)
                    l.w[last] += need - have;
            }
        }
    double total = 0;
    for (double w : l.w)
        total += w;
    l.scale = total > pageWidth && total > 0 ? pageWidth / total : 1.0;
    double at = 0;
    for (double w : l.w) {
        l.x.push_back(at);
        at += w;
    }
    l.width = at;

    // Rows grow to the lines of a wrapped text; a text over more rows than
    // one gives its last row what the rows lack together.
    l.h.assign(static_cast<size_t>(grid.rowCount()), 0);
    for (int row = 0; row < grid.rowCount(); ++row)
        l.h[static_cast<size_t>(row)] = std::max(18.0, std::min<double>(grid.rowHeight(row), 40));
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (!grid.isRowVisible(row))
            continue;
        for (size_t i = 0; i < l.cols.size(); ++i) {
            const int c = l.cols[i];
            if (grid.isMerged(c, row) && !grid.isMergeBase(c, row))
                continue;
            const QString text = cells.text(c, row);
            if (text.isEmpty() || isFigure(text))
                continue;
            const CellRect span = spanOf(grid, c, row);
            const double room =
                l.spanWidth(i, span.lastCol()) - 2 * kPadding - cells.imageRoom(c, row);
            const QFontMetricsF fm = cells.metrics(c, row);
            double need = fm.height() + 2;
            if (fm.horizontalAdvance(text) > room && room > 0)
                need = wrappedHeight(text, cells.font(c, row), room, cells.device()) + 2;
            const int last = std::min(span.lastRow(), grid.rowCount() - 1);
            double have = 0;
            for (int r = row; r <= last; ++r)
                if (grid.isRowVisible(r))
                    have += l.h[static_cast<size_t>(r)];
            if (need > have)
                l.h[static_cast<size_t>(last)] += need - have;
        }
    }
    return l;
}

void paintRow(QPainter& p, const StringGrid& grid, const GridPrintSettings& s, const Cells& cells,
              const Layout& l, int row, double top) {
    const double height = l.h[static_cast<size_t>(row)];
    for (size_t i = 0; i < l.cols.size(); ++i) {
        const int c = l.cols[i];
        if (grid.isMerged(c, row) && !grid.isMergeBase(c, row))
            continue;
        const CellRect span = spanOf(grid, c, row);
        double spanHeight = 0;
        for (int r = row; r <= std::min(span.lastRow(), grid.rowCount() - 1); ++r)
            if (grid.isRowVisible(r))
                spanHeight += l.h[static_cast<size_t>(r)];
        const QRectF rect(l.x[i], top, l.spanWidth(i, span.lastCol()),
                          std::max(height, spanHeight));
        QColor color = grid.cellColor(c, row);
        if (s.cellColor)
            if (const auto hook = s.cellColor(c, row))
                color = *hook;
        if (color.isValid())
            p.fillRect(rect, color);
        p.setPen(Qt::gray);
        p.drawRect(rect);
        QRectF textRect = rect.adjusted(kPadding, 0, -kPadding, 0);
        if (cells.hasImage(c, row)) {
            const QIcon icon = s.image(grid.image(c, row));
            const double side = std::min(rect.height() - 2, kImageSide);
            QRectF at(rect.left() + 1, rect.top() + (rect.height() - side) / 2, side, side);
            const Qt::Alignment a = grid.imageAlignment(c, row);
            if (a & Qt::AlignHCenter)
                at.moveLeft(rect.center().x() - side / 2);
            else if (a & Qt::AlignRight)
                at.moveLeft(rect.right() - side - 1);
            icon.paint(&p, at.toRect());
            textRect.setLeft(textRect.left() + cells.imageRoom(c, row));
        }
        const QString text = cells.text(c, row);
        if (text.isEmpty())
            continue;
        p.save();
        p.setFont(cells.font(c, row));
        p.setPen(Qt::black);
        // A figure stands on one line and, its column being wide enough, is
        // never clipped; other texts wrap within the cell.
        const Qt::Alignment align = cells.alignment(c, row) | Qt::AlignVCenter;
        if (isFigure(text))
            p.drawText(textRect, static_cast<int>(align) | Qt::TextDontClip, text);
        else
            p.drawText(textRect, text, wrapping(align));
        p.restore();
    }
}

} // namespace

int printGrid(QPagedPaintDevice& device, const StringGrid& grid,
              const GridPrintSettings& settings) {
    QPainter p(&device);
    if (!p.isActive())
        return 0;
    // Work in pixels of a 96 dpi page whatever the device's resolution.
    const double factor = device.logicalDpiX() / 96.0;
    p.scale(factor, factor);
    const double pageWidth = device.width() / factor;
    const double pageHeight = device.height() / factor;
    const double usable = pageWidth - 2 * kMargin;
    p.translate(kMargin, 0);

    QFont base(QStringLiteral("Tahoma"));
    base.setPixelSize(kCellPixels);
    // Plain letters, no ligatures: the text of the file reads as it shows.
    base.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(base);
    const Cells cells(grid, settings, base, &device);
    const Layout l = layoutFor(grid, cells, usable);
    const auto rowHeight = [&](int row) {
        return l.h[static_cast<size_t>(row)];
    };

    // The pages: which data rows go on each, in the grid's own pixels.
    const int headers = std::min(settings.headerRows, grid.rowCount());
    double headerHeight = 0;
    for (int r = 0; r < headers; ++r)
        if (grid.isRowVisible(r))
            headerHeight += rowHeight(r);
    const double bodyTop = kHeaderSize;
    const double bodyBottom = pageHeight - kFooterSize;
    const double bodyHeight = (bodyBottom - bodyTop) / l.scale;
    const auto keepsWithNext = [&](int row) {
        return settings.keepWithNext && settings.keepWithNext(row);
    };
    std::vector<std::vector<int>> pages(1);
    double at = headerHeight;
    for (int r = headers; r < grid.rowCount(); ++r) {
        if (!grid.isRowVisible(r))
            continue;
        const double h = rowHeight(r);
        if (at + h > bodyHeight && !pages.back().empty()) {
            // Rows that belong with this one leave the foot of the page with
            // it, unless they are all the page holds.
            std::vector<int>& last = pages.back();
            size_t keep = last.size();
            while (keep > 0 && keepsWithNext(last[keep - 1]))
                --keep;
            std::vector<int> carried;
            if (keep > 0) {
                carried.assign(last.begin() + static_cast<std::ptrdiff_t>(keep), last.end());
                last.resize(keep);
            }
            at = headerHeight;
            for (int c : carried)
                at += rowHeight(c);
            pages.push_back(std::move(carried));
        }
        pages.back().push_back(r);
        at += h;
    }

    const int count = static_cast<int>(pages.size());
    for (int n = 0; n < count; ++n) {
        if (n > 0 && !device.newPage())
            return 0;
        QFont title = base;
        title.setPixelSize(kTitlePixels);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, usable, kHeaderSize - 10),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, settings.title);
        p.setFont(base);
        p.save();
        p.translate(0, bodyTop);
        p.scale(l.scale, l.scale);
        double y = 0;
        for (int r = 0; r < headers; ++r) {
            if (!grid.isRowVisible(r))
                continue;
            paintRow(p, grid, settings, cells, l, r, y);
            y += rowHeight(r);
        }
        for (int r : pages[static_cast<size_t>(n)]) {
            paintRow(p, grid, settings, cells, l, r, y);
            y += rowHeight(r);
        }
        p.restore();
        const QRectF footer(0, bodyBottom + 10, usable, kFooterSize - 20);
        p.setPen(Qt::black);
        p.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                   platform::formatShortDate(settings.date));
        p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("blz. %1/%2").arg(n + 1).arg(count));
    }
    return count;
}

QString writeGridPdf(const QString& path, const StringGrid& grid,
                     const GridPrintSettings& settings) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("het pdf bestand kan niet geschreven worden: ") + file.errorString();
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        writer.setTitle(settings.title);
        writer.setCreator(QStringLiteral("Vorplando"));
        pages = printGrid(writer, grid, settings);
    }
    if (pages == 0) {
        file.cancelWriting();
        return QStringLiteral("het pdf bestand kon niet gemaakt worden");
    }
    if (!file.commit())
        return QStringLiteral("het pdf bestand kan niet geschreven worden: ") + file.errorString();
    return {};
}

} // namespace widgets
