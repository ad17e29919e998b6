// What reading a small file made to cost takes: each shape of the helper
// reader_cost (a cell nested millions deep, millions of sheets or cells, a
// memo pointer repeated in every record or of 2^57 in each memo form, the
// amounts of a thousand cost lines all in one memo of a megabyte, tables
// that declare hundreds of megabytes, thousands of grids or question
// sheets), a full pricing sheet of sound lines and one of quantities with
// more digits than a spreadsheet shows, read by the program's own reader
// in a process of its own. Per file: its size, the peak memory and
// processor time of the reading process, and beside them the yardstick, the
// same process reading nothing: what the reading itself added (target:
// under 64 MB and 1 s for any file up to 250 KB).
//
// Runs from any folder beside reader_cost: build/reader_cost_bench
#include "ReaderCost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The shapes the helper makes, as (shape, reader).
std::vector<std::pair<QString, QString>> shapes() {
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/reader_cost"),
                 {QStringLiteral("shapes")});
    helper.waitForFinished(-1);
    std::vector<std::pair<QString, QString>> all;
    for (const QByteArray& line : helper.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            all.emplace_back(QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]));
    }
    return all;
}

void readFile(benchmark::State& state, const QString& shape, const QString& reader) {
    const QString file = folder().filePath(shape);
    if (!QFileInfo::exists(file) && !testsupport::makeCostShape(shape, file)) {
        state.SkipWithError("the file could not be made");
        return;
    }
    const double idleMb = testsupport::helperBaselineMb();
    testsupport::ReaderCost cost;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        cost = testsupport::readerCost(reader, file);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    const double growthMb = cost.peakMb - idleMb;
    state.counters["file_KB"] = double(QFileInfo(file).size()) / 1024.0;
    state.counters["peak_MB"] = cost.peakMb;
    state.counters["idle_MB"] = idleMb;
    state.counters["added_MB"] = growthMb;
    state.counters["cpu_s"] = cost.cpuSeconds;
    std::printf("%-34s %8.1f KB  peak %7.1f MB (idle %5.1f, added %7.1f)  cpu %6.3f s  %s\n",
                qPrintable(shape), double(QFileInfo(file).size()) / 1024.0, cost.peakMb, idleMb,
                growthMb, cost.cpuSeconds, qPrintable(cost.outcome.left(70)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Captured by name: clang 14 cannot capture a structured binding.
    for (const auto& [shape, reader] : shapes())
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("read/") + shape),
                                     [shape = shape, reader = reader](benchmark::State& state) {
                                         readFile(state, shape, reader);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
