/*
 * Checks the key handling shared by a text field and the suggestion list below it: Down enters the
 * list, Enter takes the current entry, and Up on the first entry returns to the field. The fixture
 * puts both in a real window and sends keys to them. Keys that SuggestionListKeys handles must
 * stop there, and the others must reach KeysLeft, which stands behind it. The tests therefore look
 * at three things together: the focus, the rows taken and the keys left over.
 */
#include "widgets/SuggestionListKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

using widgets::SuggestionListKeys;

namespace {

// Stands for the window's own filter, installed before the shared one: it
// records the keys that are left to it.
class KeysLeft : public QObject {
public:
    std::vector<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Other events pass here as well, such as focus and paint events, and the cast to
        // QKeyEvent below is valid for key events alone.
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        // False lets the event go on to the widget, so recording a key does not change what it
        // does.
        return false;
    }
};

class SuggestionListKeysTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        list = new QListWidget(&window);
        other = new QPushButton(QStringLiteral("OK"), &window);
        layout->addWidget(field);
        layout->addWidget(list);
        layout->addWidget(other);
        list->addItems(
            {QStringLiteral("Amsterdam"), QStringLiteral("Arnhem"), QStringLiteral("Assen")});
        list->setCurrentRow(0);
        // Qt calls the filter installed last first. This one goes in before the tests create
        // SuggestionListKeys, so it sees just what that object lets through.
        field->installEventFilter(&left);
        list->installEventFilter(&left);
        window.show();
        window.activateWindow();
        // Widgets get keyboard focus only in an active window, and the tests compare
        // QApplication::focusWidget().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }

    // The take callback stores the row at the moment of taking, so later moves in the list do not
    // change what was recorded.
    void make(SuggestionListKeys::Options options = {}) {
        new SuggestionListKeys(
            field, list, [this] { taken.push_back(list->currentRow()); }, std::move(options));
    }

    QWidget window;
    QLineEdit* field = nullptr;
    QListWidget* list = nullptr;
    QPushButton* other = nullptr;
    KeysLeft left;
    std::vector<int> taken; // the current row at each take
};

TEST_F(SuggestionListKeysTest, DownMovesIntoTheOpenList) {
    // Without downSelectsFirst the row stays at 2. With it the row becomes 0, both from row 2 and
    // from -1, where nothing is current.
    const struct {
        bool downSelectsFirst;
        int rowBefore;
        int rowAfter;
    } cases[] = {{false, 2, 2}, {true, 2, 0}, {true, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downSelectsFirst);
        SCOPED_TRACE(c.rowBefore);
        SuggestionListKeys::Options options;
        options.downSelectsFirst = c.downSelectsFirst;
        auto* keys = new SuggestionListKeys(
            field, list, [] {}, options);
        list->setCurrentRow(c.rowBefore);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(list->currentRow(), c.rowAfter);
        EXPECT_TRUE(left.keys.empty());
        // Removes this round's filter. Left alive, it would handle the next round's key together
        // with the new one, with the old option still set.
        delete keys;
    }
}

TEST_F(SuggestionListKeysTest, EnterTakesTheEntryFromTheFieldAndTheList) {
    make();
    list->setCurrentRow(1);
    QTest::keyClick(field, Qt::Key_Return);
    // The keypad key has its own code, Key_Enter, and arrives with KeypadModifier, so it is tried
    // apart from Return.
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    list->setFocus();
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    // Two takes at row 1 from the field, then two at row 2 from the list, in the order of the
    // keys.
    EXPECT_EQ(taken, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_TRUE(left.keys.empty());
}

TEST_F(SuggestionListKeysTest, UpOnTheFirstEntryGoesBackToTheField) {
    make();
    list->setFocus();
    list->setCurrentRow(2);
    // From row 2 the two presses go to rows 1 and 0. The list does these moves itself, so both
    // keys show up in left.keys.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(left.keys, (std::vector<int>{Qt::Key_Up, Qt::Key_Up}));

    // Now row 0 is current. This press moves the focus and is consumed: the count of leftover keys
    // stays at 2.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(left.keys.size(), 2u);
    EXPECT_TRUE(taken.empty());
}

TEST_F(SuggestionListKeysTest, AClosedListLeavesTheFieldKeysToTheWindow) {
    const struct {
        const char* name;
        bool byOption; // closed by the window's own test; else hidden
    } cases[] = {{"hidden list", false}, {"closed by the option", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds share the fixture's recorder, so the keys of the first must go before the
        // second is checked.
        left.keys.clear();
        SuggestionListKeys::Options options;
        if (c.byOption)
            options.open = [] {
                return false;
            };
        else
            list->hide();
        auto* keys = new SuggestionListKeys(
            field, list, [this] { taken.push_back(-1); }, options);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_TRUE(taken.empty());
        EXPECT_EQ(left.keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Return}));
        delete keys;
        // The second round needs a visible list, so that the open option alone makes it count as
        // closed.
        list->show();
    }
}

TEST_F(SuggestionListKeysTest, OtherKeysPassOn) {
    make();
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::keyClick(field, Qt::Key_Up);
    // Typed letters arrive as Key_A and Key_R and still reach the field, which ends up with "Ar".
    QTest::keyClicks(field, QStringLiteral("Ar"));
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Escape);
    // Down inside the list is left to the list, which goes from row 0 to row 1.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(field->text(), QStringLiteral("Ar"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(left.keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_Up, Qt::Key_A, Qt::Key_R,
                                           Qt::Key_Escape, Qt::Key_Down}));
    EXPECT_TRUE(taken.empty());
}

TEST_F(SuggestionListKeysTest, GoesWithTheField) {
    make();
    // Deleting the field also takes it out of the window, so the window will not delete it a
    // second time. After this, Return in the list that remains must take nothing.
    delete field;
    field = nullptr;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(taken.empty());
}

} // namespace
