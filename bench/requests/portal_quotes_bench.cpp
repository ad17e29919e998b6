// What "Check downloads" costs on a busy project: 500 portal downloads over
// 50 work packages and three document tabs, against an address book of 250
// subcontractors (half the downloads match one). Printed: the time of the
// first run (target 2 s or less), the portal rows inserted (each download
// once), the statements sent (a fixed handful, not one per download), and a
// second run that inserts nothing. Beside it the mariadb command-line client
// reading the same downloads and looking up the same subcontractors one
// statement per download; the two run in turns, the ratio printed for every
// repetition.
//
// Needs the MariaDB server that tools/test starts (VORPLANDO_DB_*). The rows
// are made in a database of its own, dropped at the end.
#include "DatabaseBench.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"
#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/PortalQuotes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace project::layout;
using platform::Database;

namespace {

constexpr int Quotes = 500;
constexpr int WorkPackages = 50;
constexpr int Tabs = 3;
constexpr int AddressBook = 250;
constexpr int Repetitions = 5;

QString name(int i) {
    return QStringLiteral("Onderaannemer %1 B.V.").arg(i);
}
QString zip(int i) {
    return QStringLiteral("%1 AB").arg(1000 + i);
}

qint64 questions(Database& db) {
    platform::Query q(db);
    q << QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'");
    q.open();
    return q.field(QStringLiteral("Value")).toLongLong();
}

// The project's tabs and work packages, before any download is in them;
// `ids` gets each work package's group.
std::unique_ptr<project::ProjectGrids> makeGrids(QStringList* ids = nullptr) {
    auto grids = std::make_unique<project::ProjectGrids>(QSize(1920, 1080));
    for (int t = 0; t < Tabs; ++t)
        grids->grid_aanmaken(QStringLiteral("tab %1").arg(t + 1));
    for (int w = 0; w < WorkPackages; ++w) {
        const int row = FirstDataRow + w;
        grids->setCell(ColWpCode, row, QStringLiteral("%1.00").arg(w));
        grids->setCell(ColName, row, QStringLiteral("werk %1").arg(w));
        grids->voeg_gridrow_toe();
        if (ids)
            *ids << grids->first().cell(ColGroup, row);
    }
    return grids;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return benchsupport::runDatabaseBenchmarks(argc, argv, "portal_quotes_bench", [] {
        benchsupport::ScratchDatabase scratch(
            benchsupport::configuredDatabase(),
            {"plivtor_internet_quotations", "murvelin_onderaannemers"});
        Database& db = scratch.db();
        QStringList rows;
        for (int i = 0; i < AddressBook; ++i)
            rows << QStringLiteral("(%1, %2, %3)")
                        .arg(Database::quote(QStringLiteral("B%1").arg(i)),
                             Database::quote(name(i)), Database::quote(zip(i)));
        db.execute(QStringLiteral("insert into murvelin_onderaannemers (subcontractor_id, "
                                  "onderaannemer, location_zip) values ") +
                   rows.join(u','));
        QStringList ids;
        const std::unique_ptr<project::ProjectGrids> grids = makeGrids(&ids);
        rows.clear();
        for (int i = 0; i < Quotes; ++i)
            rows << QStringLiteral("(1, %1, %2, %3, %4, 'Delft', ',1-19,', '2024-3-5')")
                        .arg(Database::quote(ids[i % WorkPackages]),
                             Database::quote(QStringLiteral("%1.00").arg(i % WorkPackages)),
                             Database::quote(name(i)), Database::quote(zip(i)));
        db.execute(QStringLiteral("insert into plivtor_internet_quotations (project_keyno, "
                                  "act_id, kode, subcontractor_name, zip_code, city, bijlagen, "
                                  "download_date) values ") +
                   rows.join(u','));

        // Once, for what a run does besides its time: every download once, a
        // handful of statements, nothing new the second time.
        {
            requests::PortalQuotes quotes(*grids, db);
            const qint64 before = questions(db);
            QElapsedTimer clock;
            clock.start();
            const auto first = quotes.check_server_op_downloads(QStringLiteral("1"));
            const double seconds = benchsupport::secondsSince(clock);
            const qint64 statements = questions(db) - before - 1;
            const auto second = quotes.check_server_op_downloads(QStringLiteral("1"));
            std::printf("Check downloads: %d portal downloads over %d work packages, %d tabs\n",
                        Quotes, WorkPackages, Tabs);
            std::printf("  first run               %.3f s   (target <= 2 s)\n", seconds);
            std::printf("  rows inserted           %d (resolved %d)\n", first.inserted,
                        first.resolved);
            std::printf("  statements              %lld\n", static_cast<long long>(statements));
            std::printf("  second run              %d inserted\n", second.inserted);
            if (first.inserted != Quotes || second.inserted != 0)
                throw std::runtime_error("a run did not insert every download exactly once");
        }

        // The client: the downloads, then one lookup per download.
        QString script =
            QStringLiteral("select * from plivtor_internet_quotations where project_keyno='1';\n");
        for (int i = 0; i < Quotes; ++i)
            script += QStringLiteral("select subcontractor_id from murvelin_onderaannemers where "
                                     "onderaannemer=%1 and location_zip=%2;\n")
                          .arg(Database::quote(name(i)), Database::quote(zip(i)));

        // Each timed run starts from a project without downloads, as the
        // first check of the day does.
        const auto check = [&db](benchmark::State& state) {
            double total = 0;
            for (auto _ : state) {
                const std::unique_ptr<project::ProjectGrids> fresh = makeGrids();
                requests::PortalQuotes quotes(*fresh, db);
                QElapsedTimer clock;
                clock.start();
                const auto outcome = quotes.check_server_op_downloads(QStringLiteral("1"));
                total += benchsupport::secondsSince(clock);
                if (outcome.inserted != Quotes)
                    state.SkipWithError("not every download was inserted");
            }
            return total;
        };
        const auto client = [&scratch, &script](benchmark::State& state) {
            double total = 0;
            for (auto _ : state) {
                QElapsedTimer clock;
                clock.start();
                const QByteArray output =
                    benchsupport::runMariadbClient(scratch.settings(), script);
                total += benchsupport::secondsSince(clock);
                if (output.count('\n') < Quotes)
                    state.SkipWithError("the client read too few rows");
            }
            return total;
        };
        benchsupport::runInTurns(Repetitions,
                                 {{"check downloads", 5, check}, {"mariadb client", 5, client}},
                                 {{"check downloads", "mariadb client"}});
    });
}
