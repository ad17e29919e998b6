#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QBoxLayout;
class QMenuBar;
class QToolBar;
class QWidget;

namespace widgets {

// One command of a dialog: an item of its menu "Opties" and a button of its
// toolbar that do the same.
struct WindowCommand {
    QString menuCaption; // "Opslaan"
    QString buttonName;  // the button's name, e.g. "menubutton_opslaan"
    QString buttonHint;  // "opslaan"
    QIcon icon;
    std::function<void()> run;
};

struct WindowCommandBar {
    QMenuBar* menuBar;
    QToolBar* toolBar;
    QList<QAction*> items;   // the menu items, in the order of the commands
    QList<QAction*> buttons; // the toolbar buttons, likewise
};

// Gives a dialog its menu "Opties" and its toolbar, at the top of its layout.
WindowCommandBar addWindowCommands(QWidget* owner, QBoxLayout* layout,
                                   const QList<WindowCommand>& commands);

} // namespace widgets
