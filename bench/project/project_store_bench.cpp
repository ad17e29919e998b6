// What saving and opening a large project costs against the database server:
// 20 document tabs of 2,000 rows with 40 attachment columns each, with request
// e-mails and comparisons, and the same at twice and four times the rows.
// Beside it, what the server's own command-line client needs to store and
// read the same bytes, so that the store's own share can be read off: the
// ratio of the two is printed for every repetition.
//
// Needs a database server (VORPLANDO_DB_HOST and the other VORPLANDO_DB_*
// settings, as tools/run or tools/test give them); the tables are made in a
// database of its own, next to the configured one, and dropped at the end.
#include "DatabaseBench.h"
#include "LargeProject.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"

#include "platform/Database.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "project/ProjectStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using platform::Database;

namespace {

constexpr int Scales[] = {1, 2, 4};
constexpr int Repetitions = 5;
constexpr int kOpensPerRepetition = 4;

QByteArray checksum(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One project of the benchmark's rows, stored in the scratch database.
struct Project {
    int dataRows = 0;
    QString key;
    platform::StringGrid mirror{11, 1};
    std::unique_ptr<project::ProjectGrids> grids;
    QString storedGrids; // the grids as the store writes them
    qint64 storedBytes = 0;
    QByteArray checksum; // of the grids' stored bytes
    // The stored row's version as this benchmark last saved it: each save
    // checks it, as the main window's saves do.
    mutable QString version;
};

// The server, a database of the benchmark's own, and a project per size.
struct Setup {
    benchsupport::ScratchDatabase scratch{benchsupport::configuredDatabase(),
                                          {"plivtor_projects", "cp_data", "oa_data"}};
    Database& db = scratch.db();
    std::map<int, Project> projects; // by scale

    Setup() {
        for (const int scale : Scales) {
            Project& p = projects[scale];
            p.dataRows = benchsupport::kLargeProjectRows * scale;
            p.key = benchsupport::addLargeProjectRow(db);
            p.grids = benchsupport::buildLargeProject(p.mirror, p.dataRows);
            p.storedGrids = project::serialiseProjectGrids(project::gridsForSaving(*p.grids));
            const QByteArray bytes = p.storedGrids.toUtf8();
            p.storedBytes = bytes.size();
            p.checksum = checksum(bytes);
            // Stored once already, so that opening finds it also when the
            // saves are filtered out.
            project::ProjectStore projects = store();
            p.version = benchsupport::saveLikeMainWindow(
                projects, p.key, *p.grids, p.mirror, projects.version(p.key).value_or(QString()));
        }
    }

    project::ProjectStore store() const { return benchsupport::benchStore(db); }

    // The server's command-line client on the same server and database.
    QByteArray runClient(const QString& statement) const {
        return benchsupport::runMariadbClient(
            scratch.settings(), statement,
            {QStringLiteral("--max-allowed-packet=1G"), QStringLiteral("--raw")});
    }
};

Setup* setup = nullptr;

void save(const Project& p) {
    project::ProjectStore store = setup->store();
    p.version = benchsupport::saveLikeMainWindow(store, p.key, *p.grids, p.mirror, p.version);
}

double saveProject(benchmark::State& state, const Project& p) {
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        save(p);
        total += benchsupport::secondsSince(timer);
    }
    state.counters["MB"] = static_cast<double>(p.storedBytes) / 1e6;
    return total;
}

// The grids made ready for saving, without the database: what of a save grows
// with the project on our side alone.
double serialiseProject(benchmark::State& state, const Project& p) {
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray bytes =
            project::serialiseProjectGridsUtf8(project::gridsForSaving(*p.grids));
        total += benchsupport::secondsSince(timer);
        benchmark::DoNotOptimize(bytes.size());
    }
    return total;
}

const QString kOpenChild = QStringLiteral("--open");

// The child that opens: `--open <database> <project key> <times> <checksum>`.
// It holds what the main window holds when it opens a project: its
// connection and the project it had open before, which goes as the next one
// comes. It prints the seconds of each open, and fails when the last one did
// not give back the stored grids.
int runOpenChild(const QStringList& args) {
    platform::DatabaseSettings settings = benchsupport::configuredDatabase();
    settings.name = args.at(2);
    Database db(settings);
    project::ProjectStore store = benchsupport::benchStore(db);
    const int times = args.at(4).toInt();
    std::unique_ptr<project::ProjectGrids> grids;
    for (int n = 0; n < times; ++n) {
        grids.reset();
        grids = std::make_unique<project::ProjectGrids>(benchsupport::kLargeProjectScreen);
        platform::StringGrid mirror(11, 1);
        QElapsedTimer timer;
        timer.start();
        const bool found = benchsupport::openLikeMainWindow(store, args.at(3), *grids, mirror);
        const double seconds = benchsupport::secondsSince(timer);
        if (!found)
            throw std::runtime_error("the project was not found");
        std::printf("%.9f\n", seconds);
    }
    if (checksum(project::serialiseProjectGridsUtf8(project::gridsForSaving(*grids))) !=
        args.at(5).toLatin1())
        throw std::runtime_error("the project did not come back");
    return 0;
}

// Opening is timed in a process of its own: this one holds the three sizes of
// the project, built for saving, and their stored texts, and a heap that full
// is not what the main window opens a project with. The first open of each
// repetition is the first of a freshly started program.
double openProject(benchmark::State& state, const Project& p) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {kOpenChild, setup->scratch.settings().name, p.key,
                 QString::number(state.max_iterations), QString::fromLatin1(p.checksum)});
    child.waitForFinished(-1);
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        lines.size() != state.max_iterations) {
        state.SkipWithError(("the opening child failed: " +
                             child.readAllStandardError().toStdString())
                                .c_str());
        for (auto _ : state) {
        }
        return 0;
    }
    double total = 0;
    qsizetype n = 0;
    for (auto _ : state)
        total += lines.at(n++).toDouble();
    state.counters["MB"] = static_cast<double>(p.storedBytes) / 1e6;
    return total;
}

double clientStore(benchmark::State& state, const Project& p) {
    const QString statement = QStringLiteral("UPDATE plivtor_projects SET grids=") +
                              Database::quote(p.storedGrids) +
                              QStringLiteral(" WHERE project_keyno=") + p.key;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        setup->runClient(statement);
        total += benchsupport::secondsSince(timer);
    }
    return total;
}

double clientRead(benchmark::State& state, const Project& p) {
    const QString statement =
        QStringLiteral("SELECT grids FROM plivtor_projects WHERE project_keyno=") + p.key;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray output = setup->runClient(statement);
        total += benchsupport::secondsSince(timer);
        // The text and the client's line feed after it.
        if (output.size() != p.storedBytes + 1)
            state.SkipWithError("the client read other bytes");
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 6 && args.at(1) == kOpenChild) {
        try {
            return runOpenChild(args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return benchsupport::runDatabaseBenchmarks(argc, argv, "project_store_bench", [] {
        Setup s;
        setup = &s;
        std::vector<benchsupport::TimedWork> work;
        std::vector<benchsupport::Comparison> comparisons;
        for (const auto& [scale, p] : s.projects) {
            const std::string size = std::to_string(scale) + "x";
            const int iterations = scale == 1 ? 5 : 3;
            const auto with = [&p = p](double (*f)(benchmark::State&, const Project&)) {
                return [f, &p](benchmark::State& state) {
                    return f(state, p);
                };
            };
            work.push_back({"save " + size, iterations, with(saveProject)});
            work.push_back({"client store " + size, iterations, with(clientStore)});
            // As many opens at every size, so that the first of a fresh
            // process weighs alike in each size's mean.
            work.push_back({"open " + size, kOpensPerRepetition, with(openProject)});
            work.push_back({"client read " + size, iterations, with(clientRead)});
            work.push_back({"serialise " + size, iterations, with(serialiseProject)});
            comparisons.push_back({"save " + size, "client store " + size});
            comparisons.push_back({"open " + size, "client read " + size});
        }
        // Whether our part grows with the project and no faster: the largest
        // size against the smallest (linear is the ratio of their sizes).
        comparisons.push_back({"save 4x", "save 1x"});
        comparisons.push_back({"open 4x", "open 1x"});
        comparisons.push_back({"serialise 4x", "serialise 1x"});
        benchsupport::runInTurns(Repetitions, work, comparisons);
        setup = nullptr;
    });
}
