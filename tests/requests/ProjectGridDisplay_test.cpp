/*
 * Drives the grid display and the tab bar together in a real window and checks what the user would
 * notice: grid cells, painted pixels, hidden rows, tab order and the files handed to the shell.
 * SetUp connects both widgets to one ProjectGrids and fills it with three tabs and eight rows,
 * whose numbers the tests look up by key. Clicks and keys go in through the widgets, and the
 * results are read back from the grids as well as from the view, since the two must agree. Rows
 * are shared by the tabs, so several tests also compare all grids with each other after a change.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "requests/DocumentTabBar.h"
#include "requests/ProjectGridDisplay.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace project;
using namespace requests;
using namespace project::layout;
using namespace testsupport::projectgrid;
using platform::StringGrid;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::gridsAreConsistent;

namespace {

// One flat colour over the whole picture means that a single pixel taken anywhere inside it tells
// which picture was painted.
QIcon solid(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Every grid picture and every image of the list in a colour of its own.
QColor pictureColour(GridPicture picture) {
    // 37 and 360 have no common factor, so the hues only repeat after 360 values; value 10, for
    // instance, gives 370 % 360 = hue 10.
    return QColor::fromHsv((static_cast<int>(picture) * 37) % 360, 255, 200);
}

// The list must reach past index 18, because the tab tests look up images 17 and 18.
QList<QIcon> imageList() {
    QList<QIcon> images;
    for (int i = 0; i < 40; ++i)
        images << solid(QColor::fromHsv((i * 53) % 360, 120, 255));
    return images;
}

// The main window's part: the grid display over the tab bar, three tabs
// ("bestek", "tekeningen" with two attachments, "bouwkundig" sent as one
// file), two work packages with subcontractors and e-mail rows.
class ProjectGridDisplayTest : public testing::Test {
protected:
    // The grids are declared first and so destroyed last: the marking and the widgets in the
    // window hold on to them.
    ProjectGrids grids{FullHd};
    AttachmentMarking marking{grids};
    std::unique_ptr<QWidget> window;
    // The window owns both widgets through its layout; these are plain pointers that must not be
    // deleted here.
    ProjectGridDisplay* display = nullptr;
    DocumentTabBar* tabs = nullptr;
    QList<QIcon> images = imageList();
    // Filled by the shell set in SetUp. A test reads it to see which files would have been opened.
    QList<QUrl> opened;
    QTemporaryDir temp;
    // The program folder is the test's own: the price-request sheets go to
    // its "temp" folder.
    std::unique_ptr<FakeMainWindow> main = std::make_unique<FakeMainWindow>(temp.path());
    std::map<std::string, int> rows;

    // The widgets are built while there are no grids yet, so the tabs added further on have to
    // reach them through ProjectGrids. Rows are added from top to bottom, and the window is shown
    // last, when all content is in place.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        display = new ProjectGridDisplay(grids, marking);
        tabs = new DocumentTabBar(grids);
        layout->addWidget(display);
        layout->addWidget(tabs);
        display->setPictures([](GridPicture p) { return solid(pictureColour(p)); });
        display->setImages(images);
        tabs->setImages(images);
        // Records the URL and reports success, so that no program is started by a test.
        display->setShell(platform::Shell([this](const QUrl& url) {
            opened << url;
            return true;
        }));
        display->setMainWindow(main.get());

        grids.grid_aanmaken(S("bestek"));
        // This reference is used again after another tab has been added, so it relies on grids
        // staying at their address.
        StringGrid& drawings = grids.grid_aanmaken(S("tekeningen"));
        describeAttachment(drawings, 19, S("plattegrond"));
        describeAttachment(drawings, 20, S("gevels"));
        grids.grid_aanmaken(S("bouwkundig")).setCell(4, 5, S("e"));
        const int wp = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
        const int e12 = addSubcontractor(grids, wp, S("e12"), S("Bakker - Delft"));
        // The entry "2-10" stands for column 19 of the second tab and "2-11" for column 20; the
        // marking test below adds exactly "2-10" when column 19 is marked.
        const int sent = addEmail(grids, e12, S("abv"), S(",2-10,"));
        const int unsent = addEmail(grids, e12, S("abo"), S(",2-11,"));
        const int i7 = addSubcontractor(grids, wp, S("i7"), S("Portaal - Ede"));
        const int wp2 = addWorkPackage(grids, S("22.00.00"), S("timmerwerk"));
        const int e30 = addSubcontractor(grids, wp2, S("e30"), S("Smit - Gouda"));
        const int priceRequest = addEmail(grids, e30, S("alv"), {}, S("afprijsstaat"));
        // A filled state cell is what gives this mail its tick in column 14 and makes a
        // double-click there write a price request.
        grids.setCell(ColState, priceRequest,
                      S("1~4~kode\r\n2~4~omschrijving\r\n2~5~lateien\r\n3~5~12\r\n"));
        // The numbers are fixed at this point. A test that inserts a row may go on using only the
        // keys of rows above the insertion.
        rows = {{"wp", wp}, {"e12", e12}, {"sent", sent}, {"unsent", unsent},
                {"i7", i7}, {"wp2", wp2}, {"e30", e30},   {"priceRequest", priceRequest}};
        // The second tab is the one with attachments, so columns 19 and 20 are in use in the grid
        // that the tests start with.
        grids.setCurrentTab(1);
        drawings.setCurrentCell(19, wp);

        window->resize(1400, 800);
        window->show();
        // Cell rectangles and grabbed pixels need a window that has been laid out. A fatal failure
        // here keeps the test body from running at all.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(gridsAreConsistent(grids));
    }

    // With at(), a mistyped key throws instead of quietly giving row 0.
    int row(const char* key) const { return rows.at(key); }
    // Asks the display each time, so after a change of tab the same call gives another grid.
    StringGrid& shown() { return *display->grid(); }

    // The colour painted at a point of a cell, as "#rrggbb".
    QString pixel(int col, int r, QPoint offset) {
        // A cell's rectangle is relative to the viewport that shows the cell, so widget and
        // rectangle must be asked for the same cell. The grab paints the viewport anew, which
        // spares waiting for a paint event.
        QWidget* port = display->cellViewport(col, r);
        const QRect rect = display->cellRect(col, r);
        return port->grab().toImage().pixelColor(rect.topLeft() + offset).name();
    }
    // As the user does it: a click, then the second press that makes the
    // double-click.
    void doubleClick(int col, int r, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(display->cellViewport(col, r), Qt::LeftButton, modifiers,
                          display->cellRect(col, r).center());
        // The cell's place is asked for again, in case the first click moved the view. That click
        // also has its usual effect, so the row is already current when the double-click arrives.
        QTest::mouseDClick(display->cellViewport(col, r), Qt::LeftButton, modifiers,
                           display->cellRect(col, r).center());
    }
    void click(int col, int r) {
        QTest::mouseClick(display->cellViewport(col, r), Qt::LeftButton, {},
                          display->cellRect(col, r).center());
    }
    // Tells whether the row is shown, and fails the test when the grids disagree or the view
    // differs from them. A row counts as hidden at height 0: with heights 22, 0 and 22, "all" is
    // false and "any" is true, so the first expectation fails. EXPECT_FALSE on this method
    // therefore means hidden in all grids.
    bool rowShownEverywhere(int r) {
        bool all = true;
        bool any = false;
        grids.forEachGrid([&](const StringGrid& g) {
            all = all && g.rowHeight(r) > 0;
            any = any || g.rowHeight(r) > 0;
        });
        EXPECT_EQ(all, any) << "row " << r << " differs between the grids";
        EXPECT_EQ(display->isRowHidden(r), !all) << "the view shows row " << r << " otherwise";
        return all;
    }
    // Sends the event straight to the tab bar, without moving the real pointer. The last argument
    // holds the buttons still down after the event, so a release passes none.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, tabs->mapToGlobal(at), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(tabs, &event);
    }
};

TEST_F(ProjectGridDisplayTest, TheCurrentTabsGridIsShown) {
    EXPECT_EQ(display->grid(), grids.get_tempgrid());
    EXPECT_EQ(shown().cell(1, 3), S("tekeningen"));
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->tabText(2), S("bouwkundig"));
}

TEST_F(ProjectGridDisplayTest, CellsArePaintedInTheirRowsColoursWithTheirPictures) {
    const GridColors& c = display->look().colors();
    // The work package is current: yellow; the others by their kind.
    EXPECT_EQ(pixel(5, row("wp"), {86, 3}), c.current.name());
    EXPECT_EQ(pixel(5, row("wp2"), {86, 3}), c.workPackage.name());
    // At 250 pixels from the left the point is far beyond the pictures of column 6, which start at
    // L+30 at the latest.
    EXPECT_EQ(pixel(6, row("e12"), {250, 11}), c.subcontractor.name());
    EXPECT_EQ(pixel(6, row("sent"), {250, 11}), c.buttonFace.name());
    EXPECT_EQ(pixel(19, row("wp2"), {50, 5}), c.attachmentCell.name());
    // Pictures at their places: the address book at (L+2, T+4), the clip at
    // (L+22, T+6) and the sent envelope at (L+30, T+2), the tree in column 2.
    EXPECT_EQ(pixel(6, row("e12"), {2 + 8, 4 + 8}), pictureColour(GridPicture::AddressBook).name());
    // The clip and the envelope overlap, so the clip is sampled only 4 pixels in: 22 + 4 = 26 is
    // still left of the envelope at 30. The envelope is sampled at 30 + 12 = 42, where a clip 16
    // pixels wide would have ended at 38.
    EXPECT_EQ(pixel(6, row("sent"), {22 + 4, 6 + 4}),
              pictureColour(GridPicture::MailWithAttachments).name());
    EXPECT_EQ(pixel(6, row("sent"), {30 + 12, 2 + 8}), pictureColour(GridPicture::MailSent).name());
    EXPECT_EQ(pixel(6, row("unsent"), {30 + 12, 2 + 8}),
              pictureColour(GridPicture::MailNotSent).name());
    EXPECT_EQ(pixel(6, row("i7"), {1 + 8, 4 + 8}), pictureColour(GridPicture::Portal).name());
    EXPECT_EQ(pixel(2, row("wp2"), {2 + 8, 2 + 8}), pictureColour(GridPicture::WorkPackage).name());
    EXPECT_EQ(pixel(17, row("e12"), {2 + 8, 4 + 8}), pictureColour(GridPicture::Details).name());
    EXPECT_EQ(pixel(14, row("priceRequest"), {3 + 8, 4 + 8}),
              pictureColour(GridPicture::Tick).name());
}

TEST_F(ProjectGridDisplayTest, ClickingMovesTheCurrentRowAndCtrlDoubleClickSelectsInEveryTab) {
    const GridColors& c = display->look().colors();
    click(6, row("e12"));
    EXPECT_EQ(shown().currentRow(), row("e12"));
    EXPECT_EQ(shown().currentCol(), 19) << "a click on a fixed column moves the row only";
    for (int col : {2, 5, 6, 14, 17}) // 13 is 0 pixels wide
        EXPECT_EQ(pixel(col, row("e12"), {1, 11}), c.current.name()) << col;
    EXPECT_EQ(pixel(5, row("wp"), {86, 3}), c.workPackage.name()) << "no longer current";

    doubleClick(6, row("wp2"), Qt::ControlModifier);
    // The selection is an "S" in column 15, written to all grids so that a row is selected in
    // whichever tab is shown.
    grids.forEachGrid([&](const StringGrid& g) { EXPECT_EQ(g.cell(15, row("wp2")), S("S")); });
    EXPECT_TRUE(gridsAreConsistent(grids));
    // The double-click left wp2 current, and the current colour goes before the selected one.
    // Another row has to become current before the selection can be seen.
    click(6, row("e12"));
    EXPECT_EQ(pixel(6, row("wp2"), {250, 11}), c.selected.name());
    tabs->setCurrentIndex(0);
    EXPECT_EQ(pixel(6, row("wp2"), {250, 11}), c.selected.name()) << "in every tab";

    // A click on an attachment's header makes that column current.
    tabs->setCurrentIndex(1);
    // Row 8 is a header row: clicking it changes the column but must leave the current row at e12.
    click(20, 8);
    EXPECT_EQ(shown().currentCol(), 20);
    EXPECT_EQ(shown().currentRow(), row("e12"));
    EXPECT_EQ(pixel(20, 8, {50, 11}), c.current.name());
}

// Double-clicks on a work package go round in three steps: the e-mail rows disappear, then the
// subcontractors as well, then everything returns. The rows of the other work package keep their
// state.
TEST_F(ProjectGridDisplayTest, DoubleClicksInColumn2CollapseAndExpandAWorkPackageInEveryGrid) {
    doubleClick(2, row("wp"));
    EXPECT_TRUE(gridsAreConsistent(grids));
    EXPECT_TRUE(rowShownEverywhere(row("e12")));
    EXPECT_FALSE(rowShownEverywhere(row("sent")));
    EXPECT_FALSE(rowShownEverywhere(row("unsent")));
    EXPECT_TRUE(rowShownEverywhere(row("i7")));
    EXPECT_TRUE(rowShownEverywhere(row("e30")));
    doubleClick(2, row("wp"));
    EXPECT_FALSE(rowShownEverywhere(row("e12")));
    EXPECT_FALSE(rowShownEverywhere(row("i7")));
    EXPECT_TRUE(rowShownEverywhere(row("wp2")));
    doubleClick(2, row("wp"));
    for (const char* key : {"e12", "sent", "unsent", "i7"})
        EXPECT_TRUE(rowShownEverywhere(row(key))) << key;
    EXPECT_TRUE(gridsAreConsistent(grids));
}

// The button takes the same three steps for all work packages at once, and boomstand returns to 1
// when everything is shown again.
TEST_F(ProjectGridDisplayTest, TheTreeButtonFoldsEveryWorkPackage) {
    EXPECT_EQ(display->boomstand(), 1);
    display->boom_menubuttonClick();
    EXPECT_TRUE(gridsAreConsistent(grids));
    EXPECT_EQ(display->boomstand(), 2);
    EXPECT_FALSE(rowShownEverywhere(row("sent")));
    EXPECT_FALSE(rowShownEverywhere(row("priceRequest")));
    EXPECT_TRUE(rowShownEverywhere(row("e30")));
    display->boom_menubuttonClick();
    EXPECT_FALSE(rowShownEverywhere(row("e30")));
    EXPECT_TRUE(rowShownEverywhere(row("wp2")));
    display->boom_menubuttonClick();
    EXPECT_EQ(display->boomstand(), 1);
    EXPECT_TRUE(rowShownEverywhere(row("sent")));
    // Had the button left wp2 marked as folded, this double-click would take a later step. That it
    // hides just the e-mail row shows that wp2 counts as fully open again.
    doubleClick(2, row("wp2"));
    EXPECT_FALSE(rowShownEverywhere(row("priceRequest")));
    EXPECT_TRUE(rowShownEverywhere(row("sent")));
}

TEST_F(ProjectGridDisplayTest, ArrowKeysPassOverHiddenRows) {
    doubleClick(2, row("wp")); // hides the e-mail rows of e12
    click(6, row("e12"));
    QTest::keyClick(display, Qt::Key_Down);
    // The rows "sent" and "unsent" lie between e12 and i7 and are hidden, so one key press has to
    // move three rows down.
    EXPECT_EQ(shown().currentRow(), row("i7"));
    // The grid and the view each keep a current row; a key must move both.
    EXPECT_EQ(display->currentIndex().row(), row("i7"));
    QTest::keyClick(display, Qt::Key_Up);
    EXPECT_EQ(shown().currentRow(), row("e12"));
    QTest::keyClick(display, Qt::Key_Up);
    EXPECT_EQ(shown().currentRow(), row("wp"));
    // Above the first work package there are only header rows, which the current cell may not
    // enter.
    QTest::keyClick(display, Qt::Key_Up);
    EXPECT_EQ(shown().currentRow(), row("wp")) << "no row above the first";
}

TEST_F(ProjectGridDisplayTest, TheXKeyMarksInThisGridAndOtherKeysDoNothing) {
    click(19, row("wp"));
    QTest::keyClick(display, Qt::Key_X);
    EXPECT_EQ(shown().cell(19, row("wp")), S("X"));
    EXPECT_EQ(grids.grid(0).cell(19, row("wp")), QString());
    // This is where the key differs from a double-click on the same cell, which would add "2-10"
    // to the list of this unsent mail.
    EXPECT_EQ(shown().cell(ColAttachments, row("unsent")), S(",2-11,")) << "no e-mail is touched";
    QTest::keyClick(display, Qt::Key_A);
    QTest::keyClick(display, Qt::Key_Delete);
    EXPECT_EQ(shown().cell(19, row("wp")), S("X"));
    QTest::keyClick(display, Qt::Key_X, Qt::ShiftModifier);
    EXPECT_EQ(shown().cell(19, row("wp")), QString());

    click(19, row("e12"));
    DialogScript script;
    // The message appears while the key press is being handled, so the answer must be ready
    // beforehand. A subcontractor's row cannot be marked with the key.
    script.expectInfo(S("dit is geen activiteitsregel"));
    QTest::keyClick(display, Qt::Key_X);
    EXPECT_TRUE(script.finished());
}

// After the drag the tabs have a new order but the grids do not, so a tab's index is no longer the
// index of its grid. The test checks that names, pictures and the shown grid still belong
// together.
TEST_F(ProjectGridDisplayTest, DraggingATabKeepsTabsAndGridsLinked) {
    StringGrid* third = grids.findByTabName(S("bouwkundig"));
    tabs->setCurrentIndex(2);
    EXPECT_EQ(display->grid(), third);
    // Both points are taken before the first event, while the tabs still have their old places.
    const QPoint from = tabs->tabRect(2).center();
    const QPoint to = tabs->tabRect(0).center();
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, from + QPoint(-10, 0), Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);

    EXPECT_EQ(grids.tabs(), (QStringList{S("bouwkundig"), S("bestek"), S("tekeningen")}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tabs->tabText(i), grids.tabs().at(i));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(display->grid(), third);
    // Equal cache keys mean that it is the very icon from the list and not merely a similar one.
    // The tab now at index 1 is "bestek", which has no send method and thus no picture.
    EXPECT_EQ(tabs->tabIcon(0).cacheKey(), images.at(17).cacheKey()) << "the picture went along";
    EXPECT_TRUE(tabs->tabIcon(1).isNull());
    EXPECT_EQ(&grids.grid(2), third) << "the grids keep their order";

    // Index 2 now means "tekeningen", whose grid is still number 1; using the tab index as a grid
    // index would show "bouwkundig".
    tabs->setCurrentIndex(2);
    EXPECT_EQ(shown().cell(1, 3), S("tekeningen"));
    EXPECT_TRUE(gridsAreConsistent(grids));
}

// Press and release without a move between them must not count as a drag: the order stays and only
// the choice changes.
TEST_F(ProjectGridDisplayTest, APlainClickOnATabOnlyChoosesIt) {
    const QPoint at = tabs->tabRect(0).center();
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(grids.tabs(), (QStringList{S("bestek"), S("tekeningen"), S("bouwkundig")}));
    EXPECT_EQ(display->grid(), &grids.grid(0));
}

TEST_F(ProjectGridDisplayTest, TheTabPictureFollowsTheSendMethod) {
    EXPECT_TRUE(tabs->tabIcon(1).isNull());
    // Writing the cell is enough; the tab bar has to notice the change without being told.
    grids.grid(1).setCell(4, 5, S("e"));
    EXPECT_EQ(tabs->tabIcon(1).cacheKey(), images.at(17).cacheKey());
    grids.grid(1).setCell(4, 5, S("t"));
    EXPECT_EQ(tabs->tabIcon(1).cacheKey(), images.at(18).cacheKey());
}

TEST_F(ProjectGridDisplayTest, ChangingTabsKeepsTheCurrentRowAndTheScrollPosition) {
    // Without extra rows the grid would be too short to have row 40 at the top.
    for (int i = 0; i < 60; ++i)
        grids.voeg_gridrow_toe();
    click(19, 70);
    display->setTopRow(40);
    // If the view had not scrolled this far, the comparison after the change of tab would prove
    // nothing.
    ASSERT_EQ(display->topRow(), 40);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(display->grid(), &grids.grid(0));
    EXPECT_EQ(shown().currentRow(), 70);
    EXPECT_EQ(display->topRow(), 40);
    grids.forEachGrid([](const StringGrid& g) { EXPECT_EQ(g.currentRow(), 70); });
}

TEST_F(ProjectGridDisplayTest, DoubleClicksReachTheTable) {
    // Hides the fixture's list of the same name: here it holds the pairs of clicked row and
    // current row that the handler received.
    std::vector<std::pair<int, int>> opened;
    display->doubleClick().setHandler(GridAction::OpenAddressBookSubcontractor,
                                      [&](const DoubleClick& c) {
                                          opened.push_back({c.row, c.currentRow});
                                      });
    doubleClick(6, row("e12"));
    // Both numbers are e12, because the first click of the double-click has already moved the
    // current row there.
    EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{row("e12"), row("e12")}}));
    // Lines without a handler do nothing.
    doubleClick(6, row("unsent"));
    doubleClick(21, 6);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ProjectGridDisplayTest, ADoubleClickOnAnAttachmentCellMarksIt) {
    const int rowsBefore = shown().rowCount();
    doubleClick(19, row("wp2"));
    EXPECT_EQ(shown().cell(19, row("wp2")), S("X"));
    // e30 had no unsent mail with attachments: it gets one.
    EXPECT_EQ(shown().cell(ColCode, row("priceRequest") + 1), S("aboe30"));
    EXPECT_EQ(shown().rowCount(), rowsBefore + 2);
    EXPECT_TRUE(gridsAreConsistent(grids));
    doubleClick(19, row("wp"));
    // Here an unsent mail already exists, so no row is added. Its list ",2-11," is extended with
    // "2-10,", at the end and not in order of number. The row number still holds, since the new
    // mail row came in lower down.
    EXPECT_EQ(shown().cell(ColAttachments, row("unsent")), S(",2-11,2-10,"));
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST_F(ProjectGridDisplayTest, ThePriceRequestOfAPricingSheetMailIsWrittenAndOpened) {
    doubleClick(14, row("priceRequest"));
    // A fatal check, because front() on an empty list is not allowed.
    ASSERT_EQ(opened.size(), 1);
    const QString path = opened.front().toLocalFile();
    EXPECT_EQ(QFileInfo(path).dir().path(), temp.filePath(S("temp")));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".xlsx")));
}

TEST_F(ProjectGridDisplayTest, AMissingPriceRequestFolderIsMade) {
    // The program's "temp" folder lives only while something needs it.
    const QString folder = temp.filePath(S("temp"));
    // Makes sure the folder is absent at the start; otherwise the test could pass without anything
    // having been made.
    ASSERT_FALSE(QFileInfo::exists(folder));
    DialogScript script; // no message
    doubleClick(14, row("priceRequest"));
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(opened.size(), 1);
    const QString path = opened.front().toLocalFile();
    EXPECT_EQ(QFileInfo(path).dir().path(), folder);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(ProjectGridDisplayTest, APriceRequestThatCannotBeWrittenSaysSo) {
    // A folder that cannot be made: its parent is a file.
    const QString file = temp.filePath(S("bestand"));
    {
        // The inner block closes the file again. What matters is that an ordinary file now stands
        // where the program folder should be, so no "temp" folder can be made in it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    main = std::make_unique<FakeMainWindow>(file);
    // The assignment above destroyed the main window given in SetUp, so the display must get the
    // new pointer before it is used again.
    display->setMainWindow(main.get());
    DialogScript script;
    script.expectInfo(S("het excel bestand kan niet aangemaakt worden"));
    doubleClick(14, row("priceRequest"));
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ProjectGridDisplayTest, TheRightButtonOnAFileNameOpensTheFile) {
    const QString file = temp.filePath(S("plattegrond.pdf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    shown().setCell(19, RowPath, file);
    QTest::mousePress(display->cellViewport(19, 8), Qt::RightButton, {},
                      display->cellRect(19, 8).center());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().toLocalFile(), file);
    // Without a path nothing happens.
    QTest::mousePress(display->cellViewport(20, 8), Qt::RightButton, {},
                      display->cellRect(20, 8).center());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(ProjectGridDisplayTest, ResizingAUsedAttachmentColumnKeepsItsWidth) {
    // The hooks are called directly, with the column and the new width, instead of dragging a
    // header edge.
    platform::StringGridHooks& h = display->hooks();
    h.colResized(19, 140);
    EXPECT_EQ(shown().cell(19, RowLapsed), S("140"));
    // The same cell holds either a width or the word "vervallen". A resize must not overwrite the
    // word, or the attachment would no longer count as lapsed. Column 21 has no attachment and
    // therefore stores nothing.
    shown().setCell(20, RowLapsed, S("vervallen"));
    h.colResized(20, 150);
    EXPECT_EQ(shown().cell(20, RowLapsed), S("vervallen"));
    h.colResized(21, 150);
    EXPECT_EQ(shown().cell(21, RowLapsed), QString());
}

TEST_F(ProjectGridDisplayTest, TheHandShowsOverCellsThatReactAndHintsExplain) {
    platform::StringGridHooks& h = display->hooks();
    display->setSavedCursor(Qt::IBeamCursor);
    EXPECT_EQ(h.mouseMove(6, row("wp")), Qt::PointingHandCursor);
    EXPECT_EQ(h.mouseMove(3, row("wp")), Qt::IBeamCursor);
    // The position -1, -1 lies outside the cells and gives the saved cursor, as does a cell that
    // does not react.
    EXPECT_EQ(h.mouseMove(-1, -1), Qt::IBeamCursor);
    EXPECT_EQ(h.hint(6, row("wp")), S("metselwerk"));
    EXPECT_EQ(h.hint(19, 6), S("plattegrond"));
}

} // namespace
