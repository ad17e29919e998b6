// What listing the stored prices of one activity code costs: 5,000 prices of
// the code (among 5,000 of another code and of another company) read from the
// database server and filled into the price list's grid, beside what the
// server's own command-line client needs to read the same rows. The ratio of
// the two is printed at the end.
//
// Needs a database server (VORPLANDO_DB_HOST and the other VORPLANDO_DB_*
// settings, as tools/run or tools/test give them); the table is made in a
// database of its own, next to the configured one, and dropped at the end.
#include "DatabaseBench.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"

#include "comparison/prices/PriceTable.h"
#include "comparison/prices/u_prijs_inlezen.h"
#include "platform/Database.h"
#include "platform/StringGridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

using platform::Database;

namespace {

constexpr int Prices = 5000;
const QString kCode = QStringLiteral("21.10-a");
const QString kCompany = QStringLiteral("1");

struct Setup {
    benchsupport::ScratchDatabase scratch{benchsupport::configuredDatabase(), {"prijzen"}};
    Database& db = scratch.db();

    Setup() {
        // The listed code, another code, and the same code of another company.
        const std::pair<QString, QString> sets[] = {
            {kCompany, kCode}, {kCompany, QStringLiteral("22.10-b")}, {QStringLiteral("2"), kCode}};
        for (const auto& [company, code] : sets) {
            for (int start = 0; start < Prices; start += 500) {
                QStringList values;
                for (int i = start; i < start + 500; ++i)
                    values << QStringLiteral("(%1,%2,\"Metselwerk\",\"gevelmetselwerk waalformaat, "
                                             "halfsteens, incl. voegen %3\",\"125,5\",\"m2\","
                                             "\"%4,50\",\"2024-03-07\",%5,\"e%3\","
                                             "\"Bouwbedrijf Jansen en Zonen\",17,\"Kantoor 't "
                                             "Hoekje\")")
                                  .arg(Database::quote(company), Database::quote(code))
                                  .arg(i)
                                  .arg(50 + i % 900)
                                  .arg(i % 3 == 0 ? QStringLiteral("\"incl. steigers\"")
                                                  : QStringLiteral("NULL"));
                db.execute(QStringLiteral("INSERT INTO `prijzen` (`aannemer_id`,`stabukode`,"
                                          "`aktiviteit`,`omschrijving`,`hoeveelheid`,`eenheid`,"
                                          "`prijs`,`datum`,`memo`,`oa_id`,`oa_naam`,"
                                          "`project_id`,`project_naam`) VALUES ") +
                           values.join(u','));
            }
        }
    }

    QByteArray runClient(const QString& statement) const {
        return benchsupport::runMariadbClient(scratch.settings(), statement);
    }
};

Setup* setup = nullptr;
benchsupport::MeanSeconds seconds;

void listPrices(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        platform::StringGrid list(12, 2);
        platform::StringGridView view(&list);
        QElapsedTimer timer;
        timer.start();
        const std::vector<comparison::StoredPrice> prices =
            comparison::PriceTable(setup->db, kCompany).pricesOf(kCode);
        comparison::fillPriceList(list, prices);
        total += benchsupport::secondsSince(timer);
        if (list.rowCount() != Prices + 1)
            state.SkipWithError("the list did not get every price");
    }
    seconds.record(state, "list", total);
}

void clientRead(benchmark::State& state) {
    const QString statement = QStringLiteral("select * from `prijzen` where stabukode=") +
                              Database::quote(kCode) + QStringLiteral(" and aannemer_id=") +
                              Database::quote(kCompany);
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray output = setup->runClient(statement);
        total += benchsupport::secondsSince(timer);
        if (output.count('\n') != Prices)
            state.SkipWithError("the client read other rows");
    }
    seconds.record(state, "client", total);
}

} // namespace

BENCHMARK(listPrices)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(clientRead)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    return benchsupport::runDatabaseBenchmarks(argc, argv, "price_list_bench", [] {
        Setup s;
        setup = &s;
        benchmark::RunSpecifiedBenchmarks();
        setup = nullptr;
        if (seconds.comparable("list", "client"))
            std::printf("list of %d prices %8.1f ms (target 300 ms), the mariadb client %8.1f ms "
                        "for the same rows: ratio %.2f\n",
                        Prices, seconds.at("list") * 1e3, seconds.at("client") * 1e3,
                        seconds.ratio("list", "client"));
    });
}
