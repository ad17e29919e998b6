#include "widgets/DateField.h"

#include "platform/Dates.h"
#include "platform/Dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace widgets {

namespace {

// The longest text that can still become a date: "2024-12-31" or
// "31 - 12 - 2024" with room for stray blanks.
constexpr qsizetype kLongestTypedDate = 16;

} // namespace

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(platform::shortDatePattern());
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // The date edit follows the cursor through its day, month and year
    // sections and rewrites them while the user types; here the text is read
    // as a whole when the field is left, so the editor's signals that drive
    // those sections stay quiet.
    lineEdit()->blockSignals(true);
}

QString DateField::refusal(const QString& typed) {
    return QStringLiteral("\"%1\" is geen bestaande datum; typ een datum als %2")
        .arg(typed.trimmed(), platform::formatShortDate(QDate(2024, 3, 25)));
}

QDate DateField::typedDate(const QString& text) const {
    const QDate date = platform::parseShortDate(text);
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        return {};
    return date;
}

bool DateField::commitTyped() {
    if (committing_)
        return true;
    const QString typed = lineEdit()->text();
    const QString shown = textFromDateTime(dateTime());
    if (typed.trimmed() == shown)
        return true;
    const QDate date = typedDate(typed);
    if (date.isValid()) {
        setDate(date);
        // Also when the date stays the same ("08-01-2027" for "8-1-2027"),
        // the field shows it in the pattern again.
        lineEdit()->setText(textFromDateTime(dateTime()));
        return true;
    }
    committing_ = true;
    platform::Dialogs::info(refusal(typed));
    committing_ = false;
    // The refused text stays to be corrected: the date the field had is not
    // shown in its place, where a second Enter or save would take it.
    keepTyped(typed, true);
    return false;
}

void DateField::keepTyped(const QString& typed, bool select) {
    if (lineEdit()->text() != typed)
        lineEdit()->setText(typed);
    if (select)
        selectAll();
}

void DateField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A refused date keeps Enter here: it does not also accept a dialog.
        if (!commitTyped()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Down:
        if (!(event->modifiers() & Qt::AltModifier))
            break; // a step, which takes the typed text first (stepBy)
        [[fallthrough]];
    case Qt::Key_F4:
        // The calendar opens at the date typed; a refused text stays.
        if (commitTyped())
            QDateEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    default:
        break;
    }
    // Straight to the text: the date edit's own handling would jump between
    // sections at every separator typed.
    QAbstractSpinBox::keyPressEvent(event);
}

void DateField::focusInEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusInEvent(event);
    // Coming in by keyboard, by program or with its window, what is typed
    // replaces the date; a click places the cursor where it was clicked.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
        break;
    }
}

void DateField::focusOutEvent(QFocusEvent* event) {
    const QString typed = lineEdit()->text();
    // Only leaving the field takes the text typed. A context menu, the
    // calendar or another window (a message among them, or the window
    // closing) comes back to the field or goes with it, and asks nothing.
    const Qt::FocusReason reason = event->reason();
    const bool leaves = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    const bool refused = leaves && !commitTyped();
    QDateEdit::focusOutEvent(event);
    // The spin box shows its own date again as it loses the focus: what was
    // typed stays until it is taken.
    if (!leaves || refused)
        keepTyped(typed, refused);
}

void DateField::mousePressEvent(QMouseEvent* event) {
    // The calendar and the step buttons go from the date typed; a refused
    // text stays.
    if (!commitTyped()) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

bool DateField::focusNextPrevChild(bool next) {
    // Tab leaves the field, as in every other field, instead of walking
    // through the day, month and year.
    return QWidget::focusNextPrevChild(next);
}

QValidator::State DateField::validate(QString& input, int& /*pos*/) const {
    if (typedDate(input).isValid())
        return QValidator::Acceptable;
    if (input.size() > kLongestTypedDate)
        return QValidator::Invalid;
    for (const QChar c : input)
        if (!c.isDigit() && !c.isSpace() && !c.isPunct())
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

void DateField::fixup(QString& /*input*/) const {
    // Nothing is guessed: commitTyped refuses what is no date.
}

QDateTime DateField::dateTimeFromText(const QString& text) const {
    const QDate date = typedDate(text);
    if (!date.isValid())
        return dateTime();
    return QDateTime(date, time(), timeSpec());
}

QString DateField::textFromDateTime(const QDateTime& dateTime) const {
    return platform::formatShortDate(dateTime.date());
}

void DateField::stepBy(int steps) {
    // A step goes from the date typed (arrow keys, wheel); from a refused
    // text it does not go at all.
    if (!commitTyped())
        return;
    setDate(date().addDays(steps));
    selectAll();
}

QAbstractSpinBox::StepEnabled DateField::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (date() > minimumDate())
        enabled |= StepDownEnabled;
    if (date() < maximumDate())
        enabled |= StepUpEnabled;
    return enabled;
}

} // namespace widgets
