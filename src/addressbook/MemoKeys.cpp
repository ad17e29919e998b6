/*
 * Combines two tests: whether the key would write text, and whether the memo stands at its limit.
 */
#include "addressbook/MemoKeys.h"

#include "addressbook/AddressRules.h"
#include "widgets/KeyText.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>

namespace addressbook {

bool memoKeyRefused(const QPlainTextEdit& memo, const QKeyEvent& key) {
    // Tab counts as text only where the memo keeps it instead of moving the focus.
    const widgets::TextTarget target =
        memo.tabChangesFocus() ? widgets::TextTarget::Lines : widgets::TextTarget::LinesAndTabs;
    const bool adds = widgets::keyWritesText(key, target) || key.matches(QKeySequence::Paste);
    return adds && AddressRules::memoCount(memo.toPlainText()) == AddressRules::memoLimit;
}

} // namespace addressbook
