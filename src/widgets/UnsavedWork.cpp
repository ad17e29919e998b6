#include "widgets/UnsavedWork.h"

#include "platform/Dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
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

void closeAskingFirst(QDialog& window, int result, bool unsaved,
                      const std::function<void()>& store) {
    // The store closes the window itself when it went through.
    if (mayCloseAfterAsking(unsaved, [&store] {
            store();
            return false;
        }))
        window.done(result);
}

bool mayCloseWith(int result, bool unsaved, const std::function<void()>& store) {
    return result == platform::Dialogs::ResultOk || mayCloseAfterAsking(unsaved, [&store] {
               store();
               return false;
           });
}

bool holdsTypedText(const QWidget& window) {
    for (const QLineEdit* field : window.findChildren<QLineEdit*>())
        if (field->isModified() && !field->isReadOnly())
            return true;
    for (const QTextEdit* text : window.findChildren<QTextEdit*>())
        if (text->document()->isModified() && !text->isReadOnly())
            return true;
    for (const QPlainTextEdit* text : window.findChildren<QPlainTextEdit*>())
        if (text->document()->isModified() && !text->isReadOnly())
            return true;
    return false;
}

namespace {

template <class Editor> void emptyEditor(Editor& editor) {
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
