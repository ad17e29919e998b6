/*
 * Reads and writes one text column of a project's row with SQL built from quoted values. Both
 * statements carry the contractor key as well as the project key, so a row of another contractor
 * neither matches the select nor is changed by the update.
 */
#include "tender/questions/QuestionListStore.h"

namespace tender {

using platform::Database;

QString QuestionListStore::load(const QString& projectKeyno) const {
    platform::Query query(db_);
    query << QStringLiteral("select `vragenlijst` from `plivtor_projects` where project_keyno=") +
                 Database::quote(projectKeyno) + QStringLiteral(" and contractor_keyno=") +
                 Database::quote(contractorKeyno_);
    query.open();
    // When no row matches, the result is a null QString, which isEmpty() also reports as empty.
    return query.isEmpty() ? QString() : query.field(QStringLiteral("vragenlijst"));
}

void QuestionListStore::save(const QString& projectKeyno, const QString& text) const {
    platform::Query query(db_);
    query << QStringLiteral("UPDATE `plivtor_projects` SET vragenlijst=") + Database::quote(text)
          << QStringLiteral(" where project_keyno=") + Database::quote(projectKeyno) +
                 QStringLiteral(" and contractor_keyno=") + Database::quote(contractorKeyno_);
    query.execute();
}

} // namespace tender
