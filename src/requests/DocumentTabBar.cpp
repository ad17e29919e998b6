#include "requests/DocumentTabBar.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/ProjectGridLook.h"
#include "widgets/MenuCaption.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVariant>
#include <cstdlib>

namespace requests {

using namespace project::layout;

// Listens to one grid for its send method, which decides the picture of
// the tabs linked to it, and for its tab name, which decides which tabs are.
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
        if (cells.contains(SendMethodCol, SendMethodRow) || cells.contains(1, RowTabName))
            bar_.refreshImagesOf(*this);
    }
    void gridReset() override { bar_.refreshImagesOf(*this); }
    void gridDestroyed() override { grid_ = nullptr; }

    const platform::StringGrid* grid() const { return grid_; }
    // The grid's tab name and the tabs linked to it when the pictures of
    // all tabs were last read: while the name stays, a change of the grid
    // touches these tabs only.
    QString linkedName;
    std::vector<int> linkedTabs;

private:
    DocumentTabBar& bar_;
    platform::StringGrid* grid_;
};

// QTabBar lays out all its tabs again after every change of one while it is
// shown, and once when it is shown again after changes made hidden: many
// tabs changed at once are changed hidden.
class DocumentTabBar::LayoutHold {
public:
    LayoutHold(QTabBar& bar, bool manyChanges)
        : bar_(manyChanges && bar.isVisible() ? &bar : nullptr),
          hadFocus_(bar_ && bar_->hasFocus()) {
        if (bar_)
            bar_->hide();
    }
    ~LayoutHold() {
        if (!bar_)
            return;
        bar_->show();
        if (hadFocus_)
            bar_->setFocus();
    }
    LayoutHold(const LayoutHold&) = delete;
    LayoutHold& operator=(const LayoutHold&) = delete;

private:
    QTabBar* bar_;
    bool hadFocus_;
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
    // Every tab shows its picture from the new list, also one whose picture
    // index stays.
    for (int i = 0; i < count(); ++i)
        setTabData(i, QVariant());
    refreshImages();
}

void DocumentTabBar::watchGrids() {
    watches_.clear();
    watchOf_.clear();
    for (platform::StringGrid* grid : grids_.grids()) {
        watches_.push_back(std::make_unique<GridWatch>(*this, *grid));
        watchOf_.insert(grid, watches_.back().get());
    }
    refreshImages();
}

void DocumentTabBar::rebuild() {
    rebuilding_ = true;
    const QStringList& tabs = grids_.tabs();
    QStringList captions;
    captions.reserve(tabs.size());
    for (const QString& tab : tabs)
        captions << widgets::captionOf(tab);
    qsizetype changes = std::abs(count() - captions.size());
    for (int i = 0; i < count() && i < captions.size(); ++i)
        changes += tabText(i) != captions.at(i) ? 1 : 0;
    {
        const LayoutHold hold(*this, changes > 1);
        // A current tab that goes would make QTabBar choose and lay out
        // anew for each one dropped.
        if (currentIndex() >= captions.size())
            setCurrentIndex(0);
        while (count() > captions.size())
            removeTab(count() - 1);
        for (int i = 0; i < count(); ++i)
            if (tabText(i) != captions.at(i))
                setTabText(i, captions.at(i));
        addTabs(captions.sliced(count()));
        setCurrentIndex(grids_.currentTab());
        rebuilding_ = false;
        refreshImages();
    }
}

void DocumentTabBar::addTabs(const QStringList& captions) {
    // QTabBar lays out its tabs on every tab added, shown or not, but skips
    // the tabs it does not show: the new tabs stay out of sight until all are
    // there (but a first one, which QTabBar takes for the first it shows).
    const int first = count();
    for (const QString& caption : captions) {
        const int tab = addTab(caption);
        if (captions.size() > 1 && tab > 0)
            setTabVisible(tab, false);
    }
    for (int tab = first; tab < count(); ++tab)
        setTabVisible(tab, true);
}

void DocumentTabBar::refreshImages() {
    const std::vector<platform::StringGrid*> linked = grids_.gridsOfTabs();
    for (const auto& watch : watches_) {
        watch->linkedName = watch->grid() ? watch->grid()->cell(1, RowTabName) : QString();
        watch->linkedTabs.clear();
    }
    std::vector<std::pair<int, int>> changes; // tab, picture
    for (int i = 0; i < count() && i < static_cast<int>(linked.size()); ++i) {
        const platform::StringGrid* grid = linked[static_cast<size_t>(i)];
        if (GridWatch* watch = watchOf_.value(grid))
            watch->linkedTabs.push_back(i);
        const int image = grid ? ProjectGridLook::tabImageIndex(*grid) : -1;
        if (!showsImage(i, image))
            changes.emplace_back(i, image);
    }
    const LayoutHold hold(*this, changes.size() > 1);
    for (const auto& [tab, image] : changes)
        showImage(tab, image);
}

void DocumentTabBar::refreshImagesOf(GridWatch& watch) {
    const platform::StringGrid* grid = watch.grid();
    if (!grid)
        return;
    // Another name links other tabs to it, or to the grid it leaves.
    if (grid->cell(1, RowTabName) != watch.linkedName) {
        refreshImages();
        return;
    }
    const int image = ProjectGridLook::tabImageIndex(*grid);
    std::vector<int> changes;
    for (const int tab : watch.linkedTabs)
        if (tab < count() && !showsImage(tab, image))
            changes.push_back(tab);
    const LayoutHold hold(*this, changes.size() > 1);
    for (const int tab : changes)
        showImage(tab, image);
}

bool DocumentTabBar::showsImage(int tab, int image) const {
    const QVariant shown = tabData(tab);
    return !shown.isNull() && shown.toInt() == image + 1;
}

void DocumentTabBar::showImage(int tab, int image) {
    setTabData(tab, image + 1);
    setTabIcon(tab, image >= 0 && image < images_.size() ? images_.at(image) : QIcon());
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
