#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// The ways a user leaves a window: Escape in the focused field, the close
// box, the window's own close item in a menu, its own close button on the
// toolbar.
enum class WayOut { Escape, CloseBox, MenuItem, ToolButton };

inline const char* wayOutName(WayOut way) {
    switch (way) {
    case WayOut::Escape:
        return "Escape";
    case WayOut::CloseBox:
        return "close box";
    case WayOut::MenuItem:
        return "menu item";
    case WayOut::ToolButton:
        return "toolbar button";
    }
    return "";
}

// The item of one of the window's menus that reads `caption` as the user sees
// it (without the '&' of its shortcut letter); fails the test when none does.
inline QAction* menuItem(const QWidget& window, const QString& caption) {
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (const QAction* menu : bar->actions())
            if (menu->menu())
                for (QAction* item : menu->menu()->actions())
                    if (QString(item->text()).remove(u'&') == caption)
                        return item;
    ADD_FAILURE() << "no menu item \"" << caption.toStdString() << "\"";
    return nullptr;
}

// Clicks the toolbar button that shows `action`, with the mouse, as the user
// does; fails the test when no shown toolbar of the window holds it.
inline void clickToolButton(const QWidget& window, QAction* action) {
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        if (QWidget* button = action ? bar->widgetForAction(action) : nullptr) {
            ASSERT_TRUE(button->isVisible()) << "the button is not shown";
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no toolbar button for this command";
}

// Leaves a shown window by one way out. `caption` names the window's own
// close item, `button` the action of its own close button.
inline void leaveBy(QWidget& window, WayOut way, const QString& caption, QAction* button) {
    switch (way) {
    case WayOut::Escape:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_Escape);
        break;
    case WayOut::CloseBox:
        window.close();
        break;
    case WayOut::MenuItem:
        if (QAction* item = menuItem(window, caption))
            item->trigger();
        break;
    case WayOut::ToolButton:
        clickToolButton(window, button);
        break;
    }
}

} // namespace testsupport
