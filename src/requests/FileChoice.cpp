/*
 * Passes one chosen path through the checks of its dialog and settles the name it will be linked
 * under. Each check can end with nothing; a question answered with yes rewrites file.name, and
 * later steps work on that rewritten name. Rules supplies the character tests and replacements,
 * DocumentTabs the lookups and Prompts the exchange with the user.
 */
#include "requests/FileChoice.h"

#include "requests/AttachmentFileRules.h"

#include <QFileInfo>

namespace requests {

using Rules = AttachmentFileRules;

std::optional<LinkedFile> FileChoice::take(Dialog dialog, const QString& path,
                                           const DocumentTabs& tabs,
                                           const platform::StringGrid* tab,
                                           const Prompts& prompts) {
    LinkedFile file{path, QFileInfo(path).fileName()};

    if (dialog == Dialog::OneFileTab && !tabs.tabUsingPath(path, tab).isEmpty()) {
        prompts.inform(QStringLiteral("dit bestand is al gebruikt in dit project"));
        return std::nullopt;
    }
    if (dialog != Dialog::NewTab) {
        // The same value goes to the search and to the replacement, so both agree on whether a
        // plus sign counts.
        const auto plus =
            dialog == Dialog::Attachment ? Rules::PlusSign::Special : Rules::PlusSign::Allowed;
        if (const auto special = Rules::zoek_speciaal_teken(path, plus)) {
            const QString question = dialog == Dialog::Attachment
                                         ? Rules::specialCharacterQuestion(*special)
                                         : Rules::specialCharactersQuestion();
            if (!prompts.ask(question))
                return std::nullopt;
            file.name = Rules::vervang_accenten(file.name, plus);
        }
    }
    // Holds file by reference, so each call looks up the name as it stands at that moment.
    const auto usedElsewhere = [&] {
        const QString used = tabs.tabUsingFile(file.name);
        if (!used.isEmpty())
            prompts.inform(QStringLiteral("Dit bestand is al gebruikt in dit project (tab ") +
                           used + QStringLiteral(")"));
        return !used.isEmpty();
    };
    // Comes after the special characters are replaced, because the tabs are searched for the name
    // the file would be linked under.
    if (dialog == Dialog::Attachment && usedElsewhere())
        return std::nullopt;
    const Rules::NameRule rule = Rules::nameRuleFor(path);
    if (rule != Rules::NameRule::None) {
        const QString question = rule == Rules::NameRule::Apostrophe ? Rules::apostropheQuestion()
                                                                     : Rules::ampersandQuestion();
        if (!prompts.ask(question))
            return std::nullopt;
        file.name = Rules::adaptedName(file.name, rule);
        // The same file chosen again goes by its adapted name.
        if (dialog == Dialog::Attachment && usedElsewhere())
            return std::nullopt;
    }
    return file;
}

} // namespace requests
