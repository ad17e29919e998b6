// What saving and opening a large project costs against the database server:
// 20 document tabs of 2,000 rows with 40 attachment columns each, with request
// e-mails and comparisons, and the same at twice and four times the rows.
// Every save writes bytes the row does not hold yet, so that the server
// stores the text each time, and every step checks what the row holds.
// Beside it, two yardsticks that store and read the same bytes: the server's
// own command-line client (a process start and an escaped statement each
// time) and the MariaDB C API on a connection that is already open, running
// a prepared UPDATE and SELECT of the text alone; its reads, like our opens,
// in a process of its own after one untimed read. The ratio to each is
// printed for every repetition, and the first open of a freshly started
// program beside the client.
//
// Needs a database server (VORPLANDO_DB_HOST and the other VORPLANDO_DB_*
// settings, as tools/run or tools/test give them); the tables are made in a
// database of its own, next to the configured one, and dropped at the end.
#include "DatabaseBench.h"
#include "LargeProject.h"
#include "MariadbCApi.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"

#include "platform/Database.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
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
// fresh process, where it is timed, weighs alike in each size's mean.
constexpr int kStepsPerChild = 4;

QByteArray checksum(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Gives the project bytes of its own: one work package's name carries the
// mark, so that every save or write stores something the row did not hold.
void mark(project::ProjectGrids& grids, const QString& text) {
    namespace layout = project::layout;
    grids.first().setCell(layout::ColName, layout::FirstDataRow,
                          QStringLiteral("werkpakket ") + text);
}

QByteArray gridsBytes(const project::ProjectGrids& grids) {
    return project::serialiseProjectGridsUtf8(project::gridsForSaving(grids));
}

// What the row holds now, by the server's own count.
struct Stored {
    qint64 bytes = 0;
    QByteArray checksum;
};
Stored storedGrids(Database& db, const QString& key) {
    platform::Query q(db);
    q << QStringLiteral("select LENGTH(grids), SHA2(grids, 256) from plivtor_projects where "
                        "project_keyno=") +
             key;
    q.open();
    if (q.isEmpty())
        throw std::runtime_error("the project row is gone");
    return {q.field(0).toLongLong(), q.field(1).toLatin1()};
}

// One project of the benchmark's rows, stored in the scratch database.
struct Project {
    int dataRows = 0;
    QString key;
    QByteArray keyBytes;
    // Two versions of the grids as the store writes them, which the
    // yardsticks write in turns, and the client's statements for them.
    QByteArray variants[2];
    QByteArray clientStatements[2];
    int writes = 0; // of the yardsticks, so that each writes the other version
    qint64 storedBytes = 0;
};

// The server, a database of the benchmark's own, and a project per size.
struct Setup {
    benchsupport::ScratchDatabase scratch{benchsupport::configuredDatabase(),
                                          {"plivtor_projects", "cp_data", "oa_data"}};
    Database& db = scratch.db();
    std::map<int, Project> projects; // by scale
    std::unique_ptr<benchsupport::PreparedTextRow> capi;

    Setup() {
        for (const int scale : Scales) {
            Project& p = projects[scale];
            p.dataRows = benchsupport::kLargeProjectRows * scale;
            p.key = benchsupport::addLargeProjectRow(db);
            p.keyBytes = p.key.toLatin1();
            platform::StringGrid mirror(11, 1);
            const auto grids = benchsupport::buildLargeProject(mirror, p.dataRows);
            for (int v = 0; v < 2; ++v) {
                mark(*grids, v == 0 ? QStringLiteral("(A)") : QStringLiteral("(B)"));
                p.variants[v] = gridsBytes(*grids);
                p.clientStatements[v] = (QStringLiteral("UPDATE plivtor_projects SET grids=") +
                                         Database::quote(QString::fromUtf8(p.variants[v])) +
                                         QStringLiteral(" WHERE project_keyno=") + p.key)
                                            .toUtf8();
            }
            p.storedBytes = p.variants[0].size();
            // Stored once already, so that opening finds it also when the
            // saves are filtered out.
            project::ProjectStore projects = store();
            benchsupport::saveLikeMainWindow(projects, p.key, *grids, mirror,
                                             projects.version(p.key).value_or(QString()));
        }
        capi = std::make_unique<benchsupport::PreparedTextRow>(
            scratch.settings(), QStringLiteral("plivtor_projects"), QStringLiteral("grids"),
            QStringLiteral("project_keyno"));
    }

    project::ProjectStore store() const { return benchsupport::benchStore(db); }

    // The server's command-line client on the same server and database.
    QByteArray runClient(const QByteArray& statement) const {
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
// stored texts of every size for the yardsticks, a heap that full is not
// what the main window works in. The first step of each child is the first
// of a freshly started program.

const QString kChild = QStringLiteral("--child");

// The child: `--child open|first-open|capi-read|save|serialise <database> <project key>
// <data rows> <times>`; prints the seconds of each step.
// - open: lets the project it had open go before each open, as the main
//   window does, and checks the last one gives back the bytes the row holds;
//   the first open of the process goes untimed, as it is timed on its own
//   beside the client, and the C API yardstick reads in a process that has
//   read before;
// - first-open: the same, with the first open of the process timed;
// - capi-read: the C API yardstick's read in the same conditions as open:
//   a process of its own, with a connection of its own to the server, whose
//   first read goes untimed. The server serves each connection with a thread
//   of its own, and how fast a thread hands over a row of megabytes depends
//   on what it did before: a thread that last served rows larger than the
//   project faults in a fresh buffer for every row. The same kind of thread
//   serves both reads;
// - save: builds the project, then saves it, each time with a new mark and
//   checking the version the save before left, and checks the row holds the
//   bytes of the last save; the first save goes untimed, as the C API
//   yardstick writes on a connection that has written before, while a first
//   save in a fresh process pays once for what the driver sets up;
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
    const auto timed = [](const auto& step) {
        QElapsedTimer timer;
        timer.start();
        step();
        std::printf("%.9f\n", benchsupport::secondsSince(timer));
    };

    if (what == QLatin1String("open") || what == QLatin1String("first-open")) {
        std::unique_ptr<project::ProjectGrids> grids;
        const int untimed = what == QLatin1String("open") ? 1 : 0;
        for (int n = 0; n < untimed + times; ++n) {
            grids.reset();
            grids = std::make_unique<project::ProjectGrids>(benchsupport::kLargeProjectScreen);
            platform::StringGrid mirror(11, 1);
            const auto open = [&] {
                if (!benchsupport::openLikeMainWindow(store, key, *grids, mirror))
                    throw std::runtime_error("the project was not found");
            };
            if (n < untimed)
                open();
            else
                timed(open);
        }
        if (checksum(gridsBytes(*grids)) != storedGrids(db, key).checksum)
            throw std::runtime_error("the project did not come back");
        return 0;
    }

    if (what == QLatin1String("capi-read")) {
        benchsupport::PreparedTextRow capi(settings, QStringLiteral("plivtor_projects"),
                                           QStringLiteral("grids"),
                                           QStringLiteral("project_keyno"));
        const QByteArray keyBytes = key.toLatin1();
        QByteArray last = capi.read(keyBytes);
        for (int n = 0; n < times; ++n)
            timed([&] { last = capi.read(keyBytes); });
        if (checksum(last) != storedGrids(db, key).checksum)
            throw std::runtime_error("the yardstick read other bytes");
        return 0;
    }

    platform::StringGrid mirror(11, 1);
    const auto grids = benchsupport::buildLargeProject(mirror, dataRows);
    if (what == QLatin1String("serialise")) {
        for (int n = 0; n < times; ++n)
            timed([&] {
                // As a save writes them: piece by piece, each sent on.
                qsizetype bytes = 0;
                project::writeProjectGridsUtf8(
                    project::gridsForSaving(*grids),
                    [&bytes](QByteArrayView piece) { bytes += piece.size(); });
                benchmark::DoNotOptimize(bytes);
            });
        return 0;
    }
    QString version = store.version(key).value_or(QString());
    const QString process = QString::number(QCoreApplication::applicationPid());
    for (int n = 0; n <= times; ++n) {
        mark(*grids, QStringLiteral("opslag %1.%2").arg(process).arg(n));
        const auto save = [&] {
            version = benchsupport::saveLikeMainWindow(store, key, *grids, mirror, version);
        };
        if (n == 0)
            save();
        else
            timed(save);
    }
    if (storedGrids(db, key).checksum != checksum(gridsBytes(*grids)))
        throw std::runtime_error("the row does not hold the saved grids");
    return 0;
}

// Runs the step `what` in a child, as many times as the benchmark's
// iterations, and gives the child's seconds to them.
double inOwnProcess(benchmark::State& state, const QString& what, const Project& p) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {kChild, what, setup->scratch.settings().name, p.key, QString::number(p.dataRows),
                 QString::number(state.max_iterations)});
    child.waitForFinished(-1);
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        lines.size() != state.max_iterations) {
        state.SkipWithError(("the " + what.toStdString() +
                             " child failed: " + child.readAllStandardError().toStdString())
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

double firstOpen(benchmark::State& state, const Project& p) {
    return inOwnProcess(state, QStringLiteral("first-open"), p);
}

double saveProject(benchmark::State& state, const Project& p) {
    return inOwnProcess(state, QStringLiteral("save"), p);
}

double serialiseProject(benchmark::State& state, const Project& p) {
    return inOwnProcess(state, QStringLiteral("serialise"), p);
}

// The yardsticks' writes: each the version of the two that the row does not
// hold, checked afterwards by the server's count.
template <typename Write> double yardstickWrites(benchmark::State& state, Project& p, Write write) {
    double total = 0;
    int last = 0;
    for (auto _ : state) {
        last = p.writes++ % 2;
        QElapsedTimer timer;
        timer.start();
        write(last);
        total += benchsupport::secondsSince(timer);
    }
    if (storedGrids(setup->db, p.key).checksum != checksum(p.variants[last]))
        state.SkipWithError("the row does not hold what was written");
    return total;
}

double clientStore(benchmark::State& state, Project& p) {
    return yardstickWrites(state, p, [&p](int v) { setup->runClient(p.clientStatements[v]); });
}

double capiWrite(benchmark::State& state, Project& p) {
    return yardstickWrites(state, p, [&p, &state](int v) {
        if (setup->capi->write(p.keyBytes, p.variants[v]) != 1)
            state.SkipWithError("the C API changed no row");
    });
}

// The yardsticks' reads of whatever the row holds now.
template <typename Read> double yardstickReads(benchmark::State& state, Project& p, Read read) {
    const Stored stored = storedGrids(setup->db, p.key);
    double total = 0;
    QByteArray last;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        last = read();
        total += benchsupport::secondsSince(timer);
        if (last.size() != stored.bytes)
            state.SkipWithError("the yardstick read other bytes");
    }
    if (checksum(last) != stored.checksum)
        state.SkipWithError("the yardstick read other bytes");
    return total;
}

double clientRead(benchmark::State& state, Project& p) {
    const QByteArray statement =
        (QStringLiteral("SELECT grids FROM plivtor_projects WHERE project_keyno=") + p.key)
            .toUtf8();
    return yardstickReads(state, p, [&statement] {
        QByteArray output = setup->runClient(statement);
        output.chop(1); // the client's line feed after the text
        return output;
    });
}

double capiRead(benchmark::State& state, const Project& p) {
    return inOwnProcess(state, QStringLiteral("capi-read"), p);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 7 && args.at(1) == kChild) {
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
        for (auto& [scale, p] : s.projects) {
            const std::string size = std::to_string(scale) + "x";
            const int iterations = scale == 1 ? 5 : 3;
            const auto with = [&p = p](double (*f)(benchmark::State&, const Project&)) {
                return [f, &p](benchmark::State& state) {
                    return f(state, p);
                };
            };
            const auto writing = [&p = p](double (*f)(benchmark::State&, Project&)) {
                return [f, &p](benchmark::State& state) {
                    return f(state, p);
                };
            };
            work.push_back({"save " + size, kStepsPerChild, with(saveProject)});
            work.push_back({"client store " + size, iterations, writing(clientStore)});
            work.push_back({"C API store " + size, iterations, writing(capiWrite)});
            work.push_back({"open " + size, kStepsPerChild, with(openProject)});
            // One open in a child of its own: the first of a freshly started
            // program.
            work.push_back({"first open " + size, 1, with(firstOpen)});
            work.push_back({"client read " + size, iterations, writing(clientRead)});
            work.push_back({"C API read " + size, kStepsPerChild, with(capiRead)});
            work.push_back({"serialise " + size, kStepsPerChild, with(serialiseProject)});
            comparisons.push_back({"save " + size, "client store " + size});
            comparisons.push_back({"save " + size, "C API store " + size});
            comparisons.push_back({"open " + size, "client read " + size});
            comparisons.push_back({"open " + size, "C API read " + size});
            comparisons.push_back({"first open " + size, "client read " + size});
        }
        benchsupport::runInTurns(Repetitions, work, comparisons);
        setup = nullptr;
    });
}
