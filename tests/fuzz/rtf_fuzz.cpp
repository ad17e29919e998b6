// The RTF reader over any text, then the writer: what was read must write,
// read and write again to the same RTF, or a stored text would change each
// time it is opened and saved. A difference aborts, so that the fuzzer
// reports the input.
#include "platform/Rtf.h"

#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Stored texts are small; a bound keeps every run far below the time-out.
    if (size > 256 * 1024)
        return 0;
    const QString rtf =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument first;
    if (!platform::readRtf(rtf, first))
        return 0;
    const QString written = platform::writeRtf(first);
    QTextDocument second;
    if (!platform::readRtf(written, second)) {
        std::fprintf(stderr, "written RTF not read back: %s\n", qPrintable(written));
        std::abort();
    }
    const QString again = platform::writeRtf(second);
    if (again != written) {
        std::fprintf(stderr, "first write:  %s\nsecond write: %s\n", qPrintable(written),
                     qPrintable(again));
        std::abort();
    }
    return 0;
}
