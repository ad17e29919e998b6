// The formula calculator over any text a user may paste: it must end with a
// value or a refusal, never crash, hang or give a value it calls correct
// that is no finite number.
#include "comparison/prices/FormulaCalculator.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input field is one line; a bound keeps every run far below the time-out.
    if (size > 4096)
        return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const comparison::formula::Result r = comparison::formula::bereken_formule(text);
    if (r.ok() && !std::isfinite(r.value)) {
        std::fprintf(stderr, "correct but not finite: %s\n", qPrintable(text));
        std::abort();
    }
    if (r.code < 0 || r.code > comparison::formula::NotAFormula)
        std::abort();
    return 0;
}
