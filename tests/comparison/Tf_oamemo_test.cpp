/*
 * Drives the memo dialog as a user would and checks its result code, visibility and text
 * afterwards. Actions are triggered directly, while keys go to the application's focus widget, so
 * the tests that show the dialog wait for an active window and focus Memo1 first. A DialogScript
 * is set up just before the way out is taken, because a question box must find its answer ready
 * while the closing call is still running. Result 1 means that the text was entered, which is what
 * tells Ja and Nee apart once the dialog is gone.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"

#include "comparison/overview/u_oamemo.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace comparison;
using platform::BoxButton;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// The menu item of "Opties" with this caption.
QAction* item(Tf_oamemo& memo, const char* caption) {
    // Searches one level deep in the menus of the menu bars and takes the first exact caption; an
    // item in a submenu is not found.
    for (QMenuBar* bar : memo.findChildren<QMenuBar*>())
        for (QAction* menu : bar->actions())
            if (menu->menu())
                for (QAction* a : menu->menu()->actions())
                    if (a->text() == S(caption))
                        return a;
    return nullptr;
}

TEST(MemoDialogTest, MenuItemsActLikeTheButtons) {
    testsupport::ProgramFolder folder;
    FakeMainWindow main{folder.path()};
    const struct {
        const char* caption; // the menu item, or empty for the button
        int button;          // 0 enter, 1 clear, 2 close
        int result;          // 0: still open
        const char* text;
    } cases[] = {
        {"Invoeren", 0, 1, "regel 1\nregel 2"},
        {"", 0, 1, "regel 1\nregel 2"},
        {"Memo leegmaken", 1, 0, ""},
        {"", 1, 0, ""},
        {"Scherm sluiten", 2, 2, "regel 1\nregel 2"},
        {"", 2, 2, "regel 1\nregel 2"},
    };
    for (const auto& c : cases) {
        Tf_oamemo memo(main);
        memo.Memo1->setPlainText(S("regel 1\nregel 2"));
        // The order must follow the button numbers of the table: 0 enter, 1 clear, 2 close.
        QAction* buttons[] = {memo.menubutton_opslaan, memo.menubutton_leegmaken,
                              memo.menubutton_sluiten};
        // An empty caption starts with its terminating zero, so the row {"", 1, 0, ""} takes
        // buttons[1] and clears the memo through the tool button.
        QAction* action = *c.caption ? item(memo, c.caption) : buttons[c.button];
        ASSERT_NE(action, nullptr) << c.caption;
        // QAction::trigger does nothing on a disabled action, so an action left disabled shows up
        // below as a wrong result or text.
        action->trigger();
        EXPECT_EQ(memo.result(), c.result) << c.caption << c.button;
        EXPECT_EQ(memo.Memo1->toPlainText(), S(c.text)) << c.caption << c.button;
    }
}

enum class Way { CloseBox, Escape, Command, Icon };

// Leaves the dialog by one way out: the close box, Escape to the focused
// widget, the menu item "Scherm sluiten" or its tool button.
void leave(Tf_oamemo& memo, Way way) {
    switch (way) {
    case Way::CloseBox:
        memo.close();
        break;
    case Way::Escape:
        // There is a focus widget only while a window of the application is active, so the caller
        // must have activated the dialog and set the focus before it comes here.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Way::Command:
        item(memo, "Scherm sluiten")->trigger();
        break;
    case Way::Icon:
        memo.menubutton_sluiten->trigger();
        break;
    }
}

// A changed memo, typed or emptied: every way out but "Invoeren" asks with
// Annuleren as the default. Ja enters the text as "Invoeren" does (result
// 1, which the caller takes), Nee closes without it, Annuleren keeps the
// dialog with the text.
TEST(MemoDialogTest, EveryWayOutAsksBeforeAChangedMemoGoes) {
    testsupport::ProgramFolder folder;
    FakeMainWindow main{folder.path()};
    struct Row {
        BoxButton answer;
        bool entered; // closed with result 1
        bool stays;
    };
    for (const bool emptied : {false, true}) {
        for (const Way way : {Way::CloseBox, Way::Escape, Way::Command, Way::Icon}) {
            for (const Row& row :
                 {Row{BoxButton::Yes, true, false}, Row{BoxButton::No, false, false},
                  Row{BoxButton::Cancel, false, true}}) {
                // The trace number packs the three loop values: an emptied memo left by Escape
                // gives 100 + 10 plus the number of the answer.
                SCOPED_TRACE(static_cast<int>(emptied) * 100 + static_cast<int>(way) * 10 +
                             static_cast<int>(row.answer));
                Tf_oamemo memo(main);
                memo.Memo1->setPlainText(S("oud"));
                memo.show();
                memo.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
                memo.Memo1->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), memo.Memo1);
                if (emptied) {
                    memo.menubutton_leegmaken->trigger();
                } else {
                    // setPlainText leaves the cursor at the start; without Ctrl+End the typed text
                    // would come before "oud" instead of after it.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
                    QTest::keyClicks(QApplication::focusWidget(), S(" en nieuw"));
                }
                const QString text = emptied ? QString() : S("oud en nieuw");
                ASSERT_EQ(memo.Memo1->toPlainText(), text);
                DialogScript script;
                script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), row.answer);
                leave(memo, way);
                EXPECT_TRUE(script.finished());
                // front() below needs at least one recorded box, hence the assertion.
                ASSERT_FALSE(script.boxes().empty());
                EXPECT_EQ(script.boxes().front().defaultButton, BoxButton::Cancel);
                EXPECT_EQ(memo.isVisible(), row.stays);
                if (!row.stays) {
                    // Only "is it 1" is compared, so Nee may close with any other result. A dialog
                    // that stays open has no result to check.
                    EXPECT_EQ(memo.result() == 1, row.entered);
                }
                EXPECT_EQ(memo.Memo1->toPlainText(), text);
            }
        }
    }
}

// A memo only looked at, or entered, closes without a question.
TEST(MemoDialogTest, AnUnchangedOrEnteredMemoClosesWithoutAQuestion) {
    testsupport::ProgramFolder folder;
    FakeMainWindow main{folder.path()};
    for (const Way way : {Way::CloseBox, Way::Escape, Way::Command, Way::Icon}) {
        SCOPED_TRACE(static_cast<int>(way));
        Tf_oamemo memo(main);
        memo.Memo1->setPlainText(S("oud"));
        memo.show();
        memo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
        memo.Memo1->setFocus();
        DialogScript script;
        leave(memo, way);
        // The script expects nothing, so an empty list of boxes shows that the dialog closed
        // without asking.
        EXPECT_TRUE(script.boxes().empty());
        EXPECT_FALSE(memo.isVisible());
    }
    // The second half needs a new dialog: this one is really typed in, and entering it must still
    // close without a question, with result 1.
    Tf_oamemo memo(main);
    memo.show();
    memo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
    memo.Memo1->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), S("nieuw"));
    DialogScript script;
    memo.menubutton_opslaan->trigger();
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(memo.result(), 1);
    EXPECT_FALSE(memo.isVisible());
}

} // namespace
