#include "tender/common/ProjectText.h"

#include "platform/Database.h"

namespace tender {

using platform::Database;

QString ProjectText::where(const QString& projectKeyno) const {
    return QStringLiteral(" where project_keyno=") + Database::quote(projectKeyno) +
           QStringLiteral(" and contractor_keyno=") + Database::quote(contractorKeyno_);
}

QString ProjectText::load(const QString& projectKeyno) const {
    platform::Query query(db_);
    query << QStringLiteral("select `%1` from `plivtor_projects`").arg(column_)
          << where(projectKeyno);
    query.open();
    return query.isEmpty() ? QString() : query.field(column_);
}

bool ProjectText::save(const QString& projectKeyno, const QString& text) const {
    platform::Query update(db_);
    update << QStringLiteral("UPDATE `plivtor_projects` SET `%1`=").arg(column_) +
                  Database::quote(text)
           << where(projectKeyno);
    if (update.execute() > 0)
        return true;
    // An unchanged text touches no row; the row may still be there.
    platform::Query exists(db_);
    exists << QStringLiteral("select project_keyno from `plivtor_projects`") << where(projectKeyno);
    exists.open();
    return !exists.isEmpty();
}

} // namespace tender
