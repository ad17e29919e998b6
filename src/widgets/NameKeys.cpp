/*
 * Filters keys typed into a name field, showing a message for each one refused.
 */
#include "widgets/NameKeys.h"

#include "core/NameRules.h"
#include "widgets/KeyText.h"
#include "widgets/WindowServices.h"

#include <QKeyEvent>

namespace widgets {

bool refuseNameKey(const QKeyEvent& key, const WindowServices& services) {
    if (!keyWritesText(key))
        return false;
    // The text has a first character here, because keyWritesText refuses empty text for a one-line
    // target.
    const QChar typed = key.text().front();
    if (!core::isRefusedNameCharacter(typed))
        return false;
    services.showInformatie(core::refusedCharacterMessage(typed));
    return true;
}

} // namespace widgets
