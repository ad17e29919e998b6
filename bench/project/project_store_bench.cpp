// What saving and opening a large project costs against the database server:
// 20 document tabs of 2,000 rows with 40 attachment columns each, with request
// e-mails and comparisons. Beside it, what the server's own command-line
// client needs to store and read the same bytes, so that the store's own
// share can be read off: the ratio of the two is printed at the end.
//
// Needs a database server (VORPLANDO_DB_HOST and the other VORPLANDO_DB_*
// settings, as tools/run or tools/test give them); the tables are made in a
// database of its own, next to the configured one, and dropped at the end.
#include "DatabaseBench.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"

#include "platform/Database.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "project/ProjectStore.h"
#include "project/QuoteArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

using namespace project::layout;
using platform::Database;
using platform::Query;
using Rules = project::ProjectGridRules;

namespace {

constexpr int GridCount = 20;
constexpr int DataRows = 2000;
constexpr int AttachmentCols = 40;
// 19 fixed columns and 40 attachment columns: ceil((w - 256) / 64) + 20 = 59.
const QSize Screen(256 + 39 * 64, 1080);

const QString kMailText = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Geachte heer, mevrouw,\\par\\par "
    "Hierbij verzoeken wij u een prijsopgave te doen voor het werk in de bijlagen. De stukken "
    "kunt u downloaden via de link in deze mail.\\par\\par Met vriendelijke groet,\\par Jan "
    "Jansen\\par Demo Bouw B.V.\\par }");

// Work packages of five rows (the package, two subcontractors, each with
// one e-mail row) until the grid has 2,000 data rows, and a comparison per
// work package.
std::unique_ptr<project::ProjectGrids> buildProject(platform::StringGrid& mirror) {
    auto grids = std::make_unique<project::ProjectGrids>(Screen);
    platform::StringGrid& first = grids->grid_aanmaken(QStringLiteral("tab 1"));
    while (first.rowCount() < FirstDataRow + DataRows + 1)
        grids->voeg_gridrow_toe();
    int sequence = static_cast<int>(Rules::counter(first, RowSequenceCounter));
    int sub = 100000;
    mirror.setRowCount(0);
    for (int row = FirstDataRow; row + 5 <= FirstDataRow + DataRows; row += 5) {
        const QString group = first.cell(ColGroup, row);
        const QString code = QStringLiteral("%1.%2.00")
                                 .arg(row / 100 % 100, 2, 10, QLatin1Char('0'))
                                 .arg(row % 100, 2, 10, QLatin1Char('0'));
        first.setCell(ColWpCode, row, code);
        first.setCell(ColName, row, QStringLiteral("werkpakket %1").arg(row));
        QString ranking;
        for (int s = 0; s < 2; ++s) {
            const QString subCode = QStringLiteral("e%1").arg(++sub);
            const int subRow = row + 1 + 2 * s;
            for (int r : {subRow, subRow + 1}) {
                first.setCell(ColGroup, r, group);
                first.setCell(ColSequence, r, QString::number(++sequence));
            }
            first.setCell(ColCode, subRow, subCode);
            first.setCell(ColAddressee, subRow, QStringLiteral("Piet#030-1234567#piet@x.nl#"));
            first.setCell(ColName, subRow,
                          QStringLiteral("      onderaannemer %1 - Delft").arg(sub));
            first.setCell(ColQuote, subRow, QStringLiteral("wel"));
            first.setCell(ColWpCode, subRow, QStringLiteral("4-3-2024"));
            first.setCell(ColAddressKey, subRow, code + subCode);
            first.setCell(ColCode, subRow + 1, QStringLiteral("abv") + subCode);
            first.setCell(ColAttachments, subRow + 1, QStringLiteral(",1-10,1-11,2-10,"));
            first.setCell(ColName, subRow + 1, QStringLiteral("               aanvraag"));
            first.setCell(ColMailText, subRow + 1, kMailText);
            ranking += QStringLiteral("%1^onderaannemer %2^%3^0^0 ^%4^100^95^90^~")
                           .arg(s + 1)
                           .arg(sub)
                           .arg(12500 + 100 * s)
                           .arg(subCode);
        }
        const int m = mirror.rowCount();
        mirror.setRowCount(m + 1);
        mirror.setCell(0, m, code);
        mirror.setCell(1, m, QStringLiteral("werkpakket %1").arg(row));
        mirror.setCell(2, m, QStringLiteral("Jan Jansen"));
        mirror.setCell(3, m, QStringLiteral("14^0^onderaannemer~14^1^e1~15^3^12.500~"));
        mirror.setCell(5, m, ranking);
    }
    first.setCell(1, RowSequenceCounter, QString::number(sequence));
    for (int g = 2; g <= GridCount; ++g)
        grids->grid_aanmaken(QStringLiteral("tab %1").arg(g));
    grids->forEachGrid([](platform::StringGrid& grid) {
        for (int col = FirstAttachmentCol; col < FirstAttachmentCol + AttachmentCols; ++col) {
            grid.setCell(col, RowPath,
                         QStringLiteral("/home/jan/project/tekening %1.pdf").arg(col));
            grid.setCell(col, RowDrawing, QStringLiteral("T-%1").arg(col));
            grid.setCell(col, RowDescription, QStringLiteral("tekening %1").arg(col));
            grid.setCell(col, RowFileName, QStringLiteral("tekening %1.pdf").arg(col));
            for (int row = FirstDataRow; row < FirstDataRow + DataRows; row += 5)
                if ((row / 5 + col) % 4 == 0)
                    grid.setCell(col, row, Marked);
        }
    });
    return grids;
}

// The server, a database of the benchmark's own, and the project in it.
struct Setup {
    benchsupport::ScratchDatabase scratch{benchsupport::configuredDatabase(),
                                          {"plivtor_projects", "cp_data", "oa_data"}};
    Database& db = scratch.db();
    QString key;
    platform::StringGrid mirror{11, 1};
    std::unique_ptr<project::ProjectGrids> grids;
    QString storedGrids; // the grids as the store writes them

    Setup() {
        Query q(db);
        q << QStringLiteral("insert into plivtor_projects (contractor_keyno, project_name) "
                            "values (\"1\", \"groot\")");
        q.execute();
        key = QString::number(q.lastInsertId());
        grids = buildProject(mirror);
        storedGrids = project::serialiseProjectGrids(project::gridsForSaving(*grids));
    }

    project::ProjectStore store() const {
        return project::ProjectStore(db, QStringLiteral("DEMO000001"), QStringLiteral("1"));
    }

    // The server's command-line client on the same server and database.
    QByteArray runClient(const QString& statement) const {
        return benchsupport::runMariadbClient(
            scratch.settings(), statement,
            {QStringLiteral("--max-allowed-packet=256M"), QStringLiteral("--raw")});
    }
};

Setup* setup = nullptr;
benchsupport::MeanSeconds seconds;

void record(benchmark::State& state, const char* name, double total) {
    seconds.record(state, name, total);
    state.counters["MB"] = setup->storedGrids.toUtf8().size() / 1e6;
}

void saveProject(benchmark::State& state) {
    project::ProjectStore store = setup->store();
    QString version = store.version(setup->key).value_or(QString());
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        project::ProjectSave save;
        save.projectKeyno = setup->key;
        save.info.project_name = QStringLiteral("groot");
        save.info.tender_date = QDate(2024, 4, 1);
        save.grids = project::serialiseProjectGrids(project::gridsForSaving(*setup->grids));
        save.mirror = project::serialiseMirror(setup->mirror);
        save.planning = {QDate(2024, 3, 7), QDate(2024, 3, 27), QDate(2024, 4, 1), QString()};
        save.archive = project::collectQuoteArchive(setup->mirror, setup->grids->first());
        save.version = version;
        version = store.save(save);
        total += benchsupport::secondsSince(timer);
    }
    record(state, "save", total);
}

void openProject(benchmark::State& state) {
    project::ProjectStore store = setup->store();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<project::StoredProject> stored = store.load(setup->key);
        project::ProjectGrids grids(Screen);
        project::loadStoredGrids(grids, project::parseProjectGrids(stored->grids));
        platform::StringGrid mirror(11, 1);
        project::parseMirror(stored->mirror, mirror);
        total += benchsupport::secondsSince(timer);
        if (grids.count() != GridCount || stored->grids != setup->storedGrids)
            state.SkipWithError("the project did not come back");
    }
    record(state, "open", total);
}

void clientStore(benchmark::State& state) {
    const QString statement = QStringLiteral("UPDATE plivtor_projects SET grids=") +
                              Database::quote(setup->storedGrids) +
                              QStringLiteral(" WHERE project_keyno=") + setup->key;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        setup->runClient(statement);
        total += benchsupport::secondsSince(timer);
    }
    record(state, "client store", total);
}

void clientRead(benchmark::State& state) {
    const QString statement =
        QStringLiteral("SELECT grids FROM plivtor_projects WHERE project_keyno=") + setup->key;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray output = setup->runClient(statement);
        total += benchsupport::secondsSince(timer);
        // The text and the client's line feed after it.
        if (output.size() != setup->storedGrids.toUtf8().size() + 1)
            state.SkipWithError("the client read other bytes");
    }
    record(state, "client read", total);
}

} // namespace

BENCHMARK(saveProject)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(clientStore)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(openProject)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(clientRead)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return benchsupport::runDatabaseBenchmarks(argc, argv, "project_store_bench", [] {
        Setup s;
        setup = &s;
        benchmark::RunSpecifiedBenchmarks();
        setup = nullptr;
        const auto ratio = [](const char* ours, const char* theirs) {
            if (seconds.comparable(ours, theirs))
                std::printf("%-5s %8.1f ms, the mariadb client %8.1f ms for the same bytes: "
                            "ratio %.2f\n",
                            ours, seconds.at(ours) * 1e3, seconds.at(theirs) * 1e3,
                            seconds.ratio(ours, theirs));
        };
        ratio("save", "client store");
        ratio("open", "client read");
    });
}
