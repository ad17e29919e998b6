/*
 * Fills a profile with five selects, run one after another on the caller's connection: one for the
 * subcontractor's own row, then one for each list. The lists come through column(), which turns
 * one result column into strings in row order. No transaction is opened here, so unless the caller
 * holds one, the parts may date from different moments.
 */
#include "addressbook/SubcontractorProfile.h"

#include "platform/Database.h"
#include "platform/Numbers.h"

using platform::Database;
using platform::Query;

namespace addressbook {

namespace {

QStringList column(Database& db, const QString& statement, const QString& name) {
    Query query(db);
    query << statement;
    query.open();
    QStringList out;
    for (query.first(); !query.eof(); query.next())
        out << query.field(name);
    return out;
}

} // namespace

SubcontractorProfile SubcontractorProfile::load(Database& db, const QString& id) {
    SubcontractorProfile p;
    // Starts with the bare column name because the joins below put "s." directly in front of it.
    const QString sub = QStringLiteral("`subcontractor_id`=") + Database::quote(id);

    Query query(db);
    query << QStringLiteral("select `omzet`,`aantal_personeelsleden` from "
                            "`murvelin_onderaannemers` where ") +
                 sub;
    query.open();
    // An id without a row is no error: turnover stays unset, staff empty, and the list selects
    // still run.
    if (!query.isEmpty()) {
        // NULL leaves the turnover unset, which keeps it apart from a stored 0.
        if (!query.isNull(QStringLiteral("omzet")))
            p.turnover = query.field(QStringLiteral("omzet")).toLongLong();
        p.staff = query.field(QStringLiteral("aantal_personeelsleden"));
    }

    // The inner join drops a code that has no row in `murvelin_profession_codes`.
    p.activities =
        column(db,
               QStringLiteral("select c.`murvelin_profession` from "
                              "`murvelin_subcontractor_profession_code` s join "
                              "`murvelin_profession_codes` c on "
                              "c.`murvelin_profession_code`=s.`murvelin_profession_code` "
                              "where s.") +
                   sub + QStringLiteral(" order by s.`murvelin_profession_code`"),
               QStringLiteral("murvelin_profession"));
    p.searchWords = column(
        db, QStringLiteral("select `tag_id` from `murvelin_subcontractor_tags` where ") + sub,
        QStringLiteral("tag_id"));
    // "ALL" is replaced row by row, so municipalities stored beside it are still listed.
    for (const QString& site : column(
             db, QStringLiteral("select `site` from `murvelin_subcontractor_sites` where ") + sub,
             QStringLiteral("site")))
        p.municipalities << (site == QStringLiteral("ALL") ? QStringLiteral("heel Nederland")
                                                           : site);
    p.certificates =
        column(db,
               QStringLiteral("select c.`naam` from `murvelin_subcontractor_certificates` "
                              "s join `murvelin_certificaten` c on "
                              "c.`keyveld`=s.`cert_keyveld` where s.") +
                   sub + QStringLiteral(" order by c.`naam`"),
               QStringLiteral("naam"));
    return p;
}

QString turnoverText(qint64 amount) {
    // The double is exact for whole amounts up to 2^53.
    return QStringLiteral("€ ") +
           platform::formatNumber(static_cast<double>(amount), QStringLiteral("#,##0"));
}

} // namespace addressbook
