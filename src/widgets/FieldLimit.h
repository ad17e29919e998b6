#pragma once

class QLineEdit;

namespace widgets {

// Gives a text field its greatest length, and says so when typed or pasted
// text does not fit: the field keeps the first characters only, and a cut
// that no one sees would lose the rest without notice.
void limitLength(QLineEdit& field, int maxLength);

} // namespace widgets
