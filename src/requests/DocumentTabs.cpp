/*
 * Checks and carries out the changes to attachment tabs and their attachments, with one grid per
 * tab and one column per attachment. The check methods only read and return a refusal; the methods
 * that change something do not test again, so callers run the matching check first. Header cells
 * are written straight into the tab's own grid, while e-mail rows are changed or removed through
 * the grid set. Marks go through x_procedure, which both sets them and takes them out, so its
 * callers look at the cell first.
 */
#include "requests/DocumentTabs.h"

#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"
#include "requests/AttachmentFileRules.h"

#include <QStringList>
#include <algorithm>

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;
using project::RowCodes;

namespace {

// Anything but the one-file text counts as a per-file tab, including the empty cell that addTab
// writes for one.
bool isOneFileTab(const platform::StringGrid& grid) {
    return grid.cell(SendMethodCol, SendMethodRow) == OneFileTab;
}

QString gridNumber(const platform::StringGrid& grid) {
    return grid.cell(1, RowGridNumber);
}

// The name a one-file tab's file goes by; next to the shown name, which
// holds the tab's name and revision too.
constexpr int TabFileNameCol = 6;

} // namespace

DocumentTabs::DocumentTabs(project::ProjectGrids& grids, project::AttachmentMarking& marking)
    : grids_(grids), marking_(marking) {}

QString DocumentTabs::forbiddenCharacterMessage(const QString& text) {
    for (const QChar c : text)
        if (c == u'|' || c == u'~')
            return QStringLiteral("het teken '") + c + QStringLiteral("' is niet toegestaan");
    return {};
}

QString DocumentTabs::withoutForbiddenCharacters(QString text) {
    text.remove(u'|');
    text.remove(u'~');
    return text;
}

bool DocumentTabs::tabNameTaken(const QString& name, Qt::CaseSensitivity cs) const {
    for (const QString& tab : grids_.tabs())
        if (tab.compare(name, cs) == 0)
            return true;
    return false;
}

// The first refusal found is returned. The extra columns are those the headings need beyond a new
// grid's own: if attachments began at column 9 and a new grid had 12 columns, 20 headings would
// need 9 + 20 + 1 - 12 = 18 more, while one heading gives -1, which is taken as 0.
QString DocumentTabs::checkNewTab(const NewTab& tab) const {
    // A project of more tabs or cells would not open again. Imported
    // headings take a column each and one free after them.
    const int headingCols =
        tab.headings.isEmpty()
            ? 0
            : std::max(0, FirstAttachmentCol + static_cast<int>(tab.headings.size()) + 1 -
                              grids_.newGridCols());
    if (const QString refusal = grids_.growthRefusal({0, 1, headingCols}); !refusal.isEmpty())
        return refusal;
    if (tab.oneFile && tab.file.isEmpty())
        return QStringLiteral("U dient een bestand te koppelen");
    if (tab.name.trimmed().isEmpty())
        return QStringLiteral("U dient eerst een tabnaam op te geven");
    if (const QString forbidden = forbiddenCharacterMessage(tab.name); !forbidden.isEmpty())
        return forbidden;
    if (tabNameTaken(tab.name, Qt::CaseSensitive))
        return QStringLiteral("deze tabnaam bestaat al");
    return {};
}

// The send method cell is written for both kinds of tab, because isOneFileTab reads it from then
// on. A per-file tab drops the revision and headings even when given.
DocumentTabs::Grid& DocumentTabs::addTab(const NewTab& tab) {
    Grid& grid = grids_.grid_aanmaken(tab.name);
    grid.setCell(SendMethodCol, SendMethodRow, tab.oneFile ? OneFileTab : QString());
    if (tab.oneFile) {
        grid.setCell(TabFileCol, TabFileRow, tab.file.path);
        grid.setCell(TabFileNameCol, TabFileRow, tab.file.name);
        grid.setCell(5, 5,
                     AttachmentFileRules::shownTabName(tab.name, tab.file.name, tab.revision));
        grid.setCell(3, 6, tab.revision);
        if (!tab.headings.isEmpty())
            AutoHeadings::importInto(grid, marking_, tab.headings);
    }
    return grid;
}

QString DocumentTabs::checkRename(const QString& name) const {
    if (name.trimmed().isEmpty())
        return QStringLiteral("U dient een tabnaam op te geven");
    if (const QString forbidden = forbiddenCharacterMessage(name); !forbidden.isEmpty())
        return forbidden;
    if (tabNameTaken(name, Qt::CaseInsensitive))
        return QStringLiteral("deze tabnaam bestaat al");
    return {};
}

void DocumentTabs::rename(Grid& grid, const QString& name) {
    grids_.renameTab(grid, name.trimmed());
}

QString DocumentTabs::checkOneFileTabChange(const Grid& grid, const QString& name,
                                            const LinkedFile& file) const {
    if (name.trimmed().isEmpty())
        return QStringLiteral("U dient een tabnaam op te geven");
    if (const QString forbidden = forbiddenCharacterMessage(name); !forbidden.isEmpty())
        return forbidden;
    // An unchanged name skips the search, which would find this very tab and refuse it.
    if (name != grid.cell(1, RowTabName) && tabNameTaken(name, Qt::CaseInsensitive))
        return QStringLiteral("deze tabnaam bestaat al");
    // A one-file tab is nothing without its file: its subcontractors would
    // get a link to nothing.
    if (file.isEmpty())
        return QStringLiteral("U dient een bestand te koppelen");
    return {};
}

void DocumentTabs::changeOneFileTab(Grid& grid, const QString& name, const LinkedFile& file,
                                    const QString& revision) {
    const QString trimmed = name.trimmed();
    // Another file must reach the portal too: the old upload is not it.
    if (file.path != grid.cell(TabFileCol, TabFileRow))
        grid.setCell(TabUploadCol, TabUploadRow, QString());
    grids_.renameTab(grid, trimmed);
    grid.setCell(5, 5, AttachmentFileRules::shownTabName(trimmed, file.name, revision));
    // Stored after the comparison above: if the new path went in first, both sides would be equal
    // and the upload cell would never be emptied.
    grid.setCell(TabFileCol, TabFileRow, file.path);
    grid.setCell(TabFileNameCol, TabFileRow, file.name);
    grid.setCell(3, 6, revision);
}

// Searching for the comma, grid number and dash together keeps the numbers apart: grid 2 looks for
// ",2-", which is in ",2-1," but not in ",12-4,". A rejection letter does not count as sent here.
bool DocumentTabs::tab_heeft_verzonden_bijlagen(const Grid& grid) {
    const QString entry = QStringLiteral(",") + gridNumber(grid) + QStringLiteral("-");
    const int end = Rules::usedRowsEnd(grid);
    for (int row = FirstDataRow; row < end; ++row) {
        const QString code = Rules::code(grid, row);
        if (!RowCodes::isEmail(code))
            continue;
        // A downloaded mail was sent first.
        const QChar state = RowCodes::mailState(code);
        if ((state == RowCodes::Sent || state == RowCodes::Downloaded) &&
            grid.cell(ColAttachments, row).contains(entry))
            return true;
    }
    return false;
}

QString DocumentTabs::checkDeleteTab(const Grid* grid) const {
    if (grids_.isEmpty() || !grid)
        return QStringLiteral("er zijn nog geen bijlagentabs aanwezig");
    if (tab_heeft_verzonden_bijlagen(*grid))
        return QStringLiteral(
            "er zijn al bijlagen op deze tab verzonden, hij kan daarom niet verwijderd worden");
    return {};
}

// Reads the rows from the given grid but changes them through the grid set, so the grid must still
// belong to it. For grid 3 the list ",3-1,4-2,3-5," becomes ",4-2,", and an unsent e-mail that
// held just ",3-1," is removed.
void DocumentTabs::bijlagen_tab_uit_emails_halen(const Grid& grid) {
    const QString prefix = gridNumber(grid) + QStringLiteral("-");
    int row = FirstDataRow;
    while (row < grid.rowCount()) {
        const QString code = Rules::code(grid, row);
        const QChar state = RowCodes::mailState(code);
        const bool unsent = RowCodes::isEmail(code) && state != RowCodes::Sent &&
                            state != RowCodes::Downloaded && state != RowCodes::RejectionLetter;
        if (!unsent) {
            ++row;
            continue;
        }
        QStringList kept;
        bool had = false;
        for (const QString& entry :
             grid.cell(ColAttachments, row).split(u',', Qt::SkipEmptyParts)) {
            if (entry.startsWith(prefix))
                had = true;
            else
                kept.append(entry);
        }
        // An e-mail that had no attachments at all also leaves the kept list empty; without this
        // test it would be removed below.
        if (!had) {
            ++row;
            continue;
        }
        if (kept.isEmpty()) {
            grids_.removeRows(row, 1);
            grids_.voeg_gridrow_toe();
            continue; // the row that moved up is looked at too
        }
        grids_.setCell(ColAttachments, row,
                       QStringLiteral(",") + kept.join(u',') + QStringLiteral(","));
        ++row;
    }
}

// The e-mails come first: their entries are found by the number stored in the grid, which is gone
// once the grid is removed.
void DocumentTabs::deleteTab(Grid& grid) {
    bijlagen_tab_uit_emails_halen(grid);
    grids_.removeGrid(grid);
}

// An empty description marks a free column, which works because checkAttachment refuses a blank
// one. With none free the result is one past the last column, and addAttachment widens the grid to
// it.
int DocumentTabs::firstFreeColumn(const Grid& grid) {
    for (int col = FirstAttachmentCol; col < grid.colCount(); ++col)
        if (grid.cell(col, RowDescription).isEmpty())
            return col;
    return grid.colCount();
}

QString DocumentTabs::checkChange(const Grid& grid, int col) {
    if (grid.cell(col, RowDescription).isEmpty())
        return QStringLiteral("U heeft nog geen bijlage geselecteerd");
    if (!grid.cell(col, RowUploadId).isEmpty())
        return QStringLiteral("U kunt een bijlage die geupload is niet wijzigen");
    return {};
}

QString DocumentTabs::checkAttachment(const Grid& grid, int col, Mode mode,
                                      const Attachment& a) const {
    if (!isOneFileTab(grid) && !a.drawing.isEmpty())
        for (int c = 9; c < col && c < grid.colCount(); ++c)
            if (grid.cell(c, RowDrawing) == a.drawing)
                return QStringLiteral("Dit tekening nummer is al aanwezig op deze tab");
    if (a.description.trimmed().isEmpty())
        return QStringLiteral("U dient een omschrijving op te geven");
    if (const QString forbidden = forbiddenCharacterMessage(a.description); !forbidden.isEmpty())
        return forbidden;
    // When changing, the column itself is passed over; otherwise an unchanged description would
    // count as its own duplicate.
    for (int c = FirstAttachmentCol; c < grid.colCount(); ++c)
        if ((mode == Mode::Add || c != col) && grid.cell(c, RowDescription) == a.description)
            return QStringLiteral("Deze omschrijving is al aanwezig op deze tab");
    const QString file = isOneFileTab(grid) ? grid.cell(TabFileCol, TabFileRow) : a.file.path;
    if (file.trimmed().isEmpty())
        return QStringLiteral("Er is geen bestand gekoppeld");
    // In a grid of 12 columns, filling column 12 takes 12 + 1 - 12 = 1 column to reach it and one
    // free after it, so 2. Filling column 11 takes just the free one.
    if (mode == Mode::Add)
        // addAttachment makes the grid reach the column, and one free after
        // it.
        return grids_.growthRefusal({0, 0, std::max(0, col + 1 - grid.colCount()) + 1});
    return {};
}

void DocumentTabs::markAttachment(Grid& grid, int col, bool markAll) {
    // Marking inserts e-mail rows under the work package; they carry a code,
    // so going over them changes nothing.
    for (int row = FirstDataRow; row < grid.rowCount(); ++row) {
        const bool hasText = !grid.cell(ColWpCode, row).isEmpty() ||
                             !grid.cell(ColName, row).isEmpty() ||
                             !grid.cell(ColMailText, row).isEmpty();
        // A filled cell must be skipped: deleteAttachment uses the same x_procedure call to
        // unmark, so calling it here would take an existing mark out.
        if (!hasText || !grid.cell(col, row).isEmpty())
            continue;
        const QString all = grid.cell(ColAttachments, row);
        if (markAll || all == AllOfTab || all == AllOfAllTabs)
            marking_.x_procedure(grid, col, row);
    }
}

int DocumentTabs::addAttachment(Grid& grid, int col, const Attachment& a) {
    while (grid.colCount() <= col)
        project::ProjectGrids::voeg_gridkol_toe(grid);
    if (a.markAll)
        grid.setCell(col, RowAllMarked, AllOfTab);
    grid.setCell(col, RowDrawing, a.drawing);
    grid.setCell(col, RowDescription, a.description);
    grid.setCell(col, RowRevision, a.revision);
    if (!isOneFileTab(grid)) {
        grid.setCell(col, RowPath, a.file.path);
        grid.setCell(col, RowFileName, a.file.name);
    }
    markAttachment(grid, col, a.markAll);
    project::ProjectGrids::voeg_gridkol_toe(grid);
    return col + 1;
}

// Turning markAll off empties the all-marked cell but leaves marks already set, because
// markAttachment only works on empty cells. Without a chosen file the stored path and name stay as
// they are.
void DocumentTabs::changeAttachment(Grid& grid, int col, const Attachment& a, bool fileChosen) {
    grid.setCell(col, RowAllMarked, a.markAll ? AllOfTab : QString());
    grid.setCell(col, RowDrawing, a.drawing);
    grid.setCell(col, RowDescription, a.description);
    grid.setCell(col, RowRevision, a.revision);
    if (fileChosen) {
        if (isOneFileTab(grid)) {
            grid.setCell(col, RowPath, grid.cell(TabFileCol, TabFileRow));
        } else {
            grid.setCell(col, RowPath, a.file.path);
            grid.setCell(col, RowFileName, a.file.name);
        }
    }
    markAttachment(grid, col, a.markAll);
}

// A lapsed column goes without unmarking, since lapseAttachment has already run x_procedure for
// its marks. The column added last makes up for the removed one.
void DocumentTabs::deleteAttachment(Grid& grid, int col) {
    // Unmarking drops e-mail rows below the work package only, so walking
    // down visits every row once.
    if (!Rules::isLapsed(grid, col))
        for (int row = FirstDataRow; row < grid.rowCount(); ++row)
            if (!grid.cell(col, row).isEmpty())
                marking_.x_procedure(grid, col, row);
    grid.removeCols(col, 1);
    project::ProjectGrids::voeg_gridkol_toe(grid);
}

// The end is taken before the loop and unmarking can remove rows, so the row count is tested again
// on each round. Cells holding anything but a plain mark stay.
void DocumentTabs::lapseAttachment(Grid& grid, int col) {
    const int end = Rules::usedRowsEnd(grid);
    for (int row = FirstDataRow; row < end && row < grid.rowCount(); ++row) {
        if (grid.cell(col, row) != Marked)
            continue;
        // x_procedure has to find the mark still in place; the lapsed mark goes in afterwards,
        // over what the call left there.
        marking_.x_procedure(grid, col, row);
        grid.setCell(col, row, MarkedWhenLapsed);
    }
    grid.setCell(col, RowLapsed, Lapsed);
}

// Gives the first match in grid order. A one-file tab is judged by its own file name alone; on a
// per-file tab empty cells are skipped, so that free columns cannot match an empty name.
QString DocumentTabs::tabUsingFile(const QString& fileName) const {
    for (const Grid* grid : grids_.grids()) {
        if (isOneFileTab(*grid)) {
            if (grid->cell(TabFileNameCol, TabFileRow) == fileName)
                return grid->cell(1, RowTabName);
            continue;
        }
        for (int col = FirstAttachmentCol; col < grid->colCount(); ++col)
            if (!grid->cell(col, RowFileName).isEmpty() &&
                grid->cell(col, RowFileName).trimmed() == fileName)
                return grid->cell(1, RowTabName);
    }
    return {};
}

// Compares one-file tabs only. Passing the tab being changed as the exception lets it keep its own
// file; null leaves no tab out.
QString DocumentTabs::tabUsingPath(const QString& path, const Grid* except) const {
    for (const Grid* grid : grids_.grids())
        if (grid != except && isOneFileTab(*grid) && grid->cell(TabFileCol, TabFileRow) == path)
            return grid->cell(1, RowTabName);
    return {};
}

} // namespace requests
