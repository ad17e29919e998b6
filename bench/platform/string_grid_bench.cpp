// What inserting a row costs in the project grids: the same row goes into
// every grid of a project at once (20 tabs here), in the middle of grids of
// 60 filled columns. The cost must follow the rows that move behind the new
// one, not the number of cells.
#include "platform/StringGrid.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

using platform::StringGrid;

namespace {

constexpr int gridCount = 20;
constexpr int colCount = 60;

std::vector<std::unique_ptr<StringGrid>> filledGrids(int rows) {
    // Texts are shared between cells (as Qt shares equal strings that are
    // copied), so that 20 grids of 8,000 rows fit in memory easily; an insert
    // does not look at the texts anyway.
    std::vector<QString> texts;
    for (int i = 0; i < 97; ++i)
        texts.push_back(QStringLiteral("cel %1 met wat tekst").arg(i));
    std::vector<std::unique_ptr<StringGrid>> grids;
    for (int g = 0; g < gridCount; ++g) {
        auto grid = std::make_unique<StringGrid>(colCount, rows);
        StringGrid::UpdateBlock block(*grid);
        grid->setFixedRows(10);
        grid->setFixedCols(19);
        grid->mergeCells(5, 5, 14, 5);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < colCount; ++c)
                grid->setCell(c, r, texts[static_cast<size_t>((r * colCount + c) % 97)]);
            if (r % 5 == 0)
                grid->setCellColor(6, r, Qt::green);
            if (r % 7 == 0)
                grid->setRowHeight(r, 0);
        }
        grids.push_back(std::move(grid));
    }
    return grids;
}

void insertRowInTwentyGrids(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const auto grids = filledGrids(rows);
    const int middle = rows / 2;
    const QString workPackage = QStringLiteral("17");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& grid : grids) {
            grid->insertRows(middle, 1);
            grid->setCell(0, middle, workPackage);
            grid->setCell(8, middle, workPackage);
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Back to the same size for the next round: dropping the last row
        // moves nothing (not timed).
        for (const auto& grid : grids)
            grid->removeRows(rows, 1);
    }
    state.counters["rows_moved_per_grid"] = rows - middle;
    state.SetComplexityN(rows);
}

void sortRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool asNumber = state.range(1) != 0;
    StringGrid grid(colCount, rows);
    grid.setFixedRows(1);
    for (int r = 1; r < rows; ++r)
        grid.setCell(5, r,
                     asNumber ? QStringLiteral("%1,%2").arg((r * 7919) % 100000).arg(r % 10)
                              : QStringLiteral("Onderaannemer %1 BV").arg((r * 7919) % 100000));
    bool descending = false;
    for (auto _ : state) {
        grid.sortRows(
            5, {asNumber ? platform::SortAs::Number : platform::SortAs::Text,
                descending ? platform::SortOrder::Descending : platform::SortOrder::Ascending,
                platform::BlankCells::Smallest});
        descending = !descending;
    }
}

} // namespace

BENCHMARK(insertRowInTwentyGrids)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

BENCHMARK(sortRows)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
