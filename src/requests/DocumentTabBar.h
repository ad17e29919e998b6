#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QTabBar>
#include <memory>
#include <vector>

namespace platform {
class StringGrid;
} // namespace platform

namespace project {
class ProjectGrids;
} // namespace project

namespace requests {

// The document-tab bar (`TabSet1`): one tab per project grid, captioned with
// the grid's tab name and showing its send method's picture. Choosing a tab
// makes its grid current; dragging the current tab and dropping it on
// another moves it there. The tabs follow the grid set's list of tabs; a tab
// stays linked to its grid by its caption, whatever its place.
class DocumentTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit DocumentTabBar(project::ProjectGrids& grids, QWidget* parent = nullptr);
    ~DocumentTabBar() override;

    // The main window's image list; pictures 17 and 18 mark the send methods.
    void setImages(const QList<QIcon>& images);

    // What a drag ends in: the current tab moves to `index` and stays current.
    void dropCurrentTabOn(int index);

    // Reads the tabs' pictures from their grids again.
    void refreshImages();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class GridWatch;
    class LayoutHold;
    void rebuild();
    // Appends a tab for each caption.
    void addTabs(const QStringList& captions);
    void watchGrids();
    // The pictures of the tabs that one grid's change may touch.
    void refreshImagesOf(GridWatch& watch);
    bool showsImage(int tab, int image) const;
    void showImage(int tab, int image);

    project::ProjectGrids& grids_;
    QList<QIcon> images_;
    std::vector<std::unique_ptr<GridWatch>> watches_;
    QHash<const platform::StringGrid*, GridWatch*> watchOf_;
    bool rebuilding_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressPos_;
};

} // namespace requests
