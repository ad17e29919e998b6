// The request text of a work package on the portal over any cell contents
// (tab names, drawing numbers, descriptions, revisions, file names, as a
// project row stores them) and any template text: building the attachment
// list and filling the bookmarks must never crash or hang, no cell can open
// or close an RTF group of the text, and a text without bookmarks comes
// back unchanged.
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectInfoStore.h"
#include "requests/PortalPlacing.h"

#include <QDate>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace project::layout;
using requests::PortalPlacing;

namespace {

// Whether every "{" and "}" of an RTF text is escaped by a backslash.
bool bracesEscaped(const QString& rtf) {
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == u'\\')
            ++i;
        else if (rtf[i] == u'{' || rtf[i] == u'}')
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList parts = text.split(u'\n');
    while (parts.size() < 8)
        parts << QString();

    project::ProjectGrids grids(QSize(1920, 1080));
    platform::StringGrid& grid = grids.grid_aanmaken(QStringLiteral("bestek"));
    const int row = FirstDataRow;
    grids.setCell(ColWpCode, row, parts[0]);
    grids.setCell(ColName, row, parts[1]);
    grids.voeg_gridrow_toe();
    grid.setCell(1, RowTabName, parts[2]);
    if (parts[7].startsWith(u'e')) {
        grid.setCell(SendMethodCol, SendMethodRow, OneFileTab);
        grid.setCell(TabFileCol, TabFileRow, parts[6]);
        grid.setCell(TabFileCol, 6, parts[5]);
    }
    for (int col = FirstAttachmentCol; col < FirstAttachmentCol + 3; ++col) {
        grid.setCell(col, RowDescription, parts[3].isEmpty() ? QStringLiteral("x") : parts[3]);
        grid.setCell(col, RowDrawing, parts[4]);
        grid.setCell(col, RowRevision, parts[5]);
        grid.setCell(col, RowFileName, parts[6]);
        grid.setCell(col, row, Marked);
    }
    const QString list = PortalPlacing::attachmentListRtf(grids, row);
    if (!bracesEscaped(list))
        std::abort();

    project::ProjectInfo info;
    info.project_name = parts[3];
    info.contact_name = parts[4];
    const auto values = PortalPlacing::values(grids, row, info, QDate(2024, 3, 5));
    const QString filled = PortalPlacing::fillRtf(text, values, list);
    if (!text.contains(u'[') && filled != text)
        std::abort();
    // The values alone: whatever they hold, they stay text.
    const QString placed = PortalPlacing::fillRtf(
        QStringLiteral("[aktiviteit][stabukode][project_naam][calculator][bijlagen]"), values,
        list);
    if (!bracesEscaped(placed))
        std::abort();
    return 0;
}
