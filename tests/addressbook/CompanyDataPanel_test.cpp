#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "Keyboard.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "addressbook/AddressRules.h"
#include "addressbook/CompanyDataPanel.h"
#include "addressbook/ContactsGroup.h"
#include "addressbook/u_murvelin_unregistered_subcontractor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <gtest/gtest.h>

using namespace addressbook;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::pressKey;
using testsupport::typeKeys;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

void enter(QWidget* widget) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &in);
}

class PanelTest : public testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = S("DEMO000001");
        panel = std::make_unique<CompanyDataPanel>(*main);
        panel->loadTables();
        panel->show();
    }

    // Opens both kinds of list: the place list of the location address and
    // the activity panel.
    void openLists() {
        panel->Edit33->clear();
        QTest::keyClicks(panel->Edit33, S("ams"));
        panel->akt_toevoegen_tekstbuttonClick();
        ASSERT_FALSE(panel->ListBox2->isHidden());
        ASSERT_FALSE(panel->Panel4->isHidden());
    }

    TestDatabase db{TestDatabase::Seed::Yes};
    ProgramFolder folder;
    std::unique_ptr<FakeMainWindow> main;
    std::unique_ptr<CompanyDataPanel> panel;
};

TEST_F(PanelTest, ADutchPlaceFieldTakesLettersDigitsAndCommasOnly) {
    struct Case {
        const char* country;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"Nederland", "ams-t", "amst"},
        {"Nederland", "hertogen bosch", "hertogenbosch"},
        {"Nederland", "(utr.)", "utr"},
        {"Frankrijk", "Saint-Denis (Ile)", "Saint-Denis (Ile)"},
    };
    for (const Case& c : cases) {
        panel->setCountry(AddressKind::Location, S(c.country));
        panel->clearPlace(AddressKind::Location);
        DialogScript script; // every text typed matches a place: no box
        QTest::keyClicks(panel->Edit33, S(c.typed));
        EXPECT_EQ(panel->Edit33->text(), S(c.kept)) << c.typed;
    }
    // The editing and moving keys pass.
    const int passing[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,  Qt::Key_End,
                           Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Escape};
    for (const int key : passing)
        EXPECT_TRUE(CompanyDataPanel::placeKeyAccepted(key, QString())) << key;
    for (const char* dropped : {" ", "-", "'", "(", ".", "/"})
        EXPECT_FALSE(CompanyDataPanel::placeKeyAccepted(0, S(dropped))) << dropped;
    for (const char* kept : {"a", "Z", "0", "9", ",", "é"})
        EXPECT_TRUE(CompanyDataPanel::placeKeyAccepted(0, S(kept))) << kept;
    EXPECT_FALSE(CompanyDataPanel::placeKeyAccepted(Qt::Key_F5, QString()));
}

namespace {

constexpr Qt::KeyboardModifiers AltGr = Qt::ControlModifier | Qt::AltModifier;

} // namespace

// A character typed with AltGr (Ctrl+Alt on many keyboards) is judged as the
// character it is: a stray one is dropped, as without AltGr, and the place
// typed so far stays. Shortcuts that write nothing still pass.
TEST_F(PanelTest, ADutchPlaceFieldJudgesAnAltGrCharacterAsTheCharacter) {
    panel->setCountry(AddressKind::Location, S("Nederland"));
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    panel->Edit33->setFocus();
    DialogScript script; // every text typed matches a place: no box
    typeKeys(S("ams"));
    pressKey(Qt::Key_E, S("\u20ac"), AltGr);
    pressKey(Qt::Key_Q, S("@"), AltGr);
    pressKey(Qt::Key_Backslash, S("\\"), AltGr);
    EXPECT_EQ(panel->Edit33->text(), S("ams"));
    EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();

    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* text;
        bool accepted;
    } keys[] = {
        {"AltGr euro", Qt::Key_E, AltGr, u"\u20ac", false},
        {"AltGr backslash", Qt::Key_Backslash, AltGr, u"\\", false},
        {"AltGr comma", Qt::Key_Comma, AltGr, u",", true},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, u"\x03", true},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, u"\x16", true},
        {"Ctrl with a slash", Qt::Key_Slash, Qt::ControlModifier, u"/", true},
        {"Tab", Qt::Key_Tab, {}, u"\t", true},
        {"Page Up", Qt::Key_PageUp, {}, u"", false},
    };
    for (const auto& k : keys) {
        const QKeyEvent key(QEvent::KeyPress, k.key, k.modifiers, QString::fromUtf16(k.text));
        EXPECT_EQ(CompanyDataPanel::placeKeyAccepted(key), k.accepted) << k.name;
    }
}

// Tab carries a tab character but writes none: from the telephone it moves
// on to the e-mail address as from every other field.
TEST_F(PanelTest, TabLeavesTheTelephoneForTheEmailAddress) {
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    panel->Edit51->setFocus();
    typeKeys(S("06-12345678"));
    pressKey(Qt::Key_Tab, S("\t"));
    EXPECT_EQ(QApplication::focusWidget(), panel->Edit52);
    typeKeys(S("info@bouw.test"));
    pressKey(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), panel->Edit51);
    EXPECT_EQ(panel->Edit51->text(), S("06-12345678"));
    EXPECT_EQ(panel->Edit52->text(), S("info@bouw.test"));
    // Characters are still judged: a letter is dropped from the telephone,
    // with AltGr as without.
    panel->Edit51->end(false);
    pressKey(Qt::Key_A, S("a"));
    pressKey(Qt::Key_E, S("\u20ac"), AltGr);
    EXPECT_EQ(panel->Edit51->text(), S("06-12345678"));
}

// A text that arrives by a paste or a drop is judged as the same characters
// typed: what the telephone refuses from the keyboard is dropped from it too,
// whichever way it came (Ctrl+V, the context menu's Plakken, a drop). What the
// program filled in is not judged again.
TEST_F(PanelTest, APastedOrDroppedTelephoneKeepsWhatTypingKeeps) {
    const struct {
        const char* name;
        std::function<void(QLineEdit&)> put;
    } ways[] = {
        {"Ctrl+V",
         [](QLineEdit&) {
             pressKey(Qt::Key_V, S("\x16"), Qt::ControlModifier);
         }},
        {"Plakken",
         [](QLineEdit& field) {
             field.paste();
         }},
        {"drop",
         [](QLineEdit& field) {
             QMimeData data;
             data.setText(QGuiApplication::clipboard()->text());
             const QPoint end = field.rect().center() + QPoint(field.width() / 2 - 4, 0);
             QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, {});
             QCoreApplication::sendEvent(&field, &enter);
             QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, {});
             QCoreApplication::sendEvent(&field, &drop);
         }},
    };
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QLineEdit& field = *panel->Edit51;
        field.clear();
        field.setFocus();
        QGuiApplication::clipboard()->setText(S("tel. 020-123-4567 (kantoor)"));
        way.put(field);
        EXPECT_EQ(field.text(), S(" 020-1234567 "));
        typeKeys(S("8"));
        EXPECT_EQ(field.text(), S(" 020-1234567 8")) << "the field goes on taking keys";
    }
    // A stored number keeps what it holds while the user edits elsewhere in it.
    QLineEdit& field = *panel->Edit51;
    field.setText(S("0201234567a"));
    field.setFocus();
    field.home(false);
    pressKey(Qt::Key_Delete, S("\x7f"));
    EXPECT_EQ(field.text(), S("201234567a"));
}

// A paste is one step: Ctrl+Z, or "Ongedaan maken" in the field's menu, goes
// back to the text before it, whether or not the telephone left characters
// out; redone, it comes back as kept. Typing the same characters keeps what
// the paste keeps.
TEST_F(PanelTest, APastedTelephoneIsOneStepBackAndKeepsWhatTypingKeeps) {
    const struct {
        const char* typed;
        int selected; // characters selected back from the end before the paste
        const char* pasted;
        const char* kept;
    } pastes[] = {
        {"06", 0, "+31 20 123 4567", "0631 20 123 4567"},
        {"06", 0, "020-1234567 x12", "06020-1234567 12"},
        {"06", 0, "tel. 020-123-4567 (kantoor)", "06 020-1234567 "},
        {"06", 0, "020 1234567", "06020 1234567"},
        {"0612345678", 4, "ab99", "06123499"},
        {"06", 0, "geen", "06"},
    };
    // The field's own menu, by its entries' texts as Qt has them untranslated
    // ("Ongedaan maken" and "Plakken" in the program).
    const auto fromTheMenu = [](QLineEdit& field, const char* entry) {
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().section(u'\t', 0, 0) == S(entry))
                chosen = action;
        ASSERT_NE(chosen, nullptr) << entry;
        ASSERT_TRUE(chosen->isEnabled()) << entry;
        chosen->trigger();
    };
    const struct {
        const char* name;
        std::function<void(QLineEdit&)> paste, undo;
    } ways[] = {
        {"keys",
         [](QLineEdit&) { pressKey(Qt::Key_V, S("\x16"), Qt::ControlModifier); },
         [](QLineEdit&) { pressKey(Qt::Key_Z, S("\x1a"), Qt::ControlModifier); }},
        {"menu",
         [&](QLineEdit& field) { fromTheMenu(field, "&Paste"); },
         [&](QLineEdit& field) { fromTheMenu(field, "&Undo"); }},
    };
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    QLineEdit& field = *panel->Edit51;
    field.setFocus();
    for (const auto& way : ways) {
        for (const auto& p : pastes) {
            SCOPED_TRACE(std::string(way.name) + ": " + p.pasted);
            const auto typeAndSelect = [&p] {
                typeKeys(S(p.typed));
                for (int i = 0; i < p.selected; ++i)
                    pressKey(Qt::Key_Left, QString(), Qt::ShiftModifier);
            };
            field.setText(QString());
            typeAndSelect();
            QGuiApplication::clipboard()->setText(S(p.pasted));
            way.paste(field);
            EXPECT_EQ(field.text(), S(p.kept));
            if (field.text() != S(p.typed)) {
                way.undo(field);
                EXPECT_EQ(field.text(), S(p.typed)) << "one step back";
                field.redo();
                EXPECT_EQ(field.text(), S(p.kept)) << "redone as kept";
            }
            typeKeys(S("1"));
            EXPECT_EQ(field.text(), S(p.kept) + u'1') << "the field goes on taking keys";

            field.setText(QString());
            typeAndSelect();
            typeKeys(S(p.pasted));
            EXPECT_EQ(field.text(), S(p.kept)) << "typed";
        }
    }
}

// A drop that the telephone keeps whole may move the text, as the source
// proposes; one it trims is answered as a copy, so that the source keeps
// what it dragged, or refused where the source allows no copy.
TEST_F(PanelTest, ADroppedTelephoneLeavesItsSourceWholeUnlessKeptWhole) {
    const struct {
        const char* dropped;
        Qt::DropActions offered;
        Qt::DropAction answered; // IgnoreAction: refused
        const char* kept;
    } drops[] = {
        {"bel Jan op 020-1234567 na 17u", Qt::CopyAction | Qt::MoveAction, Qt::CopyAction,
         "   020-1234567  17"},
        {"020-1234567", Qt::CopyAction | Qt::MoveAction, Qt::MoveAction, "020-1234567"},
        {"bel Jan op 020-1234567 na 17u", Qt::MoveAction, Qt::IgnoreAction, ""},
        {"020-1234567", Qt::MoveAction, Qt::MoveAction, "020-1234567"},
    };
    QLineEdit& field = *panel->Edit51;
    for (const auto& d : drops) {
        SCOPED_TRACE(std::string(d.dropped) + ", offered " + std::to_string(d.offered.toInt()));
        field.setText(QString());
        QMimeData data;
        data.setText(S(d.dropped));
        const QPoint at = field.rect().center();
        QDragEnterEvent enter(at, d.offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&field, &enter);
        QDropEvent drop(at, d.offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_EQ(drop.proposedAction(), Qt::MoveAction) << "the source proposes a move";
        QCoreApplication::sendEvent(&field, &drop);
        EXPECT_EQ(drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction, d.answered);
        EXPECT_EQ(field.text(), S(d.kept));
    }
}

// A memo at its limit refuses what would add to it, and takes the keys that
// make room.
TEST_F(PanelTest, AMemoAtItsLimitRefusesOnlyWhatAddsCharacters) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* text;
        int count; // after the key, the caret after the first character
    } keys[] = {
        {"letter", Qt::Key_A, {}, u"a", 1200},
        {"AltGr euro", Qt::Key_E, AltGr, u"\u20ac", 1200},
        {"Enter", Qt::Key_Return, {}, u"\r", 1200},
        {"Tab", Qt::Key_Tab, {}, u"\t", 1200},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, u"\x16", 1200},
        {"Backspace", Qt::Key_Backspace, {}, u"\b", 1199},
        {"Delete", Qt::Key_Delete, {}, u"\x7f", 1199},
        {"Shift+Right, Ctrl+X", Qt::Key_X, Qt::ControlModifier, u"\x18", 1199},
    };
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    QGuiApplication::clipboard()->setText(S("erbij"));
    for (const auto& k : keys) {
        panel->loadMemo(QString(1200, u'm'));
        panel->Memo7->setFocus();
        panel->Memo7->moveCursor(QTextCursor::Start);
        panel->Memo7->moveCursor(QTextCursor::NextCharacter);
        if (k.key == Qt::Key_X)
            pressKey(Qt::Key_Right, QString(), Qt::ShiftModifier);
        pressKey(k.key, QString::fromUtf16(k.text), k.modifiers);
        EXPECT_EQ(AddressRules::memoCount(panel->Memo7->toPlainText()), k.count) << k.name;
        EXPECT_EQ(panel->Memo7->toPlainText().size(), k.count) << k.name << ": no line break";
    }
}

TEST_F(PanelTest, TheArrowsMoveBetweenThePlaceFieldAndItsOpenList) {
    QListWidget* list = panel->ListBox2;
    auto open = [this, list] {
        panel->Edit33->setFocus();
        QTest::keyClicks(panel->Edit33, S("alm")); // Almelo, Almere
        ASSERT_FALSE(list->isHidden());
        ASSERT_GE(list->count(), 2);
    };
    open();
    QTest::keyClick(panel->Edit33, Qt::Key_Down);
    EXPECT_EQ(panel->focusWidget(), list);
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(panel->focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(panel->focusWidget(), panel->Edit33);
    // Up in the field neither moves on nor leaves the list.
    QTest::keyClick(panel->Edit33, Qt::Key_Up);
    EXPECT_EQ(panel->focusWidget(), panel->Edit33);
    EXPECT_FALSE(list->isHidden());

    // Enter in the list takes its entry; Escape closes it and empties the field.
    QTest::keyClick(panel->Edit33, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    const QString second = list->item(1)->text();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(panel->Edit33->text(), second);
    EXPECT_TRUE(list->isHidden());
    panel->clearPlace(AddressKind::Location);
    open();
    QTest::keyClick(panel->Edit33, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(panel->Edit33->text().isEmpty());
    EXPECT_EQ(panel->focusWidget(), panel->Edit33);
}

TEST_F(PanelTest, EnteringAnotherFieldClosesTheOpenLists) {
    for (QWidget* other : std::initializer_list<QWidget*>{
             panel->Edit1, panel->Edit31, panel->Edit32, panel->Edit41, panel->Edit51,
             panel->Edit52, panel->Edit53, panel->Memo7}) {
        openLists();
        enter(other);
        EXPECT_TRUE(panel->ListBox2->isHidden()) << other->objectName().toStdString();
        EXPECT_EQ(panel->ListBox2->count(), 0);
        EXPECT_TRUE(panel->Panel4->isHidden());
    }
    // A click on the trusted box or a country box does the same.
    for (QWidget* clicked :
         std::initializer_list<QWidget*>{panel->CheckBox1, panel->ComboBox3, panel->ComboBox4}) {
        openLists();
        QTest::mousePress(clicked, Qt::LeftButton);
        EXPECT_TRUE(panel->Panel4->isHidden()) << clicked->objectName().toStdString();
        QTest::mouseRelease(clicked, Qt::LeftButton);
        for (QWidget* popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
    }
    // The place field whose list is open keeps it: the focus came back from
    // the list.
    openLists();
    enter(panel->Edit33);
    EXPECT_FALSE(panel->ListBox2->isHidden());
    EXPECT_FALSE(panel->Panel4->isHidden());
    // The activity search itself and the lists do not close anything.
    enter(panel->Edit2);
    enter(panel->ListBox2);
    EXPECT_FALSE(panel->Panel4->isHidden());
}

TEST_F(PanelTest, TheEditWindowsMenuRatingAndPersonButtonsCloseTheListsToo) {
    Tf_murvelin_unregistered_subcontractor window(*main);
    CompanyDataPanel& p = *window.panel;
    p.loadTables();
    window.show();
    const auto open = [&] {
        QTest::keyClicks(p.Edit33, S("ams"));
        p.akt_toevoegen_tekstbuttonClick();
        ASSERT_FALSE(p.Panel4->isHidden());
    };
    for (QWidget* entered : std::initializer_list<QWidget*>{
             window.Edit3, window.contacts->toevoegen_button, window.contacts->wijzigen_button,
             window.contacts->verwijderen_button}) {
        p.clearPlace(AddressKind::Location);
        open();
        enter(entered);
        EXPECT_TRUE(p.Panel4->isHidden()) << entered->objectName().toStdString();
        EXPECT_TRUE(p.ListBox2->isHidden());
    }
    p.clearPlace(AddressKind::Location);
    open();
    QMenu* opties = window.findChild<QMenuBar*>()->actions().first()->menu();
    ASSERT_NE(opties, nullptr);
    emit opties->aboutToShow();
    EXPECT_TRUE(p.Panel4->isHidden());
}

} // namespace
