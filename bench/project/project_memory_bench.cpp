// What opening and saving a large project takes in memory beyond what the
// program holds before, against the stored text: the store benchmark's
// project at one and four times its rows. Each figure comes from a fresh
// process of this program, so that no heap left over from an earlier run
// hides what a step takes: its resident size once it is connected and holds
// what the main window holds before the step, then the peak resident size
// (the kernel's high-water mark, reset just before the step) during the
// step. Beside it, the peak of the server's command-line client reading the
// same row.
//
// Run by hand against a database server (VORPLANDO_DB_* settings, as
// tools/run gives them); the rows go into a database of their own, dropped
// at the end. Each size ends with a check that the measurement sees memory:
// 50 MB held through an open must show as 50 MB more.
#include "DatabaseBench.h"
#include "LargeProject.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"

#include "platform/Database.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "project/ProjectStore.h"
#include "project/QuoteArchive.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

using platform::Database;
using platform::Query;

constexpr int Scales[] = {1, 4};
constexpr int Repetitions = 3;
constexpr qint64 kCheckBytes = 50 * 1000 * 1000;
const QString kChild = QStringLiteral("--child");

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
qint64 statusKib(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        throw std::runtime_error("/proc/self/status is not readable");
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').front().toLongLong();
    throw std::runtime_error(std::string("/proc/self/status has no ") + field);
}

// The resident size now, with the heap's free memory given back first, so
// that what a step takes cannot hide in memory freed before it; and the
// high-water mark set to it.
qint64 startMeasuring() {
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        throw std::runtime_error("the peak cannot be reset (/proc/self/clear_refs)");
    clearRefs.close();
    return statusKib("VmRSS");
}

platform::DatabaseSettings scratchSettings(const QString& name) {
    platform::DatabaseSettings settings = benchsupport::configuredDatabase();
    settings.name = name;
    return settings;
}

// The child: `--child open|open+50MB|read|save|texts <database> <project key> <data rows>`
// ("read" reads the row as opening does, without making the grids; "texts"
// makes what a save sends, as the main window does, without sending it: the
// grids written piece by piece into nothing, the comparisons and the archive).
// Prints the resident KiB before the step and the peak during it.
int runChild(const QStringList& args) {
    const QString step = args.at(2);
    Database db(scratchSettings(args.at(3)));
    const QString key = args.at(4);
    const int dataRows = args.at(5).toInt();
    project::ProjectStore store = benchsupport::benchStore(db);
    // Connected, as the program is when it opens or saves.
    const std::optional<QString> version = store.version(key);
    if (!version)
        throw std::runtime_error("the project row is not there");
    qint64 before = 0;
    if (step == QLatin1String("save")) {
        platform::StringGrid mirror(11, 1);
        const auto grids = benchsupport::buildLargeProject(mirror, dataRows);
        before = startMeasuring();
        benchsupport::saveLikeMainWindow(store, key, *grids, mirror, *version);
    } else if (step == QLatin1String("texts")) {
        platform::StringGrid mirror(11, 1);
        const auto grids = benchsupport::buildLargeProject(mirror, dataRows);
        before = startMeasuring();
        qint64 written = 0;
        project::writeProjectGridsUtf8(project::gridsForSaving(*grids),
                                       [&](QByteArrayView piece) { written += piece.size(); });
        const QByteArray mirrorText = project::serialiseMirror(mirror).toUtf8();
        const auto archive = project::collectQuoteArchive(mirror, grids->first());
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(mirrorText.data());
        benchmark::DoNotOptimize(archive);
    } else if (step == QLatin1String("read")) {
        before = startMeasuring();
        if (!store.load(key, project::ProjectStore::Grids::AsUtf8))
            throw std::runtime_error("the project did not come back");
    } else {
        project::ProjectGrids grids(benchsupport::kLargeProjectScreen);
        platform::StringGrid mirror(11, 1);
        std::vector<char> held;
        before = startMeasuring();
        if (step == QLatin1String("open+50MB")) {
            held.resize(kCheckBytes);
            std::memset(held.data(), 1, held.size());
            benchmark::DoNotOptimize(held.data());
        }
        if (!benchsupport::openLikeMainWindow(store, key, grids, mirror) ||
            grids.count() != benchsupport::kLargeProjectGrids)
            throw std::runtime_error("the project did not come back");
    }
    std::printf("%lld %lld\n", static_cast<long long>(before),
                static_cast<long long>(statusKib("VmHWM")));
    return 0;
}

// What one child measured: the step's peak above the resident size before it.
struct Figure {
    qint64 beforeKib = 0;
    qint64 peakKib = 0;
    double addedMB() const { return static_cast<double>(peakKib - beforeKib) * 1024 / 1e6; }
};

Figure measureInChild(const QString& step, const QString& database, const QString& key,
                      int dataRows) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {kChild, step, database, key, QString::number(dataRows)});
    child.waitForFinished(-1);
    const QByteArray out = child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("the " + step.toStdString() +
                                 " child failed: " + child.readAllStandardError().toStdString());
    const QList<QByteArray> numbers = out.trimmed().split(' ');
    if (numbers.size() != 2)
        throw std::runtime_error("the child printed: " + out.toStdString());
    return {numbers[0].toLongLong(), numbers[1].toLongLong()};
}

struct Stored {
    QString key;
    int dataRows = 0;
    qint64 bytes = 0; // the stored grids and comparisons, as the row holds them
};

void run() {
    benchsupport::ScratchDatabase scratch(benchsupport::configuredDatabase(),
                                          {"plivtor_projects", "cp_data", "oa_data"});
    Database& db = scratch.db();
    std::map<int, Stored> projects;
    for (const int scale : Scales) {
        Stored& s = projects[scale];
        s.dataRows = benchsupport::kLargeProjectRows * scale;
        s.key = benchsupport::addLargeProjectRow(db);
        project::ProjectStore store = benchsupport::benchStore(db);
        {
            platform::StringGrid mirror(11, 1);
            const auto grids = benchsupport::buildLargeProject(mirror, s.dataRows);
            benchsupport::saveLikeMainWindow(store, s.key, *grids, mirror,
                                             store.version(s.key).value_or(QString()));
        }
        Query length(db);
        length << QStringLiteral("select LENGTH(grids) + LENGTH(mirror) from plivtor_projects "
                                 "where project_keyno=") +
                      s.key;
        length.open();
        s.bytes = length.field(0).toLongLong();
    }
    const QString database = scratch.settings().name;
    for (int n = 1; n <= Repetitions; ++n)
        for (const auto& [scale, s] : projects) {
            const Figure open = measureInChild(QStringLiteral("open"), database, s.key, s.dataRows);
            const Figure read = measureInChild(QStringLiteral("read"), database, s.key, s.dataRows);
            const Figure save = measureInChild(QStringLiteral("save"), database, s.key, s.dataRows);
            const Figure texts =
                measureInChild(QStringLiteral("texts"), database, s.key, s.dataRows);
            const double client =
                static_cast<double>(benchsupport::mariadbClientPeakKib(
                    scratch.settings(),
                    QStringLiteral("SELECT grids FROM plivtor_projects WHERE project_keyno=") +
                        s.key,
                    {QStringLiteral("--max-allowed-packet=1G"), QStringLiteral("--raw")})) *
                1024 / 1e6;
            const double stored = static_cast<double>(s.bytes) / 1e6;
            std::printf("repetition %d, %dx: stored %.1f MB; open +%.1f MB (ratio %.2f, from "
                        "%.1f MB; reading the row +%.1f MB); save +%.1f MB (ratio %.2f, from "
                        "%.1f MB; making its texts +%.1f MB); mariadb client reading the "
                        "grids: peak %.1f MB\n",
                        n, scale, stored, open.addedMB(), open.addedMB() / stored,
                        static_cast<double>(open.beforeKib) * 1024 / 1e6, read.addedMB(),
                        save.addedMB(), save.addedMB() / stored,
                        static_cast<double>(save.beforeKib) * 1024 / 1e6, texts.addedMB(), client);
            std::fflush(stdout);
        }
    for (const auto& [scale, s] : projects) {
        const Figure open = measureInChild(QStringLiteral("open"), database, s.key, s.dataRows);
        const Figure held =
            measureInChild(QStringLiteral("open+50MB"), database, s.key, s.dataRows);
        std::printf("check, %dx: an open holding 50 MB besides peaks %.1f MB higher\n", scale,
                    held.addedMB() - open.addedMB());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 6 && args.at(1) == kChild) {
        try {
            return runChild(args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return benchsupport::runDatabaseBenchmarks(argc, argv, "project_memory_bench", run);
}
