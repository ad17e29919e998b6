// The stored tender result over any text: a damaged `uitslag` must load as a
// bid grid of 13 columns with at least one data row, never crash; ranking what
// loaded keeps every row, and what loads stores and loads again the same.
#include "tender/result/TenderResult.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::StringGrid grid;
    tender::TenderResult::setUp(grid);
    tender::TenderResult::loadUitslag(grid, text);
    if (grid.colCount() != tender::bids::Columns || grid.rowCount() < 2)
        std::abort();
    const QString stored = tender::TenderResult::uitslag(grid);
    platform::StringGrid again;
    tender::TenderResult::setUp(again);
    tender::TenderResult::loadUitslag(again, stored);
    if (tender::TenderResult::uitslag(again) != stored)
        std::abort();
    const int rows = again.rowCount();
    tender::TenderResult::ranglijst_bijwerken(again, tender::TenderResult::PercentAfterEntry);
    if (again.rowCount() != rows)
        std::abort();
    return 0;
}
