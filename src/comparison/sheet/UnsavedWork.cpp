/*
 * Puts one question before work is lost and turns the answer into closing, storing or staying.
 * Closing without storing goes through the window's done, while storing is left to the callback.
 */
#include "comparison/sheet/UnsavedWork.h"

#include "platform/Dialogs.h"

#include <QDialog>

namespace comparison {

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

void closeAskingFirst(QDialog& window, int result, bool unsaved,
                      const std::function<void()>& store) {
    if (unsaved) {
        switch (askStoreChanges()) {
        case UnsavedAnswer::Store:
            store();
            // Returns without calling done, because that would close the window even when storing
            // had failed.
            return;
        case UnsavedAnswer::Drop:
            break;
        case UnsavedAnswer::Cancel:
            return;
        }
    }
    window.done(result);
}

} // namespace comparison
