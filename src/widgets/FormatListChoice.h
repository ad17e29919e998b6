#pragma once

class QComboBox;
class QWidget;

namespace widgets {

// A font or size list beside a rich text: once an entry is taken from the
// opened list (a click, or arrows and Enter), the focus goes back to the text
// at its cursor and selection, so that the next keys go on in the text and
// not into the list, where letters would pick another entry. Stepping through
// the closed list with the arrow keys, or typing into the list, leaves the
// focus where it is.
void giveKeysBackAfterChoice(QComboBox& list, QWidget& text);

} // namespace widgets
