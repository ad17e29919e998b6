/*
 * Stores a grid of texts with optional extras per cell, merged blocks, sizes, row sorting and a
 * current cell, and tells observers what changed. Rows hold small references into two shared
 * stores, one for plain texts and one for styled cells, so a reference means nothing without the
 * stores of its own grid. Merges are kept twice, as rectangles in merges_ and as marks in the rows
 * they cover, and the two must stay in step. Structural changes finish cells and merges before
 * observers are told. Between beginUpdate and endUpdate the separate messages give way to one
 * reset.
 */
#include "platform/StringGrid.h"
#include "platform/StringGridCells.h"

#include "platform/Numbers.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <utility>

namespace platform {

// --- numbers -------------------------------------------------------------

// The grid reads numbers as the user reads them, but an empty cell is no number.
std::optional<double> parseGridNumber(QStringView text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return parseNumberLenient(text.toString());
}

// --- cells -----------------------------------------------------------------

namespace {

// A reference names its store by its lowest bit and the entry by the rest,
// counted from 1 so that 0 stays the empty cell.
constexpr std::uint32_t styledBit = 1;
bool isStyled(std::uint32_t ref) {
    return (ref & styledBit) != 0;
}
// Must not be called with 0: the subtraction would wrap around. Entry 4 is stored as 10 when plain
// and as 11 when styled; both shift down to 5 and give 4 again.
size_t entryOf(std::uint32_t ref) {
    return (ref >> 1) - 1;
}
std::uint32_t textRef(size_t entry) {
    return static_cast<std::uint32_t>(entry + 1) << 1;
}
std::uint32_t styledRef(size_t entry) {
    return textRef(entry) | styledBit;
}

// Takes an entry from the free ones or appends one.
template <typename Store, typename Value>
size_t store(Store& entries, std::vector<std::uint32_t>& free, Value&& value) {
    if (free.empty()) {
        entries.push_back(std::forward<Value>(value));
        return entries.size() - 1;
    }
    const size_t entry = free.back();
    free.pop_back();
    entries[entry] = std::forward<Value>(value);
    return entry;
}

// Empties an entry; a store of free entries only gives its memory back.
template <typename Store>
void unstore(Store& entries, std::vector<std::uint32_t>& free, size_t entry) {
    // Assigning a fresh value drops the old text or extras at once, though the slot itself stays.
    // Indexes of other entries must not shift, because cells refer to them by number; that is why
    // nothing is erased from the middle.
    entries[entry] = typename Store::value_type();
    free.push_back(static_cast<std::uint32_t>(entry));
    if (free.size() == entries.size()) {
        // With each entry free no cell refers to this store any more, so numbering may start over.
        // Swapping with a temporary frees the capacity, which clear() would keep. The free list
        // has to go too, or it would offer indexes that no longer exist.
        Store().swap(entries);
        std::vector<std::uint32_t>().swap(free);
    }
}

// textOf returns a reference, so the empty cell needs a string that outlives the call.
const QString emptyText;

} // namespace

// The result refers into a store, so copy it before adding or releasing entries if the text is
// needed afterwards.
const QString& StringGrid::textOf(CellRef ref) const {
    if (ref == 0)
        return emptyText;
    return isStyled(ref) ? styled_[entryOf(ref)].text : texts_[entryOf(ref)];
}

// Null for a plain or empty cell. Reading extras this way leaves the cell as it is, whereas
// extraForWrite turns it into a styled one.
const StringGrid::CellExtra* StringGrid::extraOf(CellRef ref) const {
    return isStyled(ref) ? &styled_[entryOf(ref)].extra : nullptr;
}

// Changes the text behind a slot and updates the slot when its kind changes. A styled cell stays
// styled even with an empty text, so clearing texts keeps the extras. A plain cell that becomes
// empty gives its entry back and turns into 0; a filled plain cell reuses its entry.
void StringGrid::putText(CellRef& slot, const QString& text) {
    if (isStyled(slot))
        styled_[entryOf(slot)].text = text;
    else if (text.isEmpty())
        release(std::exchange(slot, 0));
    else if (slot != 0)
        texts_[entryOf(slot)] = text;
    else
        slot = textRef(store(texts_, freeTexts_, text));
}

// Moves a plain or empty cell to the styled store on first use and returns its extras. The
// reference points into styled_, so don't hold it while styled entries are added or released.
StringGrid::CellExtra& StringGrid::extraForWrite(CellRef& slot) {
    if (!isStyled(slot)) {
        // The text is copied out first, since release() empties the old entry. The slot briefly
        // holds a dead reference until the next line replaces it.
        StyledCell cell{textOf(slot), CellExtra()};
        release(slot);
        slot = styledRef(store(styled_, freeStyled_, std::move(cell)));
    }
    return styled_[entryOf(slot)].extra;
}

// Makes a second entry with the same contents. Two cells may never share a reference: releasing
// one would empty the other, and its entry could then be handed to a third cell.
StringGrid::CellRef StringGrid::copyOf(CellRef ref) {
    if (ref == 0)
        return 0;
    if (isStyled(ref)) {
        // A local copy, so that no reference into the store is in use while store() may grow it.
        StyledCell cell = styled_[entryOf(ref)];
        return styledRef(store(styled_, freeStyled_, std::move(cell)));
    }
    const QString text = texts_[entryOf(ref)];
    return textRef(store(texts_, freeTexts_, text));
}

// Doesn't touch the cell that held the reference. The caller must overwrite or drop that slot, or
// a later release would put the same entry on the free list twice.
void StringGrid::release(CellRef ref) {
    if (ref == 0)
        return;
    if (isStyled(ref))
        unstore(styled_, freeStyled_, entryOf(ref));
    else
        unstore(texts_, freeTexts_, entryOf(ref));
}

// The merge marks are owned by pointer and need a deep copy. The cell references are copied as
// plain numbers, so a copied row is usable only in a grid whose stores were copied as well.
StringGrid::Row::Row(const Row& other)
    : cells(other.cells),
      merges(other.merges ? std::make_unique<std::vector<MergeSpan>>(*other.merges) : nullptr),
      height(other.height), hidden(other.hidden) {}

StringGrid::Row& StringGrid::Row::operator=(const Row& other) {
    if (this != &other) {
        // Copying into a temporary first leaves this row unchanged if an allocation throws.
        Row copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// A row stores cells only as far as its last one in use. A column inside the grid but beyond that
// end reads as 0, the same as a position outside the grid.
StringGrid::CellRef StringGrid::refAt(int col, int row) const {
    if (!inside(col, row))
        return 0;
    const std::vector<CellRef>& cells = rows_[static_cast<size_t>(row)].cells;
    return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)] : 0;
}

// The position must lie inside the grid; nothing is checked here. The row is lengthened with empty
// cells up to this column. The returned reference points into the row's vector and is lost when
// that vector grows or is trimmed.
StringGrid::CellRef& StringGrid::slotForWrite(int col, int row) {
    std::vector<CellRef>& cells = rows_[static_cast<size_t>(row)].cells;
    const size_t needed = static_cast<size_t>(col) + 1;
    if (needed > cells.size()) {
        // A row is mostly filled from left to right: room for a few cells
        // at once saves the growing by one, never wider than the grid.
        constexpr size_t firstRoom = 16;
        // In a grid of 40 columns the first write at column 2 asks for room for 16 cells, the
        // write at column 16 for 32 and the one at column 32 for 40, where the width of the grid
        // caps the doubling. The cap never falls below needed, because col lies inside the grid.
        if (needed > cells.capacity())
            cells.reserve(
                std::min(cols_.size(), std::max({needed, 2 * cells.capacity(), firstRoom})));
        cells.resize(needed);
    }
    return cells[static_cast<size_t>(col)];
}

// Only empty cells at the end go; one between filled cells keeps its place, since the position in
// the vector is the column. A styled cell without text is not 0 and stops the trimming.
void StringGrid::trimRow(Row& row) {
    while (!row.cells.empty() && row.cells.back() == 0)
        row.cells.pop_back();
    // pop_back keeps the capacity, so a row without cells swaps its memory away.
    if (row.cells.empty())
        std::vector<CellRef>().swap(row.cells);
}

// Writes to exactly this cell, without looking at merges, and says whether the text changed. The
// caller must have checked the position.
bool StringGrid::writeText(int col, int row, const QString& text) {
    // Comparing first also keeps an empty text for a cell beyond the row's end from lengthening
    // the row.
    if (textOf(refAt(col, row)) == text)
        return false;
    putText(slotForWrite(col, row), text);
    if (text.isEmpty())
        trimRow(rows_[static_cast<size_t>(row)]);
    return true;
}

// --- construction ------------------------------------------------------------

StringGrid::StringGrid(int colCount, int rowCount) {
    cols_.resize(static_cast<size_t>(std::max(0, colCount)), Col{defaultColWidth_, false});
    rows_.reserve(static_cast<size_t>(std::max(0, rowCount)));
    for (int r = 0; r < rowCount; ++r)
        rows_.push_back(makeRow());
    clampCurrent();
}

StringGrid::~StringGrid() {
    // Loops over a copy, so that an observer may call removeObserver from gridDestroyed without
    // disturbing the loop.
    const auto observers = observers_;
    for (StringGridObserver* observer : observers)
        observer->gridDestroyed();
}

// Copies the contents but not the observers or the update state: the new grid has nobody watching
// it. Rows and stores, including the free lists, are copied together because the references in the
// rows are indexes into those stores.
StringGrid::StringGrid(const StringGrid& other)
    : rows_(other.rows_), texts_(other.texts_), styled_(other.styled_),
      freeTexts_(other.freeTexts_), freeStyled_(other.freeStyled_), cols_(other.cols_),
      merges_(other.merges_), fixedCols_(other.fixedCols_), fixedRows_(other.fixedRows_),
      defaultColWidth_(other.defaultColWidth_), defaultRowHeight_(other.defaultRowHeight_),
      checkedText_(other.checkedText_), uncheckedText_(other.uncheckedText_),
      ownTexts_(other.ownTexts_), currentCol_(other.currentCol_), currentRow_(other.currentRow_),
      selection_(other.selection_) {}

// Keeps this grid's own observers and sends them one reset, as anything may differ after the
// assignment. A member added to the grid's contents has to be added both here and in the copy
// constructor.
StringGrid& StringGrid::operator=(const StringGrid& other) {
    if (this == &other)
        return *this;
    rows_ = other.rows_;
    texts_ = other.texts_;
    styled_ = other.styled_;
    freeTexts_ = other.freeTexts_;
    freeStyled_ = other.freeStyled_;
    cols_ = other.cols_;
    merges_ = other.merges_;
    fixedCols_ = other.fixedCols_;
    fixedRows_ = other.fixedRows_;
    defaultColWidth_ = other.defaultColWidth_;
    defaultRowHeight_ = other.defaultRowHeight_;
    checkedText_ = other.checkedText_;
    uncheckedText_ = other.uncheckedText_;
    ownTexts_ = other.ownTexts_;
    currentCol_ = other.currentCol_;
    currentRow_ = other.currentRow_;
    selection_ = other.selection_;
    notify([](StringGridObserver& o) { o.gridReset(); });
    return *this;
}

StringGrid::Row StringGrid::makeRow() const {
    Row row;
    row.height = defaultRowHeight_;
    return row;
}

// --- notification -------------------------------------------------------------

template <typename F> void StringGrid::notify(F&& tell) {
    ++changeCount_;
    if (updateDepth_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    // By index: an observer may remove itself while it is told.
    for (size_t i = 0; i < observers_.size(); ++i)
        tell(*observers_[i]);
}

void StringGrid::changedCell(int col, int row) {
    notify([&](StringGridObserver& o) { o.gridCellsChanged(CellRect{col, row, 1, 1}); });
}

void StringGrid::addObserver(StringGridObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void StringGrid::removeObserver(StringGridObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void StringGrid::beginUpdate() {
    ++updateDepth_;
}

// Blocks may be nested and only the outermost end reports: after two begins, the first end lowers
// the depth to 1 and stays silent, the second reaches 0 and sends the reset. A block in which
// nothing changed sends nothing, and an end without a begin is ignored.
void StringGrid::endUpdate() {
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ > 0 || !changedInUpdate_)
        return;
    // Cleared before the observers run, so that an update block opened by one of them starts
    // without this block's changes.
    changedInUpdate_ = false;
    for (size_t i = 0; i < observers_.size(); ++i)
        observers_[i]->gridReset();
}

// --- size ----------------------------------------------------------------------

void StringGrid::setColCount(int count) {
    count = std::max(0, count);
    if (count > colCount())
        insertCols(colCount(), count - colCount());
    else if (count < colCount())
        removeCols(count, colCount() - count);
}

void StringGrid::setRowCount(int count) {
    count = std::max(0, count);
    if (count > rowCount())
        insertRows(rowCount(), count - rowCount());
    else if (count < rowCount())
        removeRows(count, rowCount() - count);
}

// The wanted count is kept as set and limited only on reading. With 3 fixed columns a grid cut to
// 2 columns reports 2, and after growing to 5 it reports 3 again.
int StringGrid::fixedCols() const {
    return std::min(fixedCols_, colCount());
}

int StringGrid::fixedRows() const {
    return std::min(fixedRows_, rowCount());
}

void StringGrid::setFixedCols(int count) {
    count = std::max(0, count);
    if (count == fixedCols_)
        return;
    fixedCols_ = count;
    notify([](StringGridObserver& o) { o.gridFixedChanged(); });
}

void StringGrid::setFixedRows(int count) {
    count = std::max(0, count);
    if (count == fixedRows_)
        return;
    fixedRows_ = count;
    notify([](StringGridObserver& o) { o.gridFixedChanged(); });
}

// --- texts ---------------------------------------------------------------------

StringGrid::CellRef StringGrid::baseRefAt(int col, int row) const {
    if (const MergeSpan* span = spanAt(col, row))
        return refAt(span->col, row - span->dy);
    return refAt(col, row);
}

// Covered cells show the text of their merge's base, unless ownTexts_ is set; then they show what
// they hold themselves. Outside the grid the answer is an empty text.
QString StringGrid::cell(int col, int row) const {
    // Most rows have no merge: one look at the row decides.
    if (!ownTexts_ && inside(col, row) && rows_[static_cast<size_t>(row)].merges)
        return textOf(baseRefAt(col, row));
    return textOf(refAt(col, row));
}

QString StringGrid::ownCell(int col, int row) const {
    return textOf(refAt(col, row));
}

StringGrid::TextExtent StringGrid::ownTextExtent() const {
    // Every entry of the stores belongs to one cell; free ones are empty.
    TextExtent extent;
    // The lengths are those of QString, in UTF-16 units, so a character outside the basic plane
    // counts as two.
    const auto count = [&extent](const QString& text) {
        if (!text.isEmpty()) {
            ++extent.cells;
            extent.chars += text.size();
        }
    };
    for (const QString& text : texts_)
        count(text);
    for (const StyledCell& cell : styled_)
        count(cell.text);
    return extent;
}

// Mirrors cell(): without ownTexts_ a write to a covered cell lands in the base, and the base is
// also the cell reported as changed. Writing the text already there sends no message.
void StringGrid::setCell(int col, int row, const QString& text) {
    if (!inside(col, row))
        return;
    const CellPos base = ownTexts_ ? CellPos{col, row} : baseCell(col, row);
    if (writeText(base.col, base.row, text))
        changedCell(base.col, base.row);
}

void StringGrid::clear() {
    clearCells(CellRect{0, 0, colCount(), rowCount()});
}

void StringGrid::clearRows(int firstRow, int count) {
    clearCells(CellRect{0, firstRow, colCount(), count});
}

// Empties the own texts of the cells in the area after clipping it to the grid. Merges are not
// followed: a covered cell in the area loses its hidden text, while a base outside the area keeps
// what it shows. Extras and merges stay.
void StringGrid::clearCells(const CellRect& cells) {
    const int c0 = std::max(0, cells.col);
    const int r0 = std::max(0, cells.row);
    const int c1 = std::min(colCount() - 1, cells.lastCol());
    const int r1 = std::min(rowCount() - 1, cells.lastRow());
    if (c0 > c1 || r0 > r1)
        return;
    for (int r = r0; r <= r1; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        // Cells beyond the row's stored end are empty already. For columns 1 to 9 in a row that
        // stores 3 cells, end is 3 and only columns 1 and 2 are visited.
        const int end = std::min(c1 + 1, static_cast<int>(row.cells.size()));
        for (int c = c0; c < end; ++c)
            putText(row.cells[static_cast<size_t>(c)], QString());
        // Trimmed after the loop, because shortening the vector earlier would make end wrong.
        trimRow(row);
    }
    // Sent for the whole clipped area, also when its cells were empty before.
    notify([&](StringGridObserver& o) {
        o.gridCellsChanged(CellRect{c0, r0, c1 - c0 + 1, r1 - r0 + 1});
    });
}

// --- sizes -----------------------------------------------------------------------

void StringGrid::setDefaultColWidth(int width) {
    defaultColWidth_ = std::max(0, width);
    for (Col& col : cols_)
        col.width = defaultColWidth_;
    if (colCount() > 0)
        notify([&](StringGridObserver& o) { o.gridColsResized(0, colCount() - 1); });
}

void StringGrid::setDefaultRowHeight(int height) {
    defaultRowHeight_ = std::max(0, height);
    for (Row& row : rows_)
        row.height = defaultRowHeight_;
    if (rowCount() > 0)
        notify([&](StringGridObserver& o) { o.gridRowsResized(0, rowCount() - 1); });
}

int StringGrid::colWidth(int col) const {
    return col >= 0 && col < colCount() ? cols_[static_cast<size_t>(col)].width : 0;
}

int StringGrid::rowHeight(int row) const {
    return row >= 0 && row < rowCount() ? rows_[static_cast<size_t>(row)].height : 0;
}

// The new width is compared after raising negatives to 0, so setting -5 on a column of width 0
// counts as no change and sends nothing.
void StringGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= colCount() || cols_[static_cast<size_t>(col)].width == std::max(0, width))
        return;
    cols_[static_cast<size_t>(col)].width = std::max(0, width);
    notify([&](StringGridObserver& o) { o.gridColsResized(col, col); });
}

void StringGrid::setRowHeight(int row, int height) {
    if (row < 0 || row >= rowCount() ||
        rows_[static_cast<size_t>(row)].height == std::max(0, height))
        return;
    rows_[static_cast<size_t>(row)].height = std::max(0, height);
    notify([&](StringGridObserver& o) { o.gridRowsResized(row, row); });
}

// Only the flag changes; the width is kept and counts again after showCol. Observers get the
// message for a resize, since the space the column takes is what changes.
void StringGrid::hideCol(int col) {
    if (col < 0 || col >= colCount() || cols_[static_cast<size_t>(col)].hidden)
        return;
    cols_[static_cast<size_t>(col)].hidden = true;
    notify([&](StringGridObserver& o) { o.gridColsResized(col, col); });
}

void StringGrid::showCol(int col) {
    if (col < 0 || col >= colCount() || !cols_[static_cast<size_t>(col)].hidden)
        return;
    cols_[static_cast<size_t>(col)].hidden = false;
    notify([&](StringGridObserver& o) { o.gridColsResized(col, col); });
}

void StringGrid::hideRow(int row) {
    if (row < 0 || row >= rowCount() || rows_[static_cast<size_t>(row)].hidden)
        return;
    rows_[static_cast<size_t>(row)].hidden = true;
    notify([&](StringGridObserver& o) { o.gridRowsResized(row, row); });
}

void StringGrid::showRow(int row) {
    if (row < 0 || row >= rowCount() || !rows_[static_cast<size_t>(row)].hidden)
        return;
    rows_[static_cast<size_t>(row)].hidden = false;
    notify([&](StringGridObserver& o) { o.gridRowsResized(row, row); });
}

bool StringGrid::isColHidden(int col) const {
    return col >= 0 && col < colCount() && cols_[static_cast<size_t>(col)].hidden;
}

bool StringGrid::isRowHidden(int row) const {
    return row >= 0 && row < rowCount() && rows_[static_cast<size_t>(row)].hidden;
}

// A column of width 0 is not visible either, even though isColHidden says false for it.
bool StringGrid::isColVisible(int col) const {
    return col >= 0 && col < colCount() && !cols_[static_cast<size_t>(col)].hidden &&
           cols_[static_cast<size_t>(col)].width > 0;
}

bool StringGrid::isRowVisible(int row) const {
    return row >= 0 && row < rowCount() && !rows_[static_cast<size_t>(row)].hidden &&
           rows_[static_cast<size_t>(row)].height > 0;
}

// --- merges ------------------------------------------------------------------------

const StringGrid::MergeSpan* StringGrid::spanAt(int col, int row) const {
    if (!inside(col, row))
        return nullptr;
    if (const auto& spans = rows_[static_cast<size_t>(row)].merges)
        for (const MergeSpan& span : *spans)
            if (col >= span.col && col < span.col + span.cols)
                return &span;
    return nullptr;
}

// Writes a merge into its rows as marks. A merge at column 2, row 4 of 3 columns by 2 rows gives
// row 4 a mark {2, 3, 0} and row 5 a mark {2, 3, 1}; cell (3, 5) then finds its base at column 2,
// row 5 - 1 = 4.
void StringGrid::stamp(const CellRect& merge) {
    unstamp(merge); // what a reshaped merge left in its rows
    for (int r = merge.row; r <= merge.lastRow(); ++r) {
        auto& spans = rows_[static_cast<size_t>(r)].merges;
        if (!spans)
            spans = std::make_unique<std::vector<MergeSpan>>();
        spans->push_back(MergeSpan{merge.col, merge.cols, r - merge.row});
    }
}

// Needs the rectangle to fit the rows as they are now. After rows or columns have moved, the old
// coordinates would erase marks of other merges or miss their own.
void StringGrid::unstamp(const CellRect& merge) {
    // Merges never overlap: what meets the block in its rows is its own.
    for (int r = merge.row; r <= merge.lastRow(); ++r) {
        auto& spans = rows_[static_cast<size_t>(r)].merges;
        if (!spans)
            continue;
        std::erase_if(*spans, [&](const MergeSpan& span) {
            return span.col <= merge.lastCol() && merge.col < span.col + span.cols;
        });
        // A row without marks goes back to a null pointer, which is what cell() tests to skip the
        // search.
        if (spans->empty())
            spans.reset();
    }
}

// Rebuilds the marks of the whole grid from merges_, for changes that make the column numbers in
// the marks wrong.
void StringGrid::restampAll() {
    for (Row& row : rows_)
        row.merges.reset();
    for (const CellRect& merge : merges_)
        stamp(merge);
}

// Asks the marks first, so an unmerged cell costs no walk through the list. The base identifies
// the merge, because no two merges share one.
int StringGrid::mergeIndexAt(int col, int row) const {
    if (!isMerged(col, row))
        return -1;
    const CellPos base = baseCell(col, row);
    for (size_t i = 0; i < merges_.size(); ++i)
        if (merges_[i].col == base.col && merges_[i].row == base.row)
            return static_cast<int>(i);
    return -1;
}

void StringGrid::splitOverlapping(const CellRect& area) {
    // Most merges are made where there is none yet (a work package's row on
    // opening): the cells' own marks say so without a look at every merge,
    // which would make a grid of many merges quadratic to build.
    bool anyMerged = false;
    for (int r = area.row; r <= area.lastRow() && !anyMerged; ++r)
        for (int c = area.col; c <= area.lastCol() && !anyMerged; ++c)
            anyMerged = isMerged(c, r);
    if (!anyMerged)
        return;
    // From back to front, so that erasing an entry doesn't shift the ones still to be looked at.
    for (size_t i = merges_.size(); i-- > 0;) {
        if (merges_[i].intersects(area)) {
            // A copy, because the entry is erased before the observers get its rectangle.
            const CellRect split = merges_[i];
            unstamp(split);
            merges_.erase(merges_.begin() + static_cast<std::ptrdiff_t>(i));
            notify([&](StringGridObserver& o) { o.gridCellsSplit(split); });
        }
    }
}

// The block is cut to fit the grid, and older merges it touches are split as a whole, not trimmed.
// Texts of covered cells are left in place and show again after a split.
void StringGrid::mergeCells(int col, int row, int cols, int rows) {
    if (!inside(col, row) || cols < 1 || rows < 1)
        return;
    const CellRect merge{col, row, std::min(cols, colCount() - col),
                         std::min(rows, rowCount() - row)};
    // Comes before the test for a single cell: merging 1 by 1 inside an existing merge therefore
    // splits that merge. It also has to come before the new block is added, or it would split that
    // one too.
    splitOverlapping(merge);
    if (merge.cols * merge.rows == 1)
        return;
    merges_.push_back(merge);
    stamp(merge);
    notify([&](StringGridObserver& o) { o.gridCellsMerged(merge); });
}

void StringGrid::splitCells(int col, int row) {
    const int index = mergeIndexAt(col, row);
    if (index < 0)
        return;
    const CellRect split = merges_[static_cast<size_t>(index)];
    unstamp(split);
    merges_.erase(merges_.begin() + index);
    notify([&](StringGridObserver& o) { o.gridCellsSplit(split); });
}

void StringGrid::splitAllCells() {
    if (merges_.empty())
        return;
    // Marks are removed while merges_ still says where they are; the list is emptied afterwards.
    for (const CellRect& merge : merges_)
        unstamp(merge);
    merges_.clear();
    notify([](StringGridObserver& o) { o.gridMergesChanged(); });
}

bool StringGrid::isMerged(int col, int row) const {
    return spanAt(col, row) != nullptr;
}

bool StringGrid::isMergeBase(int col, int row) const {
    const MergeSpan* span = spanAt(col, row);
    return span && span->col == col && span->dy == 0;
}

CellPos StringGrid::baseCell(int col, int row) const {
    if (const MergeSpan* span = spanAt(col, row))
        return CellPos{span->col, row - span->dy};
    return CellPos{col, row};
}

// A cell without a merge gives a block of one cell at the same position, so the caller needs no
// separate case.
CellRect StringGrid::mergeAt(int col, int row) const {
    const int index = mergeIndexAt(col, row);
    return index >= 0 ? merges_[static_cast<size_t>(index)] : CellRect{col, row, 1, 1};
}

// --- structure ---------------------------------------------------------------------

bool StringGrid::adjustMergesForInsert(bool rowsAxis, int at, int count) {
    // Rows or columns appended lie behind every merge: a grid filled row by
    // row is not looked through once per row.
    if (at + count == (rowsAxis ? rowCount() : colCount()))
        return false;
    bool any = false;
    for (CellRect& merge : merges_) {
        int& start = rowsAxis ? merge.row : merge.col;
        int& length = rowsAxis ? merge.rows : merge.cols;
        if (start >= at) {
            // The marks travel inside the rows and hold dy, a distance to the base, not a row
            // number. So a merge that only shifts down needs no new marks.
            start += count; // rows move with their part of the merge
            any = true;
        } else if (start + length - 1 >= at) {
            length += count; // inserted inside: the merge takes the new cells in
            // The new rows have no marks yet, and those below the gap are now farther from the
            // base.
            if (rowsAxis)
                stamp(merge);
            any = true;
        }
    }
    // A row's parts of merges name their columns: those moved.
    if (!rowsAxis && any)
        restampAll();
    return any;
}

template <typename Erase>
bool StringGrid::removeFromMerges(bool rowsAxis, int at, int count, Erase&& erase) {
    const int end = at + count; // first index behind the removed ones
    std::vector<CellRect> kept;
    std::vector<size_t> restamp;
    std::vector<CellRect> dissolved;
    bool any = false;
    for (CellRect merge : merges_) {
        int start = rowsAxis ? merge.row : merge.col;
        int length = rowsAxis ? merge.rows : merge.cols;
        const int last = start + length - 1;
        // Lies wholly before the removed part, so neither its position nor its marks change.
        if (last < at) {
            kept.push_back(merge);
            continue;
        }
        any = true;
        bool reshaped = false;
        if (start >= end) {
            start -= count;
        } else {
            // Removing rows 3 to 5 (at 3, end 6) from a merge on rows 4 to 8: overlap is 5 - 4 + 1
            // = 2, so 3 rows remain. The base in row 4 goes, its contents move to old row 6, and
            // the merge starts at 3, which is where old row 6 ends up.
            const int overlap = std::min(last, end - 1) - std::max(start, at) + 1;
            length -= overlap;
            if (length == 0)
                continue; // went with its cells
            if (start >= at) {
                // The base goes: the first cell that stays becomes the base and
                // takes over what the merge shows.
                const CellRef moved = copyOf(refAt(merge.col, merge.row));
                CellRef& to = slotForWrite(rowsAxis ? merge.col : end, rowsAxis ? end : merge.row);
                // What the new base held under the merge is released first; overwriting it would
                // leave its entry in the store with no cell pointing to it.
                release(std::exchange(to, moved));
                start = at;
            }
            reshaped = true;
        }
        (rowsAxis ? merge.row : merge.col) = start;
        (rowsAxis ? merge.rows : merge.cols) = length;
        // A merge cut down to one cell is no merge any more. It leaves the list, and its leftover
        // mark is taken out after the erasing.
        if (merge.cols * merge.rows == 1) {
            dissolved.push_back(merge);
            continue;
        }
        if (reshaped)
            restamp.push_back(kept.size());
        kept.push_back(merge);
    }
    erase();
    merges_ = std::move(kept);
    if (!rowsAxis) {
        // A row's parts of merges name their columns: those moved.
        if (any)
            restampAll();
        return any;
    }
    // Only merges that lost rows need new dy values. Those that merely moved up kept valid marks
    // in their rows.
    for (size_t index : restamp)
        stamp(merges_[index]);
    for (const CellRect& cell : dissolved)
        unstamp(cell);
    return any;
}

// A row equal to the row count appends; positions beyond it are ignored. New rows get the default
// height and no cells.
void StringGrid::insertRows(int row, int count) {
    if (row < 0 || row > rowCount() || count <= 0)
        return;
    std::vector<Row> fresh;
    fresh.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        fresh.push_back(makeRow());
    rows_.insert(rows_.begin() + row, std::make_move_iterator(fresh.begin()),
                 std::make_move_iterator(fresh.end()));
    const bool mergesMoved = adjustMergesForInsert(true, row, count);
    // Observers hear about the rows first and about the merges second, when both are already up to
    // date in the grid.
    notify([&](StringGridObserver& o) { o.gridRowsInserted(row, count); });
    if (mergesMoved)
        notify([](StringGridObserver& o) { o.gridMergesChanged(); });
}

// A count reaching past the end is cut to the rows that exist.
void StringGrid::removeRows(int row, int count) {
    if (row < 0 || row >= rowCount() || count <= 0)
        return;
    count = std::min(count, rowCount() - row);
    const bool mergesMoved = removeFromMerges(true, row, count, [&] {
        const auto first = rows_.begin() + row;
        const auto last = first + count;
        // References are plain numbers, so erasing a row would not free its entries; they have to
        // be released by hand first.
        for (auto it = first; it != last; ++it)
            for (CellRef ref : it->cells)
                release(ref);
        rows_.erase(first, last);
    });
    clampCurrent();
    notify([&](StringGridObserver& o) { o.gridRowsRemoved(row, count); });
    if (mergesMoved)
        notify([](StringGridObserver& o) { o.gridMergesChanged(); });
}

void StringGrid::insertCols(int col, int count) {
    if (col < 0 || col > colCount() || count <= 0)
        return;
    cols_.insert(cols_.begin() + col, static_cast<size_t>(count), Col{defaultColWidth_, false});
    // Rows that end at or before the new columns need no change, as missing cells already read as
    // empty. In a row that stores 3 cells, inserting at 1 shifts two of them; inserting at 3
    // leaves the row alone.
    for (Row& row : rows_)
        if (static_cast<size_t>(col) < row.cells.size())
            row.cells.insert(row.cells.begin() + col, static_cast<size_t>(count), CellRef(0));
    const bool mergesMoved = adjustMergesForInsert(false, col, count);
    notify([&](StringGridObserver& o) { o.gridColsInserted(col, count); });
    if (mergesMoved)
        notify([](StringGridObserver& o) { o.gridMergesChanged(); });
}

void StringGrid::removeCols(int col, int count) {
    if (col < 0 || col >= colCount() || count <= 0)
        return;
    count = std::min(count, colCount() - col);
    const bool mergesMoved = removeFromMerges(false, col, count, [&] {
        cols_.erase(cols_.begin() + col, cols_.begin() + col + count);
        for (Row& row : rows_) {
            // Both ends are cut to what the row stores. Removing columns 2 to 6 from a row with 4
            // stored cells releases and erases only cells 2 and 3; a row with 2 cells gives an
            // empty range.
            const auto first =
                row.cells.begin() + std::min<std::ptrdiff_t>(col, std::ssize(row.cells));
            const auto last =
                row.cells.begin() + std::min<std::ptrdiff_t>(col + count, std::ssize(row.cells));
            std::for_each(first, last, [this](CellRef ref) { release(ref); });
            row.cells.erase(first, last);
        }
    });
    clampCurrent();
    notify([&](StringGridObserver& o) { o.gridColsRemoved(col, count); });
    if (mergesMoved)
        notify([](StringGridObserver& o) { o.gridMergesChanged(); });
}

// Moving single rows would tear a merge of several rows apart, so these are split before a
// reorder. One-row merges stay. No message is sent here: the caller passes the result to
// reorderRows, which reports it together with the move.
bool StringGrid::splitMultiRowMerges(int firstRow, int lastRow) {
    bool any = false;
    for (size_t i = merges_.size(); i-- > 0;) {
        const CellRect& merge = merges_[i];
        if (merge.rows > 1 && merge.row <= lastRow && merge.lastRow() >= firstRow) {
            // The marks go first, as merge refers to the list entry that the next line erases.
            unstamp(merge);
            merges_.erase(merges_.begin() + static_cast<std::ptrdiff_t>(i));
            any = true;
        }
    }
    return any;
}

// The order must hold each offset from 0 to n - 1 exactly once, since rows are moved out of their
// old places. Merges of several rows must have been split already. Sizes, hidden flags and marks
// move with their row.
void StringGrid::reorderRows(int first, const std::vector<int>& order, bool mergesSplit) {
    // order[i]: the old offset (from first) of the row that goes to offset i.
    const int n = static_cast<int>(order.size());
    std::vector<Row> moved;
    moved.reserve(order.size());
    for (int old : order)
        moved.push_back(std::move(rows_[static_cast<size_t>(first + old)]));
    std::move(moved.begin(), moved.end(), rows_.begin() + first);

    bool mergesMoved = mergesSplit;
    // Turns the order around, from old offset to new. With first 5 and order {2, 0, 1}, newOffset
    // is {1, 2, 0}: a merge on row 7 has old offset 2 and goes to row 5.
    std::vector<int> newOffset(order.size());
    for (int i = 0; i < n; ++i)
        newOffset[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
    for (CellRect& merge : merges_) {
        if (merge.row >= first && merge.row < first + n) {
            const int row = first + newOffset[static_cast<size_t>(merge.row - first)];
            mergesMoved = mergesMoved || row != merge.row;
            merge.row = row; // one-row merges only: its cells moved with the row
        }
    }
    notify([&](StringGridObserver& o) { o.gridCellsChanged(CellRect{0, first, colCount(), n}); });
    // Heights and hidden flags moved along with the rows, so the sizes in this range may differ
    // too.
    notify([&](StringGridObserver& o) { o.gridRowsResized(first, first + n - 1); });
    if (mergesMoved)
        notify([](StringGridObserver& o) { o.gridMergesChanged(); });
}

// Sorts by the shown text in one column. Negative bounds mean from the first row that is not fixed
// to the last row. Keys are worked out once per row and sorted in place of the rows, which then
// move in one go. Rows with equal keys keep their order in both directions.
void StringGrid::sortRows(int col, const SortOptions& options, int firstRow, int lastRow) {
    const int first = firstRow < 0 ? fixedRows() : firstRow;
    const int last = lastRow < 0 ? rowCount() - 1 : std::min(lastRow, rowCount() - 1);
    if (col < 0 || col >= colCount() || first < 0 || last - first < 1)
        return;
    // Done before the keys are read, so that rows formerly under a merge are sorted by their own
    // text.
    const bool mergesSplit = splitMultiRowMerges(first, last);

    // Classes order the kinds of value before the values themselves: blanks,
    // then (numbers only) texts that are not numbers, then the values.
    enum Class { Blank = 0, NotANumber = 1, Value = 2 };
    struct Key {
        int klass;
        double number;
        int offset;
    };
    // Dutch collation without regard to case. Numeric mode compares digits by value, so "Item 9"
    // comes before "Item 10".
    QCollator collator(QLocale(QLocale::Dutch, QLocale::Netherlands));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    const int n = last - first + 1;
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(n));
    std::vector<QCollatorSortKey> textKeys;
    if (options.as == SortAs::Text)
        textKeys.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QString text = cell(col, first + i);
        Key key{Blank, 0.0, i};
        if (!text.trimmed().isEmpty()) {
            if (options.as == SortAs::Number) {
                const std::optional<double> number = parseGridNumber(text);
                key.klass = number ? Value : NotANumber;
                key.number = number.value_or(0.0);
            } else {
                key.klass = Value;
            }
        }
        // Blanks get a key as well, though it is never compared: textKeys is looked up by offset
        // and needs one entry per row, in row order.
        if (options.as == SortAs::Text)
            textKeys.push_back(collator.sortKey(key.klass == Value ? text : QString()));
        keys.push_back(key);
    }

    // Gives a negative, zero or positive result for ascending order. Blanks are equal among
    // themselves, and so are texts that are not numbers, so each group keeps its order.
    const auto compare = [&](const Key& a, const Key& b) {
        if (a.klass != b.klass)
            return a.klass < b.klass ? -1 : 1;
        if (a.klass != Value)
            return 0;
        if (options.as == SortAs::Number)
            return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
        return textKeys[static_cast<size_t>(a.offset)].compare(
            textKeys[static_cast<size_t>(b.offset)]);
    };
    // With blanks last they are set apart behind sortEnd and left out of the sorting, whatever the
    // direction. Otherwise they take part as the lowest class: first when ascending, last when
    // descending.
    auto sortEnd = keys.end();
    if (options.blanks == BlankCells::Last)
        sortEnd = std::stable_partition(keys.begin(), keys.end(),
                                        [](const Key& k) { return k.klass != Blank; });
    if (options.order == SortOrder::Ascending)
        std::stable_sort(keys.begin(), sortEnd,
                         [&](const Key& a, const Key& b) { return compare(a, b) < 0; });
    else
        std::stable_sort(keys.begin(), sortEnd,
                         [&](const Key& a, const Key& b) { return compare(a, b) > 0; });

    std::vector<int> order;
    order.reserve(keys.size());
    for (const Key& key : keys)
        order.push_back(key.offset);
    reorderRows(first, order, mergesSplit);
}

// The row ends up at index to, and the rows between shift one place to fill the gap.
void StringGrid::moveRow(int from, int to) {
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to)
        return;
    const int first = std::min(from, to);
    const int last = std::max(from, to);
    const bool mergesSplit = splitMultiRowMerges(first, last);
    std::vector<int> order;
    order.reserve(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i)
        order.push_back(i - first);
    // From 2 to 5 the order {0, 1, 2, 3} becomes {1, 2, 3, 0}, and the first row goes last. From 5
    // to 2 the reversed rotation gives {3, 0, 1, 2}.
    if (from < to)
        std::rotate(order.begin(), order.begin() + 1, order.end());
    else
        std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
    reorderRows(first, order, mergesSplit);
}

// --- current cell -----------------------------------------------------------------

void StringGrid::setCurrentCell(int col, int row) {
    if (!inside(col, row))
        return;
    const CellRect single{col, row, 1, 1};
    if (currentCol_ == col && currentRow_ == row && selection_ == single)
        return;
    currentCol_ = col;
    currentRow_ = row;
    selection_ = single;
    // Doesn't go through notify(): the change count covers the contents of the grid and is left
    // alone here. An open update block still turns the change into its reset.
    if (updateDepth_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    for (size_t i = 0; i < observers_.size(); ++i)
        observers_[i]->gridCurrentChanged();
}

// Leaves the current cell where it is and takes the rectangle as given, without fitting it to the
// grid.
void StringGrid::setSelection(const CellRect& cells) {
    if (selection_ == cells)
        return;
    selection_ = cells;
    if (updateDepth_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    for (size_t i = 0; i < observers_.size(); ++i)
        observers_[i]->gridCurrentChanged();
}

// Brings the current cell and the selection back inside after the grid has shrunk. It sends no
// message of its own; the removal that follows it reports the change.
void StringGrid::clampCurrent() {
    // The inner max keeps the upper bound at 0 in a grid without columns, where std::clamp would
    // otherwise get bounds in the wrong order.
    currentCol_ = std::clamp(currentCol_, 0, std::max(0, colCount() - 1));
    currentRow_ = std::clamp(currentRow_, 0, std::max(0, rowCount() - 1));
    const int lastCol = std::min(selection_.lastCol(), colCount() - 1);
    const int lastRow = std::min(selection_.lastRow(), rowCount() - 1);
    // A selection on columns 3 to 6 in a grid cut to 5 columns becomes columns 3 to 4. Cut to 3
    // columns, nothing of it is left, and the current cell becomes the selection.
    if (selection_.col > lastCol || selection_.row > lastRow)
        selection_ = CellRect{currentCol_, currentRow_, 1, 1};
    else
        selection_ = CellRect{selection_.col, selection_.row, lastCol - selection_.col + 1,
                              lastRow - selection_.row + 1};
}

} // namespace platform
