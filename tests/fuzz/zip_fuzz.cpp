// A ZIP archive over any bytes: the estimate file is a ZIP from elsewhere.
// Listing and reading every member, under a small cap, must end in bytes or
// an error, never a crash, a hang or a huge allocation.
#include "platform/ZipReader.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::ZipReader zip;
    if (!zip.openData(bytes))
        return 0;
    const auto entries = zip.entries();
    for (int i = 0; i < static_cast<int>(entries.size()) && i < 50; ++i) {
        (void)zip.read(i, 1 << 20);
        (void)zip.readPath(entries[static_cast<size_t>(i)].name, 1 << 20);
    }
    (void)zip.read(QStringLiteral("stu.dbf"), 1 << 20);
    return 0;
}
