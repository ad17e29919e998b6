#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// The widget the next key goes to: the opened list of a popup while one is
// open, else the focused field.
inline QWidget* keyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// A key as the keyboard sends it, to the widget that takes keys now, with
// the text Qt gives the key.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = keyTarget();
    if (!target) {
        ADD_FAILURE() << "no widget takes the keys";
        return;
    }
    QTest::keyClick(target, key, modifiers);
}

// The same with the text the keyboard sends along: an AltGr character,
// Ctrl+V's control character, Tab's "\t".
inline void pressKey(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = keyTarget();
    if (!target) {
        ADD_FAILURE() << "no widget takes the keys";
        return;
    }
    QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
}

// Characters as the user types them, each to the widget that takes it then,
// so that a key that moves the focus sends the next ones on ("\n" is Enter).
inline void typeKeys(const QString& typed) {
    for (const QChar c : typed) {
        if (c == u'\n') {
            pressKey(Qt::Key_Return);
        } else if (c.unicode() < 0x80) {
            QWidget* target = keyTarget();
            if (!target) {
                ADD_FAILURE() << "no widget takes the keys";
                return;
            }
            QTest::keyClick(target, static_cast<char>(c.unicode()));
        } else {
            pressKey(Qt::Key_unknown, QString(c));
        }
    }
}

} // namespace testsupport
