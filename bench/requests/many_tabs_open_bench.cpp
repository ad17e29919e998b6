// What opening a stored project of many document tabs costs: the stored
// grids (tests/support/ManyTabsText.h) of 100 to 5,000 tabs opened into the
// project grids under the grid display and the tab bar, laid out as in the
// main window, which shows them once the project is open ("hidden") or, as
// a harder case, shows them throughout ("shown"). Each opening runs in a
// process of its own (this program with --open), so that its peak memory is
// its own; the time is the opening's and the first showing's. A project may
// have project::kMaxTabs (1,000) tabs: larger ones show what refusing costs.
//
//   build/many_tabs_open_bench
//   build/many_tabs_open_bench --open|--template <tabs> <shown 0|1> [<seconds to stay>]
//
// With a number of seconds the window stays up that long after opening, for
// a look at the tab bar (e.g. under Xvfb with a screenshot).
//
// Beside it, what making a new project from a template of as many tabs
// costs (--template instead of --open): the same windows, the template's
// tabs (every seventh from the fourth sent as one file, its file chosen at
// once) and one work package.
#include "ManyTabsText.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "project/ProjectTemplate.h"
#include "requests/DocumentTabBar.h"
#include "requests/ProjectGridDisplay.h"
#include "widgets/ImageList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// How the grids come: opened from a stored project, or made from a template.
enum class Source { Stored, Template };

project::StoredTemplate templateOf(int tabs) {
    project::StoredTemplate stored;
    for (int i = 0; i < tabs; ++i) {
        const bool oneFile = i % 7 == 3;
        stored.tabs += QStringLiteral("tab %1 (%2)~%3~tab %1\r\n")
                           .arg(i)
                           .arg(oneFile ? QStringLiteral("tab als één bestand versturen")
                                        : QStringLiteral("iedere bijlage apart versturen"))
                           .arg(oneFile ? 1 : 0);
    }
    stored.email = QStringLiteral("aanvraag.txt");
    stored.grid = QStringLiteral("21.10.00 - metselwerk~~~akt~~21.10.00~metselwerk~~~\r\n");
    return stored;
}

// Opens the project (or makes it from a template) in this process; prints
// the milliseconds, the tabs, the peak memory in KiB and the outcome on one
// line.
int openHere(Source source, int tabs, bool shown, int staySeconds) {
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

    const QByteArray stored = source == Source::Stored ? testsupport::manyTabsText(tabs) : "";
    const project::StoredTemplate fromTemplate =
        source == Source::Template ? templateOf(tabs) : project::StoredTemplate{};
    project::project_template::Services services;
    services.chooseTabFile = [](const QString& tab) {
        return std::optional<QString>(QStringLiteral("/tmp/") + tab + QStringLiteral(".zip"));
    };
    QElapsedTimer timer;
    timer.start();
    QString outcome = QStringLiteral("geopend");
    try {
        if (source == Source::Stored)
            project::openStoredGrids(grids, QByteArray(stored));
        else if (const QString refusal = project::project_template::refusal(grids, fromTemplate);
                 !refusal.isEmpty())
            outcome = refusal;
        else
            project::project_template::build(grids, fromTemplate, services);
    } catch (const std::runtime_error& e) {
        outcome = QString::fromUtf8(e.what());
    }
    display->show();
    bar->show();
    QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %d %ld %s\n", ms, bar->count(), usage.ru_maxrss,
                outcome.toUtf8().constData());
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
    double peakMb = 0;
    QString outcome;
};

// Runs openHere in a process of its own, ended after `mostSeconds`.
Opening openInOwnProcess(Source source, int tabs, bool shown, int mostSeconds) {
    Opening opening;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {source == Source::Stored ? QStringLiteral("--open") : QStringLiteral("--template"),
                 QString::number(tabs), shown ? QStringLiteral("1") : QStringLiteral("0")});
    if (!child.waitForFinished(mostSeconds * 1000)) {
        child.kill();
        child.waitForFinished();
        opening.outcome = QStringLiteral("niet klaar na %1 s").arg(mostSeconds);
        return opening;
    }
    // "<ms> <tabs> <peak KiB> <outcome>"
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    opening.finished =
        child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && fields.size() >= 4;
    if (!opening.finished)
        return opening;
    opening.ms = fields[0].toDouble();
    opening.tabs = fields[1].toInt();
    opening.peakMb = fields[2].toDouble() / 1024.0;
    opening.outcome = QString::fromUtf8(fields.mid(3).join(' '));
    return opening;
}

// Arguments: the tabs, and whether the tab bar is shown while opening.
void openingOfManyTabs(benchmark::State& state, Source source) {
    const int tabs = static_cast<int>(state.range(0));
    const bool shown = state.range(1) != 0;
    constexpr int mostSeconds = 120;
    Opening opening;
    for (auto _ : state) {
        opening = openInOwnProcess(source, tabs, shown, mostSeconds);
        if (!opening.finished) {
            state.SkipWithError(opening.outcome.isEmpty() ? "the opening failed"
                                                          : opening.outcome.toUtf8().constData());
            return;
        }
        state.SetIterationTime(opening.ms / 1000.0);
    }
    state.counters["tabsShown"] = opening.tabs;
    state.counters["peakMB"] = opening.peakMb;
    std::printf("%s, %d tabs (%s): %.0f ms, peak %.0f MB, %s\n",
                source == Source::Stored ? "stored project" : "from a template", tabs,
                shown ? "tab bar shown" : "tab bar hidden", opening.ms, opening.peakMb,
                opening.outcome.toUtf8().constData());
}

void openProjectOfManyTabs(benchmark::State& state) {
    openingOfManyTabs(state, Source::Stored);
}

void newProjectFromTemplateOfManyTabs(benchmark::State& state) {
    openingOfManyTabs(state, Source::Template);
}

} // namespace

BENCHMARK(openProjectOfManyTabs)
    ->ArgNames({"tabs", "shown"})
    ->ArgsProduct({{0, 100, 800, project::kMaxTabs, 1600, 5000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(newProjectFromTemplateOfManyTabs)
    ->ArgNames({"tabs", "shown"})
    ->ArgsProduct({{100, 800, project::kMaxTabs, 1600, 5000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc >= 4 && (QByteArray(argv[1]) == "--open" || QByteArray(argv[1]) == "--template")) {
        QApplication application(argc, argv);
        const Source source = QByteArray(argv[1]) == "--open" ? Source::Stored : Source::Template;
        return openHere(source, QByteArray(argv[2]).toInt(), QByteArray(argv[3]) == "1",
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
