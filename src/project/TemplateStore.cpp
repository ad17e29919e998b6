#include "project/TemplateStore.h"

#include "platform/LostReply.h"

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

bool TemplateStore::nameTaken(const QString& name, const QString& loadedName,
                              const StoredTemplate& stored) {
    return exists(name, loadedName) && !ownUnconfirmed(name, loadedName, stored);
}

bool TemplateStore::ownUnconfirmed(const QString& name, const QString& loadedName,
                                   const StoredTemplate& stored) {
    return (clean(loadedName).isEmpty() || !exists(loadedName)) && load(name) == stored;
}

TemplateStore::Saved TemplateStore::save(const QString& loadedName, const QString& name,
                                         const StoredTemplate& stored) {
    platform::Transaction transaction(db_);
    if (exists(name, loadedName)) {
        // A save whose outcome stayed unknown may have stored this very
        // template under the name: then it is stored already.
        return ownUnconfirmed(name, loadedName, stored) ? Saved::Yes : Saved::NameTaken;
    }
    Query query(db_);
    if (!clean(loadedName).isEmpty() && exists(loadedName)) {
        query << QStringLiteral("update `projectonderleggers` set `naam`=") + q(clean(name)) +
                     QStringLiteral(", `tabs`=") + q(stored.tabs) + QStringLiteral(", `email`=") +
                     q(stored.email) + QStringLiteral(", `grid`=") + q(stored.grid)
              << QStringLiteral(" where `contractor_id`=") + q(contractorId_) +
                     QStringLiteral(" and `naam`=") + q(clean(loadedName));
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
    // whether it was done.
    platform::commitFindingOut(transaction, [&] { return load(name) == stored; });
    return Saved::Yes;
}

bool TemplateStore::remove(const QString& name) {
    Query query(db_);
    query << QStringLiteral("delete from `projectonderleggers` where `contractor_id`=") +
                 q(contractorId_) + QStringLiteral(" and `naam`=") + q(clean(name));
    return query.execute() > 0;
}

} // namespace project
