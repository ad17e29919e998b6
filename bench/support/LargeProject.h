#pragma once

#include "platform/StringGrid.h"
#include "project/ProjectGrids.h"
#include "project/ProjectStore.h"

#include <QSize>
#include <QString>
#include <memory>

namespace benchsupport {

// The large project the store benchmarks save and open: 20 document tabs of
// 2,000 data rows (or a multiple) with 40 attachment columns each, work
// packages of two subcontractors with a request e-mail each, and a
// comparison per work package.
constexpr int kLargeProjectGrids = 20;
constexpr int kLargeProjectRows = 2000; // data rows at 1x
constexpr int kLargeProjectAttachments = 40;
// 19 fixed columns and 40 attachment columns: ceil((w - 256) / 64) + 20 = 59.
inline const QSize kLargeProjectScreen(256 + 39 * 64, 1080);

// The grids of a project of `dataRows` data rows per tab; `mirror` gets its
// comparisons.
std::unique_ptr<project::ProjectGrids> buildLargeProject(platform::StringGrid& mirror,
                                                         int dataRows);

// A new, empty project row of the company below; gives its key.
QString addLargeProjectRow(platform::Database& db);

// The store of the company these benchmarks save for.
project::ProjectStore benchStore(platform::Database& db);

// Saves the grids and comparisons as the main window's save does; gives the
// stored row's new version.
QString saveLikeMainWindow(project::ProjectStore& store, const QString& projectKeyno,
                           const project::ProjectGrids& grids, const platform::StringGrid& mirror,
                           const QString& version);

// Opens the project into the grids and comparisons as the main window's
// open does (they are as the window has them before: no grid, the
// comparisons of 11 columns); false when the row is not there.
bool openLikeMainWindow(project::ProjectStore& store, const QString& projectKeyno,
                        project::ProjectGrids& grids, platform::StringGrid& mirror);

} // namespace benchsupport
