// What knowing whether the open project changed costs on the store
// benchmarks' large project (20 document tabs of 2,000 rows with 40
// attachment columns) and at four times its rows: the digest of what a save
// stores, taken once when a project is opened or saved and once when it
// closes. Beside it, coreutils' `sha1sum` hashing the same project's stored
// text from a file, and the save's own writing of that text; the ratios are
// printed for every repetition.
//
//   build/project_close_bench
#include "LargeProject.h"

#include "app/ProjectDigest.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QByteArray digestOf(const project::ProjectGrids& grids, const platform::StringGrid& mirror) {
    app::ProjectDigest digest;
    for (const platform::StringGrid* grid : project::gridsForSaving(grids))
        digest.add(*grid);
    return digest.add(project::serialiseMirror(mirror)).result();
}

// Milliseconds `sha1sum` takes over the file, the start of the program
// included.
double sha1sumMs(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    QProcess sha1sum;
    sha1sum.start(QStringLiteral("sha1sum"), {path});
    if (!sha1sum.waitForFinished(60'000) || sha1sum.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

void digestLargeProject(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    platform::StringGrid mirror(11, 1);
    const auto grids =
        benchsupport::buildLargeProject(mirror, benchsupport::kLargeProjectRows * scale);
    const QByteArray stored = project::serialiseProjectGridsUtf8(project::gridsForSaving(*grids));
    QTemporaryFile file;
    if (!file.open() || file.write(stored) != stored.size() || !file.flush()) {
        state.SkipWithError("the stored text could not be written to a file");
        return;
    }
    int repetition = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(digestOf(*grids, mirror));
        const double digestMs = double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        const double yardstickMs = sha1sumMs(file.fileName());
        timer.restart();
        benchmark::DoNotOptimize(
            project::serialiseProjectGridsUtf8(project::gridsForSaving(*grids)).size());
        const double writeMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf("scale %d, repetition %d: digest %.1f ms, sha1sum of the stored text %.1f ms "
                    "(ratio %.2f), the save's writing %.1f ms (ratio %.2f)\n",
                    scale, ++repetition, digestMs, yardstickMs, digestMs / yardstickMs, writeMs,
                    digestMs / writeMs);
        state.ResumeTiming();
    }
    state.counters["storedMB"] = double(stored.size()) / 1e6;
}

} // namespace

BENCHMARK(digestLargeProject)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(5)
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
