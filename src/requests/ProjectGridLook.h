#pragma once

#include "platform/StringGrid.h"

#include <QColor>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace requests {

// The twenty small pictures drawn into the project grid's cells, numbered as
// the main window's hidden pictures Image1 to Image20.
enum class GridPicture {
    MailSent = 1,             // envelope with a blue arrow
    MailNotSent = 2,          // envelope
    MailWithAttachments = 3,  // paper clip
    MailDownloaded = 4,       // envelope with a red dot
    Memo = 5,                 // note pad
    Uploaded = 6,             // small tree with a red arrow: file on the portal
    PortalUnknown = 7,        // globe with a red arrow: not in the address book
    Declined = 8,             // crossed-out documents
    Portal = 9,               // globe
    AddressBook = 10,         // address-book symbol
    AllOfTab = 11,            // blue triangle pointing right
    AllOfAllTabs = 12,        // black triangle pointing right
    MarkedEverywhere = 13,    // blue triangle pointing down
    Received = 14,            // documents: quote received
    Details = 15,             // sheet with a red arrow
    WorkPackage = 16,         // tree: the collapse control
    MailDownloadedUnder = 17, // envelope with a red arrow, under MailDownloaded
    Assessed = 18,            // documents with a green tick
    RejectionLetter = 19,     // letter A with an arrow
    Tick = 20,                // price request or rejection mark present
};
constexpr int GridPictureCount = 20;

// The colours of the project grid.
struct GridColors {
    QColor current{255, 255, 0};         // current row, current attachment column, selection
    QColor selected{0, 255, 255};        // a row with "S" in column 15
    QColor workPackage{0, 255, 0};       // lime
    QColor subcontractor{152, 251, 152}; // pale green
    QColor lapsed{173, 216, 230};        // light blue
    QColor attachmentCell;               // attachment cells of work packages: 3D light
    QColor buttonFace;                   // other cells
    static GridColors fromPalette(const QPalette& palette);
};

// How a project grid looks, cell by cell: colours, fonts, alignment, hints,
// cursors and the status pictures. Computed from the cells alone, so that it
// can be asked for any cell without a window.
class ProjectGridLook {
public:
    using Grid = platform::StringGrid;

    explicit ProjectGridLook(GridColors colors) : colors_(std::move(colors)) {}
    const GridColors& colors() const { return colors_; }

    // The background of a cell; none leaves it as it is.
    std::optional<QColor> cellColor(const Grid& grid, int col, int row) const;
    // Bold work packages, italic e-mail rows, plain subcontractors, in the
    // filled cells of columns 5 and 6.
    static std::optional<platform::CellFont> cellFont(const Grid& grid, int col, int row);
    static std::optional<Qt::Alignment> alignment(int col, int row);
    // The tooltip; empty for none.
    static QString hint(const Grid& grid, int col, int row);
    // Whether the hand cursor shows that a double-click does something here.
    static bool handCursor(const Grid& grid, int col, int row);

    struct Picture {
        GridPicture picture;
        QPoint at; // top-left corner of the 16 by 16 picture
        friend bool operator==(const Picture&, const Picture&) = default;
    };
    // The pictures drawn over a cell after its text, in drawing order.
    static std::vector<Picture> pictures(const Grid& grid, int col, int row, const QRect& cell);
    // Columns 13, 14 and 17 of shown data rows hide the grid line at their
    // left edge with a stripe of their own colour; none elsewhere.
    std::optional<QColor> leftEdgeCover(const Grid& grid, int col, int row) const;

    // The picture of a document tab in the main window's image list, from its
    // grid's send method: -1 none, 17 one file, 18 ("t").
    static int tabImageIndex(const Grid& grid);

private:
    GridColors colors_;
};

} // namespace requests
