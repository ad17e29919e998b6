#pragma once

#include "core/Session.h"
#include "platform/StringGrid.h"
#include "project/ProjectGrids.h"

#include <QSize>
#include <QString>

namespace project {

// The open project as data, handed to every window that works on it: the
// grids of its document tabs (`tabgrids`), the stored comparisons
// (`mirror`), the subcontractors whose names changed in the address book
// (`idgrid`), and its key and estimate file. The key lives in the session,
// where the company's login lives too, so that there is one copy of it; this
// object reads it from there.
class OpenProject {
public:
    OpenProject(core::Session& session, QSize screenSize);
    OpenProject(const OpenProject&) = delete;
    OpenProject& operator=(const OpenProject&) = delete;

    // One grid per document tab; every change of the data rows goes through
    // it so that it reaches every grid.
    ProjectGrids tabgrids;
    // The comparisons, one row per work package with a stored comparison;
    // an empty list holds one empty row.
    platform::StringGrid mirror;
    // The subcontractor names that changed in the address book since the
    // project was saved (see SubcontractorNames.h).
    platform::StringGrid idgrid;

    // `open_project_keyno`: empty when no project is open.
    const QString& keyno() const { return session_.open_project_keyno; }
    bool isOpen() const { return session_.projectOpen(); }
    // `open_begrotingsfile`: the path of the project's estimate file.
    const QString& begrotingsfile() const { return session_.open_begrotingsfile; }
    void setBegrotingsfile(const QString& path) { session_.open_begrotingsfile = path; }

    // The grid of the current document tab (`get_tempgrid`); null when there
    // is none.
    platform::StringGrid* get_tempgrid() const { return tabgrids.get_tempgrid(); }

private:
    core::Session& session_;
};

} // namespace project
