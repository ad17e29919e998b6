// Dutch numbers over any text: the first line is a display pattern, the rest
// a number as a user might type it. Reading never fails hard, a number read
// strictly reads the same leniently, and a number written in the Dutch form
// reads back as itself.
#include "platform/Numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what, const QString& text) {
    if (ok)
        return;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(text));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf(u'\n');
    const QString pattern = newline < 0 ? QString() : input.left(newline);
    const QString text = newline < 0 ? input : input.mid(newline + 1);

    const std::optional<double> strict = platform::parseNumber(text);
    const std::optional<double> lenient = platform::parseNumberLenient(text);
    (void)platform::numberOrZero(text);
    if (strict && !std::isnan(*strict))
        check(lenient && *lenient == *strict, "strict and lenient differ", text);
    if (!lenient)
        return 0;
    const double value = *lenient;
    for (const auto rounding :
         {platform::Rounding::HalfAwayFromZero, platform::Rounding::HalfEven}) {
        (void)platform::formatNumber(value, pattern, rounding);
        const int decimals = size > 0 ? static_cast<int>(data[0] % 41) - 20 : 2;
        (void)platform::roundDecimal(value, decimals, rounding);
    }
    if (std::isfinite(value)) {
        const QString written = platform::formatNumber(value, QStringLiteral("#,##0.##########"));
        const std::optional<double> back = platform::parseNumber(written);
        check(back.has_value(), "written number not read", written);
        check(std::fabs(*back - value) <= 1e-10 + 1e-12 * std::fabs(value),
              "written number reads as another", written);
    }
    return 0;
}
