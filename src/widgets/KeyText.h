#pragma once

class QKeyEvent;

namespace widgets {

// What an editor does with a key's text beyond single characters.
enum class TextTarget {
    Line,         // a one-line field: a character or nothing
    Lines,        // a multi-line editor: Enter writes a line break as well
    LinesAndTabs, // a multi-line editor that takes Tab as a character
};

// Whether the key puts text into an editor of the kind given, decided as the
// editor itself decides, not by the modifier keys held: AltGr reaches the
// program as Ctrl+Alt on many keyboards and writes its character, a format
// character (a zero-width joiner) is written even with Ctrl+Shift, while Ctrl
// alone or with Shift is a shortcut and writes nothing. Backspace, Delete and
// Escape carry a text but write none.
bool keyWritesText(const QKeyEvent& key, TextTarget target = TextTarget::Line);

// Whether the key changes the text of an editor of the kind given: it writes,
// removes (Backspace, Delete, alone or with a modifier), cuts or pastes.
// Moving, selecting, copying, undoing and modifier keys alone do not.
bool keyEditsText(const QKeyEvent& key, TextTarget target = TextTarget::Line);

} // namespace widgets
