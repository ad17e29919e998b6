/*
 * Enters a subcontractor under a work package of the project grids, as a subcontractor row
 * followed by an e-mail row. The work package is found from the grid's current row, and enter
 * makes all its checks before it inserts anything. The codes and keys that enter writes are what
 * isSelected and presentIds later look for. Rows are looked up in a single grid, while attachments
 * are gathered from each grid at the same row number, so this relies on the grids having their
 * rows aligned.
 */
#include "addressbook/WorkPackageEntry.h"

#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"

namespace addressbook {

using namespace project::layout;
using project::ProjectGridRules;
using project::RowCodes;

namespace {

const QString Separator = QStringLiteral("#");

QString addressBookCode(const QString& subcontractorId) {
    return QString(RowCodes::AddressBook) + subcontractorId;
}

} // namespace

// Each part is closed by a separator even when empty, so the parts keep their positions: the name
// Jan without telephone or email gives "Jan###".
QString WorkPackageEntry::contactText(const ChosenContact& contact) {
    return contact.name + Separator + contact.telephone + Separator + contact.email + Separator;
}

// The first data row with the group's number decides alone: when it is not a work package the
// result is -1, and rows further down are not tried.
int WorkPackageEntry::workPackageRowOfGroup(const Grid& grid, const QString& group) {
    if (group.isEmpty())
        return -1;
    for (int row = FirstDataRow; row < grid.rowCount(); ++row) {
        if (grid.cell(ColGroup, row) != group)
            continue;
        // A spare row carries a number of its own too; only a work package
        // heads a group.
        return ProjectGridRules::isWorkPackageRow(grid, row) ? row : -1;
    }
    return -1;
}

// The current row may be any used row of the group, since the work package is found through the
// group cell and not by the row itself.
int WorkPackageEntry::currentWorkPackageRow(const project::ProjectGrids& grids) {
    const Grid* grid = grids.get_tempgrid();
    if (!grid)
        return -1;
    const int row = grid->currentRow();
    if (row < FirstDataRow || row >= grid->rowCount() || !ProjectGridRules::isInUse(*grid, row))
        return -1;
    return workPackageRowOfGroup(*grid, grid->cell(ColGroup, row));
}

// Puts every reference between two commas: A and B give ",A,B,". Without attachments the result is
// empty, not a lone comma.
QString WorkPackageEntry::attachmentList(const project::ProjectGrids& grids, int workPackageRow) {
    QString list;
    grids.forEachGrid([&](const Grid& grid) {
        if (workPackageRow < 0 || workPackageRow >= grid.rowCount())
            return;
        // Stops at the first attachment column not in use, so the columns in use must follow each
        // other without a gap.
        for (int col = FirstAttachmentCol;
             col < grid.colCount() && ProjectGridRules::isAttachmentInUse(grid, col); ++col)
            if (!grid.cell(col, workPackageRow).isEmpty())
                list += ProjectGridRules::attachmentReference(grid, col) + QLatin1Char(',');
    });
    return list.isEmpty() ? list : QLatin1Char(',') + list;
}

QStringList WorkPackageEntry::presentIds(const Grid& grid, int workPackageRow) {
    QStringList ids;
    if (workPackageRow < FirstDataRow)
        return ids;
    const int end = ProjectGridRules::groupEnd(grid, workPackageRow);
    // Only a row linked by its address-book key counts: one entered without
    // attachments has none, and entering it again is refused by its row
    // ("is al geselecteerd"), not by the sheet's mark.
    for (int row = workPackageRow + 1; row < end; ++row) {
        if (ProjectGridRules::code(grid, row).isEmpty())
            continue;
        const QString key = grid.cell(ColAddressKey, row);
        // In a key the address-book code comes after the eight characters of the work package's
        // code, so one of nine characters or fewer is passed over before addressBookId is asked
        // for an id.
        if (!key.isEmpty() && key != Unknown && key.size() > 9)
            ids << RowCodes::addressBookId(key);
    }
    // Keeps the first occurrence of each id, so the ids stay in the order of the rows.
    ids.removeDuplicates();
    return ids;
}

// Compares the row's code and not its key, so a subcontractor entered without attachments is found
// too, although presentIds leaves it out.
bool WorkPackageEntry::isSelected(const Grid& grid, int workPackageRow,
                                  const QString& subcontractorId) {
    if (workPackageRow < FirstDataRow)
        return false;
    const QString wanted = addressBookCode(subcontractorId);
    const int end = ProjectGridRules::groupEnd(grid, workPackageRow);
    for (int row = workPackageRow + 1; row < end; ++row)
        if (ProjectGridRules::code(grid, row) == wanted)
            return true;
    return false;
}

std::optional<EntrySubcontractor>
WorkPackageEntry::readSubcontractor(platform::Database& db, const QString& subcontractorId) {
    platform::Query q(db);
    q << QStringLiteral("select `subcontractor_id`,`onderaannemer`,`location_city` from "
                        "`murvelin_onderaannemers` where ");
    q << QStringLiteral("`subcontractor_id`=") + platform::Database::quote(subcontractorId);
    q.open();
    if (q.eof())
        return std::nullopt;
    EntrySubcontractor found;
    // The id comes from the stored row and not from the argument, so the codes built from it
    // follow the database's spelling.
    found.id = q.field(QStringLiteral("subcontractor_id"));
    found.name = q.field(QStringLiteral("onderaannemer"));
    found.displayText =
        found.name + QStringLiteral(" - ") + q.field(QStringLiteral("location_city"));
    return found;
}

WorkPackageEntry::Outcome WorkPackageEntry::enter(project::ProjectGrids& grids, int workPackageRow,
                                                  const EntrySubcontractor& subcontractor,
                                                  const ChosenContact& contact,
                                                  Attachments attachments,
                                                  const QString& templateName) {
    // Unusable arguments return this outcome untouched, without a message. Row numbers are checked
    // against the first grid only.
    Outcome outcome;
    if (grids.isEmpty() || subcontractor.id.isEmpty() || workPackageRow < FirstDataRow ||
        workPackageRow >= grids.first().rowCount() ||
        !ProjectGridRules::isWorkPackageRow(grids.first(), workPackageRow))
        return outcome;
    // Tested before the room in the project, so a duplicate in a full project is reported as
    // already selected.
    if (isSelected(grids.first(), workPackageRow, subcontractor.id)) {
        outcome.result = Result::AlreadySelected;
        outcome.message =
            subcontractor.name + QStringLiteral(" is al geselecteerd voor deze activiteit");
        return outcome;
    }
    // The subcontractor row and its e-mail row, each with the spare row
    // every grid gets beside it.
    if (const QString full = grids.growthRefusal({4, 0, 0}); !full.isEmpty()) {
        outcome.result = Result::ProjectFull;
        outcome.message = full;
        return outcome;
    }

    const bool with = attachments == Attachments::With;
    const QString code = addressBookCode(subcontractor.id);
    // The list is taken before the rows go in: it reads the work package's
    // row, which the insertion leaves where it is.
    const QString list = with ? attachmentList(grids, workPackageRow) : QString();

    project::ProjectGrids::RowCells subcontractorCells{
        {ColCode, code},
        {ColAddressee, contactText(contact)},
        {ColName, QString(6, u' ') + subcontractor.displayText}};
    if (with) {
        // The key starts with the eight characters of the work package's
        // code, which readers of the key cut off again.
        const QString wpCode = grids.first().cell(ColWpCode, workPackageRow);
        // A work package code of five characters gets three blanks, which puts the address-book
        // code at index 8.
        subcontractorCells.emplace_back(ColAddressKey, wpCode.leftJustified(8, u' ') + code);
    }

    // Stays alive until the return, so both insertions fall within the one block.
    project::ProjectGrids::UpdateBlock block(grids);
    outcome.subcontractorRow = grids.insertSubcontractorRow(workPackageRow, subcontractorCells);

    // The e-mail row's code is built from the attachment choice, the not-sent state and the same
    // address-book code as the subcontractor's row.
    project::ProjectGrids::RowCells emailCells{
        {ColCode,
         RowCodes::emailCode(with ? RowCodes::WithAttachments : RowCodes::WithoutAttachments,
                             RowCodes::NotSent, code)},
        {ColName, QString(15, u' ') + templateName}};
    if (with)
        emailCells.emplace_back(ColAttachments, list);
    // Has to come second, because it is placed by the row number that the first insertion gave
    // back.
    outcome.emailRow = grids.insertEmailRow(outcome.subcontractorRow, emailCells);
    outcome.result = Result::Entered;
    return outcome;
}

} // namespace addressbook
