/*
 * Builds and runs the SQL on the `prijzen` table for one company: rows are read into StoredPrice
 * values, inserted, or deleted by keyveld. The contractorId_ given at construction goes into each
 * statement on that table, so a keyveld that belongs to another company matches nothing. The id of
 * a subcontractor comes from the column key alone or from a lookup in two other tables. Queries
 * are local to a call, and no rows are kept between calls.
 */
#include "comparison/prices/PriceTable.h"

#include "platform/Database.h"

namespace comparison {

using platform::Database;

// A code without prices gives an empty vector. The fields are taken over as text except datum,
// which goes through dateField so that its validity can be tested later, as store does.
std::vector<StoredPrice> PriceTable::pricesOf(const QString& stabukode) {
    platform::Query q(db_);
    q << QStringLiteral("select * from `prijzen` where stabukode=") + Database::quote(stabukode) +
             QStringLiteral(" and aannemer_id=") + Database::quote(contractorId_) +
             QStringLiteral(" order by keyveld");
    q.open();
    std::vector<StoredPrice> out;
    for (q.first(); !q.eof(); q.next()) {
        StoredPrice p;
        p.keyveld = q.field(QStringLiteral("keyveld"));
        p.stabukode = q.field(QStringLiteral("stabukode"));
        p.aktiviteit = q.field(QStringLiteral("aktiviteit"));
        p.omschrijving = q.field(QStringLiteral("omschrijving"));
        p.hoeveelheid = q.field(QStringLiteral("hoeveelheid"));
        p.eenheid = q.field(QStringLiteral("eenheid"));
        p.prijs = q.field(QStringLiteral("prijs"));
        p.datum = q.dateField(QStringLiteral("datum"));
        p.memo = q.field(QStringLiteral("memo"));
        p.oa_id = q.field(QStringLiteral("oa_id"));
        p.oa_naam = q.field(QStringLiteral("oa_naam"));
        p.project_id = q.field(QStringLiteral("project_id"));
        p.project_naam = q.field(QStringLiteral("project_naam"));
        out.push_back(std::move(p));
    }
    return out;
}

void PriceTable::store(const StoredPrice& p) {
    // A project key that is no number is stored as no project.
    bool numeric = false;
    // Just the flag is used, not the parsed number: "12" is stored as given, while "" and "a7"
    // become NULL.
    p.project_id.toLongLong(&numeric);
    const QString projectId = numeric ? Database::quote(p.project_id) : QStringLiteral("NULL");
    // NULL has to go into the statement bare, because in quotes it would be a four-letter text.
    const QString date = p.datum.isValid()
                             ? Database::quote(p.datum.toString(QStringLiteral("yyyy-MM-dd")))
                             : QStringLiteral("NULL");
    platform::Query q(db_);
    q << QStringLiteral("INSERT INTO `prijzen`(`aannemer_id`,`stabukode`,`aktiviteit`,"
                        "`omschrijving`,`hoeveelheid`,`eenheid`,`prijs`,`datum`,`memo`,`oa_id`,"
                        "`oa_naam`,`project_id`,`project_naam`)");
    // The thirteen values must follow the order of the column list above. date and projectId are
    // already quoted or NULL, so quoting them here again would spoil them.
    q << QStringLiteral(" VALUES (") +
             QStringList{Database::quote(contractorId_),
                         Database::quote(p.stabukode),
                         Database::quote(p.aktiviteit),
                         Database::quote(p.omschrijving),
                         Database::quote(p.hoeveelheid),
                         Database::quote(p.eenheid),
                         Database::quote(p.prijs),
                         date,
                         Database::quote(p.memo),
                         Database::quote(p.oa_id),
                         Database::quote(p.oa_naam.trimmed()),
                         projectId,
                         Database::quote(p.project_naam)}
                 .join(u',') +
             u')';
    q.execute();
}

QString PriceTable::subcontractorIdOfKey(const QString& key) {
    if (key.isEmpty())
        return {};
    // One character is dropped whatever it is, so "e12" gives "12".
    if (!key.startsWith(u'i'))
        return key.mid(1);
    platform::Query q(db_);
    q << QStringLiteral("select * from `plivtor_internet_quotations` where `keyveld`=") +
             Database::quote(key.mid(1));
    q.open();
    if (q.isEmpty())
        return {};
    const QString name = q.field(QStringLiteral("subcontractor_name"));
    const QString city = q.field(QStringLiteral("city"));
    // Name and city must both match. A missing quotation or a missing subcontractor gives an empty
    // id.
    platform::Query s(db_);
    s << QStringLiteral("select * from `murvelin_onderaannemers` where `onderaannemer`=") +
             Database::quote(name) + QStringLiteral(" and location_city=") + Database::quote(city);
    s.open();
    return s.isEmpty() ? QString() : s.field(QStringLiteral("subcontractor_id"));
}

bool PriceTable::removeOne(const QString& keyveld) {
    platform::Query q(db_);
    q << QStringLiteral("delete from `prijzen` where keyveld=") + Database::quote(keyveld) +
             QStringLiteral(" and aannemer_id=") + Database::quote(contractorId_);
    return q.execute() > 0;
}

qint64 PriceTable::removeAll(const QStringList& keyvelden) {
    if (keyvelden.isEmpty())
        return 0;
    platform::Query q(db_);
    // The keys 7 and 9 give "where (7 and company) or (9 and company)". The company condition is
    // repeated inside each pair, since outside the first pair it would not limit the later keys.
    for (qsizetype i = 0; i < keyvelden.size(); ++i)
        q << QString::fromLatin1(i == 0 ? "delete from `prijzen` where (keyveld="
                                        : " or  (keyveld=") +
                 Database::quote(keyvelden[i]) + QStringLiteral(" and aannemer_id=") +
                 Database::quote(contractorId_) + u')';
    return q.execute();
}

} // namespace comparison
