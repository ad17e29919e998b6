#pragma once

#include "platform/StringGrid.h"
#include "requests/DocumentTabs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace project {
class AttachmentMarking;
class ProjectGrids;
} // namespace project

namespace requests {

// Replacing a sent drawing or document by a newer one (Bijlagen > Revisie
// invoeren). The old attachment lapses and keeps its upload id, so that
// earlier requests keep their downloads; the new file gets a column right
// behind it, marked on the same work packages, and goes to the portal with
// the next upload.
class Revisions {
public:
    using Grid = platform::StringGrid;

    Revisions(project::ProjectGrids& grids, project::AttachmentMarking& marking);

    // The refusals of the command, in order; both can show. Empty: the
    // dialog may open.
    static QStringList checkCommand(const project::ProjectGrids& grids);

    // An attachment that can be revised: in use and not lapsed.
    struct Candidate {
        QString description;
        QString number; // row 0
        int col = -1;
    };
    static QList<Candidate> candidates(const Grid& grid);
    // The tabs, in tab order, that have something to revise.
    QStringList revisableTabs() const;
    // "vervallen revisie: " and the revision, or "onbekend".
    static QString lapsingRevisionLabel(const QString& revision);

    // --- the new file ----------------------------------------------------------
    // The size as the dialog reads it: MiB with at most three decimals,
    // Dutch decimal comma ("0,0" for nothing).
    static QString bestandsgrootte_mb(qint64 bytes);
    // Whether a file of this size can be taken: its size in MiB, rounded to
    // three decimals and then up to a whole number, must be below 36.
    static bool sizeAccepted(qint64 bytes);
    // The first refusal of a chosen file (the old file again, too large, used
    // elsewhere in the project); empty when it may be linked. A file that
    // cannot be found counts as size 0.
    QString checkNewFile(const QString& path, const QString& oldPath) const;
    // The question when the name holds an apostrophe; empty when it holds
    // none. Yes takes AttachmentFileRules::adaptedName.
    static QString apostropheQuestion(const QString& path);

    // The refusals of "revisie invoeren", in order; `headingsListShown`
    // while the headings list of a one-file tab is open.
    static QString checkStore(bool headingsListShown, int headingsChecked, const QString& revision,
                              const LinkedFile& file, const QString& templateName);

    // --- the revision itself ------------------------------------------------------
    // An attachment of a tab whose attachments go apart; gives the new column.
    int reviseAttachment(Grid& grid, int col, const QString& revision, const LinkedFile& file);
    // Headings of a one-file tab (by number): the tab takes the new file,
    // and with it a new upload and a shown name with the new revision.
    void reviseOneFileTab(Grid& grid, const QStringList& numbers, const QString& revision,
                          const LinkedFile& file);

private:
    int replaceColumn(Grid& grid, int col, bool heading, const QString& revision,
                      const LinkedFile& file);

    project::ProjectGrids& grids_;
    project::AttachmentMarking& marking_;
};

} // namespace requests
