// How long the program takes from its start to the first shown main window,
// against the database the environment names (tools/run's local database or
// the test server), and where that time goes, step by step.
//
//   set -a; . var/db/env; set +a; VORPLANDO_DB_NAME=admin_vp build/startup_bench
//
// Without VORPLANDO_DB_HOST it says so and measures nothing.

#include "app/u_s.h"
#include "core/Configuration.h"
#include "platform/Connectivity.h"
#include "platform/Dialogs.h"
#include "widgets/ImageList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString g_home;
// The first start in this process: fonts, styles, plugins and the client
// library are loaded on the way, as at a real start of the program.
double g_coldStartMs = -1;

// Runs the event loop until done() or a few seconds have passed.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_StartToFirstShownWindow(benchmark::State& state) {
    const core::Configuration config(g_home);
    QStringList boxes;
    const auto previous =
        platform::Dialogs::setBoxHandler([&](const platform::MessageBoxRecord& r) {
            boxes << r.text;
            return platform::BoxButton::Ok;
        });
    QMap<QString, double> stepNs;
    double constructNs = 0, createNs = 0, showNs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        app::Tf_s::Services services;
        services.connectivity = std::make_shared<platform::FixedConnectivity>(true);
        app::Tf_s window(config, services);
        const qint64 constructed = timer.nsecsElapsed();
        if (window.FormCreate() != app::Tf_s::Start::Running) {
            state.SkipWithError("the start-up ended early");
            break;
        }
        const qint64 created = timer.nsecsElapsed();
        window.show();
        window.activateWindow();
        const bool shown = waitFor([&] {
            return window.windowHandle() != nullptr && window.windowHandle()->isExposed() &&
                   !window.startupTimes().empty() &&
                   window.startupTimes().back().step == QLatin1String("account check");
        });
        const qint64 total = timer.nsecsElapsed();
        if (!shown) {
            state.SkipWithError("the window was not shown and activated within 5 s");
            break;
        }
        if (!boxes.isEmpty()) {
            state.SkipWithError(("a message was shown: " + boxes.first()).toStdString().c_str());
            break;
        }
        if (g_coldStartMs < 0)
            g_coldStartMs = double(total) / 1e6;
        constructNs += double(constructed);
        createNs += double(created - constructed);
        showNs += double(total - created);
        for (const app::Tf_s::StepTime& step : window.startupTimes())
            stepNs[step.step] += double(step.nanoseconds);
        state.PauseTiming();
        window.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    platform::Dialogs::setBoxHandler(previous);
    // Microseconds per start, so that every counter reads in one unit.
    const auto perRunUs = [&](double ns) {
        return benchmark::Counter(ns / 1e3, benchmark::Counter::kAvgIterations);
    };
    state.counters["us 1 construct window"] = perRunUs(constructNs);
    state.counters["us 2 creation steps"] = perRunUs(createNs);
    state.counters["us 3 show to activated"] = perRunUs(showNs);
    for (auto it = stepNs.cbegin(); it != stepNs.cend(); ++it)
        state.counters[("us step " + it.key()).toStdString()] = perRunUs(it.value());
    state.counters["us cold first start"] = g_coldStartMs * 1e3;
}
BENCHMARK(BM_StartToFirstShownWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The main window's pictures, drawn when the window is made.
void BM_ImageList(benchmark::State& state) {
    for (auto _ : state) {
        widgets::ImageList images;
        benchmark::DoNotOptimize(images.count());
    }
}
BENCHMARK(BM_ImageList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("VORPLANDO_DB_HOST")) {
        std::puts("startup_bench: VORPLANDO_DB_HOST is not set; start a database (tools/run or "
                  "tools/services/mariadb.sh) and export its settings. Nothing measured.");
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir home;
    g_home = home.path();
    // The demo company of the seed data.
    QFile account(home.filePath(QStringLiteral("account.dat")));
    if (!account.open(QIODevice::WriteOnly))
        return 1;
    account.write("[server_data]\r\nemail=demo@vorplando.test\r\nwachtwoord=demo\r\n");
    account.close();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
