#include "requests/DocumentTabBar.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/ProjectGridLook.h"
#include "widgets/MenuCaption.h"

#include <QApplication>
#include <QMouseEvent>

namespace requests {

using namespace project::layout;

// Listens to one grid for its send method, which decides the tab's picture.
class DocumentTabBar::GridWatch : public platform::StringGridObserver {
public:
    GridWatch(DocumentTabBar& bar, platform::StringGrid& grid) : bar_(bar), grid_(&grid) {
        grid_->addObserver(this);
    }
    ~GridWatch() override {
        if (grid_)
            grid_->removeObserver(this);
    }
    GridWatch(const GridWatch&) = delete;
    GridWatch& operator=(const GridWatch&) = delete;

    void gridCellsChanged(const platform::CellRect& cells) override {
        if (cells.contains(SendMethodCol, SendMethodRow))
            bar_.refreshImages();
    }
    void gridReset() override { bar_.refreshImages(); }
    void gridDestroyed() override { grid_ = nullptr; }

private:
    DocumentTabBar& bar_;
    platform::StringGrid* grid_;
};

DocumentTabBar::DocumentTabBar(project::ProjectGrids& grids, QWidget* parent)
    : QTabBar(parent), grids_(grids) {
    setObjectName(QStringLiteral("TabSet1"));
    setShape(QTabBar::RoundedSouth);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    connect(&grids_, &project::ProjectGrids::tabsChanged, this, &DocumentTabBar::rebuild);
    connect(&grids_, &project::ProjectGrids::gridsChanged, this, &DocumentTabBar::watchGrids);
    connect(&grids_, &project::ProjectGrids::currentTabChanged, this, [this] {
        if (!rebuilding_ && currentIndex() != grids_.currentTab()) {
            rebuilding_ = true;
            setCurrentIndex(grids_.currentTab());
            rebuilding_ = false;
        }
    });
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (!rebuilding_)
            grids_.setCurrentTab(index);
    });
    connect(this, &QTabBar::tabBarClicked, this, [this] { update(); });
    watchGrids();
    rebuild();
}

DocumentTabBar::~DocumentTabBar() = default;

void DocumentTabBar::setImages(const QList<QIcon>& images) {
    images_ = images;
    refreshImages();
}

void DocumentTabBar::watchGrids() {
    watches_.clear();
    for (platform::StringGrid* grid : grids_.grids())
        watches_.push_back(std::make_unique<GridWatch>(*this, *grid));
}

void DocumentTabBar::rebuild() {
    rebuilding_ = true;
    const QStringList& tabs = grids_.tabs();
    while (count() > tabs.size())
        removeTab(count() - 1);
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        if (i < count())
            setTabText(static_cast<int>(i), widgets::captionOf(tabs.at(i)));
        else
            addTab(widgets::captionOf(tabs.at(i)));
    }
    setCurrentIndex(grids_.currentTab());
    rebuilding_ = false;
    refreshImages();
}

void DocumentTabBar::refreshImages() {
    for (int i = 0; i < count(); ++i) {
        const platform::StringGrid* grid = grids_.gridOfTab(i);
        const int index = grid ? ProjectGridLook::tabImageIndex(*grid) : -1;
        if (tabData(i).toInt() == index + 1 && !tabData(i).isNull())
            continue;
        setTabData(i, index + 1);
        setTabIcon(i, index >= 0 && index < images_.size() ? images_.at(index) : QIcon());
    }
}

void DocumentTabBar::dropCurrentTabOn(int index) {
    const int from = grids_.currentTab();
    if (from < 0 || index < 0 || index >= count() || index == from)
        return;
    grids_.moveTab(from, index);
}

void DocumentTabBar::mousePressEvent(QMouseEvent* event) {
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        dragging_ = false;
        pressPos_ = event->position().toPoint();
    }
}

void DocumentTabBar::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ && !dragging_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressPos_).manhattanLength() >=
            QApplication::startDragDistance()) {
        dragging_ = true;
        setCursor(Qt::DragMoveCursor);
    }
    if (dragging_)
        return;
    QTabBar::mouseMoveEvent(event);
}

void DocumentTabBar::mouseReleaseEvent(QMouseEvent* event) {
    const bool dropped = dragging_ && event->button() == Qt::LeftButton;
    pressed_ = false;
    dragging_ = false;
    if (dropped) {
        unsetCursor();
        dropCurrentTabOn(tabAt(event->position().toPoint()));
        return;
    }
    QTabBar::mouseReleaseEvent(event);
}

} // namespace requests
