// What building the archive overview of one work package costs: 10,000
// archived quotes over 500 projects and 300 subcontractors, each with its
// record, the company's judgements and two contact persons. Beside it, the
// server's own command-line client reading the same rows, so that the
// overview's own share can be read off: the two run in turns and the ratio is
// printed for every repetition.
//
// Needs a database server (VORPLANDO_DB_HOST and the other VORPLANDO_DB_*
// settings, as tools/run or tools/test give them); the tables are made in a
// database of its own, next to the configured one, and dropped at the end.
#include "DatabaseBench.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"

#include "addressbook/QuoteArchiveOverview.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <string>

using platform::Database;

namespace {

// The counts fix the spread of the rows: 10,000 quotes over 500 projects give 20 quotes a project,
// and over 300 subcontractors 33 or 34 quotes each. Both benchmarks check their results against
// these numbers, so the fill and the checks move together when a count changes.
constexpr int Quotes = 10000;
constexpr int Projects = 500;
constexpr int Subcontractors = 300;
const QString Own = QStringLiteral("DEMO000001");
// The fill and the client's statements spell this code and the company id out inside their SQL
// text, so changing either constant alone would leave the overview looking for rows that were not
// written.
const QString Code = QStringLiteral("21.11.00");

// Pads the number to eight digits, so 7 becomes S00000007. Quotes, records, judgements and persons
// all take their subcontractor id from here, which is what makes the rows join.
QString subId(int n) {
    return QStringLiteral("S%1").arg(n, 8, 10, QLatin1Char('0'));
}

struct Setup {
    benchsupport::ScratchDatabase scratch{
        benchsupport::configuredDatabase(),
        {"plivtor_projects", "oa_data", "murvelin_onderaannemers",
         "murvelin_contractor_subcontractor", "murvelin_subcontractor_ratings_by_contractors",
         "murvelin_onderaannemermemos", "murvelin_personeelgegevens"}};
    // A reference into `scratch`, so it has to stay declared after it: members are initialised in
    // order of declaration.
    Database& db = scratch.db();
    QStringList statements; // what the overview reads, for the client

    Setup() { fill(); }

    void fill() {
        QStringList rows;
        // Keys run from 1 to 500, and the second column, the contractor key, is 1 in all rows; the
        // overview is built with that same key as text. The remainders make the other fields
        // repeat at different rates: project 41 has city 1, client 16, architect 11 and building
        // type 5.
        for (int p = 1; p <= Projects; ++p)
            rows << QStringLiteral("(%1,1,'project %1','P%1','Plaats %2','opdrachtgever %3',"
                                   "'architect %4','type %5','openbaar','2024-03-01')")
                        .arg(p)
                        .arg(p % 40)
                        .arg(p % 25)
                        .arg(p % 30)
                        .arg(p % 6);
        scratch.insertRows(
            QStringLiteral("insert into `plivtor_projects` (`project_keyno`,"
                           "`contractor_keyno`,`project_name`,`projectno`,`city`,`client`,"
                           "`architect`,`buildingtype`,`tendertype`,`tender_date`) values "),
            rows);
        rows.clear();
        for (int q = 0; q < Quotes; ++q) {
            // The remainder starts at 0 and the project keys at 1, hence the added one. Quote 1234
            // lands on project 235 with sequence number 1234 / 500 + 1 = 3.
            const int project = q % Projects + 1;
            // 7 and 300 share no factor, so any 300 successive quotes reach all 300
            // subcontractors. Quote 1234 gives 8638 % 300 = 238.
            const int sub = (q * 7) % Subcontractors;
            rows << QStringLiteral("('DEMO000001','%1','%2','21.11.00','%3','onderaannemer %4 - "
                                   "Plaats','12.500,00','250,00','2,0','100','95','90',"
                                   "'2024-03-01')")
                        .arg(subId(sub))
                        .arg(project)
                        .arg(q / Projects + 1)
                        .arg(sub);
        }
        scratch.insertRows(
            QStringLiteral("insert into `oa_data` (`aan_id`,`oa_id`,`project_id`,"
                           "`act_kode`,`volgno`,`naam`,`bedrag`,`verschil€`,`verschilp`,"
                           "`oap`,`epp`,`kpp`,`datum`) values "),
            rows);
        QStringList records, trusted, ratings, memos, persons;
        for (int s = 0; s < Subcontractors; ++s) {
            const QString id = subId(s);
            // One record in three carries the company's own id as its status; the others get an
            // empty string, not NULL, because the placeholder stands between quotes.
            records << QStringLiteral("('%1','onderaannemer %2','Plaats','030-1234567',"
                                      "'info@oa%2.nl','%3',NULL)")
                           .arg(id)
                           .arg(s)
                           .arg(s % 3 == 0 ? Own : QString());
            // Half of the subcontractors get a trust row and, below, a quarter a memo, while all
            // have a rating from 0 to 10. The overview therefore meets records with and without
            // these judgements.
            if (s % 2 == 0)
                trusted << QStringLiteral("('%1','DEMO000001')").arg(id);
            ratings << QStringLiteral("('DEMO000001','%1',%2,'2024-01-01')").arg(id).arg(s % 11);
            if (s % 4 == 0)
                memos << QStringLiteral("('DEMO000001','%1','memo over %1')").arg(id);
            // The first person is marked as contact person and belongs to no contractor (NULL);
            // the second is unmarked and belongs to the company. Both pass the client's condition
            // on contractor_id, so 600 persons are read. The digit appended to the subcontractor
            // id keeps the person ids apart.
            for (int c = 0; c < 2; ++c)
                persons << QStringLiteral("('%1%2','%3',%4,'%1','persoon %2','functie',"
                                          "'06-12345678','p%2@oa.nl','')")
                               .arg(id)
                               .arg(c)
                               .arg(c == 0 ? QStringLiteral("1") : QStringLiteral("0"))
                               .arg(c == 0 ? QStringLiteral("NULL")
                                           : QStringLiteral("'DEMO000001'"));
        }
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_onderaannemers` (`subcontractor_id`,"
                           "`onderaannemer`,`location_city`,`contact_phone`,"
                           "`contact_email`,`status`,`registration_expires`) values "),
            records);
        // This insert and the two after it name no columns, so the values follow the column order
        // of the tables. Here the subcontractor comes first; in the rating and memo rows the
        // company does.
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_contractor_subcontractor` values "), trusted);
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_subcontractor_ratings_by_contractors` values "),
            ratings);
        scratch.insertRows(QStringLiteral("insert into `murvelin_onderaannemermemos` values "),
                           memos);
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_personeelgegevens` (`person_id`,"
                           "`contact_person`,`contractor_id`,`subcontractor_id`,`name`,"
                           "`function`,`telephone`,`email`,`origin`) values "),
            persons);

        // The same rows for the client: every quote of the activity, the
        // projects, and per subcontractor its record, judgements and persons.
        QStringList ids;
        for (int s = 0; s < Subcontractors; ++s)
            ids << QStringLiteral("'%1'").arg(subId(s));
        // Starts with a space so that it can be put straight after a column name in the statements
        // below.
        const QString in = QStringLiteral(" in (") + ids.join(u',') + u')';
        // Each statement ends in a semicolon, so the eight can be joined with line breaks and sent
        // to the client as one batch. When the overview starts reading other columns or tables,
        // this list has to follow, or the ratio compares unequal work.
        statements = {
            QStringLiteral("select oa_id,project_id,volgno,naam,bedrag,`verschil€`,verschilp,"
                           "oap,epp,kpp,datum from oa_data where aan_id='DEMO000001' and "
                           "act_kode='21.11.00';"),
            QStringLiteral("select project_keyno,project_name,projectno,street,zip_code,city,"
                           "buildingtype,tendertype,client,architect,constructor,tender_date,"
                           "contact_name from plivtor_projects where contractor_keyno='1';"),
            QStringLiteral("select subcontractor_id,onderaannemer,location_city,contact_phone,"
                           "contact_email,status,registration_expires from "
                           "murvelin_onderaannemers where subcontractor_id") +
                in + u';',
            QStringLiteral("select subcontractor_id from murvelin_contractor_subcontractor where "
                           "contractor_id='DEMO000001' and subcontractor_id") +
                in + u';',
            QStringLiteral("select subcontractor_id,rating_int from "
                           "murvelin_subcontractor_ratings_by_contractors where "
                           "contractor_id='DEMO000001' and subcontractor_id") +
                in + u';',
            QStringLiteral("select oa_keyveld,memo from murvelin_onderaannemermemos where "
                           "aan_keyveld='DEMO000001' and oa_keyveld") +
                in + u';',
            QStringLiteral("select distinct oa_id from oa_data where aan_id='DEMO000001' and "
                           "oa_id") +
                in + u';',
            QStringLiteral("select name,function,telephone,email,subcontractor_id,contact_person "
                           "from murvelin_personeelgegevens where subcontractor_id") +
                in + QStringLiteral(" and (contractor_id is null or contractor_id='DEMO000001');"),
        };
    }

    // Uses the settings of the scratch database, so the client reads the tables filled above and
    // not those of the configured database.
    QByteArray runClient(const QString& statement) const {
        return benchsupport::runMariadbClient(scratch.settings(), statement);
    }
};

constexpr int Repetitions = 5;

// The benchmark functions receive nothing but the state, so they reach the filled database through
// this pointer. They use it without a check; main sets it before the runs and clears it
// afterwards.
Setup* setup = nullptr;

// Returns the summed seconds of all passes. The overview is constructed anew inside the timed
// part, so each pass pays for construction and loading, while the checks and counters fall after
// the clock is read.
double buildOverview(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        addressbook::QuoteArchiveOverview overview(setup->db, Own, QStringLiteral("1"));
        overview.load(Code);
        total += benchsupport::secondsSince(timer);
        // All quotes were written for this company and activity, so a complete overview holds
        // exactly 10,000 quotes and 500 projects. A smaller result would look fast for the wrong
        // reason.
        if (overview.quotes().size() != Quotes || overview.projects().size() != Projects)
            state.SkipWithError("the overview did not hold every quote");
        // Counters are assigned and not added up, so the table shows the values of the last pass.
        state.counters["statements"] = overview.statementCount();
        state.counters["rows"] = static_cast<double>(overview.rows().size());
    }
    return total;
}

double clientRead(benchmark::State& state) {
    // Joined before the loop, which keeps the building of the text out of the client's time.
    const QString all = setup->statements.join(u'\n');
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray output = setup->runClient(all);
        total += benchsupport::secondsSince(timer);
        // Counts output lines as rows. The quotes and projects alone make 10,500; the other six
        // statements add 1,725 more from this fill, so the test is a lower bound that catches a
        // failed or cut-off read.
        if (output.count('\n') < Quotes + Projects)
            state.SkipWithError("the client read too few rows");
    }
    return total;
}

} // namespace

// The set-up lives inside the callback, so the database is filled before the turns start and the
// object is destroyed when the callback returns, after the pointer to it has been cleared. The
// names in the last list pair an entry with its yardstick and must match the names given above it.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return benchsupport::runDatabaseBenchmarks(argc, argv, "quote_archive_bench", [] {
        Setup s;
        setup = &s;
        benchsupport::runInTurns(
            Repetitions,
            {{"archive overview", 5, buildOverview}, {"mariadb client", 5, clientRead}},
            {{"archive overview", "mariadb client"}});
        setup = nullptr;
    });
}
