// What the comparison sheet costs at its largest: 2,000 lines and 30 quote
// columns, every line priced. A full recompute, one typed price with the
// recompute that follows it, and storing and loading the sheet through the
// project's text. Beside them, as a yardstick, a plain copy of the sheet's
// grid: what merely touching every cell once costs on this machine.
#include "comparison/sheet/ComparisonSheet.h"
#include "comparison/sheet/ComparisonStore.h"
#include "comparison/sheet/ComparisonTotals.h"
#include "core/Session.h"
#include "project/OpenProject.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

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

    Fixture() {
        session.open_project_keyno = QStringLiteral("1");
        project.tabgrids.grid_aanmaken(QStringLiteral("t"));
        store.kodeveld = kCode;
        store.load(FirstLineRow + Lines);
        for (int q = 0; q < Quotes; ++q)
            sheet.offerte_toevoegen(QStringLiteral("offerte %1").arg(q));
        platform::StringGrid& w = sheet.werkgrid;
        for (int r = FirstLineRow; r < FirstLineRow + Lines; ++r) {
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
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_Yardstick_CopyGrid(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        platform::StringGrid copy(f.sheet.werkgrid);
        benchmark::DoNotOptimize(copy.cell(20, 20));
    }
}
BENCHMARK(BM_Yardstick_CopyGrid)->Unit(benchmark::kMillisecond);

void BM_FullRecompute(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        totals::recomputeAll(f.sheet);
}
BENCHMARK(BM_FullRecompute)->Unit(benchmark::kMillisecond);

void BM_TypedPrice(benchmark::State& state) {
    Fixture& f = fixture();
    int i = 0;
    for (auto _ : state) {
        const int row = FirstLineRow + 1 + (i++ % (Lines - 2));
        f.sheet.werkgrid.setCell(FirstQuoteCol, row, QStringLiteral("%1,5").arg(i % 100));
        totals::recomputeLineFromPrice(f.sheet, FirstQuoteCol, row);
        totals::recomputeAll(f.sheet);
    }
}
BENCHMARK(BM_TypedPrice)->Unit(benchmark::kMillisecond);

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
