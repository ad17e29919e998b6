/*
 * Brings portal downloads into the project grids and links them to the address book, in two
 * passes. The first reads the download rows of a project and inserts a subcontractor row for a
 * download whose code is not yet in its work package's group, with a provisional key starting with
 * "t". The second collects the provisional keys, also those left by an earlier run, and swaps them
 * for an address-book key or "onbekend". Both passes read the first grid and write through
 * `grids_`. A separate static method writes a download row itself, which the next run of the two
 * passes then picks up.
 */
#include "requests/PortalQuotes.h"

#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;

namespace {

// Does not start with "t", so a row once marked with it is not looked up again by a later run.
const QString Unknown = QStringLiteral("onbekend");
// Separates the parts of a provisional key. unresolved() writes it and the second pass splits on
// it, so the two must agree.
constexpr QChar Tick = u'`';
// Pairs looked up per statement: a project with many downloads costs a few
// statements, not one per row.
constexpr int PairsPerStatement = 200;

// A provisional key taken apart, with the grid row its answer must be written back to.
struct Pending {
    int row = 0;
    QString code;
    QString name;
    QString zip;
};

} // namespace

// Both arguments are kept as references, so the grids and the database must outlive this object.
PortalQuotes::PortalQuotes(project::ProjectGrids& grids, platform::Database& db)
    : grids_(grids), db_(db) {}

// Code "7", name "Dak" and zip "1011AA" give "t7`Dak`1011AA"; the leading "t" is what marks the
// key as still to be resolved.
QString PortalQuotes::unresolved(const QString& code, const QString& name, const QString& zip) {
    return QStringLiteral("t") + code + Tick + name + Tick + zip;
}

// Safe to repeat in the sense that a download is recognised by its code and not inserted twice.
// Without grids it returns zero counts and runs no query.
PortalQuotes::Outcome PortalQuotes::check_server_op_downloads(const QString& projectKey) {
    Outcome outcome;
    if (grids_.isEmpty())
        return outcome;
    platform::Query query(db_);
    query << QStringLiteral("select * from `plivtor_internet_quotations` where `project_keyno`=") +
                 platform::Database::quote(projectKey)
          << QStringLiteral("order by `keyveld`");
    query.open();
    const platform::StringGrid& first = grids_.first();
    for (query.first(); !query.eof(); query.next()) {
        const QString actId = query.field(QStringLiteral("act_id")).trimmed();
        if (actId.isEmpty())
            continue;
        // Worked out again for each download, because an insertion earlier in the loop moves the
        // end of the used rows.
        const int end = Rules::usedRowsEnd(first);
        int wpRow = -1;
        // The group column alone is not enough: the row must also be the work package's own row,
        // since that is where its group is measured from and where the insertion is anchored.
        for (int row = FirstDataRow; row < end; ++row)
            if (first.cell(ColGroup, row) == actId && Rules::isWorkPackageRow(first, row)) {
                wpRow = row;
                break;
            }
        if (wpRow < 0)
            continue; // the work package left the project
        // keyveld 31 gives "i31". This code is the identity of the download in the grid; changing
        // its form would make known downloads come in a second time.
        const QString code = QStringLiteral("i") + query.field(QStringLiteral("keyveld"));
        const int groupEnd = Rules::groupEnd(first, wpRow);
        bool present = false;
        for (int row = wpRow; row < groupEnd && !present; ++row)
            present = first.cell(ColCode, row) == code;
        // Already in the grid: nothing is written over the existing row, so what was changed in it
        // stays.
        if (present) {
            grids_.voeg_gridrow_toe();
            continue;
        }
        const QString name = query.field(QStringLiteral("subcontractor_name"));
        // The name gets six spaces in front and the city behind it. The address key takes the bare
        // name, because that is what the address book is compared with.
        grids_.insertSubcontractorRow(
            wpRow, {{ColCode, code},
                    {ColAttachments, query.field(QStringLiteral("bijlagen"))},
                    {ColName, QString(6, u' ') + name + QStringLiteral(" - ") +
                                  query.field(QStringLiteral("city"))},
                    {ColAddressKey, unresolved(query.field(QStringLiteral("kode")), name,
                                               query.field(QStringLiteral("zip_code")))}});
        ++outcome.inserted;
    }
    // Collected after the insertions are done. From here on cells are only overwritten, so the row
    // numbers kept in `pending` stay right.
    std::vector<Pending> pending;
    const int end = Rules::usedRowsEnd(first);
    for (int row = FirstDataRow; row < end; ++row) {
        if (Rules::code(first, row).isEmpty())
            continue;
        const QString key = first.cell(ColAddressKey, row).trimmed();
        if (!key.startsWith(u't'))
            continue;
        // Drops the "t" and splits the rest; value() gives an empty string for a part that is not
        // there.
        const QStringList parts = key.mid(1).split(Tick);
        pending.push_back({row, parts.value(0), parts.value(1), parts.value(2)});
    }
    // Counts the keys looked up, including those that end as "onbekend".
    outcome.resolved = static_cast<int>(pending.size());
    // With 450 keys the statements cover 0-199, 200-399 and 400-449.
    for (size_t from = 0; from < pending.size(); from += PairsPerStatement) {
        const size_t to = std::min(pending.size(), from + PairsPerStatement);
        // The pairs as a derived table, compared by the server with the
        // address book's own collation, as a lookup per row would be.
        QStringList pairs;
        // `i` is the index in the whole of `pending`, not in this batch, so it can serve as the
        // key of the answer. Name and zip are filled in by one two-argument arg() call, so a "%3"
        // inside a name is not taken for a placeholder.
        for (size_t i = from; i < to; ++i)
            pairs << QStringLiteral("select %1 as n, %2 collate utf8mb4_unicode_ci as nm, %3 "
                                    "collate utf8mb4_unicode_ci as zp")
                         .arg(i)
                         .arg(platform::Database::quote(pending[i].name),
                              platform::Database::quote(pending[i].zip));
        platform::Query lookup(db_);
        // The join drops pairs without a match, and min() with the grouping leaves one row per
        // pair: address-book ids 17 and 42 for the same name and zip give 17.
        lookup << QStringLiteral("select p.n, min(o.`subcontractor_id`) as id from (")
               << pairs.join(QStringLiteral(" union all "))
               << QStringLiteral(") p join `murvelin_onderaannemers` o on o.`onderaannemer`=p.nm")
               << QStringLiteral("and o.`location_zip`=p.zp group by p.n");
        lookup.open();
        QHash<size_t, QString> found;
        for (lookup.first(); !lookup.eof(); lookup.next())
            found.insert(lookup.field(QStringLiteral("n")).toULongLong(),
                         lookup.field(QStringLiteral("id")));
        // Code "7" with id 17 becomes "7i17"; an index missing from `found` had no match.
        for (size_t i = from; i < to; ++i) {
            const auto hit = found.constFind(i);
            grids_.setCell(ColAddressKey, pending[i].row,
                           hit == found.constEnd() ? Unknown
                                                   : pending[i].code + QStringLiteral("i") + *hit);
        }
    }
    return outcome;
}

QString PortalQuotes::simulateDownload(platform::Database& db, const QString& projectKey,
                                       const QString& actId, const QString& kode, const Download& d,
                                       const QDate& today) {
    using platform::Database;
    // The placed work package supplies the attachments, request text and documents that the
    // download row copies.
    platform::Query placed(db);
    placed << QStringLiteral("select `documents`,`bijlagen`,`quotation_text` from "
                             "`plivtor_projectactivities` where `project_keyno`=") +
                  Database::quote(projectKey) + QStringLiteral(" and `kode`=") +
                  Database::quote(kode);
    placed.open();
    // Lets the insert go on with empty strings when the work package has no row.
    const auto value = [&](const char* name) {
        return placed.isEmpty() ? QString() : placed.field(QString::fromLatin1(name));
    };
    platform::Query insert(db);
    // The values below follow the order of these columns. The names differ in one place:
    // `quotation_text` of the work package goes into `invoice`.
    insert << QStringLiteral(
                  "INSERT INTO `plivtor_internet_quotations`(`project_keyno`,act_id,`kode`,"
                  "`subcontractor_name`, `street`, `zip_code`, `city`,")
           << QStringLiteral("`contact_person_name`,`contact_person_telephone`, "
                             "`contact_person_email`,`bijlagen`,`download_date`,`invoice`,"
                             "`documents`)")
           << QStringLiteral("VALUES (") +
                  QStringList{Database::quote(projectKey),
                              Database::quote(actId),
                              Database::quote(kode),
                              Database::quote(d.subcontractor_name),
                              Database::quote(d.street),
                              Database::quote(d.zip_code),
                              Database::quote(d.city),
                              Database::quote(d.contact_person_name),
                              Database::quote(d.contact_person_telephone),
                              Database::quote(d.contact_person_email),
                              Database::quote(value("bijlagen")),
                              Database::quote(QStringLiteral("%1-%2-%3")
                                                  .arg(today.year())
                                                  .arg(today.month())
                                                  .arg(today.day())),
                              Database::quote(value("quotation_text")),
                              Database::quote(value("documents"))}
                      .join(u',') +
                  u')';
    insert.execute();
    // The new key, which comes back as "i" + key once the download is brought into the grids.
    return QString::number(insert.lastInsertId());
}

} // namespace requests
