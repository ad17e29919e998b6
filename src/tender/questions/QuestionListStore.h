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
    // Writes the text unless the project's row is gone or another user
    // stored another list since `opened` was read (ProjectText::save);
    // statement errors are thrown.
    ProjectText::Saved save(const QString& projectKeyno, const QString& opened,
                            const QString& text) const {
        return text_.save(projectKeyno, opened, text);
    }
    // The same for a window that keeps what it knows stored in `own`.
    ProjectText::Saved save(const QString& projectKeyno, OwnText& own, const QString& text) const {
        return text_.save(projectKeyno, own, text);
    }

private:
    ProjectText text_;
};

} // namespace tender
