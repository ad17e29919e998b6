/*
 * Pins down the rules for attachment names: which characters are special, what replaces them,
 * which question the user gets, how a drawing number counts on and how a tab is titled. The
 * functions take strings and return strings, so most tests are tables of input and expected text.
 * In the apostrophe and ampersand test two calls belong together: the rule chosen for a path is
 * handed on to the function that adapts the name.
 */
#include "requests/AttachmentFileRules.h"

#include <gtest/gtest.h>

using requests::AttachmentFileRules;
using Plus = AttachmentFileRules::PlusSign;
using Rule = AttachmentFileRules::NameRule;

// The whole path is searched, folders included, and the first hit from the left counts:
// "/home/jösé/a.pdf" gives ö and not é. A plus sign is a hit only with Plus::Special.
TEST(AttachmentFileRules, FindsTheFirstSpecialCharacterOfEachList) {
    struct Case {
        QString name;
        Plus plus;
        QString found; // empty: none
    };
    const Case cases[] = {
        {QStringLiteral("/home/jan/tekening.pdf"), Plus::Special, {}},
        {QStringLiteral("/home/jan/a+b.pdf"), Plus::Special, QStringLiteral("+")},
        {QStringLiteral("/home/jan/a+b.pdf"), Plus::Allowed, {}},
        {QStringLiteral("/home/jösé/a.pdf"), Plus::Allowed, QStringLiteral("ö")},
        // À to Ë are not in the list, although they are replaced.
        {QStringLiteral("/home/ÀÉ/a.pdf"), Plus::Special, {}},
        // Ð × ð ÷ þ are no special characters; Þ is.
        {QStringLiteral("Ð×ð÷þ.pdf"), Plus::Special, {}},
        {QStringLiteral("Þ.pdf"), Plus::Special, QStringLiteral("Þ")},
        {QStringLiteral("Ì.pdf"), Plus::Special, QStringLiteral("Ì")},
        {QStringLiteral("ÿ.pdf"), Plus::Special, QStringLiteral("ÿ")},
        // Outside Windows-1252: no code in the list.
        {QStringLiteral("ő€.pdf"), Plus::Special, {}},
    };
    for (const Case& c : cases) {
        const auto found = AttachmentFileRules::zoek_speciaal_teken(c.name, c.plus);
        // No hit is turned into an empty string here, to match the empty field in the table.
        EXPECT_EQ(found ? QString(*found) : QString(), c.found) << c.name.toStdString();
    }
}

// Folder names are changed as well: "/hö/" becomes "/ho/". ß turns into a single s and the plus
// sign into A, while Þ stays, although the search above does report it.
TEST(AttachmentFileRules, ReplacesAccentsEverywhereInTheName) {
    EXPECT_EQ(AttachmentFileRules::vervang_accenten(QStringLiteral("/hö/ÀÇÈÌÑÒÙÝßàçèìñòùýÿÞ+.pdf"),
                                                    Plus::Special),
              QStringLiteral("/ho/ACEINOUYsaceinouyyÞA.pdf"));
    EXPECT_EQ(AttachmentFileRules::vervang_accenten(QStringLiteral("a+é.pdf"), Plus::Allowed),
              QStringLiteral("a+e.pdf"));
}

// The rule is chosen from the full path, so an apostrophe in a folder is enough for
// Rule::Apostrophe, even when the file name itself has none. Only one rule is applied: "jan's &
// piet's.pdf" loses its apostrophes but keeps the ampersand. Under Rule::Ampersand each & becomes
// "en" without added spaces, so "sloop&co" turns into "sloopenco". The folder is dropped under
// Rule::None too.
TEST(AttachmentFileRules, ApostropheGoesBeforeAmpersandAndDropsTheFolder) {
    struct Case {
        QString name;
        Rule rule;
        QString adapted;
    };
    const Case cases[] = {
        {QStringLiteral("/x/d'n & co/plan.pdf"), Rule::Apostrophe, QStringLiteral("plan.pdf")},
        {QStringLiteral("/x/jan's & piet's.pdf"), Rule::Apostrophe,
         QStringLiteral("jans & piets.pdf")},
        {QStringLiteral("/x/bouw & sloop&co.pdf"), Rule::Ampersand,
         QStringLiteral("bouw en sloopenco.pdf")},
        {QStringLiteral("/x/plan.pdf"), Rule::None, QStringLiteral("plan.pdf")},
    };
    for (const Case& c : cases) {
        const Rule rule = AttachmentFileRules::nameRuleFor(c.name);
        EXPECT_EQ(rule, c.rule) << c.name.toStdString();
        EXPECT_EQ(AttachmentFileRules::adaptedName(c.name, rule), c.adapted);
    }
}

// The separator is the reverse of the Windows line end, and the texts are compared in full, so
// putting the two characters in the usual order makes this test fail.
TEST(AttachmentFileRules, QuestionsSeparateTheirLinesWithLineFeedThenCarriageReturn) {
    EXPECT_EQ(AttachmentFileRules::specialCharacterQuestion(u'é'),
              QStringLiteral("de bestandsnaam bevat het speciale teken \"é\"\n\rdit is niet "
                             "toegestaan,\n\rMoet Vorplando de naam aanpassen?"));
    EXPECT_EQ(AttachmentFileRules::ampersandQuestion(),
              QStringLiteral("dit bestand bevat het teken &,\n\rdit is niet toegestaan,\n\rMoet "
                             "Vorplando de naam aanpassen?"));
}

// The first run of digits is raised by one and the text around it is kept: "W-1-7" becomes
// "W-2-7". Leading zeros keep the width, as in 009 to 010, and a run of nines grows by a digit, as
// in 99 to 100. The number of twenty nines does not fit in a 64-bit integer, so the count must not
// depend on converting to one.
TEST(AttachmentFileRules, NextDrawingNumber) {
    struct Case {
        QString previous;
        QString next; // empty: no digits
    };
    const Case cases[] = {
        {QStringLiteral("A-009"), QStringLiteral("A-010")},
        {QStringLiteral("T12b"), QStringLiteral("T13b")},
        {QStringLiteral("K99"), QStringLiteral("K100")},
        {QStringLiteral("W-1-7"), QStringLiteral("W-2-7")},
        {QStringLiteral("99999999999999999999x"), QStringLiteral("100000000000000000000x")},
        {QStringLiteral("plattegrond"), {}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttachmentFileRules::nextDrawingNumber(c.previous).value_or(QString()), c.next)
            << c.previous.toStdString();
}

// The third argument decides the ending: a date gets "d.d.", other text gets "rev.", and blanks
// alone add nothing. A date counts as one without leading zeros, as 12-3-2024 shows.
TEST(AttachmentFileRules, ShownTabName) {
    EXPECT_EQ(AttachmentFileRules::shownTabName(QStringLiteral("bestek"), QStringLiteral("b.pdf"),
                                                QStringLiteral("12-3-2024")),
              QStringLiteral("bestek (b.pdf) d.d. 12-3-2024"));
    EXPECT_EQ(AttachmentFileRules::shownTabName(QStringLiteral("bestek"), QStringLiteral("b.pdf"),
                                                QStringLiteral("B")),
              QStringLiteral("bestek (b.pdf) rev. B"));
    EXPECT_EQ(AttachmentFileRules::shownTabName(QStringLiteral("bestek"), QStringLiteral("b.pdf"),
                                                QStringLiteral("  ")),
              QStringLiteral("bestek (b.pdf)"));
}
