/*
 * Types into a DateField with simulated keys, in a shown window where it stands between two line
 * edits, and checks its date, its text and the focus afterwards. Each test starts from the same
 * date, set in SetUp(). A refused text raises a message, which the test announces to the
 * DialogScript before it presses the key, and finished() is checked after that.
 */
#include "DialogScript.h"

#include "widgets/DateField.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using testsupport::DialogScript;
using widgets::DateField;

namespace {

// A window with a field before and after the date, as the windows have.
class DateFieldTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        // Qt's default tab order follows the order in which the children are created, so these
        // three lines decide where Tab and Shift+Tab go. The window is their parent and deletes
        // them.
        before = new QLineEdit(&window);
        field = new DateField(&window);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
        field->setDate(kStart);
        window.show();
        window.activateWindow();
        // Focus and Tab need an active window; without one the key tests would fail for the wrong
        // reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Comes in from the next field with Shift+Tab, types and leaves with Tab.
    void typeBackwards(const QString& text) {
        after->setFocus(Qt::TabFocusReason);
        QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        // A failed ASSERT leaves only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_EQ(window.focusWidget(), field);
        // Nothing is cleared first: after coming in with Shift+Tab, what is typed replaces the
        // date shown.
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // None of the dates typed in the tests equals this one, so a date that was refused can be told
    // from one that was taken.
    const QDate kStart{2024, 3, 7};
    DialogScript script;
    QWidget window;
    QLineEdit* before = nullptr;
    DateField* field = nullptr;
    QLineEdit* after = nullptr;
};

TEST_F(DateFieldTest, WhatIsTypedIsTheDateOrIsRefused) {
    // The cases cover leading zeros, a two-digit year read as 20xx, the year in front, and 29
    // February in and outside a leap year. A text without a year, such as "8-1", is refused and
    // not completed.
    struct Case {
        const char* typed;
        QDate date; // invalid: refused, the start date stays and the text typed shows
    } cases[] = {
        {"8-1-2027", QDate(2027, 1, 8)},
        {"08-01-2027", QDate(2027, 1, 8)},
        {"31-12-2025", QDate(2025, 12, 31)},
        {"29-2-2024", QDate(2024, 2, 29)},
        {"5-3-24", QDate(2024, 3, 5)},
        {"2026-6-30", QDate(2026, 6, 30)},
        {"31-2-2025", {}},
        {"29-2-2025", {}},
        {"0-1-2025", {}},
        {"1-13-2025", {}},
        {"8-1", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Clears away the refused text of the case before, so that each case falls back to the
        // same date.
        field->setDate(kStart);
        const QString typed = QString::fromLatin1(c.typed);
        if (!c.date.isValid())
            script.expectInfo(DateField::refusal(typed));
        if (typed.isEmpty()) {
            after->setFocus(Qt::TabFocusReason);
            QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
            // A single Delete empties the field because Shift+Tab has selected the whole text.
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClick(field, Qt::Key_Tab);
        } else {
            typeBackwards(typed);
        }
        EXPECT_EQ(field->date(), c.date.isValid() ? c.date : kStart) << c.typed;
        // A date that is taken is rewritten in the shown pattern, "08-01-2027" becoming
        // "8-1-2027"; a refused text stays as typed.
        EXPECT_EQ(field->text(),
                  c.date.isValid() ? c.date.toString(QStringLiteral("d-M-yyyy")) : typed)
            << c.typed;
        // A refusal does not hold the focus: Tab moves on either way.
        EXPECT_EQ(window.focusWidget(), after) << c.typed;
        EXPECT_TRUE(script.finished()) << c.typed;
    }
}

// A refused text stays in the field to be corrected: the date the field had
// does not take its place, so that no later key or save takes that date for
// what was typed. Every way of taking the text refuses it again until it is
// a date.
TEST_F(DateFieldTest, ARefusedTextStaysUntilItIsCorrected) {
    const QString typed = QStringLiteral("31-02-2027");
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(window.focusWidget(), field);
    QTest::keyClicks(field, typed);
    // The order matters. Tab takes the focus to the next field, so the last entry calls
    // commitTyped() while the field no longer has the focus, and the text must be refused there
    // too.
    const struct {
        const char* what;
        std::function<void()> press;
    } ways[] = {
        {"Enter",
         [&] {
             QTest::keyClick(field, Qt::Key_Return);
         }},
        {"Enter again",
         [&] {
             QTest::keyClick(field, Qt::Key_Return);
         }},
        {"pijl omhoog",
         [&] {
             QTest::keyClick(field, Qt::Key_Up);
         }},
        {"pijl omlaag",
         [&] {
             QTest::keyClick(field, Qt::Key_Down);
         }},
        {"PageUp",
         [&] {
             QTest::keyClick(field, Qt::Key_PageUp);
         }},
        {"F4",
         [&] {
             QTest::keyClick(field, Qt::Key_F4);
         }},
        {"Tab",
         [&] {
             QTest::keyClick(field, Qt::Key_Tab);
         }},
        {"opslaan",
         [&] {
             EXPECT_FALSE(field->commitTyped());
         }},
    };
    for (const auto& way : ways) {
        // One message is expected for each way, so an earlier refusal may not silence a later one.
        script.expectInfo(DateField::refusal(typed));
        way.press();
        EXPECT_TRUE(script.finished()) << way.what;
        EXPECT_EQ(field->text(), typed) << way.what;
        EXPECT_EQ(field->date(), kStart) << way.what;
    }
    EXPECT_EQ(window.focusWidget(), after);

    // Back in the field, the day corrected: that date is taken.
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(window.focusWidget(), field);
    // Home drops the selection, so Delete removes only the 3 of "31" and the 2 typed next makes it
    // "21".
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, QStringLiteral("2"));
    EXPECT_EQ(field->text(), QStringLiteral("21-02-2027"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->date(), QDate(2027, 2, 21));
    EXPECT_EQ(field->text(), QStringLiteral("21-2-2027"));
    EXPECT_TRUE(script.finished());
}

TEST_F(DateFieldTest, LettersAreNotTakenAndTheArrowsStepADay) {
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(window.focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("1x-4-2025"));
    EXPECT_EQ(field->text(), QStringLiteral("1-4-2025"));
    // The typed text has not been committed yet: Up first takes 1 April and then steps to the 2nd.
    // The two steps down cross the month, from 2 to 1 April and on to 31 March.
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->date(), QDate(2025, 4, 2));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(field->date(), QDate(2025, 3, 31));
}

TEST_F(DateFieldTest, TheConfiguredPatternIsShownAndTyped) {
    // Has to be set before the field below is created and before refusal() is called, as both
    // follow the pattern in force.
    qputenv("VORPLANDO_SHORT_DATE", "dd/MM/yy");
    DateField other;
    other.setDate(QDate(2024, 3, 5));
    EXPECT_EQ(other.text(), QStringLiteral("05/03/24"));
    EXPECT_EQ(DateField::refusal(QStringLiteral("31/02/25")),
              QStringLiteral("\"31/02/25\" is geen bestaande datum; typ een datum als 25/03/24"));
    // Removed again so that later tests in this process get the default pattern. The checks above
    // are EXPECTs, which do not leave the test before this line.
    qunsetenv("VORPLANDO_SHORT_DATE");
    EXPECT_EQ(field->text(), QStringLiteral("7-3-2024"));
}

} // namespace
