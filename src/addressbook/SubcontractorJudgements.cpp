#include "addressbook/SubcontractorJudgements.h"

#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/LostReply.h"

#include <QSet>
#include <algorithm>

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

// A memo or a rating as a text, as it goes into its row: none for no memo
// (blanks only) or no rating.
using Value = std::optional<QString>;

Value memoValue(const QString& memo) {
    const QString kept = keptMemo(memo);
    return kept.isEmpty() ? Value() : Value(kept);
}

Value ratingValue(const std::optional<int>& rating) {
    return rating ? Value(QString::number(*rating)) : Value();
}

// A kind of judgement that a company keeps in a row of its own per
// subcontractor, at most one: the memo and the rating.
struct Kind {
    const char* table;
    const char* ownColumn;
    const char* idColumn;
    const char* valueColumn;
    bool bound;              // values go beside the statement (texts), not into it
    const char* firstColumn; // written only with a first value, or nullptr
    Value (*stored)(const Query&);
};

const Kind kMemos{"murvelin_onderaannemermemos",
                  "aan_keyveld",
                  "oa_keyveld",
                  "memo",
                  true,
                  nullptr,
                  [](const Query& row) {
                      return memoValue(row.field(QStringLiteral("memo")));
                  }};

const Kind kRatings{"murvelin_subcontractor_ratings_by_contractors",
                    "contractor_id",
                    "subcontractor_id",
                    "rating_int",
                    false,
                    "rating_date",
                    [](const Query& row) {
                        return row.isNull(QStringLiteral("rating_int"))
                                   ? Value()
                                   : Value(row.field(QStringLiteral("rating_int")));
                    }};

QString name(const char* column) {
    return Database::quoteName(QString::fromLatin1(column));
}

// One subcontractor's memo or rating as the window opened it and as the user
// left it; only changed ones are listed.
struct Changed {
    QString id;
    Value before;
    Value after;
};

// The changed judgements of one kind and what is stored of them, read with
// their rows locked until the end of the transaction, so that no save comes
// between the check and the writes, and a save that waited for another's
// lock sees what that one stored.
class KindWrite {
public:
    KindWrite(Database& db, const Kind& kind, const QString& own)
        : db_(db), kind_(kind), own_(own) {}

    void add(const QString& id, Value before, Value after) {
        if (before != after)
            changed_.push_back({id, std::move(before), std::move(after)});
    }
    bool isEmpty() const { return changed_.empty(); }

    // What another user stored meanwhile is read by a locking read, which
    // reads what is committed now; a plain read would give the transaction's
    // snapshot, taken at its first read, perhaps before this save waited for
    // the other's lock. A locking read of a row that is not there would lock
    // the gap where it would go, and two users giving two subcontractors
    // their first rating would each wait for the other's insert into that
    // gap. So every changed row is made to be there first, which locks it
    // alone, and then read by its unique key: a first value is inserted as it
    // is; a value the window showed that is not there (another user removed
    // it, perhaps put it back since the snapshot) is inserted as none (NULL),
    // for the check to see and the writes to fill or delete. A row another
    // user made meanwhile stays as it is. Which of the shown values are there
    // is asked first with a plain read, so that rows there are not inserted
    // again: that read only spares work, what is stored is read by the
    // locking read (which finds a row removed in the moment between the two
    // gone, and then holds its place until this save ends).
    void lockAndRead(const QString& firstValue) {
        if (changed_.empty())
            return;
        QStringList shown;
        for (const Changed& c : changed_)
            if (c.before)
                shown << c.id;
        QSet<QString> there;
        if (!shown.isEmpty())
            for (const QString& id : platform::readKeys(
                     db_, QStringLiteral("select ") + name(kind_.idColumn) +
                              QStringLiteral(" from ") + name(kind_.table) +
                              QStringLiteral(" where ") + name(kind_.ownColumn) + u'=' + q(own_) +
                              QStringLiteral(" and ") + name(kind_.idColumn) +
                              QStringLiteral(" in (") + idList(shown) + u')'))
                there.insert(id);
        std::vector<const Changed*> missing;
        QStringList ids;
        for (const Changed& c : changed_) {
            ids << c.id;
            if (!there.contains(c.id))
                missing.push_back(&c);
        }
        // The same order in every save, so that two saves of the same
        // subcontractors wait for each other instead of crosswise.
        std::sort(missing.begin(), missing.end(),
                  [](const Changed* a, const Changed* b) { return a->id < b->id; });
        if (!missing.empty())
            insert(missing, firstValue);
        Query query(db_);
        query << QStringLiteral("select ") + name(kind_.idColumn) + u',' + name(kind_.valueColumn) +
                     QStringLiteral(" from ") + name(kind_.table) + QStringLiteral(" where ") +
                     name(kind_.ownColumn) + u'=' + q(own_) + QStringLiteral(" and ") +
                     name(kind_.idColumn) + QStringLiteral(" in (") + idList(ids) +
                     QStringLiteral(") for update");
        query.open();
        for (query.first(); !query.eof(); query.next())
            stored_.insert(query.field(0), kind_.stored(query));
    }

    // The subcontractors whose value another user changed meanwhile to
    // something else than this one did.
    QStringList stale() const {
        QStringList out;
        for (const Changed& c : changed_) {
            const Value now = stored_.value(c.id);
            if (now != c.before && now != c.after)
                out << c.id;
        }
        return out;
    }

    // Deletes the values this user took away (and the rows made for the
    // check) and writes the others that are not stored as they should be.
    void write() {
        QStringList gone;
        std::vector<std::pair<QString, QString>> update;
        for (const Changed& c : changed_) {
            const auto now = stored_.constFind(c.id);
            if (now == stored_.constEnd())
                continue;
            if (!c.after)
                gone << c.id;
            else if (*now != c.after)
                update.emplace_back(c.id, *c.after);
        }
        if (!gone.isEmpty())
            db_.execute(QStringLiteral("delete from ") + name(kind_.table) +
                        QStringLiteral(" where ") + name(kind_.ownColumn) + u'=' + q(own_) +
                        QStringLiteral(" and ") + name(kind_.idColumn) + QStringLiteral(" in (") +
                        idList(gone) + u')');
        if (!update.empty()) {
            Query query(db_);
            query << caseUpdate(QString::fromLatin1(kind_.table),
                                QString::fromLatin1(kind_.valueColumn),
                                QString::fromLatin1(kind_.idColumn),
                                QString::fromLatin1(kind_.ownColumn), update, own_, kind_.bound);
            if (kind_.bound)
                for (const auto& [id, value] : update)
                    query.bind(value);
            query.execute();
        }
    }

private:
    // Inserts these rows, a first value as it is and any other as none; a
    // row that is there already stays as it is.
    void insert(const std::vector<const Changed*>& rows, const QString& firstValue) {
        Query insert(db_);
        QStringList values;
        for (const Changed* c : rows) {
            const bool first = !c->before && c->after;
            QString row = u'(' + q(own_) + u',' + q(c->id) + u',';
            if (!first) {
                row += QStringLiteral("NULL");
            } else if (kind_.bound) {
                row += u'?';
                insert.bind(*c->after);
            } else {
                row += q(*c->after);
            }
            if (kind_.firstColumn)
                row += u',' + (first ? firstValue : QStringLiteral("NULL"));
            values << row + u')';
        }
        insert << QStringLiteral("INSERT INTO ") + name(kind_.table) + u'(' +
                      name(kind_.ownColumn) + u',' + name(kind_.idColumn) + u',' +
                      name(kind_.valueColumn) +
                      (kind_.firstColumn ? u',' + name(kind_.firstColumn) : QString()) +
                      QStringLiteral(") values ") + values.join(u',') +
                      QStringLiteral(" ON DUPLICATE KEY UPDATE ") + name(kind_.valueColumn) + u'=' +
                      name(kind_.valueColumn);
        insert.execute();
    }

    Database& db_;
    const Kind& kind_;
    QString own_;
    std::vector<Changed> changed_;
    QHash<QString, Value> stored_; // a row per id found, with its value
};

QString staleRefusal(const QStringList& memos, const QStringList& ratings, bool one) {
    QSet<QString> stale(memos.begin(), memos.end());
    stale.unite(QSet<QString>(ratings.begin(), ratings.end()));
    if (one && !memos.isEmpty() && !ratings.isEmpty())
        return QStringLiteral(
            "Een andere gebruiker heeft intussen ook het memo en de beoordeling van deze "
            "onderaannemer gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om "
            "de opgeslagen gegevens te zien.");
    if (one && !memos.isEmpty())
        return QStringLiteral(
            "Een andere gebruiker heeft intussen ook het memo bij deze onderaannemer "
            "gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om het "
            "opgeslagen memo te zien.");
    if (one)
        return QStringLiteral(
            "Een andere gebruiker heeft intussen ook de beoordeling van deze onderaannemer "
            "gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om de opgeslagen "
            "beoordeling te zien.");
    if (ratings.isEmpty())
        return QStringLiteral("Een andere gebruiker heeft intussen ook het memo bij %1 van deze "
                              "onderaannemers gewijzigd; er is niets opgeslagen. Open het "
                              "scherm opnieuw om de opgeslagen memo's te zien.")
            .arg(memos.size());
    if (memos.isEmpty())
        return QStringLiteral("Een andere gebruiker heeft intussen ook de beoordeling van %1 van "
                              "deze onderaannemers gewijzigd; er is niets opgeslagen. Open het "
                              "scherm opnieuw om de opgeslagen beoordelingen te zien.")
            .arg(ratings.size());
    return QStringLiteral("Een andere gebruiker heeft intussen ook het memo of de beoordeling "
                          "van %1 van deze onderaannemers gewijzigd; er is niets opgeslagen. Open "
                          "het scherm opnieuw om de opgeslagen gegevens te zien.")
        .arg(stale.size());
}

} // namespace

void SubcontractorJudgements::writeMany(const std::vector<JudgementChange>& changes,
                                        const QDate& today) {
    KindWrite memos(db_, kMemos, own_);
    KindWrite ratings(db_, kRatings, own_);
    QStringList trustInsert, trustDelete;
    QSet<QString> judged;
    for (const JudgementChange* c : firstChanges(changes)) {
        const QString& id = c->subcontractorId;
        const Judgements& b = c->before;
        const Judgements& a = c->after;
        if (a.trusted && !b.trusted)
            trustInsert << id;
        else if (!a.trusted && b.trusted)
            trustDelete << id;
        memos.add(id, memoValue(b.memo), memoValue(a.memo));
        ratings.add(id, ratingValue(b.rating), ratingValue(a.rating));
        if (memoValue(b.memo) != memoValue(a.memo) || b.rating != a.rating)
            judged.insert(id);
    }
    if (memos.isEmpty() && ratings.isEmpty() && trustInsert.isEmpty() && trustDelete.isEmpty())
        return;

    std::optional<platform::Transaction> transaction;
    if (!db_.inTransaction())
        transaction.emplace(db_);

    // What another user of the company stored since this one opened the
    // judgements stays, unless both wrote the same: SaveRefused, and the
    // transaction takes the first values inserted for the check back.
    memos.lockAndRead({});
    ratings.lockAndRead(q(platform::formatStoredDate(today)));
    const QStringList staleMemos = memos.stale();
    const QStringList staleRatings = ratings.stale();
    if (!staleMemos.isEmpty() || !staleRatings.isEmpty())
        throw SaveRefused(staleRefusal(staleMemos, staleRatings, judged.size() == 1));

    // A new rating is dated today (with its insert), a changed one keeps its
    // date.
    memos.write();
    ratings.write();

    const QString own = q(own_);
    if (!trustInsert.isEmpty()) {
        trustInsert.sort();
        QStringList rows;
        for (const QString& id : trustInsert)
            rows << u'(' + own + u',' + q(id) + u')';
        db_.execute(QStringLiteral("INSERT IGNORE INTO `murvelin_contractor_subcontractor` "
                                   "(`contractor_id`, `subcontractor_id`) values ") +
                    rows.join(u','));
    }
    if (!trustDelete.isEmpty()) {
        // Deleted by key, and only when there: a delete that finds no row
        // locks the gap where it would go, as a locking read does. A mark the
        // plain read does not find may have been set again since its
        // snapshot: it is made to be there first, and goes with the others.
        QStringList missing = trustDelete;
        for (const QString& id : platform::readKeys(
                 db_, QStringLiteral(
                          "select `subcontractor_id` from `murvelin_contractor_subcontractor` "
                          "where `contractor_id`=") +
                          own + QStringLiteral(" and `subcontractor_id` in (") +
                          idList(trustDelete) + u')'))
            missing.removeAll(id);
        if (!missing.isEmpty()) {
            missing.sort();
            QStringList rows;
            for (const QString& id : missing)
                rows << u'(' + own + u',' + q(id) + u')';
            db_.execute(
                QStringLiteral("INSERT INTO `murvelin_contractor_subcontractor` "
                               "(`contractor_id`, `subcontractor_id`) values ") +
                rows.join(u',') +
                QStringLiteral(" ON DUPLICATE KEY UPDATE `subcontractor_id`=`subcontractor_id`"));
        }
        db_.execute(QStringLiteral("delete from `murvelin_contractor_subcontractor` where "
                                   "`contractor_id`=") +
                    own + QStringLiteral(" and `subcontractor_id` in (") + idList(trustDelete) +
                    u')');
    }

    if (transaction)
        platform::commitFindingOut(*transaction, [&] { return storedAsWritten(changes); });
}

bool SubcontractorJudgements::holds(const Judgements& now, const JudgementChange& change) {
    const Judgements& b = change.before;
    const Judgements& a = change.after;
    return !((a.trusted != b.trusted && now.trusted != a.trusted) ||
             (a.rating != b.rating && now.rating != a.rating) ||
             (keptMemo(a.memo) != keptMemo(b.memo) && keptMemo(now.memo) != keptMemo(a.memo)));
}

bool SubcontractorJudgements::storedAsWritten(const std::vector<JudgementChange>& changes) {
    QStringList ids;
    for (const JudgementChange& c : changes)
        ids << c.subcontractorId;
    const QHash<QString, Judgements> stored = readMany(ids);
    for (const JudgementChange* c : firstChanges(changes))
        if (!holds(stored.value(c->subcontractorId), *c))
            return false;
    return true;
}

} // namespace addressbook
