// The headings file over any bytes: a list edited by hand or carried over
// from an older installation must read as some headings, never crash or hang,
// and what is read must be written and read back the same.
#include "requests/AutoHeadings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<requests::AutoHeading> headings = requests::AutoHeadings::parse(bytes);
    // A heading holding a line end of its own cannot come back as one line;
    // the parser never gives one.
    if (requests::AutoHeadings::parse(requests::AutoHeadings::format(headings)) != headings)
        std::abort();
    (void)requests::AutoHeadings::check(headings);
    return 0;
}
