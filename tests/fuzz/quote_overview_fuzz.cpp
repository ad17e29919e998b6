// The quote overview over any stored comparison: a damaged or hand-edited
// project row must give some overview, never a crash, a hang or a row without
// its work package.
#include "comparison/overview/QuoteOverview.h"
#include "core/Session.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace {

namespace pg = project::layout;

void addRow(project::ProjectGrids& grids, int row, const QString& code, const QString& name,
            const QString& reference) {
    grids.setCell(pg::ColCode, row, code);
    grids.setCell(pg::ColName, row, name);
    grids.setCell(pg::ColAddressKey, row, reference);
    grids.setCell(pg::ColWpCode, row, QStringLiteral("01-02-2024"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Lines: the ranking, the blocked quotes, the estimate line, the quotes
    // without a total, the marked key; the rest is the memos of hand-made
    // quotes.
    const QStringList lines = text.split(u'\n');
    const auto line = [&](int i) {
        return i < lines.size() ? lines[i] : QString();
    };

    core::Session session;
    session.open_project_keyno = QStringLiteral("1");
    project::OpenProject project(session, QSize(800, 600));
    project.tabgrids.grid_aanmaken(QStringLiteral("t"));
    auto& grids = project.tabgrids;
    grids.setCell(pg::ColWpCode, 10, QStringLiteral("22.10.00"));
    grids.setCell(pg::ColName, 10, QStringLiteral("Metselwerk"));
    grids.voeg_gridrow_toe();
    grids.voeg_gridrow_toe();
    grids.voeg_gridrow_toe();
    addRow(grids, 11, QStringLiteral("e12"), QStringLiteral("  Jansen"),
           QStringLiteral("22.10.00e12"));
    addRow(grids, 12, QStringLiteral("i7"), QStringLiteral("Portaal"), pg::Unknown);
    grids.setCell(pg::ColMemo, 12, line(5));

    platform::StringGrid& m = project.mirror;
    m.setColCount(11);
    m.setCell(0, 0, QStringLiteral("22.10.00"));
    for (int c = 0; c < 5; ++c)
        m.setCell(5 + c, 0, line(c));
    m.setCell(10, 0, lines.mid(5).join(u'\n'));

    comparison::overview::QuoteOverview overview;
    overview.fill(*project.get_tempgrid(), m);
    for (int row = 0; row < overview.grid.rowCount() && row < 200; ++row) {
        (void)overview.Onderaannemerselecteren(row, *project.get_tempgrid());
        overview.setTrusted(row, true);
        (void)overview.setRating(row, line(0).left(4));
        overview.setMemo(row, line(1));
        (void)overview.oa_id(row);
    }
    (void)overview.judgementChanges();
    return 0;
}
