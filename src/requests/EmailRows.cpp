/*
 * Adds, relinks, changes, deletes and selects the e-mail and subcontractor rows of the project
 * grids. A subcontractor row is followed by its e-mail rows, and the code cell tells which kind a
 * row is. Commands look rows up in the grid from get_tempgrid and change them through the grid set
 * inside an update block. Several of them work on the selected rows if there are any and on the
 * current row otherwise. Deleting a portal subcontractor removes its database records before its
 * rows.
 */
#include "requests/EmailRows.h"

#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"

namespace requests {

using namespace project::layout;
using project::ProjectGridRules;
using project::RowCodes;
using UpdateBlock = project::ProjectGrids::UpdateBlock;

namespace {

const QString kNoTabsMade = QStringLiteral("er zijn nog geen bijlagentabs aangemaakt");
const QString kNoTabs = QStringLiteral("er zijn nog geen bijlagentabs aanwezig");
const QString kAlreadySent =
    QStringLiteral("deze email is al verzonden en kan niet vervangen worden");

// The states in which relink must leave an e-mail alone, because its text has already gone out or
// it is a rejection letter.
bool sentOrLetter(const QString& code) {
    const QChar state = RowCodes::mailState(code);
    return state == RowCodes::Sent || state == RowCodes::Downloaded ||
           state == RowCodes::RejectionLetter;
}

int lastUsedRow(const platform::StringGrid& grid) {
    return ProjectGridRules::usedRowsEnd(grid) - 1;
}

// The subcontractor row an e-mail or subcontractor row belongs to.
int subcontractorRowOf(const platform::StringGrid& grid, int row) {
    // Walks up over e-mail rows until the subcontractor above them: with a subcontractor in row 10
    // and e-mails in 11 and 12, row 12 gives 10. A row of another kind on the way ends the search
    // with -1.
    for (int r = row; r >= FirstDataRow; --r) {
        const QString code = grid.cell(ColCode, r);
        if (RowCodes::isSubcontractor(code))
            return r;
        if (!RowCodes::isEmail(code))
            return -1;
    }
    return -1;
}

} // namespace

// Either column makes a row selected, so taking a row out of the selection means emptying both.
bool EmailRows::isSelected(const Grid& grid, int row) {
    return grid.cell(ColSelect, row) == Selected || grid.cell(ColMark, row) == Selected;
}

bool EmailRows::anySelected(const Grid& grid) {
    return ProjectGridRules::hasSelections(grid);
}

QString EmailRows::emailmenuitemClick(const QString& templateName) {
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return kNoTabsMade;
    // Each e-mail row comes with a spare row.
    int rowsAdded = 2;
    if (anySelected(*grid)) {
        rowsAdded = 0;
        // Three selected rows with a code ask for room for 6 rows. The whole number is tested
        // before the first insertion, so a refusal leaves the grids untouched.
        for (int row = lastUsedRow(*grid); row >= FirstDataRow; --row)
            if (isSelected(*grid, row) && !grid->cell(ColCode, row).isEmpty())
                rowsAdded += 2;
    }
    if (const QString refusal = grids_.growthRefusal({rowsAdded, 0, 0}); !refusal.isEmpty())
        return refusal;
    const UpdateBlock block(grids_);
    // The e-mail goes under the subcontractor even when the selected row is one of its e-mails,
    // and its code is built from the subcontractor's code. Gives the new row, or a negative number
    // when there is no subcontractor. The 15 spaces indent the name, which is why other methods
    // trim it before comparing.
    const auto insertFor = [&](int row) {
        const int sub = subcontractorRowOf(*grid, row);
        if (sub < 0)
            return -1;
        const QString code = RowCodes::emailCode(RowCodes::WithoutAttachments, RowCodes::NotSent,
                                                 grid->cell(ColCode, sub));
        return grids_.insertEmailRow(
            sub, {{ColCode, code}, {ColName, QString(15, u' ') + templateName}});
    };
    if (!anySelected(*grid)) {
        const int row = grid->currentRow();
        if (row < FirstDataRow || grid->cell(ColCode, row).isEmpty() || insertFor(row) < 0)
            return QStringLiteral("U dient eerst een onderaannemer te selecteren voordat u een "
                                  "e-mail kunt toevoegen");
        return {};
    }
    // From the bottom up, so that an insertion moves no row still to visit.
    for (int row = lastUsedRow(*grid); row >= FirstDataRow; --row) {
        if (!isSelected(*grid, row) || grid->cell(ColCode, row).isEmpty())
            continue;
        const int added = insertFor(row);
        if (added < 0)
            continue;
        // The selection moves to the new rows, which the send then takes.
        grids_.forEachGrid([&](Grid& g) {
            g.setCell(ColMark, row, QString());
            g.setCell(ColSelect, row, QString());
            g.setCell(ColSelect, added, Selected);
        });
    }
    return {};
}

// The row must hold an e-mail code already, since only the state in it is replaced. The old mail
// text is emptied along with the change of template.
void EmailRows::relinkRow(int row, const QString& templateName) {
    const Grid& grid = *grids_.get_tempgrid();
    grids_.setCell(ColName, row, QString(15, u' ') + templateName);
    grids_.setCell(ColMailText, row, QString());
    grids_.setCell(ColCode, row, RowCodes::withState(grid.cell(ColCode, row), RowCodes::NotSent));
}

// For the current row each reason not to relink has its own message. With a selection, unfit rows
// are passed over without one and the result is empty.
QString EmailRows::relink(const QString& templateName, bool withAttachments) {
    Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return kNoTabsMade;
    const QChar kind = withAttachments ? RowCodes::WithAttachments : RowCodes::WithoutAttachments;
    const UpdateBlock block(grids_);
    if (!anySelected(*grid)) {
        const int row = grid->currentRow();
        const QString code = row >= FirstDataRow ? grid->cell(ColCode, row) : QString();
        if (!RowCodes::isEmail(code))
            return QStringLiteral("dit is geen e-mailregel");
        if (RowCodes::mailKind(code) != kind)
            return withAttachments ? QStringLiteral("aan deze regel zijn geen bijlagen gekoppeld")
                                   : QStringLiteral("aan deze regel zijn bijlagen gekoppeld");
        if (sentOrLetter(code))
            return kAlreadySent;
        relinkRow(row, templateName);
        return {};
    }
    for (int row = lastUsedRow(*grid); row >= FirstDataRow; --row) {
        if (!isSelected(*grid, row))
            continue;
        const QString code = grid->cell(ColCode, row);
        if (RowCodes::isEmail(code) && RowCodes::mailKind(code) == kind && !sentOrLetter(code)) {
            relinkRow(row, templateName);
        } else {
            // An unfit row loses its selection, so that what stays selected in this grid is just
            // the rows that were relinked.
            grid->setCell(ColMark, row, QString());
            grid->setCell(ColSelect, row, QString());
        }
    }
    return {};
}

QString EmailRows::Emailmarkerenalsverzonden1Click(const std::function<QString(int)>& textOf) {
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return kNoTabsMade;
    const int row = grid->currentRow();
    const QString code = row >= FirstDataRow ? grid->cell(ColCode, row) : QString();
    if (!RowCodes::isEmail(code))
        return QStringLiteral("dit is geen e-mail regel");
    const UpdateBlock block(grids_);
    // The text is made only for an e-mail not sent before, so one that was sent keeps its stored
    // text. The callback may be empty; the state is then changed without a text.
    if (RowCodes::mailState(code) == RowCodes::NotSent && textOf)
        grids_.setCell(ColMailText, row, textOf(row));
    grids_.setCell(ColCode, row, RowCodes::withState(code, RowCodes::Sent));
    return {};
}

// Finds the e-mail row to open for changing. Selected rows that are not unsent e-mails are
// deselected first, with one message for all of them. The row is filled in only when there is
// something to change, and it can come together with that message, so callers look at both.
EmailRows::ChangeTarget EmailRows::Emailwijzigen1Click() {
    ChangeTarget target;
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid) {
        target.messages << kNoTabsMade;
        return target;
    }
    std::vector<int> listed;
    int unmarked = 0;
    {
        const UpdateBlock block(grids_);
        for (int row = FirstDataRow; ProjectGridRules::isInUse(*grid, row); ++row) {
            const QString code = grid->cell(ColCode, row);
            if (code.isEmpty() || !isSelected(*grid, row))
                continue;
            if (RowCodes::isEmail(code) && RowCodes::mailState(code) == RowCodes::NotSent) {
                listed.push_back(row);
                continue;
            }
            grids_.forEachGrid([row](Grid& g) {
                g.setCell(ColMark, row, QString());
                g.setCell(ColSelect, row, QString());
            });
            ++unmarked;
        }
    }
    if (unmarked > 0)
        target.messages << QStringLiteral("de selectiemarkering van alle geselecteerde regels die "
                                          "geen nog niet verzonde e-mails waren zijn verwijderd");
    if (!listed.empty()) {
        // One change serves all listed e-mails, so they must carry the same template name. If one
        // differs, the target goes back without a row having been chosen.
        const QString first = grid->cell(ColName, listed.front()).trimmed();
        for (const int row : listed)
            if (grid->cell(ColName, row).trimmed() != first)
                return target;
        target.row = listed.front();
        return target;
    }
    // Reached as well when there was a selection but none of its rows was an unsent e-mail.
    const int row = grid->currentRow();
    const QString code = row >= FirstDataRow ? grid->cell(ColCode, row) : QString();
    if (!RowCodes::isEmail(code))
        target.messages << QStringLiteral("dit is geen e-mailregel");
    else if (RowCodes::mailState(code) != RowCodes::NotSent)
        target.messages << QStringLiteral(
            "deze e-mail is al verzonden\n\rU kunt hem niet aanpassen");
    else
        target.row = row;
    return target;
}

QString EmailRows::Emailverwijderen1Click() {
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return kNoTabsMade;
    const UpdateBlock block(grids_);
    if (!anySelected(*grid)) {
        const int row = grid->currentRow();
        if (row < FirstDataRow || !RowCodes::isEmail(grid->cell(ColCode, row)))
            return QStringLiteral("dit is geen e-mailregel");
        grids_.removeRows(row, 1);
        return {};
    }
    // The row number moves on only when nothing was removed. With rows 8 and 9 to delete, removing
    // 8 brings the old 9 to 8, where the next round finds it.
    for (int row = FirstDataRow; ProjectGridRules::isInUse(*grid, row);) {
        if (isSelected(*grid, row) && RowCodes::isEmail(grid->cell(ColCode, row)))
            grids_.removeRows(row, 1);
        else
            ++row;
    }
    return {};
}

void EmailRows::deletePortalQuotes(platform::Database& db, const QString& projectKey,
                                   const QStringList& keys) {
    // An empty key list would make "in ()", which is not valid SQL.
    if (keys.isEmpty() || projectKey.isEmpty())
        return;
    QStringList quoted;
    for (const QString& key : keys)
        quoted << platform::Database::quote(key);
    db.execute(QStringLiteral("delete from `plivtor_internet_quotations` where `project_keyno`=") +
               platform::Database::quote(projectKey) + QStringLiteral(" and `keyveld` in (") +
               quoted.join(u',') + u')');
}

// Removes the subcontractor with the e-mails under it: for a block from row 10 with end 13, 3 rows
// go. The code is read before the removal. Callers that already deleted the portal records pass a
// list they do not use.
void EmailRows::removeBlock(int subcontractorRow, QStringList& portalKeys) {
    const Grid& grid = *grids_.get_tempgrid();
    const QString code = grid.cell(ColCode, subcontractorRow);
    if (RowCodes::isPortal(code))
        portalKeys << RowCodes::idOf(code);
    const int end = ProjectGridRules::blockEnd(grid, subcontractorRow);
    grids_.removeRows(subcontractorRow, end - subcontractorRow);
}

QString EmailRows::Onderaannemerverwijderen(platform::Database& db, const QString& projectKey) {
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return kNoTabs;
    QStringList portalKeys;
    if (anySelected(*grid)) {
        // Sequences are collected instead of row numbers, because each removed block moves the
        // rows below it up. Every row is looked up again just before its block goes.
        QStringList sequences;
        for (int row = FirstDataRow; ProjectGridRules::isInUse(*grid, row); ++row)
            if (isSelected(*grid, row) && RowCodes::isSubcontractor(grid->cell(ColCode, row)))
                sequences << grid->cell(ColSequence, row);
        // The portal's copies first: a failing delete leaves the rows standing.
        for (const QString& sequence : sequences) {
            const int row = ProjectGridRules::findRowBySequence(*grid, sequence);
            if (RowCodes::isPortal(grid->cell(ColCode, row)))
                portalKeys << RowCodes::idOf(grid->cell(ColCode, row));
        }
        deletePortalQuotes(db, projectKey, portalKeys);
        const UpdateBlock block(grids_);
        QStringList ignored;
        for (const QString& sequence : sequences)
            if (const int row = ProjectGridRules::findRowBySequence(*grid, sequence); row >= 0)
                removeBlock(row, ignored);
        return {};
    }
    // Without a selection the current row must be the subcontractor row itself; an e-mail under it
    // is refused.
    const int row = grid->currentRow();
    if (row < FirstDataRow || !RowCodes::isSubcontractor(grid->cell(ColCode, row)))
        return QStringLiteral("U heeft geen onderaannemer geselecteerd");
    if (RowCodes::isPortal(grid->cell(ColCode, row)))
        deletePortalQuotes(db, projectKey, {RowCodes::idOf(grid->cell(ColCode, row))});
    const UpdateBlock block(grids_);
    QStringList ignored;
    removeBlock(row, ignored);
    return {};
}

QString EmailRows::Onderaannemerverwijderen2Click(platform::Database& db,
                                                  const QString& projectKey) {
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return kNoTabs;
    // Unlike Onderaannemerverwijderen, this ignores the selection and accepts a row further down:
    // it walks up to the nearest row with an address key, which must then be a portal
    // subcontractor.
    int row = grid->currentRow();
    while (row >= FirstDataRow && grid->cell(ColAddressKey, row).isEmpty())
        --row;
    if (row < FirstDataRow || !RowCodes::isPortal(grid->cell(ColCode, row)))
        return QStringLiteral("dit is geen internet offerteaanvraag");
    deletePortalQuotes(db, projectKey, {RowCodes::idOf(grid->cell(ColCode, row))});
    const UpdateBlock block(grids_);
    QStringList ignored;
    removeBlock(row, ignored);
    return {};
}

// Rows without a code are the activities; select finds one again by exactly this text.
QStringList EmailRows::activityCaptions(const Grid& grid) {
    QStringList captions;
    for (int row = FirstDataRow; ProjectGridRules::isInUse(grid, row); ++row)
        if (grid.cell(ColCode, row).isEmpty())
            captions << grid.cell(ColName, row);
    return captions;
}

// Adds the matching rows to the selection and does not clear what was selected before; the count
// includes matches that were selected already. An empty caption covers all rows in use. Otherwise
// the search starts at the first row with that name and stops where the group changes: if rows 20
// to 26 share its group, row 27 ends it. An unknown caption runs to the first unused row and marks
// nothing.
int EmailRows::select(const QString& activityCaption,
                      const std::function<bool(const Grid&, int)>& match) {
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return 0;
    int first = FirstDataRow;
    QString group;
    if (!activityCaption.isEmpty()) {
        while (ProjectGridRules::isInUse(*grid, first) &&
               grid->cell(ColName, first) != activityCaption)
            ++first;
        group = grid->cell(ColGroup, first);
    }
    int marked = 0;
    const UpdateBlock block(grids_);
    for (int row = first; ProjectGridRules::isInUse(*grid, row); ++row) {
        if (!activityCaption.isEmpty() && grid->cell(ColGroup, row) != group)
            break;
        if (!match(*grid, row))
            continue;
        grids_.forEachGrid([row](Grid& g) { g.setCell(ColSelect, row, Selected); });
        ++marked;
    }
    return marked;
}

// A name of "?" stands for an e-mail not linked yet. Such rows are kept out of NotSent, so the two
// choices do not overlap.
int EmailRows::selectEmails(EmailSelection which, const QString& activityCaption) {
    return select(activityCaption, [which](const Grid& grid, int row) {
        const QString code = grid.cell(ColCode, row);
        const QString name = grid.cell(ColName, row).trimmed();
        const QChar state = RowCodes::mailState(code);
        switch (which) {
        case EmailSelection::NotLinked:
            return name == QLatin1String("?");
        case EmailSelection::NotSent:
            return !code.isEmpty() && name != QLatin1String("?") && state == RowCodes::NotSent;
        case EmailSelection::Sent:
            return !code.isEmpty() && state == RowCodes::Sent;
        case EmailSelection::Downloaded:
            return !code.isEmpty() && state == RowCodes::Downloaded;
        }
        return false;
    });
}

// A lapsed quote counts as not received. Received leaves out the assessed ones, so a quote moves
// from that choice to Assessed once it is marked "beoordeeld".
int EmailRows::selectSubcontractors(QuoteSelection which, const QString& activityCaption) {
    return select(activityCaption, [which](const Grid& grid, int row) {
        if (!RowCodes::isSubcontractor(grid.cell(ColCode, row)))
            return false;
        const QString quote = grid.cell(ColQuote, row).trimmed();
        const bool assessed = grid.cell(ColAssessed, row) == QLatin1String("beoordeeld");
        switch (which) {
        case QuoteSelection::NotReceived:
            return quote.isEmpty() || quote == QLatin1String("vervallen");
        case QuoteSelection::Received:
            return quote == QLatin1String("wel") && !assessed;
        case QuoteSelection::Assessed:
            return assessed;
        }
        return false;
    });
}

// Gives exactly three parts, so callers can take each without testing the size. "A#B#C#" splits
// into four, the last one empty, and is cut to three; an empty cell is filled up with empty parts.
QStringList EmailRows::addressee(const Grid& grid, int row) {
    QStringList parts = grid.cell(ColAddressee, row).split(u'#');
    while (parts.size() < 3)
        parts << QString();
    return parts.mid(0, 3);
}

void EmailRows::setAddressee(int row, const QString& name, const QString& telephone,
                             const QString& address) {
    // "#" separates the fields: it cannot stand inside one.
    const auto clean = [](QString s) {
        return s.remove(u'#');
    };
    // The closing "#" adds an empty fourth part when the cell is split, which addressee cuts off
    // again. A name "A#1" is stored as "A1".
    grids_.setCell(ColAddressee, row,
                   clean(name) + u'#' + clean(telephone) + u'#' + clean(address) + u'#');
}

} // namespace requests
