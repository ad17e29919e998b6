/*
 * Checks a typed name before it becomes a file or folder name. fileNameRefusal goes through the
 * characters in order and returns the message for the first offence; the two checks on the whole
 * name come after that.
 */
#include "core/NameRules.h"

namespace core {

bool isRefusedNameCharacter(QChar c) {
    static const QString refused = QStringLiteral("\"*/:<>?\\|");
    return refused.contains(c);
}

QString refusedCharacterMessage(QChar c) {
    return QStringLiteral("Het gebruik van het karakter \"") + c +
           QStringLiteral("\" is niet toegestaan in een projectnaam");
}

std::optional<QString> fileNameRefusal(const QString& name) {
    for (const QChar c : name) {
        if (isRefusedNameCharacter(c))
            return refusedCharacterMessage(c);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("Het gebruik van stuurtekens is niet toegestaan in een naam");
    }
    // Two dots are refused anywhere, so "a..b" fails as well as "..". An empty name meets none of
    // these tests.
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("Het gebruik van \"..\" is niet toegestaan in een naam");
    if (name == QLatin1String("."))
        return QStringLiteral("De naam \".\" is niet toegestaan");
    return std::nullopt;
}

} // namespace core
