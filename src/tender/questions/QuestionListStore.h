#pragma once

#include "tender/common/ProjectText.h"

#include <QString>

namespace tender {

// The question list's column of the open project's row, read and written with
// the company condition: another company's project reads as empty and is never
// written.
class QuestionListStore {
public:
    QuestionListStore(platform::Database& db, QString contractorKeyno)
        : text_(db, QStringLiteral("vragenlijst"), std::move(contractorKeyno)) {}

    // `vragenlijst_lezen`: the stored text, empty when there is none.
    QString load(const QString& projectKeyno) const { return text_.load(projectKeyno); }
    // False when the project's row is gone: nothing is written.
    bool save(const QString& projectKeyno, const QString& text) const {
        return text_.save(projectKeyno, text);
    }

private:
    ProjectText text_;
};

} // namespace tender
