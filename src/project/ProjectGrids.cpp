/*
 * Makes, drops and edits the grids of a project along with the list of tab captions, and applies
 * row changes to all grids at the same place. Grids and tabs are two separate lists joined only by
 * text, the caption and the grid's tab-name cell, so both must change together. A new row gets its
 * place from the first grid, is inserted in each grid with numbers from that grid's own header
 * counters, and is followed by a fresh spare row at the bottom. When grids or tabs are added or
 * dropped, both lists are brought up to date before the signals go out.
 */
#include "project/ProjectGrids.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/RowCodes.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace project {

using namespace layout;
using Rules = ProjectGridRules;

namespace {

// Divides as double and rounds up, so that a part of a column or row counts as a whole one: 7 by 2
// gives 4, where integer division gives 3.
int ceilDiv(int numerator, int denominator) {
    return static_cast<int>(std::ceil(static_cast<double>(numerator) / denominator));
}

} // namespace

ProjectGrids::ProjectGrids(QSize screenSize, QObject* parent)
    : QObject(parent), screenSize_(screenSize) {}

ProjectGrids::~ProjectGrids() = default;

// The entries own the grids. The pointers survive growth and shrinking of the entry list, because
// each grid lives behind its own unique_ptr; they end when that grid is dropped.
std::vector<ProjectGrids::Grid*> ProjectGrids::grids() const {
    std::vector<Grid*> list;
    list.reserve(grids_.size());
    for (const Entry& entry : grids_)
        list.push_back(entry.grid.get());
    return list;
}

// Compares addresses, not contents; a grid that is not in the list gives an empty name.
QString ProjectGrids::componentName(const Grid& grid) const {
    for (const Entry& entry : grids_)
        if (entry.grid.get() == &grid)
            return entry.name;
    return {};
}

ProjectGrids::Grid* ProjectGrids::findByTabName(const QString& tabName) const {
    // When two grids carry the same name, the one made first is found.
    for (const Entry& entry : grids_)
        if (entry.grid->cell(1, RowTabName) == tabName)
            return entry.grid.get();
    return nullptr;
}

ProjectGrids::Grid* ProjectGrids::get_tempgrid() const {
    if (currentTab_ < 0 || currentTab_ >= tabs_.size())
        return nullptr;
    return findByTabName(tabs_.at(currentTab_));
}

// --- making and dropping grids --------------------------------------------------------

ProjectGrids::Grid& ProjectGrids::grid_aanmaken(const QString& name) {
    // One name gives exactly one grid, so front() is there to take.
    return *grids_aanmaken({name}, {}).front();
}

std::vector<ProjectGrids::Grid*> ProjectGrids::grids_aanmaken(const QStringList& names,
                                                              const FillMade& fill) {
    return addGrids(names, Made::New, fill);
}

std::vector<ProjectGrids::Grid*> ProjectGrids::addStoredGrids(const QStringList& names,
                                                              const FillMade& fill) {
    return addGrids(names, Made::Stored, fill);
}

std::vector<ProjectGrids::Grid*> ProjectGrids::addGrids(const QStringList& names, Made made,
                                                        const FillMade& fill) {
    std::vector<Grid*> added;
    // Without names nothing changes: the current tab stays and no signal is sent.
    if (names.isEmpty())
        return added;
    added.reserve(static_cast<size_t>(names.size()));
    // The component name is "g" and the number of grids there will be; after
    // a tab was dropped that name may be taken, so count on to a free one.
    QSet<QString> taken;
    for (const Entry& entry : grids_)
        taken.insert(entry.name);
    // The count goes up with every try, so names within one batch differ without being added to
    // the taken ones. With g1 and g3 present it starts at 3, finds g3 taken and gives g4.
    int nextName = count() + 1;
    // Asked once for the whole batch and counted on from there; stored grids carry 0 until fill
    // writes their own number.
    int number = made == Made::New ? nextGridNumber() : 0;
    for (const QString& name : names) {
        QString component;
        do
            component = QStringLiteral("g%1").arg(nextName++);
        while (taken.contains(component));
        Entry entry{std::make_unique<Grid>(), component};
        Grid& grid = *entry.grid;
        {
            Grid::UpdateBlock block(grid);
            shapeNewGrid(grid, name, number);
            if (made == Made::New) {
                // Grids of the same batch count as well: with three names in an empty project the
                // first gets the rows of the screen and the other two copy it.
                if (grids_.empty())
                    fillFirstGrid(grid);
                else
                    copyRowsOfFirst(grid);
            }
            grid.setCurrentCell(std::min(FirstAttachmentCol, grid.colCount() - 1), FirstDataRow);
        }
        // Remembers the number just used and moves on to the next: after grid 4, lastGridNumber_
        // is 4 and number is 5.
        if (made == Made::New)
            lastGridNumber_ = number++;
        // The pointer stays good after the entry is moved into the list, since only the unique_ptr
        // moves and not the grid.
        added.push_back(&grid);
        grids_.push_back(std::move(entry));
        tabs_.append(name);
    }
    currentTab_ = static_cast<int>(tabs_.size()) - 1;
    // Runs when the function is left, also by an exception from fill. The grids and tabs are in
    // the lists by then, so the listeners must hear of them either way.
    const auto tell = qScopeGuard([this] {
        emit gridsChanged();
        emit tabsChanged();
        emit currentTabChanged();
    });
    if (fill)
        fill(added);
    return added;
}

int ProjectGrids::newGridCols() const {
    // The column count comes from the screen width at the grid's initial
    // column width, before the real widths are set: 46 columns on a screen
    // 1920 pixels wide.
    return std::max(FixedCols + 1,
                    ceilDiv(screenSize_.width() - 4 * InitialColWidth, InitialColWidth) + 20);
}

// Leaves at least one data row, however low the screen is.
int ProjectGrids::newFirstGridRows() const {
    return std::max(FirstDataRow + 1,
                    ceilDiv(screenSize_.height() - HeaderHeight, DefaultRowHeight) + FirstDataRow);
}

// Sets up what new and stored grids have in common. The row count set here is provisional: a new
// grid gets its real one from fillFirstGrid or copyRowsOfFirst.
void ProjectGrids::shapeNewGrid(Grid& grid, const QString& name, int gridNumber) const {
    const int cols = newGridCols();
    // Cells under a merge stay addressable: a work package's description is
    // shown across columns 6 to 16 while columns 8 to 15 keep their values.
    grid.setMergedTexts(Grid::MergedTexts::Own);
    grid.setColCount(cols);
    grid.setRowCount(FirstDataRow + 2);

    grid.setDefaultColWidth(AttachmentColWidth);
    for (int col = 0; col < FixedCols; ++col)
        grid.setColWidth(col, FixedColWidths[static_cast<size_t>(col)]);
    grid.setFixedCols(FixedCols);
    for (int col = FirstAttachmentCol; col < cols; ++col)
        grid.setCell(col, RowAttachmentNumber, QString::number(col - 9));
    // The counter starts at the number of the last column, so that voeg_gridkol_toe counts on
    // without a gap: with 46 columns, column 45 has number 36 and the next column, 46, gets 37.
    grid.setCell(1, RowColumnCounter, grid.cell(cols - 1, RowAttachmentNumber));

    grid.setDefaultRowHeight(DefaultRowHeight);
    // These rows are hidden but still hold data, among it the tab name and the counters for
    // columns and spare rows.
    for (int row = 0; row < 5; ++row)
        grid.setRowHeight(row, 0);
    grid.setRowHeight(9, IconRowHeight);
    grid.setFixedRows(FixedRows);

    grid.mergeCells(HeaderBlockCol, HeaderBlockRow, HeaderBlockCols, HeaderBlockRows);
    grid.setCell(1, RowShownName, name);
    grid.setCell(0, RowColumnCounter, QStringLiteral("uniek kolno"));
    // Must equal the caption that addGrids puts in the tab list, since findByTabName compares the
    // two.
    grid.setCell(1, RowTabName, name);
    grid.setCell(1, RowGridNumber, QString::number(gridNumber));
}

// Numbers the groups from 0 and leaves the highest number in the counter. With 50 rows, rows 10 to
// 49 get 0 to 39, the counter holds 39 and the next spare row gets 40. The sequence counter stays
// empty, which counts as 0, so the first sequence number given out is 1.
void ProjectGrids::fillFirstGrid(Grid& grid) const {
    const int rows = newFirstGridRows();
    grid.setRowCount(rows);
    for (int row = FirstDataRow; row < rows; ++row)
        grid.setCell(ColGroup, row, QString::number(row - FirstDataRow));
    grid.setCell(0, RowUniqueCounter, QStringLiteral("uniek rowno"));
    grid.setCell(1, RowUniqueCounter, grid.cell(ColGroup, rows - 1));
}

// Needs a first grid in the list; the grid being filled is not in it yet.
void ProjectGrids::copyRowsOfFirst(Grid& grid) const {
    const Grid& from = first();
    grid.setRowCount(from.rowCount());
    for (int row = FirstDataRow; row < from.rowCount(); ++row) {
        if (Rules::code(from, row).isEmpty()) {
            // Work-package and spare rows: what describes the row. The "b"
            // mark belongs to the first grid's tab, not to this one; the
            // collapse state and the row's height come along so that the new
            // tab shows the same tree as the others.
            for (int col = 0; col <= ColMailText; ++col) {
                const QString text = from.ownCell(col, row);
                if (col == ColAttachments && text == AllOfTab)
                    continue;
                grid.setCell(col, row, text);
            }
            grid.setCell(ColState, row, from.ownCell(ColState, row));
        } else {
            for (int col = 0; col < FixedCols; ++col)
                grid.setCell(col, row, from.ownCell(col, row));
        }
        // A hidden row has height 0, so copying the height also keeps it hidden in the new tab.
        if (from.rowHeight(row) != grid.rowHeight(row))
            grid.setRowHeight(row, from.rowHeight(row));
    }
    // Only merges that lie wholly in the fixed columns of the data rows are taken over; the
    // header's merge was already made by shapeNewGrid.
    for (const platform::CellRect& merge : from.merges())
        if (merge.row >= FirstDataRow && merge.lastCol() < FixedCols)
            grid.mergeCells(merge.col, merge.row, merge.cols, merge.rows);
    grid.setCell(0, RowUniqueCounter, QStringLiteral("uniek rowno"));
    // With the same counters as the first grid, later inserts give a row the same numbers in every
    // tab.
    grid.setCell(1, RowUniqueCounter, from.cell(1, RowUniqueCounter));
    grid.setCell(1, RowSequenceCounter, from.cell(1, RowSequenceCounter));
}

// The last number given out counts too, so a dropped grid's number is not given again while the
// project is open: after grids 1 to 3, with 3 dropped, the next is 4.
int ProjectGrids::nextGridNumber() const {
    // Attachment references carry the grid number, so it must be new in the
    // project: an opened project's grids carry their stored numbers, which
    // may lie above the count of grids made since it was opened.
    qint64 highest = lastGridNumber_;
    for (const Entry& entry : grids_)
        highest = std::max(highest, Rules::counter(*entry.grid, RowGridNumber));
    return static_cast<int>(highest) + 1;
}

void ProjectGrids::removeGrid(Grid& grid) {
    const auto it = std::find_if(grids_.begin(), grids_.end(),
                                 [&](const Entry& entry) { return entry.grid.get() == &grid; });
    if (it == grids_.end())
        return;
    // The caption is looked up while the grid is still in the list. With no tab of that name only
    // the grid goes, and the tabs stay as they are.
    const int tab = static_cast<int>(tabs_.indexOf(grid.cell(1, RowTabName)));
    // Keeps the grid alive past the erase, so that the reference passed in and the pointers held
    // by listeners stay valid while the signals run.
    std::unique_ptr<Grid> dropped = std::move(it->grid);
    grids_.erase(it);
    if (tab >= 0) {
        tabs_.removeAt(tab);
        // With tabs A, B and C and C current, dropping A moves the index from 2 to 1, still C.
        // Dropping C itself also gives 1, now B. Dropping the current tab from the middle keeps
        // the index, so the next tab takes its place, and dropping the only tab gives -1.
        if (currentTab_ > tab || currentTab_ >= tabs_.size())
            --currentTab_;
    }
    emit gridsChanged();
    emit tabsChanged();
    emit currentTabChanged();
    // Dropped last, after every listener let go of it.
    dropped.reset();
}

void ProjectGrids::renameTab(Grid& grid, const QString& name) {
    // The tab must be found by the old name, before the cell is overwritten.
    const qsizetype tab = tabs_.indexOf(grid.cell(1, RowTabName));
    grid.setCell(1, RowTabName, name);
    if (tab >= 0)
        tabs_[tab] = name;
    emit tabsChanged();
}

void ProjectGrids::clear() {
    // The grids are held here until the signals have been sent: listeners already see an empty
    // project, while pointers they still hold remain valid until the end.
    std::vector<Entry> dropped = std::move(grids_);
    grids_.clear();
    tabs_.clear();
    currentTab_ = -1;
    // The numbering of the next project starts at 1 again.
    lastGridNumber_ = 0;
    emit gridsChanged();
    emit tabsChanged();
    emit currentTabChanged();
    dropped.clear();
}

// --- how big the project is ------------------------------------------------------------

GridsSize ProjectGrids::sizeAfter(const Growth& growth) const {
    // Rows are the largest count of any grid, as rows are shared by all, while columns add up over
    // the grids. Two grids of 100 rows and 46 columns with one row added give 101 rows and 92
    // columns.
    GridsSize size;
    size.grids = count() + qint64(growth.grids);
    // Opened, a grid is never smaller than its fixed part and a data row;
    // the grids made first get the rows of the screen.
    qint64 rows = isEmpty() && growth.grids > 0 ? newFirstGridRows() : 0;
    for (const Entry& entry : grids_) {
        rows = std::max<qint64>(rows, std::max(entry.grid->rowCount(), FirstDataRow + 1));
        size.cols += std::max(entry.grid->colCount(), FixedCols);
    }
    size.rows = rows + growth.rows;
    // Widened before multiplying, so that a large number of grids does not overflow an int.
    size.cols += qint64(growth.grids) * newGridCols() + growth.cols;
    return size;
}

QString ProjectGrids::growthRefusal(const Growth& growth) const {
    // There is no default case, so a compiler can warn when a new bound is not handled here.
    // CellsBeyondText is no refusal: the size asked about leaves text out.
    switch (boundPassed(sizeAfter(growth))) {
    case SizeBound::Tabs:
        return QStringLiteral("Een project kan niet meer dan 1.000 bijlagentabs hebben");
    case SizeBound::Cells:
        return QStringLiteral("Een project kan niet meer dan 20 miljoen cellen hebben (de regels "
                              "maal de kolommen van alle tabs samen): met deze toevoeging zou "
                              "het project niet meer geopend kunnen worden. Er is niets "
                              "toegevoegd.");
    case SizeBound::None:
    case SizeBound::CellsBeyondText:
        break;
    }
    return {};
}

// --- tabs ---------------------------------------------------------------------------

QString ProjectGrids::currentTabCaption() const {
    return currentTab_ >= 0 && currentTab_ < tabs_.size() ? tabs_.at(currentTab_) : QString();
}

void ProjectGrids::setCurrentTab(int index) {
    // Choosing the tab that is already current sends nothing, so a listener that hands the same
    // index back does not start a loop.
    if (index < 0 || index >= tabs_.size() || index == currentTab_)
        return;
    currentTab_ = index;
    emit currentTabChanged();
}

// The index of the current tab shifts when another tab passes over it. With A, B, C, D and B
// current at 1, moving A to 2 gives B, C, A, D and index 0; moving D to 0 instead gives D, A, B, C
// and index 2. Only tabsChanged is sent, since the same tab stays current.
void ProjectGrids::moveTab(int from, int to) {
    const int n = static_cast<int>(tabs_.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    const int currentIndex = currentTab_;
    tabs_.move(from, to);
    if (currentIndex == from)
        currentTab_ = to;
    else if (from < currentIndex && to >= currentIndex)
        --currentTab_;
    else if (from > currentIndex && to <= currentIndex)
        ++currentTab_;
    emit tabsChanged();
}

ProjectGrids::Grid* ProjectGrids::gridOfTab(int index) const {
    if (index < 0 || index >= tabs_.size())
        return nullptr;
    return findByTabName(tabs_.at(index));
}

std::vector<ProjectGrids::Grid*> ProjectGrids::gridsOfTabs() const {
    // The first grid of each tab name, as findByTabName finds it: from the
    // last to the first, an earlier grid takes the name over.
    QHash<QString, Grid*> byName;
    byName.reserve(static_cast<qsizetype>(grids_.size()));
    for (auto entry = grids_.rbegin(); entry != grids_.rend(); ++entry)
        byName.insert(entry->grid->cell(1, RowTabName), entry->grid.get());
    std::vector<Grid*> found;
    found.reserve(static_cast<size_t>(tabs_.size()));
    // A caption without a grid gives a null pointer, so the result keeps one element per tab and
    // the same indexes.
    for (const QString& tab : tabs_)
        found.push_back(byName.value(tab));
    return found;
}

// --- every grid alike ----------------------------------------------------------------

ProjectGrids::UpdateBlock::UpdateBlock(const ProjectGrids& grids) : grids_(grids.grids()) {
    // The list was copied at the start, so begin and end reach the same grids. A grid added
    // meanwhile is not held back, and none of the held grids may be dropped before the block ends.
    for (Grid* grid : grids_)
        grid->beginUpdate();
}

ProjectGrids::UpdateBlock::~UpdateBlock() {
    for (Grid* grid : grids_)
        grid->endUpdate();
}

void ProjectGrids::setCell(int col, int row, const QString& text) {
    for (Entry& entry : grids_)
        entry.grid->setCell(col, row, text);
}

void ProjectGrids::setRowShown(int row, bool shown) {
    for (Entry& entry : grids_) {
        Grid& grid = *entry.grid;
        // A row shown again gets the default height of its own grid, not a height it had before.
        const int height = shown ? grid.defaultRowHeight() : 0;
        if (grid.rowHeight(row) != height)
            grid.setRowHeight(row, height);
    }
}

void ProjectGrids::setCurrentCell(int col, int row) {
    for (Entry& entry : grids_) {
        Grid& grid = *entry.grid;
        // Grids differ in their attachment columns: one with fewer keeps
        // its own column.
        const int c = col < grid.colCount() ? col : grid.currentCol();
        if (c != grid.currentCol() || row != grid.currentRow())
            grid.setCurrentCell(c, row);
    }
}

void ProjectGrids::toggleSelection(int row) {
    if (isEmpty())
        return;
    const Grid* grid = get_tempgrid();
    // One grid decides for all, so the marks agree afterwards even if they differed: with S in the
    // current grid and nothing in another, both end up empty.
    const QString mark = (grid ? *grid : first()).cell(ColSelect, row);
    setCell(ColSelect, row, mark == Selected ? QString() : Selected);
}

void ProjectGrids::clearSelections() {
    for (Entry& entry : grids_) {
        Grid& grid = *entry.grid;
        // The end is taken per grid; rows after its first unused row are not visited.
        const int end = Rules::usedRowsEnd(grid);
        for (int row = FirstDataRow; row < end; ++row) {
            if (!grid.cell(ColMark, row).isEmpty())
                grid.setCell(ColMark, row, QString());
            if (!Rules::code(grid, row).isEmpty() && !grid.cell(ColSelect, row).isEmpty())
                grid.setCell(ColSelect, row, QString());
        }
    }
}

void ProjectGrids::insertRow(int row, const QString& group, const RowCells& cells) {
    for (Entry& entry : grids_) {
        Grid& grid = *entry.grid;
        // A row past the end is appended, and one in the header becomes the first data row. The
        // clamp needs the grid to have at least its header rows.
        const int at = std::clamp(row, FirstDataRow, grid.rowCount());
        grid.insertRows(at, 1);
        // The new number goes into both the counter and the row: from 41, both become 42.
        const QString sequence = QString::number(Rules::counter(grid, RowSequenceCounter) + 1);
        grid.setCell(1, RowSequenceCounter, sequence);
        grid.setCell(ColSequence, at, sequence);
        grid.setCell(ColGroup, at, group);
        // The group and sequence number were set above; cells given for those two columns are
        // skipped so that they cannot replace them.
        for (const auto& [col, text] : cells)
            if (col != ColGroup && col != ColSequence)
                grid.setCell(col, at, text);
        // Inserted into a collapsed work package: hidden as the collapse
        // hides its kind of row.
        const QString code = Rules::code(grid, at);
        if (!code.isEmpty()) {
            const int wp = Rules::workPackageRowOf(grid, at);
            const QString state = wp >= 0 ? grid.cell(ColState, wp) : QString();
            // A full collapse hides every coded row, a collapse of the mails only the e-mail rows.
            // Without a work package above, the state is empty and the row is shown.
            if (state == CollapsedAll || (state == CollapsedMails && RowCodes::isEmail(code)))
                grid.setRowHeight(at, 0);
        }
    }
}

int ProjectGrids::insertSubcontractorRow(int workPackageRow, const RowCells& cells) {
    if (isEmpty())
        return -1;
    // The place is worked out once, before anything is inserted, and holds for every grid because
    // they share their rows. If the group ends at row 13, the new row becomes row 13 and what
    // stood there moves down.
    const int at = Rules::newSubcontractorRow(first(), workPackageRow);
    insertRow(at, first().cell(ColGroup, workPackageRow), cells);
    voeg_gridrow_toe();
    return at;
}

int ProjectGrids::insertEmailRow(int subcontractorRow, const RowCells& cells) {
    if (isEmpty())
        return -1;
    const int at = Rules::newEmailRow(first(), subcontractorRow);
    // The new row takes the group number of the subcontractor, so groupEnd still counts it in.
    // With the subcontractor in row 11 and one e-mail row in 12, it becomes row 13, ahead of the
    // next subcontractor.
    insertRow(at, first().cell(ColGroup, subcontractorRow), cells);
    voeg_gridrow_toe();
    return at;
}

// The counters are not lowered here, so the numbers of removed rows are not handed out again by
// later inserts.
void ProjectGrids::removeRows(int row, int count) {
    for (Entry& entry : grids_)
        entry.grid->removeRows(row, count);
}

void ProjectGrids::voeg_gridrow_toe() {
    for (Entry& entry : grids_) {
        Grid& grid = *entry.grid;
        // The old row count is the index of the row about to be added.
        const int row = grid.rowCount();
        grid.setRowCount(row + 1);
        // A fresh number keeps the spare row out of the existing groups, which are recognised by
        // an equal column 0.
        const QString unique = QString::number(Rules::counter(grid, RowUniqueCounter) + 1);
        grid.setCell(1, RowUniqueCounter, unique);
        grid.setCell(ColGroup, row, unique);
        const QString sequence = QString::number(Rules::counter(grid, RowSequenceCounter) + 1);
        grid.setCell(1, RowSequenceCounter, sequence);
        grid.setCell(ColSequence, row, sequence);
    }
}

void ProjectGrids::voeg_gridkol_toe(Grid& grid) {
    // Counts on from the grid's own counter rather than from the column's position; an empty
    // counter gives 1.
    const QString number = QString::number(Rules::counter(grid, RowColumnCounter) + 1);
    grid.setCell(1, RowColumnCounter, number);
    const int col = grid.colCount();
    grid.setColCount(col + 1);
    grid.setCell(col, RowAttachmentNumber, number);
}

} // namespace project
