// The stored comparisons over any bytes: a damaged `mirror` column must fill
// the comparison grid with something or be refused, never crash, hang or
// exhaust the memory.
#include "platform/StringGrid.h"
#include "project/ProjectFormats.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::StringGrid mirror(11, 1);
    try {
        project::parseMirror(text, mirror);
    } catch (const std::runtime_error&) {
        // Refused before the grid grew.
        if (mirror.colCount() != 11 || mirror.rowCount() != 1)
            __builtin_trap();
        return 0;
    }
    if (static_cast<qint64>(mirror.colCount()) * mirror.rowCount() > project::kMaxMirrorCells)
        __builtin_trap();
    // What a save writes of it reads back to the same cells.
    platform::StringGrid back(11, 1);
    project::parseMirror(project::serialiseMirror(mirror), back);
    for (int col = 0; col < mirror.colCount(); ++col)
        for (int row = 0; row < mirror.rowCount(); ++row)
            if (back.cell(col, row) != mirror.cell(col, row))
                __builtin_trap();
    return 0;
}
