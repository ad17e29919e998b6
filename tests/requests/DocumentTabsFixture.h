#pragma once

// An empty project with its document tabs, for the tests of what the tab and
// attachment dialogs do to the grids: on its own, or as the open project of a
// main window that the dialogs themselves are driven in.

#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/DocumentTabs.h"

#include <QSize>
#include <QString>

#include <gtest/gtest.h>

namespace requeststest {

class DocumentTabsFixture : public ::testing::Test {
protected:
    project::ProjectGrids grids{QSize(600, 400)};
    project::AttachmentMarking marking{grids};
    requests::DocumentTabs tabs{grids, marking};

    // Rows move as marking inserts e-mail rows: find them by their text.
    int rowOf(const QString& name) const {
        using namespace project::layout;
        const platform::StringGrid& grid = grids.first();
        for (int row = FirstDataRow; row < grid.rowCount(); ++row)
            if (grid.cell(ColName, row).trimmed() == name)
                return row;
        return -1;
    }
};

// The open project of a main window in a program folder of its own.
class DocumentTabWindowFixture : public ::testing::Test {
protected:
    project::ProjectGrids& grids() { return main.project().tabgrids; }
    // A file in the program folder, made for the dialogs to link.
    QString file(const QString& name) {
        folder.write(name, "x");
        return folder.file(name);
    }

    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main{folder.path()};
    project::AttachmentMarking marking{grids()};
    requests::DocumentTabs tabs{grids(), marking};
};

} // namespace requeststest
