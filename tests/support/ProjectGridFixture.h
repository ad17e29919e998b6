#pragma once

#include "requests/ProjectGridLayout.h"
#include "requests/ProjectGridRules.h"
#include "requests/ProjectGrids.h"

#include <QSize>
#include <QString>

namespace testsupport {

// Builds the rows of a project as the program's commands make them: work
// packages written into the first free row, subcontractors and e-mail rows
// inserted by the insertion rule.
namespace projectgrid {

// 1920 by 1080: 46 columns (27 attachment columns), 55 rows in the first grid.
inline const QSize FullHd{1920, 1080};

inline int addWorkPackage(requests::ProjectGrids& grids, const QString& code,
                          const QString& description) {
    using namespace requests::layout;
    const int row = requests::ProjectGridRules::firstFreeRow(grids.first());
    grids.setCell(ColWpCode, row, code);
    grids.setCell(ColName, row, description);
    grids.forEachGrid([&](platform::StringGrid& grid) { grid.mergeCells(ColName, row, 11, 1); });
    grids.voeg_gridrow_toe();
    return row;
}

// An address-book ("e") or portal ("i") subcontractor under the work package.
inline int addSubcontractor(requests::ProjectGrids& grids, int workPackageRow, const QString& code,
                            const QString& name) {
    using namespace requests::layout;
    const QString wpCode = grids.first().cell(ColWpCode, workPackageRow).leftJustified(8, u' ');
    return grids.insertSubcontractorRow(workPackageRow, {{ColCode, code},
                                                         {ColName, QStringLiteral("      ") + name},
                                                         {ColAddressKey, wpCode + code}});
}

inline int addEmail(requests::ProjectGrids& grids, int subcontractorRow, const QString& prefix,
                    const QString& list = {},
                    const QString& templateName = QStringLiteral("aanvraag")) {
    using namespace requests::layout;
    const QString code = prefix + grids.first().cell(ColCode, subcontractorRow);
    return grids.insertEmailRow(
        subcontractorRow,
        {{ColCode, code}, {ColAttachments, list}, {ColName, QString(15, u' ') + templateName}});
}

// Gives attachment column `col` of the grid a description, so that it is in use.
inline void describeAttachment(platform::StringGrid& grid, int col, const QString& description) {
    grid.setCell(col, requests::layout::RowDescription, description);
    grid.setCell(col, requests::layout::RowFileName, description + QStringLiteral(".pdf"));
}

} // namespace projectgrid
} // namespace testsupport
