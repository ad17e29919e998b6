// What opening a stored project of many document tabs costs: the stored
// grids (tests/support/ManyTabsText.h) of 100 to 5,000 tabs opened into the
// project grids under the grid display and the tab bar, laid out as in the
// main window, which shows them once the project is open ("hidden") or, as
// a harder case, shows them throughout ("shown"). Each opening runs in a
// process of its own (this program with --open), so that its peak memory is
// its own; the time is the opening's and the first showing's.
//
//   build/many_tabs_open_bench
//   build/many_tabs_open_bench --open <tabs> <shown 0|1> [<seconds to stay>]
//
// With a number of seconds the window stays up that long after opening, for
// a look at the tab bar (e.g. under Xvfb with a screenshot).
#include "ManyTabsText.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "requests/DocumentTabBar.h"
#include "requests/ProjectGridDisplay.h"
#include "widgets/ImageList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Opens the project in this process; prints the milliseconds and the
// outcome on one line.
int openHere(int tabs, bool shown, int staySeconds) {
    const widgets::ImageList images;
    project::ProjectGrids grids(QSize(1280, 1000));
    project::AttachmentMarking marking(grids);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* display = new requests::ProjectGridDisplay(grids, marking);
    display->setPictures(
        [&images](requests::GridPicture p) { return images.gridPicture(static_cast<int>(p)); });
    display->setImages(images.icons());
    auto* bar = new requests::DocumentTabBar(grids);
    bar->setImages(images.icons());
    layout->addWidget(display, 1);
    layout->addWidget(bar);
    display->setVisible(shown);
    bar->setVisible(shown);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();

    const QByteArray stored = testsupport::manyTabsText(tabs);
    QElapsedTimer timer;
    timer.start();
    QString outcome = QStringLiteral("geopend");
    try {
        project::openStoredGrids(grids, QByteArray(stored));
    } catch (const std::runtime_error& e) {
        outcome = QString::fromUtf8(e.what());
    }
    display->show();
    bar->show();
    QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%.1f %d %s\n", ms, bar->count(), outcome.toUtf8().constData());
    std::fflush(stdout);
    if (staySeconds > 0) {
        window.setWindowTitle(QStringLiteral("%1 tabs").arg(bar->count()));
        QTimer::singleShot(staySeconds * 1000, &window, &QWidget::close);
        return QApplication::exec();
    }
    return 0;
}

struct Opening {
    bool finished = false;
    double ms = 0;
    int tabs = 0;
    QString outcome;
    double peakMb = 0;
};

// Runs openHere in a process of its own, ended after `mostSeconds`.
Opening openInOwnProcess(int tabs, bool shown, int mostSeconds) {
    Opening opening;
    int out[2];
    if (pipe(out) != 0)
        return opening;
    std::vector<QByteArray> args{QFile::encodeName(QCoreApplication::applicationFilePath()),
                                 "--open", QByteArray::number(tabs), shown ? "1" : "0"};
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return opening;
    }
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    rusage usage{};
    pid_t ended = 0;
    while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0 &&
           timer.elapsed() < mostSeconds * 1000LL)
        usleep(20'000);
    if (ended == 0) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    }
    QByteArray output;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    close(out[0]);
    opening.finished = ended != 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const QList<QByteArray> fields = output.trimmed().split(' ');
    if (opening.finished && fields.size() >= 3) {
        opening.ms = fields[0].toDouble();
        opening.tabs = fields[1].toInt();
        opening.outcome = QString::fromUtf8(fields.mid(2).join(' '));
    } else {
        opening.outcome = QStringLiteral("niet klaar na %1 s").arg(mostSeconds);
    }
    opening.peakMb = double(usage.ru_maxrss) / 1024.0;
    return opening;
}

// Arguments: the tabs, and whether the tab bar is shown while opening.
void openProjectOfManyTabs(benchmark::State& state) {
    const int tabs = static_cast<int>(state.range(0));
    const bool shown = state.range(1) != 0;
    constexpr int mostSeconds = 120;
    Opening opening;
    for (auto _ : state) {
        opening = openInOwnProcess(tabs, shown, mostSeconds);
        if (!opening.finished) {
            state.SkipWithError(opening.outcome.toUtf8().constData());
            return;
        }
        state.SetIterationTime(opening.ms / 1000.0);
    }
    state.counters["tabsShown"] = opening.tabs;
    state.counters["peakMB"] = opening.peakMb;
    std::printf("%d tabs (%s): %.0f ms, peak %.0f MB, %s\n", tabs,
                shown ? "tab bar shown" : "tab bar hidden", opening.ms, opening.peakMb,
                opening.outcome.toUtf8().constData());
}

} // namespace

BENCHMARK(openProjectOfManyTabs)
    ->ArgNames({"tabs", "shown"})
    ->ArgsProduct({{0, 100, 800, 1600, 5000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc >= 4 && QByteArray(argv[1]) == "--open") {
        QApplication application(argc, argv);
        return openHere(QByteArray(argv[2]).toInt(), QByteArray(argv[3]) == "1",
                        argc >= 5 ? QByteArray(argv[4]).toInt() : 0);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
