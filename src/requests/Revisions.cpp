/*
 * Replaces attachments in the project grids by a newer revision and holds the checks and texts
 * that go with it. The static checks return a refusal or question as text, with an empty result
 * when there is none; the revising methods do not repeat them, so the caller has to run them
 * first. Both reviseAttachment and reviseOneFileTab end in replaceColumn, which marks the old
 * column as lapsed, inserts a new one to its right and moves the marks of the work packages over.
 * All marking goes through the shared AttachmentMarking, which can change the rows of the grid, so
 * row numbers do not survive it.
 */
#include "requests/Revisions.h"

#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "requests/AttachmentFileRules.h"

#include <QFileInfo>

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;

namespace {

bool isOneFileTab(const platform::StringGrid& grid) {
    return grid.cell(SendMethodCol, SendMethodRow) == OneFileTab;
}

// A size in thousandths of a MiB, rounded half up.
// A data row as it can be found again after rows above it came or went: its
// group, code and sequence number (a work package has no sequence number of
// its own, but its group number is unique).
QString rowKey(const platform::StringGrid& grid, int row) {
    return grid.cell(ColGroup, row) + u'\t' + grid.cell(ColCode, row) + u'\t' +
           grid.cell(ColSequence, row);
}

int findRow(const platform::StringGrid& grid, const QString& key) {
    for (int row = FirstDataRow; row < grid.rowCount(); ++row)
        if (rowKey(grid, row) == key)
            return row;
    return -1;
}

// Adding half a MiB before the division does the rounding: 524 bytes give 0, 525 bytes give 1, and
// 1572864 bytes give 1500.
qint64 thousandths(qint64 bytes) {
    return (bytes * 1000 + 1048576 / 2) / 1048576;
}

} // namespace

Revisions::Revisions(project::ProjectGrids& grids, project::AttachmentMarking& marking)
    : grids_(grids), marking_(marking) {}

QStringList Revisions::checkCommand(const project::ProjectGrids& grids) {
    QStringList refusals;
    // Starts as true and is cleared by the first tab of another kind. Both conditions are tested
    // independently, so the user can get two refusals at once.
    bool allOneFile = true;
    bool anyAttachment = false;
    for (const Grid* grid : grids.grids()) {
        if (!isOneFileTab(*grid))
            allOneFile = false;
        for (int col = 9; col < grid->colCount(); ++col)
            if (col >= FirstAttachmentCol && !grid->cell(col, RowDescription).isEmpty())
                anyAttachment = true;
    }
    if (allOneFile)
        refusals << QStringLiteral("er zijn alleen tabs aanwezig met de markering \"alle bijlagen "
                                   "als één bestand versturen\"\n\rdeze tabs kunnen niet met deze "
                                   "optie gebruikt worden");
    if (!anyAttachment)
        refusals << QStringLiteral("de tab(s) bevat(ten) nog geen bijlagen");
    return refusals;
}

QList<Revisions::Candidate> Revisions::candidates(const Grid& grid) {
    QList<Candidate> list;
    for (int col = FirstAttachmentCol; col < grid.colCount(); ++col) {
        // The first column without a description ends the list, so attachments behind a gap are
        // not offered. A lapsed one is skipped without ending it.
        if (grid.cell(col, RowDescription).isEmpty())
            break;
        if (!Rules::isLapsed(grid, col))
            list.append({grid.cell(col, RowDescription), grid.cell(col, RowAttachmentNumber), col});
    }
    return list;
}

QStringList Revisions::revisableTabs() const {
    QStringList tabs;
    for (int i = 0; i < grids_.tabs().size(); ++i)
        if (const Grid* grid = grids_.gridOfTab(i); grid && !candidates(*grid).isEmpty())
            tabs << grids_.tabs().at(i);
    return tabs;
}

QString Revisions::lapsingRevisionLabel(const QString& revision) {
    return QStringLiteral("vervallen revisie: ") +
           (revision.isEmpty() ? QStringLiteral("onbekend") : revision);
}

QString Revisions::bestandsgrootte_mb(qint64 bytes) {
    const qint64 t = thousandths(bytes);
    if (t == 0)
        return QStringLiteral("0,0");
    QString text = QString::number(t / 1000);
    QString decimals = QStringLiteral("%1").arg(t % 1000, 3, 10, QLatin1Char('0'));
    // Trailing zeros go, and the comma with them when nothing is left: 1500 gives "1,5", 2000
    // gives "2" and 5 gives "0,005".
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    if (!decimals.isEmpty())
        text += u',' + decimals;
    return text;
}

bool Revisions::sizeAccepted(qint64 bytes) {
    // Rounded up to whole MiB the size must stay below 36.
    return (thousandths(bytes) + 999) / 1000 < 36;
}

QString Revisions::checkNewFile(const QString& path, const QString& oldPath) const {
    if (path == oldPath)
        return QStringLiteral("dit bestand is het oude bestand en geen revisie");
    const QFileInfo file(path);
    if (!sizeAccepted(file.exists() ? file.size() : 0))
        return QStringLiteral("bestanden groter dan 35MB kunnen niet door Plivtor verwerkt worden");
    DocumentTabs tabs(grids_, marking_);
    // Only the file name is looked up, not the folder, so a file of the same name from another
    // folder can be refused too.
    if (const QString tab = tabs.tabUsingFile(file.fileName()); !tab.isEmpty())
        return QStringLiteral("Dit bestand is al gebruikt in dit project (tab ") + tab +
               QStringLiteral(")");
    return {};
}

QString Revisions::apostropheQuestion(const QString& path) {
    if (!path.contains(u'\''))
        return {};
    return AttachmentFileRules::apostropheQuestion(QStringLiteral("Plivtor"));
}

QString Revisions::checkStore(bool headingsListShown, int headingsChecked, const QString& revision,
                              const LinkedFile& file, const QString& templateName) {
    // With the headings list open, a missing file is reported before a missing revision, because
    // the user first has to close the list to enter one. The first objection found is the only one
    // returned.
    if (headingsListShown) {
        if (headingsChecked == 0)
            return QStringLiteral("U dient minimaal 1 bijlage te selecteren");
        if (file.isEmpty())
            return QStringLiteral("U heeft nog geen bestand ingevoerd, sluit hiervoor de "
                                  "bijlagenlijst met de \"bijlagen sluiten\" knop");
    }
    if (revision.trimmed().isEmpty())
        return QStringLiteral("U heeft nog geen revisie ingevoerd");
    if (file.isEmpty())
        return QStringLiteral("U heeft nog geen bestand ingevoerd");
    if (templateName.trimmed().isEmpty())
        return QStringLiteral("U heeft nog geen e-mail geselecteerd");
    return {};
}

int Revisions::replaceColumn(Grid& grid, int col, bool heading, const QString& revision,
                             const LinkedFile& file) {
    // The work packages that had the old attachment: unmarking may drop
    // e-mail rows, so they are found again by their keys.
    QStringList marked;
    const int end = Rules::usedRowsEnd(grid);
    for (int row = FirstDataRow; row < end && row < grid.rowCount(); ++row)
        if (!grid.cell(col, row).isEmpty())
            marked << rowKey(grid, row);
    // The header cells are read before anything changes. The new column thus gets the values from
    // before the unmarking, and a copied header does not carry over the Lapsed mark set below.
    QStringList header;
    for (int row = 0; row < FirstDataRow; ++row)
        header << grid.cell(col, row);

    for (int row = FirstDataRow; row < grid.rowCount(); ++row)
        if (!grid.cell(col, row).isEmpty())
            marking_.x_procedure(grid, col, row);
    grid.setCell(col, RowLapsed, Lapsed);

    // The new column comes to the right of the old one, so col keeps pointing at the old
    // attachment while every later column moves up by one.
    const int fresh = col + 1;
    grid.insertCols(fresh, 1);
    // The counter is raised and stored along with its use, so the next attachment of this tab gets
    // another number: a counter of 12 makes this one 13 and stays at 13.
    const qint64 number = Rules::counter(grid, RowColumnCounter) + 1;
    grid.setCell(1, RowColumnCounter, QString::number(number));
    grid.setCell(fresh, RowAttachmentNumber, QString::number(number));
    // A heading of a one-file tab has no file or revision of its own: it repeats the old header
    // and takes its path from the tab, so the parameters revision and file are not used in this
    // branch.
    if (heading) {
        for (int row = 1; row < FirstDataRow; ++row)
            grid.setCell(fresh, row, header.at(row));
        grid.setCell(fresh, RowPath, grid.cell(TabFileCol, TabFileRow));
    } else {
        grid.setCell(fresh, RowAllMarked, header.at(RowAllMarked));
        grid.setCell(fresh, RowPath, file.path);
        grid.setCell(fresh, RowDrawing, header.at(RowDrawing));
        grid.setCell(fresh, RowDescription, header.at(RowDescription));
        grid.setCell(fresh, RowRevision, revision);
        grid.setCell(fresh, RowFileName, file.name);
    }
    for (const QString& key : marked) {
        // Looked up again for each key, since marking for the previous one may have moved the
        // rows. A row that was dropped by the unmarking is passed over.
        const int row = findRow(grid, key);
        if (row < 0)
            continue;
        marking_.x_procedure(grid, fresh, row);
        // The lapsed column keeps a trace of which work packages had the attachment. This has to
        // come after the unmarking, which works on the cells that are not empty.
        grid.setCell(col, row, MarkedWhenLapsed);
    }
    return fresh;
}

int Revisions::reviseAttachment(Grid& grid, int col, const QString& revision,
                                const LinkedFile& file) {
    return replaceColumn(grid, col, false, revision, file);
}

void Revisions::reviseOneFileTab(Grid& grid, const QStringList& numbers, const QString& revision,
                                 const LinkedFile& file) {
    // The tab's path has to be set before the loop below, because replaceColumn copies it from
    // this cell into every new heading.
    grid.setCell(TabFileCol, TabFileRow, file.path);
    grid.setCell(6, TabFileRow, file.name);
    // The tab's upload was of the old file: the next upload sends the new
    // one, under a shown name with the new revision.
    grid.setCell(TabUploadCol, TabUploadRow, QString());
    grid.setCell(5, 5,
                 AttachmentFileRules::shownTabName(grid.cell(1, RowTabName), file.name, revision));
    grid.setCell(3, 6, revision);
    // Headings are found by number and not by column, because each replacement inserts a column:
    // with headings in columns 10 and 11, revising the first moves the second to 12.
    for (const QString& number : numbers)
        for (int col = FirstAttachmentCol; col < grid.colCount(); ++col)
            if (grid.cell(col, RowAttachmentNumber) == number && !Rules::isLapsed(grid, col)) {
                replaceColumn(grid, col, true, revision, file);
                // The grid has just gained a column, so the search stops here and the next number
                // starts again from the first attachment. A number without a column that is still
                // valid changes nothing.
                break;
            }
}

} // namespace requests
