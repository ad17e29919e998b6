#pragma once

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"

#include <QSize>
#include <QString>

namespace testsupport {

// Builds the rows of a project as the program's commands make them: work
// packages written into the first free row, subcontractors and e-mail rows
// inserted by the insertion rule.
namespace projectgrid {

// 1920 by 1080: 46 columns (27 attachment columns), 55 rows in the first grid.
inline const QSize FullHd{1920, 1080};

inline int addWorkPackage(project::ProjectGrids& grids, const QString& code,
                          const QString& description) {
    using namespace project::layout;
    const int row = project::ProjectGridRules::firstFreeRow(grids.first());
    grids.setCell(ColWpCode, row, code);
    grids.setCell(ColName, row, description);
    grids.forEachGrid([&](platform::StringGrid& grid) { grid.mergeCells(ColName, row, 11, 1); });
    grids.voeg_gridrow_toe();
    return row;
}

// An address-book ("e") or portal ("i") subcontractor under the work package.
inline int addSubcontractor(project::ProjectGrids& grids, int workPackageRow, const QString& code,
                            const QString& name) {
    using namespace project::layout;
    const QString wpCode = grids.first().cell(ColWpCode, workPackageRow).leftJustified(8, u' ');
    return grids.insertSubcontractorRow(workPackageRow, {{ColCode, code},
                                                         {ColName, QStringLiteral("      ") + name},
                                                         {ColAddressKey, wpCode + code}});
}

inline int addEmail(project::ProjectGrids& grids, int subcontractorRow, const QString& prefix,
                    const QString& list = {},
                    const QString& templateName = QStringLiteral("aanvraag")) {
    using namespace project::layout;
    const QString code = prefix + grids.first().cell(ColCode, subcontractorRow);
    return grids.insertEmailRow(
        subcontractorRow,
        {{ColCode, code}, {ColAttachments, list}, {ColName, QString(15, u' ') + templateName}});
}

// Gives attachment column `col` of the grid a description, so that it is in use.
inline void describeAttachment(platform::StringGrid& grid, int col, const QString& description) {
    grid.setCell(col, project::layout::RowDescription, description);
    grid.setCell(col, project::layout::RowFileName, description + QStringLiteral(".pdf"));
}

} // namespace projectgrid
} // namespace testsupport
