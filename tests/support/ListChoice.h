#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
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

// Keys as the user types them, each to the widget that takes it then.
inline void typeKeys(const QString& typed) {
    for (const QChar c : typed) {
        QWidget* target = keyTarget();
        if (!target) {
            ADD_FAILURE() << "no widget takes the keys";
            return;
        }
        QTest::keyClicks(target, QString(c));
    }
}

enum class Take { ByKeys, ByClick };
inline const char* name(Take take) {
    return take == Take::ByKeys ? "Down and Enter" : "a click";
}

// Opens the focused list by F4 and takes the entry after the one the opened
// list marks, by Down and Enter or by a click on it. The text of
// the entry taken, empty when the list did not open.
inline QString takeNextFromOpenedList(QComboBox& list, Take take) {
    QTest::keyClick(keyTarget(), Qt::Key_F4);
    QAbstractItemView* view = list.view();
    if (!view->isVisible()) {
        ADD_FAILURE() << "F4 did not open the list";
        return {};
    }
    const int next = view->currentIndex().row() + 1;
    const QString taken = list.itemText(next);
    if (take == Take::ByKeys) {
        QTest::keyClick(keyTarget(), Qt::Key_Down);
        QTest::keyClick(keyTarget(), Qt::Key_Return);
    } else {
        // A release right after the opening belongs to the opening click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QModelIndex entry = view->model()->index(next, list.modelColumn());
        view->scrollTo(entry);
        // An entry may be wider than a narrow list shows: click its visible part.
        const QRect shown = view->visualRect(entry).intersected(view->viewport()->rect());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, shown.center());
    }
    EXPECT_FALSE(view->isVisible()) << "the list stayed open";
    return taken;
}

} // namespace testsupport
