#include "addressbook/SubcontractorJudgements.h"

#include "platform/Database.h"
#include "platform/Dates.h"

using platform::Database;
using platform::Query;

namespace addressbook {

namespace {

QString q(const QString& value) {
    return Database::quote(value);
}

} // namespace

SubcontractorJudgements::SubcontractorJudgements(Database& db, QString ownContractorId)
    : db_(db), own_(std::move(ownContractorId)) {}

Judgements SubcontractorJudgements::read(const QString& id) {
    Judgements out;
    Query query(db_);
    query << QStringLiteral("select * from `murvelin_contractor_subcontractor` where ")
          << QStringLiteral("`subcontractor_id`=") + q(id) + QStringLiteral(" and ")
          << QStringLiteral("`contractor_id`=") + q(own_);
    query.open();
    out.trusted = !query.isEmpty();

    query.clear();
    query << QStringLiteral("select * from `murvelin_subcontractor_ratings_by_contractors` WHERE ")
          << QStringLiteral("`subcontractor_id`=") + q(id) + QStringLiteral(" and ")
          << QStringLiteral("`contractor_id`=") + q(own_);
    query.open();
    if (!query.isEmpty() && !query.isNull(QStringLiteral("rating_int"))) {
        out.rating = query.value(QStringLiteral("rating_int")).toInt();
        out.ratingDate = query.dateField(QStringLiteral("rating_date"));
    }

    query.clear();
    query << QStringLiteral("select * from `murvelin_onderaannemermemos` where ")
          << QStringLiteral("`aan_keyveld`=") + q(own_) + QStringLiteral(" and ")
          << QStringLiteral("`oa_keyveld`=") + q(id);
    query.open();
    if (!query.isEmpty())
        out.memo = query.field(QStringLiteral("memo"));
    return out;
}

void SubcontractorJudgements::write(const QString& id, const Judgements& before,
                                    const Judgements& after, const QDate& today) {
    Query query(db_);
    const QString ratingKeys = QStringLiteral(" WHERE `subcontractor_id`=") + q(id) +
                               QStringLiteral(" and `contractor_id`=") + q(own_);

    if (after.trusted != before.trusted) {
        query.clear();
        if (after.trusted)
            query << QStringLiteral("INSERT IGNORE INTO `murvelin_contractor_subcontractor`"
                                    "(`subcontractor_id`, `contractor_id`) VALUES (") +
                         q(id) + u',' + q(own_) + u')';
        else
            query << QStringLiteral("delete from `murvelin_contractor_subcontractor`") + ratingKeys;
        query.execute();
    }

    if (after.rating != before.rating) {
        query.clear();
        if (!after.rating)
            query << QStringLiteral("delete from `murvelin_subcontractor_ratings_by_contractors`") +
                         ratingKeys;
        else if (before.rating)
            query << QStringLiteral("UPDATE `murvelin_subcontractor_ratings_by_contractors` SET "
                                    "`rating_int`=") +
                         q(QString::number(*after.rating)) + ratingKeys;
        else
            // A row may exist meanwhile (another workstation of the company):
            // it then takes the new rating and keeps its date.
            query << QStringLiteral("INSERT INTO `murvelin_subcontractor_ratings_by_contractors`")
                  << QStringLiteral("(`contractor_id`, `subcontractor_id`,`rating_int`, "
                                    "`rating_date`) VALUES (") +
                         q(own_) + u',' + q(id) + u',' + q(QString::number(*after.rating)) + u',' +
                         q(platform::formatStoredDate(today)) + u')'
                  << QStringLiteral(" ON DUPLICATE KEY UPDATE `rating_int`=VALUES(`rating_int`)");
        query.execute();
    }

    if (after.memo != before.memo) {
        query.clear();
        if (after.memo.trimmed().isEmpty())
            query << QStringLiteral(
                         "delete from `murvelin_onderaannemermemos` WHERE `oa_keyveld`=") +
                         q(id) + QStringLiteral(" and `aan_keyveld`=") + q(own_);
        else
            query << QStringLiteral("INSERT INTO `murvelin_onderaannemermemos`")
                  << QStringLiteral("(`aan_keyveld`, `oa_keyveld`,`memo`) VALUES (") + q(own_) +
                         u',' + q(id) + u',' + q(after.memo) + u')'
                  << QStringLiteral(" ON DUPLICATE KEY UPDATE `memo`=VALUES(`memo`)");
        query.execute();
    }
}

} // namespace addressbook
