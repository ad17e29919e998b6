// What saving judgements costs: the quote overview or the assessment screen
// storing the judgements of 300 subcontractors at once (a first rating, memo
// and trust mark for each, then all of them changed, then all of them taken
// away again), and the record window saving one subcontractor's first rating,
// memo and contact person's memo and then clearing them, 20 subcontractors in
// a row. Beside it, the server's own command-line client writing and deleting
// the same rows of the 300 in one transaction, so that the saves' own share
// can be read off: all run in turns and the ratio is printed for every
// repetition.
//
// Needs a database server (VORPLANDO_DB_HOST and the other VORPLANDO_DB_*
// settings, as tools/run or tools/test give them); the tables are made in a
// database of its own, next to the configured one, and dropped at the end.
#include "DatabaseBench.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"

#include "addressbook/SubcontractorJudgements.h"
#include "addressbook/SubcontractorRecord.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <vector>

using addressbook::JudgementChange;
using addressbook::Judgements;
using addressbook::SubcontractorJudgements;
using addressbook::SubcontractorRecord;
using platform::Database;

namespace {

constexpr int Subcontractors = 300;
constexpr int Records = 20;
const QString Own = QStringLiteral("DEMO000001");
const QDate Today(2024, 3, 7);

QString subId(int n) {
    return QStringLiteral("S%1").arg(n, 8, 10, QLatin1Char('0'));
}

struct Setup {
    benchsupport::ScratchDatabase scratch{
        benchsupport::configuredDatabase(),
        {"murvelin_onderaannemers", "murvelin_subcontractor_profession_code",
         "murvelin_contractor_subcontractor", "murvelin_subcontractor_ratings_by_contractors",
         "murvelin_onderaannemermemos", "murvelin_personeelgegevens", "murvelin_personeelmemos"}};
    Database& db = scratch.db();
    QString clientWrites; // the same rows of the 300, written and deleted

    Setup() {
        QStringList records, persons, trusted, ratings, memos, ids;
        for (int s = 0; s < Subcontractors; ++s) {
            const QString id = subId(s);
            records << QStringLiteral("('%1','onderaannemer %2','')").arg(id).arg(s);
            persons << QStringLiteral("('P%1','0','DEMO000001','%1','Piet','uitvoerder')").arg(id);
            trusted << QStringLiteral("('DEMO000001','%1')").arg(id);
            ratings << QStringLiteral("('DEMO000001','%1',7,'2024-03-07')").arg(id);
            memos << QStringLiteral("('DEMO000001','%1','memo over %1')").arg(id);
            ids << QStringLiteral("'%1'").arg(id);
        }
        scratch.insertRows(QStringLiteral("insert into `murvelin_onderaannemers` "
                                          "(`subcontractor_id`,`onderaannemer`,`status`) values "),
                           records);
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_personeelgegevens` (`person_id`,"
                           "`contact_person`,`contractor_id`,`subcontractor_id`,`name`,"
                           "`function`) values "),
            persons);
        const QString in = QStringLiteral(" in (") + ids.join(u',') + u')';
        clientWrites =
            QStringLiteral("start transaction;\n"
                           "insert into murvelin_contractor_subcontractor "
                           "(contractor_id,subcontractor_id) values ") +
            trusted.join(u',') +
            QStringLiteral(";\ninsert into murvelin_subcontractor_ratings_by_contractors values ") +
            ratings.join(u',') +
            QStringLiteral(";\ninsert into murvelin_onderaannemermemos values ") +
            memos.join(u',') +
            QStringLiteral(";\ncommit;\nstart transaction;\n"
                           "delete from murvelin_contractor_subcontractor where "
                           "contractor_id='DEMO000001' and subcontractor_id") +
            in +
            QStringLiteral(";\ndelete from murvelin_subcontractor_ratings_by_contractors where "
                           "contractor_id='DEMO000001' and subcontractor_id") +
            in +
            QStringLiteral(";\ndelete from murvelin_onderaannemermemos where "
                           "aan_keyveld='DEMO000001' and oa_keyveld") +
            in + QStringLiteral(";\ncommit;");
    }
};

constexpr int Repetitions = 5;

Setup* setup = nullptr;

// Every subcontractor of the 300 from `from` to `to`, in one save.
std::vector<JudgementChange> all(const Judgements& from, const Judgements& to) {
    std::vector<JudgementChange> changes;
    for (int s = 0; s < Subcontractors; ++s)
        changes.push_back({subId(s), from, to});
    return changes;
}

double saveMany(benchmark::State& state) {
    const Judgements none;
    const Judgements first{true, 7, {}, QStringLiteral("eerste memo")};
    const Judgements changed{true, 8, {}, QStringLiteral("gewijzigd memo")};
    SubcontractorJudgements judgements(setup->db, Own);
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        judgements.writeMany(all(none, first), Today);
        judgements.writeMany(all(first, changed), Today);
        judgements.writeMany(all(changed, none), Today);
        total += benchsupport::secondsSince(timer);
        if (!judgements.readMany({subId(0)}).isEmpty())
            state.SkipWithError("the judgements were not taken away");
    }
    return total;
}

double saveRecords(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        std::vector<SubcontractorRecord> opened;
        for (int s = 0; s < Records; ++s)
            opened.push_back(SubcontractorRecord::load(setup->db, Own, subId(s)));
        QElapsedTimer timer;
        timer.start();
        for (const SubcontractorRecord& before : opened) {
            SubcontractorRecord window = before;
            window.judgements = {false, 6, {}, QStringLiteral("eerste memo")};
            window.contacts.setMemo(0, QStringLiteral("memo op Piet"));
            window.save(setup->db, Own, before, false, Today);
            window.judgements = {};
            window.contacts.setMemo(0, QString());
            window.save(setup->db, Own, before, false, Today);
        }
        total += benchsupport::secondsSince(timer);
        if (SubcontractorRecord::load(setup->db, Own, subId(0)).contacts.at(0).memo != QString())
            state.SkipWithError("the memo was not taken away");
    }
    return total;
}

double clientWrite(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchsupport::runMariadbClient(setup->scratch.settings(), setup->clientWrites);
        total += benchsupport::secondsSince(timer);
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return benchsupport::runDatabaseBenchmarks(argc, argv, "judgements_save_bench", [] {
        Setup s;
        setup = &s;
        benchsupport::runInTurns(
            Repetitions,
            {{"300 at once", 5, saveMany},
             {"20 records", 5, saveRecords},
             {"mariadb client", 5, clientWrite}},
            {{"300 at once", "mariadb client"}, {"20 records", "mariadb client"}});
        setup = nullptr;
    });
}
