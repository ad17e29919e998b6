// A dBase table and its memo file over any bytes: the estimate file comes
// from another program and may be damaged; every field of every record must
// read as some text or number without a crash or a read past the end.
#include "platform/DbfTable.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first two bytes say where the memo file starts.
    qsizetype split = bytes.size();
    if (bytes.size() >= 2)
        split = 2 + ((static_cast<unsigned char>(bytes[0]) << 8) |
                     static_cast<unsigned char>(bytes[1]));
    const QByteArray table = bytes.mid(2, split - 2);
    const QByteArray memo = split < bytes.size() ? bytes.mid(split) : QByteArray();
    platform::DbfTable t;
    if (!t.open(table, memo))
        return 0;
    const int fields = static_cast<int>(t.fields().size());
    QString damage;
    for (int r = 0; r < t.recordCount() && r < 200; ++r) {
        (void)t.isDeleted(r);
        for (int f = 0; f < fields; ++f) {
            // A value that reads with a damage report reads as empty text.
            if (!t.text(r, f, &damage).isEmpty() && !damage.isEmpty())
                __builtin_trap();
            (void)t.number(r, f);
            (void)t.date(r, f);
            (void)t.logical(r, f);
        }
    }
    return 0;
}
