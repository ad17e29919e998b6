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

} // namespace benchsupport
