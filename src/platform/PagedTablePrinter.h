#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <vector>

class QPagedPaintDevice;

namespace platform {

// A grid printed over as many pages as it needs: rows of cells (plain or rich
// text, a cell may span columns), each row as high as its tallest cell, the
// whole grid fitted to the page width, and the page number with the page
// count at the bottom right ("blz. 2/5"). A row never breaks over two pages.
struct PrintCell {
    QString text;
    bool rich = false; // text is RTF
    int span = 1;
    Qt::Alignment align = Qt::AlignLeft;
};

struct PrintRow {
    std::vector<PrintCell> cells;
    int minHeight = 0; // in the grid's pixels
    QColor fill;       // invalid: none
    bool bold = false;
    // Lines drawn: every cell edge, or only the left and right edges of the
    // row (with the top edge too when topLine is set), as for a heading block.
    enum class Lines { Grid, Sides } lines = Lines::Grid;
    bool topLine = false;
};

struct PrintTable {
    std::vector<int> widths; // the grid's column widths in pixels
    std::vector<PrintRow> rows;
    QFont font = QFont(QStringLiteral("Arial"), 10);
    QString pagePrefix = QStringLiteral("blz. ");
    QString pageSeparator = QStringLiteral("/");
    // Margins in inches: room for the header above and the page number below.
    double marginLeft = 1.0, marginRight = 1.0, marginTop = 1.0, marginBottom = 0.5;
};

// Prints the table on the device (a QPrinter or a QPdfWriter), which must not
// be painting yet. Gives the number of pages, or 0 when the device could not
// be painted on.
int printTable(const PrintTable& table, QPagedPaintDevice& device);

} // namespace platform
