/*
 * Decides from a key event whether an editor would insert text, testing line breaks first and then
 * the first character of the event's own text. The edit test builds on that answer and adds
 * removing, cutting and pasting.
 */
#include "widgets/KeyText.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace widgets {

namespace {

bool writesLineBreak(const QKeyEvent& key) {
    return key.matches(QKeySequence::InsertParagraphSeparator) ||
           key.matches(QKeySequence::InsertLineSeparator);
}

// Compares the whole modifier set, so Ctrl+Alt is no shortcut and its character reaches the print
// test.
bool isShortcut(Qt::KeyboardModifiers modifiers) {
    return modifiers == Qt::ControlModifier ||
           modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

bool keyWritesText(const QKeyEvent& key, TextTarget target) {
    if (target != TextTarget::Line && writesLineBreak(key))
        return true;
    const QString text = key.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    // Checked before the shortcut: Ctrl+Shift is one way to type a format
    // character such as a zero-width joiner.
    if (first.category() == QChar::Other_Format)
        return true;
    if (isShortcut(key.modifiers()))
        return false;
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse)
        return true;
    // A character above U+FFFF arrives as two UTF-16 units: U+1F600 is D83D DE00, and D83D alone
    // is not printable.
    if (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())
        return true;
    return target == TextTarget::LinesAndTabs && first == u'\t';
}

bool keyEditsText(const QKeyEvent& key, TextTarget target) {
    return keyWritesText(key, target) || key.key() == Qt::Key_Backspace ||
           key.key() == Qt::Key_Delete || key.matches(QKeySequence::Cut) ||
           key.matches(QKeySequence::Paste);
}

} // namespace widgets
