#pragma once

#include "Keyboard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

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

// What a font or a size list sets in a character format, as its entries
// name it.
enum class FormatList { Font, Size };
inline const char* name(FormatList list) {
    return list == FormatList::Font ? "font" : "size";
}
inline QString shownBy(FormatList list, const QTextCharFormat& format) {
    return list == FormatList::Font ? format.fontFamilies().toStringList().value(0)
                                    : QString::number(format.fontPointSize());
}

// The user types "Let op " in an empty text, goes to the format list beside
// it, takes an entry from the opened list and types "Lat": the keys go on in
// the text, in the format taken, and the list keeps showing that entry.
inline void expectTypingGoesOnAfterAChoice(QTextEdit& text, QComboBox& list, FormatList kind,
                                           Take take) {
    SCOPED_TRACE(std::string(name(kind)) + ", " + name(take));
    text.clear();
    text.setFocus(Qt::MouseFocusReason);
    typeKeys(QStringLiteral("Let op "));
    list.setFocus(Qt::TabFocusReason);
    const QString taken = takeNextFromOpenedList(list, take);
    ASSERT_FALSE(taken.isEmpty());

    typeKeys(QStringLiteral("Lat"));
    EXPECT_EQ(QApplication::focusWidget(), &text);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("Let op Lat"));
    EXPECT_EQ(list.currentText(), taken) << "the choice stays";
    QTextCursor end(text.document());
    end.movePosition(QTextCursor::End);
    EXPECT_EQ(shownBy(kind, end.charFormat()), taken) << "what is typed next takes it";
}

} // namespace testsupport
