#pragma once

#include <QString>
#include <optional>

namespace platform {

// Numbers are shown and read in the Dutch form whatever the machine's locale:
// "." groups thousands and "," is the decimal separator (1234.5 is "1.234,5").
//
// All rounding works on decimal digits, not on the binary value: a double is
// first taken at the 15 significant digits it reliably carries, so that the
// stored approximations of 2.675 or of 3 × 1.15 (3.4499999999999997) round as
// the user who typed them expects (2.68 and 3.45).

enum class Rounding {
    // Halves go away from zero: 2.5 gives 3, -2.5 gives -3. Used by display
    // patterns.
    HalfAwayFromZero,
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    // Used where amounts are brought to whole numbers for storing.
    HalfEven,
};

// x rounded to `decimals` places (a negative count rounds to tens, hundreds, ...).
// NaN and infinities come back unchanged.
double roundHalfAwayFromZero(double x, int decimals = 0);
double roundHalfEven(double x, int decimals = 0);
double roundDecimal(double x, int decimals, Rounding rounding);

// Formats with a display pattern written in the classic format-float syntax:
//   "0"  a digit that is always written
//   "#"  a digit written only when it is significant
//   "."  the decimal point (the first one counts)
//   ","  anywhere in the pattern: group the thousands
// Text before the first and after the last of these characters is copied as it
// stands. The result uses "." for thousands and "," for decimals.
//
// The integer part gets at least as many digits as there are placeholders from
// the first "0" before the point ("#,##0" at least one, "#,###" none). The
// fraction gets at most as many digits as there are placeholders after the
// point, and at least up to the last "0" among them; trailing zeros beyond that
// are dropped, and so is the decimal separator when no decimal remains. So:
//   "#,##0.#"   12.34 -> "12,3"     12 -> "12"       0 -> "0"
//   "#,##0.0"   1234.56 -> "1.234,6"                 0 -> "0,0"
//   "#,###.#0"  1234.5 -> "1.234,50"  0.5 -> ",50"   0 -> ",00"  (the "0" after
//               the "#" forces two decimals; no digit is forced before the
//               separator)
//   "#,###.0"   0.52 -> ",5"
//   "####"      2.5 -> "3"   0.4 -> ""  (a pattern without any "0" writes
//               nothing for a value that rounds to zero)
//   "#.###"     0 -> ""      35.0005007 -> "35,001"
// A value that rounds to zero never carries a minus sign. NaN and infinities
// are written "NAN", "INF" and "-INF".
QString formatNumber(double value, const QString& pattern,
                     Rounding rounding = Rounding::HalfAwayFromZero);

// Strict reading of a number in the Dutch form: an optional sign, the integer
// digits either plain ("1234") or grouped by "." in threes ("1.234", "12.345.678"),
// and optionally "," with decimals ("1.234,5", ",50", "5,"). Blanks around the
// number are allowed; anything else (an empty text, "1,2,3", "1.23", "12a",
// "1.5") gives nothing.
std::optional<double> parseNumber(const QString& text);

// Lenient reading of a number that a user typed or that came from elsewhere:
// blanks around it are dropped and an empty text reads as 0. When the text holds
// a ",", that is the decimal separator and every "." before it is dropped as
// grouping ("1.234,5", "1.23,5"). Without a ",", dots that group thousands in
// threes are dropped ("1.234" is 1234, "1.234.567") and a single other dot is
// read as the decimal separator ("2.5", "52.3676"). Gives nothing when the text
// is still not a number.
std::optional<double> parseNumberLenient(const QString& text);

// parseNumberLenient, with 0 for text that is no number: for the many places
// where empty or unreadable input counts as nothing.
double numberOrZero(const QString& text);

} // namespace platform
