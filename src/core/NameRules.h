#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace core {

// Names that the user types and that become file or folder names: projects
// (their folder and pointer file under "projecten") and e-mail templates (a
// file in "onderleggers").

// The nine characters refused while typing such a name: the double quote,
// "*", "/", ":", "<", ">", "?", the backslash and "|".
bool isRefusedNameCharacter(QChar c);

// Het gebruik van het karakter "c" is niet toegestaan in een projectnaam
// (the same text for every kind of name, as the users know it).
QString refusedCharacterMessage(QChar c);

// Why a name cannot become a file or folder name inside its folder, or none
// when it can. The key filter keeps most of these out, but a pasted text
// passes it, so the name is checked again when it is accepted: no refused
// character (path separators among them), no control character, no "..", and
// not "." on its own.
std::optional<QString> fileNameRefusal(const QString& name);

} // namespace core
