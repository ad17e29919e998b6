// What the comparison sheet costs at its largest: 2,000 lines and 30 quote
// columns, every line priced. A full recompute, one typed price with the
// recompute that follows it, and storing and loading the sheet through the
// project's text. Beside them, as a yardstick, a plain copy of the sheet's
// grid: what merely touching every cell once costs on this machine. The
// recompute, the first recompute of a sheet just loaded and the typed price
// also run at 500 to 4,000 lines, and a table at the end gives each beside
// the copy of the grid of its size, in processor time of this thread.
#include "comparison/sheet/ComparisonSheet.h"
#include "comparison/sheet/ComparisonStore.h"
#include "comparison/sheet/ComparisonTotals.h"
#include "core/Session.h"
#include "project/OpenProject.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"

#include <QCoreApplication>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

using namespace comparison;
using namespace comparison::sheet;

namespace {

constexpr int Lines = 2000;
constexpr int Quotes = 30;
const QString kCode = QStringLiteral("22.10.00");

struct Fixture {
    core::Session session;
    project::OpenProject project{session, QSize(1920, 1080)};
    ComparisonSheet sheet;
    ComparisonStore store{sheet, project};
    int lines = 0;

    explicit Fixture(int lineCount) : lines(lineCount) {
        session.open_project_keyno = QStringLiteral("1");
        project.tabgrids.grid_aanmaken(QStringLiteral("t"));
        store.kodeveld = kCode;
        store.load(FirstLineRow + lines);
        for (int q = 0; q < Quotes; ++q)
            sheet.offerte_toevoegen(QStringLiteral("offerte %1").arg(q));
        platform::StringGrid& w = sheet.werkgrid;
        for (int r = FirstLineRow; r < FirstLineRow + lines; ++r) {
            w.setCell(ColDescription, r, QStringLiteral("regel %1 metselwerk").arg(r));
            w.setCell(ColQuantity, r, QStringLiteral("12,5"));
            w.setCell(ColUnit, r, QStringLiteral("m2"));
            if (r % 50 == 0)
                w.setCell(ColLabels, r, Subtotal);
            for (int k : sheet.groups()) {
                w.setCell(k + UnitPrice, r, QStringLiteral("%1,25").arg(r % 97 + k));
                totals::recomputeLineFromPrice(sheet, k, r);
                if (r % 7 == 0)
                    w.setCell(k + OriginCode, r, QStringLiteral("4"));
            }
        }
        totals::recomputeAll(sheet);
    }

    // The sheet as opening its work package gives it: stored into the
    // project's text, read back into a project of its own and loaded into a
    // new sheet, whose amounts nothing has read yet.
    struct Loaded {
        core::Session session;
        project::OpenProject project{session, QSize(1920, 1080)};
        ComparisonSheet sheet;
        ComparisonStore store{sheet, project};
    };
    std::unique_ptr<Loaded> loadFresh() {
        if (storedText.isEmpty()) {
            store.offerteformulier_invoeren();
            storedText = project::serialiseMirror(project.mirror);
        }
        auto loaded = std::make_unique<Loaded>();
        loaded->session.open_project_keyno = QStringLiteral("1");
        loaded->project.tabgrids.grid_aanmaken(QStringLiteral("t"));
        loaded->project.mirror.setColCount(project.mirror.colCount());
        project::parseMirror(storedText, loaded->project.mirror);
        loaded->store.kodeveld = kCode;
        loaded->store.mirror_rij = 0;
        loaded->store.load(60);
        return loaded;
    }
    QString storedText;

    // A price typed into a line of the first quote and what follows it.
    void typePrice(int i) {
        const int row = FirstLineRow + 1 + (i % (lines - 2));
        sheet.werkgrid.setCell(FirstQuoteCol, row, QStringLiteral("%1,5").arg(i % 100));
        totals::recomputeLineFromPrice(sheet, FirstQuoteCol, row);
        totals::recomputeAll(sheet);
    }
};

Fixture& fixture(int lines = Lines) {
    static std::map<int, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture>& f = made[lines];
    if (!f)
        f = std::make_unique<Fixture>(lines);
    return *f;
}

void BM_Yardstick_CopyGrid(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::StringGrid copy(f.sheet.werkgrid);
        benchmark::DoNotOptimize(copy.cell(20, 20));
    }
}
BENCHMARK(BM_Yardstick_CopyGrid)->Arg(Lines)->Unit(benchmark::kMillisecond);

void BM_FullRecompute(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        totals::recomputeAll(f.sheet);
}
BENCHMARK(BM_FullRecompute)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(Lines)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

void BM_TypedPrice(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state)
        f.typePrice(i++);
}
BENCHMARK(BM_TypedPrice)->Arg(500)->Arg(1000)->Arg(Lines)->Arg(4000)->Unit(benchmark::kMillisecond);

// The first recompute of a sheet just opened: every amount is read for the
// first time, from texts the load has just made.
void BM_FirstRecomputeAfterLoad(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Fixture::Loaded> loaded = f.loadFresh();
        state.ResumeTiming();
        totals::recomputeAll(loaded->sheet);
        state.PauseTiming();
        if (loaded->sheet.werkgrid.cell(FirstQuoteCol + LineTotal, RowHeader) !=
            f.sheet.werkgrid.cell(FirstQuoteCol + LineTotal, RowHeader))
            state.SkipWithError("the loaded sheet has another total");
        loaded.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRecomputeAfterLoad)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(Lines)
    ->Arg(4000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Into the comparison's row and then into the text the project row holds.
void BM_StoreWithProject(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.store.offerteformulier_invoeren();
        benchmark::DoNotOptimize(project::serialiseMirror(f.project.mirror));
    }
}
BENCHMARK(BM_StoreWithProject)->Unit(benchmark::kMillisecond);

// From the project row's text back to a sheet with its ranking.
void BM_LoadWithProject(benchmark::State& state) {
    Fixture& f = fixture();
    f.store.offerteformulier_invoeren();
    const QString text = project::serialiseMirror(f.project.mirror);
    for (auto _ : state) {
        f.project.mirror.setRowCount(1);
        f.project.mirror.clearRows(0, 1);
        project::parseMirror(text, f.project.mirror);
        ComparisonSheet sheet;
        ComparisonStore store(sheet, f.project);
        store.kodeveld = kCode;
        store.mirror_rij = 0;
        store.load(60);
        benchmark::DoNotOptimize(sheet.resultaat.cell(1, 0));
    }
}
BENCHMARK(BM_LoadWithProject)->Unit(benchmark::kMillisecond);

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Milliseconds of one run of `work`: the median and the slowest of `runs`.
// Processor time of this thread: on a machine shared with others the clock
// on the wall mostly shows their load.
template <typename Work> std::pair<double, double> timeRuns(int runs, Work&& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuMs();
        work(i);
        ms.push_back(threadCpuMs() - start);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// Per size: the recompute after a change, the first one of a copied sheet
// (no amounts kept yet), the first one after a load, a typed price, and a
// plain copy of the grid beside them; the time per line shows whether the
// cost grows linearly.
void printSummary() {
    std::printf("\n%6s %12s %12s %12s %12s %12s %10s %10s %14s %14s\n", "lines", "recompute",
                "cold", "after load", "typed", "typed max", "copy", "ratio", "us/line (typ.)",
                "us/line (load)");
    for (int lines : {500, 1000, Lines, 4000}) {
        Fixture& f = fixture(lines);
        const auto copy = timeRuns(15, [&](int) {
            platform::StringGrid copied(f.sheet.werkgrid);
            benchmark::DoNotOptimize(copied.cell(20, 20));
        });
        const auto recompute = timeRuns(15, [&](int) { totals::recomputeAll(f.sheet); });
        std::vector<std::unique_ptr<ComparisonSheet>> fresh;
        for (int i = 0; i < 5; ++i) {
            fresh.push_back(std::make_unique<ComparisonSheet>());
            fresh.back()->werkgrid = f.sheet.werkgrid;
        }
        const auto cold = timeRuns(5, [&](int i) { totals::recomputeAll(*fresh[size_t(i)]); });
        std::vector<std::unique_ptr<Fixture::Loaded>> loaded;
        for (int i = 0; i < 7; ++i)
            loaded.push_back(f.loadFresh());
        const auto afterLoad =
            timeRuns(7, [&](int i) { totals::recomputeAll(loaded[size_t(i)]->sheet); });
        loaded.clear();
        const auto typed = timeRuns(40, [&](int i) { f.typePrice(i); });
        std::printf("%6d %9.2f ms %9.2f ms %9.2f ms %9.2f ms %9.2f ms %7.2f ms %10.2f %14.2f "
                    "%14.2f\n",
                    lines, recompute.first, cold.first, afterLoad.first, typed.first, typed.second,
                    copy.first, recompute.first / copy.first, typed.first * 1000.0 / lines,
                    afterLoad.first * 1000.0 / lines);
    }
    std::printf("targets at %d lines x %d quotes: recompute <= 15 ms, typed price <= 20 ms, "
                "the first recompute after a load <= 15 ms and linear in the lines (cold: the "
                "first recompute of a copied sheet, no amounts kept yet)\n",
                Lines, Quotes);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
