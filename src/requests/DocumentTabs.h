#pragma once

#include "platform/StringGrid.h"
#include "requests/AutoHeadings.h"

#include <QList>
#include <QString>

namespace project {
class AttachmentMarking;
class ProjectGrids;
} // namespace project

namespace requests {

// A file the user linked: the real path on disk, which is what is read and
// uploaded, and the name it goes by in the grid and on the portal (adapted
// when the name held characters the portal cannot take).
struct LinkedFile {
    QString path;
    QString name;
    bool isEmpty() const { return path.trimmed().isEmpty(); }
};

// The document tabs of the open project and their attachments: the work of
// the tab and attachment dialogs and of the Bijlagentabs and Bijlagen
// commands, on the project grids. Every change of a data row goes through
// ProjectGrids so that every grid keeps the same rows. A refusal is a Dutch
// text; empty means the action may go ahead.
class DocumentTabs {
public:
    using Grid = platform::StringGrid;

    DocumentTabs(project::ProjectGrids& grids, project::AttachmentMarking& marking);

    // --- names ------------------------------------------------------------------
    // "|" and "~" separate fields in the stored project; a tab name or a
    // description may not hold them. The refusal for the first one in `text`.
    static QString forbiddenCharacterMessage(const QString& text);
    // `text` without them, for a paste.
    static QString withoutForbiddenCharacters(QString text);

    // --- tabs -------------------------------------------------------------------
    struct NewTab {
        QString name;
        bool oneFile = false;
        LinkedFile file; // one-file tab only
        QString revision;
        QList<AutoHeading> headings; // imported when not empty (one-file tab only)
    };
    QString checkNewTab(const NewTab& tab) const;
    // Makes the tab's grid after checkNewTab passed; it becomes current.
    Grid& addTab(const NewTab& tab);

    // Renaming a tab whose attachments go apart.
    QString checkRename(const QString& name) const;
    void rename(Grid& grid, const QString& name);

    // Changing a one-file tab: its name, file and revision.
    QString checkOneFileTabChange(const Grid& grid, const QString& name,
                                  const LinkedFile& file) const;
    void changeOneFileTab(Grid& grid, const QString& name, const LinkedFile& file,
                          const QString& revision);

    // An e-mail of this tab's attachments was sent or downloaded.
    static bool tab_heeft_verzonden_bijlagen(const Grid& grid);
    QString checkDeleteTab(const Grid* grid) const;
    // Takes the tab's attachments out of the unsent e-mails (dropping the
    // ones left without any), then drops the grid and its tab.
    void deleteTab(Grid& grid);
    void bijlagen_tab_uit_emails_halen(const Grid& grid);

    // --- attachments --------------------------------------------------------------
    struct Attachment {
        QString drawing;
        QString description;
        QString revision;
        LinkedFile file; // per-file tab; a heading of a one-file tab takes the tab's file
        bool markAll = false;
    };
    enum class Mode { Add, Change };
    // `bijlage_controleren` for column `col` of the grid.
    QString checkAttachment(const Grid& grid, int col, Mode mode, const Attachment& a) const;
    // `bijlage_toevoegen`: fills column `col` (the first free one), marks it
    // and appends a free column; the column of the next attachment.
    int addAttachment(Grid& grid, int col, const Attachment& a);
    // `bijlage_wijzigen`; `fileChosen` when the dialog linked a file.
    void changeAttachment(Grid& grid, int col, const Attachment& a, bool fileChosen);
    // The first free attachment column.
    static int firstFreeColumn(const Grid& grid);
    // The refusal of a change of column `col` (nothing, or an uploaded one).
    static QString checkChange(const Grid& grid, int col);

    // Removes the attachment with its marks and gives the grid a new free
    // column; its number is never given out again.
    void deleteAttachment(Grid& grid, int col);
    // "X" becomes "V" (taken out of the unsent e-mails) and the column reads
    // "vervallen".
    void lapseAttachment(Grid& grid, int col);

    // Whether a file is used in the project already: the name of the tab
    // that uses it, or empty.
    QString tabUsingFile(const QString& fileName) const;
    QString tabUsingPath(const QString& path, const Grid* except) const;

private:
    void markAttachment(Grid& grid, int col, bool markAll);
    bool tabNameTaken(const QString& name, Qt::CaseSensitivity cs) const;

    project::ProjectGrids& grids_;
    project::AttachmentMarking& marking_;
};

} // namespace requests
