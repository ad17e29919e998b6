#pragma once

// A project for the request tests: two tabs, "bestek" (grid 1, every
// attachment its own file) and "tekeningen" (grid 2), each with two
// attachments in use (numbers 10 and 11, uploaded as 100+ and 200+), and the
// work package "metselwerk" with three address-book subcontractors, each
// with one unsent e-mail with attachments selected in column 15.

#include "ProjectGridFixture.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"

#include <QString>
#include <memory>
#include <vector>

namespace requeststest {

using namespace project::layout;

struct RequestProject {
    std::unique_ptr<project::ProjectGrids> owned;
    project::ProjectGrids& grids;
    int wp = 0;
    std::vector<int> subs;
    std::vector<int> mails;

    explicit RequestProject(const std::vector<QString>& addresses = {},
                            const QString& templateName = QStringLiteral("offerte.txt"))
        : owned(std::make_unique<project::ProjectGrids>(testsupport::projectgrid::FullHd)),
          grids(*owned) {
        build(addresses, templateName);
    }
    // The same project in grids of someone else's (an open project's).
    RequestProject(project::ProjectGrids& into, const std::vector<QString>& addresses,
                   const QString& templateName = QStringLiteral("offerte.txt"))
        : grids(into) {
        build(addresses, templateName);
    }

    void build(const std::vector<QString>& addresses, const QString& templateName) {
        using namespace testsupport::projectgrid;
        grids.grid_aanmaken(QStringLiteral("bestek"));
        grids.grid_aanmaken(QStringLiteral("tekeningen"));
        int gridIndex = 0;
        for (platform::StringGrid* grid : grids.grids()) {
            describeAttachment(*grid, 19, QStringLiteral("plattegrond %1").arg(gridIndex));
            describeAttachment(*grid, 20, QStringLiteral("gevels %1").arg(gridIndex));
            grid->setCell(19, RowUploadId, QString::number(100 + gridIndex * 100));
            grid->setCell(20, RowUploadId, QString::number(101 + gridIndex * 100));
            ++gridIndex;
        }
        wp = addWorkPackage(grids, QStringLiteral("21.11.00"), QStringLiteral("metselwerk"));
        addWorkPackage(grids, QStringLiteral("22.00.00"), QStringLiteral("timmerwerk"));
        for (size_t i = 0; i < addresses.size(); ++i) {
            const QString code = QStringLiteral("e%1").arg(i + 1);
            const int sub =
                addSubcontractor(grids, wp, code, QStringLiteral("Bouwer %1").arg(i + 1));
            grids.setCell(ColAddressee, sub,
                          QStringLiteral("Bouwer %1#0123#%2#").arg(i + 1).arg(addresses[i]));
            const int mail = addEmail(grids, sub, QStringLiteral("abo"),
                                      QStringLiteral(",1-10,2-11,"), templateName);
            grids.forEachGrid(
                [&](platform::StringGrid& g) { g.setCell(ColSelect, mail, Selected); });
        }
        refreshRows();
    }

    // The rows move as rows are inserted above them: read them again.
    void refreshRows() {
        subs.clear();
        mails.clear();
        const platform::StringGrid& g = grids.first();
        for (int row = FirstDataRow; !g.cell(ColName, row).isEmpty(); ++row) {
            const QString code = g.cell(ColCode, row);
            if (code.startsWith(u'e') || code.startsWith(u'i'))
                subs.push_back(row);
            else if (code.startsWith(u'a'))
                mails.push_back(row);
        }
    }
};

} // namespace requeststest
