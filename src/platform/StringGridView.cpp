/*
 * Shows a StringGrid in a table view, with the fixed rows and columns held still by three more
 * table views laid over its edges. One model feeds the four views and also observes the grid: its
 * callbacks update the model's counts, signal Qt and have the view reapply sizes, spans and the
 * current cell. In the other direction, edits reach the grid through setData, and the current cell
 * and selection through pushStateToGrid. The flag syncing_ keeps these two directions from
 * answering each other. Hooks let the owner override a cell's look and hear of input.
 */
#include "platform/StringGridView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Roles by which the model hands the delegate what Qt's own roles do not cover; they begin above
// Qt::UserRole to stay clear of those.
enum ExtraRole {
    ImageRole = Qt::UserRole + 1,
    ImageAlignmentRole,
    RadioRole, // absent: no radio button; else whether it is selected
};

} // namespace

// The grid as a Qt model. It keeps its own row and column counts, changed
// only while it tells the views, so that a view never hears of rows it was
// not told about (inside an update block the grid may be far ahead).
class StringGridModel : public QAbstractTableModel, public StringGridObserver {
public:
    explicit StringGridModel(StringGridView* view) : QAbstractTableModel(view), view_(view) {}

    // The pointer and the counts change together inside one reset, so the views never combine the
    // old size with the new grid. Registering as an observer is left to StringGridView::setGrid.
    void setGrid(StringGrid* grid) {
        beginResetModel();
        grid_ = grid;
        takeCounts();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // Cells have no children in a table model, so a valid parent must give 0.
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }

    // Reads grid_ without a test; callers have to rule out a null grid first.
    bool isFixed(int col, int row) const {
        return col < grid_->fixedCols() || row < grid_->fixedRows();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!grid_ || !index.isValid())
            return {};
        const int col = index.column();
        const int row = index.row();
        // The counts told to the views may exceed the grid's while an update block is open. An
        // index past the grid's present end gets an empty answer instead of a lookup outside it.
        if (col >= grid_->colCount() || row >= grid_->rowCount())
            return {};
        const StringGridHooks& hooks = view_->hooks_;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Here the text only encodes the box's state, so it is blanked to keep it from being
            // drawn beside the box.
            if (grid_->checkBoxStateIsText() && grid_->hasCheckBox(col, row))
                return QString();
            return grid_->cell(col, row);
        case Qt::CheckStateRole:
            // An invalid value makes Qt draw no check box, whereas Qt::Unchecked would draw an
            // empty one.
            if (!grid_->hasCheckBox(col, row))
                return {};
            return grid_->isChecked(col, row) ? Qt::Checked : Qt::Unchecked;
        case Qt::BackgroundRole: {
            // The first source with an answer wins: the hook, the colour stored in the cell, then
            // the fixed colour for fixed cells. With none of them, the view paints its usual
            // background.
            if (hooks.cellColor)
                if (const std::optional<QColor> color = hooks.cellColor(col, row))
                    return *color;
            const QColor stored = grid_->cellColor(col, row);
            if (stored.isValid())
                return stored;
            if (isFixed(col, row))
                return view_->fixedColor();
            return {};
        }
        case Qt::ForegroundRole: {
            if (hooks.fontColor)
                if (const std::optional<QColor> color = hooks.fontColor(col, row))
                    return *color;
            const QColor stored = grid_->fontColor(col, row);
            return stored.isValid() ? QVariant(stored) : QVariant();
        }
        case Qt::FontRole: {
            std::optional<CellFont> font;
            if (hooks.cellFont)
                font = hooks.cellFont(col, row);
            if (!font)
                font = grid_->cellFont(col, row);
            // A default font, whether from the hook or the grid, gives no answer for this role, so
            // the cell follows the view's own font.
            if (*font == CellFont())
                return {};
            QFont qfont = view_->font();
            qfont.setBold(font->bold);
            qfont.setItalic(font->italic);
            // A size of 0 or less means that none was chosen and keeps the size of the view's
            // font.
            if (font->pointSize > 0)
                qfont.setPointSize(font->pointSize);
            return qfont;
        }
        case Qt::TextAlignmentRole: {
            std::optional<Qt::Alignment> alignment;
            if (hooks.alignment)
                alignment = hooks.alignment(col, row);
            // Empty flags from the hook count as no answer, unlike the colour hooks, where a
            // returned value is final. The grid's alignment comes next, then the default below.
            if (!alignment || *alignment == Qt::Alignment())
                alignment = grid_->alignment(col, row);
            if (*alignment == Qt::Alignment())
                alignment = Qt::AlignLeft | Qt::AlignVCenter;
            return static_cast<int>(alignment->toInt());
        }
        case Qt::ToolTipRole: {
            if (!hooks.hint)
                return {};
            const QString hint = hooks.hint(col, row);
            return hint.isEmpty() ? QVariant() : QVariant(hint);
        }
        case ImageRole:
            return grid_->image(col, row);
        case ImageAlignmentRole:
            return static_cast<int>(grid_->imageAlignment(col, row).toInt());
        case RadioRole:
            // Invalid says that there is no radio button; false says that there is one and it is
            // not selected. The delegate relies on that difference.
            if (!grid_->hasRadio(col, row))
                return {};
            return grid_->isRadioChecked(col, row);
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!grid_ || !index.isValid() || index.column() >= grid_->colCount() ||
            index.row() >= grid_->rowCount())
            return Qt::NoItemFlags;
        const int col = index.column();
        const int row = index.row();
        // Fixed cells stay enabled though not selectable, so they still take clicks and can be
        // edited if the hook allows it.
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        if (!isFixed(col, row))
            flags |= Qt::ItemIsSelectable;
        if (grid_->hasCheckBox(col, row))
            flags |= Qt::ItemIsUserCheckable;
        // Without a canEdit hook no cell can be edited as text. Check boxes do not depend on it,
        // as they have a flag of their own.
        if (view_->hooks_.canEdit && view_->hooks_.canEdit(col, row))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!grid_ || !index.isValid() || index.column() >= grid_->colCount() ||
            index.row() >= grid_->rowCount())
            return false;
        const int col = index.column();
        const int row = index.row();
        if (role == Qt::CheckStateRole && grid_->hasCheckBox(col, row)) {
            // Only Qt::Checked counts as checked; a partially checked value is stored as
            // unchecked.
            const bool checked = value.toInt() == Qt::Checked;
            grid_->setChecked(col, row, checked);
            // The hook runs after the grid has taken the state, so it reads the new one there. The
            // edited hook below follows the same order.
            if (view_->hooks_.checkBoxClick)
                view_->hooks_.checkBoxClick(col, row, checked);
            return true;
        }
        if (role == Qt::EditRole) {
            const QString text = value.toString();
            grid_->setCell(col, row, text);
            if (view_->hooks_.edited)
                view_->hooks_.edited(col, row, text);
            return true;
        }
        return false;
    }

    // --- StringGridObserver ---
    void gridCellsChanged(const CellRect& cells) override {
        // The change is cut down to the cells the views know of. With rows_ at 5, a change of rows
        // 3 to 7 is signalled as 3 to 4; one that starts at row 5 gives r0 above r1 and no signal
        // at all.
        const int c0 = std::max(0, cells.col);
        const int r0 = std::max(0, cells.row);
        const int c1 = std::min(cols_ - 1, cells.lastCol());
        const int r1 = std::min(rows_ - 1, cells.lastRow());
        if (c0 <= c1 && r0 <= r1)
            emit dataChanged(index(r0, c0), index(r1, c1));
    }
    void gridRowsInserted(int row, int count) override {
        // Qt wants the last row, not a count: 3 rows inserted at row 2 are announced as 2 to 4.
        // The count must change between the begin and end calls.
        beginInsertRows({}, row, row + count - 1);
        rows_ += count;
        endInsertRows();
        // Sizes can be applied only now, since applyRows stops at the model's row count and the
        // new header sections must exist.
        view_->applyRows(row, row + count - 1);
        view_->placeFrozenViews();
    }
    void gridRowsRemoved(int row, int count) override {
        beginRemoveRows({}, row, row + count - 1);
        rows_ -= count;
        endRemoveRows();
        view_->placeFrozenViews();
    }
    void gridColsInserted(int col, int count) override {
        beginInsertColumns({}, col, col + count - 1);
        cols_ += count;
        endInsertColumns();
        view_->applyCols(col, col + count - 1);
        view_->placeFrozenViews();
    }
    void gridColsRemoved(int col, int count) override {
        beginRemoveColumns({}, col, col + count - 1);
        cols_ -= count;
        endRemoveColumns();
        view_->placeFrozenViews();
    }
    // The model's contents stay the same here; only header sizes, hidden rows and the extent of
    // the frozen parts follow.
    void gridRowsResized(int firstRow, int lastRow) override {
        view_->applyRows(firstRow, lastRow);
        view_->placeFrozenViews();
    }
    void gridColsResized(int firstCol, int lastCol) override {
        view_->applyCols(firstCol, lastCol);
        view_->placeFrozenViews();
    }
    void gridCellsMerged(const CellRect& merge) override { view_->applySpan(merge, true); }
    void gridCellsSplit(const CellRect& merge) override { view_->applySpan(merge, false); }
    void gridMergesChanged() override { view_->applySpans(); }
    void gridFixedChanged() override {
        // Colours and selectability of the cells changed with the counts.
        if (rows_ > 0 && cols_ > 0)
            emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
        // The fixed counts decide how many sections the frozen parts size and how large those
        // parts are, so everything is laid out again.
        view_->applyAll();
    }
    void gridCurrentChanged() override { view_->pullCurrentFromGrid(); }
    void gridReset() override {
        beginResetModel();
        takeCounts();
        endResetModel();
        // A reset discards the selection and can rebuild the header sections, so sizes, spans and
        // the current cell have to be put back after it.
        view_->applyAll();
    }
    void gridDestroyed() override {
        beginResetModel();
        // Both pointers are cleared before the reset ends, because the views may ask for data as
        // soon as it does. With the view's pointer null, its destructor also skips removing the
        // observer from a grid that is gone.
        grid_ = nullptr;
        view_->grid_ = nullptr;
        takeCounts();
        endResetModel();
    }

private:
    void takeCounts() {
        rows_ = grid_ ? grid_->rowCount() : 0;
        cols_ = grid_ ? grid_->colCount() : 0;
    }

    StringGridView* view_;
    StringGrid* grid_ = nullptr;
    int rows_ = 0;
    int cols_ = 0;
};

// Paints a cell the usual way, then its radio button, its picture and the
// owner's drawing over it.
class StringGridDelegate : public QStyledItemDelegate {
public:
    explicit StringGridDelegate(StringGridView* view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();

        const QVariant radio = index.data(RadioRole);
        if (radio.isValid()) {
            QStyleOptionButton button;
            const int w = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget);
            const int h = style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, widget);
            // The indicator is placed over the finished cell; the text is not moved aside for it.
            button.rect = radioRect(option.rect, w, h);
            button.state =
                QStyle::State_Enabled | (radio.toBool() ? QStyle::State_On : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &button, painter, widget);
        }

        const int image = index.data(ImageRole).toInt();
        // The index comes from the grid and the list from setImages, and neither checks the other.
        // Indexes of -1 or past the end of the list draw nothing.
        if (image >= 0 && image < view_->images_.size()) {
            const auto alignment = Qt::Alignment::fromInt(index.data(ImageAlignmentRole).toInt());
            view_->images_.at(image).paint(painter, option.rect.adjusted(1, 1, -1, -1), alignment);
        }

        if (view_->hooks_.drawCell) {
            // Saving and restoring keeps a pen, brush or clip set by the hook from affecting the
            // cells painted next, and the clip holds the drawing to this cell.
            painter->save();
            painter->setClipRect(option.rect);
            view_->hooks_.drawCell(*painter, option.rect, index.column(), index.row());
            painter->restore();
        }
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // The whole cell acts as the button, not just its indicator: a left release anywhere
        // inside it selects the radio button, and Qt's own handling of that release is skipped.
        if (event->type() == QEvent::MouseButtonRelease && index.data(RadioRole).isValid()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                option.rect.contains(mouse->position().toPoint())) {
                view_->radioClicked(index.column(), index.row());
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // An invalid colour leaves the editor as Qt made it. An editor may also be missing
        // altogether, hence the first test.
        if (editor && view_->editorColor_.isValid()) {
            QPalette palette = editor->palette();
            palette.setColor(QPalette::Base, view_->editorColor_);
            editor->setPalette(palette);
            editor->setAutoFillBackground(true);
        }
        return editor;
    }

private:
    static QRect radioRect(const QRect& cell, int w, int h) {
        // Three pixels in from the left and centred in height: a 16 pixel indicator in a 22 pixel
        // cell starts (22 - 16) / 2 = 3 pixels down.
        return QRect(cell.left() + 3, cell.top() + (cell.height() - h) / 2, w, h);
    }

    StringGridView* view_;
};

// --- construction --------------------------------------------------------------

StringGridView::StringGridView(QWidget* parent) : QTableView(parent) {
    // The model and its selection model must be in place before makeFrozenView runs, since the
    // frozen parts share both.
    model_ = new StringGridModel(this);
    delegate_ = new StringGridDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum of 0 lets columns and rows be as narrow as the grid says; the style's minimum
    // would widen them and put the views out of step with the grid.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    // Scroll values have to be pixels: setTopRow, setLeftCol and scrollTo calculate with them as
    // such, and per-item scrolling would turn them into row and column numbers.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionMode(ContiguousSelection);
    // Typing starts an editor only in cells that the model's flags mark as editable.
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setMouseTracking(true);
    viewport()->installEventFilter(this);

    frozenCols_ = makeFrozenView();
    frozenRows_ = makeFrozenView();
    frozenCorner_ = makeFrozenView();

    // The frozen parts follow this view's scrolling, and the other way round
    // (a drag-selection in a frozen part may scroll it).
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, frozenRows_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozenCols_->verticalScrollBar(),
            &QScrollBar::setValue);
    // Connecting both ways does not loop, because a scroll bar signals only when its value really
    // changes: the echo finds the value already set.
    connect(frozenRows_->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(frozenCols_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { tellTopLeft(); });
    // A frozen part never scrolls along its frozen direction, not even when
    // the current cell moves far away and the part would bring it in sight.
    const auto pin = [this](QScrollBar* bar) {
        // Setting 0 raises the signal once more, this time with the value 0, and the test ends it
        // there.
        connect(bar, &QScrollBar::valueChanged, this, [bar](int value) {
            if (value != 0)
                bar->setValue(0);
        });
    };
    pin(frozenCols_->horizontalScrollBar());
    pin(frozenRows_->verticalScrollBar());
    pin(frozenCorner_->horizontalScrollBar());
    pin(frozenCorner_->verticalScrollBar());
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { tellTopLeft(); });
}

StringGridView::StringGridView(StringGrid* grid, QWidget* parent) : StringGridView(parent) {
    setGrid(grid);
}

StringGridView::~StringGridView() {
    // The grid is not owned and may outlive the view, so it must let go of the model, which is
    // destroyed together with the view.
    if (grid_)
        grid_->removeObserver(model_);
}

QTableView* StringGridView::makeFrozenView() {
    auto* view = new QTableView(this);
    view->setModel(model_);
    // Sharing the selection model makes a click or a selection in one part count in the others
    // too. It has to follow setModel, which gives the view a selection model of its own.
    view->setSelectionModel(selectionModel());
    // A delegate of its own: a view takes the text of every editor its
    // delegate hands over, so a delegate shared with this view would hand
    // this view's editors to the frozen parts too, and they would act on
    // them (move the current cell again after a Tab, open an editor of their
    // own out of sight).
    view->setItemDelegate(new StringGridDelegate(this));
    // The keyboard focus stays with the main view, so keys keep going through its keyPressEvent
    // and the keyPress hook.
    view->setFocusPolicy(Qt::NoFocus);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->verticalHeader()->setMinimumSectionSize(0);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollMode(ScrollPerPixel);
    view->setVerticalScrollMode(ScrollPerPixel);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    // Stays hidden until placeFrozenViews finds fixed rows or columns for it to show.
    view->hide();
    return view;
}

std::vector<QTableView*> StringGridView::allViews() const {
    // This view stands first, so searches through the list try it before the frozen parts. The
    // cast is needed because const methods use the list too.
    return {const_cast<StringGridView*>(this), frozenCols_, frozenRows_, frozenCorner_};
}

QTableView* StringGridView::viewOfViewport(QObject* object) const {
    for (QTableView* view : allViews())
        if (view->viewport() == object)
            return view;
    return nullptr;
}

void StringGridView::setGrid(StringGrid* grid) {
    if (grid_ == grid)
        return;
    // The model leaves the old grid before it joins the new one, so it never observes both.
    // applyAll comes last because it limits its work by the counts the model has just taken.
    if (grid_)
        grid_->removeObserver(model_);
    grid_ = grid;
    model_->setGrid(grid);
    if (grid_)
        grid_->addObserver(model_);
    applyAll();
}

void StringGridView::setImages(const QList<QIcon>& images) {
    images_ = images;
    for (QTableView* view : allViews())
        view->viewport()->update();
}

void StringGridView::setFixedColor(const QColor& color) {
    fixedColor_ = color;
    for (QTableView* view : allViews())
        view->viewport()->update();
}

QColor StringGridView::fixedColor() const {
    // Without a valid colour of its own, the view takes the palette's button colour, which follows
    // the style.
    return fixedColor_.isValid() ? fixedColor_ : palette().color(QPalette::Button);
}

void StringGridView::setSelectionColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Highlight, color);
    // Selected text turns black whatever the colour, so a dark selection colour makes it hard to
    // read. The frozen parts inherit this palette as child widgets.
    p.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(p);
}

void StringGridView::refreshCells() {
    for (QTableView* view : allViews())
        view->viewport()->update();
}

void StringGridView::setEditorColor(const QColor& color) {
    // Read when an editor is created, so an editor already open keeps its colour.
    editorColor_ = color;
}

// --- following the grid -------------------------------------------------------

void StringGridView::applyAll() {
    // The default sizes go first: setting them can resize existing sections, and the passes over
    // columns and rows below then correct those that differ from the grid.
    for (QTableView* view : allViews()) {
        view->horizontalHeader()->setDefaultSectionSize(grid_ ? grid_->defaultColWidth() : 64);
        view->verticalHeader()->setDefaultSectionSize(grid_ ? grid_->defaultRowHeight() : 22);
    }
    if (grid_) {
        applyCols(0, grid_->colCount() - 1);
        applyRows(0, grid_->rowCount() - 1);
    }
    applySpans();
    pullCurrentFromGrid();
    placeFrozenViews();
}

void StringGridView::applyRows(int firstRow, int lastRow) {
    if (!grid_)
        return;
    // During an update block the grid and the model may disagree on the count, so the smaller one
    // limits the loop. An empty grid gives -1 and the loop does not run.
    lastRow = std::min(lastRow, std::min(grid_->rowCount(), model_->rowCount()) - 1);
    const int fixedRows = grid_->fixedRows();
    for (QTableView* view : allViews()) {
        // The frozen rows' parts show no other rows: leave those alone.
        const bool allRows = view == this || view == frozenCols_;
        // With 2 fixed rows and a call for rows 0 to 99, this view and frozenCols_ go through 0 to
        // 99, the other two parts only through 0 and 1.
        const int last = allRows ? lastRow : std::min(lastRow, fixedRows - 1);
        QHeaderView* header = view->verticalHeader();
        for (int row = std::max(0, firstRow); row <= last; ++row) {
            const bool hidden = !grid_->isRowVisible(row);
            if (view->isRowHidden(row) != hidden)
                view->setRowHidden(row, hidden);
            // The hidden state is settled first because a hidden section reports a size of 0 and
            // would seem to differ each time. Comparing before resizing spares the header needless
            // layout work.
            if (!hidden && header->sectionSize(row) != grid_->rowHeight(row))
                header->resizeSection(row, grid_->rowHeight(row));
        }
    }
}

void StringGridView::applyCols(int firstCol, int lastCol) {
    if (!grid_)
        return;
    lastCol = std::min(lastCol, std::min(grid_->colCount(), model_->columnCount()) - 1);
    const int fixedCols = grid_->fixedCols();
    for (QTableView* view : allViews()) {
        // The mirror image of applyRows: here frozenRows_ is the part that scrolls through the
        // columns, while frozenCols_ and the corner need only the fixed ones.
        const bool allCols = view == this || view == frozenRows_;
        const int last = allCols ? lastCol : std::min(lastCol, fixedCols - 1);
        QHeaderView* header = view->horizontalHeader();
        for (int col = std::max(0, firstCol); col <= last; ++col) {
            const bool hidden = !grid_->isColVisible(col);
            if (view->isColumnHidden(col) != hidden)
                view->setColumnHidden(col, hidden);
            if (!hidden && header->sectionSize(col) != grid_->colWidth(col))
                header->resizeSection(col, grid_->colWidth(col));
        }
    }
}

void StringGridView::applySpans() {
    for (QTableView* view : allViews()) {
        // Spans are cleared first so that those of dissolved merges disappear. Merges reaching
        // beyond the model's counts are left out for now.
        view->clearSpans();
        if (!grid_)
            continue;
        for (const CellRect& merge : grid_->merges())
            if (merge.lastRow() < model_->rowCount() && merge.lastCol() < model_->columnCount())
                view->setSpan(merge.row, merge.col, merge.rows, merge.cols);
    }
}

void StringGridView::applySpan(const CellRect& merge, bool merged) {
    // A merge of rows or columns the model has not heard of yet comes with
    // the reset that tells of them.
    if (merge.lastRow() >= model_->rowCount() || merge.lastCol() >= model_->columnCount())
        return;
    // A split first asks whether the view has a span there, because Qt answers a one-cell span
    // where none exists with nothing but a warning.
    for (QTableView* view : allViews()) {
        if (merged)
            view->setSpan(merge.row, merge.col, merge.rows, merge.cols);
        else if (view->rowSpan(merge.row, merge.col) > 1 ||
                 view->columnSpan(merge.row, merge.col) > 1)
            view->setSpan(merge.row, merge.col, 1, 1); // drops the span
    }
}

int StringGridView::fixedHeight() const {
    // Hidden fixed rows take no space: of two rows 22 pixels high with the second hidden, 22
    // pixels are counted, not 44. Scrolling uses this as the height of the covered strip.
    int height = 0;
    if (grid_)
        for (int row = 0; row < grid_->fixedRows(); ++row)
            if (grid_->isRowVisible(row))
                height += grid_->rowHeight(row);
    return height;
}

int StringGridView::fixedWidth() const {
    int width = 0;
    if (grid_)
        for (int col = 0; col < grid_->fixedCols(); ++col)
            if (grid_->isColVisible(col))
                width += grid_->colWidth(col);
    return width;
}

void StringGridView::updateGeometries() {
    // Qt calls this when the layout of the view changes. The base class must go first, since the
    // frozen parts are placed by the viewport's final geometry.
    QTableView::updateGeometries();
    placeFrozenViews();
}

void StringGridView::placeFrozenViews() {
    if (!frozenCorner_)
        return; // still being built
    const QRect port = viewport()->geometry();
    // Fixed rows taller than the viewport are cut at its edge: 300 pixels of them in a viewport of
    // 200 give a part 200 high, which does not run over the scroll bar.
    const int height = std::min(fixedHeight(), port.height());
    const int width = std::min(fixedWidth(), port.width());
    // Copied at each placement, as nothing else passes a later change of these settings on to the
    // frozen parts.
    for (QTableView* view : {frozenCols_, frozenRows_, frozenCorner_}) {
        // Selection and editing behave in the frozen parts as in this view.
        view->setSelectionMode(selectionMode());
        view->setSelectionBehavior(selectionBehavior());
        view->setEditTriggers(editTriggers());
        view->setShowGrid(showGrid());
        view->setGridStyle(gridStyle());
        view->setWordWrap(wordWrap());
    }
    const auto place = [](QTableView* view, const QRect& rect) {
        // Without fixed rows the height is 0, so frozenRows_ and the corner disappear.
        // cellViewport relies on this when it asks whether a part is visible.
        if (rect.width() <= 0 || rect.height() <= 0) {
            view->hide();
            return;
        }
        view->setGeometry(rect);
        view->show();
    };
    place(frozenCols_, QRect(port.x(), port.y(), width, port.height()));
    place(frozenRows_, QRect(port.x(), port.y(), port.width(), height));
    place(frozenCorner_, QRect(port.x(), port.y(), width, height));
    // The three parts overlap at the top left, where the corner has to cover the other two, so it
    // is raised last.
    frozenCols_->raise();
    frozenRows_->raise();
    frozenCorner_->raise();
    // Resizing a part can change its scroll range, so the positions are set after the placement:
    // the moving direction follows this view and the frozen one returns to 0.
    frozenRows_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    frozenRows_->verticalScrollBar()->setValue(0);
    frozenCols_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    frozenCols_->horizontalScrollBar()->setValue(0);
    frozenCorner_->horizontalScrollBar()->setValue(0);
    frozenCorner_->verticalScrollBar()->setValue(0);
}

void StringGridView::pullCurrentFromGrid() {
    // Skipped while pushStateToGrid is writing, or the grid's notice would come straight back. A
    // current cell that the model has not announced yet cannot be shown and is left for a later
    // call.
    if (!grid_ || syncing_ || grid_->currentRow() >= model_->rowCount() ||
        grid_->currentCol() >= model_->columnCount())
        return;
    // Set before the selection model is touched: its signals reach currentChanged and
    // selectionChanged at once, and those would push a half-finished state into the grid. The
    // currentCellChanged hook therefore stays silent for moves made by the grid.
    syncing_ = true;
    const QModelIndex current = model_->index(grid_->currentRow(), grid_->currentCol());
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    // Fixed cells are never shown selected.
    const CellRect s = grid_->selection();
    // With one fixed column, a selection of columns 0 to 2 is shown as 1 to 2. One that lies
    // wholly in fixed cells leaves nothing, and the view's selection is cleared.
    const int firstRow = std::max(s.row, grid_->fixedRows());
    const int firstCol = std::max(s.col, grid_->fixedCols());
    const int lastRow = std::min(s.lastRow(), model_->rowCount() - 1);
    const int lastCol = std::min(s.lastCol(), model_->columnCount() - 1);
    if (firstRow <= lastRow && firstCol <= lastCol)
        selectionModel()->select(
            QItemSelection(model_->index(firstRow, firstCol), model_->index(lastRow, lastCol)),
            QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
    syncing_ = false;
}

void StringGridView::pushStateToGrid() {
    if (!grid_ || syncing_)
        return;
    // The grid's notices during these calls lead to pullCurrentFromGrid, which this flag turns
    // away.
    syncing_ = true;
    const QModelIndex current = currentIndex();
    if (current.isValid())
        grid_->setCurrentCell(current.column(), current.row());
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // An empty selection in the view leaves the grid's own as it is.
    if (!selected.isEmpty()) {
        // The grid takes one rectangle, so the selected cells are reduced to their bounding box.
        // Column 1, row 2 and column 3, row 5 give a rectangle at 1, 2 that is 3 columns wide and
        // 4 rows high.
        int c0 = selected.front().column(), c1 = c0, r0 = selected.front().row(), r1 = r0;
        for (const QModelIndex& index : selected) {
            c0 = std::min(c0, index.column());
            c1 = std::max(c1, index.column());
            r0 = std::min(r0, index.row());
            r1 = std::max(r1, index.row());
        }
        grid_->setSelection(CellRect{c0, r0, c1 - c0 + 1, r1 - r0 + 1});
    }
    syncing_ = false;
}

void StringGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid())
        return;
    // The grid is brought up to date before the hook runs, so a hook that asks the grid for the
    // current cell gets the new one.
    pushStateToGrid();
    if (hooks_.currentCellChanged)
        hooks_.currentCellChanged(current.column(), current.row());
}

void StringGridView::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // Needed besides currentChanged, since the selection can change while the current cell stays
    // put.
    pushStateToGrid();
}

void StringGridView::radioClicked(int col, int row) {
    if (!grid_)
        return;
    // A click only ever selects, and it leaves the other radio buttons alone. The hook is told
    // even if the button was already selected, so it is the place to clear the rest of a group.
    grid_->setRadioChecked(col, row, true);
    if (hooks_.radioClick)
        hooks_.radioClick(col, row);
}

// --- scrolling -------------------------------------------------------------------

void StringGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || !grid_)
        return;
    const bool fixedRow = index.row() < grid_->fixedRows();
    const bool fixedCol = index.column() < grid_->fixedCols();
    // Such a cell lies in the corner, which does not scroll, so there is nothing to bring into
    // sight.
    if (fixedRow && fixedCol)
        return;
    // Remembered because the base class knows nothing of the frozen parts and may scroll along the
    // direction in which the cell is fixed; that movement is undone below.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    // A cell must not end up under the frozen parts; the frozen cells
    // themselves never make the view scroll their way.
    const QRect rect = visualRect(index);
    // With 44 pixels of fixed rows and the cell's top at 30, the bar goes back by 14, which moves
    // the cell down to 44, just clear of the frozen part.
    if (fixedRow)
        verticalScrollBar()->setValue(vertical);
    else if (rect.top() < fixedHeight())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (fixedHeight() - rect.top()));
    if (fixedCol)
        horizontalScrollBar()->setValue(horizontal);
    else if (rect.left() < fixedWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                        (fixedWidth() - rect.left()));
}

int StringGridView::topRow() const {
    // The first pixel below the frozen rows belongs to the topmost scrolling row. The result is -1
    // when no row lies there.
    return rowAt(fixedHeight());
}

void StringGridView::setTopRow(int row) {
    if (!grid_ || row < grid_->fixedRows() || row >= model_->rowCount())
        return;
    const int position = verticalHeader()->sectionPosition(row);
    if (position < 0)
        return; // hidden
    // A row at position 220 under 44 pixels of fixed rows needs a scroll value of 176, which puts
    // it exactly at 44. The bar limits the value, so the last rows may not get all the way up.
    verticalScrollBar()->setValue(position - fixedHeight());
}

int StringGridView::leftCol() const {
    return columnAt(fixedWidth());
}

void StringGridView::setLeftCol(int col) {
    if (!grid_ || col < grid_->fixedCols() || col >= model_->columnCount())
        return;
    const int position = horizontalHeader()->sectionPosition(col);
    if (position < 0)
        return;
    horizontalScrollBar()->setValue(position - fixedWidth());
}

void StringGridView::tellTopLeft() {
    // The row comes first here, while the hooks for cells take the column first.
    if (hooks_.topLeftChanged)
        hooks_.topLeftChanged(topRow(), leftCol());
}

QWidget* StringGridView::cellViewport(int col, int row) const {
    if (!grid_)
        return viewport();
    const bool fixedRow = row < grid_->fixedRows();
    const bool fixedCol = col < grid_->fixedCols();
    // The corner is asked first because its cells meet the conditions of the other two parts as
    // well. A part that is hidden is passed over, and the main viewport is the last resort.
    if (fixedRow && fixedCol && frozenCorner_->isVisible())
        return frozenCorner_->viewport();
    if (fixedRow && frozenRows_->isVisible())
        return frozenRows_->viewport();
    if (fixedCol && frozenCols_->isVisible())
        return frozenCols_->viewport();
    return viewport();
}

QRect StringGridView::cellRect(int col, int row) const {
    // The rectangle is relative to the viewport that cellViewport returns for the same cell, so
    // the two results belong together.
    const QWidget* port = cellViewport(col, row);
    for (QTableView* view : allViews())
        if (view->viewport() == port)
            return view->visualRect(model_->index(row, col));
    return {};
}

void StringGridView::fitColumnToText(int col) {
    // A column of width 0 is left as it is, so fitting does not bring it back into sight.
    if (!grid_ || col < 0 || col >= grid_->colCount() || grid_->colWidth(col) <= 0)
        return;
    // Text is laid out in fractions of a pixel: a text measured in whole
    // pixels may be a fraction too wide for its cell and wrap out of sight.
    const QFontMetricsF plain(font());
    qreal widest = 0;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const QString text = grid_->cell(col, row);
        // Text in a merge across several columns has more room than this one column and must not
        // widen it. Merges of rows alone still count.
        if (text.isEmpty() || (grid_->isMerged(col, row) && grid_->mergeAt(col, row).cols > 1))
            continue;
        // Taken from the model so that fonts from the hook and bold text are measured as they are
        // painted.
        const QVariant font = model_->data(model_->index(row, col), Qt::FontRole);
        const qreal width = font.isValid()
                                ? QFontMetricsF(font.value<QFont>()).horizontalAdvance(text)
                                : plain.horizontalAdvance(text);
        widest = std::max(widest, width);
    }
    if (widest == 0)
        return;
    // The item view's text margin on either side, the grid line and a pixel
    // for the fraction.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // For a widest text of 50.3 pixels and a margin of 3, this gives 51 + 6 + 2 = 59.
    const int need = static_cast<int>(std::ceil(widest)) + 2 * margin + 2;
    // Columns are only widened, never narrowed.
    if (need > grid_->colWidth(col))
        grid_->setColWidth(col, need);
}

// --- keys and mouse ---------------------------------------------------------------

void StringGridView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // The hook comes before Qt's handling, and returning true consumes the key, so neither a move
    // nor an editor follows. Without a current index in the view, the grid's current cell is
    // passed.
    if (hooks_.keyPress && grid_ &&
        hooks_.keyPress(event, current.isValid() ? current.column() : grid_->currentCol(),
                        current.isValid() ? current.row() : grid_->currentRow())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex StringGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if ((action != MoveNext && action != MovePrevious) || !grid_)
        return QTableView::moveCursor(action, modifiers);
    // A fixed cell cannot be selected and takes no typing: a Tab that ended
    // there would leave the next keys nowhere. Tab stays in the cells that
    // scroll; past the end of a row it goes on at the start of the next.
    const int rows = model_->rowCount();
    const int cols = model_->columnCount();
    const int fixedRows = std::min(grid_->fixedRows(), rows);
    const int fixedCols = std::min(grid_->fixedCols(), cols);
    const QModelIndex current = currentIndex();
    // With nothing but fixed cells there is no place for Tab to go.
    if (fixedRows >= rows || fixedCols >= cols)
        return current;
    const int step = action == MoveNext ? 1 : -1;
    int row = std::max(current.isValid() ? current.row() : fixedRows, fixedRows);
    // The start is clamped to one column before the scrolling ones, so a step forward from a fixed
    // cell lands on the first of them: with 1 fixed column, column 0 leads to 1. A step back from
    // there wraps to the end of the row before.
    int col = current.isValid() ? std::max(current.column(), fixedCols - 1) : fixedCols - 1;
    // Each scrolling cell is tried at most once, so the search ends even if they are all hidden.
    // The product is formed in 64 bits because a large grid could overflow an int.
    const qint64 cells = qint64(rows - fixedRows) * (cols - fixedCols);
    for (qint64 i = 0; i < cells; ++i) {
        col += step;
        if (col >= cols) {
            col = fixedCols;
            // After the last row the search goes on at the first scrolling row; backwards it wraps
            // from the first to the last.
            row = row + 1 < rows ? row + 1 : fixedRows;
        } else if (col < fixedCols) {
            col = cols - 1;
            row = row - 1 >= fixedRows ? row - 1 : rows - 1;
        }
        // Hidden cells and the covered cells of a merge are passed over, so a merge is one stop,
        // at its base cell.
        if (!isRowHidden(row) && !isColumnHidden(col) &&
            (!grid_->isMerged(col, row) || grid_->isMergeBase(col, row)))
            return model_->index(row, col);
    }
    return current;
}

int StringGridView::columnEdgeAt(QTableView* view, int x) const {
    // The column whose right edge lies within a few pixels of x.
    constexpr int slack = 3;
    const int col = view->columnAt(x);
    if (col < 0)
        return -1;
    const int left = view->columnViewportPosition(col);
    // For a column from 100 to 180, x = 178 is 2 pixels from the right edge and picks this column.
    if (left + view->columnWidth(col) - x <= slack)
        return col;
    // In the same column, x = 102 is near the left edge, which is the right edge of the nearest
    // visible column before it. The first visible column has no such neighbour and gives -1.
    if (x - left <= slack)
        for (int before = col - 1; before >= 0; --before)
            if (!view->isColumnHidden(before))
                return before;
    return -1;
}

bool StringGridView::handleColumnSizing(QTableView* view, QMouseEvent* event) {
    if (!columnSizing_ || !grid_)
        return false;
    const QPoint pos = event->position().toPoint();
    // A drag is under way while sizingCol_ is not negative. It is handled before the edge test
    // because the mouse may leave both the edge and the fixed rows, and its events are consumed so
    // that Qt does not start selecting.
    if (sizingCol_ >= 0) {
        if (event->type() == QEvent::MouseMove) {
            // The width is worked out from the start of the drag: pressed at 178 with a width of
            // 80, a move to 198 gives 100. Dragging far to the left stops at 0.
            grid_->setColWidth(sizingCol_,
                               std::max(0, sizingStartWidth_ + pos.x() - sizingStartX_));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const int col = sizingCol_;
            // The drag is over before the hook runs, so events that the hook causes are not taken
            // for part of it.
            sizingCol_ = -1;
            if (hooks_.colResized)
                hooks_.colResized(col, grid_->colWidth(col));
        }
        return true;
    }
    // Only the fixed rows carry the column edges.
    const bool inFixedRows = view == frozenRows_ || view == frozenCorner_;
    const int edge = inFixedRows ? columnEdgeAt(view, pos.x()) : -1;
    if (event->type() == QEvent::MouseMove && event->buttons() == Qt::NoButton) {
        if (edge >= 0) {
            view->viewport()->setCursor(Qt::SplitHCursor);
            sizingCursor_ = true;
            // Consuming the move keeps the mouseMove hook from replacing the split cursor.
            return true;
        }
        // Only a cursor set here is taken back; one chosen by the mouseMove hook is left alone.
        if (sizingCursor_) {
            view->viewport()->unsetCursor();
            sizingCursor_ = false;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton &&
        edge >= 0) {
        sizingCol_ = edge;
        // The position and width at the press stay fixed during the drag, so clamping at 0 does
        // not lose track of the mouse.
        sizingStartX_ = pos.x();
        sizingStartWidth_ = grid_->colWidth(edge);
        return true;
    }
    return false;
}

bool StringGridView::eventFilter(QObject* watched, QEvent* event) {
    QTableView* view = viewOfViewport(watched);
    if (!view || !grid_)
        return QTableView::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::Wheel:
        if (view != this) {
            // The frozen parts scroll only with this view.
            QApplication::sendEvent(viewport(), event);
            // Returning true keeps the frozen part from scrolling by itself. The forwarded event
            // passes through this filter again, now for the main viewport, and goes on to Qt.
            return true;
        }
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Column sizing comes before the hooks, so a press on a column edge does not reach
        // mouseDown. Double clicks skip it and are reported as usual.
        if (event->type() != QEvent::MouseButtonDblClick && handleColumnSizing(view, mouse))
            return true;
        const QModelIndex index = view->indexAt(mouse->position().toPoint());
        // Off the cells both numbers are -1; the mouseMove hook is told of that too, while the
        // other mouse hooks need a valid cell.
        const int col = index.isValid() ? index.column() : -1;
        const int row = index.isValid() ? index.row() : -1;
        if (event->type() == QEvent::MouseMove) {
            if (hooks_.mouseMove) {
                if (const std::optional<Qt::CursorShape> shape = hooks_.mouseMove(col, row))
                    view->viewport()->setCursor(*shape);
                else
                    view->viewport()->unsetCursor();
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            pressed_ = CellPos{col, row};
            if (index.isValid() && hooks_.mouseDown)
                hooks_.mouseDown(col, row, mouse->button(), mouse->modifiers());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A click is a left release over the cell where the press took place. Press and
            // release both off the cells match as well, which is why the index is tested too.
            const bool same = pressed_ == CellPos{col, row};
            pressed_ = CellPos{-1, -1};
            if (index.isValid() && same && mouse->button() == Qt::LeftButton && hooks_.click)
                hooks_.click(col, row, mouse->modifiers());
        } else if (index.isValid() && hooks_.doubleClick) {
            hooks_.doubleClick(col, row, mouse->modifiers());
        }
        break;
    }
    default:
        break;
    }
    // The mouse hooks only listen: the event still goes on to Qt, which does the selecting and
    // editing.
    return QTableView::eventFilter(watched, event);
}

} // namespace platform
