// The project grids as the open path reads them, over any bytes: a damaged
// `grids` column must open as something or be refused with a message, never
// crash, hang or exhaust the memory; read from the bytes or from their text,
// it gives the same grids.
#include "project/ProjectFormats.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"

#include <QSize>
#include <cstdint>
#include <stdexcept>

namespace {

// Opening takes time and memory in step with the cells it makes, up to the
// loader's bound, and under the sanitizers that is slow: projects that the
// loader would open but that are larger than this are left out, so that
// the fuzzer runs many inputs a second. Those above the bound are tried:
// they must be refused at once.
constexpr qint64 kFuzzCells = 250'000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<project::StoredGrid> stored = project::parseProjectGrids(text);
    // Opening reads the row's bytes themselves: the same grids.
    const std::vector<project::StoredGrid> fromBytes = project::parseProjectGridsUtf8(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (fromBytes.size() != stored.size())
        __builtin_trap();
    for (size_t i = 0; i < stored.size(); ++i)
        if (fromBytes[i].tabKey != stored[i].tabKey || fromBytes[i].cols != stored[i].cols ||
            fromBytes[i].rows != stored[i].rows || fromBytes[i].cells != stored[i].cells)
            __builtin_trap();
    const qint64 cells = project::cellsToOpen(stored);
    const qint64 most = project::mostCellsToOpen(stored);
    if (cells > kFuzzCells && cells <= most)
        return 0;
    project::ProjectGrids grids(QSize(1920, 1080));
    try {
        project::loadStoredGrids(grids, stored);
    } catch (const std::runtime_error&) {
        if (cells <= most)
            __builtin_trap(); // refused what it should open
        return 0;
    }
    if (cells > most)
        __builtin_trap(); // opened what it should refuse
    // What a save writes of it must open again with the same grids.
    const QString again = project::serialiseProjectGrids(project::gridsForSaving(grids));
    const std::vector<project::StoredGrid> back = project::parseProjectGrids(again);
    if (back.size() != static_cast<size_t>(grids.count()))
        __builtin_trap();
    // What opened saves into what opens.
    if (project::cellsToOpen(back) > project::mostCellsToOpen(back))
        __builtin_trap();
    {
        project::ProjectGrids reopened(QSize(1920, 1080));
        try {
            project::loadStoredGrids(reopened, back);
        } catch (const std::runtime_error&) {
            __builtin_trap();
        }
    }
    // The bytes a save sends are those of the same text, whole or written
    // piece by piece.
    const QByteArray bytes = project::serialiseProjectGridsUtf8(project::gridsForSaving(grids));
    if (bytes != again.toUtf8())
        __builtin_trap();
    QByteArray pieces;
    project::writeProjectGridsUtf8(project::gridsForSaving(grids),
                                   [&](QByteArrayView piece) { pieces.append(piece); });
    if (pieces != bytes)
        __builtin_trap();
    return 0;
}
