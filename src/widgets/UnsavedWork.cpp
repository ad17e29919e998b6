/*
 * Decides whether a window may close with unstored work, and finds out whether there is any. The
 * closing functions come down to mayCloseAfterAsking, which asks and then runs the store; a store
 * that closes its window by itself is wrapped so that it answers no and the window is not closed
 * twice. Changes are found by comparing snapshots: FieldsAsOpened keeps one map of shown values
 * from the opening and compares it with a fresh one later.
 */
#include "widgets/UnsavedWork.h"

#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextEdit>

namespace widgets {

UnsavedAnswer askStoreChanges() {
    using platform::BoxButton;
    const BoxButton answer = platform::Dialogs::messageBox(
        QStringLiteral("wijzigingen opslaan?"), QStringLiteral("Vraag"),
        platform::BoxIcon::Question, BoxButton::Yes | BoxButton::No | BoxButton::Cancel,
        BoxButton::Cancel);
    if (answer == BoxButton::Yes)
        return UnsavedAnswer::Store;
    if (answer == BoxButton::No)
        return UnsavedAnswer::Drop;
    return UnsavedAnswer::Cancel;
}

bool mayCloseAfterAsking(bool unsaved, const std::function<bool()>& store) {
    if (!unsaved)
        return true;
    switch (askStoreChanges()) {
    case UnsavedAnswer::Store:
        return store();
    case UnsavedAnswer::Drop:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

namespace {

// A store that closes the window itself once it went through: asked whether
// the window may close, it always answers no.
std::function<bool()> closingItself(const std::function<void()>& store) {
    // The store is captured by reference, which holds because the wrapper is used up within the
    // caller's own call.
    return [&store] {
        store();
        return false;
    };
}

} // namespace

void closeAskingFirst(QDialog& window, int result, bool unsaved,
                      const std::function<void()>& store) {
    // After Store the answer is false, as the store sees to the closing itself, so done() runs
    // here only without unstored work or on Drop.
    if (mayCloseAfterAsking(unsaved, closingItself(store)))
        window.done(result);
}

bool mayCloseWith(int result, bool unsaved, const std::function<void()>& store) {
    // ResultOk is tested first, so the done() that the store itself triggers does not ask the
    // question again.
    return result == platform::Dialogs::ResultOk ||
           mayCloseAfterAsking(unsaved, closingItself(store));
}

namespace {

// What one field shows; nothing for a widget that is no field.
std::optional<QString> shownValue(const QWidget& field) {
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&field))
        return spin->text();
    // Index and text both count: the index tells two entries with the same text apart, the text
    // catches typing in an editable list.
    if (const auto* list = qobject_cast<const QComboBox*>(&field))
        return QString::number(list->currentIndex()) + u' ' + list->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(&field))
        return line->text();
    // HTML rather than plain text, so that a change of formatting alone counts as a change.
    if (const auto* text = qobject_cast<const QTextEdit*>(&field))
        return text->toHtml();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&field))
        return plain->toPlainText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&field);
        button && button->isCheckable())
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return std::nullopt;
}

ShownValues shownValues(const std::vector<const QWidget*>& fields) {
    ShownValues values;
    // A listed widget that is no field gets an empty value, the same in each snapshot, so it does
    // not show as changed.
    for (const QWidget* field : fields)
        values[field] = shownValue(*field).value_or(QString());
    return values;
}

} // namespace

ShownValues shownValues(const QWidget& window) {
    // By field, not in the order of the window's children: raising a tab's
    // page reorders them.
    ShownValues values;
    for (const QWidget* field : window.findChildren<QWidget*>()) {
        // A calendar or list popup, or a dialog opened over the window, is
        // not what the window shows.
        if (field->window() != &window)
            continue;
        if (std::optional<QString> value = shownValue(*field))
            values[field] = std::move(*value);
    }
    return values;
}

ShownValues FieldsAsOpened::shown(const QWidget& window) const {
    return fields_.empty() ? shownValues(window) : shownValues(fields_);
}

bool opensWindow(const QShowEvent& event) {
    return !event.spontaneous();
}

bool FieldsAsOpened::rememberWhenOpened(const QWidget& window, const QShowEvent& event) {
    if (!opensWindow(event))
        return false;
    remember(window);
    return true;
}

namespace {

template <class Editor> void emptyEditor(Editor& editor) {
    // clear() resets the document's modified flag, so whether anything was there is worked out
    // first and put back afterwards.
    const bool changed = editor.document()->isModified() || !editor.document()->isEmpty();
    editor.clear();
    editor.document()->setModified(changed);
}

} // namespace

void emptyAsAChange(QTextEdit& editor) {
    emptyEditor(editor);
}

void emptyAsAChange(QPlainTextEdit& editor) {
    emptyEditor(editor);
}

} // namespace widgets
