#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"

#include "comparison/overview/u_oamemo.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace comparison;
using testsupport::FakeMainWindow;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// The menu item of "Opties" with this caption.
QAction* item(Tf_oamemo& memo, const char* caption) {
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
        QAction* buttons[] = {memo.menubutton_opslaan, memo.menubutton_leegmaken,
                              memo.menubutton_sluiten};
        QAction* action = *c.caption ? item(memo, c.caption) : buttons[c.button];
        ASSERT_NE(action, nullptr) << c.caption;
        action->trigger();
        EXPECT_EQ(memo.result(), c.result) << c.caption << c.button;
        EXPECT_EQ(memo.Memo1->toPlainText(), S(c.text)) << c.caption << c.button;
    }
}

} // namespace
