/*
 * Fixes how doubles become Dutch number text and how such text is read back, mostly through tables
 * that a short loop runs through. Formatting, rounding and parsing are tested apart first; the
 * last two tests join them, reading back what was shown and rebuilding a size limit on top of that
 * text. Halves are judged on decimal digits and not on the binary value, which decides many of the
 * expected results.
 */
#include "platform/Numbers.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using namespace platform;

namespace {

// In a pattern the comma stands for grouping and the dot for the decimals, while the output has
// them the other way round. A 0 forces a digit and a # shows one only if needed: 0.5 gives ",50"
// with "#,###.#0" and "0,5" with "#,##0.#". The last field is printed when a row fails.
struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
    const char* why;
};

// Values as the program meets them, with what the user sees.
const FormatCase formatCases[] = {
    // Amounts, differences and percentages of rankings.
    {12.34, "#,##0.#", "12,3", "at most one decimal"},
    {12345, "#,##0.#", "12.345", "a blocked quote's amount"},
    {100, "#,##0.#", "100", "a difference of whole euros has no decimal"},
    {10, "#,##0.#", "10", "a 10 percent difference"},
    {0, "#,##0.#", "0", "a forced units digit"},
    {-80, "#,##0.#", "-80", ""},
    {1234567.25, "#,##0.#", "1.234.567,3", "half away from zero"},
    {-0.04, "#,##0.#", "0", "a value that rounds to zero has no sign"},
    {1234.56, "#,##0.0", "1.234,6", ""},
    {10, "#,##0.0", "10,0", "always one decimal"},
    {0, "#,##0.0", "0,0", ""},
    {-2.25, "#,##0.0", "-2,3", "half away from zero below zero"},
    // Unit prices from the calculator.
    {37.5, "#,##0.##", "37,5", "3*12,50"},
    {1.0 / 9.0, "#,##0.##", "0,11", "1/3*3"},
    {1234.5, "#,##0.##", "1.234,5", "grouped"},
    {2.675, "#,##0.##", "2,68", "the stored 2.675 lies just below the half"},
    // Prices with exactly two decimals and no forced units digit.
    {1234.5, "#,###.#0", "1.234,50", "an estimate amount"},
    {125, "#,###.#0", "125,00", "1250 over a quantity of 10"},
    {110, "#,###.#0", "110,00", "100 raised by 10 percent"},
    {0.6, "#,###.#0", ",60", "1,20 lowered by 50 percent"},
    {0.5, "#,###.#0", ",50", ""},
    {0, "#,###.#0", ",00", "the two decimals are forced; callers empty a zero themselves"},
    {0.005, "#,###.#0", ",01", ""},
    // Solids: one decimal, no forced units digit.
    {4.0 / 3.0 * std::numbers::pi * 1000, "#,###.0", "4.188,8", "volume of a ball of radius 10"},
    {4 * std::numbers::pi * 100, "#,###.0", "1.256,6", "its area"},
    {std::numbers::pi * 2, "#,###.0", "6,3", "cylinder r 1 h 2"},
    {2 * std::numbers::pi * 2, "#,###.0", "12,6", "its lateral area"},
    {2 * std::numbers::pi * 3, "#,###.0", "18,8", "its area"},
    {std::numbers::pi / 3 * 9 * 4, "#,###.0", "37,7", "cone r 3 h 4"},
    {std::numbers::pi * 3 * 5, "#,###.0", "47,1", "its lateral area"},
    {4.0 / 3.0 * std::numbers::pi * 0.125, "#,###.0", ",5", "ball of radius 0,5"},
    // Line totals: whole numbers, no grouping, nothing for zero.
    {2.5, "####", "3", "half away from zero"},
    {2 * 1.25, "####", "3", "quantity 2 at 1,25"},
    {3.5, "####", "4", ""},
    {-2.5, "####", "-3", ""},
    {1234.5, "####", "1235", "no grouping"},
    {0.4, "####", "", "rounds to zero: empty"},
    {0, "####", "", ""},
    {0, "#,###", "", "all-# patterns write nothing for zero"},
    {1234, "#,###", "1.234", ""},
    {2, "##0", "2", "an estimate amount into the sheet"},
    {0, "##0", "0", ""},
    {-12345, "##0", "-12345", ""},
    {0, "0.0", "0,0", ""},
    {7, "0.0", "7,0", ""},
    // File sizes in MiB, at most three decimals.
    {36700160 / 1048576.0, "#.###", "35", "exactly 35 MiB"},
    {36700684 / 1048576.0, "#.###", "35", "just below 35.0005"},
    {36700685 / 1048576.0, "#.###", "35,001", "just above 35.0005"},
    {0, "#.###", "", "an empty file; the caller shows 0,0"},
    {1000 / 1048576.0, "#.###", ",001", ""},
    // Text around the number is kept.
    {12.5, "#,##0.# %", "12,5 %", ""},
    {1e15, "#,##0", "1.000.000.000.000.000", "large values are written in full"},
};

// Two rows mark the edge of the third decimal in MiB: 524 bytes over 35 MiB is 35.00049972 and
// shows "35", while 525 bytes over is 35.00050068 and shows "35,001".
// FileSizeCheckAcceptsUpTo35MiB relies on these two.
TEST(Numbers, FormatsWithTheDisplayPatternsInDutchForm) {
    for (const FormatCase& c : formatCases)
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.pattern)),
                  QString::fromUtf8(c.expected))
            << c.value << " with " << c.pattern << " (" << c.why << ")";
}

TEST(Numbers, FormatsTheSameWhateverTheMachineLocale) {
    // A default-constructed QLocale is a copy of the current default, kept to put back at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatNumber(1234.56, QStringLiteral("#,##0.0")), QStringLiteral("1.234,6"));
    EXPECT_EQ(parseNumber(QStringLiteral("1.234,5")), 1234.5);
    // The default locale holds for the whole process, so later tests would inherit the American
    // one. The checks above are EXPECT and not ASSERT, so this line is reached even when they
    // fail.
    QLocale::setDefault(before);
}

// A half goes to the even neighbour: 2.5 to 2, 3.5 to 4, and 0.125 to 0,12. The table above has
// 2.5 as "3", which is what callers get without the extra argument.
TEST(Numbers, FormatsWithHalvesToEvenWhenAsked) {
    EXPECT_EQ(formatNumber(2.5, QStringLiteral("####"), Rounding::HalfEven), QStringLiteral("2"));
    EXPECT_EQ(formatNumber(3.5, QStringLiteral("####"), Rounding::HalfEven), QStringLiteral("4"));
    EXPECT_EQ(formatNumber(0.125, QStringLiteral("0.##"), Rounding::HalfEven),
              QStringLiteral("0,12"));
}

TEST(Numbers, WritesValuesThatAreNoNumbersWithoutFailing) {
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("#,##0.#")),
              QStringLiteral("NAN"));
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity(), QStringLiteral("####")),
              QStringLiteral("-INF"));
    // 1e300 is a 1 with 300 zeros, so 301 digits: written in full, without an exponent or
    // grouping.
    EXPECT_EQ(formatNumber(1e300, QStringLiteral("####")).size(), 301);
    // The smallest double above zero. It rounds to nothing, and the forced units digit still
    // shows.
    EXPECT_EQ(formatNumber(5e-324, QStringLiteral("#,##0.##")), QStringLiteral("0"));
    // An empty pattern writes a whole number, with the half away from zero.
    EXPECT_EQ(formatNumber(12.5, QString()), QStringLiteral("13"));
}

// One value with the result of both rounding functions side by side. Where the two columns agree,
// the value is no half, or the even neighbour is also the one further from zero, as with 3.5.
struct RoundCase {
    double value;
    // Negative counts round before the comma: -2 takes 1250 to hundreds, giving 1300 away from
    // zero and 1200 to even.
    int decimals;
    double awayFromZero;
    double halfEven;
    const char* why;
};

// 3 * 1.15 is stored just below 3.45 but has to count as that half: 3.5 away from zero, 3.4 to
// even. Likewise 2.675 gives 2.68 in both columns, since 8 is even, and 2.665 splits into 2.67 and
// 2.66. Rounding the binary value directly would get several of these wrong.
const RoundCase roundCases[] = {
    {2.5, 0, 3, 2, "2.5 gives 2 to even"},
    {3.5, 0, 4, 4, ""},
    {-2.5, 0, -3, -2, ""},
    {12.5, 0, 13, 12, "oa 1 of a total of 8: 12.5 percent gives 12"},
    {0.5, 0, 1, 0, ""},
    {1234.5, 0, 1235, 1234, "a calculator result on a line total"},
    {2 * 1.25, 0, 3, 2, "estimated unit price 1,25 on quantity 2"},
    {3.5 * 1, 0, 4, 4, ""},
    {2.4999, 0, 2, 2, ""},
    {2.675, 2, 2.68, 2.68, "the binary 2.675 is just below the half"},
    {2.665, 2, 2.67, 2.66, ""},
    {3 * 1.15, 1, 3.5, 3.4, "3 x 1,15 is 3.4499999999999997 in binary"},
    {1.005, 2, 1.01, 1.0, ""},
    {35.000500679016113, 3, 35.001, 35.001, ""},
    {1250, -2, 1300, 1200, "to hundreds"},
    {0.0004, 3, 0, 0, ""},
    {-0.4, 0, 0, 0, ""},
    {123456789.125, 2, 123456789.13, 123456789.12, ""},
};

TEST(Numbers, RoundsHalvesAwayFromZeroOrToEvenOnDecimalDigits) {
    for (const RoundCase& c : roundCases) {
        // An exact comparison, so the result must be the very double that the literal in the table
        // stands for. For -0.4 it accepts a negative zero as well, because that compares equal to
        // 0.
        EXPECT_EQ(roundHalfAwayFromZero(c.value, c.decimals), c.awayFromZero)
            << c.value << " to " << c.decimals << " (" << c.why << ")";
        EXPECT_EQ(roundHalfEven(c.value, c.decimals), c.halfEven)
            << c.value << " to " << c.decimals << " (" << c.why << ")";
    }
    // NaN is unequal to itself, so EXPECT_EQ could never succeed here.
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(roundHalfAwayFromZero(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

// nullopt means that the text is refused. The lenient reader takes whatever the strict one does
// with the same value, and some forms more, so the two columns differ only where strict has
// nullopt.
struct ParseCase {
    const char* text;
    std::optional<double> strict;
    std::optional<double> lenient;
    const char* why;
};

// A dot is grouping first: "1.234" is 1234 for both readers. If the groups don't fit, strict
// refuses and lenient takes a single dot as the decimal point, so "2.5" is 2.5 and "1234.567" is
// 1234.567. With a comma behind them, dots are dropped: "1.23,5" becomes 123.5. Empty text is 0
// for lenient and nothing for strict.
const ParseCase parseCases[] = {
    {"1.234,5", 1234.5, 1234.5, "the Dutch form"},
    {"1234,5", 1234.5, 1234.5, "no grouping"},
    {"12.345.678,25", 12345678.25, 12345678.25, ""},
    {"1.234,50", 1234.5, 1234.5, "an estimate amount as shown"},
    {",50", 0.5, 0.5, "a price below 1 as shown"},
    {",5", 0.5, 0.5, ""},
    {"5,", 5, 5, "a trailing comma"},
    {"-80", -80, -80, ""},
    {"+3", 3, 3, ""},
    {"-1.234,5", -1234.5, -1234.5, ""},
    {"  37,5 ", 37.5, 37.5, "blanks around"},
    {"0", 0, 0, ""},
    {"1.234", 1234, 1234, "dots group thousands"},
    {"", std::nullopt, 0, "empty: nothing, or 0"},
    {"   ", std::nullopt, 0, ""},
    {"2.5", std::nullopt, 2.5, "a decimal point"},
    {"52.3676", std::nullopt, 52.3676, "a coordinate from a web page"},
    {".5", std::nullopt, 0.5, ""},
    {"1.23,5", std::nullopt, 123.5, "dots before the comma are dropped"},
    {"4.188,8", 4188.8, 4188.8, "a volume taken over"},
    {"1,2,3", std::nullopt, std::nullopt, "two commas"},
    {"1.2.3", std::nullopt, std::nullopt, "dots that do not group"},
    {"1,5.0", std::nullopt, std::nullopt, "a dot after the comma"},
    {"12a", std::nullopt, std::nullopt, ""},
    {"abc", std::nullopt, std::nullopt, ""},
    {",", std::nullopt, std::nullopt, "a lone separator"},
    {"-", std::nullopt, std::nullopt, ""},
    {"1 234", std::nullopt, std::nullopt, ""},
    {"1e5", std::nullopt, std::nullopt, "no exponents"},
    {"--5", std::nullopt, std::nullopt, ""},
    {"1.2345", std::nullopt, 1.2345, ""},
    {"1234.567", std::nullopt, 1234.567, "a first group of four"},
};

TEST(Numbers, ReadsStrictlyAndLeniently) {
    for (const ParseCase& c : parseCases) {
        const QString text = QString::fromUtf8(c.text);
        // Comparing optionals covers both whether there is a value and which one it is.
        EXPECT_EQ(parseNumber(text), c.strict) << "strict \"" << c.text << "\" (" << c.why << ")";
        EXPECT_EQ(parseNumberLenient(text), c.lenient)
            << "lenient \"" << c.text << "\" (" << c.why << ")";
        // Follows the lenient reader and turns a refusal into 0, so "12a" and "0" can't be told
        // apart by its result.
        EXPECT_EQ(numberOrZero(text), c.lenient.value_or(0)) << c.text;
    }
}

TEST(Numbers, RefusesNumbersTooLargeForADouble) {
    // A 1 with 400 zeros, beyond the largest double of about 1.8e308. It has to count as refused
    // rather than come back as infinity.
    const QString huge = QStringLiteral("1") + QString(400, u'0');
    EXPECT_EQ(parseNumber(huge), std::nullopt);
    EXPECT_EQ(numberOrZero(huge), 0);
}

// Compares the shown texts and not the numbers, as formatting drops digits: 4188.79 with "#,##0.#"
// shows "4.188,8", which reads as 4188.8 and shows the same again. The strict reader is used, so
// the formatter's output must keep to the Dutch form.
TEST(Numbers, EveryShownValueReadsBack) {
    const double values[] = {0.5, 1234.5, 12345678.9, -0.25, 110, 4188.79};
    const char* patterns[] = {"#,##0.#", "#,##0.0", "#,##0.##", "#,###.#0", "#,###.0"};
    for (double v : values)
        for (const char* p : patterns) {
            const QString shown = formatNumber(v, QString::fromLatin1(p));
            const auto read = parseNumber(shown);
            // Stops the test before *read would be taken from an empty optional.
            ASSERT_TRUE(read.has_value()) << shown.toStdString();
            EXPECT_EQ(formatNumber(*read, QString::fromLatin1(p)), shown) << p;
        }
}

TEST(Numbers, FileSizeCheckAcceptsUpTo35MiB) {
    // The size text is formatted with at most three decimals, read back and
    // rounded up; an empty text stands for "0,0".
    auto refused = [](qint64 bytes) {
        // Dividing by a double keeps the fraction; with whole numbers the bytes above 35 MiB would
        // vanish.
        QString text = formatNumber(bytes / 1048576.0, QStringLiteral("#.###"));
        if (text.isEmpty())
            text = QStringLiteral("0,0");
        // One step above 35 is enough: 36700685 bytes shows "35,001", which rounds up to 36 and is
        // refused. 36700684 bytes shows "35" and stays accepted, although it is 524 bytes over.
        return std::ceil(parseNumber(text).value()) >= 36;
    };
    // Takes the path of the empty text: a size of 0 formats to nothing, and without the "0,0" put
    // in its place value() would throw.
    EXPECT_FALSE(refused(0));
    EXPECT_FALSE(refused(36700160));
    EXPECT_FALSE(refused(36700684));
    EXPECT_TRUE(refused(36700685));
}

} // namespace
