#pragma once

#include <QAction>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// The menu item or toolbar button of a window that shows this text, as a
// user finds it; fails the test when there is none.
inline QAction* actionWithText(const QWidget& window, const QString& text) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no menu item or button \"" << text.toStdString() << "\"";
    return nullptr;
}

} // namespace testsupport
