#pragma once

#include "platform/Database.h"

#include <QString>

namespace tender {

// The question list's column of the open project's row, read and written with
// the company condition: another company's project reads as empty and is never
// written.
class QuestionListStore {
public:
    QuestionListStore(platform::Database& db, QString contractorKeyno)
        : db_(db), contractorKeyno_(std::move(contractorKeyno)) {}

    // `vragenlijst_lezen`: the stored text, empty when there is none.
    QString load(const QString& projectKeyno) const;
    void save(const QString& projectKeyno, const QString& text) const;

private:
    platform::Database& db_;
    QString contractorKeyno_;
};

} // namespace tender
