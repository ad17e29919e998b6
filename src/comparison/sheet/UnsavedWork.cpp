#include "comparison/sheet/UnsavedWork.h"

#include "platform/Dialogs.h"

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

} // namespace comparison
