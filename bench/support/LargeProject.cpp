/*
 * Builds a large synthetic project in memory and moves it through the project store for
 * benchmarks. buildLargeProject fills the first tab and the comparison grid together, adds the
 * other tabs once the first is complete, and then puts drawings and marks in the grids.
 * addLargeProjectRow makes a row whose key saveLikeMainWindow and openLikeMainWindow can take; the
 * save packs grids, comparisons and dates into one ProjectSave, and the open restores the grids
 * and comparisons into objects the caller supplies.
 */
#include "LargeProject.h"

#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGridsLoad.h"
#include "project/QuoteArchive.h"

#include <QDate>

namespace benchsupport {

using namespace project::layout;
using Rules = project::ProjectGridRules;

namespace {

const QString kMailText = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Geachte heer, mevrouw,\\par\\par "
    "Hierbij verzoeken wij u een prijsopgave te doen voor het werk in de bijlagen. De stukken "
    "kunt u downloaden via de link in deze mail.\\par\\par Met vriendelijke groet,\\par Jan "
    "Jansen\\par Demo Bouw B.V.\\par }");

} // namespace

// Work packages of five rows (the package, two subcontractors, each with
// one e-mail row) until the grid has its data rows, and a comparison per
// work package.
std::unique_ptr<project::ProjectGrids> buildLargeProject(platform::StringGrid& mirror,
                                                         int dataRows) {
    auto grids = std::make_unique<project::ProjectGrids>(kLargeProjectScreen);
    platform::StringGrid& first = grids->grid_aanmaken(QStringLiteral("tab 1"));
    while (first.rowCount() < FirstDataRow + dataRows + 1)
        grids->voeg_gridrow_toe();
    int sequence = static_cast<int>(Rules::counter(first, RowSequenceCounter));
    int sub = 100000;
    mirror.setRowCount(0);
    // Only whole packages of five rows are filled: 2,000 data rows give 400 packages, while 2,003
    // would leave the last three rows without one.
    for (int row = FirstDataRow; row + 5 <= FirstDataRow + dataRows; row += 5) {
        const QString group = first.cell(ColGroup, row);
        // Row 1205 gives 12.05.00. The hundreds wrap at 100, so packages 10,000 rows apart get the
        // same code.
        const QString code = QStringLiteral("%1.%2.00")
                                 .arg(row / 100 % 100, 2, 10, QLatin1Char('0'))
                                 .arg(row % 100, 2, 10, QLatin1Char('0'));
        first.setCell(ColWpCode, row, code);
        first.setCell(ColName, row, QStringLiteral("werkpakket %1").arg(row));
        QString ranking;
        for (int s = 0; s < 2; ++s) {
            const QString subCode = QStringLiteral("e%1").arg(++sub);
            const int subRow = row + 1 + 2 * s;
            // Both rows join the package's group and take the next two sequence numbers, so a
            // package uses four; the package row's own group and number are left as they were.
            for (int r : {subRow, subRow + 1}) {
                first.setCell(ColGroup, r, group);
                first.setCell(ColSequence, r, QString::number(++sequence));
            }
            first.setCell(ColCode, subRow, subCode);
            first.setCell(ColAddressee, subRow, QStringLiteral("Piet#030-1234567#piet@x.nl#"));
            first.setCell(ColName, subRow,
                          QStringLiteral("      onderaannemer %1 - Delft").arg(sub));
            first.setCell(ColQuote, subRow, QStringLiteral("wel"));
            first.setCell(ColWpCode, subRow, QStringLiteral("4-3-2024"));
            first.setCell(ColAddressKey, subRow, code + subCode);
            first.setCell(ColCode, subRow + 1, QStringLiteral("abv") + subCode);
            first.setCell(ColAttachments, subRow + 1, QStringLiteral(",1-10,1-11,2-10,"));
            first.setCell(ColName, subRow + 1, QStringLiteral("               aanvraag"));
            first.setCell(ColMailText, subRow + 1, kMailText);
            // Fields end in ^ and a subcontractor in ~, so the first package's ranking starts with
            // 1^onderaannemer 100001^12500^ and its second entry with 2^onderaannemer
            // 100002^12600^. The chained arg calls rely on no inserted value containing a percent
            // marker.
            ranking += QStringLiteral("%1^onderaannemer %2^%3^0^0 ^%4^100^95^90^~")
                           .arg(s + 1)
                           .arg(sub)
                           .arg(12500 + 100 * s)
                           .arg(subCode);
        }
        const int m = mirror.rowCount();
        mirror.setRowCount(m + 1);
        mirror.setCell(0, m, code);
        mirror.setCell(1, m, QStringLiteral("werkpakket %1").arg(row));
        mirror.setCell(2, m, QStringLiteral("Jan Jansen"));
        mirror.setCell(3, m, QStringLiteral("14^0^onderaannemer~14^1^e1~15^3^12.500~"));
        mirror.setCell(5, m, ranking);
    }
    // Puts the last number given out back in the counter row from which the numbering started, so
    // that the counter agrees with the rows.
    first.setCell(1, RowSequenceCounter, QString::number(sequence));
    for (int g = 2; g <= kLargeProjectGrids; ++g)
        grids->grid_aanmaken(QStringLiteral("tab %1").arg(g));
    grids->forEachGrid([dataRows](platform::StringGrid& grid) {
        for (int col = FirstAttachmentCol; col < FirstAttachmentCol + kLargeProjectAttachments;
             ++col) {
            grid.setCell(col, RowPath,
                         QStringLiteral("/home/jan/project/tekening %1.pdf").arg(col));
            grid.setCell(col, RowDrawing, QStringLiteral("T-%1").arg(col));
            grid.setCell(col, RowDescription, QStringLiteral("tekening %1").arg(col));
            grid.setCell(col, RowFileName, QStringLiteral("tekening %1.pdf").arg(col));
            // Marks every fourth attachment column in each package row, shifted by one column from
            // package to package: 10 of the 40 columns, or 4,000 marks per tab at 2,000 rows.
            for (int row = FirstDataRow; row < FirstDataRow + dataRows; row += 5)
                if ((row / 5 + col) % 4 == 0)
                    grid.setCell(col, row, Marked);
        }
    });
    return grids;
}

// The contractor key 1 is the same value that benchStore passes to its store, so the two must be
// changed together.
QString addLargeProjectRow(platform::Database& db) {
    platform::Query q(db);
    q << QStringLiteral("insert into plivtor_projects (contractor_keyno, project_name) "
                        "values (\"1\", \"groot\")");
    q.execute();
    return QString::number(q.lastInsertId());
}

project::ProjectStore benchStore(platform::Database& db) {
    return project::ProjectStore(db, QStringLiteral("DEMO000001"), QStringLiteral("1"));
}

// Packing the grids and comparisons is part of this call, so a caller that times it counts that
// work as well as the store's write.
QString saveLikeMainWindow(project::ProjectStore& store, const QString& projectKeyno,
                           const project::ProjectGrids& grids, const platform::StringGrid& mirror,
                           const QString& version) {
    project::ProjectSave save;
    save.projectKeyno = projectKeyno;
    save.info.project_name = QStringLiteral("groot");
    save.info.tender_date = QDate(2024, 4, 1);
    save.gridsToWrite = project::gridsForSaving(grids);
    save.mirror = project::serialiseMirror(mirror);
    save.planning = {QDate(2024, 3, 7), QDate(2024, 3, 27), QDate(2024, 4, 1), QString()};
    save.archive = project::collectQuoteArchive(mirror, grids.first());
    save.version = version;
    return store.save(std::move(save));
}

bool openLikeMainWindow(project::ProjectStore& store, const QString& projectKeyno,
                        project::ProjectGrids& grids, platform::StringGrid& mirror) {
    std::optional<project::StoredProject> stored =
        store.load(projectKeyno, project::ProjectStore::Grids::Parsed);
    // A missing row returns before grids or mirror is touched.
    if (!stored)
        return false;
    project::openStoredGrids(grids, std::move(stored->parsedGrids));
    project::parseMirror(stored->mirror, mirror);
    return true;
}

} // namespace benchsupport
