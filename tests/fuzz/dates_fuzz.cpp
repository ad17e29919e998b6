// Dates over any text: the first line is a short-date pattern, the rest a
// date as typed or stored. Reading never fails hard, and a date that reads
// is written and read back as the same date.
#include "platform/Dates.h"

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
    const QString pattern = newline < 0 ? QStringLiteral("d-M-yyyy") : input.left(newline);
    const QString text = newline < 0 ? input : input.mid(newline + 1);

    (void)platform::parseShortDate(text, pattern);
    (void)platform::convert_naar_plivtordatum(text, pattern);
    (void)platform::converteer_vol_naar_systemdatum(text, pattern);

    const QDate stored = platform::parseStoredDate(text);
    if (stored.isValid())
        check(platform::parseStoredDate(platform::formatStoredDate(stored)) == stored,
              "stored date reads back as another", text);
    const QString usual = QStringLiteral("d-M-yyyy");
    const QDate typed = platform::parseShortDate(text, usual);
    if (typed.isValid())
        check(platform::parseShortDate(typed.toString(usual), usual) == typed,
              "typed date reads back as another", text);
    return 0;
}
