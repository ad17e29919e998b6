/*
 * Runs the portal upload command against the FTP server and portal named in environment variables,
 * and checks its refusals, its progress panel and its closing report. The fixture writes the
 * settings, gives the project a random key and attaches real files to the grid. Uploaden1Click
 * returns only when the run is over, so the test of the panel acts from timers that fire inside
 * that call. What got through is read afterwards from the upload id in each attachment column and
 * from the number of times the project was saved.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "TestEnvironment.h"
#include "core/BackgroundWork.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/UploadPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace project::layout;
using platform::BoxButton;
using requests::PortalUploadCommand;
using requests::UploadPanel;
using testsupport::DialogScript;

namespace {

// The program folder's settings lead to the test's FTP server and portal.
QByteArray portalSettings() {
    using testsupport::requiredEnv;
    // The five values are filled in by one arg call, so a value that itself contains something
    // like %2 is not substituted again.
    return (QStringLiteral("[portal]\r\nftp_host=%1\r\nftp_port=%2\r\nftp_user=%3\r\n"
                           "ftp_password=%4\r\nurl=%5\r\n")
                .arg(requiredEnv("VORPLANDO_FTP_HOST"), requiredEnv("VORPLANDO_FTP_PORT"),
                     requiredEnv("VORPLANDO_FTP_USER"), requiredEnv("VORPLANDO_FTP_PASSWORD"),
                     requiredEnv("VORPLANDO_PORTAL_URL")))
        .toUtf8();
}

class UploadPanelTest : public ::testing::Test {
public:
    void SetUp() override {
        // Written after main and command have been constructed, so the settings only count if they
        // are read later than that.
        folder.write(QStringLiteral("instellingen.dat"), portalSettings());
        // Gives a number from 2,000,000 to 901,999,999, which fits in an int: a data1 of
        // 900,000,005, for example, becomes 2,000,005. A random key makes it unlikely that two
        // runs use the same project on a shared server.
        main.session().open_project_keyno =
            QString::number(2'000'000 + int(QUuid::createUuid().data1 % 900'000'000));
    }

    project::ProjectGrids& grids() { return main.project().tabgrids; }

    // Creates the file on disk and fills its column in the grid that get_tempgrid returns, so a
    // tab must have been made first. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    void attach(int col, const QString& name, const QByteArray& data = "inhoud") {
        platform::StringGrid& grid = *grids().get_tempgrid();
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        // Keeps at least one column free behind the attachment: for column 19 the loop stops once
        // there are 21 columns or more.
        while (grid.colCount() <= col + 1)
            project::ProjectGrids::voeg_gridkol_toe(grid);
        grid.setCell(col, RowDescription, name);
        grid.setCell(col, RowPath, path);
        grid.setCell(col, RowFileName, name);
        grid.setCurrentCell(col, 12);
    }

    // The order of these members matters: main takes the folder's path and command takes main, and
    // destruction runs the other way round.
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main{folder.path()};
    // Reads connected afresh at each call, so a test can go offline after the fixture is built.
    // connected is declared later and gets its value after command, so the callback must not be
    // used during construction.
    PortalUploadCommand command{main, grids(), [this] {
                                    return connected;
                                }};
    bool connected = true;
};

TEST_F(UploadPanelTest, RefusesWhenThereIsNothingToUploadOrNothingChosen) {
    struct Case {
        const char* what;
        std::function<void(UploadPanelTest&)> arrange;
        QString message;
    };
    // The cases share one fixture and build on each other: the tab of the second case receives the
    // attachment of the third, which the fourth marks as uploaded. Their order cannot be changed
    // freely.
    const std::vector<Case> cases{
        {"no tab", [](UploadPanelTest&) {}, QStringLiteral("er zijn nog geen bijlagen aanwezig")},
        {"no attachment",
         [](UploadPanelTest& t) { t.grids().grid_aanmaken(QStringLiteral("Tekeningen")); },
         QStringLiteral("er zijn nog geen bijlagen aanwezig")},
        {"a work-package column chosen",
         [](UploadPanelTest& t) {
             t.attach(19, QStringLiteral("a.pdf"));
             // attach leaves column 19 current, so the selection has to be moved back to a column
             // left of the attachments.
             t.grids().get_tempgrid()->setCurrentCell(6, 12);
         },
         QStringLiteral("u heeft nog geen geen bijlage geselecteerd")},
        {"all uploaded",
         [](UploadPanelTest& t) {
             t.grids().get_tempgrid()->setCell(19, RowUploadId, QStringLiteral("4"));
             t.grids().get_tempgrid()->setCurrentCell(19, 12);
         },
         QStringLiteral("alle bestanden zijn al geupload")},
        // After the connectivity check's own box, the upload's.
        {"offline", [](UploadPanelTest& t) { t.connected = false; },
         QStringLiteral("Er is geen internetverbinding\nU kunt geen bestanden uploaden")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*this);
        DialogScript script;
        if (!c.message.isEmpty())
            script.expectInfo(c.message);
        EXPECT_FALSE(command.Uploaden1Click());
        // A refusal must come before the project is saved.
        EXPECT_EQ(main.saves, 0);
    }
}

TEST_F(UploadPanelTest, ShowsTheFilesUnderWayAndAnnulerenStopsTheRun) {
    grids().grid_aanmaken(QStringLiteral("Tekeningen"));
    // The random suffix ties the throttle to this run's file, as the control file names it.
    const QString slow =
        QStringLiteral("traag") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString control = QDir(testsupport::requiredEnv("VORPLANDO_TEST_FTP_DIR"))
                                .filePath(QStringLiteral("throttle"));
    {
        // QSaveFile puts the file in place only on commit, so the server never sees a half-written
        // control file.
        QSaveFile file(control);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("65536 " + slow.toUtf8());
        ASSERT_TRUE(file.commit());
    }
    // Large enough, with the throttle, to be still under way when the timer clicks the button
    // after 800 ms.
    attach(19, slow + QStringLiteral(".pdf"), QByteArray(1024 * 1024, 'x'));
    attach(20, QStringLiteral("doorsnede.pdf"));

    // Filled in by the timers and compared after the run. They outlive the callbacks that refer to
    // them, because Uploaden1Click does not return before the run has ended.
    QString tabLine, fileLine;
    bool stayedAlive = false;
    bool heldAfterCancel = false;
    bool busyAfterCancel = false;
    command.onPanelShown = [&](UploadPanel& panel) {
        EXPECT_TRUE(panel.isVisible());
        EXPECT_TRUE(panel.isModal());
        // The event loop keeps running while the file is on its way.
        QTimer::singleShot(300, &panel, [&] { stayedAlive = true; });
        // The panel is the timer's context object, so the callback is dropped if the panel is
        // destroyed first.
        QTimer::singleShot(800, &panel, [&] {
            tabLine = panel.Label1->text();
            fileLine = panel.Label2->text();
            QTest::mouseClick(panel.Button1, Qt::LeftButton);
            EXPECT_FALSE(panel.isVisible());
            // The file under way still arrives: the project stays open and
            // the window out of reach until it has.
            heldAfterCancel = !main.dialogParent()->window()->isEnabled();
            busyAfterCancel = core::BackgroundWork::running();
        });
    };
    {
        DialogScript script; // nothing is said: the user stopped it
        EXPECT_TRUE(command.Uploaden1Click());
    }
    // Takes the throttle away again, so that it does not reach later uploads.
    QFile::remove(control);
    EXPECT_TRUE(stayedAlive);
    EXPECT_TRUE(heldAfterCancel);
    EXPECT_TRUE(busyAfterCancel);
    EXPECT_TRUE(main.dialogParent()->window()->isEnabled());
    EXPECT_FALSE(core::BackgroundWork::running());
    EXPECT_EQ(tabLine, QStringLiteral("documententab: Tekeningen (1/1)"));
    EXPECT_EQ(fileLine, QStringLiteral("bestand: ") + slow + QStringLiteral(".pdf (1/2)"));
    // Even the file that was allowed to finish gets no upload id after a cancel, so it still
    // counts as not uploaded.
    EXPECT_EQ(grids().get_tempgrid()->cell(19, RowUploadId), QString());
    EXPECT_EQ(grids().get_tempgrid()->cell(20, RowUploadId), QString());
    EXPECT_EQ(main.saves, 1); // before the run only
    // Qt returns null here only when each override cursor that was set has been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(UploadPanelTest, TellsAtTheEndWhichFilesDidNotGetThrough) {
    grids().grid_aanmaken(QStringLiteral("Tekeningen"));
    attach(19, QStringLiteral("gevel.pdf"));
    attach(20, QStringLiteral("weg.pdf"));
    const QString gone = grids().get_tempgrid()->cell(20, RowPath);
    // The grid keeps the path, so the file is found missing only when the upload reaches for it.
    QFile::remove(gone);
    DialogScript script;
    script.expectInfo(QStringLiteral("De volgende bestanden zijn niet geupload:\nweg.pdf: het "
                                     "bestand ") +
                      gone + QStringLiteral(" bestaat niet (langer)"));
    // True means that the run took place, not that every file got through.
    EXPECT_TRUE(command.Uploaden1Click());
    EXPECT_FALSE(grids().get_tempgrid()->cell(19, RowUploadId).isEmpty());
    EXPECT_EQ(grids().get_tempgrid()->cell(20, RowUploadId), QString());
    EXPECT_EQ(main.saves, 2); // before the run, after the file that got through
}

} // namespace
