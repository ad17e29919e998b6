#include "addressbook/SubcontractorJudgements.h"

#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/LostReply.h"

#include <QSet>

using platform::Database;
using platform::Query;

namespace addressbook {

namespace {

QString q(const QString& value) {
    return Database::quote(value);
}

// The ids quoted and separated by commas, each once; empty ids left out.
QString idList(const QStringList& ids) {
    QSet<QString> seen;
    QStringList quoted;
    for (const QString& id : ids) {
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        quoted << q(id);
    }
    return quoted.join(u',');
}

// One statement that gives every listed row its own value. With `bound` the
// values are left as "?" marks, for the caller to bind in order.
QString caseUpdate(const QString& table, const QString& column, const QString& idColumn,
                   const QString& ownColumn, const std::vector<std::pair<QString, QString>>& items,
                   const QString& own, bool bound = false) {
    QString out = QStringLiteral("UPDATE `") + table + QStringLiteral("` SET `") + column +
                  QStringLiteral("`=CASE `") + idColumn + u'`';
    QStringList ids;
    for (const auto& [id, value] : items) {
        out += QStringLiteral(" WHEN ") + q(id) + QStringLiteral(" THEN ") +
               (bound ? QStringLiteral("?") : q(value));
        ids << id;
    }
    out += QStringLiteral(" ELSE `") + column + QStringLiteral("` END WHERE `") + ownColumn +
           QStringLiteral("`=") + q(own) + QStringLiteral(" and `") + idColumn +
           QStringLiteral("` in (") + idList(ids) + u')';
    return out;
}

} // namespace

QString keptMemo(const QString& memo) {
    return memo.trimmed().isEmpty() ? QString() : memo;
}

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

QHash<QString, Judgements> SubcontractorJudgements::readMany(const QStringList& ids) {
    QHash<QString, Judgements> out;
    const QString list = idList(ids);
    if (list.isEmpty())
        return out;
    Query query(db_);
    query << QStringLiteral("select `subcontractor_id` from `murvelin_contractor_subcontractor` "
                            "where `contractor_id`=") +
                 q(own_) + QStringLiteral(" and `subcontractor_id` in (") + list + u')';
    query.open();
    for (query.first(); !query.eof(); query.next())
        out[query.field(QStringLiteral("subcontractor_id"))].trusted = true;

    query.clear();
    query << QStringLiteral(
                 "select `subcontractor_id`,`rating_int`,`rating_date` from "
                 "`murvelin_subcontractor_ratings_by_contractors` where `contractor_id`=") +
                 q(own_) + QStringLiteral(" and `subcontractor_id` in (") + list + u')';
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        if (query.isNull(QStringLiteral("rating_int")))
            continue;
        Judgements& j = out[query.field(QStringLiteral("subcontractor_id"))];
        j.rating = query.value(QStringLiteral("rating_int")).toInt();
        j.ratingDate = query.dateField(QStringLiteral("rating_date"));
    }

    query.clear();
    query << QStringLiteral("select `oa_keyveld`,`memo` from `murvelin_onderaannemermemos` where "
                            "`aan_keyveld`=") +
                 q(own_) + QStringLiteral(" and `oa_keyveld` in (") + list + u')';
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const QString memo = query.field(QStringLiteral("memo"));
        if (!memo.isEmpty())
            out[query.field(QStringLiteral("oa_keyveld"))].memo = memo;
    }
    return out;
}

void SubcontractorJudgements::write(const QString& id, const Judgements& before,
                                    const Judgements& after, const QDate& today) {
    writeMany({JudgementChange{id, before, after}}, today);
}

namespace {

// A judgement the user changed, checked against what is stored now.
struct Stale {
    bool memo = false;
    bool rating = false;
};

// The first change of each subcontractor, in their order: a later one of the
// same subcontractor counts for nothing, in the check and in the writes.
std::vector<const JudgementChange*> firstChanges(const std::vector<JudgementChange>& changes) {
    std::vector<const JudgementChange*> first;
    QSet<QString> seen;
    for (const JudgementChange& c : changes) {
        if (c.subcontractorId.isEmpty() || seen.contains(c.subcontractorId))
            continue;
        seen.insert(c.subcontractorId);
        first.push_back(&c);
    }
    return first;
}

QString staleRefusal(const QHash<QString, Stale>& stale, bool one) {
    int memos = 0;
    int ratings = 0;
    for (const Stale& s : stale) {
        memos += s.memo ? 1 : 0;
        ratings += s.rating ? 1 : 0;
    }
    if (one && memos > 0 && ratings > 0)
        return QStringLiteral(
            "Een andere gebruiker heeft intussen ook het memo en de beoordeling van deze "
            "onderaannemer gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om "
            "de opgeslagen gegevens te zien.");
    if (one && memos > 0)
        return QStringLiteral(
            "Een andere gebruiker heeft intussen ook het memo bij deze onderaannemer "
            "gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om het "
            "opgeslagen memo te zien.");
    if (one)
        return QStringLiteral(
            "Een andere gebruiker heeft intussen ook de beoordeling van deze onderaannemer "
            "gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om de opgeslagen "
            "beoordeling te zien.");
    if (ratings == 0)
        return QStringLiteral("Een andere gebruiker heeft intussen ook het memo bij %1 van deze "
                              "onderaannemers gewijzigd; er is niets opgeslagen. Open het "
                              "scherm opnieuw om de opgeslagen memo's te zien.")
            .arg(memos);
    if (memos == 0)
        return QStringLiteral("Een andere gebruiker heeft intussen ook de beoordeling van %1 van "
                              "deze onderaannemers gewijzigd; er is niets opgeslagen. Open het "
                              "scherm opnieuw om de opgeslagen beoordelingen te zien.")
            .arg(ratings);
    return QStringLiteral("Een andere gebruiker heeft intussen ook het memo of de beoordeling "
                          "van %1 van deze onderaannemers gewijzigd; er is niets opgeslagen. Open "
                          "het scherm opnieuw om de opgeslagen gegevens te zien.")
        .arg(stale.size());
}

} // namespace

void SubcontractorJudgements::refuseWhatAnotherChanged(
    const std::vector<JudgementChange>& changes) {
    QHash<QString, const JudgementChange*> memoChanges;
    QHash<QString, const JudgementChange*> ratingChanges;
    for (const JudgementChange* c : firstChanges(changes)) {
        if (keptMemo(c->before.memo) != keptMemo(c->after.memo))
            memoChanges.insert(c->subcontractorId, c);
        if (c->before.rating != c->after.rating)
            ratingChanges.insert(c->subcontractorId, c);
    }
    // What another user of the company stored since this one opened the
    // judgements stays, unless both wrote the same: the rows are locked until
    // the end, so no save comes between this check and the writes.
    const QString own = q(own_);
    QHash<QString, Stale> stale;
    if (!memoChanges.isEmpty()) {
        QHash<QString, QString> stored;
        Query query(db_);
        query << QStringLiteral("select `oa_keyveld`,`memo` from `murvelin_onderaannemermemos` "
                                "where `aan_keyveld`=") +
                     own + QStringLiteral(" and `oa_keyveld` in (") + idList(memoChanges.keys()) +
                     QStringLiteral(") for update");
        query.open();
        for (query.first(); !query.eof(); query.next())
            stored.insert(query.field(QStringLiteral("oa_keyveld")),
                          keptMemo(query.field(QStringLiteral("memo"))));
        for (const JudgementChange* c : std::as_const(memoChanges)) {
            const QString now = stored.value(c->subcontractorId);
            if (now != keptMemo(c->before.memo) && now != keptMemo(c->after.memo))
                stale[c->subcontractorId].memo = true;
        }
    }
    if (!ratingChanges.isEmpty()) {
        QHash<QString, std::optional<int>> stored;
        Query query(db_);
        query << QStringLiteral("select `subcontractor_id`,`rating_int` from "
                                "`murvelin_subcontractor_ratings_by_contractors` where "
                                "`contractor_id`=") +
                     own + QStringLiteral(" and `subcontractor_id` in (") +
                     idList(ratingChanges.keys()) + QStringLiteral(") for update");
        query.open();
        for (query.first(); !query.eof(); query.next())
            if (!query.isNull(QStringLiteral("rating_int")))
                stored.insert(query.field(QStringLiteral("subcontractor_id")),
                              query.value(QStringLiteral("rating_int")).toInt());
        for (const JudgementChange* c : std::as_const(ratingChanges)) {
            const std::optional<int> now = stored.value(c->subcontractorId);
            if (now != c->before.rating && now != c->after.rating)
                stale[c->subcontractorId].rating = true;
        }
    }
    QSet<QString> checked(memoChanges.keyBegin(), memoChanges.keyEnd());
    checked.unite(QSet<QString>(ratingChanges.keyBegin(), ratingChanges.keyEnd()));
    if (!stale.isEmpty())
        throw SaveRefused(staleRefusal(stale, checked.size() == 1));
}

void SubcontractorJudgements::writeMany(const std::vector<JudgementChange>& changes,
                                        const QDate& today) {
    // id with the value to write, per statement.
    using Items = std::vector<std::pair<QString, QString>>;
    Items memoInsert, memoUpdate, ratingInsert, ratingUpdate;
    QStringList memoDelete, ratingDelete, trustInsert, trustDelete;
    for (const JudgementChange* c : firstChanges(changes)) {
        const QString& id = c->subcontractorId;
        const Judgements& b = c->before;
        const Judgements& a = c->after;
        if (a.trusted && !b.trusted)
            trustInsert << id;
        else if (!a.trusted && b.trusted)
            trustDelete << id;

        if (a.rating && !b.rating)
            ratingInsert.emplace_back(id, QString::number(*a.rating));
        else if (!a.rating && b.rating)
            ratingDelete << id;
        else if (a.rating && b.rating && *a.rating != *b.rating)
            ratingUpdate.emplace_back(id, QString::number(*a.rating));

        const bool memoNow = !keptMemo(a.memo).isEmpty();
        const bool memoThen = !keptMemo(b.memo).isEmpty();
        if (memoNow && !memoThen)
            memoInsert.emplace_back(id, a.memo);
        else if (!memoNow && memoThen)
            memoDelete << id;
        else if (memoNow && memoThen && a.memo != b.memo)
            memoUpdate.emplace_back(id, a.memo);
    }
    const bool anything =
        !(memoInsert.empty() && memoUpdate.empty() && memoDelete.isEmpty() &&
          ratingInsert.empty() && ratingUpdate.empty() && ratingDelete.isEmpty() &&
          trustInsert.isEmpty() && trustDelete.isEmpty());
    if (!anything)
        return;

    std::optional<platform::Transaction> transaction;
    if (!db_.inTransaction())
        transaction.emplace(db_);
    const QString own = q(own_);

    refuseWhatAnotherChanged(changes);

    // Memos.
    if (!memoDelete.isEmpty())
        db_.execute(
            QStringLiteral("delete from `murvelin_onderaannemermemos` where `aan_keyveld`=") + own +
            QStringLiteral(" and `oa_keyveld` in (") + idList(memoDelete) + u')');
    // Memo texts go beside their statements, not quoted into them.
    if (!memoInsert.empty()) {
        Query query(db_);
        QStringList rows;
        for (const auto& [id, memo] : memoInsert) {
            rows << u'(' + own + u',' + q(id) + QStringLiteral(",?)");
            query.bind(memo);
        }
        // A row may exist meanwhile (another workstation of the company,
        // which stored the same memo): it then takes this memo.
        query << QStringLiteral("INSERT INTO `murvelin_onderaannemermemos` "
                                "(`aan_keyveld`, `oa_keyveld`,`memo`) values ") +
                     rows.join(u',') +
                     QStringLiteral(" ON DUPLICATE KEY UPDATE `memo`=VALUES(`memo`)");
        query.execute();
    }
    if (!memoUpdate.empty()) {
        Query query(db_);
        query << caseUpdate(QStringLiteral("murvelin_onderaannemermemos"), QStringLiteral("memo"),
                            QStringLiteral("oa_keyveld"), QStringLiteral("aan_keyveld"), memoUpdate,
                            own_, true);
        for (const auto& [id, memo] : memoUpdate)
            query.bind(memo);
        query.execute();
    }

    // Ratings: a new one is dated today, a changed one keeps its date.
    if (!ratingInsert.empty()) {
        QStringList rows;
        const QString date = q(platform::formatStoredDate(today));
        for (const auto& [id, rating] : ratingInsert)
            rows << u'(' + own + u',' + q(id) + u',' + q(rating) + u',' + date + u')';
        db_.execute(QStringLiteral("INSERT INTO `murvelin_subcontractor_ratings_by_contractors` "
                                   "(`contractor_id`, `subcontractor_id`,`rating_int`,"
                                   "`rating_date`) values ") +
                    rows.join(u',') +
                    QStringLiteral(" ON DUPLICATE KEY UPDATE `rating_int`=VALUES(`rating_int`)"));
    }
    if (!ratingDelete.isEmpty())
        db_.execute(QStringLiteral("delete from `murvelin_subcontractor_ratings_by_contractors` "
                                   "where `contractor_id`=") +
                    own + QStringLiteral(" and `subcontractor_id` in (") + idList(ratingDelete) +
                    u')');
    if (!ratingUpdate.empty())
        db_.execute(caseUpdate(QStringLiteral("murvelin_subcontractor_ratings_by_contractors"),
                               QStringLiteral("rating_int"), QStringLiteral("subcontractor_id"),
                               QStringLiteral("contractor_id"), ratingUpdate, own_));

    // Trusted flags.
    if (!trustInsert.isEmpty()) {
        QStringList rows;
        for (const QString& id : trustInsert)
            rows << u'(' + own + u',' + q(id) + u')';
        db_.execute(QStringLiteral("INSERT IGNORE INTO `murvelin_contractor_subcontractor` "
                                   "(`contractor_id`, `subcontractor_id`) values ") +
                    rows.join(u','));
    }
    if (!trustDelete.isEmpty())
        db_.execute(QStringLiteral("delete from `murvelin_contractor_subcontractor` where "
                                   "`contractor_id`=") +
                    own + QStringLiteral(" and `subcontractor_id` in (") + idList(trustDelete) +
                    u')');

    if (transaction)
        platform::commitFindingOut(*transaction, [&] { return storedAsWritten(changes); });
}

bool SubcontractorJudgements::storedAsWritten(const std::vector<JudgementChange>& changes) {
    QStringList ids;
    for (const JudgementChange& c : changes)
        ids << c.subcontractorId;
    const QHash<QString, Judgements> stored = readMany(ids);
    for (const JudgementChange* c : firstChanges(changes)) {
        const Judgements now = stored.value(c->subcontractorId);
        const Judgements& b = c->before;
        const Judgements& a = c->after;
        if ((a.trusted != b.trusted && now.trusted != a.trusted) ||
            (a.rating != b.rating && now.rating != a.rating) ||
            (keptMemo(a.memo) != keptMemo(b.memo) && keptMemo(now.memo) != keptMemo(a.memo)))
            return false;
    }
    return true;
}

} // namespace addressbook
