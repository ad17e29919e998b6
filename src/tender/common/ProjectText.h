#pragma once

#include <QString>

namespace platform {
class Database;
}

namespace tender {

// A text column of the company's project row (`plivtor_projects`), such as
// the question list or the tender result. Every statement carries the company
// condition: another company's project reads as empty and is never written.
class ProjectText {
public:
    ProjectText(platform::Database& db, QString column, QString contractorKeyno)
        : db_(db), column_(std::move(column)), contractorKeyno_(std::move(contractorKeyno)) {}

    // The stored text; empty when there is none or the row is not the company's.
    // Statement errors are thrown.
    QString load(const QString& projectKeyno) const;
    // Gives false when the project's row is not there to write (it was
    // deleted meanwhile, or is another company's): nothing is written then.
    // Statement errors are thrown.
    bool save(const QString& projectKeyno, const QString& text) const;

private:
    QString where(const QString& projectKeyno) const;

    platform::Database& db_;
    QString column_;
    QString contractorKeyno_;
};

} // namespace tender
