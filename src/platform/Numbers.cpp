/*
 * Rounds, formats and parses numbers in Dutch notation, working on decimal digits instead of
 * binary arithmetic, so that a tie such as 1.005 is seen as a tie. Rounding and formatting both
 * turn the double into a Decimal, cut it with roundAt, and then go back to a double or out as
 * text. Parsing runs the other way: the text is checked and stripped of grouping by readDutch,
 * then converted by readPlain. The functions share no mutable state, and the conversions between
 * double and digits do not depend on the locale.
 */
#include "platform/Numbers.h"

#include <QList>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace platform {

namespace {

// The significant digits a double carries reliably; digits beyond are the
// noise of the binary approximation.
constexpr int reliableDigits = 15;

// A finite number as decimal digits: value = ±0.d1d2d3... × 10^point, with no
// leading or trailing zeros in `digits`; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    // May be negative or exceed the number of digits: 0.05 is "5" with point -1, 1200 is "12" with
    // point 4.
    int point = 0;

    bool isZero() const { return digits.empty(); }
};

// Restores the invariant of Decimal after digits were read or rounded. Each leading zero dropped
// moves the point down by one; trailing zeros go without touching it. The sign stays, even when
// nothing is left.
void trimZeros(Decimal& d) {
    const auto first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    d.digits.erase(0, first);
    d.point -= static_cast<int>(first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// Keeps the digits down to the place 10^-decimals, rounding the rest off.
void roundAt(Decimal& d, int decimals, Rounding rounding) {
    if (d.isZero())
        return;
    // The count of leading digits that survive: 1234.5 has point 4, so two decimals keep 6 digits
    // and change nothing, while -2 decimals keep 2. Summed in long long so that an extreme
    // `decimals` cannot overflow.
    const long long keepLong = static_cast<long long>(d.point) + decimals;
    if (keepLong >= static_cast<long long>(d.digits.size()))
        return;
    if (keepLong < 0) {
        // Below half of the last kept place: nothing is left.
        d.digits.clear();
        d.point = 0;
        return;
    }
    // May be 0, when the first digit lies just below the last kept place: 0.5 at 0 decimals. That
    // digit then decides between nothing and a carry to 1.
    const auto keep = static_cast<std::size_t>(keepLong);
    const char first = d.digits[keep];
    bool up;
    if (first != '5') {
        up = first > '5';
    } else if (d.digits.find_first_not_of('0', keep + 1) != std::string::npos) {
        // Any non-zero digit after the 5 puts the value above the tie, whatever the rounding mode.
        up = true;
    } else if (rounding == Rounding::HalfAwayFromZero) {
        up = true;
    } else {
        // A tie goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. With no digit kept,
        // the neighbour below is 0, which is even, so 0.5 becomes 0.
        const char last = keep == 0 ? '0' : d.digits[keep - 1];
        up = (last - '0') % 2 == 1;
    }
    d.digits.resize(keep);
    if (up) {
        // The carry runs left through the nines. 9.99 at one decimal keeps "99", which turns into
        // "00"; the 1 put in front raises the point from 1 to 2, and trimming leaves "1", that is
        // 10.
        std::size_t i = keep;
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[i - 1];
        }
    }
    trimZeros(d);
}

// Needs a finite x: the text of an infinity or NaN has no exponent to split at.
Decimal toDecimal(double x) {
    Decimal d;
    d.negative = std::signbit(x);
    char buffer[64];
    // Shortest form that reads back as the same double, in scientific notation.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits += text[i];
    // Scientific notation has one digit before its point and Decimal has none, hence the + 1:
    // 1234.5 is written 1.2345e+03 and becomes "12345" with point 4.
    d.point = std::stoi(text.substr(e + 1)) + 1;
    trimZeros(d);
    // Passing 15 - point as the decimals makes roundAt keep exactly 15 digits: 0.30000000000000004
    // becomes 0.3.
    if (static_cast<int>(d.digits.size()) > reliableDigits)
        roundAt(d, reliableDigits - d.point, Rounding::HalfAwayFromZero);
    return d;
}

// The sign survives a value rounded away to nothing, so -0.4 at 0 decimals gives -0.0.
double toDouble(const Decimal& d) {
    if (d.isZero())
        return d.negative ? -0.0 : 0.0;
    const std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.point);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Reads "[-]digits[.digits]" (already stripped of grouping); nothing when the
// text is not exactly that or the value does not fit a double.
std::optional<double> readPlain(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    double value = 0;
    // The fixed format takes no exponent, so "1e5" stops at the e and fails the check that the
    // whole text was read.
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// ASCII digits only; QChar::isDigit also accepts those of other scripts, which toLatin1 could not
// carry over.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Integer digits grouped by "." in threes: "1.234", "12.345.678" (at least one
// dot; the first group has one to three digits and does not start with "0", so
// "0.125" is no grouped integer).
bool isGroupedInteger(QStringView s) {
    const auto groups = s.split(u'.');
    if (groups.size() < 2)
        return false;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        if (i == 0 ? (g.isEmpty() || g.size() > 3 || g.front() == u'0') : g.size() != 3)
            return false;
        for (QChar c : g)
            if (!isDigit(c))
                return false;
    }
    return true;
}

// True for an empty text as well; readDutch relies on that for "5," and ",5" and refuses the case
// where both parts are empty itself.
bool isPlainDigits(QStringView s) {
    for (QChar c : s)
        if (!isDigit(c))
            return false;
    return true;
}

// Sign, integer part and fraction of a Dutch number whose integer part may be
// plain digits or grouped, as one plain text for readPlain.
std::optional<double> readDutch(QStringView s, bool groupedIntegerAllowed) {
    std::string plain;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        if (s.front() == u'-')
            plain += '-';
        s = s.mid(1);
    }
    const qsizetype comma = s.indexOf(u',');
    const QStringView integer = comma < 0 ? s : s.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : s.mid(comma + 1);
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!isPlainDigits(fraction))
        return std::nullopt;
    if (isPlainDigits(integer)) {
        plain += integer.toLatin1().toStdString();
    } else if (groupedIntegerAllowed && isGroupedInteger(integer)) {
        plain += integer.toLatin1().toStdString();
        // Must come before the fraction is added, whose decimal point would be erased too.
        std::erase(plain, '.');
    } else {
        return std::nullopt;
    }
    if (integer.isEmpty())
        plain += '0';
    if (!fraction.isEmpty())
        plain += '.' + fraction.toLatin1().toStdString();
    return readPlain(plain);
}

// What readPattern finds in a pattern such as "#,##0.00": grouping, at least one integer digit and
// exactly two decimals.
struct Pattern {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isPatternChar(QChar c) {
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

// Patterns use "," for grouping and "." for decimals, the reverse of the Dutch output. Text before
// the first and after the last pattern character becomes prefix and suffix.
Pattern readPattern(const QString& text) {
    Pattern p;
    qsizetype begin = 0;
    while (begin < text.size() && !isPatternChar(text[begin]))
        ++begin;
    qsizetype end = text.size();
    while (end > begin && !isPatternChar(text[end - 1]))
        --end;
    p.prefix = text.left(begin);
    p.suffix = text.mid(end);
    bool inFraction = false;
    bool forcedInteger = false;
    int fractionPlace = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = text[i];
        if (c == u',') {
            p.grouping = true;
        } else if (c == u'.') {
            inFraction = true;
        } else if (c == u'0' || c == u'#') {
            if (inFraction) {
                ++fractionPlace;
                p.maxDecimals = fractionPlace;
                if (c == u'0')
                    p.minDecimals = fractionPlace;
            } else {
                // From the first 0 on, each integer place is obligatory, a # included: "#,##0"
                // asks for one digit, "0000" for four.
                forcedInteger = forcedInteger || c == u'0';
                if (forcedInteger)
                    ++p.minIntegerDigits;
            }
        }
    }
    return p;
}

} // namespace

double roundDecimal(double x, int decimals, Rounding rounding) {
    if (!std::isfinite(x))
        return x;
    Decimal d = toDecimal(x);
    roundAt(d, decimals, rounding);
    return toDouble(d);
}

double roundHalfAwayFromZero(double x, int decimals) {
    return roundDecimal(x, decimals, Rounding::HalfAwayFromZero);
}

double roundHalfEven(double x, int decimals) {
    return roundDecimal(x, decimals, Rounding::HalfEven);
}

// With "#,##0.00", 1234.5 becomes "1.234,50". The minus sign comes after the prefix.
QString formatNumber(double value, const QString& patternText, Rounding rounding) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const Pattern pattern = readPattern(patternText);
    Decimal d = toDecimal(value);
    roundAt(d, pattern.maxDecimals, rounding);

    std::string integer;
    std::string fraction;
    if (d.point > 0) {
        integer = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), d.point));
        // Puts back the trailing zeros that Decimal leaves out: 1200 is "12" with point 4 and
        // needs two.
        integer.append(static_cast<std::size_t>(d.point) - integer.size(), '0');
        if (static_cast<std::size_t>(d.point) < d.digits.size())
            fraction = d.digits.substr(d.point);
    } else if (!d.isZero()) {
        fraction = std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
    }
    // Without an obligatory integer digit the integer part stays empty below 1: 0.5 with "#.##"
    // gives ",5".
    if (static_cast<int>(integer.size()) < pattern.minIntegerDigits)
        integer.insert(0, pattern.minIntegerDigits - integer.size(), '0');
    if (static_cast<int>(fraction.size()) < pattern.minDecimals)
        fraction.append(pattern.minDecimals - fraction.size(), '0');

    QString out = pattern.prefix;
    // A negative value that rounds to zero is shown without a sign.
    if (d.negative && !d.isZero())
        out += u'-';
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (pattern.grouping && i > 0 && (integer.size() - i) % 3 == 0)
            out += u'.';
        out += QChar::fromLatin1(integer[i]);
    }
    if (!fraction.empty()) {
        out += u',';
        out += QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    out += pattern.suffix;
    return out;
}

// Strict: a dot may only group, so "1.234" is 1234 while "1.5" and an empty text give nothing.
std::optional<double> parseNumber(const QString& text) {
    return readDutch(QStringView(text).trimmed(), true);
}

// Also takes a lone dot as decimal separator and reads an empty text as 0. Grouping is tried
// first: "1.234" is 1234, but "1.5" is 1.5 and "0.125" is 0.125. Several dots that do not group,
// as in "1.23.4", give nothing.
std::optional<double> parseNumberLenient(const QString& text) {
    QStringView s = QStringView(text).trimmed();
    if (s.isEmpty())
        return 0.0;
    QString work = s.toString();
    const qsizetype comma = work.indexOf(u',');
    if (comma >= 0) {
        // The comma is the decimal separator; dots before it only group.
        if (work.indexOf(u'.', comma) >= 0)
            return std::nullopt;
        // Dots before a comma are dropped without checking the groups of three, so "1.2,5" reads
        // as 12.5.
        work.remove(u'.');
        return readDutch(work, false);
    }
    if (work.contains(u'.')) {
        QStringView unsigned_ = work;
        if (unsigned_.front() == u'-' || unsigned_.front() == u'+')
            unsigned_ = unsigned_.mid(1);
        if (isGroupedInteger(unsigned_))
            work.remove(u'.');
        else if (work.count(u'.') == 1)
            work.replace(u'.', u',');
        else
            return std::nullopt;
    }
    return readDutch(work, false);
}

// Unreadable text and a real zero give the same result; a caller that must tell them apart needs
// parseNumberLenient.
double numberOrZero(const QString& text) {
    return parseNumberLenient(text).value_or(0.0);
}

} // namespace platform
