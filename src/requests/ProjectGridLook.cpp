/*
 * Decides how the cells of a project grid look: colour, font, alignment, hint, cursor, pictures
 * and the image of a tab. The answers are worked out afresh from the cell texts, the row codes and
 * the current cell, and nothing is changed in the grid, so a caller only has to repaint after a
 * change. Colours come from the GridColors the object holds; the methods that need no colours are
 * static. An empty optional means that this code has no wish for the cell and leaves it to the
 * view. Header rows, above FirstDataRow, are handled apart from data rows throughout.
 */
#include "requests/ProjectGridLook.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/RowCodes.h"

#include <cmath>

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;

// Only these two colours follow the desktop palette; the others keep the defaults of GridColors.
GridColors GridColors::fromPalette(const QPalette& palette) {
    GridColors colors;
    colors.attachmentCell = palette.color(QPalette::Midlight);
    colors.buttonFace = palette.color(QPalette::Button);
    return colors;
}

// The first test that fits decides, so the order of the tests is the order of precedence. In the
// header of an attachment column the current column goes before lapsed; in its data cells a work
// package row goes before lapsed.
std::optional<QColor> ProjectGridLook::cellColor(const Grid& grid, int col, int row) const {
    if (row < FirstDataRow) {
        if (!Rules::isAttachmentCol(col))
            return std::nullopt;
        if (col == grid.currentCol())
            return colors_.current;
        return Rules::isLapsed(grid, col) ? colors_.lapsed : colors_.buttonFace;
    }
    if (Rules::isAttachmentCol(col)) {
        if (Rules::isWorkPackageRow(grid, row))
            return colors_.attachmentCell;
        if (Rules::isLapsed(grid, col))
            return colors_.lapsed;
        return std::nullopt;
    }
    const bool current = row == grid.currentRow();
    // A row not in use gets one colour across its fixed columns, before the columns are told
    // apart.
    if (!Rules::isInUse(grid, row))
        return current ? colors_.current : colors_.buttonFace;

    const bool markColumn = col == ColMark || col == ColWpCode;
    const bool nameColumn =
        col == ColName || col == ColMemoIcon || col == ColStatusIcon || col == ColDetails;
    // Further fixed columns have no colour of their own, not even in the current row.
    if (!markColumn && !nameColumn)
        return std::nullopt;
    // From here current goes before selected, and selected before the kind of row. A subcontractor
    // row that is neither shows the subcontractor colour in its name columns and the button colour
    // in ColMark and ColWpCode.
    if (current)
        return colors_.current;
    if (grid.cell(ColSelect, row) == Selected)
        return colors_.selected;
    const QString code = Rules::code(grid, row);
    if (code.isEmpty())
        return colors_.workPackage;
    if (nameColumn && project::RowCodes::isSubcontractor(code))
        return colors_.subcontractor;
    return colors_.buttonFace;
}

// Only filled cells of ColWpCode and ColName in data rows get a font. An empty code gives bold, an
// e-mail code italic, other codes a plain font.
std::optional<platform::CellFont> ProjectGridLook::cellFont(const Grid& grid, int col, int row) {
    if (row < FirstDataRow || (col != ColWpCode && col != ColName) || grid.cell(col, row).isEmpty())
        return std::nullopt;
    const QString code = Rules::code(grid, row);
    platform::CellFont font;
    font.bold = code.isEmpty();
    font.italic = project::RowCodes::isEmail(code);
    return font;
}

std::optional<Qt::Alignment> ProjectGridLook::alignment(int col, int row) {
    if (row < FirstDataRow)
        return std::nullopt;
    if (col >= ColMemo)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    if (col == ColMailText)
        return Qt::AlignRight | Qt::AlignVCenter;
    return std::nullopt;
}

// Data rows give a hint only for a work package's name, trimmed of surrounding spaces. In the
// header the hint depends on the row, the description being tested before the file name.
QString ProjectGridLook::hint(const Grid& grid, int col, int row) {
    if (row >= FirstDataRow) {
        if (col == ColName && Rules::isWorkPackageRow(grid, row))
            return grid.cell(ColName, row).trimmed();
        return {};
    }
    if (Rules::isAttachmentCol(col)) {
        // The header cells of an attachment column may be merged; the
        // description's hint goes with the cell that shows row 6.
        if (row == RowDescription ||
            (grid.isMergeBase(col, row) && grid.mergeAt(col, row).contains(col, RowDescription)))
            return grid.cell(col, RowDescription);
        if (row == RowFileName)
            return grid.cell(col, RowPath);
        return {};
    }
    // The header block shows the path of the tab's file only when the tab is sent as one file.
    if (col == HeaderBlockCol && row == HeaderBlockRow &&
        grid.cell(SendMethodCol, SendMethodRow) == OneFileTab)
        return grid.cell(TabFileCol, TabFileRow);
    return {};
}

// Tells whether a cell reacts to the mouse, judged by the row's contents. The upper bound is
// needed because the pointer can be below the last row.
bool ProjectGridLook::handCursor(const Grid& grid, int col, int row) {
    if (row < FirstDataRow || row >= grid.rowCount())
        return false;
    const QString code = Rules::code(grid, row);
    const QString key = grid.cell(ColAddressKey, row);
    switch (col) {
    case ColMark:
        return code.isEmpty();
    case ColName:
        return !grid.cell(ColName, row).isEmpty();
    case ColMemoIcon:
        return !grid.cell(ColMemo, row).isEmpty();
    case ColStatusIcon:
        // Either an address key that is filled and known, or any text in ColState, is enough: with
        // key Unknown and an empty state the ordinary cursor stays.
        return (!key.isEmpty() && key != Unknown) || !grid.cell(ColState, row).isEmpty();
    case ColDetails:
        return project::RowCodes::isSubcontractor(code) && key != Unknown;
    case ColSelect:
        return key == Unknown;
    case ColSpare16:
        return Rules::isWorkPackageRow(grid, row);
    default:
        return false;
    }
}

// Lists the pictures of a cell with their top left corners, in the order in which they are to be
// painted. The list is empty for a cell without pictures.
std::vector<ProjectGridLook::Picture> ProjectGridLook::pictures(const Grid& grid, int col, int row,
                                                                const QRect& cell) {
    std::vector<Picture> list;
    const int L = cell.left();
    const int T = cell.top();
    // QRect::right() would be one less. With left 100 and width 40, R is 140, so a picture of 16
    // pixels at R - 16 covers 124 to 139 and ends at the cell's edge.
    const int R = cell.left() + cell.width(); // the right edge, as the classic rectangles give it
    const auto add = [&](GridPicture picture, int x, int y) {
        list.push_back({picture, {x, y}});
    };

    if (row < FirstDataRow) {
        if (Rules::isAttachmentCol(col)) {
            if (row == RowFileName && !grid.cell(col, RowUploadId).isEmpty())
                add(GridPicture::Uploaded, L + 1, T + 2);
            // Centres the picture roughly: a width of 21 gives 10.5 - 7 = 3.5, rounded up to 4
            // pixels from the left. In a column narrower than 14 the offset can turn negative and
            // the picture starts left of the cell.
            if (row == RowAllMarkedIcon && grid.cell(col, RowAllMarked) == AllOfTab)
                add(GridPicture::MarkedEverywhere,
                    L + static_cast<int>(std::ceil(cell.width() / 2.0 - 7)), T + 3);
        } else if (col == HeaderBlockCol && row == HeaderBlockRow &&
                   !grid.cell(TabUploadCol, TabUploadRow).isEmpty()) {
            add(GridPicture::Uploaded, L + 1, T + 2);
        }
        return list;
    }

    const QString code = Rules::code(grid, row);
    switch (col) {
    case ColWpCode: {
        const QString quote = grid.cell(ColQuote, row);
        // The three states exclude each other and an assessed quote goes before what ColQuote
        // says. The portal picture below is tested separately, at the right edge, so it can stand
        // beside one of them.
        if (grid.cell(ColAssessed, row) == QLatin1String("beoordeeld"))
            add(GridPicture::Assessed, L + 1, T + 2);
        else if (quote == QLatin1String("wel"))
            add(GridPicture::Received, L + 1, T + 2);
        else if (quote.trimmed() == QLatin1String("niet"))
            add(GridPicture::Declined, L + 1, T + 2);
        if (grid.cell(ColAddressee, row) == OnPortal)
            add(GridPicture::Portal, R - 16, T + 4);
        break;
    }
    case ColName: {
        if (project::RowCodes::isPortal(code)) {
            add(grid.cell(ColAddressKey, row) != Unknown ? GridPicture::Portal
                                                         : GridPicture::PortalUnknown,
                L + 1, T + 4);
        } else if (project::RowCodes::isAddressBook(code)) {
            add(GridPicture::AddressBook, L + 2, T + 4);
        } else if (project::RowCodes::isEmail(code)) {
            // The attachment picture starts 8 pixels left of the state picture. It is added first,
            // so the state picture lies over its right half.
            if (project::RowCodes::mailKind(code) == project::RowCodes::WithAttachments)
                add(GridPicture::MailWithAttachments, L + 22, T + 6);
            switch (project::RowCodes::mailState(code).unicode()) {
            case 'o':
                add(GridPicture::MailNotSent, L + 30, T + 2);
                break;
            case 'v':
                add(GridPicture::MailSent, L + 30, T + 2);
                break;
            case 'g':
                // Both pictures have the same corner, so their order has to stay: the second is
                // painted over the first.
                add(GridPicture::MailDownloadedUnder, L + 30, T + 2);
                add(GridPicture::MailDownloaded, L + 30, T + 2);
                break;
            case 'a':
                add(GridPicture::RejectionLetter, L + 30, T + 2);
                break;
            default:
                break;
            }
        }
        break;
    }
    case ColStatusIcon:
        // A filled state hides the memo picture; the memo shows only while ColState is empty.
        if (!grid.cell(ColState, row).isEmpty())
            add(GridPicture::Tick, L + 3, T + 4);
        else if (!grid.cell(ColMemo, row).isEmpty())
            add(GridPicture::Memo, L + 3, T + 4);
        break;
    case ColDetails: {
        const QString key = grid.cell(ColAddressKey, row);
        // This test and the one on the marks are independent. If both give a picture, the mark is
        // painted over the details one, a pixel further right.
        if (!code.isEmpty() && !key.isEmpty() && key != Unknown)
            add(GridPicture::Details, L + 2, T + 4);
        const QString marks = grid.cell(ColAttachments, row);
        if (marks == AllOfTab)
            add(GridPicture::AllOfTab, L + 3, T + 4);
        else if (marks == AllOfAllTabs)
            add(GridPicture::AllOfAllTabs, L + 3, T + 4);
        break;
    }
    case ColMark:
        if (Rules::isWorkPackageRow(grid, row))
            add(GridPicture::WorkPackage, L + 2, T + 2);
        break;
    default:
        break;
    }
    return list;
}

// Gives the colour for the strip that drawPictures paints at the left edge of the three icon
// columns. It is the colour cellColor gives the same cell, so the strip blends in for current and
// selected rows too. Hidden rows and header rows get none.
std::optional<QColor> ProjectGridLook::leftEdgeCover(const Grid& grid, int col, int row) const {
    if (row < FirstDataRow || !Rules::isRowShown(grid, row) ||
        (col != ColMemoIcon && col != ColStatusIcon && col != ColDetails))
        return std::nullopt;
    return cellColor(grid, col, row).value_or(colors_.buttonFace);
}

// Chooses the image by the send method kept in the grid itself; any other method, an empty cell
// included, gives -1.
int ProjectGridLook::tabImageIndex(const Grid& grid) {
    const QString method = grid.cell(SendMethodCol, SendMethodRow);
    if (method == OneFileTab)
        return 17;
    if (method == QLatin1String("t"))
        return 18;
    return -1;
}

} // namespace requests
