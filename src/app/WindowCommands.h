#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QBoxLayout;
class QMenuBar;
class QToolBar;
class QWidget;

namespace app {

class ImageList;

// One command of a dialog: an item of its menu "Opties" and a button of its
// toolbar that do the same.
struct WindowCommand {
    QString menuCaption; // "Opslaan"
    QString buttonName;  // the button's name, e.g. "menubutton_opslaan"
    QString buttonHint;  // "opslaan"
    int image;           // index in the main window's image list
    std::function<void()> run;
};

struct WindowCommandBar {
    QMenuBar* menuBar;
    QToolBar* toolBar;
    QList<QAction*> buttons; // in the order of the commands
};

// Gives a dialog its menu "Opties" and its toolbar, at the top of its layout.
WindowCommandBar addWindowCommands(QWidget* owner, QBoxLayout* layout, const ImageList& images,
                                   const QList<WindowCommand>& commands);

} // namespace app
