#pragma once

#include "platform/StringGrid.h"

#include <QString>
#include <functional>

namespace platform {
class Database;
}

namespace project {

class ProjectGrids;

// Marking an attachment on a work package (`Tf_s.x_procedure`) and keeping
// what hangs on the mark in step: the unsent e-mails with attachments of the
// work package's subcontractors carry the attachment in their lists, and a
// work package placed on the portal is withdrawn from it, since its request
// changed.
class AttachmentMarking {
public:
    using Grid = platform::StringGrid;

    explicit AttachmentMarking(ProjectGrids& grids);

    // The project's template for e-mails with attachments (the ticked item
    // of "E-mail koppelen (met bijlagen)"); empty when none is ticked.
    void setTemplateSource(std::function<QString()> source) { templateSource_ = std::move(source); }
    // Shows a message to the user (`Tf_s.informatie`); an information box
    // by default.
    void setInform(std::function<void(const QString&)> inform) { inform_ = std::move(inform); }
    // Where the portal's copy of a work package is withdrawn: the shared
    // database and the open project's key.
    void setPortal(platform::Database* database, std::function<QString()> projectKey);

    // Toggles the mark of attachment column `col` of `grid` on the work
    // package in `row`. Marking adds the attachment to the last unsent e-mail
    // with attachments of each subcontractor, or gives the subcontractor a
    // new one; unmarking takes it out of the lists again and drops an e-mail
    // that has nothing left. Sent e-mails keep their lists. Rows with a code,
    // spare rows and columns that are no attachment columns are left alone.
    // A failing withdrawal from the portal throws platform::DatabaseError
    // after the marks were changed; the work package then stays marked as
    // placed, so the next change tries again.
    void x_procedure(Grid& grid, int col, int row);

    // The X key on a cell: toggles the mark in this grid only, without the
    // e-mails or the portal.
    enum class KeyResult {
        Ignored,
        NotAWorkPackage, // "dit is geen activiteitsregel"
        Toggled,
    };
    static KeyResult typeX(Grid& grid, int col, int row);

    // The column-6 text of a new e-mail row with attachments.
    QString newEmailName() const;

private:
    void mark(Grid& grid, int col, int row, const QString& reference);
    void unmark(Grid& grid, int col, int row, const QString& reference);
    void withdrawFromPortal(const Grid& grid, int row);

    ProjectGrids& grids_;
    std::function<QString()> templateSource_;
    std::function<void(const QString&)> inform_;
    platform::Database* database_ = nullptr;
    std::function<QString()> projectKey_;
};

} // namespace project
