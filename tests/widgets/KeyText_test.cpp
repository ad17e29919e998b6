/*
 * Checks, from tables of sample key presses, whether a key writes a character into a text widget
 * and whether it changes the text there. Each row holds the key, the modifiers and the text that a
 * QKeyEvent carries. The first test asks keyWritesText about the row for three kinds of target,
 * and the second asks keyEditsText about multi-line text. The events are built and passed straight
 * to these functions, so no widget, focus or window is involved.
 */
#include "widgets/KeyText.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using widgets::keyEditsText;
using widgets::keyWritesText;
using widgets::TextTarget;

namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Ctrl | Shift;
// Both bits are set, so a test for Ctrl alone also matches AltGr. The rows with "," and the euro
// sign expect true with it, while Ctrl by itself with "1" expects false.
constexpr Qt::KeyboardModifiers AltGr = Ctrl | Alt; // as many keyboards report it
constexpr Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;

// A key as a keyboard sends it, and what it does in a one-line field, a
// multi-line editor and one that takes tabs.
struct KeyCase {
    // Printed when an expectation fails, because all rows run in one test and the values alone
    // would not tell which row it was.
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // UTF-16, ended by a zero, as the event would carry it. It is an empty string, not null, for
    // keys that bring no text, such as Down.
    const char16_t* text;
    bool line;
    bool lines;
    bool linesAndTabs;
};

const KeyCase kKeys[] = {
    {"letter", Qt::Key_A, None, u"a", true, true, true},
    {"capital", Qt::Key_A, Shift, u"A", true, true, true},
    {"blank", Qt::Key_Space, None, u" ", true, true, true},
    {"keypad digit", Qt::Key_5, Keypad, u"5", true, true, true},
    {"Alt with a letter", Qt::Key_X, Alt, u"x", true, true, true},
    {"AltGr comma", Qt::Key_Comma, AltGr, u",", true, true, true},
    {"AltGr e: euro", Qt::Key_E, AltGr, u"\u20ac", true, true, true},
    {"AltGr 2: at", Qt::Key_2, AltGr, u"@", true, true, true},
    {"AltGr U: u acute", Qt::Key_U, AltGr, u"\u00fa", true, true, true},
    {"zero-width joiner with Ctrl+Shift", Qt::Key_unknown, CtrlShift, u"\u200d", true, true, true},
    {"private use", Qt::Key_unknown, None, u"\ue000", true, true, true},
    {"surrogate pair", Qt::Key_unknown, None, u"\U0001F600", true, true, true},
    {"Ctrl with a printable text", Qt::Key_1, Ctrl, u"1", false, false, false},
    {"Ctrl+Shift with a printable text", Qt::Key_Colon, CtrlShift, u":", false, false, false},
    {"Ctrl+A", Qt::Key_A, Ctrl, u"\x01", false, false, false},
    {"Ctrl+C", Qt::Key_C, Ctrl, u"\x03", false, false, false},
    {"Ctrl+Z", Qt::Key_Z, Ctrl, u"\x1a", false, false, false},
    {"Ctrl+I", Qt::Key_I, Ctrl, u"\t", false, false, false},
    {"Tab", Qt::Key_Tab, None, u"\t", false, false, true},
    {"Ctrl+Tab", Qt::Key_Tab, Ctrl, u"\t", false, false, false},
    {"Shift+Tab", Qt::Key_Backtab, Shift, u"", false, false, false},
    {"Enter", Qt::Key_Return, None, u"\r", false, true, true},
    {"keypad Enter", Qt::Key_Enter, Keypad, u"\r", false, true, true},
    {"Shift+Enter", Qt::Key_Return, Shift, u"\r", false, true, true},
    {"Ctrl+Enter", Qt::Key_Return, Ctrl, u"\r", false, false, false},
    {"Backspace", Qt::Key_Backspace, None, u"\b", false, false, false},
    {"Delete", Qt::Key_Delete, None, u"\x7f", false, false, false},
    {"Escape", Qt::Key_Escape, None, u"\x1b", false, false, false},
    {"Down", Qt::Key_Down, None, u"", false, false, false},
    {"Page Down", Qt::Key_PageDown, None, u"", false, false, false},
    {"Shift alone", Qt::Key_Shift, Shift, u"", false, false, false},
    {"Ctrl alone", Qt::Key_Control, Ctrl, u"", false, false, false},
};

// The event is created in the return statement, so it is made directly in the caller's variable.
// fromUtf16 without a length reads up to the closing zero, which keeps both halves of the
// surrogate pair.
QKeyEvent pressOf(const KeyCase& c) {
    return QKeyEvent(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf16(c.text));
}

} // namespace

TEST(KeyText, AKeyWritesWhatTheEditorWouldWrite) {
    for (const KeyCase& c : kKeys) {
        const QKeyEvent key = pressOf(c);
        // The same event is judged for each target in turn, so a difference between the columns
        // comes from the target and not from the key.
        EXPECT_EQ(keyWritesText(key, TextTarget::Line), c.line) << c.name;
        EXPECT_EQ(keyWritesText(key, TextTarget::Lines), c.lines) << c.name;
        EXPECT_EQ(keyWritesText(key, TextTarget::LinesAndTabs), c.linesAndTabs) << c.name;
    }
}

// Editing is wider than writing: Backspace and Delete write nothing in the table above but do
// change the text.
TEST(KeyText, RemovingCuttingAndPastingEditButMovingAndCopyingDoNot) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* text;
        bool edits;
    };
    // Ctrl+Backspace and Shift+Insert come with an empty text and still expect true, so the key
    // and its modifiers must be looked at too. Ctrl+X and Ctrl+C both carry a control character
    // and differ in outcome.
    const Case cases[] = {
        {"letter", Qt::Key_A, None, u"a", true},
        {"AltGr comma", Qt::Key_Comma, AltGr, u",", true},
        {"Backspace", Qt::Key_Backspace, None, u"\b", true},
        {"Delete", Qt::Key_Delete, None, u"\x7f", true},
        {"Ctrl+Backspace", Qt::Key_Backspace, Ctrl, u"", true},
        {"Ctrl+X", Qt::Key_X, Ctrl, u"\x18", true},
        {"Ctrl+V", Qt::Key_V, Ctrl, u"\x16", true},
        {"Shift+Insert", Qt::Key_Insert, Shift, u"", true},
        {"Ctrl+C", Qt::Key_C, Ctrl, u"\x03", false},
        {"Ctrl+A", Qt::Key_A, Ctrl, u"\x01", false},
        {"Ctrl+Z", Qt::Key_Z, Ctrl, u"\x1a", false},
        {"Escape", Qt::Key_Escape, None, u"\x1b", false},
        {"Tab", Qt::Key_Tab, None, u"\t", false},
        {"Page Down", Qt::Key_PageDown, None, u"", false},
        {"Ctrl alone", Qt::Key_Control, Ctrl, u"", false},
    };
    for (const Case& c : cases) {
        const QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf16(c.text));
        // Multi-line text without tabs is the target here, which is why the plain Tab row expects
        // false.
        EXPECT_EQ(keyEditsText(key, TextTarget::Lines), c.edits) << c.name;
    }
}
