#pragma once

// An open project with one work package, "Metselwerk", and the comparison
// window opened on it as the project window opens it.

#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"

#include "comparison/sheet/ComparisonStore.h"
#include "comparison/sheet/u_spiegel.h"
#include "project/OpenProject.h"

#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace mirrorwindow {

inline const QString kCode = QStringLiteral("22.10.00");

class MirrorWindowTest : public testing::Test {
protected:
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main{folder.path()};
    project::OpenProject& project = main.project();
    // The work package's row in the project grid.
    int workPackage = 0;

    void SetUp() override {
        main.session().open_project_keyno = QStringLiteral("1");
        project.tabgrids.grid_aanmaken(QStringLiteral("bestek"));
        workPackage = testsupport::projectgrid::addWorkPackage(project.tabgrids, kCode,
                                                               QStringLiteral("Metselwerk"));
    }

    std::unique_ptr<comparison::Tf_spiegel> open() {
        auto w = std::make_unique<comparison::Tf_spiegel>(main);
        w->mirror_rij = comparison::ComparisonStore::mirrorRowOf(project.mirror, kCode);
        w->kodeveld->setText(kCode);
        w->aktiviteitsveld->setText(QStringLiteral("Metselwerk"));
        w->show();
        return w;
    }
};

} // namespace mirrorwindow
