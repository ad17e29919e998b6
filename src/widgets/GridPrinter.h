#pragma once

#include "platform/StringGrid.h"

#include <QColor>
#include <QDate>
#include <QIcon>
#include <QString>
#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace widgets {

// How a grid is printed: a title at the top left of every page, the date at
// the bottom centre (in the date pattern the program shows), "blz. n/m" at
// the bottom right, the header rows repeated on every page. Figures are
// never cut: a column widens to its widest one, and when the columns in
// sight are wider than the page, all of the grid shrinks, text included.
// Other texts, headers among them, wrap within their cell and the row grows.
// Cell colours, fonts, alignments and pictures come from the grid unless a
// hook answers for the cell.
struct GridPrintSettings {
    QString title;
    QDate date = QDate::currentDate();
    int headerRows = 1;
    std::function<QIcon(int index)> image;
    std::function<std::optional<QColor>(int col, int row)> cellColor;
    std::function<std::optional<platform::CellFont>(int col, int row)> cellFont;
    std::function<std::optional<Qt::Alignment>(int col, int row)> alignment;
    // A row that never ends a page while a row follows it (a title over
    // the rows below): it goes to the next page with that row.
    std::function<bool(int row)> keepWithNext;
};

// Paints the grid onto the device page after page; gives the page count.
int printGrid(QPagedPaintDevice& device, const platform::StringGrid& grid,
              const GridPrintSettings& settings);

// Writes the grid as a PDF file at `path`: into a file beside it first, which
// replaces the old file only when the whole document was written. Gives an
// error text, empty on success.
QString writeGridPdf(const QString& path, const platform::StringGrid& grid,
                     const GridPrintSettings& settings);

} // namespace widgets
