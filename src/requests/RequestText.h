#pragma once

#include "platform/StringGrid.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace project {
class ProjectGrids;
struct ProjectInfo;
} // namespace project

namespace requests {

// The words of a request text: the placeholders "[name]" of a template, their
// values for one e-mail row, and the list of the attachments linked to it.
class RequestText {
public:
    using Grid = platform::StringGrid;

    // The 18 placeholder names, in the editor's bookmark order.
    static const QStringList& placeholderNames();

    // The values of the placeholders that belong to the project, not to one
    // work package (all but "[aktiviteit]", "[stabukode]" and "[bijlagen]"),
    // as plain text.
    static QHash<QString, QString> projectValues(const project::ProjectInfo& info,
                                                 const QDate& today);
    // The values of every placeholder but "[bijlagen]" for an e-mail row of
    // the grid, as plain text.
    static QHash<QString, QString> values(const Grid& grid, int emailRow,
                                          const project::ProjectInfo& info, const QDate& today);

    // The activity row of an e-mail row: the first row of its group.
    static int activityRow(const Grid& grid, int emailRow);

    // Fills the placeholders of a rich-text source: every occurrence is
    // replaced once by its value written as RTF text (a value holding "{",
    // "\" or a placeholder of its own stays as it is, text); an empty value
    // becomes "onbekend". `attachmentsRtf` is the list for "[bijlagen]",
    // already RTF.
    static QString fillRtf(const QString& rtf, const QHash<QString, QString>& values,
                           const QString& attachmentsRtf);
    // The same on plain text; an empty value stays empty.
    static QString fillPlain(const QString& text, const QHash<QString, QString>& values,
                             const QString& attachmentsPlain);

    // Fills the placeholders of a document in place, keeping the format of
    // each placeholder for its value; an empty value stays empty (the
    // request view).
    static void fillDocument(QTextDocument& document, const QHash<QString, QString>& values,
                             const QString& attachmentsPlain);

    // Plain text as RTF text: "\", "{" and "}" escaped, line breaks as \par,
    // every character outside ASCII (and "`" and "!", which the storage
    // escapes use) as a control.
    static QString rtfEscape(const QString& text);

    // The attachment list of a mail as RTF (lapsed attachments left out;
    // empty when none is listed; "er zijn geen bijlagen aan deze email
    // gekoppeld" for an e-mail without attachment entries).
    static QString attachmentListRtf(const project::ProjectGrids& grids, int emailRow);
    // The attachment list as plain text for the request view (lapsed ones
    // included; empty when none).
    static QString attachmentListPlain(const project::ProjectGrids& grids, int emailRow);

    // The suffix of a revision cell: nothing, " d.d. " + date, " " + "rev..."
    // or " rev. " + text.
    static QString revisionSuffix(const QString& revision);
    // The file name of a stored path ("|" or either slash as separator).
    static QString fileNameOf(const QString& storedPath);
};

} // namespace requests
