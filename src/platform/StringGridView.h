#pragma once

#include "platform/StringGrid.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QTableView>
#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QPainter;

namespace platform {

class StringGridModel;
class StringGridDelegate;

// What the owner of a view plugs in. Every hook is optional; cells are given
// as (col, row) of the grid, a merged cell as its base. Colour, font,
// alignment and hint hooks answer for the cells being painted only, so they
// must be cheap; an empty optional leaves the cell's stored value.
struct StringGridHooks {
    std::function<std::optional<QColor>(int col, int row)> cellColor;
    std::function<std::optional<QColor>(int col, int row)> fontColor;
    std::function<std::optional<CellFont>(int col, int row)> cellFont;
    std::function<std::optional<Qt::Alignment>(int col, int row)> alignment;
    // Tooltip text; empty for none.
    std::function<QString(int col, int row)> hint;
    // Drawn over the cell after its text, picture and box.
    std::function<void(QPainter& painter, const QRect& rect, int col, int row)> drawCell;

    // In-place editing: only where canEdit says so (nowhere without it);
    // edited comes after the text is in the grid.
    std::function<bool(int col, int row)> canEdit;
    std::function<void(int col, int row, const QString& text)> edited;

    // A key on the current cell; answer true to swallow it.
    std::function<bool(QKeyEvent* event, int col, int row)> keyPress;
    std::function<void(int col, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)>
        mouseDown;
    // Left button pressed and released on the same cell.
    std::function<void(int col, int row, Qt::KeyboardModifiers modifiers)> click;
    std::function<void(int col, int row, Qt::KeyboardModifiers modifiers)> doubleClick;
    // The mouse is over (col,row), or (-1,-1) outside the cells; answer the
    // cursor to show, or nothing for the view's own.
    std::function<std::optional<Qt::CursorShape>(int col, int row)> mouseMove;
    // After the box changed in the grid.
    std::function<void(int col, int row, bool checked)> checkBoxClick;
    // After the clicked radio button was selected in the grid.
    std::function<void(int col, int row)> radioClick;
    // The user finished dragging a column's edge in the fixed rows.
    std::function<void(int col, int width)> colResized;
    // The view scrolled: first row under the fixed rows, first column right
    // of the fixed columns.
    std::function<void(int topRow, int leftCol)> topLeftChanged;
    std::function<void(int col, int row)> currentCellChanged;
};

// Shows a StringGrid in a QTableView and follows its changes. The fixed rows
// and columns stay in place as the rest scrolls under them (three frozen
// views over the corners of this one), are painted in the fixed colour and
// cannot be selected. Widths and heights come from the grid (0 hides), merges
// become spans, pictures come from the view's image list by the cell's index.
// Qt's own headers are hidden: the fixed rows are the header.
//
// Only the cells in sight are asked for (QTableView paints no others), and
// every answer is O(1): a grid of thousands of rows scrolls as fast as a
// small one. The view keeps the grid's current cell and selection in step
// with its own.
class StringGridView : public QTableView {
    Q_OBJECT
public:
    explicit StringGridView(QWidget* parent = nullptr);
    explicit StringGridView(StringGrid* grid, QWidget* parent = nullptr);
    ~StringGridView() override;

    // The grid is not owned; the view lets go of it when it is destroyed.
    void setGrid(StringGrid* grid);
    StringGrid* grid() const { return grid_; }

    StringGridHooks& hooks() { return hooks_; }
    const StringGridHooks& hooks() const { return hooks_; }

    void setImages(const QList<QIcon>& images);
    const QList<QIcon>& images() const { return images_; }
    // The background of fixed cells; the palette's button colour by default.
    void setFixedColor(const QColor& color);
    QColor fixedColor() const;
    // Background of selected cells (their text stays black).
    void setSelectionColor(const QColor& color);
    // Background of the in-place editor.
    void setEditorColor(const QColor& color);
    QColor editorColor() const { return editorColor_; }
    // Dragging column edges in the fixed rows resizes columns (on by default).
    void setColumnSizing(bool on) { columnSizing_ = on; }
    // Widens column `col` to its widest text as this view draws it (the
    // cell's font, the item margins), so that no amount is cut or elided on
    // screen, as the printed grid widens a column to its widest figure. A
    // column never narrows here and a hidden one (width 0) stays hidden; a
    // cell merged over more columns has the room of all of them and is left
    // out. For the columns of figures, after the grid was filled.
    void fitColumnToText(int col);
    // Paints every cell in sight again, the frozen parts included: for hooks
    // whose answers changed without a change of the grid (a colour that
    // follows the current row, say).
    void refreshCells();

    // Scrolling in grid terms: the first row shown under the fixed rows and
    // the first column right of the fixed columns.
    int topRow() const;
    void setTopRow(int row);
    int leftCol() const;
    void setLeftCol(int col);

    // Where a cell is drawn: the viewport that shows it (this view's or a
    // frozen part's) and its rectangle there. For menus placed at a cell and
    // for tests that click one.
    QWidget* cellViewport(int col, int row) const;
    QRect cellRect(int col, int row) const;
    // Sum of the heights (widths) of the fixed rows (columns) shown.
    int fixedHeight() const;
    int fixedWidth() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab go from cell to cell of the part that scrolls, row
    // after row, never onto a fixed cell.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    friend class StringGridModel;
    friend class StringGridDelegate;

    QTableView* makeFrozenView();
    std::vector<QTableView*> allViews() const;
    QTableView* viewOfViewport(QObject* object) const;
    void applyAll();
    void applyRows(int firstRow, int lastRow);
    void applyCols(int firstCol, int lastCol);
    void applySpans();
    // Adds the span of one merge, or drops it (merged false).
    void applySpan(const CellRect& merge, bool merged);
    void placeFrozenViews();
    void pullCurrentFromGrid();
    void pushStateToGrid();
    void radioClicked(int col, int row);
    void tellTopLeft();
    bool handleColumnSizing(QTableView* view, QMouseEvent* event);
    int columnEdgeAt(QTableView* view, int x) const;

    StringGrid* grid_ = nullptr;
    StringGridModel* model_ = nullptr;
    StringGridDelegate* delegate_ = nullptr;
    StringGridHooks hooks_;
    QList<QIcon> images_;
    QColor fixedColor_;
    QColor editorColor_;
    bool columnSizing_ = true;

    QTableView* frozenRows_ = nullptr;   // the fixed rows, scrolling sideways
    QTableView* frozenCols_ = nullptr;   // the fixed columns, scrolling up and down
    QTableView* frozenCorner_ = nullptr; // fixed rows and columns both
    bool syncing_ = false;
    CellPos pressed_{-1, -1};
    int sizingCol_ = -1;
    int sizingStartX_ = 0;
    int sizingStartWidth_ = 0;
    bool sizingCursor_ = false;
};

} // namespace platform
