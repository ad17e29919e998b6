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
// As many of our steps at every size in each child, so that the first of a
// fresh process weighs alike in each size's mean.
constexpr int kStepsPerChild = 4;

QByteArray checksum(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One project of the benchmark's rows, stored in the scratch database.
struct Project {
    int dataRows = 0;
    QString key;
    QString storedGrids; // the grids as the store writes them
    qint64 storedBytes = 0;
    QByteArray checksum; // of the grids' stored bytes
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
            platform::StringGrid mirror(11, 1);
            const auto grids = benchsupport::buildLargeProject(mirror, p.dataRows);
            p.storedGrids = project::serialiseProjectGrids(project::gridsForSaving(*grids));
            const QByteArray bytes = p.storedGrids.toUtf8();
            p.storedBytes = bytes.size();
            p.checksum = checksum(bytes);
            // Stored once already, so that opening finds it also when the
            // saves are filtered out.
            project::ProjectStore projects = store();
            benchsupport::saveLikeMainWindow(projects, p.key, *grids, mirror,
                                             projects.version(p.key).value_or(QString()));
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

// --- what the program does, each in a process of its own -------------------
//
// Saving and opening are timed in a child process that holds what the main
// window holds: its connection and one project. This process holds the
// stored texts of every size for the client, and a heap that full is not
// what the main window works in: opening here cost 1.3-1.6x the client at 4x
// and grew 6x from 1x. The first step of each repetition is the first of a
// freshly started program.

const QString kChild = QStringLiteral("--child");

// The child: `--child open|save|serialise <database> <project key> <data rows>
// <times> <checksum>`; prints the seconds of each step.
// - open: lets the project it had open go before each open, as the main
//   window does, and checks the last one gives back the stored bytes;
// - save: builds the project, then saves it, each save checking the version
//   the one before left, and checks the row holds the stored bytes;
// - serialise: builds the project, then writes the bytes a save sends, piece
//   by piece as a save does, without the database: what of a save grows with
//   the project on our side alone.
int runChild(const QStringList& args) {
    const QString what = args.at(2);
    platform::DatabaseSettings settings = benchsupport::configuredDatabase();
    settings.name = args.at(3);
    Database db(settings);
    project::ProjectStore store = benchsupport::benchStore(db);
    const QString key = args.at(4);
    const int dataRows = args.at(5).toInt();
    const int times = args.at(6).toInt();
    const QByteArray expected = args.at(7).toLatin1();
    const auto timed = [](const auto& step) {
        QElapsedTimer timer;
        timer.start();
        step();
        std::printf("%.9f\n", benchsupport::secondsSince(timer));
    };

    if (what == QLatin1String("open")) {
        std::unique_ptr<project::ProjectGrids> grids;
        for (int n = 0; n < times; ++n) {
            grids.reset();
            grids = std::make_unique<project::ProjectGrids>(benchsupport::kLargeProjectScreen);
            platform::StringGrid mirror(11, 1);
            timed([&] {
                if (!benchsupport::openLikeMainWindow(store, key, *grids, mirror))
                    throw std::runtime_error("the project was not found");
            });
        }
        if (checksum(project::serialiseProjectGridsUtf8(project::gridsForSaving(*grids))) !=
            expected)
            throw std::runtime_error("the project did not come back");
        return 0;
    }

    platform::StringGrid mirror(11, 1);
    const auto grids = benchsupport::buildLargeProject(mirror, dataRows);
    if (what == QLatin1String("serialise")) {
        for (int n = 0; n < times; ++n)
            timed([&] {
                // As a save writes them: piece by piece, each sent on.
                qsizetype bytes = 0;
                project::writeProjectGridsUtf8(project::gridsForSaving(*grids),
                                               [&bytes](QByteArrayView piece) {
                                                   bytes += piece.size();
                                               });
                benchmark::DoNotOptimize(bytes);
            });
        return 0;
    }
    QString version = store.version(key).value_or(QString());
    for (int n = 0; n < times; ++n)
        timed([&] {
            version = benchsupport::saveLikeMainWindow(store, key, *grids, mirror, version);
        });
    platform::Query stored(db);
    stored << QStringLiteral("select SHA2(grids, 256) from plivtor_projects where project_keyno=") +
                  key;
    stored.open();
    if (stored.field(0).toLatin1() != expected)
        throw std::runtime_error("the row does not hold the saved grids");
    return 0;
}

// Runs the step `what` in a child, as many times as the benchmark's
// iterations, and gives the child's seconds to them.
double inOwnProcess(benchmark::State& state, const QString& what, const Project& p) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {kChild, what, setup->scratch.settings().name, p.key,
                 QString::number(p.dataRows), QString::number(state.max_iterations),
                 QString::fromLatin1(p.checksum)});
    child.waitForFinished(-1);
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        lines.size() != state.max_iterations) {
        state.SkipWithError(("the " + what.toStdString() + " child failed: " +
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

double openProject(benchmark::State& state, const Project& p) {
    return inOwnProcess(state, QStringLiteral("open"), p);
}

double saveProject(benchmark::State& state, const Project& p) {
    return inOwnProcess(state, QStringLiteral("save"), p);
}

double serialiseProject(benchmark::State& state, const Project& p) {
    return inOwnProcess(state, QStringLiteral("serialise"), p);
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
    if (args.size() == 8 && args.at(1) == kChild) {
        try {
            return runChild(args);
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
            work.push_back({"save " + size, kStepsPerChild, with(saveProject)});
            work.push_back({"client store " + size, iterations, with(clientStore)});
            work.push_back({"open " + size, kStepsPerChild, with(openProject)});
            work.push_back({"client read " + size, iterations, with(clientRead)});
            work.push_back({"serialise " + size, kStepsPerChild, with(serialiseProject)});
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
