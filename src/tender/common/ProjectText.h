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

    enum class Saved {
        Yes,
        // The project's row is not there to write (it was deleted
        // meanwhile, or is another company's).
        RowGone,
        // Another user stored another text since this one was read.
        ChangedMeanwhile,
    };
    // Writes `text` when the stored text is still `opened`, the one this user
    // read or last saved (or already `text`): inside one transaction, with
    // the row locked from the check to the write, so that no other save
    // comes between. Otherwise nothing is written. The text goes beside the
    // statement, not quoted into it. Statement errors are thrown.
    Saved save(const QString& projectKeyno, const QString& opened, const QString& text) const;

private:
    QString where(const QString& projectKeyno) const;

    platform::Database& db_;
    QString column_;
    QString contractorKeyno_;
};

} // namespace tender
