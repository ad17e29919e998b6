/*
 * Checks how the code of a project row tells what the row is and which subcontractor it belongs
 * to. An empty code is a work package, "e" or "i" with an id a subcontractor, and "a" with two
 * mail letters before a subcontractor code an e-mail. The table runs the reading functions over
 * each form; the plain tests cover building codes, taking ids out and codes that are too short.
 */
#include "project/RowCodes.h"

#include <gtest/gtest.h>

using project::RowCodes;

namespace {

struct CodeCase {
    const char* code;
    RowCodes::Kind kind;
    const char* subcontractor; // the code of the subcontractor the row belongs to
    // The two mail letters are compared for e-mail rows only, so other cases leave them 0.
    char mailKind;             // 0: none
    char mailState;
    bool unsentWithAttachments;
};

class RowCodesTest : public testing::TestWithParam<CodeCase> {};

TEST_P(RowCodesTest, KindSubcontractorAndMailLetters) {
    const CodeCase& c = GetParam();
    const QString code = QString::fromLatin1(c.code);
    EXPECT_EQ(RowCodes::kind(code), c.kind);
    // Qt treats a null and an empty string as equal here, so either passes for rows without a
    // subcontractor.
    EXPECT_EQ(RowCodes::subcontractorCode(code), QString::fromLatin1(c.subcontractor));
    if (c.kind == RowCodes::Kind::Email) {
        EXPECT_EQ(RowCodes::mailKind(code), QChar::fromLatin1(c.mailKind));
        EXPECT_EQ(RowCodes::mailState(code), QChar::fromLatin1(c.mailState));
        EXPECT_EQ(RowCodes::prefix(code), code.left(3));
    }
    EXPECT_EQ(RowCodes::isUnsentWithAttachments(code), c.unsentWithAttachments);
}

using K = RowCodes::Kind;
// Both letters decide the last flag: "abo" is true, while "alo" and "abv" each differ in one
// letter and are false.
INSTANTIATE_TEST_SUITE_P(
    Codes, RowCodesTest,
    testing::Values(CodeCase{"", K::WorkPackage, "", 0, 0, false},
                    CodeCase{"e1234", K::Subcontractor, "e1234", 0, 0, false},
                    CodeCase{"i56", K::Subcontractor, "i56", 0, 0, false},
                    CodeCase{"aboe1234", K::Email, "e1234", 'b', 'o', true},
                    CodeCase{"aloe1234", K::Email, "e1234", 'l', 'o', false},
                    CodeCase{"abve1234", K::Email, "e1234", 'b', 'v', false},
                    CodeCase{"alve1234", K::Email, "e1234", 'l', 'v', false}, // pricing sheet
                    CodeCase{"abgi56", K::Email, "i56", 'b', 'g', false},
                    CodeCase{"algi56", K::Email, "i56", 'l', 'g', false},
                    CodeCase{"alae12", K::Email, "e12", 'l', 'a', false}, // rejection letter
                    CodeCase{"aboe123", K::Email, "e123", 'b', 'o', true},
                    CodeCase{"x12", K::Other, "", 0, 0, false}));

TEST(RowCodes, MakingAndChangingEmailCodes) {
    EXPECT_EQ(RowCodes::emailCode(u'b', u'o', QStringLiteral("e1234")), QStringLiteral("aboe1234"));
    EXPECT_EQ(RowCodes::emailCode(u'l', u'o', QStringLiteral("i56")), QStringLiteral("aloi56"));
    EXPECT_EQ(RowCodes::withState(QStringLiteral("aboe1234"), u'v'), QStringLiteral("abve1234"));
    // Not an e-mail code: unchanged.
    EXPECT_EQ(RowCodes::withState(QStringLiteral("e1234"), u'v'), QStringLiteral("e1234"));
    // Too short to have a third letter, which is the one withState replaces.
    EXPECT_EQ(RowCodes::withState(QStringLiteral("ab"), u'v'), QStringLiteral("ab"));
}

TEST(RowCodes, IdsInsideCodesAndKeys) {
    EXPECT_EQ(RowCodes::idOf(QStringLiteral("e1234")), QStringLiteral("1234"));
    EXPECT_EQ(RowCodes::idOf(QStringLiteral("i56")), QStringLiteral("56"));
    // Column 11: the work package's eight-character code, "e" and the id.
    EXPECT_EQ(RowCodes::addressBookId(QStringLiteral("21.11.00e1234")), QStringLiteral("1234"));
    // Eight blanks in place of the code: the id is found by position, not by the dots.
    EXPECT_EQ(RowCodes::addressBookId(QStringLiteral("        e1234")), QStringLiteral("1234"));
    // Exactly eight characters, so nothing follows the code part. Searching for an "e" instead
    // would wrongly return "kend".
    EXPECT_EQ(RowCodes::addressBookId(QStringLiteral("onbekend")), QString());
}

TEST(RowCodes, ShortCodesHaveNoMailLetters) {
    // The kind is the second letter and the state the third, so each code here ends just before
    // the letter asked for.
    EXPECT_TRUE(RowCodes::mailKind(QStringLiteral("a")).isNull());
    EXPECT_TRUE(RowCodes::mailState(QStringLiteral("ab")).isNull());
    EXPECT_FALSE(RowCodes::isUnsentWithAttachments(QStringLiteral("ab")));
}

} // namespace
