#include "project/TemplateStore.h"

#include "platform/LostReply.h"
#include "project/CompanyLock.h"

using platform::Database;
using platform::Query;

namespace project {

namespace {

QString q(const QString& value) {
    return Database::quote(value);
}

// A name as it is stored and looked for: blanks around it mean nothing to the
// user, and the server would compare "a" and "a " as one name anyway.
QString clean(const QString& name) {
    return name.trimmed();
}

} // namespace

QStringList TemplateStore::names() {
    Query query(db_);
    query << QStringLiteral("select `naam` from `projectonderleggers` where `contractor_id`=") +
                 q(contractorId_);
    query.open();
    QStringList result;
    for (query.first(); !query.eof(); query.next())
        result << query.field(QStringLiteral("naam"));
    return result;
}

std::optional<StoredTemplate> TemplateStore::load(const QString& name) {
    Query query(db_);
    query << QStringLiteral("select * from `projectonderleggers` where `contractor_id`=") +
                 q(contractorId_) + QStringLiteral(" and `naam`=") + q(clean(name));
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    return StoredTemplate{query.field(QStringLiteral("tabs")), query.field(QStringLiteral("email")),
                          query.field(QStringLiteral("grid"))};
}

bool TemplateStore::exists(const QString& name, const QString& except) {
    // Names are compared as the server compares them (its collation decides
    // on case and trailing blanks): two names it takes for one would share
    // every later update and delete.
    Query query(db_);
    query << QStringLiteral("select count(*) as `n` from `projectonderleggers` where "
                            "`contractor_id`=") +
                 q(contractorId_) + QStringLiteral(" and `naam`=") + q(clean(name));
    if (!clean(except).isEmpty())
        query << QStringLiteral(" and not (`naam`=") + q(clean(except)) + u')';
    query.open();
    return query.field(QStringLiteral("n")).toInt() > 0;
}

QString TemplateStore::ownName(const QString& name, const QString& loadedName,
                               const StoredTemplate& stored) {
    if (unconfirmed_ && load(unconfirmed_->name) == unconfirmed_->stored)
        return unconfirmed_->name;
    if (!clean(loadedName).isEmpty() && exists(loadedName))
        return clean(loadedName);
    // A save whose outcome stayed unknown may have stored this very
    // template under the name: then it is stored already.
    if (load(name) == stored)
        return clean(name);
    return {};
}

bool TemplateStore::nameTaken(const QString& name, const QString& loadedName,
                              const StoredTemplate& stored) {
    return exists(name, ownName(name, loadedName, stored));
}

TemplateStore::Saved TemplateStore::save(const QString& loadedName, const QString& name,
                                         const StoredTemplate& stored) {
    // Two users of the company storing one name come one after the other,
    // so that the name is never stored twice.
    CompanyLock names(db_, CompanyLock::By::Id, contractorId_);
    platform::Transaction transaction(db_);
    names.take();
    const QString own = ownName(name, loadedName, stored);
    if (exists(name, own))
        return Saved::NameTaken;
    Query query(db_);
    if (!own.isEmpty()) {
        query << QStringLiteral("update `projectonderleggers` set `naam`=") + q(clean(name)) +
                     QStringLiteral(", `tabs`=") + q(stored.tabs) + QStringLiteral(", `email`=") +
                     q(stored.email) + QStringLiteral(", `grid`=") + q(stored.grid)
              << QStringLiteral(" where `contractor_id`=") + q(contractorId_) +
                     QStringLiteral(" and `naam`=") + q(own);
    } else {
        // New, or the loaded one was deleted meanwhile: nothing typed is lost.
        query << QStringLiteral("insert into `projectonderleggers` "
                                "(`contractor_id`, `naam`, `tabs`, `email`, `grid`) values (") +
                     q(contractorId_) + QStringLiteral(", ") + q(clean(name)) +
                     QStringLiteral(", ") + q(stored.tabs) + QStringLiteral(", ") +
                     q(stored.email) + QStringLiteral(", ") + q(stored.grid) + u')';
    }
    query.execute();
    // A lost COMMIT reply: the stored template tells, on a new connection,
    // whether it was done; when that cannot be read either, what it would
    // have stored is this user's own from then on.
    try {
        platform::commitFindingOut(transaction, [&] { return load(name) == stored; });
    } catch (const platform::DatabaseError& failure) {
        if (failure.outcomeUnknown())
            unconfirmed_ = Unconfirmed{clean(name), stored};
        throw;
    }
    unconfirmed_.reset();
    return Saved::Yes;
}

bool TemplateStore::remove(const QString& name) {
    // Under the lock of the names too: a save that found the template there
    // stores over it before it goes, or finds it gone and stores it anew,
    // never into nothing.
    CompanyLock names(db_, CompanyLock::By::Id, contractorId_);
    platform::Transaction transaction(db_);
    names.take();
    Query query(db_);
    query << QStringLiteral("delete from `projectonderleggers` where `contractor_id`=") +
                 q(contractorId_) + QStringLiteral(" and `naam`=") + q(clean(name));
    const bool removed = query.execute() > 0;
    platform::commitFindingOut(transaction, [&] { return !load(name); });
    return removed;
}

} // namespace project
