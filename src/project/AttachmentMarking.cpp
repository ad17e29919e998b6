/*
 * Sets and clears the marks that tie attachments to work packages in a project grid. x_procedure
 * carries a change through: it toggles the mark, adds the attachment's reference to or removes it
 * from the unsent e-mail rows of the work package's subcontractors, and then withdraws the package
 * from the portal. typeX changes the mark alone. Row numbers found in the grid passed in are used
 * on grids_ as well, so both must describe the same rows.
 */
#include "project/AttachmentMarking.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"

namespace project {

using namespace layout;
using Rules = ProjectGridRules;

AttachmentMarking::AttachmentMarking(ProjectGrids& grids)
    : grids_(grids), inform_([](const QString& text) { platform::Dialogs::info(text); }) {}

void AttachmentMarking::setPortal(platform::Database* database,
                                  std::function<QString()> projectKey) {
    // The database is kept as a bare pointer and must outlive its use here; null skips the
    // deletion on the portal. The key is asked for at each withdrawal, so it is the one that holds
    // at that moment.
    database_ = database;
    projectKey_ = std::move(projectKey);
}

QString AttachmentMarking::newEmailName() const {
    const QString name = templateSource_ ? templateSource_() : QString();
    // Without a template source, or when it gives no name, a question mark stands in for the name.
    if (name.isEmpty())
        return QString(17, QLatin1Char(' ')) + QLatin1Char('?');
    return QString(15, QLatin1Char(' ')) + name;
}

void AttachmentMarking::x_procedure(Grid& grid, int col, int row) {
    if (!Rules::isWorkPackageRow(grid, row) || !Rules::isAttachmentCol(col) ||
        col >= grid.colCount())
        return;
    const QString reference = Rules::attachmentReference(grid, col);
    // Any content counts as a mark, not just the value of Marked, so a cell with other text is
    // cleared.
    if (grid.cell(col, row).isEmpty())
        mark(grid, col, row, reference);
    else
        unmark(grid, col, row, reference);
    withdrawFromPortal(grid, row);
}

void AttachmentMarking::mark(Grid& grid, int col, int row, const QString& reference) {
    grid.setCell(col, row, Marked);
    const auto subcontractors = Rules::subcontractors(grid, row);
    // From the last subcontractor up, so that a row inserted under one does
    // not move those still to be visited.
    for (auto it = subcontractors.rbegin(); it != subcontractors.rend(); ++it) {
        const int subcontractorRow = it->first;
        const QString code = Rules::code(grid, subcontractorRow);
        if (!RowCodes::isSubcontractor(code))
            continue;
        const int end = Rules::blockEnd(grid, subcontractorRow);
        int unsent = -1;
        // There is no break, so the last unsent row of the block wins: with matches in rows 21 and
        // 23 the reference goes into row 23. Only when there is none does a new e-mail row get
        // inserted.
        for (int r = subcontractorRow + 1; r < end; ++r)
            if (RowCodes::isUnsentWithAttachments(Rules::code(grid, r)))
                unsent = r;
        if (unsent >= 0) {
            grids_.setCell(ColAttachments, unsent,
                           Rules::addToList(grid.cell(ColAttachments, unsent), reference));
        } else {
            grids_.insertEmailRow(
                subcontractorRow,
                {{ColCode, RowCodes::emailCode(RowCodes::WithAttachments, RowCodes::NotSent, code)},
                 {ColAttachments, Rules::addToList(QString(), reference)},
                 {ColName, newEmailName()}});
        }
    }
}

void AttachmentMarking::unmark(Grid& grid, int col, int row, const QString& reference) {
    grid.setCell(col, row, QString());
    const auto subcontractors = Rules::subcontractors(grid, row);
    // From the last up, so that a removed row does not move those still to
    // be visited.
    for (auto it = subcontractors.rbegin(); it != subcontractors.rend(); ++it) {
        for (int r = it->first; r <= it->last; ++r) {
            const QString list = grid.cell(ColAttachments, r);
            // A row that no longer counts as unsent keeps its list, even when the reference is in
            // it.
            if (!RowCodes::isUnsentWithAttachments(Rules::code(grid, r)) ||
                !Rules::listContains(list, reference))
                continue;
            const QString shortened = Rules::removeFromList(list, reference);
            // A lone comma is a list without references; the e-mail then has nothing left to
            // attach and its whole row goes.
            if (shortened == QLatin1String(","))
                grids_.removeRows(r, 1);
            else
                grids_.setCell(ColAttachments, r, shortened);
            // At most one row per subcontractor is changed. Stopping here also matters after a
            // removal, since it->last was determined before the rows moved up.
            break;
        }
    }
}

void AttachmentMarking::withdrawFromPortal(const Grid& grid, int row) {
    if (grid.cell(ColAddressee, row) != OnPortal)
        return;
    // The message comes before the deletion, so the user sees it even if the deletion fails.
    inform_(QStringLiteral("de offerteaanvraag voor ") + grid.cell(ColName, row).trimmed() +
            QStringLiteral(" is hierdoor gewijzigd en moet opnieuw op de wesite geplaatst worden"));
    // The portal's copy goes first: when that fails the work package still
    // reads as placed, which it still is.
    if (database_) {
        platform::Query remove(*database_);
        remove << QStringLiteral("DELETE FROM `plivtor_projectactivities`")
               << QStringLiteral("where `project_keyno`=") +
                      platform::Database::quote(projectKey_ ? projectKey_() : QString()) +
                      QStringLiteral(" and `akt_id`=") +
                      platform::Database::quote(grid.cell(ColGroup, row));
        remove.execute();
    }
    grids_.setCell(ColAddressee, row, QString());
}

AttachmentMarking::KeyResult AttachmentMarking::typeX(Grid& grid, int col, int row) {
    // Tested before the column, so a row with a code gives this answer wherever in the row the key
    // was typed.
    if (row > 8 && !Rules::code(grid, row).isEmpty())
        return KeyResult::NotAWorkPackage;
    // Only the cells of attachment columns hold marks; a lapsed attachment
    // keeps the marks it had.
    if (!Rules::isAttachmentCol(col) || col >= grid.colCount() || !Rules::isDataRow(grid, row) ||
        !Rules::isAttachmentInUse(grid, col) || Rules::isLapsed(grid, col))
        return KeyResult::Ignored;
    // A row with no work package code, name or mail text is still blank and takes no mark.
    if (grid.cell(ColWpCode, row).isEmpty() && grid.cell(ColName, row).isEmpty() &&
        grid.cell(ColMailText, row).isEmpty())
        return KeyResult::Ignored;
    // Only this cell changes; the e-mail lists and the portal placement stay as they are, unlike
    // in x_procedure.
    grid.setCell(col, row, grid.cell(col, row).isEmpty() ? Marked : QString());
    return KeyResult::Toggled;
}

} // namespace project
