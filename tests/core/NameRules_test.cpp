/*
 * Checks the rules for names: which single characters are refused, the Dutch message for such a
 * character, and fileNameRefusal, which judges a whole name and gives either a message or nothing.
 * The messages are compared in full, so a changed wording fails here too.
 */
#include "core/NameRules.h"

#include <gtest/gtest.h>

using core::fileNameRefusal;
using core::isRefusedNameCharacter;
using core::refusedCharacterMessage;

TEST(NameRulesTest, TheNineCharactersAreRefusedWithTheirOwnMessage) {
    for (const QChar c : QStringLiteral("\"*/:<>?\\|"))
        EXPECT_TRUE(isRefusedNameCharacter(c)) << QString(c).toStdString();
    // A dot passes as a character; two in a row are caught on the whole name, in the next test.
    for (const QChar c : QStringLiteral("aZ09 -_.,;'()&#~!é"))
        EXPECT_FALSE(isRefusedNameCharacter(c)) << QString(c).toStdString();
    EXPECT_EQ(refusedCharacterMessage(u'/'),
              QStringLiteral("Het gebruik van het karakter \"/\" is niet toegestaan in een "
                             "projectnaam"));
}

TEST(NameRulesTest, ANameCannotLeaveItsFolder) {
    // Two dots in a row are refused inside a name as well: "a..b" falls, "v1.2 school" stands.
    // "../elders" breaks two rules and must give the message for "/", so that check goes before
    // the one for "..".
    const struct {
        QString name;
        const char* message; // nullptr: the name can stand
    } cases[] = {
        {QStringLiteral("Nieuwbouw 12 woningen"), nullptr},
        {QStringLiteral(" Renovatie (fase 2) "), nullptr},
        {QStringLiteral("v1.2 school"), nullptr},
        {QStringLiteral("...."), "Het gebruik van \"..\" is niet toegestaan in een naam"},
        {QStringLiteral(".."), "Het gebruik van \"..\" is niet toegestaan in een naam"},
        {QStringLiteral("a..b"), "Het gebruik van \"..\" is niet toegestaan in een naam"},
        {QStringLiteral("."), "De naam \".\" is niet toegestaan"},
        {QStringLiteral("../elders"),
         "Het gebruik van het karakter \"/\" is niet toegestaan in een projectnaam"},
        {QStringLiteral("a\\b"),
         "Het gebruik van het karakter \"\\\" is niet toegestaan in een projectnaam"},
        {QStringLiteral("a\nb"), "Het gebruik van stuurtekens is niet toegestaan in een naam"},
        {QStringLiteral("a\tb"), "Het gebruik van stuurtekens is niet toegestaan in een naam"},
        {QString(QChar(0x7F)), "Het gebruik van stuurtekens is niet toegestaan in een naam"},
    };
    for (const auto& c : cases) {
        const auto refusal = fileNameRefusal(c.name);
        // In the else branch a missing refusal becomes an empty text, which matches no message, so
        // the row fails.
        if (c.message == nullptr)
            EXPECT_FALSE(refusal.has_value()) << c.name.toStdString();
        else
            EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.message))
                << c.name.toStdString();
    }
}
