// The project key in a pointer file over any bytes: a damaged file gives some
// key or none, never a crash.
#include "project/ProjectFormats.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)project::projectKeyFromPointer(bytes);
    return 0;
}
