#pragma once

class QKeyEvent;
class QPlainTextEdit;

namespace addressbook {

// Whether a key is refused in a subcontractor memo: the memo holds its limit
// of characters and the key would add to it (a character, a line break, a
// tab, a paste). Keys that make room (Backspace, Delete, cut) and keys that
// move pass. A memo pasted beyond the limit takes keys again.
bool memoKeyRefused(const QPlainTextEdit& memo, const QKeyEvent& key);

} // namespace addressbook
