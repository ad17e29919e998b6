/*
 * Builds a menu and a toolbar from one list of commands, giving each command a menu item and a
 * button.
 */
#include "widgets/WindowCommands.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenuBar>
#include <QToolBar>

namespace widgets {

WindowCommandBar addWindowCommands(QWidget* owner, QBoxLayout* layout,
                                   const QList<WindowCommand>& commands) {
    WindowCommandBar bar{new QMenuBar(owner), new QToolBar(owner), {}, {}};
    bar.toolBar->setIconSize(QSize(16, 16));
    QMenu* options = bar.menuBar->addMenu(QStringLiteral("Opties"));
    for (const WindowCommand& command : commands) {
        QAction* item = options->addAction(command.icon, command.menuCaption);
        QAction* button = bar.toolBar->addAction(command.icon, command.buttonHint);
        button->setObjectName(command.buttonName);
        // Both actions run the same function, with owner as the context, so the connection ends
        // when owner is destroyed.
        for (QAction* action : {item, button})
            QObject::connect(action, &QAction::triggered, owner, command.run);
        bar.items << item;
        bar.buttons << button;
    }
    // The menu bar has its own place in the layout above the widgets, so the toolbar can take
    // index 0.
    layout->setMenuBar(bar.menuBar);
    layout->insertWidget(0, bar.toolBar);
    return bar;
}

} // namespace widgets
