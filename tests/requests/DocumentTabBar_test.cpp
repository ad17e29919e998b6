#include "ManyTabsText.h"
#include "QtPrinters.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "requests/DocumentTabBar.h"

#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace project;
using namespace project::layout;
using platform::StringGrid;
using requests::DocumentTabBar;

namespace {

QList<QIcon> imageList() {
    QList<QIcon> images;
    for (int i = 0; i < 20; ++i) {
        QPixmap pixmap(16, 16);
        pixmap.fill(QColor::fromHsv(i * 17, 200, 200));
        images << QIcon(pixmap);
    }
    return images;
}

// The tab bar, counting how often QTabBar measures a tab: laying out the
// tabs measures every tab it shows.
class CountingTabBar : public DocumentTabBar {
public:
    using DocumentTabBar::DocumentTabBar;
    mutable qint64 measured = 0;

protected:
    QSize tabSizeHint(int index) const override {
        ++measured;
        return DocumentTabBar::tabSizeHint(index);
    }
};

// A shown window with the tab bar under an empty area, as in the main
// window, over the grids of a project.
class DocumentTabBarTest : public testing::Test {
protected:
    ProjectGrids grids{QSize(1280, 1000)};
    QList<QIcon> images = imageList();
    QWidget window;
    CountingTabBar* bar = nullptr;

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QWidget, 1);
        bar = new CountingTabBar(grids);
        bar->setImages(images);
        layout->addWidget(bar);
        window.resize(900, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void open(const QByteArray& stored) { loadStoredGrids(grids, parseProjectGridsUtf8(stored)); }

    bool showsImage(int tab, int image) const {
        return bar->tabIcon(tab).cacheKey() == images.at(image).cacheKey();
    }
};

// QTabBar lays out all its tabs after each change of one: a project of a
// thousand tabs, filled tab by tab, took seconds, of thousands minutes.
// Opening, moving a tab and closing measure each tab a few times.
TEST_F(DocumentTabBarTest, AProjectOfAThousandTabsMeasuresEachTabAFewTimes) {
    constexpr int tabs = project::kMaxTabs;
    constexpr qint64 most = 10 * tabs;
    bar->measured = 0;
    open(testsupport::manyTabsText(tabs));
    ASSERT_EQ(bar->count(), tabs);
    EXPECT_LE(bar->measured, most) << "opening";
    EXPECT_EQ(bar->currentIndex(), tabs - 1);
    EXPECT_EQ(bar->tabText(567), S("tab 567"));
    EXPECT_TRUE(bar->tabIcon(0).isNull());
    EXPECT_TRUE(showsImage(3, 17));
    EXPECT_TRUE(showsImage(997, 17));
    EXPECT_TRUE(bar->tabIcon(999).isNull());
    for (const int i : {0, 500, tabs - 1})
        EXPECT_TRUE(bar->isTabVisible(i)) << i;

    bar->measured = 0;
    grids.moveTab(0, tabs - 1);
    EXPECT_LE(bar->measured, most) << "moving the first tab to the end";
    EXPECT_EQ(bar->tabText(0), S("tab 1"));
    EXPECT_EQ(bar->tabText(tabs - 1), S("tab 0"));
    EXPECT_TRUE(showsImage(2, 17)) << "tab 3 moved up, with its picture";
    EXPECT_TRUE(bar->tabIcon(3).isNull());
    EXPECT_EQ(bar->currentIndex(), tabs - 2) << "the last tab stays current";

    bar->measured = 0;
    grids.clear();
    EXPECT_EQ(bar->count(), 0);
    EXPECT_LE(bar->measured, most) << "closing";
}

// A tab shows the picture of the first grid whose tab name is its caption,
// whatever the grids' order or names do.
TEST_F(DocumentTabBarTest, ATabShowsThePictureOfTheFirstGridOfItsName) {
    // Two grids named "bestek" (the first sent as one file); a grid stored
    // under the key "gevels" whose name is "tekeningen".
    open("g0-bestek-20-12\r\ng0-1-3-bestek\r\ng0-4-5-e\r\n"
         "g1-bestek-20-12\r\ng1-1-3-bestek\r\ng1-4-5-t\r\n"
         "g2-gevels-20-12\r\ng2-1-3-tekeningen\r\ng2-4-5-e\r\n");
    ASSERT_EQ(grids.tabs(), (QStringList{S("bestek"), S("bestek"), S("gevels")}));
    EXPECT_TRUE(showsImage(0, 17));
    EXPECT_TRUE(showsImage(1, 17));
    EXPECT_TRUE(bar->tabIcon(2).isNull()) << "no grid is named \"gevels\"";

    grids.grid(0).setCell(SendMethodCol, SendMethodRow, S("t"));
    EXPECT_TRUE(showsImage(0, 18));
    EXPECT_TRUE(showsImage(1, 18));

    // Renamed, the first grid leaves both tabs to the second.
    grids.grid(0).setCell(1, RowTabName, S("oud"));
    grids.grid(1).setCell(SendMethodCol, SendMethodRow, QString());
    EXPECT_TRUE(bar->tabIcon(0).isNull());
    EXPECT_TRUE(bar->tabIcon(1).isNull());

    // Named after the third tab's caption, the third grid gets it.
    {
        StringGrid::UpdateBlock block(grids.grid(2));
        grids.grid(2).setCell(1, RowTabName, S("gevels"));
    }
    EXPECT_TRUE(showsImage(2, 17));
    grids.grid(2).setCell(SendMethodCol, SendMethodRow, S("t"));
    EXPECT_TRUE(showsImage(2, 18));
}

} // namespace
