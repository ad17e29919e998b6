#pragma once

#include "platform/StringGrid.h"
#include "project/ProjectGridsSize.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace project {

// The most document tabs a project may have. The tab bar goes over all its
// tabs for each tab it gets (QTabBar does): 1,000 tabs open in a fraction of
// a second, 5,000 take seconds and 40,000 minutes. A real project has tens.
constexpr int kMaxTabs = 1'000;

// The open project's grids (`tabgrids`), one per document tab, and the tab
// bar's list of tabs (`TabSet1`) that chooses the current one.
//
// Every grid holds the same data rows. Whatever inserts, removes or reorders
// rows, or writes a cell of columns 0 to 18 of a data row, goes through the
// methods of this class, which do it at the same place in every grid. Only
// the "b" mark of a work package, the attachment columns and the selection
// marks of some commands are a grid's own.
//
// A tab is linked to its grid by its caption, which equals the grid's cell
// (1,3); the tabs can be reordered, the grids keep the order they were made
// in.
class ProjectGrids : public QObject {
    Q_OBJECT
public:
    using Grid = platform::StringGrid;
    // Cells of a new row, by column.
    using RowCells = std::vector<std::pair<int, QString>>;

    // The screen size decides the size of a new grid.
    explicit ProjectGrids(QSize screenSize, QObject* parent = nullptr);
    ~ProjectGrids() override;

    QSize screenSize() const { return screenSize_; }
    void setScreenSize(QSize size) { screenSize_ = size; }

    // --- the grids, in the order they were made --------------------------------
    int count() const { return static_cast<int>(grids_.size()); }
    bool isEmpty() const { return grids_.empty(); }
    Grid& grid(int index) const { return *grids_.at(static_cast<size_t>(index)).grid; }
    Grid& first() const { return grid(0); }
    std::vector<Grid*> grids() const;
    // The grid's name among the main window's components: "g" and a number.
    QString componentName(const Grid& grid) const;
    // The first grid whose (1,3) equals the tab name; null when none does.
    Grid* findByTabName(const QString& tabName) const;
    // The grid of the current tab (`Tf_s.get_tempgrid`); null when there is
    // no current tab or no grid carries its caption.
    Grid* get_tempgrid() const;
    // The last grid number given out (`uniek_gridnummer`); 0 when no
    // project is open.
    int uniek_gridnummer() const { return lastGridNumber_; }

    // Makes the grid of a new document tab (`Tf_s.grid_aanmaken`), adds its
    // tab at the end and makes it current. The first grid gets rows for the
    // screen's height; every later one copies the rows of the first.
    Grid& grid_aanmaken(const QString& name);
    // Hands the grids just made to be filled before anyone hears of them.
    using FillMade = std::function<void(const std::vector<Grid*>& made)>;
    // Makes the grids of new document tabs, one per name in that order, each
    // as grid_aanmaken makes it; the last becomes current. The listeners hear
    // once, after `fill` (also when it fails): a tab bar or a view that
    // followed every grid as it came would go over all tabs for each one, and
    // many tabs must be made in time linear in them.
    std::vector<Grid*> grids_aanmaken(const QStringList& names, const FillMade& fill);
    // Makes the grids of a stored project in the same way, but bare: their
    // cells, counts and grid numbers are `fill`'s to give from storage, and
    // no grid number is given out.
    std::vector<Grid*> addStoredGrids(const QStringList& names, const FillMade& fill);
    // Drops a grid with its tab.
    void removeGrid(Grid& grid);
    // Drops every grid and tab: the project closed.
    void clear();

    // --- how big the project is ------------------------------------------------------
    // The columns of a new grid, as the screen size gives them.
    int newGridCols() const;
    // The rows of a project's first grid, as the screen size gives them;
    // later grids copy the rows of the first.
    int newFirstGridRows() const;
    // Growth of the grids: rows added to every grid, grids added as
    // grid_aanmaken makes them, and columns added to one grid.
    struct Growth {
        int rows = 0;
        int grids = 0;
        int cols = 0;
    };
    // The size of the grids after that growth, their text not counted.
    GridsSize sizeAfter(const Growth& growth) const;
    // Why the grids may not grow so, in Dutch: past what a project may have,
    // it could not be opened again once saved. Empty when they may.
    QString growthRefusal(const Growth& growth) const;

    // --- the tabs -----------------------------------------------------------------
    const QStringList& tabs() const { return tabs_; }
    int currentTab() const { return currentTab_; }
    QString currentTabCaption() const;
    void setCurrentTab(int index);
    // Gives the grid's tab a new caption, and the grid the same name in (1,3).
    void renameTab(Grid& grid, const QString& name);
    // Moves the tab at `from` to index `to`; a current tab stays current.
    void moveTab(int from, int to);
    Grid* gridOfTab(int index) const;
    // gridOfTab of every tab, in the tabs' order, found in one pass over the
    // grids: for whatever visits all tabs.
    std::vector<Grid*> gridsOfTabs() const;

    // --- every grid alike -----------------------------------------------------------
    // Holds back the grids' change notices until it ends, then tells each
    // view once: for changes of many rows at a time.
    class UpdateBlock {
    public:
        explicit UpdateBlock(const ProjectGrids& grids);
        ~UpdateBlock();
        UpdateBlock(const UpdateBlock&) = delete;
        UpdateBlock& operator=(const UpdateBlock&) = delete;

    private:
        std::vector<Grid*> grids_;
    };

    template <typename F> void forEachGrid(F&& f) const {
        for (const Entry& entry : grids_)
            f(*entry.grid);
    }
    void setCell(int col, int row, const QString& text);
    // Shows (the default row height) or hides (height 0) a data row.
    void setRowShown(int row, bool shown);
    void setCurrentCell(int col, int row);
    // Ctrl+double-click: the selection mark "S" in column 15 of the row comes
    // or goes, in every grid, going by the current grid (or the first).
    void toggleSelection(int row);
    // Removes every selection mark: column 2 of every row in use, and column
    // 15 of those with a code (on a work package it is no mark).
    void clearSelections();

    // The insertion rule: inserts one row at `row` in every grid, gives it the
    // next row sequence number of each grid in column 8, the group's number
    // in column 0 and the cells given. A row inserted into a group whose work
    // package is collapsed is hidden as the collapse asks. Call
    // voeg_gridrow_toe afterwards (the insert... methods below do).
    void insertRow(int row, const QString& group, const RowCells& cells);
    // A subcontractor row after the work package's group, then a spare row;
    // gives the new row's index.
    int insertSubcontractorRow(int workPackageRow, const RowCells& cells);
    // An e-mail row after the subcontractor's block, then a spare row.
    int insertEmailRow(int subcontractorRow, const RowCells& cells);
    void removeRows(int row, int count);

    // Appends one spare row to every grid (`Tf_s.voeg_gridrow_toe`): column 0
    // from (1,2) + 1, column 8 from (1,8) + 1.
    void voeg_gridrow_toe();
    // Adds one attachment column at the right of one grid
    // (`Tf_s.voeg_gridkol_toe`), numbered from (1,1) + 1.
    static void voeg_gridkol_toe(Grid& grid);

signals:
    // A grid was made or dropped, or all were.
    void gridsChanged();
    // The tabs' captions or order changed.
    void tabsChanged();
    void currentTabChanged();

private:
    struct Entry {
        std::unique_ptr<Grid> grid;
        QString name;
    };

    // New grids are shaped and given rows and a grid number here; stored
    // ones get theirs from storage.
    enum class Made { New, Stored };
    std::vector<Grid*> addGrids(const QStringList& names, Made made, const FillMade& fill);
    void shapeNewGrid(Grid& grid, const QString& name, int gridNumber) const;
    void fillFirstGrid(Grid& grid) const;
    void copyRowsOfFirst(Grid& grid) const;
    int nextGridNumber() const;

    QSize screenSize_;
    std::vector<Entry> grids_;
    QStringList tabs_;
    int currentTab_ = -1;
    int lastGridNumber_ = 0;
};

} // namespace project
