// What filling the quote overview costs for a large project: 200 work
// packages of 10 subcontractors each, every work package with a stored
// comparison, over 300 subcontractors of the address book with the company's
// judgements and archived quotes. Beside it, the server's own command-line
// client reading the same rows, so that the overview's own share can be read
// off. The two run in turns, five repetitions each, so that a busy machine
// weighs on both alike; the ratio of every repetition is printed at the end.
// The number of statements is fixed, whatever the number of rows.
//
// Needs a database server (VORPLANDO_DB_HOST and the other VORPLANDO_DB_*
// settings, as tools/run or tools/test give them); the tables are made in a
// database of its own, next to the configured one, and dropped at the end.
#include "DatabaseBench.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"

#include "comparison/overview/QuoteOverview.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using platform::Database;

namespace {

constexpr int WorkPackages = 200;
constexpr int PerPackage = 10;
constexpr int Subcontractors = 300;
const QString Own = QStringLiteral("DEMO000001");

QString subId(int n) {
    return QStringLiteral("S%1").arg(n, 8, 10, QLatin1Char('0'));
}

QString code(int wp) {
    return QStringLiteral("%1.%2.00").arg(10 + wp / 100).arg(wp % 100, 2, 10, QLatin1Char('0'));
}

struct Setup {
    benchsupport::ScratchDatabase scratch{
        benchsupport::configuredDatabase(),
        {"oa_data", "murvelin_onderaannemers", "murvelin_contractor_subcontractor",
         "murvelin_subcontractor_ratings_by_contractors", "murvelin_onderaannemermemos"}};
    Database& db = scratch.db();
    core::Session session;
    std::unique_ptr<project::OpenProject> project;
    QStringList statements; // what the overview reads, for the client

    Setup() {
        fillDatabase();
        fillProject();
    }

    void fillDatabase() {
        QStringList records, trusted, ratings, memos, archive;
        for (int s = 0; s < Subcontractors; ++s) {
            const QString id = subId(s);
            records << QStringLiteral("('%1','onderaannemer %2','%3',NULL)")
                           .arg(id)
                           .arg(s)
                           .arg(s % 3 == 0 ? Own : QStringLiteral("pending"));
            if (s % 2 == 0)
                trusted << QStringLiteral("('%1','DEMO000001')").arg(id);
            ratings << QStringLiteral("('DEMO000001','%1',%2,'2024-01-01')").arg(id).arg(s % 11);
            if (s % 4 == 0)
                memos << QStringLiteral("('DEMO000001','%1','memo over %1')").arg(id);
            for (int q = 0; q < 5; ++q)
                archive << QStringLiteral("('DEMO000001','%1','%2','%3','2024-03-01')")
                               .arg(id)
                               .arg(q + 1)
                               .arg(q % 4 + 1);
        }
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_onderaannemers` (`subcontractor_id`,"
                           "`onderaannemer`,`status`,`registration_expires`) values "),
            records);
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_contractor_subcontractor` values "), trusted);
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_subcontractor_ratings_by_contractors` values "),
            ratings);
        scratch.insertRows(QStringLiteral("insert into `murvelin_onderaannemermemos` values "),
                           memos);
        scratch.insertRows(
            QStringLiteral("insert into `oa_data` (`aan_id`,`oa_id`,`project_id`,`volgno`,"
                           "`datum`) values "),
            archive);

        QStringList ids;
        for (int s = 0; s < Subcontractors; ++s)
            ids << QStringLiteral("'%1'").arg(subId(s));
        const QString in = QStringLiteral(" in (") + ids.join(u',') + u')';
        statements = {
            QStringLiteral("select subcontractor_id from murvelin_contractor_subcontractor where "
                           "contractor_id='DEMO000001' and subcontractor_id") +
                in + u';',
            QStringLiteral("select subcontractor_id,rating_int,rating_date from "
                           "murvelin_subcontractor_ratings_by_contractors where "
                           "contractor_id='DEMO000001' and subcontractor_id") +
                in + u';',
            QStringLiteral("select oa_keyveld,memo from murvelin_onderaannemermemos where "
                           "aan_keyveld='DEMO000001' and oa_keyveld") +
                in + u';',
            QStringLiteral("select oa_id,volgno,datum from oa_data where aan_id='DEMO000001' and "
                           "oa_id") +
                in + u';',
            QStringLiteral("select subcontractor_id,status,registration_expires from "
                           "murvelin_onderaannemers where subcontractor_id") +
                in + u';',
        };
    }

    // Every work package with ten subcontractors asked by mail and a stored
    // comparison ranking six, setting two aside and two without a total.
    void fillProject() {
        namespace pg = project::layout;
        project = std::make_unique<project::OpenProject>(session, QSize(1920, 1080));
        session.open_project_keyno = QStringLiteral("1");
        auto& grids = project->tabgrids;
        grids.grid_aanmaken(QStringLiteral("bestek"));
        platform::StringGrid& g = grids.first();
        const int rows = pg::FirstDataRow + WorkPackages * (PerPackage + 1) + 1;
        g.setRowCount(rows);
        platform::StringGrid& m = project->mirror;
        m.setColCount(11);
        m.setRowCount(WorkPackages);
        int r = pg::FirstDataRow;
        for (int wp = 0; wp < WorkPackages; ++wp) {
            const QString c = code(wp);
            g.setCell(pg::ColWpCode, r, c);
            g.setCell(pg::ColName, r, QStringLiteral("werkpakket %1").arg(wp));
            ++r;
            QString ranking, blocked, withoutTotal;
            for (int k = 0; k < PerPackage; ++k, ++r) {
                const int s = (wp * 7 + k * 31) % Subcontractors;
                const QString key = QStringLiteral("e") + subId(s);
                const QString name = QStringLiteral("onderaannemer %1 - Plaats").arg(s);
                g.setCell(pg::ColCode, r, key);
                g.setCell(pg::ColName, r, QStringLiteral("      ") + name);
                g.setCell(pg::ColWpCode, r, QStringLiteral("01-03-2024"));
                g.setCell(pg::ColQuote, r, QStringLiteral("wel"));
                g.setCell(pg::ColAddressKey, r, c + key);
                if (k % 5 == 0)
                    g.setCell(pg::ColMemo, r, QStringLiteral("memo %1").arg(k));
                if (k < 6)
                    ranking += QStringLiteral("%1^%2^%3^%4^%5^%6^80^20^0^~")
                                   .arg(k + 1)
                                   .arg(name)
                                   .arg(100000 + k * 1000)
                                   .arg(k * 1000)
                                   .arg(k)
                                   .arg(key);
                else if (k < 8)
                    blocked += name + QStringLiteral("^50000^") + key + QStringLiteral("^~");
                else
                    withoutTotal += key + u'^' + name + QStringLiteral("^~");
            }
            m.setCell(0, wp, c);
            m.setCell(5, wp, ranking);
            m.setCell(6, wp, blocked);
            m.setCell(7, wp, QStringLiteral("begroting^120000"));
            m.setCell(8, wp, withoutTotal);
            m.setCell(9, wp, QStringLiteral("e") + subId((wp * 7) % Subcontractors));
        }
    }

    QByteArray runClient(const QString& statement) const {
        return benchsupport::runMariadbClient(scratch.settings(), statement);
    }
};

constexpr int Repetitions = 5;

Setup* setup = nullptr;
// One figure per repetition, in the order they ran.
std::vector<benchsupport::MeanSeconds> seconds(Repetitions);

void fillOverview(benchmark::State& state, int repetition) {
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        comparison::overview::QuoteOverview overview;
        overview.fill(setup->project->tabgrids.first(), setup->project->mirror);
        overview.readAddressBook(setup->db, Own);
        total += benchsupport::secondsSince(timer);
        // Caption, estimate line and ten quotes per work package.
        const int expected = comparison::overview::kFirstRow + WorkPackages * (PerPackage + 2);
        if (overview.grid.rowCount() != expected)
            state.SkipWithError("the overview does not hold every row");
        state.counters["statements"] = overview.statementsRun();
        state.counters["rows"] = overview.grid.rowCount();
    }
    seconds[static_cast<size_t>(repetition)].record(state, "overview", total);
}

void clientRead(benchmark::State& state, int repetition) {
    const QString all = setup->statements.join(u'\n');
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray output = setup->runClient(all);
        total += benchsupport::secondsSince(timer);
        if (output.count('\n') < Subcontractors * 5)
            state.SkipWithError("the client read too few rows");
    }
    seconds[static_cast<size_t>(repetition)].record(state, "client", total);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return benchsupport::runDatabaseBenchmarks(argc, argv, "quote_overview_bench", [] {
        Setup s;
        setup = &s;
        for (int n = 0; n < Repetitions; ++n) {
            const std::string suffix = "/repetition:" + std::to_string(n + 1);
            benchmark::RegisterBenchmark(("fillOverview" + suffix).c_str(), fillOverview, n)
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("clientRead" + suffix).c_str(), clientRead, n)
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RunSpecifiedBenchmarks();
        setup = nullptr;
        for (int n = 0; n < Repetitions; ++n) {
            const benchsupport::MeanSeconds& r = seconds[static_cast<size_t>(n)];
            if (r.comparable("overview", "client"))
                std::printf("repetition %d: quote overview %8.1f ms, the mariadb client %8.1f ms "
                            "for the same rows: ratio %.2f\n",
                            n + 1, r.at("overview") * 1e3, r.at("client") * 1e3,
                            r.ratio("overview", "client"));
        }
    });
}
