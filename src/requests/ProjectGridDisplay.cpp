/*
 * Connects one grid view to the set of project grids: painting questions go to ProjectGridLook,
 * double-clicks to the GridDoubleClick table, and changes to the grids or the marking object. The
 * constructor installs the hooks and the handlers, then shows the current tab; from then on the
 * tab signal drives TabSet1Change. Mouse and cell-change hooks pass through keepCurrentInDataArea,
 * which pulls the current cell back among the data rows and attachment columns and remembers its
 * last place there. The view may be without a grid, so the hooks that need one check for it on
 * each call.
 */
#include "requests/ProjectGridDisplay.h"

#include "core/Configuration.h"
#include "platform/Dialogs.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/WorkPackageTree.h"
#include "requests/PriceRequestSheet.h"
#include "widgets/MainWindowServices.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;
using Grid = platform::StringGrid;

ProjectGridDisplay::ProjectGridDisplay(project::ProjectGrids& grids,
                                       project::AttachmentMarking& marking, QWidget* parent)
    : StringGridView(parent), grids_(grids), marking_(marking),
      look_(GridColors::fromPalette(QApplication::palette())) {
    setObjectName(QStringLiteral("projectgrid"));
    setFrameShape(QFrame::NoFrame);
    setSelectionColor(look_.colors().current);
    setFixedColor(look_.colors().buttonFace);
    installHooks();

    // The handlers capture this and run on a double-click that the table assigns to their action.
    // Each one that changes marks or rows refreshes the view itself afterwards.
    doubleClick_.setHandler(GridAction::CollapseWorkPackage, [this](const DoubleClick& c) {
        project::WorkPackageTree::collapse(grids_, c.grid, c.row);
        refreshCells();
    });
    doubleClick_.setHandler(GridAction::ToggleSelection, [this](const DoubleClick& c) {
        grids_.toggleSelection(c.row);
        refreshCells();
    });
    // Uses the view's own grid because the grid in DoubleClick is const, while x_procedure needs
    // one it can change.
    doubleClick_.setHandler(GridAction::MarkAttachment, [this](const DoubleClick& c) {
        if (Grid* grid = this->grid())
            marking_.x_procedure(*grid, c.col, c.row);
        refreshCells();
    });
    doubleClick_.setHandler(GridAction::PriceRequestSheet,
                            [this](const DoubleClick& c) { showPriceRequest(c.grid, c.row); });
    doubleClick_.setHandler(GridAction::NotASubcontractorRow, [this](const DoubleClick&) {
        inform(QStringLiteral("dit is geen onderaannemersregel"));
    });

    connect(&grids_, &project::ProjectGrids::currentTabChanged, this,
            &ProjectGridDisplay::TabSet1Change);
    // The signal reports later changes only, so the tab that is current now has to be shown by
    // hand.
    TabSet1Change();
}

ProjectGridDisplay::~ProjectGridDisplay() = default;

// The hooks read look_ through this at each call, so replacing it is enough and they need not be
// installed again. The selection and fixed colours are held by the view itself and must be set
// along with it.
void ProjectGridDisplay::setColors(const GridColors& colors) {
    look_ = ProjectGridLook(colors);
    setSelectionColor(colors.current);
    setFixedColor(colors.buttonFace);
}

// The hooks ask for grid() every time instead of keeping a pointer, so they follow a change of tab
// without being installed anew. Without a grid, the colour and font hooks give nullopt and the
// hint is empty.
void ProjectGridDisplay::installHooks() {
    platform::StringGridHooks& h = hooks();
    h.cellColor = [this](int col, int row) -> std::optional<QColor> {
        return grid() ? look_.cellColor(*grid(), col, row) : std::nullopt;
    };
    h.cellFont = [this](int col, int row) -> std::optional<platform::CellFont> {
        return grid() ? ProjectGridLook::cellFont(*grid(), col, row) : std::nullopt;
    };
    h.alignment = [](int col, int row) {
        return ProjectGridLook::alignment(col, row);
    };
    h.hint = [this](int col, int row) {
        return grid() ? ProjectGridLook::hint(*grid(), col, row) : QString();
    };
    h.drawCell = [this](QPainter& painter, const QRect& rect, int col, int row) {
        drawPictures(painter, rect, col, row);
    };
    h.keyPress = [this](QKeyEvent* event, int col, int row) {
        return keyPressed(event, col, row);
    };
    h.mouseDown = [this](int col, int row, Qt::MouseButton button, Qt::KeyboardModifiers) {
        Grid* g = grid();
        if (!g)
            return;
        if (button == Qt::LeftButton) {
            // Pressing a fixed column of a data row moves the current row,
            // pressing an attachment's header the current column; the other
            // half stays. Done at once, so that a double-click finds it.
            if (!Rules::isAttachmentCol(col) && row >= FirstDataRow)
                g->setCurrentCell(g->currentCol(), row);
            else if (Rules::isAttachmentCol(col) && row < FirstDataRow)
                g->setCurrentCell(col, g->currentRow());
            // The press may have left the current cell on a fixed row or column, for instance in a
            // header outside the attachment columns; this puts it back.
            keepCurrentInDataArea();
            return;
        }
        // The right button on an attachment's file name opens the file.
        if (button != Qt::RightButton || row != RowFileName || !Rules::isAttachmentCol(col))
            return;
        const QString path = g->cell(col, RowPath);
        if (!path.isEmpty())
            shell_.openFile(path);
    };
    h.click = [this](int, int, Qt::KeyboardModifiers) {
        keepCurrentInDataArea();
    };
    h.currentCellChanged = [this](int, int) {
        keepCurrentInDataArea();
    };
    h.doubleClick = [this](int col, int row, Qt::KeyboardModifiers modifiers) {
        // The current row is passed next to the clicked one. The mouse press has already moved it,
        // so for a fixed cell in a data row the two agree.
        if (const Grid* g = grid())
            doubleClick_.dispatch(DoubleClick{*g, col, row, g->currentRow(), modifiers});
    };
    h.mouseMove = [this](int col, int row) -> std::optional<Qt::CursorShape> {
        // Positions left of or above the cells come as negative numbers and must not reach
        // handCursor, which checks only the row against the header and the row count.
        const Grid* g = grid();
        if (g && col >= 0 && row >= 0 && ProjectGridLook::handCursor(*g, col, row))
            return Qt::PointingHandCursor;
        return savedCursor_;
    };
    h.colResized = [this](int col, int width) {
        // The width the user gave a used attachment column is kept in its
        // row 1, which of a lapsed column keeps reading "vervallen".
        Grid* g = grid();
        if (g && Rules::isAttachmentInUse(*g, col) && !Rules::isLapsed(*g, col))
            g->setCell(col, RowLapsed, QString::number(width));
    };
    h.topLeftChanged = [this](int, int) {
        // Every grid keeps the current row, so that a tab shows the same place.
        if (const Grid* g = grid())
            grids_.setCurrentCell(g->currentCol(), g->currentRow());
    };
}

// Corrects column and row separately: a half that lies in the data area is remembered, the other
// is replaced by its last remembered value. If the current cell moves to a fixed column of row 12,
// the row becomes 12 and the column returns to the last attachment column. The remembered values
// start at -1, which the clamp turns into the first attachment column or data row. A grid without
// such columns or rows keeps that half as it is, which also keeps the clamp's bounds in order.
void ProjectGridDisplay::keepCurrentInDataArea() {
    Grid* g = grid();
    if (!g || normalising_)
        return;
    // A click on a fixed cell of a data row moves only the current row; one
    // on the header of an attachment column only the current column.
    int col = g->currentCol();
    int row = g->currentRow();
    if (Rules::isAttachmentCol(col))
        lastAttachmentCol_ = col;
    else if (g->colCount() > FirstAttachmentCol)
        col = std::clamp(lastAttachmentCol_, FirstAttachmentCol, g->colCount() - 1);
    if (row >= FirstDataRow)
        lastDataRow_ = row;
    else if (g->rowCount() > FirstDataRow)
        row = std::clamp(lastDataRow_, FirstDataRow, g->rowCount() - 1);
    if (col != g->currentCol() || row != g->currentRow()) {
        // Setting the current cell can fire currentCellChanged, which calls this method again; the
        // flag makes that inner call return at once.
        normalising_ = true;
        g->setCurrentCell(col, row);
        normalising_ = false;
    }
    refreshCells();
}

// Returns true for a key dealt with here and false for one left to the view. The position passed
// in is ignored in favour of the grid's current cell.
bool ProjectGridDisplay::keyPressed(QKeyEvent* event, int, int) {
    Grid* g = grid();
    if (!g)
        return false;
    const int col = g->currentCol();
    const int row = g->currentRow();
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        // Arrows with Shift or Ctrl are left to the view.
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
            return false;
        // Hidden rows are passed over: the arrow lands on the next shown row.
        const int next = Rules::nextVisibleRow(*g, row, event->key() == Qt::Key_Down ? 1 : -1);
        // When no other shown row is found in that direction the current cell stays, yet the key
        // still counts as handled.
        if (next != row)
            g->setCurrentCell(col, next);
        return true;
    }
    const QString text = event->text();
    // Keys without text, such as Left, Right and the function keys, and both Tab keys go to the
    // view. Other keys end here, including Enter, whose text is a carriage return.
    if (text.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;
    // Typing does nothing but the X, which marks an attachment in this grid.
    if (text.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0) {
        switch (project::AttachmentMarking::typeX(*g, col, row)) {
        case project::AttachmentMarking::KeyResult::NotAWorkPackage:
            inform(QStringLiteral("dit is geen activiteitsregel"));
            break;
        case project::AttachmentMarking::KeyResult::Toggled:
            refreshCells();
            break;
        case project::AttachmentMarking::KeyResult::Ignored:
            break;
        }
    }
    return true;
}

void ProjectGridDisplay::drawPictures(QPainter& painter, const QRect& rect, int col,
                                      int row) const {
    const Grid* g = grid();
    if (!g)
        return;
    // The strip is 3 pixels wide and leaves 2 pixels free above and below. It is painted before
    // the pictures, since it would otherwise wipe out their left edge.
    if (const std::optional<QColor> cover = look_.leftEdgeCover(*g, col, row))
        painter.fillRect(QRect(rect.left(), rect.top() + 2, 3, rect.height() - 4), *cover);
    if (!pictures_)
        return;
    // Pictures are painted in list order, so a later one covers an earlier one at the same place.
    // A missing icon is skipped.
    for (const ProjectGridLook::Picture& p : ProjectGridLook::pictures(*g, col, row, rect)) {
        const QIcon icon = pictures_(p.picture);
        if (!icon.isNull())
            icon.paint(&painter, QRect(p.at, QSize(16, 16)));
    }
}

// Advances to the next state before applying it, so the first click shows the state after 1, the
// starting value. The top row is read beforehand and put back afterwards, because hiding and
// showing rows can shift the scroll position; updates are off meanwhile to avoid flicker.
void ProjectGridDisplay::boom_menubuttonClick() {
    boomstand_ = project::WorkPackageTree::nextTreeState(boomstand_);
    const int top = topRow();
    setUpdatesEnabled(false);
    project::WorkPackageTree::applyTreeState(grids_, boomstand_);
    setUpdatesEnabled(true);
    setTopRow(top);
    refreshCells();
}

// The order matters: scroll position and current cell must be taken from the old grid before
// setGrid replaces it. Nothing happens when the grid is already shown, nor when there is none
// before or after.
void ProjectGridDisplay::TabSet1Change() {
    Grid* next = grids_.get_tempgrid();
    Grid* previous = grid();
    if (next == previous)
        return;
    const int top = topRow();
    const int left = leftCol();
    // Every grid takes the current cell of the grid that was shown.
    if (previous && next)
        grids_.setCurrentCell(previous->currentCol(), previous->currentRow());
    setGrid(next);
    if (next) {
        // Without this, keepCurrentInDataArea could fall back on a place remembered from the
        // previous grid. A column or row outside the data area does no harm here, as it is clamped
        // on use.
        lastAttachmentCol_ = next->currentCol();
        lastDataRow_ = next->currentRow();
        setTopRow(top);
        setLeftCol(left);
    }
    refreshCells();
}

// Rebuilds the request from the text in the row's ColState and names the file after its
// ColSequence. The file is opened only when writing succeeded.
void ProjectGridDisplay::showPriceRequest(const Grid& grid, int row) {
    const QString folder =
        main_ ? main_->configuration().subfolder(QStringLiteral("temp")) : QDir::tempPath();
    // The program's "temp" folder is there only while something uses it.
    QDir().mkpath(folder);
    const QString path =
        QDir(folder).filePath(PriceRequestSheet::fileName(grid.cell(ColSequence, row)));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written =
        PriceRequestSheet::write(PriceRequestSheet::requestGrid(grid.cell(ColState, row)), path);
    // Restored before the outcome is looked at, so the message box does not appear under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!written) {
        inform(QStringLiteral("het excel bestand kan niet aangemaakt worden"));
        return;
    }
    shell_.openFile(path);
}

void ProjectGridDisplay::inform(const QString& text) const {
    if (main_)
        main_->info(text);
    else
        platform::Dialogs::info(text);
}

} // namespace requests
