// What opening a stored project costs as its stored text grows: many grids
// (document tabs), and one grid of many work packages; and what writing the
// store benchmark's large project takes, without the database. Each
// benchmark runs
// at two sizes, four times apart, so that the growth can be read off: about
// four times the time is linear, sixteen times quadratic.
#include "LargeProject.h"

#include "project/ProjectFormats.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"

#include <QCoreApplication>
#include <QSize>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QSize Screen(1920, 1080);

void open(benchmark::State& state, const QString& text) {
    for (auto _ : state) {
        project::ProjectGrids grids(Screen);
        project::loadStoredGrids(grids, project::parseProjectGrids(text));
        benchmark::DoNotOptimize(grids.count());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

// A stored text of `count` grids, each only its header line.
void openManyGrids(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QString text = QStringLiteral("#v2\r\n");
    for (int g = 0; g < count; ++g)
        text += QStringLiteral("g%1-tab %1-20-12\r\n").arg(g);
    open(state, text);
}

// One grid of `count` work packages, each a description alone.
void openManyWorkPackages(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QString text = QStringLiteral("#v2\r\ng0-bestek-20-%1\r\n").arg(count + 11);
    for (int row = 10; row < count + 10; ++row)
        text += QStringLiteral("g0-6-%1-werkpakket %1\r\n").arg(row);
    open(state, text);
}

// The large project's grids written as a save writes them, at one and four
// times its rows.
void saveLargeProject(benchmark::State& state) {
    platform::StringGrid mirror(11, 1);
    const auto grids = benchsupport::buildLargeProject(
        mirror, benchsupport::kLargeProjectRows * static_cast<int>(state.range(0)));
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes =
            project::serialiseProjectGridsUtf8(project::gridsForSaving(*grids));
        size = bytes.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}

// The large project's grids opened from the row's bytes as the main window
// opens them (pathArg 0), or from the text through the parsed cells (1), at
// one and four times its rows: what opening takes without the database.
void openLargeProject(benchmark::State& state) {
    platform::StringGrid mirror(11, 1);
    const QByteArray bytes = project::serialiseProjectGridsUtf8(project::gridsForSaving(
        *benchsupport::buildLargeProject(
            mirror, benchsupport::kLargeProjectRows * static_cast<int>(state.range(0)))));
    const QString text = QString::fromUtf8(bytes);
    const bool fromBytes = state.range(1) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto grids = std::make_unique<project::ProjectGrids>(benchsupport::kLargeProjectScreen);
        state.ResumeTiming();
        if (fromBytes)
            project::openStoredGrids(*grids, QByteArray(bytes));
        else
            project::loadStoredGrids(*grids, project::parseProjectGrids(text));
        benchmark::DoNotOptimize(grids->count());
        state.PauseTiming();
        grids.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

} // namespace

BENCHMARK(openLargeProject)
    ->ArgNames({"scale", "path"})
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(saveLargeProject)->ArgName("scale")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(openManyGrids)->ArgName("grids")->Arg(5'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(openManyWorkPackages)
    ->ArgName("workPackages")
    ->Arg(25'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
