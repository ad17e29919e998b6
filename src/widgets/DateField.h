#pragma once

#include <QDateEdit>

namespace widgets {

// The one field in which a date is shown and typed. It shows the date in the
// configured short-date pattern (platform::shortDatePattern) and takes what is
// typed as a whole text, not section by section: "8-1-2027" typed over the
// field is 8 January 2027, wherever the cursor stood and however the focus
// came in. The typed text counts when the field is left, on Enter and before
// the calendar opens; a text that is no existing date ("31-2-2025") is refused
// with a message: the field keeps the date it had, and shows the refused text
// for correction until a date is typed or picked. The arrow keys and the
// wheel step a day from the date typed; the drop-down calendar picks one.
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The message for a typed text that is no date.
    static QString refusal(const QString& typed);

    // Takes the typed text now: a date becomes the field's date; anything
    // else is refused as above. False when it was refused.
    bool commitTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

private:
    QDate typedDate(const QString& text) const;
    // Shows the typed text again (a refused one selected, for what is typed
    // next to replace it).
    void keepTyped(const QString& typed, bool select);

    bool committing_ = false;
};

} // namespace widgets
