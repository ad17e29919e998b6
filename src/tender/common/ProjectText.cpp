#include "tender/common/ProjectText.h"

#include "platform/Database.h"
#include "project/ProjectInfoStore.h"

namespace tender {

QString ProjectText::where(const QString& projectKeyno) const {
    return project::ProjectInfoStore::projectRow(projectKeyno, contractorKeyno_);
}

QString ProjectText::load(const QString& projectKeyno) const {
    platform::Query query(db_);
    query << QStringLiteral("select `%1` from `plivtor_projects`").arg(column_)
          << where(projectKeyno);
    query.open();
    return query.isEmpty() ? QString() : query.field(column_);
}

ProjectText::Saved ProjectText::save(const QString& projectKeyno, const QString& opened,
                                     const QString& text) const {
    platform::Transaction transaction(db_);
    platform::Query query(db_);
    // A locking read: a save that waited for another's lock sees what that
    // one wrote, not the snapshot from before the wait.
    query << QStringLiteral("select `%1` from `plivtor_projects`").arg(column_)
          << where(projectKeyno) << QStringLiteral(" for update");
    query.open();
    if (query.isEmpty())
        return Saved::RowGone;
    const QString stored = query.field(column_);
    if (stored == text)
        return Saved::Yes;
    if (stored != opened)
        return Saved::ChangedMeanwhile;
    query.clear();
    query << project::ProjectInfoStore::updateProjectRow() + QStringLiteral("`%1`=?").arg(column_)
          << where(projectKeyno);
    query.bind(text);
    query.execute();
    transaction.commit();
    return Saved::Yes;
}

} // namespace tender
