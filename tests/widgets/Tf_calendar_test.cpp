/*
 * Drives the calendar picker as a user would and checks the date it holds and the result it closes
 * with: 1 when a date is given, 2 when it is closed without one. Handlers queued in a DialogScript
 * act on the dialog while execModal waits, by mouse on a day cell, by typing a date, or through
 * the buttons and the menu. The starting date is set before the dialog runs, so the checks can
 * tell a changed date from an untouched one.
 */
#include "DialogScript.h"

#include "widgets/DateField.h"
#include "widgets/u_calendar.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::DialogScript;
using widgets::Tf_calendar;

namespace {

// The cell of the calendar's table that shows this day of the month shown.
QModelIndex dayCell(QTableView& view, int day) {
    // Searches row by row and returns the first match. The grid also shows days of the
    // neighbouring months, so a low or high number can stand in it twice and the first may belong
    // to another month; a day in the middle, such as 15, is unambiguous.
    QAbstractItemModel* model = view.model();
    // Weeks start on row 1 (row 0 names the days); the 15th stands once.
    for (int row = 1; row < model->rowCount(); ++row)
        for (int col = 0; col < model->columnCount(); ++col) {
            const QModelIndex index = model->index(row, col);
            if (model->data(index).toInt() == day)
                return index;
        }
    // An invalid index tells the caller that no cell shows the day.
    return {};
}

TEST(CalendarTest, ADoubleClickOnADayGivesThatDay) {
    Tf_calendar calendar;
    EXPECT_EQ(calendar.windowTitle(), QStringLiteral("kalender"));
    calendar.MonthCalendar1->setSelectedDate(QDate(2024, 3, 5));
    DialogScript script;
    script.expectDialog<Tf_calendar>([](Tf_calendar& shown) {
        auto* view = shown.MonthCalendar1->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        const QModelIndex cell = dayCell(*view, 15);
        ASSERT_TRUE(cell.isValid());
        // visualRect is in viewport coordinates, so the mouse events must go to the viewport and
        // not to the view.
        const QPoint at = view->visualRect(cell).center();
        // A plain click comes first, as with a real mouse, and then the double click that closes
        // the picker.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(platform::Dialogs::execModal(calendar), 1);
    // It began at 5 March, so the 15th can only come from the clicked cell.
    EXPECT_EQ(calendar.MonthCalendar1->selectedDate(), QDate(2024, 3, 15));
}

TEST(CalendarTest, ATypedDateIsTakenAndAnImpossibleOneIsRefused) {
    Tf_calendar calendar;
    calendar.MonthCalendar1->setSelectedDate(QDate(2024, 3, 5));
    DialogScript script;
    script
        .expectDialog<Tf_calendar>([](Tf_calendar& shown) {
            // Keyboard focus needs an active window; without it the typed keys might not reach the
            // field.
            shown.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
            // The date is typed where the focus is when the picker opens.
            QWidget* field = shown.focusWidget();
            ASSERT_NE(field, nullptr);
            // February has no 31st day. Enter must show the refusal and leave the calendar on 5
            // March 2024, in the year it was showing.
            QTest::keyClicks(field, QStringLiteral("31-2-2025"));
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_TRUE(shown.isVisible()) << "a refused date does not close the picker";
            EXPECT_EQ(shown.MonthCalendar1->selectedDate(), QDate(2024, 3, 5));
            EXPECT_EQ(shown.MonthCalendar1->yearShown(), 2024);
            // Typed straight after the refusal with nothing cleared by the test, and read as 8
            // January 2027, so the refused text must not remain in front of it.
            QTest::keyClicks(field, QStringLiteral("8-1-2027"));
            // Typing alone changes nothing; the calendar takes the date when Enter is pressed.
            EXPECT_EQ(shown.MonthCalendar1->selectedDate(), QDate(2024, 3, 5));
            QTest::keyClick(field, Qt::Key_Return);
        })
        .expectInfo(widgets::DateField::refusal(QStringLiteral("31-2-2025")));
    EXPECT_EQ(platform::Dialogs::execModal(calendar), 1);
    EXPECT_EQ(calendar.MonthCalendar1->selectedDate(), QDate(2027, 1, 8));
}

TEST(CalendarTest, TheButtonsAndMenuGiveOneOrTwo) {
    Tf_calendar calendar;
    EXPECT_EQ(calendar.menubutton_opslaan->toolTip(), QStringLiteral("datum invoeren"));
    EXPECT_EQ(calendar.menubutton_scherm_sluiten->toolTip(), QStringLiteral("scherm sluiten"));
    calendar.MonthCalendar1->setSelectedDate(QDate(2025, 1, 6));
    // Five handlers for five runs of the same dialog, used in the order queued: the save button,
    // its menu item, the close button, its menu item and Escape. The results below must keep that
    // order.
    DialogScript script;
    script
        .expectDialog<Tf_calendar>([](Tf_calendar& shown) { shown.menubutton_opslaan->trigger(); })
        .expectDialog<Tf_calendar>([](Tf_calendar& shown) { shown.Datuminvoeren1->trigger(); })
        .expectDialog<Tf_calendar>(
            [](Tf_calendar& shown) { shown.menubutton_scherm_sluiten->trigger(); })
        .expectDialog<Tf_calendar>([](Tf_calendar& shown) { shown.Schermsluiten1->trigger(); })
        .expectDialog<Tf_calendar>(
            [](Tf_calendar& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
    EXPECT_EQ(platform::Dialogs::execModal(calendar), 1);
    // Confirming without touching the calendar gives the date it was opened with.
    EXPECT_EQ(calendar.MonthCalendar1->selectedDate(), QDate(2025, 1, 6));
    EXPECT_EQ(platform::Dialogs::execModal(calendar), 1);
    EXPECT_EQ(platform::Dialogs::execModal(calendar), 2);
    EXPECT_EQ(platform::Dialogs::execModal(calendar), 2);
    // Escape closes with 2, like the close button.
    EXPECT_EQ(platform::Dialogs::execModal(calendar), 2);
}

} // namespace
