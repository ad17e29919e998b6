#pragma once

#include "platform/Shell.h"
#include "platform/StringGridView.h"
#include "requests/GridDoubleClick.h"
#include "requests/ProjectGridLook.h"

#include <QIcon>
#include <functional>

namespace project {
class AttachmentMarking;
class ProjectGrids;
} // namespace project

namespace widgets {
class MainWindowServices;
}

namespace requests {

// The main window's working surface: one view that shows the grid of the
// current document tab and switches grids when the tab changes, keeping the
// current cell and the scroll position.
//
// It paints the grid as ProjectGridLook says, answers the mouse and the keys,
// and hands a double-click to the double-click table. The table's lines whose
// work is here are filled (collapse, selection, attachment marks, the price
// request, the message for rows of no known kind); the owner of the other
// windows fills the rest through doubleClick().
class ProjectGridDisplay : public platform::StringGridView {
    Q_OBJECT
public:
    ProjectGridDisplay(project::ProjectGrids& grids, project::AttachmentMarking& marking,
                       QWidget* parent = nullptr);
    ~ProjectGridDisplay() override;

    // The twenty grid pictures (`Image1` to `Image20`).
    void setPictures(std::function<QIcon(GridPicture)> pictures) {
        pictures_ = std::move(pictures);
    }
    void setColors(const GridColors& colors);
    const ProjectGridLook& look() const { return look_; }
    // Opens files (an attachment, the price-request sheet) with the desktop.
    void setShell(platform::Shell shell) { shell_ = std::move(shell); }
    // The main window: its messages (`Tf_s.info`) and the program's "temp"
    // folder, where the price-request sheets are written. Without it the
    // display shows plain information boxes and writes to the system's
    // temporary folder.
    void setMainWindow(widgets::MainWindowServices* main) { main_ = main; }
    // The cursor away from the cells that react to a double-click
    // (`opgeslagen_cursor`).
    void setSavedCursor(Qt::CursorShape cursor) { savedCursor_ = cursor; }

    GridDoubleClick& doubleClick() { return doubleClick_; }

    // The tree button (`boom_menubuttonClick`): every work package shows all
    // its rows, then only its subcontractors, then nothing under it.
    void boom_menubuttonClick();
    int boomstand() const { return boomstand_; }

    // Shows the grid of the current tab (`TabSet1Change`); called when the
    // tab changes.
    void TabSet1Change();

    // The price-request sheet of an e-mail row: written and opened with the
    // desktop.
    void showPriceRequest(const platform::StringGrid& grid, int row);

private:
    void installHooks();
    bool keyPressed(QKeyEvent* event, int col, int row);
    void keepCurrentInDataArea();
    void drawPictures(QPainter& painter, const QRect& rect, int col, int row) const;
    void inform(const QString& text) const;

    project::ProjectGrids& grids_;
    project::AttachmentMarking& marking_;
    ProjectGridLook look_;
    GridDoubleClick doubleClick_;
    std::function<QIcon(GridPicture)> pictures_;
    platform::Shell shell_;
    widgets::MainWindowServices* main_ = nullptr;
    Qt::CursorShape savedCursor_ = Qt::ArrowCursor;
    int boomstand_ = 1;
    // Where the current cell was last in the data rows and attachment
    // columns: a click on a fixed cell moves only the other half.
    int lastDataRow_ = -1;
    int lastAttachmentCol_ = -1;
    bool normalising_ = false;
};

} // namespace requests
