/*
 * Turns a list of commands into a menu and a toolbar, making two actions per command that share
 * one run function, and hands back both bars with the toolbar's actions.
 */
#include "app/WindowCommands.h"

#include "app/ImageList.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenuBar>
#include <QToolBar>

namespace app {

WindowCommandBar addWindowCommands(QWidget* owner, QBoxLayout* layout, const ImageList& images,
                                   const QList<WindowCommand>& commands) {
    WindowCommandBar bar{new QMenuBar(owner), new QToolBar(owner), {}};
    QMenu* options = bar.menuBar->addMenu(QStringLiteral("Opties"));
    for (const WindowCommand& command : commands) {
        QAction* item = options->addAction(images.icon(command.image), command.menuCaption);
        QAction* button = bar.toolBar->addAction(images.icon(command.image), command.buttonHint);
        button->setObjectName(command.buttonName);
        // With owner as context, both connections end when the dialog is destroyed, so run may
        // capture it.
        for (QAction* action : {item, button})
            QObject::connect(action, &QAction::triggered, owner, command.run);
        bar.buttons << button;
    }
    layout->setMenuBar(bar.menuBar);
    layout->insertWidget(0, bar.toolBar);
    return bar;
}

} // namespace app
