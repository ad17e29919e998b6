// What inserting a row costs in the project grids: the same row goes into
// every grid of a project at once (20 tabs here), in the middle of grids of
// 60 filled columns. The cost must follow the rows that move behind the new
// one, not the number of cells.
#include "platform/StringGrid.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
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

// Heap bytes in use, the large blocks malloc maps apart included.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The grids of a project as opening fills them: 20 tabs of 2,000 data rows
// (times `scale`) and 59 columns, in work packages of five rows (the package
// with its attachment marks and its description merged across 11 columns,
// two subcontractors, each with an e-mail row). Few cells hold a text. The
// texts come from a small shared set, so that what is measured is what the
// grids themselves keep per cell.
std::vector<std::unique_ptr<StringGrid>> projectLikeGrids(int scale) {
    constexpr int cols = 59;
    constexpr int fixedRows = 10;
    const int rows = fixedRows + 2000 * scale;
    static const std::vector<QString> texts = [] {
        std::vector<QString> list;
        for (int i = 0; i < 97; ++i)
            list.push_back(QStringLiteral("cel %1").arg(i));
        return list;
    }();
    const auto text = [&](int col, int row) {
        return texts[static_cast<size_t>((row * cols + col) % 97)];
    };
    std::vector<std::unique_ptr<StringGrid>> grids;
    for (int g = 0; g < gridCount; ++g) {
        auto grid = std::make_unique<StringGrid>();
        StringGrid::UpdateBlock block(*grid);
        grid->setMergedTexts(StringGrid::MergedTexts::Own);
        grid->setColCount(cols);
        grid->setRowCount(rows);
        grid->setFixedCols(19);
        grid->setFixedRows(fixedRows);
        for (int col = 19; col < cols; ++col)
            for (int row : {0, 4, 5, 6, 8})
                grid->setCell(col, row, text(col, row));
        for (int row = fixedRows; row < rows; ++row) {
            static constexpr int workPackage[] = {0, 5, 6, 18};
            static constexpr int subcontractor[] = {0, 1, 3, 5, 6, 8, 10, 11};
            static constexpr int email[] = {0, 1, 4, 6, 7, 8};
            switch ((row - fixedRows) % 5) {
            case 0:
                for (int col : workPackage)
                    grid->setCell(col, row, text(col, row));
                for (int col = 19; col < cols; ++col)
                    if ((row / 5 + col) % 4 == 0)
                        grid->setCell(col, row, QStringLiteral("x"));
                break;
            case 1:
            case 3:
                for (int col : subcontractor)
                    grid->setCell(col, row, text(col, row));
                break;
            default:
                for (int col : email)
                    grid->setCell(col, row, text(col, row));
            }
        }
        grid->mergeCells(5, 5, 14, 5);
        for (int row = fixedRows; row < rows; row += 5)
            grid->mergeCells(6, row, 11, 1);
        grids.push_back(std::move(grid));
    }
    return grids;
}

// Filling a project's grids as opening does (dropping them is not timed).
void fillProjectLikeGrids(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto grids = projectLikeGrids(scale);
        state.PauseTiming();
        grids.clear();
        state.ResumeTiming();
    }
}

// Dropping them again, as opening another project does with the open one.
void dropProjectLikeGrids(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto grids = projectLikeGrids(scale);
        state.ResumeTiming();
        grids.clear();
    }
}

// The heap the filled grids keep beside their (shared) texts, per cell of the
// grids. Apart from the timing: reading the heap's figures sorts its free
// lists, which slows the allocations after it.
void projectLikeGridsMemory(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    double bytes = 0;
    double cells = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        auto grids = projectLikeGrids(scale);
        bytes = heapInUse() - before;
        cells = 0;
        for (const auto& grid : grids)
            cells += static_cast<double>(grid->colCount()) * grid->rowCount();
    }
    state.counters["MB"] = bytes / 1e6;
    state.counters["bytes_per_cell"] = bytes / cells;
}

} // namespace

BENCHMARK(fillProjectLikeGrids)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(dropProjectLikeGrids)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(projectLikeGridsMemory)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(insertRowInTwentyGrids)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

BENCHMARK(sortRows)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
