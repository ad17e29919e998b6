#pragma once

#include <QDialog>
#include <QList>
#include <QRect>

class QSpinBox;
class QAction;

namespace widgets {
class ImageList;
} // namespace widgets

namespace app {

// Where a window stands on the screen, frame included: what the monitor
// choice stores, and what the main window takes at its first activation.
QRect windowFrame(const QWidget& window);
// Places a window so that its frame covers bounds. A window whose frame the
// window manager has not reported yet is placed again once it has, so that
// the frame, not only the inside, covers bounds.
void placeWindowFrame(QWidget& window, const QRect& bounds);
// Bounds moved, and where too large shrunk, into the work area they overlap
// most; bounds that overlap none go to the first. Without any work area they
// stay as they are.
QRect pullIntoWorkArea(const QRect& bounds, const QList<QRect>& workAreas);

// "monitor selectie": moves the main window onto the chosen monitor at once,
// and remembers the choice for the next start ([Position] of
// instellingen.dat) or forgets it.
class Tf_monitor : public QDialog {
    Q_OBJECT
public:
    // workAreas: of every monitor, the first monitor first.
    Tf_monitor(QWidget& mainWindow, QList<QRect> workAreas, QString settingsPath,
               const widgets::ImageList& images, QWidget* parent = nullptr);

    static QString restartNotice();

    QSpinBox* SpinEdit1;
    QAction* menubutton_opslaan;
    QAction* verwijderen_menubutton;
    QAction* scherm_sluiten_menubutton;

    void SpinEdit1Change();
    void menubutton_opslaanClick();
    void verwijderen_menubuttonClick();

private:
    QWidget& mainWindow_;
    QList<QRect> workAreas_;
    QString settingsPath_;
};

} // namespace app
