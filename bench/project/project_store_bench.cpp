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
#include <map>
#include <memory>
#include <string>

using namespace project::layout;
using platform::Database;
using platform::Query;
using Rules = project::ProjectGridRules;

namespace {

constexpr int GridCount = 20;
constexpr int BaseDataRows = 2000;
constexpr int Scales[] = {1, 2, 4};
constexpr int Repetitions = 5;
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
std::unique_ptr<project::ProjectGrids> buildProject(platform::StringGrid& mirror, int dataRows) {
    auto grids = std::make_unique<project::ProjectGrids>(Screen);
    platform::StringGrid& first = grids->grid_aanmaken(QStringLiteral("tab 1"));
    while (first.rowCount() < FirstDataRow + dataRows + 1)
        grids->voeg_gridrow_toe();
    int sequence = static_cast<int>(Rules::counter(first, RowSequenceCounter));
    int sub = 100000;
    mirror.setRowCount(0);
    for (int row = FirstDataRow; row + 5 <= FirstDataRow + dataRows; row += 5) {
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
    grids->forEachGrid([dataRows](platform::StringGrid& grid) {
        for (int col = FirstAttachmentCol; col < FirstAttachmentCol + AttachmentCols; ++col) {
            grid.setCell(col, RowPath,
                         QStringLiteral("/home/jan/project/tekening %1.pdf").arg(col));
            grid.setCell(col, RowDrawing, QStringLiteral("T-%1").arg(col));
            grid.setCell(col, RowDescription, QStringLiteral("tekening %1").arg(col));
            grid.setCell(col, RowFileName, QStringLiteral("tekening %1.pdf").arg(col));
            for (int row = FirstDataRow; row < FirstDataRow + dataRows; row += 5)
                if ((row / 5 + col) % 4 == 0)
                    grid.setCell(col, row, Marked);
        }
    });
    return grids;
}

// One project of the benchmark's rows, stored in the scratch database.
struct Project {
    int dataRows = 0;
    QString key;
    platform::StringGrid mirror{11, 1};
    std::unique_ptr<project::ProjectGrids> grids;
    QString storedGrids; // the grids as the store writes them
    qint64 storedBytes = 0;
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
            p.dataRows = BaseDataRows * scale;
            Query q(db);
            q << QStringLiteral("insert into plivtor_projects (contractor_keyno, project_name) "
                                "values (\"1\", \"groot\")");
            q.execute();
            p.key = QString::number(q.lastInsertId());
            p.grids = buildProject(p.mirror, p.dataRows);
            p.storedGrids = project::serialiseProjectGrids(project::gridsForSaving(*p.grids));
            p.storedBytes = p.storedGrids.toUtf8().size();
            p.version = store().version(p.key).value_or(QString());
        }
    }

    project::ProjectStore store() const {
        return project::ProjectStore(db, QStringLiteral("DEMO000001"), QStringLiteral("1"));
    }

    // The server's command-line client on the same server and database.
    QByteArray runClient(const QString& statement) const {
        return benchsupport::runMariadbClient(
            scratch.settings(), statement,
            {QStringLiteral("--max-allowed-packet=1G"), QStringLiteral("--raw")});
    }
};

Setup* setup = nullptr;

void save(const Project& p) {
    project::ProjectSave save;
    save.projectKeyno = p.key;
    save.info.project_name = QStringLiteral("groot");
    save.info.tender_date = QDate(2024, 4, 1);
    save.grids = project::serialiseProjectGrids(project::gridsForSaving(*p.grids));
    save.mirror = project::serialiseMirror(p.mirror);
    save.planning = {QDate(2024, 3, 7), QDate(2024, 3, 27), QDate(2024, 4, 1), QString()};
    save.archive = project::collectQuoteArchive(p.mirror, p.grids->first());
    save.version = p.version;
    p.version = setup->store().save(std::move(save));
}

// Opens the project as the main window does; false when it did not come back.
bool open(const Project& p) {
    const std::optional<project::StoredProject> stored = setup->store().load(p.key);
    project::ProjectGrids grids(Screen);
    project::loadStoredGrids(grids, project::parseProjectGrids(stored->grids));
    platform::StringGrid mirror(11, 1);
    project::parseMirror(stored->mirror, mirror);
    return grids.count() == GridCount && stored->grids == p.storedGrids;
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

double openProject(benchmark::State& state, const Project& p) {
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool same = open(p);
        total += benchsupport::secondsSince(timer);
        if (!same)
            state.SkipWithError("the project did not come back");
    }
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
            work.push_back({"open " + size, iterations, with(openProject)});
            work.push_back({"client read " + size, iterations, with(clientRead)});
            comparisons.push_back({"save " + size, "client store " + size});
            comparisons.push_back({"open " + size, "client read " + size});
        }
        benchsupport::runInTurns(Repetitions, work, comparisons);
        setup = nullptr;
    });
}
