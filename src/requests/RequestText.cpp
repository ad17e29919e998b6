/*
 * Builds the words of a request: a table of placeholder values for one e-mail row, the list of
 * attachments linked to that row, and the text with both filled in. The values are kept as plain
 * text and are escaped only when they go into RTF, so the same table serves the RTF, the plain and
 * the document variant. The list is passed separately for "[bijlagen]" and has to be in the form
 * of the target: attachmentListRtf for fillRtf, attachmentListPlain for the other two. The class
 * keeps no state; everything is read from the grids and the project data given.
 */
#include "requests/RequestText.h"

#include "platform/Dates.h"
#include "platform/Placeholders.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/ProjectInfoStore.h"
#include "widgets/uFrameRTFEditor.h"

#include <QTextCursor>
#include <QTextDocument>

namespace requests {

using namespace project::layout;
using project::ProjectGridRules;

namespace {

// Goes into the RTF without passing rtfEscape, so the wording has to stay plain ASCII without
// braces, backslashes, "`" or "!".
const QString kNoAttachments = QStringLiteral("er zijn geen bijlagen aan deze email gekoppeld");

// An invalid date becomes an empty value, which fillRtf then writes as Unknown and fillPlain
// leaves blank.
QString dateText(const QDate& date) {
    return date.isValid() ? platform::formatShortDate(date) : QString();
}

// Placeholder names are short; a long bracketed text is never one.
QString fill(const QString& text,
             const std::function<std::optional<QString>(const QString&)>& valueOf) {
    // The longest key in the value table, "datum_aanbesteding", has 18 characters and fits within
    // the 20. A longer name added later would not be filled until this limit is raised.
    return platform::fillPlaceholders(text, [&](const QString& name) {
        return name.size() <= 20 ? valueOf(name) : std::optional<QString>();
    });
}

// The cells of one attachment that go into a list line.
QString lineOf(const platform::StringGrid& grid, int col, bool rtf) {
    const auto text = [rtf](const QString& s) {
        return rtf ? RequestText::rtfEscape(s) : s;
    };
    QString line;
    // The drawing number is optional and brings its own space: drawing "A1", description "Gevel"
    // and revision "B" give "A1 Gevel rev. B", and without a drawing the line starts at "Gevel".
    const QString drawing = grid.cell(col, RowDrawing);
    if (!drawing.trimmed().isEmpty())
        line += text(drawing) + u' ';
    line += text(grid.cell(col, RowDescription));
    line += text(RequestText::revisionSuffix(grid.cell(col, RowRevision)));
    return line;
}

// An entry of the row's list names the grid and the attachment within it: attachment 7 of grid 2
// is looked up as "2-7". The grid number is needed because one list covers the attachments of
// every tab.
bool listed(const platform::StringGrid& grid, int col, const QString& list) {
    return ProjectGridRules::listContains(list, grid.cell(1, RowGridNumber) + u'-' +
                                                    grid.cell(col, RowAttachmentNumber));
}

} // namespace

const QStringList& RequestText::placeholderNames() {
    // The bookmarks the template editor offers are the ones a request fills.
    return widgets::TfrmRTFEditor::bookmarkNames();
}

// An e-mail row in the data area finds at worst itself, so -1 comes back only for a row outside
// that area whose group no data row has.
int RequestText::activityRow(const Grid& grid, int emailRow) {
    const QString group = grid.cell(ColGroup, emailRow);
    for (int row = FirstDataRow; row < grid.rowCount(); ++row)
        if (grid.cell(ColGroup, row) == group)
            return row;
    return -1;
}

// The keys have to be spelled exactly as the placeholder names: the fill methods look a value up
// by name, and a name without a key counts as an empty value.
QHash<QString, QString> RequestText::projectValues(const project::ProjectInfo& info,
                                                   const QDate& today) {
    return {{QStringLiteral("architect"), info.architect},
            {QStringLiteral("calculator"), info.contact_name},
            {QStringLiteral("constructeur"), info.constructor},
            {QStringLiteral("datum"), dateText(today)},
            {QStringLiteral("datum_aanbesteding"), dateText(info.tender_date)},
            {QStringLiteral("datum_offerte"), dateText(info.quotation_date)},
            {QStringLiteral("emailadres"), info.contact_email},
            {QStringLiteral("opdrachtgever"), info.client},
            {QStringLiteral("paraaf"), info.contact_par},
            {QStringLiteral("project_naam"), info.project_name},
            {QStringLiteral("project_plaats"), info.city},
            {QStringLiteral("project_postcode"), info.zip_code},
            {QStringLiteral("project_straat"), info.street},
            {QStringLiteral("telefoon"), info.contact_telephone},
            {QStringLiteral("werkno"), info.projectno}};
}

QHash<QString, QString> RequestText::values(const Grid& grid, int emailRow,
                                            const project::ProjectInfo& info, const QDate& today) {
    QHash<QString, QString> v = projectValues(info, today);
    const int activity = activityRow(grid, emailRow);
    v.insert(QStringLiteral("aktiviteit"),
             activity >= 0 ? grid.cell(ColName, activity) : QString());
    v.insert(QStringLiteral("stabukode"),
             activity >= 0 ? grid.cell(ColWpCode, activity) : QString());
    return v;
}

QString RequestText::rtfEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += QChar(c);
        } else if (c == u'\r') {
            // Of a "\r\n" pair only the "\n" writes a \par; otherwise a Windows line break would
            // give two paragraphs. A "\r" on its own still gives one.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                continue;
            out += QLatin1String("\\par ");
        } else if (c == u'\n') {
            out += QLatin1String("\\par ");
        } else if (c == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (c == u'`' || c == u'!') {
            // Written as a hexadecimal escape: "`" becomes \'60 and "!" becomes \'21.
            out += QStringLiteral("\\'%1").arg(int(c), 2, 16, QLatin1Char('0'));
        } else if (c < 0x20) {
            // no place in a text
        } else if (c < 0x80) {
            out += QChar(c);
        } else {
            out += QLatin1String("\\u") + QString::number(int(int16_t(c))) + u'?';
        }
    }
    return out;
}

QString RequestText::fillRtf(const QString& rtf, const QHash<QString, QString>& values,
                             const QString& attachmentsRtf) {
    const QString unknown = project::layout::Unknown;
    return fill(rtf, [&](const QString& name) -> std::optional<QString> {
        if (name == QLatin1String("bijlagen"))
            return attachmentsRtf.isEmpty() ? unknown : attachmentsRtf;
        // A bracketed word that is no placeholder, such as "[zie boven]", is answered with no
        // value at all, which differs from an empty value: that one is replaced by Unknown.
        if (!placeholderNames().contains(name))
            return std::nullopt;
        // A value of control characters only shows nothing: as good as none.
        const QString escaped = rtfEscape(values.value(name));
        return escaped.isEmpty() ? unknown : escaped;
    });
}

QString RequestText::fillPlain(const QString& text, const QHash<QString, QString>& values,
                               const QString& attachmentsPlain) {
    return fill(text, [&](const QString& name) -> std::optional<QString> {
        if (name == QLatin1String("bijlagen"))
            return attachmentsPlain;
        if (!placeholderNames().contains(name))
            return std::nullopt;
        return values.value(name);
    });
}

void RequestText::fillDocument(QTextDocument& document, const QHash<QString, QString>& values,
                               const QString& attachmentsPlain) {
    for (const QString& name : placeholderNames()) {
        const QString placeholder = u'[' + name + u']';
        const QString value =
            name == QLatin1String("bijlagen") ? attachmentsPlain : values.value(name);
        int from = 0;
        while (true) {
            QTextCursor found =
                document.find(placeholder, from, QTextDocument::FindCaseSensitively);
            if (found.isNull())
                break;
            found.insertText(value);
            // The search goes on behind the inserted value. A value that contains its own
            // placeholder would otherwise be found again and again, and the loop would not end.
            from = found.position();
        }
    }
}

QString RequestText::revisionSuffix(const QString& revision) {
    if (revision.isEmpty())
        return {};
    // The date test comes first, so a revision that parses as a date gets " d.d. ". Of the rest,
    // "rev C" gives " rev C" and "C" gives " rev. C".
    if (platform::parseShortDate(revision).isValid())
        return QStringLiteral(" d.d. ") + revision;
    if (revision.startsWith(QLatin1String("rev")))
        return u' ' + revision;
    return QStringLiteral(" rev. ") + revision;
}

QString RequestText::fileNameOf(const QString& storedPath) {
    qsizetype cut = -1;
    // The last separator of any kind decides: in "a|b/c.pdf" the cut is at 3 and "c.pdf" remains.
    // Without a separator the cut stays -1 and the whole text is returned.
    for (const QChar separator : {QChar(u'|'), QChar(u'/'), QChar(u'\\')})
        cut = std::max(cut, storedPath.lastIndexOf(separator));
    return storedPath.mid(cut + 1);
}

// An empty result and kNoAttachments mean different things: the sentence is for a row without
// entries, while a row whose entries have all lapsed gives an empty list, which fillRtf writes as
// Unknown.
QString RequestText::attachmentListRtf(const project::ProjectGrids& grids, int emailRow) {
    const QString list = grids.first().cell(ColAttachments, emailRow);
    if (list.isEmpty())
        return kNoAttachments;
    QString value;
    for (const platform::StringGrid* grid : grids.grids()) {
        QString lines;
        bool any = false;
        for (int col = FirstAttachmentCol; col < grid->colCount(); ++col) {
            if (ProjectGridRules::isLapsed(*grid, col) || !listed(*grid, col, list))
                continue;
            // The space directly after \par only ends the control word and is not shown; the
            // indent that lines this entry up with the first one comes after it.
            lines += (any ? QStringLiteral("\\par          ") : QString(9, u' ')) +
                     lineOf(*grid, col, true);
            any = true;
        }
        if (!any)
            continue;
        // A raw line break has no meaning in RTF and only divides the source; the visible breaks
        // come from \par.
        lines += QStringLiteral("\r\n");
        const QString tab = rtfEscape(grid->cell(1, RowTabName));
        if (grid->cell(SendMethodCol, SendMethodRow) == OneFileTab) {
            value += QStringLiteral("\\par    -") + tab + QStringLiteral(":  (") + tab +
                     rtfEscape(QStringLiteral(" wordt als één bestand nl. ") +
                               fileNameOf(grid->cell(TabFileCol, TabFileRow)) +
                               QStringLiteral(" gedownload)") +
                               revisionSuffix(grid->cell(TabFileCol, 6).trimmed().isEmpty()
                                                  ? QString()
                                                  : grid->cell(TabFileCol, 6))) +
                     QStringLiteral("\\par ") + lines;
        } else {
            // The heading of a one-file tab brings its own leading \par. Here it is added only
            // after an earlier tab, so that the list does not open with an empty line.
            if (!value.isEmpty())
                value += QStringLiteral("\\par ");
            value += QStringLiteral("   -") + tab + QStringLiteral(": \\par ") + lines;
        }
    }
    return value;
}

QString RequestText::attachmentListPlain(const project::ProjectGrids& grids, int emailRow) {
    const QString list = grids.first().cell(ColAttachments, emailRow);
    if (list.isEmpty())
        return {};
    QString value;
    for (const platform::StringGrid* grid : grids.grids()) {
        QString lines;
        bool any = false;
        // Unlike the RTF list, this loop ends at the first column not in use, so the attachments
        // have to stand in adjoining columns. It does not test for lapsed ones, which therefore
        // stay in the view.
        for (int col = FirstAttachmentCol;
             col < grid->colCount() && ProjectGridRules::isAttachmentInUse(*grid, col); ++col) {
            if (!listed(*grid, col, list))
                continue;
            lines += (any ? QStringLiteral("\r\n         ") : QString(9, u' ')) +
                     lineOf(*grid, col, false);
            any = true;
        }
        if (!any)
            continue;
        lines += QStringLiteral("\r\n");
        const QString tab = grid->cell(1, RowTabName);
        if (grid->cell(SendMethodCol, SendMethodRow) == OneFileTab) {
            // A revision of spaces only is passed on as empty, because revisionSuffix tests for an
            // empty text and would otherwise write a bare " rev. ".
            const QString revision = grid->cell(TabFileCol, 6);
            value += QStringLiteral("   -") + tab + QStringLiteral(":  (") + tab +
                     QStringLiteral(" wordt als één bestand nl. \"") +
                     fileNameOf(grid->cell(TabFileCol, TabFileRow)) +
                     QStringLiteral("\" gedownload)") +
                     revisionSuffix(revision.trimmed().isEmpty() ? QString() : revision) +
                     QStringLiteral("\r\n") + lines;
        } else {
            value += QStringLiteral("   -") + tab + QStringLiteral(": \r\n") + lines;
        }
    }
    return value;
}

} // namespace requests
