/*
 * Keeps a list of headings in a text file and turns them into attachment columns of a grid.
 * Reading decodes the file and splits it into headings, and saving checks the rows, drops the
 * blank ones and writes the rest in the form that parse reads back. The import does not touch the
 * file: it takes a list of headings, fills one column for each and leaves the marking of rows to
 * AttachmentMarking.
 */
#include "requests/AutoHeadings.h"

#include "platform/TextCodec.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <stdexcept>

namespace requests {

using namespace project::layout;

QString AutoHeadings::filePath(const QString& programFolder) {
    return QDir(programFolder).filePath(fileName());
}

QList<AutoHeading> AutoHeadings::parse(const QByteArray& bytes) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QList<AutoHeading> headings;
    const QString text = platform::decodeTextFile(bytes);
    for (const QString& line : text.split(lineEnd)) {
        const qsizetype marker = line.indexOf(flagMarker());
        // The text keeps its blanks; trimming below serves only to tell whether there is any. A
        // line with nothing before the marker is therefore dropped, flag and all.
        AutoHeading heading{marker < 0 ? line : line.left(marker), marker >= 0};
        if (!heading.text.trimmed().isEmpty())
            headings.append(heading);
    }
    return headings;
}

QByteArray AutoHeadings::format(const QList<AutoHeading>& headings) {
    QString text;
    for (const AutoHeading& heading : headings) {
        text += heading.text;
        if (heading.markAll)
            text += flagMarker();
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QList<AutoHeading> AutoHeadings::read(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("het koppenbestand %1 kan niet gelezen worden: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
    return parse(file.readAll());
}

// Compares headings trimmed and in lower case, and skips blank rows without renumbering, so that
// the index still fits the list handed in: "Gevel", "", " gevel " is refused with row 2.
AutoHeadings::Refusal AutoHeadings::check(const QList<AutoHeading>& rows) {
    const QString none = QStringLiteral("U heeft nog geen koppen ingevoerd");
    QSet<QString> seen;
    bool any = false;
    for (int i = 0; i < rows.size(); ++i) {
        const QString trimmed = rows[i].text.trimmed();
        if (trimmed.isEmpty())
            continue;
        any = true;
        const QString key = trimmed.toLower();
        if (seen.contains(key))
            return {QStringLiteral("de kop \"") + trimmed +
                        QStringLiteral("\" is dubbel opgenomen"),
                    i};
        seen.insert(key);
    }
    if (!any)
        return {none, -1};
    return {};
}

AutoHeadings::Refusal AutoHeadings::save(const QString& path, const QList<AutoHeading>& rows) {
    const Refusal refusal = check(rows);
    if (refusal.refused())
        return refusal;
    QList<AutoHeading> kept;
    for (const AutoHeading& row : rows)
        if (!row.text.trimmed().isEmpty())
            kept.append(row);
    // QSaveFile writes to a temporary file and puts it in place of the old one only on commit. A
    // failed open or write ends the condition before commit, and the old list stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(format(kept)) < 0 || !file.commit())
        throw std::runtime_error(
            QStringLiteral("het koppenbestand %1 kan niet opgeslagen worden: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString())
                .toStdString());
    return {};
}

void AutoHeadings::importInto(platform::StringGrid& grid, project::AttachmentMarking& marking,
                              const QList<AutoHeading>& headings) {
    using Rules = project::ProjectGridRules;
    const QString file = grid.cell(TabFileCol, TabFileRow);
    // Filling starts at this column without looking at what it holds, so earlier attachments would
    // be overwritten; the grid has to be a new one.
    int col = FirstAttachmentCol;
    for (const AutoHeading& heading : headings) {
        // The column filled and one free after it.
        while (grid.colCount() < col + 2)
            project::ProjectGrids::voeg_gridkol_toe(grid);
        grid.setCell(col, RowDescription, heading.text);
        grid.setCell(col, RowPath, file);
        if (heading.markAll) {
            grid.setCell(col, RowAllMarked, AllOfTab);
            // Marking inserts e-mail rows below the work package; they carry a
            // code, so passing over them does nothing.
            for (int row = FirstDataRow; row < grid.rowCount(); ++row) {
                const bool hasText = !grid.cell(ColWpCode, row).isEmpty() ||
                                     !grid.cell(ColName, row).isEmpty() ||
                                     !grid.cell(ColMailText, row).isEmpty();
                // Work package rows without any text stay unmarked, and so do cells that already
                // hold something.
                if (hasText && grid.cell(col, row).isEmpty() && Rules::isWorkPackageRow(grid, row))
                    marking.x_procedure(grid, col, row);
            }
        }
        ++col;
    }
}

} // namespace requests
