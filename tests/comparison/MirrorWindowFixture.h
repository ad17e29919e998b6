#pragma once

// An open project with one work package, "Metselwerk", and the comparison
// window opened on it as the project window opens it.

#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"

#include "comparison/sheet/ComparisonStore.h"
#include "comparison/sheet/u_spiegel.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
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

    static void typeInEditor(comparison::Tf_spiegel& w, int col, int row, const char* keys) {
        w.edit_kolom = col;
        w.edit_rij = row;
        w.edit_plaatsen();
        QTest::keyClicks(w.Edit, QString::fromUtf8(keys));
    }
    // The editor open on the grid's current cell, if any.
    static QWidget* cellEditor(comparison::Tf_spiegel& w) {
        return w.werkgrid->indexWidget(w.werkgrid->currentIndex());
    }
    // Keys as a user types them on the current cell: the first opens the
    // cell's editor, the others go to that editor while it is open.
    static void keysInGrid(comparison::Tf_spiegel& w, const QString& keys) {
        for (QChar c : keys) {
            QWidget* editor = cellEditor(w);
            QTest::keyClick(editor ? editor : static_cast<QWidget*>(w.werkgrid), c.toLatin1());
        }
    }
    static void enterInGrid(comparison::Tf_spiegel& w) {
        if (QWidget* editor = cellEditor(w)) {
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents(); // the editor hands its text over queued
        }
    }
    // Types `keys` into a cell and enters them.
    static void typeInGrid(comparison::Tf_spiegel& w, int col, int row, const char* keys) {
        w.sheet.werkgrid.setCurrentCell(col, row);
        keysInGrid(w, QString::fromUtf8(keys));
        enterInGrid(w);
    }
};

} // namespace mirrorwindow
