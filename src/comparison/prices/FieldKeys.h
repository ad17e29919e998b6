#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;
class QLineEdit;

namespace comparison::fieldkeys {

// Typing rules of the price dialogs' number fields. Each says whether the
// typed character `c` may go into a field holding `text`.

// Digits and one decimal comma (not into an empty field when `commaNeedsDigit`).
bool decimal(const QString& text, QChar c, bool commaNeedsDigit);
// Digits, one decimal comma, a "-" only into an empty field.
bool signedDecimal(const QString& text, QChar c);
// Digits and a "-" only into an empty field.
bool signedWhole(const QString& text, QChar c);
bool digitsOnly(const QString& text, QChar c);
// Everything but the decimal comma: the amounts of material and equipment
// are whole.
bool wholeAmount(const QString& text, QChar c);

// Filters the typed characters of `edit` by `accepts`; Backspace, Delete and
// the cursor keys always pass. `before` runs on every key typed into the field
// (Backspace included), before it is judged. The keypad's decimal key types a
// comma. The field turns yellow while it has the focus.
void install(QLineEdit* edit, std::function<bool(const QString&, QChar)> accepts,
             std::function<void()> before = {});

// Enter/Down and Up moving through `fields` in a ring; deleting the object
// returned ends it.
QObject* ring(const QList<QLineEdit*>& fields);

} // namespace comparison::fieldkeys
