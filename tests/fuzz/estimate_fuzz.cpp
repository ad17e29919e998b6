// An estimate file over any bytes: a damaged archive or damaged tables inside
// a sound archive must end in the estimate grid or a message, never a crash.
#include "comparison/estimate/EstimateImport.h"
#include "comparison/estimate/EstimatePanel.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::StringGrid grid;
    comparison::EstimateImport::layOut(grid);
    (void)comparison::EstimateImport::readData(bytes, grid);
    // What the panel reads of the rows.
    comparison::EstimatePanel::toggleAmountColumn(grid, comparison::estimate::ColTotal);
    for (int r = 1; r < grid.rowCount() && r < 500; ++r) {
        (void)comparison::EstimatePanel::amount(grid, r);
        (void)comparison::EstimatePanel::blockOf(grid, r, {0, r, 1, 1});
    }
    return 0;
}
