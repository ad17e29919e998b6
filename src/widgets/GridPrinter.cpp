#include "widgets/GridPrinter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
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

struct Layout {
    std::vector<int> cols; // the printed columns
    std::vector<double> x; // left edge of each printed column, scaled
    double width = 0;      // of all printed columns, scaled
    double scale = 1;
};

Layout layoutFor(const StringGrid& grid, double pageWidth) {
    Layout l;
    double total = 0;
    for (int c = 0; c < grid.colCount(); ++c) {
        if (!grid.isColVisible(c))
            continue;
        l.cols.push_back(c);
        total += grid.colWidth(c);
    }
    l.scale = total > pageWidth && total > 0 ? pageWidth / total : 1.0;
    double at = 0;
    for (int c : l.cols) {
        l.x.push_back(at);
        at += grid.colWidth(c) * l.scale;
    }
    l.width = at;
    return l;
}

// The printed span of a cell: the merge it is the base of, else itself.
CellRect spanOf(const StringGrid& grid, int col, int row) {
    for (const CellRect& m : grid.merges())
        if (m.col == col && m.row == row)
            return m;
    return CellRect{col, row, 1, 1};
}

void paintRow(QPainter& p, const StringGrid& grid, const GridPrintSettings& s, const Layout& l,
              int row, double top, double height) {
    for (size_t i = 0; i < l.cols.size(); ++i) {
        const int c = l.cols[i];
        if (grid.isMerged(c, row) && !grid.isMergeBase(c, row))
            continue;
        const CellRect span = spanOf(grid, c, row);
        double width = 0;
        for (size_t j = i; j < l.cols.size() && l.cols[j] <= span.lastCol(); ++j)
            width += grid.colWidth(l.cols[j]) * l.scale;
        const QRectF rect(l.x[i], top, width, height);
        QColor color = grid.cellColor(c, row);
        if (s.cellColor)
            if (const auto hook = s.cellColor(c, row))
                color = *hook;
        if (color.isValid())
            p.fillRect(rect, color);
        p.setPen(Qt::gray);
        p.drawRect(rect);
        const int index = grid.image(c, row);
        QRectF textRect = rect.adjusted(2, 0, -2, 0);
        if (index >= 0 && s.image) {
            const QIcon icon = s.image(index);
            const double side = std::min(height - 2, 16.0);
            QRectF at(rect.left() + 1, rect.top() + (height - side) / 2, side, side);
            const Qt::Alignment a = grid.imageAlignment(c, row);
            if (a & Qt::AlignHCenter)
                at.moveLeft(rect.center().x() - side / 2);
            else if (a & Qt::AlignRight)
                at.moveLeft(rect.right() - side - 1);
            icon.paint(&p, at.toRect());
            if (!(a & (Qt::AlignHCenter | Qt::AlignRight)))
                textRect.setLeft(at.right() + 2);
        }
        const QString text = grid.cell(c, row);
        if (text.isEmpty() || (grid.hasCheckBox(c, row) && grid.checkBoxStateIsText()))
            continue;
        platform::CellFont cf = grid.cellFont(c, row);
        if (s.cellFont)
            if (const auto hook = s.cellFont(c, row))
                cf = *hook;
        QFont font = p.font();
        font.setBold(cf.bold);
        font.setItalic(cf.italic);
        p.save();
        p.setFont(font);
        p.setPen(Qt::black);
        Qt::Alignment align = Qt::AlignLeft;
        if (s.alignment)
            if (const auto hook = s.alignment(c, row))
                align = *hook;
        p.drawText(textRect,
                   static_cast<int>((align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), text);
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
    const Layout l = layoutFor(grid, usable);
    p.translate(kMargin, 0);

    QFont base(QStringLiteral("Tahoma"));
    base.setPixelSize(kCellPixels);
    // Plain letters, no ligatures: the text of the file reads as it shows.
    base.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(base);
    const auto rowHeight = [&](int row) {
        return std::max(18.0, std::min<double>(grid.rowHeight(row), 40));
    };

    // The pages: which data rows go on each.
    const int headers = std::min(settings.headerRows, grid.rowCount());
    double headerHeight = 0;
    for (int r = 0; r < headers; ++r)
        if (grid.isRowVisible(r))
            headerHeight += rowHeight(r);
    const double bodyTop = kHeaderSize;
    const double bodyBottom = pageHeight - kFooterSize;
    std::vector<std::vector<int>> pages(1);
    double at = bodyTop + headerHeight;
    for (int r = headers; r < grid.rowCount(); ++r) {
        if (!grid.isRowVisible(r))
            continue;
        const double h = rowHeight(r);
        if (at + h > bodyBottom && !pages.back().empty()) {
            pages.emplace_back();
            at = bodyTop + headerHeight;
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
        p.drawText(QRectF(0, 0, usable, kHeaderSize - 10), Qt::AlignLeft | Qt::AlignVCenter,
                   settings.title);
        p.setFont(base);
        double y = bodyTop;
        for (int r = 0; r < headers; ++r) {
            if (!grid.isRowVisible(r))
                continue;
            paintRow(p, grid, settings, l, r, y, rowHeight(r));
            y += rowHeight(r);
        }
        for (int r : pages[static_cast<size_t>(n)]) {
            paintRow(p, grid, settings, l, r, y, rowHeight(r));
            y += rowHeight(r);
        }
        const QRectF footer(0, bodyBottom + 10, usable, kFooterSize - 20);
        p.setPen(Qt::black);
        p.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                   settings.date.toString(QStringLiteral("dd/MM/yyyy")));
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
