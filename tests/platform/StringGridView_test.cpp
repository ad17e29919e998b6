/*
 * Drives a StringGridView through its grid, its model, its hooks and simulated mouse, key and
 * wheel events, and checks that view and grid stay in step. The fixture fills a large grid with
 * frozen header rows and columns, shows the view on it and fails a test during which Qt warned of
 * something. The tests change the grid and look at the view, or act on the view and look at the
 * grid and at what the hooks were told. Events are processed in between, since some effects arrive
 * late. A last test, with a small grid of its own, measures how columns widen to their figures.
 */
#include "QtPrinters.h"
#include "platform/StringGridView.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;

namespace {

// The message handler is a plain function that cannot capture anything, hence a variable outside
// the fixture. SetUp empties it and TearDown fails the test if something was added.
QStringList warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug and info messages are let through unrecorded; warnings and worse count against the
    // test.
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

// One colour over the whole pixmap lets a test recognise the picture by a single pixel.
QIcon solidIcon(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// A project grid as the main window shows it: 10 header rows (0-4 zero
// high, 9 twelve high), 19 fixed columns of which most are zero wide, the
// header block merged over columns 5-18 of rows 5-9, attachment columns from
// 19 with their headers merged over rows 5 and 6, and 2,000 data rows.
class StringGridViewTest : public testing::Test {
protected:
    static constexpr int cols = 60;
    static constexpr int rows = 2000;

    // Declared before the view, which points to it, so that members are destroyed in the right
    // order too: view first, then grid.
    StringGrid grid{cols, rows};
    std::unique_ptr<StringGridView> view;
    QtMessageHandler previousHandler = nullptr;

    void SetUp() override {
        warnings.clear();
        previousHandler = qInstallMessageHandler(collectWarnings);

        grid.beginUpdate();
        grid.setDefaultColWidth(100);
        // Five of the nineteen have a width: columns 2, 5, 6, 14 and 17, together 442 pixels.
        const int widths[19] = {0, 0, 18, 0, 0, 90, 298, 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 18, 0};
        for (int c = 0; c < 19; ++c)
            grid.setColWidth(c, widths[c]);
        for (int r = 0; r < 5; ++r)
            grid.setRowHeight(r, 0);
        grid.setRowHeight(9, 12);
        grid.setFixedCols(19);
        grid.setFixedRows(10);
        // The grid takes column before row and width before height, whereas Qt's spans and indexes
        // take the row first. This block is therefore a rowSpan of 5 and a columnSpan of 14 at row
        // 5, column 5.
        grid.mergeCells(5, 5, 14, 5);
        grid.setCell(5, 5, S("verzendmethode"));
        for (int c = 19; c < cols; ++c) {
            grid.setCell(c, 6, QStringLiteral("tekening %1").arg(c));
            grid.mergeCells(c, 5, 1, 2);
        }
        // A hidden column amid those that scroll, which Tab has to pass over in a later test.
        grid.hideCol(25);
        for (int r = 10; r < rows; ++r) {
            grid.setCell(0, r, QString::number(r - 10));
            grid.setCell(6, r, QStringLiteral("      regel %1").arg(r));
            for (int c = 19; c < cols; c += 3)
                grid.setCell(c, r, S("X"));
        }
        grid.endUpdate();

        // Made once the grid is complete, so the view has to pick up sizes, merges and hidden
        // columns that are already there. Changes made afterwards have tests of their own.
        view = std::make_unique<StringGridView>(&grid);
        view->resize(1200, 700);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void TearDown() override {
        // The view goes while the collecting handler is still in place, so that warnings from its
        // destruction count too.
        view.reset();
        qInstallMessageHandler(previousHandler);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    }

    // A viewport's parent is the table it belongs to: the view itself for cells that scroll, one
    // of its frozen parts for fixed cells.
    QTableView* partShowing(int col, int row) {
        return qobject_cast<QTableView*>(view->cellViewport(col, row)->parentWidget());
    }

    // Handles the events already queued, such as delayed layouts and repaints, before a test looks
    // at the result.
    void settle() { QApplication::processEvents(); }
};

} // namespace

TEST_F(StringGridViewTest, FrozenPartsStayInPlaceWhenTheCurrentCellMovesFarAway) {
    // Column 6 is fixed but row 12 scrolls, so only the left edge can be compared; for fixed row 7
    // in a scrolling column it is the top edge.
    const int left = view->cellRect(6, 12).left();
    const int top = view->cellRect(30, 7).top();
    grid.setCurrentCell(55, 1500);
    EXPECT_EQ(view->cellRect(6, 1500).left(), left) << "the fixed columns did not scroll sideways";
    EXPECT_EQ(view->cellRect(55, 7).top(), top) << "the fixed rows did not scroll down";
}

TEST_F(StringGridViewTest, MergesBecomeSpansInEveryPartAndHiddenColumnsAndRowsStayHidden) {
    EXPECT_EQ(view->rowSpan(5, 5), 5);
    EXPECT_EQ(view->columnSpan(5, 5), 14);
    QTableView* corner = partShowing(5, 5);
    ASSERT_NE(corner, view.get()) << "the header block lies in the frozen corner";
    EXPECT_EQ(corner->columnSpan(5, 5), 14);
    EXPECT_EQ(partShowing(30, 5)->rowSpan(5, 30), 2);
    EXPECT_EQ(view->model()->index(7, 12).data().toString(), S("verzendmethode"))
        << "a covered cell reads its base";

    // Zero width counts as hidden, as with these fixed columns from SetUp; column 25 was hidden by
    // hideCol.
    for (int c : {0, 1, 3, 4, 7, 13, 18, 25})
        EXPECT_TRUE(view->isColumnHidden(c)) << c;
    for (int c : {2, 5, 6, 14, 17, 19, 24, 26})
        EXPECT_FALSE(view->isColumnHidden(c)) << c;
    EXPECT_EQ(view->columnWidth(6), 298);
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(view->isRowHidden(r)) << r;
    EXPECT_EQ(view->rowHeight(9), 12);
    // Rows 5 to 8 at the default of 22 and row 9 at 12 make 100; rows 0 to 4 add nothing.
    EXPECT_EQ(view->fixedHeight(), 4 * 22 + 12);
    EXPECT_EQ(view->fixedWidth(), 18 + 90 + 298 + 18 + 18);
}

TEST_F(StringGridViewTest, ScrollsToTheEndAndBackUnderTheFrozenParts) {
    QScrollBar* vertical = view->verticalScrollBar();
    QScrollBar* horizontal = view->horizontalScrollBar();
    EXPECT_EQ(view->topRow(), 10);
    EXPECT_EQ(view->leftCol(), 19);

    QList<std::pair<int, int>> told;
    view->hooks().topLeftChanged = [&](int top, int left) {
        told.append({top, left});
    };

    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());
    settle();
    // Under 100 pixels of header a view 700 high has room for at most 27 whole rows of 22, so the
    // top row lands near 1973, well above the bound of 1960.
    EXPECT_GT(view->topRow(), rows - 40);
    const QRect last = view->cellRect(6, rows - 1);
    EXPECT_LE(last.bottom(), view->viewport()->height()) << "the last row can be seen";
    EXPECT_GE(last.top(), view->fixedHeight());
    EXPECT_EQ(partShowing(30, 7)->horizontalScrollBar()->value(), horizontal->value())
        << "the fixed rows scroll sideways with the view";
    EXPECT_EQ(partShowing(6, 500)->verticalScrollBar()->value(), vertical->value())
        << "the fixed columns scroll up and down with the view";
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.back().first, view->topRow());

    // Walking back page by page with the scroll bar, as a user would.
    while (vertical->value() > 0) {
        // Each step is settled before the next, so the parts are also laid out at the places in
        // between, and a warning raised there is caught in TearDown.
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        settle();
    }
    horizontal->setValue(0);
    settle();
    EXPECT_EQ(view->topRow(), 10);
    EXPECT_EQ(view->leftCol(), 19);

    view->setTopRow(1500);
    settle();
    EXPECT_EQ(view->topRow(), 1500);
    // The top row lies directly beneath the fixed rows, not hidden behind them.
    EXPECT_EQ(view->cellRect(6, 1500).top(), view->fixedHeight());
}

TEST_F(StringGridViewTest, OnlyTheCellsInSightAreAsked) {
    int asked = 0;
    // Counts the question but gives no colour of its own, so the drawing is left as it was.
    view->hooks().cellColor = [&](int, int) -> std::optional<QColor> {
        ++asked;
        return std::nullopt;
    };
    view->setTopRow(1000);
    settle();
    // Drops the calls made while scrolling, so that the count is of the repaint below, which draws
    // at once without waiting for the event loop.
    asked = 0;
    view->viewport()->repaint();
    // Without this lower bound the test would also pass if the hook were not asked at all.
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 2000) << "a repaint asks for what is in sight, not for 120,000 cells";
}

TEST_F(StringGridViewTest, DoubleClicksClicksAndKeysReachTheHooks) {
    struct Event {
        QString kind;
        int col, row;
        Qt::KeyboardModifiers modifiers;
    };
    QList<Event> events;
    view->hooks().doubleClick = [&](int c, int r, Qt::KeyboardModifiers m) {
        events.append({S("dbl"), c, r, m});
    };
    view->hooks().click = [&](int c, int r, Qt::KeyboardModifiers m) {
        events.append({S("click"), c, r, m});
    };
    view->hooks().mouseDown = [&](int c, int r, Qt::MouseButton b, Qt::KeyboardModifiers m) {
        if (b == Qt::RightButton)
            events.append({S("right"), c, r, m});
    };
    // Returning true tells the view that the key is dealt with; false leaves it to the view's own
    // handling, as with the Down key below.
    view->hooks().keyPress = [&](QKeyEvent* e, int c, int r) {
        if (e->key() != Qt::Key_X)
            return false;
        events.append({S("x"), c, r, e->modifiers()});
        return true;
    };

    // The rectangle of a cell serves as a place in the viewport that cellViewport gives for that
    // same cell. The two belong together: a fixed cell has to be clicked in the frozen part that
    // shows it.
    QTest::mouseDClick(view->cellViewport(6, 12), Qt::LeftButton, Qt::ControlModifier,
                       view->cellRect(6, 12).center());
    QTest::mouseDClick(view->cellViewport(12, 8), Qt::LeftButton, Qt::NoModifier,
                       view->cellRect(12, 8).center());
    QTest::mouseClick(view->cellViewport(22, 15), Qt::LeftButton, Qt::ShiftModifier,
                      view->cellRect(22, 15).center());
    QTest::mousePress(view->cellViewport(30, 8), Qt::RightButton, Qt::NoModifier,
                      view->cellRect(30, 8).center());
    QTest::mouseRelease(view->cellViewport(30, 8), Qt::RightButton, Qt::NoModifier,
                        view->cellRect(30, 8).center());

    grid.setCurrentCell(20, 15);
    settle();
    EXPECT_EQ(view->currentIndex(), view->model()->index(15, 20)) << "the view follows the grid";
    // Column 20 is made editable first, so that the X could open an editor if the view went on
    // after the hook returned true.
    view->hooks().canEdit = [](int c, int) {
        return c == 20;
    };
    QTest::keyClick(view.get(), Qt::Key_X);
    const QLineEdit* editor = view->findChild<QLineEdit*>();
    EXPECT_TRUE(editor == nullptr || !editor->isVisible()) << "a swallowed key starts no editing";
    grid.hideRow(16);
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 17) << "the arrow skips the hidden row, and the grid follows";

    // Looks for a matching event anywhere in the list, so neither the order nor extra events
    // matter; that an event stayed away has to be checked separately, as in the last line.
    const auto has = [&](const char* kind, int c, int r, Qt::KeyboardModifiers m) {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) {
            return e.kind == S(kind) && e.col == c && e.row == r && e.modifiers == m;
        });
    };
    EXPECT_TRUE(has("dbl", 6, 12, Qt::ControlModifier));
    EXPECT_TRUE(has("dbl", 5, 5, Qt::NoModifier)) << "a merged cell answers as its base";
    EXPECT_TRUE(has("click", 22, 15, Qt::ShiftModifier));
    EXPECT_TRUE(has("right", 30, 8, Qt::NoModifier));
    EXPECT_TRUE(has("x", 20, 15, Qt::NoModifier));
    EXPECT_FALSE(has("click", 30, 8, Qt::NoModifier)) << "a right click is no click";
}

TEST_F(StringGridViewTest, ColoursFontsHintsAndPicturesComeFromTheGridAndTheHooks) {
    grid.setCellColor(6, 20, Qt::green);
    grid.setCellFont(6, 21, CellFont{true, true, 0});
    // Picture 0 is the single entry of the list handed to setImages below.
    grid.setImage(6, 22, 0, Qt::AlignCenter);
    view->setImages({solidIcon(Qt::red)});
    view->setFixedColor(QColor(0xF0, 0xF0, 0xF0));
    // Row 23 gets its colour from this hook alone and row 20 from the grid alone, so the checks
    // tell the two sources apart.
    view->hooks().cellColor = [](int c, int r) -> std::optional<QColor> {
        if (c == 6 && r == 23)
            return QColor(Qt::yellow);
        return std::nullopt;
    };
    view->hooks().hint = [](int c, int r) {
        return c == 6 && r == 20 ? S("omschrijving") : QString();
    };
    int drawn = 0;
    view->hooks().drawCell = [&](QPainter&, const QRect&, int c, int r) {
        // The comparison counts as 0 or 1, so the total rises for the cell with the picture and
        // for no other.
        drawn += c == 6 && r == 22;
    };
    view->setTopRow(10);
    settle();

    const QAbstractItemModel* model = view->model();
    EXPECT_EQ(model->index(20, 6).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
    EXPECT_EQ(model->index(23, 6).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(model->index(7, 30).data(Qt::BackgroundRole).value<QColor>(),
              QColor(0xF0, 0xF0, 0xF0));
    // An ordinary cell answers with no value rather than with a colour, which leaves the
    // background to the view.
    EXPECT_FALSE(model->index(24, 30).data(Qt::BackgroundRole).isValid());
    const QFont font = model->index(21, 6).data(Qt::FontRole).value<QFont>();
    EXPECT_TRUE(font.bold() && font.italic());
    EXPECT_EQ(model->index(20, 6).data(Qt::ToolTipRole).toString(), S("omschrijving"));
    EXPECT_FALSE(model->index(21, 6).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model->flags(model->index(7, 30)).testFlag(Qt::ItemIsSelectable));
    EXPECT_TRUE(model->flags(model->index(20, 30)).testFlag(Qt::ItemIsSelectable));

    QWidget* part = view->cellViewport(6, 22);
    part->repaint();
    EXPECT_GT(drawn, 0);
    // One grab serves both checks below, because rows 22 and 23 of column 6 lie in the same frozen
    // part.
    const QImage shot = part->grab().toImage();
    EXPECT_EQ(shot.pixelColor(view->cellRect(6, 22).center()), QColor(Qt::red))
        << "the picture is drawn centred in its cell";
    // The column is 298 wide, so a point 100 to the right of the centre is still 49 pixels inside
    // the cell.
    EXPECT_EQ(shot.pixelColor(view->cellRect(6, 23).center() + QPoint(100, 0)), QColor(Qt::yellow));
}

TEST_F(StringGridViewTest, EditingCheckBoxesAndRadioButtonsGoThroughTheGrid) {
    view->hooks().canEdit = [](int c, int) {
        return c == 20;
    };
    QStringList edits;
    view->hooks().edited = [&](int c, int r, const QString& text) {
        // The last piece is read from the grid while the hook runs. The expected "20,30 12,5 12,5"
        // thus shows that the grid already held the new text when the hook was called.
        edits << QStringLiteral("%1,%2 %3 %4").arg(c).arg(r).arg(text, grid.cell(c, r));
    };
    QList<bool> boxes;
    view->hooks().checkBoxClick = [&](int, int, bool checked) {
        boxes << checked;
    };
    int radios = 0;
    view->hooks().radioClick = [&](int, int) {
        ++radios;
    };
    grid.addCheckBox(21, 30);
    grid.addRadio(22, 30);

    QAbstractItemModel* model = view->model();
    EXPECT_TRUE(model->flags(model->index(30, 20)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model->flags(model->index(30, 6)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model->setData(model->index(30, 20), S("12,5"), Qt::EditRole));
    EXPECT_EQ(edits, QStringList({S("20,30 12,5 12,5")}));

    EXPECT_TRUE(model->flags(model->index(30, 21)).testFlag(Qt::ItemIsUserCheckable));
    // Goes through the model, without a mouse: the grid has to take the new state and the hook has
    // to hear that state, not the former one.
    EXPECT_TRUE(model->setData(model->index(30, 21), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(grid.isChecked(21, 30));
    EXPECT_EQ(boxes, QList<bool>({true}));

    // Brings row 30 into sight, ten rows below the header, so that a click can land on it.
    view->setTopRow(20);
    settle();
    QTest::mouseClick(view->cellViewport(22, 30), Qt::LeftButton, Qt::NoModifier,
                      view->cellRect(22, 30).center());
    EXPECT_TRUE(grid.isRadioChecked(22, 30));
    EXPECT_EQ(radios, 1);
}

// A value typed into a cell ends in that cell alone, handed over by the view
// whose editor took it: the frozen parts, which show the same grid, are not
// handed that editor, and a Tab moves the current cell once.
TEST_F(StringGridViewTest, ATypedValueEndsInItsOwnCellAlone) {
    view->hooks().canEdit = [](int c, int) {
        return c >= 20 && c <= 23;
    };
    QStringList edits;
    view->hooks().edited = [&](int c, int r, const QString& text) {
        edits << QStringLiteral("%1,%2 %3").arg(c).arg(r).arg(text);
    };
    view->setTopRow(20);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();
    grid.setCurrentCell(20, 30);
    // Asks the main view alone for the editor of the current cell; the result is null when there
    // is none or when it is no line edit.
    const auto openEditor = [this]() {
        return qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    };
    // The key that opens the editor also becomes its first character, so 7 followed by 5 makes 75.
    QTest::keyClick(view.get(), Qt::Key_7);
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, S("5"));
    QTest::keyClick(editor, Qt::Key_Tab);
    settle();
    EXPECT_EQ(grid.cell(20, 30), S("75"));
    EXPECT_EQ(grid.currentCol(), 21);
    EXPECT_EQ(grid.currentRow(), 30);
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // No other editor is open anywhere in the view or its frozen parts.
    for (QLineEdit* other : view->findChildren<QLineEdit*>())
        if (other != editor) {
            EXPECT_FALSE(other->isVisible());
        }
    QTest::keyClicks(editor, S("3"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(grid.cell(21, 30), S("3"));
    // Column 22 is editable as well and held an X from SetUp; finding it unchanged shows that
    // Return put the 3 in column 21 and nothing ran on into the next cell.
    EXPECT_EQ(grid.cell(22, 30), S("X"));
    // Exactly two entries: a value handed over a second time by a frozen part would add a third.
    EXPECT_EQ(edits, QStringList({S("20,30 75"), S("21,30 3")}));
}

// Tab and Shift+Tab walk the cells that scroll, row after row, and never stop
// on a fixed cell, where what is typed next would go nowhere.
TEST_F(StringGridViewTest, TabAndShiftTabStayInTheCellsThatScroll) {
    view->hooks().canEdit = [](int c, int) {
        return c >= 19;
    };
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();
    const auto press = [this](Qt::Key key) {
        // Once an editor is open it has the focus instead of the view, so the key goes to
        // whichever widget would receive it from a real keyboard.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        settle();
    };
    struct Case {
        int col, row;
        Qt::Key key;
        int toCol, toRow;
    };
    // Three moves, each there and back: from the end of a row to the start of the next, over
    // hidden column 25, and from the very last cell round to the first one that scrolls, column 19
    // of row 10.
    const Case cases[] = {
        {59, 30, Qt::Key_Tab, 19, 31},       {19, 31, Qt::Key_Backtab, 59, 30},
        {24, 30, Qt::Key_Tab, 26, 30},       {26, 30, Qt::Key_Backtab, 24, 30},
        {59, rows - 1, Qt::Key_Tab, 19, 10}, {19, 10, Qt::Key_Backtab, 59, rows - 1},
    };
    for (const Case& c : cases) {
        grid.setCurrentCell(c.col, c.row);
        press(c.key);
        EXPECT_EQ(grid.currentCol(), c.toCol)
            << c.col << "," << c.row << (c.key == Qt::Key_Tab ? " Tab" : " Shift+Tab");
        EXPECT_EQ(grid.currentRow(), c.toRow)
            << c.col << "," << c.row << (c.key == Qt::Key_Tab ? " Tab" : " Shift+Tab");
        EXPECT_EQ(QApplication::focusWidget(), view.get());
    }

    // Typed through the editor: Tab at the end of a row hands the value over
    // and the next value goes into the next row's first cell.
    grid.setCurrentCell(59, 30);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    press(Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    press(Qt::Key_Return);
    EXPECT_EQ(grid.cell(59, 30), S("7"));
    EXPECT_EQ(grid.cell(19, 31), S("5"));
    // Column 2 is the first fixed column with a width, where a Tab into the next row would land if
    // fixed cells were not passed over.
    EXPECT_EQ(grid.cell(2, 31), QString());
}

TEST_F(StringGridViewTest, FollowsRowsInsertedAndRemovedInTheGrid) {
    grid.mergeCells(6, 40, 11, 1);
    grid.hideRow(41);
    // Three rows put in at 20 move the merge from row 40 to 43 and the hidden row from 41 to 44.
    // The old places must be cleared as well, hence the checks on 40 and 41.
    grid.insertRows(20, 3);
    settle();
    EXPECT_EQ(view->model()->rowCount(), rows + 3);
    EXPECT_EQ(view->columnSpan(43, 6), 11);
    EXPECT_EQ(view->columnSpan(40, 6), 1);
    EXPECT_TRUE(view->isRowHidden(44));
    EXPECT_FALSE(view->isRowHidden(41));

    grid.removeRows(10, 100);
    settle();
    // From 2,003 rows a hundred are taken away, which leaves 1,903, or 97 fewer than at the start.
    EXPECT_EQ(view->model()->rowCount(), rows - 97);
    EXPECT_EQ(view->model()->index(10, 6).data().toString(), grid.cell(6, 10));

    {
        // Both changes fall in one update block, so the view has to take in the new row count and
        // the hidden row together; it is looked at after the block has ended.
        StringGrid::UpdateBlock block(grid);
        grid.setRowCount(50);
        grid.setRowHeight(12, 0);
    }
    settle();
    EXPECT_EQ(view->model()->rowCount(), 50);
    EXPECT_TRUE(view->isRowHidden(12));
    EXPECT_EQ(view->columnSpan(5, 5), 14);
}

// A merge or a split reaches the view as that one span: the view neither
// builds its spans anew nor hears of rows or cells. A span the view was given
// by hand stands for every other span: building all anew would drop it.
TEST_F(StringGridViewTest, AMergeOrASplitChangesThatSpanAlone) {
    view->setSpan(100, 30, 2, 2);
    // These four signals would betray a rebuild or a wider refresh; their counts must still be
    // zero at the end, after all merges and splits.
    QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
    QSignalSpy layouts(view->model(), &QAbstractItemModel::layoutChanged);
    QSignalSpy cells(view->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy rowsIn(view->model(), &QAbstractItemModel::rowsInserted);

    grid.mergeCells(6, 40, 11, 1);
    grid.mergeCells(20, 30, 3, 2);
    EXPECT_EQ(view->columnSpan(40, 6), 11);
    EXPECT_EQ(partShowing(6, 40)->columnSpan(40, 6), 11) << "the fixed columns' part too";
    EXPECT_EQ(view->rowSpan(30, 20), 2);
    EXPECT_EQ(view->columnSpan(30, 20), 3);

    // A merge of one by one cell undoes the merge that starts there.
    grid.mergeCells(6, 40, 1, 1); // splits
    grid.mergeCells(19, 5, 1, 1); // an attachment header
    EXPECT_EQ(view->columnSpan(40, 6), 1);
    EXPECT_EQ(partShowing(6, 40)->columnSpan(40, 6), 1);
    EXPECT_EQ(partShowing(19, 5)->rowSpan(5, 19), 1);
    EXPECT_EQ(partShowing(20, 5)->rowSpan(5, 20), 2) << "the next header keeps its merge";
    // Names a covered cell, not the base. The merge from column 20, row 30 spans columns 20 to 22
    // and rows 30 to 31, and it is undone as a whole.
    grid.splitCells(21, 31);
    EXPECT_EQ(view->columnSpan(30, 20), 1);
    grid.splitCells(21, 31); // nothing left to split

    EXPECT_EQ(view->columnSpan(5, 5), 14);
    EXPECT_EQ(view->rowSpan(100, 30), 2) << "the view's other spans stay as they are";
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(layouts.count(), 0);
    EXPECT_EQ(cells.count(), 0);
    EXPECT_EQ(rowsIn.count(), 0);
}

TEST_F(StringGridViewTest, AGridThatGoesFirstLeavesAnEmptyView) {
    // Held by pointer so that the test can destroy the grid while the view is still showing it.
    auto temporary = std::make_unique<StringGrid>(5, 5);
    temporary->setCell(1, 1, S("weg"));
    StringGridView other(temporary.get());
    other.show();
    settle();
    temporary.reset();
    EXPECT_EQ(other.grid(), nullptr);
    EXPECT_EQ(other.model()->rowCount(), 0);
    // Drawing has to work with no grid behind the view, not only the questions asked above.
    other.viewport()->repaint();
}

TEST_F(StringGridViewTest, DraggingAColumnEdgeInTheFixedRowsResizesTheColumn) {
    QList<std::pair<int, int>> resized;
    view->hooks().colResized = [&](int col, int width) {
        resized.append({col, width});
    };
    // Row 7 is fixed, so the mouse events go to the frozen part with the headers. Dragging the
    // edge by 30 takes column 20 from 100 to 130.
    QWidget* part = view->cellViewport(20, 7);
    const QRect cell = view->cellRect(20, 7);
    const QPoint edge(cell.right(), cell.center().y());
    QTest::mousePress(part, Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(part, edge + QPoint(30, 0));
    QTest::mouseRelease(part, Qt::LeftButton, Qt::NoModifier, edge + QPoint(30, 0));
    EXPECT_EQ(grid.colWidth(20), 130);
    EXPECT_EQ(view->columnWidth(20), 130);
    EXPECT_EQ(resized, (QList<std::pair<int, int>>{{20, 130}}));

    // Data rows carry no edges to drag.
    const QRect data = view->cellRect(21, 30);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(data.right(), data.center().y()));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(data.right() + 30, data.center().y()));
    EXPECT_EQ(grid.colWidth(21), 100);
}

TEST_F(StringGridViewTest, TheWheelOverAFrozenPartScrollsTheWholeGrid) {
    QWidget* part = view->cellViewport(6, 20);
    // Makes sure that the event goes to a frozen part; on the main viewport the test would prove
    // nothing.
    ASSERT_NE(part, view->viewport());
    const QPoint at = view->cellRect(6, 20).center();
    // Qt counts 120 for one notch of an ordinary wheel, so -240 is two notches down.
    QWheelEvent wheel(at, part->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(part, &wheel);
    settle();
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    EXPECT_EQ(partShowing(6, 20)->verticalScrollBar()->value(), view->verticalScrollBar()->value());
    EXPECT_EQ(partShowing(30, 7)->verticalScrollBar()->value(), 0) << "the fixed rows stay";
}

namespace {

// The width the view gives the text of a cell as the delegate lays it out.
int textRoom(StringGridView& view, int col, int row, const QFont& font) {
    QStyleOptionViewItem option;
    option.rect = view.visualRect(view.model()->index(row, col));
    // Tells the style that the item has text; without it no room for text would be laid out.
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = view.grid()->cell(col, row);
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.widget = &view;
    return view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view).width();
}

} // namespace

// Amounts of twelve million in columns sized for thousands: each column
// widens to its widest figure as the view draws it (a bold cell in its bold
// font), so none is cut. A column never narrows, a hidden one stays hidden
// and a text merged over more columns widens none of them.
TEST(StringGridViewFitTest, AColumnWidensToItsWidestFigure) {
    StringGrid g(5, 5);
    for (int c = 0; c < 5; ++c)
        g.setColWidth(c, 64);
    g.setColWidth(3, 0);
    g.setColWidth(4, 120);
    g.setCell(1, 0, QStringLiteral("12.115.900"));
    // The widest figure of column 1 stands in its second row, so a fit to the first cell alone
    // would still cut it.
    g.setCell(1, 1, QStringLiteral("-12.115.900,5"));
    g.setCell(2, 1, QStringLiteral("112.115.900"));
    g.setCellFont(2, 1, CellFont{true, false, 0});
    g.setCell(0, 2, QStringLiteral("5"));
    g.setCell(3, 2, QStringLiteral("12.115.900"));
    g.setCell(4, 2, QStringLiteral("12.115.900"));
    g.setCell(0, 4, QStringLiteral("een tekst die over drie kolommen loopt en breder is"));
    g.mergeCells(0, 4, 3, 1);

    StringGridView view(&g);
    view.resize(600, 300);
    view.show();
    // Built from the view's own font, as cell 2,1 is drawn: the same figure measured in the plain
    // font could come out too narrow.
    QFont bold = view.font();
    bold.setBold(true);
    const QFontMetrics plain(view.font());
    const QFontMetrics boldMetrics(bold);
    ASSERT_LT(textRoom(view, 1, 1, view.font()), plain.horizontalAdvance(g.cell(1, 1)))
        << "the fixture cuts the amount before the column is fitted";

    for (int c = 0; c < 5; ++c)
        view.fitColumnToText(c);
    // The cases refer to the fonts without copying them, so the view and bold must last as long as
    // the table does.
    struct Case {
        int col;
        int row;
        const QFont& font;
    } cases[] = {{1, 0, view.font()}, {1, 1, view.font()}, {2, 1, bold}};
    // Measured as the text is laid out, in fractions of a pixel.
    for (const Case& c : cases)
        EXPECT_GE(textRoom(view, c.col, c.row, c.font),
                  QFontMetricsF(c.font).horizontalAdvance(g.cell(c.col, c.row)))
            << c.col << "," << c.row;
    EXPECT_GE(g.colWidth(2), boldMetrics.horizontalAdvance(g.cell(2, 1)));
    EXPECT_EQ(g.colWidth(0), 64) << "a narrow text and a merged one leave the width";
    EXPECT_EQ(g.colWidth(3), 0) << "hidden stays hidden";
    EXPECT_EQ(g.colWidth(4), 120) << "never narrower";
}
