#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// A block of cells: its top-left cell and its size in columns and rows.
struct CellRect {
    int col = 0;
    int row = 0;
    int cols = 1;
    int rows = 1;

    int lastCol() const { return col + cols - 1; }
    int lastRow() const { return row + rows - 1; }
    bool contains(int c, int r) const {
        return c >= col && c <= lastCol() && r >= row && r <= lastRow();
    }
    bool intersects(const CellRect& o) const {
        return col <= o.lastCol() && o.col <= lastCol() && row <= o.lastRow() && o.row <= lastRow();
    }
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

struct CellPos {
    int col = 0;
    int row = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

struct CellFont {
    bool bold = false;
    bool italic = false;
    int pointSize = 0; // 0: the size of the view's font
    friend bool operator==(const CellFont&, const CellFont&) = default;
};

enum class SortOrder { Ascending, Descending };
enum class SortAs {
    // Dutch collation without regard to case; runs of digits compare by value
    // ("blad 2" before "blad 10").
    Text,
    // Numbers in the Dutch form ("1.234,5") or the plain form ("1234.5");
    // texts that are not numbers come after the empty cells and before the
    // numbers, in their own order.
    Number,
};
enum class BlankCells {
    Smallest, // an empty cell is the smallest value: first ascending, last descending
    Last,     // empty cells go to the end whatever the order, in their own order
};
struct SortOptions {
    SortAs as = SortAs::Text;
    SortOrder order = SortOrder::Ascending;
    BlankCells blanks = BlankCells::Smallest;
};

// The number a cell holds, as the sort reads it: the lenient Dutch reading of
// Numbers.h ("1.234,5", "1234.5", "12.500" is twelve thousand five hundred,
// "0.125" and "12.50" are decimals). An empty cell or other text is no number.
std::optional<double> parseGridNumber(QStringView text);

class StringGrid;

// Told of every change of a grid, after it happened, so that a view can
// refresh what it shows. A grid in an update block (StringGrid::beginUpdate)
// tells nothing until the block ends and then only gridReset().
class StringGridObserver {
public:
    virtual ~StringGridObserver() = default;
    // Texts or cell properties (colours, fonts, images, boxes) of these cells.
    virtual void gridCellsChanged(const CellRect& /*cells*/) {}
    virtual void gridRowsInserted(int /*row*/, int /*count*/) {}
    virtual void gridRowsRemoved(int /*row*/, int /*count*/) {}
    virtual void gridColsInserted(int /*col*/, int /*count*/) {}
    virtual void gridColsRemoved(int /*col*/, int /*count*/) {}
    // Heights or the hidden state of these rows (rows moved by a sort also).
    virtual void gridRowsResized(int /*firstRow*/, int /*lastRow*/) {}
    virtual void gridColsResized(int /*firstCol*/, int /*lastCol*/) {}
    // One merge made, or one split: a view adds or drops that span alone, so
    // that building a grid of many merges costs each merge once. A merge that
    // splits the merges it overlaps tells of each of those first.
    virtual void gridCellsMerged(const CellRect& /*merge*/) {}
    virtual void gridCellsSplit(const CellRect& /*merge*/) {}
    // Merges moved, grew, shrank or went with rows, columns or a sort, or
    // were all split: any of them may have changed.
    virtual void gridMergesChanged() {}
    virtual void gridFixedChanged() {}
    virtual void gridCurrentChanged() {}
    // Anything may have changed, the counts included.
    virtual void gridReset() {}
    // The grid is being destroyed; forget it.
    virtual void gridDestroyed() {}
};

// The data of a string grid, with no widget inside: every cell holds a text
// and may carry a background and font colour, a font, an alignment, a picture
// (an index into the view's image list), a check box or a radio button.
// Columns have widths and rows heights, in pixels; a width or height of 0 hides
// the column or row, which stays present; hideRow/hideCol hide without losing
// the size. The first fixedRows rows and fixedCols columns are the header.
//
// Cells are addressed (col, row), column first, from 0. Reading a cell outside
// the grid gives an empty text (and default properties); writing outside the
// grid is ignored: the grid never grows by itself, only through the counts and
// insertRows/insertCols.
//
// Merged cells: a block made by mergeCells shows as one cell, its base at the
// top-left. Reading or writing a text or a property anywhere inside the block
// reaches the base cell. The other cells keep their own texts, hidden, and
// show again when the block is split (ownCell reads them). A grid set to
// MergedTexts::Own keeps every cell's text addressable under a merge instead:
// the merge then only decides what is shown.
//
// Rows are stored one vector of cells each, so that inserting or removing a
// row moves rows, never cells: its cost grows with the rows after it, not with
// the size of the grid. Every property of a row (cells, colours, height,
// hidden state) moves with it; merges move, grow (a row inserted inside a
// merge joins it) and shrink with the rows and columns they cover. When the
// row or column of a merge's base goes, the merge keeps its text and
// properties in its new base.
class StringGrid {
public:
    static constexpr int defaultDefaultColWidth = 64;
    static constexpr int defaultDefaultRowHeight = 22;

    // A new grid has one fixed row and one fixed column, as the classic
    // grids start; set 0 for a grid without a header.
    explicit StringGrid(int colCount = 5, int rowCount = 5);
    ~StringGrid();
    // Copies hold the data only; observers stay with the original.
    StringGrid(const StringGrid& other);
    StringGrid& operator=(const StringGrid& other);

    // --- size ------------------------------------------------------------
    int colCount() const { return static_cast<int>(cols_.size()); }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // Growing appends empty columns or rows at default size; shrinking drops
    // the last ones. What fits stays.
    void setColCount(int count);
    void setRowCount(int count);
    // Header rows and columns; more than the grid has counts as all of them.
    int fixedCols() const;
    int fixedRows() const;
    void setFixedCols(int count);
    void setFixedRows(int count);

    // --- texts -----------------------------------------------------------
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // The cell's own text, not looking through a merge.
    QString ownCell(int col, int row) const;
    // Calls take(col, text) for every cell of the row that holds an own text,
    // left to right, with the grid's own text: a writer of every text reads
    // the row's cells once and copies none. The texts of a large project lie
    // all over memory, beyond the processor's cache: those of a few rows
    // further are asked for while this row's are written.
    template <typename Take> void forEachOwnText(int row, Take&& take) const {
        if (row < 0 || row >= rowCount())
            return;
        constexpr int kRowsAhead = 4;
        if (row + kRowsAhead < rowCount())
            for (const CellRef ahead : rows_[static_cast<size_t>(row + kRowsAhead)].cells)
                if (ahead != 0)
                    __builtin_prefetch(textOf(ahead).constData());
        const std::vector<CellRef>& cells = rows_[static_cast<size_t>(row)].cells;
        for (size_t col = 0; col < cells.size(); ++col)
            if (cells[col] != 0)
                if (const QString& text = textOf(cells[col]); !text.isEmpty())
                    take(static_cast<int>(col), text);
    }
    // How many cells hold an own text, and the characters of those texts
    // together: what a writer of all texts can size its output by.
    struct TextExtent {
        qint64 cells = 0;
        qint64 chars = 0;
    };
    TextExtent ownTextExtent() const;
    // Empties the texts (own texts, merges not looked through); properties,
    // merges and sizes stay.
    void clear();
    void clearRows(int firstRow, int count);
    void clearCells(const CellRect& cells);

    // --- sizes and hidden rows and columns --------------------------------
    int defaultColWidth() const { return defaultColWidth_; }
    int defaultRowHeight() const { return defaultRowHeight_; }
    // Setting a default gives every column (row) that size, as the classic
    // grids do; set single sizes afterwards.
    void setDefaultColWidth(int width);
    void setDefaultRowHeight(int height);
    int colWidth(int col) const;
    int rowHeight(int row) const;
    void setColWidth(int col, int width);
    void setRowHeight(int row, int height);
    void hideCol(int col);
    void showCol(int col);
    void hideRow(int row);
    void showRow(int row);
    bool isColHidden(int col) const;
    bool isRowHidden(int row) const;
    // Shown: not hidden and wider (higher) than 0.
    bool isColVisible(int col) const;
    bool isRowVisible(int row) const;

    // --- merged cells -----------------------------------------------------
    // How texts inside a merge are reached. Shared (the default): reading or
    // writing any cell of a merge reaches its base. Own: cell() and setCell()
    // read and write the cell itself, as the classic grids do, whose cells
    // stay addressable under a merge; the view shows the base's text.
    // Properties (colours, fonts, pictures) go to the base either way.
    enum class MergedTexts { Shared, Own };
    void setMergedTexts(MergedTexts mode) { ownTexts_ = mode == MergedTexts::Own; }
    MergedTexts mergedTexts() const { return ownTexts_ ? MergedTexts::Own : MergedTexts::Shared; }
    // Merges the block into one cell based at (col,row); merges it overlaps are
    // split first. The block is cut to the grid; a block of one cell only
    // splits.
    void mergeCells(int col, int row, int cols, int rows);
    // Splits the merge that covers (col,row), if any.
    void splitCells(int col, int row);
    void splitAllCells();
    bool isMerged(int col, int row) const;
    bool isMergeBase(int col, int row) const;
    // The cell whose text (col,row) shows: its merge's base, or itself.
    CellPos baseCell(int col, int row) const;
    // The merge covering (col,row), or the single cell.
    CellRect mergeAt(int col, int row) const;
    const std::vector<CellRect>& merges() const { return merges_; }

    // --- cell properties (through merges) --------------------------------
    // An invalid colour means none: the view's default.
    QColor cellColor(int col, int row) const;
    void setCellColor(int col, int row, const QColor& color);
    QColor fontColor(int col, int row) const;
    void setFontColor(int col, int row, const QColor& color);
    CellFont cellFont(int col, int row) const;
    void setCellFont(int col, int row, const CellFont& font);
    // No flags: the view's default.
    Qt::Alignment alignment(int col, int row) const;
    void setAlignment(int col, int row, Qt::Alignment alignment);

    // Picture: an index into the view's image list, -1 for none, drawn over
    // the text at the given alignment.
    int image(int col, int row) const;
    Qt::Alignment imageAlignment(int col, int row) const;
    void setImage(int col, int row, int index,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    void removeImage(int col, int row) { setImage(col, row, -1); }

    // Check boxes.
    void addCheckBox(int col, int row, bool checked = false);
    void removeCheckBox(int col, int row);
    bool hasCheckBox(int col, int row) const;
    bool isChecked(int col, int row) const;
    // Ignored on a cell without a check box.
    void setChecked(int col, int row, bool checked);
    // With texts set, a check box's state is its cell's text: checked when the
    // text equals checkedText; setChecked writes one of the two. Both empty
    // (the default) keeps the state apart from the text.
    void setCheckBoxTexts(const QString& checkedText, const QString& uncheckedText);
    bool checkBoxStateIsText() const {
        return !checkedText_.isEmpty() || !uncheckedText_.isEmpty();
    }

    // Radio buttons: a cell holds one button, selected or not.
    void addRadio(int col, int row, bool checked = false);
    void removeRadio(int col, int row);
    bool hasRadio(int col, int row) const;
    bool isRadioChecked(int col, int row) const;
    // Ignored on a cell without a radio button.
    void setRadioChecked(int col, int row, bool checked);

    // --- order and structure ---------------------------------------------
    // Stable sort of the rows firstRow..lastRow (default: every row below the
    // fixed rows) on the text of col. Whole rows move (heights, colours and
    // one-row merges with them); merges of more rows that reach into the
    // range are split first.
    void sortRows(int col, const SortOptions& options = {}, int firstRow = -1, int lastRow = -1);
    // Inserts empty rows before row `row` (rowCount() appends).
    void insertRows(int row, int count = 1);
    void removeRows(int row, int count = 1);
    void insertCols(int col, int count = 1);
    void removeCols(int col, int count = 1);
    // Moves one row, with everything it carries, to index `to` (its index
    // afterwards). Merges of more rows between the two places are split.
    void moveRow(int from, int to);

    // --- current cell and selection ---------------------------------------
    // The current cell stays where it is when rows or columns come or go; it
    // is pulled back inside when the grid shrinks below it.
    int currentCol() const { return currentCol_; }
    int currentRow() const { return currentRow_; }
    // Also makes the selection that one cell. Cells outside are ignored.
    void setCurrentCell(int col, int row);
    CellRect selection() const { return selection_; }
    void setSelection(const CellRect& cells);

    // --- change tracking --------------------------------------------------
    // Grows with every change of texts, properties, sizes or structure.
    quint64 changeCount() const { return changeCount_; }
    void addObserver(StringGridObserver* observer);
    void removeObserver(StringGridObserver* observer);
    // Between beginUpdate and the matching endUpdate observers hear nothing;
    // the last endUpdate tells them gridReset() when anything changed. Use it
    // around loading or rebuilding a whole grid.
    void beginUpdate();
    void endUpdate();
    class UpdateBlock {
    public:
        explicit UpdateBlock(StringGrid& grid) : grid_(grid) { grid_.beginUpdate(); }
        ~UpdateBlock() { grid_.endUpdate(); }
        UpdateBlock(const UpdateBlock&) = delete;
        UpdateBlock& operator=(const UpdateBlock&) = delete;

    private:
        StringGrid& grid_;
    };

private:
    struct CellExtra;
    struct StyledCell;
    // A cell is a reference into the grid's store of texts (a text alone) or
    // of styled cells (a text with properties); 0 is an empty cell. So an
    // empty cell costs four bytes, none beyond its row's last used column,
    // and dropping or copying a grid handles its texts in blocks.
    using CellRef = std::uint32_t;
    // The part of a merge in one row: its columns, and how many rows below
    // the merge's base row this row lies. A row carries its parts with it when
    // rows move, so that finding a cell's base takes a look at its own row.
    struct MergeSpan {
        int col = 0;
        int cols = 1;
        int dy = 0;
    };
    struct Row {
        // Only as far as the last cell that was given a text or a property:
        // the cells behind it are empty and cost nothing.
        std::vector<CellRef> cells;
        // None on most rows; a pointer keeps rows small, and moving rows is
        // what inserting and sorting do.
        std::unique_ptr<std::vector<MergeSpan>> merges;
        int height = defaultDefaultRowHeight;
        bool hidden = false;

        // A row's references mean something in its own grid only: rows are
        // copied with the grid's stores, never into another grid.
        Row() = default;
        ~Row() = default;
        Row(const Row& other);
        Row& operator=(const Row& other);
        Row(Row&&) noexcept = default;
        Row& operator=(Row&&) noexcept = default;
    };
    struct Col {
        int width = defaultDefaultColWidth;
        bool hidden = false;
    };

    bool inside(int col, int row) const {
        return col >= 0 && row >= 0 && col < colCount() && row < rowCount();
    }
    // The cell's reference; 0 where it is empty.
    CellRef refAt(int col, int row) const;
    // The reference of the cell whose text and properties (col,row) shows.
    CellRef baseRefAt(int col, int row) const;
    // The cell's slot, made when its row did not reach it; inside the grid only.
    CellRef& slotForWrite(int col, int row);
    const QString& textOf(CellRef ref) const;
    const CellExtra* extraOf(CellRef ref) const;
    // Puts a text into a slot; an empty text on a cell without properties
    // empties it.
    void putText(CellRef& slot, const QString& text);
    CellExtra& extraForWrite(CellRef& slot);
    CellRef copyOf(CellRef ref);
    // Gives the cell's entry back to its store.
    void release(CellRef ref);
    // Writes a text into the cell itself and reports whether that changed it.
    bool writeText(int col, int row, const QString& text);
    static void trimRow(Row& row);
    const CellExtra* extraAt(int col, int row) const;
    CellExtra* extraFor(int col, int row, CellPos* base = nullptr);
    Row makeRow() const;
    const MergeSpan* spanAt(int col, int row) const;
    void stamp(const CellRect& merge);
    void unstamp(const CellRect& merge);
    void restampAll();
    int mergeIndexAt(int col, int row) const;
    // Splits the merges that overlap `area`, telling the observers of each.
    void splitOverlapping(const CellRect& area);
    // Keep the merges in step with inserted or removed rows (rowsAxis) or
    // columns; they report whether any merge moved.
    bool adjustMergesForInsert(bool rowsAxis, int at, int count);
    template <typename Erase>
    bool removeFromMerges(bool rowsAxis, int at, int count, Erase&& erase);
    bool splitMultiRowMerges(int firstRow, int lastRow);
    void reorderRows(int first, const std::vector<int>& order, bool mergesSplit);
    void clampCurrent();

    // Notification: counts the change and tells the observers, unless in an
    // update block.
    template <typename F> void notify(F&& tell);
    void changedCell(int col, int row);

    std::vector<Row> rows_;
    std::deque<QString> texts_;
    std::vector<StyledCell> styled_;
    // Entries of the stores that no cell refers to, for the next cells.
    std::vector<CellRef> freeTexts_;
    std::vector<CellRef> freeStyled_;
    std::vector<Col> cols_;
    std::vector<CellRect> merges_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = defaultDefaultColWidth;
    int defaultRowHeight_ = defaultDefaultRowHeight;
    QString checkedText_;
    QString uncheckedText_;
    bool ownTexts_ = false;
    int currentCol_ = 1;
    int currentRow_ = 1;
    CellRect selection_{1, 1, 1, 1};

    quint64 changeCount_ = 0;
    std::vector<StringGridObserver*> observers_;
    int updateDepth_ = 0;
    bool changedInUpdate_ = false;
};

} // namespace platform
