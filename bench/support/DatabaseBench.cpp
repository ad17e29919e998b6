/*
 * Runs benchmarks that need a live database and prints how pairs of them compare.
 * runDatabaseBenchmarks checks the environment, hands the command line to the benchmark library
 * and then calls the caller's function, turning its standard exceptions into a status. Within that
 * function runInTurns can register the work, run it and read back the means its lambdas recorded;
 * the arguments must have been parsed by then, since they decide which benchmarks run.
 */
#include "DatabaseBench.h"

#include <QElapsedTimer>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <exception>

namespace benchsupport {

int runDatabaseBenchmarks(int argc, char** argv, const char* name,
                          const std::function<void()>& run) {
    if (qEnvironmentVariableIsEmpty("VORPLANDO_DB_HOST")) {
        std::printf("%s: VORPLANDO_DB_HOST is not set; start a database server (tools/run) and "
                    "give its VORPLANDO_DB_* settings. Skipped.\n",
                    name);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int status = 0;
    try {
        run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        status = 1;
    }
    benchmark::Shutdown();
    return status;
}

double secondsSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void MeanSeconds::record(const benchmark::State& state, const std::string& name,
                         double totalSeconds) {
    seconds_[name] = totalSeconds / static_cast<double>(state.iterations());
}

void runInTurns(int repetitions, const std::vector<TimedWork>& work,
                const std::vector<Comparison>& comparisons) {
    // Sized once and not resized afterwards, because the lambdas keep references to its elements
    // until the benchmarks have run.
    std::vector<MeanSeconds> seconds(static_cast<size_t>(repetitions));
    for (int n = 0; n < repetitions; ++n)
        for (const TimedWork& w : work) {
            MeanSeconds& figures = seconds[static_cast<size_t>(n)];
            // The suffix keeps the registered names apart, while the figures go under the bare
            // w.name, which is what a Comparison looks up.
            const std::string name = w.name + "/repetition:" + std::to_string(n + 1);
            benchmark::RegisterBenchmark(name.c_str(),
                                         [&w, &figures](benchmark::State& state) {
                                             figures.record(state, w.name, w.run(state));
                                         })
                ->Iterations(w.iterations)
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::RunSpecifiedBenchmarks();
    for (const Comparison& c : comparisons)
        for (int n = 0; n < repetitions; ++n) {
            const MeanSeconds& r = seconds[static_cast<size_t>(n)];
            if (r.comparable(c.ours, c.theirs))
                std::printf("repetition %d: %-12s %9.1f ms, %-20s %9.1f ms: ratio %.2f\n", n + 1,
                            c.ours.c_str(), r.at(c.ours) * 1e3, c.theirs.c_str(),
                            r.at(c.theirs) * 1e3, r.ratio(c.ours, c.theirs));
        }
    // The registered lambdas refer to the local vector and to the caller's work, so they must be
    // gone before this returns.
    benchmark::ClearRegisteredBenchmarks();
}

} // namespace benchsupport
