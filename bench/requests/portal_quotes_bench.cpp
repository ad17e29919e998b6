// What "Check downloads" costs on a busy project: 500 portal downloads over
// 50 work packages and three document tabs, against an address book of 250
// subcontractors (half the downloads match one). Printed: the time of the
// first run (target 2 s or less), the portal rows inserted (each download
// once), the statements sent (a fixed handful, not one per download), and a
// second run that inserts nothing. Beside it the mariadb command-line client
// reading the same downloads and looking up the same subcontractors one
// statement per download, and the ratio of the two.
//
// Needs the MariaDB server that tools/test starts (VORPLANDO_DB_*). The rows
// are made in a database of its own, dropped at the end.
#include "ScratchDatabase.h"
#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/PortalQuotes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const platform::DatabaseSettings configured = benchsupport::configuredDatabase();
    if (configured.name.isEmpty()) {
        std::fprintf(stderr, "portal_quotes_bench: start it where tools/test's MariaDB is known\n");
        return 2;
    }
    int status = 0;
    try {
        benchsupport::ScratchDatabase scratch(
            configured, {"plivtor_internet_quotations", "murvelin_onderaannemers"});
        Database& db = scratch.db();
        const platform::DatabaseSettings& settings = scratch.settings();
        QStringList rows;
        for (int i = 0; i < AddressBook; ++i)
            rows << QStringLiteral("(%1, %2, %3)")
                        .arg(Database::quote(QStringLiteral("B%1").arg(i)),
                             Database::quote(name(i)), Database::quote(zip(i)));
        db.execute(QStringLiteral("insert into murvelin_onderaannemers (subcontractor_id, "
                                  "onderaannemer, location_zip) values ") +
                   rows.join(u','));
        QStringList ids;
        project::ProjectGrids grids(QSize(1920, 1080));
        for (int t = 0; t < Tabs; ++t)
            grids.grid_aanmaken(QStringLiteral("tab %1").arg(t + 1));
        for (int w = 0; w < WorkPackages; ++w) {
            const int row = FirstDataRow + w;
            grids.setCell(ColWpCode, row, QStringLiteral("%1.00").arg(w));
            grids.setCell(ColName, row, QStringLiteral("werk %1").arg(w));
            grids.voeg_gridrow_toe();
            ids << grids.first().cell(ColGroup, row);
        }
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

        requests::PortalQuotes quotes(grids, db);
        const qint64 before = questions(db);
        QElapsedTimer clock;
        clock.start();
        const auto first = quotes.check_server_op_downloads(QStringLiteral("1"));
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const qint64 statements = questions(db) - before - 1;
        clock.restart();
        const auto second = quotes.check_server_op_downloads(QStringLiteral("1"));
        const double secondSeconds = double(clock.nsecsElapsed()) / 1e9;

        // The client: the downloads, then one lookup per download.
        QString script =
            QStringLiteral("select * from plivtor_internet_quotations where project_keyno='1';\n");
        for (int i = 0; i < Quotes; ++i)
            script += QStringLiteral("select subcontractor_id from murvelin_onderaannemers where "
                                     "onderaannemer=%1 and location_zip=%2;\n")
                          .arg(Database::quote(name(i)), Database::quote(zip(i)));
        QProcess client;
        clock.restart();
        client.start(QStringLiteral("mariadb"),
                     {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"),
                      QStringLiteral("-h"), settings.host, QStringLiteral("-P"),
                      QString::number(settings.port), QStringLiteral("-u"), settings.user,
                      QStringLiteral("-p") + settings.password,
                      QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("-N"),
                      QStringLiteral("-B"), settings.name});
        client.write(script.toUtf8());
        client.closeWriteChannel();
        while (client.state() != QProcess::NotRunning) {
            client.waitForReadyRead(1000);
            client.readAllStandardOutput();
        }
        const double yardstick = double(clock.nsecsElapsed()) / 1e9;
        if (client.exitCode() != 0)
            std::fprintf(stderr, "mariadb: %s\n", client.readAllStandardError().constData());

        std::printf("Check downloads: %d portal downloads over %d work packages, %d tabs\n", Quotes,
                    WorkPackages, Tabs);
        std::printf("  first run               %.3f s   (target <= 2 s)\n", seconds);
        std::printf("  rows inserted           %d (resolved %d)\n", first.inserted, first.resolved);
        std::printf("  statements              %lld\n", static_cast<long long>(statements));
        std::printf("  second run              %.3f s, %d inserted\n", secondSeconds,
                    second.inserted);
        std::printf("  mariadb client, lookups %.3f s\n", yardstick);
        std::printf("  ratio ours / client     %.2f\n", seconds / yardstick);
        status = first.inserted == Quotes && second.inserted == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "portal_quotes_bench: %s\n", e.what());
        status = 1;
    }
    return status;
}
