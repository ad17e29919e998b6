/*
 * Checks that a dialog with a scrolling body stays within the screen when its fields are too tall,
 * and opens whole when they fit. The Window helper builds and shows a dialog around one field
 * block of a given height, and the tests read the dialog's height and the scroll bar's range.
 */
#include "widgets/ScrollingBody.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct Window {
    explicit Window(int fieldsHeight) {
        auto* outer = new QVBoxLayout(&dialog);
        QVBoxLayout* body = widgets::addScrollingBody(&dialog, outer);
        auto* fields = new QWidget(&dialog);
        // A minimum height cannot be squeezed by the layout, so content that is too tall has to
        // scroll.
        fields->setMinimumSize(400, fieldsHeight);
        body->addWidget(fields);
        dialog.show();
        // Looked up by object name; the result is null when no such area exists.
        area = dialog.findChild<QScrollArea*>(QStringLiteral("scrollingBody"));
    }
    QDialog dialog;
    QScrollArea* area = nullptr;
};

int screenHeight() {
    return QGuiApplication::primaryScreen()->availableGeometry().height();
}

TEST(ScrollingBody, ATallWindowFitsOnTheScreenAndScrollsToEveryField) {
    // Twice the available height cannot fit on whatever screen runs the test.
    Window tall(screenHeight() * 2);
    ASSERT_NE(tall.area, nullptr);
    EXPECT_LE(tall.dialog.height(), screenHeight());
    EXPECT_GT(tall.area->verticalScrollBar()->maximum(), 0);
}

TEST(ScrollingBody, AShortWindowOpensWholeWithoutScrolling) {
    Window small(200);
    EXPECT_GE(small.dialog.height(), 200);
    // A maximum of 0 means there is nothing to scroll.
    EXPECT_EQ(small.area->verticalScrollBar()->maximum(), 0);
}

} // namespace
