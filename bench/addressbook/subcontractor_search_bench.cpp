// What a search of the address book costs on an address book of 100,000
// subcontractors (1 to 3 activities each, search words, coordinates across
// the Netherlands with a crowd around Utrecht, 30% trusted by the company):
//
// - a radius of 50 km around Utrecht, two activities with "of" and a turnover
//   bound, about 20,000 hits;
// - a name search matching about 60,000;
//
// each end to end (checks, the statement, trust, status, sort), beside the
// server's command-line client running the same SELECT, which returns the
// same rows; and one result page filled from the first search.
//
// Needs a database server (VORPLANDO_DB_HOST and the other VORPLANDO_DB_*
// settings, as tools/run or tools/test give them); the tables are made in a
// database of its own, next to the configured one, and dropped at the end.
#include "DatabaseBench.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"

#include "addressbook/search/ResultPage.h"
#include "addressbook/search/SubcontractorSearch.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

using namespace addressbook;
using platform::Database;

namespace {

// Ids are padded to seven digits and person ids are the plain number, so both stay unique at this
// size.
constexpr int Subcontractors = 100'000;
const QString Own = QStringLiteral("OWN0000001");
const double UtrechtLat = 52.0907;
const double UtrechtLng = 5.1214;
// The fill draws from all six codes, while the radius search asks for the first two.
const QStringList Codes{"21.11.11", "22.22.22", "23.10.00", "24.20.00", "30.10.00", "31.00.00"};

struct Setup {
    benchsupport::ScratchDatabase scratch{
        benchsupport::configuredDatabase(),
        {"murvelin_onderaannemers", "murvelin_subcontractor_profession_code",
         "murvelin_subcontractor_tags", "murvelin_contractor_subcontractor",
         "murvelin_subcontractor_ratings_by_contractors", "murvelin_onderaannemermemos",
         "murvelin_personeelgegevens", "murvelin_subcontractor_sites",
         "murvelin_subcontractor_certificates", "murvelin_plaatsen", "oa_data"}};
    // Bound to a member of `scratch`, which must therefore be declared, and so constructed, before
    // it.
    Database& db = scratch.db();

    Setup() { fill(); }

    void fill() {
        // The fixed seed gives the same address book on every run of one build, so hit counts and
        // times can be compared. All draws come from one sequence: adding or moving a draw changes
        // all the data that follows it.
        QRandomGenerator random(20240601);
        QStringList subs, codes, tags, trusted, persons, ratings;
        // Sends a list once it holds 2,000 entries, or whatever is left when forced, and empties
        // it for reuse. An empty list is passed over even when forced, since an INSERT with
        // nothing after VALUES is a syntax error. Gathering rows this way avoids a round trip per
        // row without building one huge statement.
        const auto flush = [this](const char* head, QStringList& rows, bool force) {
            if (rows.size() < 2000 && !(force && !rows.isEmpty()))
                return;
            db.execute(QString::fromLatin1(head) + rows.join(u','));
            rows.clear();
        };
        for (int i = 0; i < Subcontractors; ++i) {
            const QString id = QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0'));
            // 60% within 50 km of Utrecht, the rest anywhere in the country.
            double lat, lng;
            // The square root spreads the points evenly over the circle; without it they would
            // crowd at the centre. Dividing by the earth's radius in km turns the distance into
            // radians: 49 km is 0.0077, or 0.44 degrees of latitude. A degree of longitude is
            // shorter here, so that offset is divided by the cosine of the latitude, giving up to
            // 0.72 degrees. Staying at 49 leaves room for this flat approximation within the 50 km
            // searched.
            if (random.bounded(100) < 60) {
                const double r = 49.0 * std::sqrt(random.generateDouble()) / 6371.0;
                const double a = 2 * M_PI * random.generateDouble();
                lat = UtrechtLat + r * std::cos(a) * 180 / M_PI;
                lng = UtrechtLng + r * std::sin(a) * 180 / M_PI / std::cos(UtrechtLat * M_PI / 180);
            } else {
                // A box from 50.8 to 53.5 north and 3.4 to 7.2 east. It contains Utrecht too, so
                // about a tenth of these points also fall within the radius, which brings the
                // share inside it to roughly 64%.
                lat = 50.8 + 2.7 * random.generateDouble();
                lng = 3.4 + 3.8 * random.generateDouble();
            }
            // Decides both the name and one of the search words, so the 60% that the name search
            // should find are the same subcontractors that carry the word "bouw".
            const bool builder = random.bounded(100) < 60;
            const QString name = (builder ? QStringLiteral("Bouwbedrijf %1 %2")
                                          : QStringLiteral("Installatietechniek %1 %2"))
                                     .arg(QString::number(random.bounded(100000)), id);
            // Out of ten values, 0 gives the company's own id, 1 another company's, 2 a pending
            // registration and the remaining seven NULL. An expiry date goes with the pending ones
            // alone.
            const int status = random.bounded(10);
            // All nine values go in through one call, so text already filled in is not searched
            // for placeholders again. The placeholders without quotes receive either SQL that
            // brings its own quotes or a bare NULL or number.
            subs << QStringLiteral(
                        "(%1,%2,'Plaats %3','030-%3','info%3@x.nl','%4','%5',%6,%7,%8,%9)")
                        .arg(Database::quote(id), Database::quote(name), QString::number(i),
                             QString::number(lat, 'f', 6), QString::number(lng, 'f', 6),
                             status == 0   ? QStringLiteral("'OWN0000001'")
                             : status == 1 ? QStringLiteral("'OTHER00001'")
                             : status == 2 ? QStringLiteral("'pending'")
                                           : QStringLiteral("NULL"),
                             status == 2 ? QStringLiteral("'2030-01-01 00:00:00'")
                                         : QStringLiteral("NULL"),
                             QString::number(random.bounded(10'000'000)),
                             QString::number(random.bounded(200)));
            // Works on a copy from which each drawn code is removed, so a subcontractor never gets
            // the same activity twice. With one to three codes out of six, about 58% have at least
            // one of the two codes in the radius search.
            QStringList mine = Codes;
            const int n = 1 + random.bounded(3);
            for (int k = 0; k < n; ++k)
                codes << QStringLiteral("('%1','%2')")
                             .arg(id, mine.takeAt(random.bounded(mine.size())));
            // One entry holds two rows, so this list is sent at 2,000 entries with 4,000 rows. The
            // numbered word comes from 500, which leaves about 200 subcontractors to a word.
            tags << QStringLiteral("('%1','woord%2'),('%1','%3')")
                        .arg(id, QString::number(random.bounded(500)),
                             builder ? QStringLiteral("bouw") : QStringLiteral("techniek"));
            if (random.bounded(100) < 30)
                trusted << QStringLiteral("('%1','OWN0000001')").arg(id);
            if (random.bounded(100) < 20)
                ratings << QStringLiteral("('OWN0000001','%1',%2,'2024-01-01')")
                               .arg(id, QString::number(random.bounded(11)));
            // About half the persons belong to no contractor and half to the company; a third are
            // marked as contact person, the others hold an empty string there.
            persons << QStringLiteral("('p%1',%2,'%3','Persoon %1','06-%1','p%1@x.nl','%4')")
                           .arg(QString::number(i),
                                random.bounded(2) ? QStringLiteral("NULL")
                                                  : QStringLiteral("'OWN0000001'"),
                                id, random.bounded(3) == 0 ? QStringLiteral("1") : QString());
            // True in the final pass, where it forces out the remainder of all six lists. Without
            // it, the entries gathered since the last full batch would be missing.
            const bool last = i + 1 == Subcontractors;
            // The column list has to keep the order of the nine placeholders above. The inserts
            // without a column list depend on the column order of their tables instead.
            flush("INSERT INTO murvelin_onderaannemers (subcontractor_id,onderaannemer,"
                  "location_city,contact_phone,contact_email,location_lat,location_lng,status,"
                  "registration_expires,omzet,aantal_personeelsleden) VALUES ",
                  subs, last);
            flush("INSERT INTO murvelin_subcontractor_profession_code VALUES ", codes, last);
            flush("INSERT INTO murvelin_subcontractor_tags VALUES ", tags, last);
            flush("INSERT INTO murvelin_contractor_subcontractor VALUES ", trusted, last);
            flush("INSERT INTO murvelin_subcontractor_ratings_by_contractors VALUES ", ratings,
                  last);
            flush("INSERT INTO murvelin_personeelgegevens (person_id,contractor_id,"
                  "subcontractor_id,name,telephone,email,contact_person) VALUES ",
                  persons, last);
        }
        // Refreshes the optimizer's statistics after the bulk load, so that the query plans rest
        // on the filled tables. Both sides of the comparison query these same tables.
        db.execute(QStringLiteral("ANALYZE TABLE murvelin_onderaannemers, "
                                  "murvelin_subcontractor_profession_code, "
                                  "murvelin_contractor_subcontractor"));
    }

    QByteArray runClient(const QString& statement) const {
        return benchsupport::runMariadbClient(scratch.settings(), statement);
    }
};

constexpr int Repetitions = 5;

Setup* setup = nullptr;
// The last row count per benchmark name, kept past the runs so that main can print the search and
// its yardstick side by side.
std::map<std::string, size_t> found;

// The criteria are text, numbers included. The default formatting keeps six significant digits,
// enough to pass both coordinates on unchanged.
SearchCriteria radiusSearch() {
    SearchCriteria c;
    c.area = AreaOption::Radius;
    c.radiusPlace = QStringLiteral("Utrecht");
    c.radiusKm = QStringLiteral("50");
    c.latitude = QString::number(UtrechtLat);
    c.longitude = QString::number(UtrechtLng);
    c.activities = {{Codes.at(0), QStringLiteral("a")}, {Codes.at(1), QStringLiteral("b")}};
    c.activityJoin = Join::Or;
    c.turnover = QStringLiteral("4500000");
    return c;
}

// Sets nothing but the name, so the other criteria keep their defaults. "bouw" occurs in
// "Bouwbedrijf" and not in "Installatietechniek".
SearchCriteria nameSearch() {
    SearchCriteria c;
    c.names = QStringList{QStringLiteral("bouw")};
    return c;
}

// The search object is made once, outside the clock; what is timed is `run` alone. The outcome is
// destroyed at the end of the pass, after the time has been taken.
double ours(benchmark::State& state, const char* name, const SearchCriteria& criteria) {
    SubcontractorSearch search(setup->db, Own);
    double total = 0;
    size_t hits = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const SearchOutcome out = search.run(criteria);
        total += benchsupport::secondsSince(timer);
        hits = out.hits.size();
    }
    found[name] = hits;
    state.counters["hits"] = static_cast<double>(hits);
    return total;
}

double client(benchmark::State& state, const char* name, const SearchCriteria& criteria) {
    // Asks the search class for its own statement, so the client runs the same SELECT and a change
    // to the search reaches the yardstick by itself. Building the text is not timed.
    const QString statement = SubcontractorSearch(setup->db, Own).statement(criteria);
    double total = 0;
    size_t rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray output = setup->runClient(statement);
        total += benchsupport::secondsSince(timer);
        rows = static_cast<size_t>(output.count('\n'));
    }
    found[name] = rows;
    state.counters["rows"] = static_cast<double>(rows);
    return total;
}

// These four wrappers bind a name and criteria to the plain signature the runner takes. A
// yardstick's name must be the search's name followed by " client", because main puts it together
// that way to look up the count.
double radiusOurs(benchmark::State& state) {
    return ours(state, "radius", radiusSearch());
}
double radiusClient(benchmark::State& state) {
    return client(state, "radius client", radiusSearch());
}
double namesOurs(benchmark::State& state) {
    return ours(state, "names", nameSearch());
}
double namesClient(benchmark::State& state) {
    return client(state, "names client", nameSearch());
}

// The search runs once before the clock starts, so its cost stays out of the page's time, and its
// hits and one `ResultPages` object serve all passes.
double resultPage(benchmark::State& state) {
    const SearchOutcome out = SubcontractorSearch(setup->db, Own).run(radiusSearch());
    ResultPages pages(setup->db, Own);
    const int count = ResultPages::pageCount(static_cast<int>(out.hits.size()));
    int page = 1;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The loaded page is not used further; this keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(pages.load(out.hits, page));
        total += benchsupport::secondsSince(timer);
        // Moves to the next page and wraps after the last: with 3 pages the order is 1, 2, 3, 1.
        // The modulo needs at least one page, so the radius search has to have hits.
        page = page % count + 1;
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return benchsupport::runDatabaseBenchmarks(argc, argv, "subcontractor_search_bench", [] {
        Setup s;
        setup = &s;
        // One result page has no yardstick: its time stands in the table.
        benchsupport::runInTurns(Repetitions,
                                 {{"radius", 5, radiusOurs},
                                  {"radius client", 5, radiusClient},
                                  {"names", 5, namesOurs},
                                  {"names client", 5, namesClient},
                                  {"page", 50, resultPage}},
                                 {{"radius", "radius client"}, {"names", "names client"}});
        // Cleared while `s` still exists, so the pointer never outlives the set-up. The summary
        // below needs just the stored counts.
        setup = nullptr;
        for (const char* search : {"radius", "names"}) {
            const std::string theirs = std::string(search) + " client";
            // A benchmark that did not run has left no entry, and its line is skipped. Looking it
            // up with brackets straight away would insert a zero and print it as a result.
            if (found.count(search) != 0 && found.count(theirs) != 0)
                std::printf("%-6s %zu hits, the mariadb client %zu rows\n", search, found[search],
                            found[theirs]);
        }
    });
}
