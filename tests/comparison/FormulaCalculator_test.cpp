/*
 * Checks the calculator that turns a typed formula into a number or a fault code. A table of
 * formulas goes through bereken_formule one by one; separate tests cover the limits on group
 * length, digits and size, and the filter on typed keys. Numbers use a decimal comma, and `w`
 * takes the square root of the number or group after it.
 */
#include "QtPrinters.h"

#include "comparison/prices/FormulaCalculator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace comparison::formula;

namespace {

struct Case {
    const char* formula;
    double value; // when the code is Correct
    int code;
};

class FormulaTable : public testing::TestWithParam<Case> {};

// A multiplication sign may be left out between a number and a group or root: 2(3+4) is 14 and 2w9
// is 6, but two groups side by side are refused. A minus after +, * or / is read as a sign, so
// 5+-3 is 2, while 5--3 is a fault.
TEST_P(FormulaTable, GivesTheValueOrTheFault) {
    const Case c = GetParam();
    const Result r = bereken_formule(QString::fromUtf8(c.formula));
    EXPECT_EQ(r.code, c.code) << c.formula;
    // The 0 in the fault rows is not compared with anything. The tolerance allows for binary
    // rounding in results such as 1/3*3.
    if (c.code == Correct) {
        EXPECT_NEAR(r.value, c.value, 1e-9) << c.formula;
    }
}

// Products and quotients go left to right: 8/2*4 is 16 and 1/3*3 is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaTable,
    testing::Values(
        Case{"3*12,50", 37.5, Correct}, Case{"2(3+4)", 14, Correct}, Case{"(3+4)2", 14, Correct},
        Case{"(1+2)(3+4)", 0, TwoSeparators}, Case{"8/2*4", 16, Correct},
        Case{"2*3/4", 1.5, Correct}, Case{"1/3*3", 1, Correct}, Case{"10/4/5", 0.5, Correct},
        Case{"w16+w9", 7, Correct}, Case{"2w9", 6, Correct}, Case{"w(7+9)", 4, Correct},
        Case{"w-4", 0, RootOfOperator}, Case{"-3*4", -12, Correct}, Case{"5-(3-5)", 7, Correct},
        Case{"(3-5)*2", -4, Correct}, Case{"-(3-5)", 2, Correct}, Case{"5+-3", 2, Correct},
        Case{"5--3", 0, OperatorPair}, Case{"7/0", 0, DivisionByZero}, Case{"0/7", 0, Correct},
        Case{"(2+3", 0, Parentheses}, Case{"2+3)", 0, Parentheses}, Case{")2+3(", 0, Parentheses},
        Case{"5*", 0, EndsWithOperator}, Case{"*5", 0, StartsWithOperator},
        Case{"1,2,3", 0, TwoSeparators}, Case{",", 0, EmptyNumber}, Case{",5*2", 1, Correct},
        Case{"5,*2", 10, Correct}, Case{"+5", 5, Correct}, Case{"2*-3", -6, Correct},
        Case{"6/-2", -3, Correct}, Case{"2+*3", 0, OperatorPair}, Case{"6*/2", 0, OperatorPair},
        Case{"6/*2", 0, OperatorPair}, Case{"ww16", 0, OperatorPair}, Case{"((2))", 2, Correct},
        Case{"2*(3*(4+1))", 30, Correct}, Case{"1*2+-3", -1, Correct},
        Case{"1.000", 0, NotAFormula},
        // Pasted text, an empty pair of parentheses, a blank.
        Case{"()", 0, NotAFormula}, Case{"2+()", 0, NotAFormula}, Case{"abc", 0, NotAFormula},
        Case{"2 + 3", 0, NotAFormula}, Case{"", 0, NotAFormula}, Case{"2x3", 0, NotAFormula}));

TEST(FormulaCalculator, AGroupOfMoreThanFiftyTokensIsRefusedNotOverrun) {
    // Numbers and operators both count: 26 ones with 25 plus signs make 51, and 25 with 24 make
    // 49. The last check adds two groups of 49, which passes because the limit holds for a group
    // and not for the whole formula.
    QString f = QStringLiteral("1");
    for (int i = 0; i < 25; ++i)
        f += QStringLiteral("+1");
    EXPECT_EQ(bereken_formule(f).code, NotAFormula); // 51 tokens
    QString fits = QStringLiteral("1");
    for (int i = 0; i < 24; ++i)
        fits += QStringLiteral("+1");
    EXPECT_EQ(bereken_formule(fits).value, 25.0); // 49 tokens
    // Parentheses make groups of their own.
    EXPECT_TRUE(bereken_formule(QStringLiteral("(") + fits + QStringLiteral(")+(") + fits +
                                QStringLiteral(")"))
                    .ok());
}

TEST(FormulaCalculator, ALongRunOfDigitsKeepsItsFirstFortyAndHugeValuesAreRefused) {
    const QString forty(40, u'9');
    // The five extra digits are dropped and do not raise the value by powers of ten.
    const Result r = bereken_formule(forty + QStringLiteral("99999"));
    ASSERT_TRUE(r.ok());
    EXPECT_DOUBLE_EQ(r.value, forty.toDouble());
    QString huge = forty;
    // Eleven factors of about 1e40 come to about 1e440, beyond the largest double of about
    // 1.8e308, so there is no finite result to return.
    for (int i = 0; i < 10; ++i)
        huge += u'*' + forty;
    EXPECT_EQ(bereken_formule(huge).code, NotAFormula);
}

TEST(FormulaCalculator, TheFieldLetsOnlyFormulaCharactersThrough) {
    for (QChar c : QStringLiteral("0123456789,+-*/()wW"))
        EXPECT_TRUE(acceptsKey(c)) << QString(c).toStdString();
    // The last character is a digit in Unicode but not one of 0 to 9, so a general digit test
    // would let it through.
    for (QChar c : QStringLiteral("a .x=%٣"))
        EXPECT_FALSE(acceptsKey(c)) << QString(c).toStdString();
}

} // namespace
