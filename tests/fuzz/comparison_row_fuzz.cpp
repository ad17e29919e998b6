// A stored comparison row over any text: a damaged or hand-edited project row
// must load as something, never crash, hang or grow without bound, and what
// loads must store again.
#include "comparison/sheet/ComparisonRow.h"
#include "comparison/sheet/ComparisonSheet.h"
#include "comparison/sheet/ComparisonStore.h"
#include "core/Session.h"
#include "project/OpenProject.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first line is the sheet's cells, the rest its memos and pending keys.
    const qsizetype nl = text.indexOf(u'\n');
    const QString cells = nl < 0 ? text : text.left(nl);
    const QString rest = nl < 0 ? QString() : text.mid(nl + 1);
    (void)comparison::decodeListField(text);
    for (const comparison::StoredMemo& m : comparison::decodeMemos(rest))
        (void)comparison::encodeMemos({m});

    core::Session session;
    session.open_project_keyno = QStringLiteral("1");
    project::OpenProject project(session, QSize(800, 600));
    project.tabgrids.grid_aanmaken(QStringLiteral("t"));
    project.mirror.setCell(0, 0, QStringLiteral("22.10.00"));
    project.mirror.setCell(3, 0, cells);
    project.mirror.setCell(4, 0, rest.left(200));
    project.mirror.setCell(10, 0, rest);
    comparison::ComparisonSheet sheet;
    comparison::ComparisonStore store(sheet, project);
    store.kodeveld = QStringLiteral("22.10.00");
    store.mirror_rij = 0;
    store.load(20);
    store.offerteformulier_invoeren();
    return 0;
}
