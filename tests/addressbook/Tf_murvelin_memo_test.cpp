// The memo on a contact person asks before a changed memo goes, on every way
// out but "Invoeren".
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"

#include "addressbook/ContactList.h"
#include "addressbook/u_murvelin_memo.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using addressbook::ContactList;
using addressbook::Tf_murvelin_memo;
using platform::BoxButton;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

enum class Way { CloseBox, Escape, Command, Icon };

// Leaves the dialog by one way out: the close box, Escape to the focused
// widget, the menu item "Sluiten" or its tool button.
void leave(Tf_murvelin_memo& memo, Way way) {
    switch (way) {
    case Way::CloseBox:
        memo.close();
        break;
    case Way::Escape:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Way::Command:
        for (QMenuBar* bar : memo.findChildren<QMenuBar*>())
            for (QAction* menu : bar->actions())
                if (menu->menu())
                    for (QAction* a : menu->menu()->actions())
                        if (a->text() == S("Sluiten"))
                            a->trigger();
        break;
    case Way::Icon:
        memo.menubutton_sluiten->trigger();
        break;
    }
}

class MurvelinMemoTest : public testing::Test {
protected:
    void SetUp() override {
        addressbook::Contact piet;
        piet.name = S("Piet");
        piet.memo = S("oud");
        contacts.load({piet});
    }

    // The dialog shown, active, with the focus in its memo.
    void focus(Tf_murvelin_memo& memo) {
        memo.show();
        memo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
        memo.Memo1->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), memo.Memo1);
    }

    testsupport::ProgramFolder folder;
    FakeMainWindow main{folder.path()};
    ContactList contacts;
};

// A changed memo, typed or emptied: every way out asks with Annuleren as the
// default. Ja enters it into the list as "Invoeren" does, Nee closes and
// leaves the list as it was, Annuleren keeps the dialog with the text.
TEST_F(MurvelinMemoTest, EveryWayOutAsksBeforeAChangedMemoGoes) {
    struct Row {
        BoxButton answer;
        bool entered;
        bool stays;
    };
    for (const bool emptied : {false, true}) {
        for (const Way way : {Way::CloseBox, Way::Escape, Way::Command, Way::Icon}) {
            for (const Row& row :
                 {Row{BoxButton::Yes, true, false}, Row{BoxButton::No, false, false},
                  Row{BoxButton::Cancel, false, true}}) {
                SCOPED_TRACE(static_cast<int>(emptied) * 100 + static_cast<int>(way) * 10 +
                             static_cast<int>(row.answer));
                contacts.setMemo(0, S("oud"));
                Tf_murvelin_memo memo(contacts, 0, main);
                focus(memo);
                if (emptied) {
                    memo.menubutton_leegmaken->trigger();
                } else {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
                    QTest::keyClicks(QApplication::focusWidget(), S(" en nieuw"));
                }
                const QString text = emptied ? QString() : S("oud en nieuw");
                ASSERT_EQ(memo.Memo1->toPlainText(), text);
                DialogScript script;
                script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), row.answer);
                leave(memo, way);
                EXPECT_TRUE(script.finished());
                ASSERT_FALSE(script.boxes().empty());
                EXPECT_EQ(script.boxes().front().defaultButton, BoxButton::Cancel);
                EXPECT_EQ(contacts.at(0).memo, row.entered ? text : S("oud"));
                EXPECT_EQ(memo.isVisible(), row.stays);
                EXPECT_EQ(memo.Memo1->toPlainText(), text);
            }
        }
    }
}

// A memo only looked at, or entered, closes without a question.
TEST_F(MurvelinMemoTest, AnUnchangedOrEnteredMemoClosesWithoutAQuestion) {
    for (const Way way : {Way::CloseBox, Way::Escape, Way::Command, Way::Icon}) {
        SCOPED_TRACE(static_cast<int>(way));
        Tf_murvelin_memo memo(contacts, 0, main);
        focus(memo);
        DialogScript script;
        leave(memo, way);
        EXPECT_TRUE(script.boxes().empty());
        EXPECT_FALSE(memo.isVisible());
        EXPECT_EQ(contacts.at(0).memo, S("oud"));
    }
    Tf_murvelin_memo memo(contacts, 0, main);
    focus(memo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), S(" en nieuw "));
    DialogScript script;
    memo.menubutton_opslaan->trigger();
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_FALSE(memo.isVisible());
    EXPECT_EQ(contacts.at(0).memo, S("oud en nieuw"));
}

} // namespace
