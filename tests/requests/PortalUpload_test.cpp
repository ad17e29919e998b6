/*
 * Drives the upload of a project's attachments to the portal from counting to saving, against an
 * FTP server and portal named by environment variables. Each test fills cells of two tabs,
 * UploadPlan counts what still has to be sent, and PortalUploadRun works through that plan,
 * reporting progress and calling back to save after a file has got through. An upload id in the
 * grid is the mark of a sent file, and the tests read it back from the cells, the saved project
 * and the portal's folder. Failures are provoked by control files for the FTP server, by marked
 * descriptions and by a deleted file.
 */
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"
#include "platform/Database.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "project/ProjectStore.h"
#include "requests/PortalUpload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace project::layout;
using requests::PortalUploadRun;
using requests::UploadPlan;

namespace {

// Goes in front of a shown name once its file is uploaded, so besides the id it tells sent files
// from unsent ones.
const QString Indent = QStringLiteral("     ");

// A port that is not a number becomes 0 through toInt().
core::PortalSettings portal() {
    using testsupport::requiredEnv;
    core::PortalSettings p;
    p.ftpHost = requiredEnv("VORPLANDO_FTP_HOST");
    p.ftpPort = requiredEnv("VORPLANDO_FTP_PORT").toInt();
    p.ftpUser = requiredEnv("VORPLANDO_FTP_USER");
    p.ftpPassword = requiredEnv("VORPLANDO_FTP_PASSWORD");
    p.httpUrl = requiredEnv("VORPLANDO_PORTAL_URL");
    return p;
}

// Id128 gives 32 hex digits without braces or dashes, of which ten follow the prefix, as in
// traag3f0c9a12be. A control file that names such a file will not hit the files of another run on
// the same server.
QString unique(const QString& prefix) {
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(10);
}

// ASSERT returns from this function only: the caller goes on with the test already marked as
// failed.
void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

// A test control of the FTP server, removed at the end of the scope.
class FtpControl {
public:
    // QSaveFile writes to a temporary file and renames it on commit, so the server cannot read a
    // half-written control. A constructor cannot use ASSERT, hence ADD_FAILURE.
    FtpControl(const QString& name, const QByteArray& content)
        : path_(QDir(testsupport::requiredEnv("VORPLANDO_TEST_FTP_DIR")).filePath(name)) {
        QSaveFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
            !file.commit())
            ADD_FAILURE() << "cannot write " << path_.toStdString();
    }
    ~FtpControl() { QFile::remove(path_); }
    // A copy would delete the control at the end of its own scope while the first object still
    // relied on it.
    FtpControl(const FtpControl&) = delete;
    FtpControl& operator=(const FtpControl&) = delete;

private:
    QString path_;
};

// Two tabs: "Tekeningen" sends each attachment apart, "Bestek" is sent as
// one file; the files lie in a folder of the test's.
class PortalUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order fixes the indexes: perFile() is grid 0 and oneFile() is grid 1.
        grids.grid_aanmaken(QStringLiteral("Tekeningen"));
        grids.grid_aanmaken(QStringLiteral("Bestek"));
        // Lies between 1000000 and 900999999, which fits an int. The key is part of the file name
        // on the portal, so a fresh one keeps runs apart there.
        key = QString::number(1'000'000 + int(QUuid::createUuid().data1 % 900'000'000));
    }

    platform::StringGrid& perFile() { return grids.grid(0); }
    platform::StringGrid& oneFile() { return grids.grid(1); }

    // An attachment of the first tab; `name` is what it goes by (adapted,
    // perhaps), `onDisk` the file's own name.
    QString attach(int col, const QString& description, const QString& name, QString onDisk = {},
                   const QByteArray& data = QByteArrayLiteral("inhoud")) {
        if (onDisk.isEmpty())
            onDisk = name;
        const QString path = dir.filePath(onDisk);
        writeFile(path, data);
        // Widens the grid until there is also a column to the right of `col`: column 19 needs at
        // least 21 columns.
        while (perFile().colCount() <= col + 1)
            project::ProjectGrids::voeg_gridkol_toe(perFile());
        perFile().setCell(col, RowDescription, description);
        perFile().setCell(col, RowPath, path);
        perFile().setCell(col, RowFileName, name);
        return path;
    }
    void linkOneFile(const QString& name) {
        const QString path = dir.filePath(name);
        writeFile(path, QByteArrayLiteral("bestek"));
        // The send method turns the tab into a one-file tab. The path says what to send, and the
        // text in cell (5, 5) is the title that the progress lines show and that gets the indent
        // after the upload.
        oneFile().setCell(SendMethodCol, SendMethodRow, OneFileTab);
        oneFile().setCell(TabFileCol, TabFileRow, path);
        oneFile().setCell(6, TabFileRow, name);
        oneFile().setCell(5, 5, QStringLiteral("Bestek (") + name + QStringLiteral(")"));
    }

    // Runs the plan to its end (or until `during` has cancelled it).
    PortalUploadRun::Report run(const std::function<void(PortalUploadRun&)>& during = {}) {
        // save() is virtual, so the same run merely counts saves in this fixture and writes to the
        // database in StoredUploadTest.
        PortalUploadRun upload(grids, portal(), key, [this] { return save(); });
        // The spy is in place before start(), so a run that finishes inside that call is still
        // noticed.
        QSignalSpy finished(&upload, &PortalUploadRun::finished);
        QObject::connect(&upload, &PortalUploadRun::progress,
                         [this](const QString& tab, const QString& file) {
                             progressLines << tab + QStringLiteral(" | ") + file;
                         });
        upload.start(UploadPlan::uploads_tellen(grids));
        if (during)
            during(upload);
        // wait() returns true only for a new emission. If the signal has already come, for
        // instance while `during` was waiting, it would sit out the full minute and fail.
        if (finished.isEmpty()) {
            EXPECT_TRUE(finished.wait(60000));
        }
        EXPECT_FALSE(upload.running());
        return upload.report();
    }

    virtual bool save() {
        ++saves;
        return true;
    }

    // The portal keeps an uploaded document in a folder named after the id it gave out.
    QString documentFolder(const QString& id) const {
        return QDir(testsupport::requiredEnv("VORPLANDO_TEST_PORTAL_DIR"))
            .filePath(QStringLiteral("documents/") + id);
    }

    project::ProjectGrids grids{testsupport::projectgrid::FullHd};
    QTemporaryDir dir;
    QString key;
    int saves = 0;
    QStringList progressLines;
};

TEST_F(PortalUploadTest, CountsWhatIsLeftToUploadTabByTab) {
    EXPECT_EQ(UploadPlan::uploads_tellen(grids).refusal,
              QStringLiteral("er zijn nog geen bestanden gekoppeld"));

    attach(19, QStringLiteral("begane grond"), QStringLiteral("bg.pdf"));
    attach(20, QStringLiteral("verdieping"), QStringLiteral("v1.pdf"));
    attach(21, QStringLiteral("dak"), QStringLiteral("dak.pdf"));
    // An id in this cell marks the attachment as sent: it still counts in `files`, which is 4, but
    // not in `withoutId`, which is 3.
    perFile().setCell(20, RowUploadId, QStringLiteral("7"));
    linkOneFile(QStringLiteral("bestek.pdf"));
    UploadPlan plan = UploadPlan::uploads_tellen(grids);
    EXPECT_TRUE(plan.refusal.isEmpty());
    EXPECT_EQ(plan.files, 4);
    EXPECT_EQ(plan.withoutId, 3);
    const QList<std::pair<QString, int>> load{{QStringLiteral("Tekeningen"), 2},
                                              {QStringLiteral("Bestek"), 1}};
    EXPECT_EQ(plan.loadList, load);
    ASSERT_EQ(plan.items.size(), 3);
    // Numbering runs over what is left to send: dak.pdf is the tab's third attachment but reads
    // 2/2, because v1.pdf already has its id.
    EXPECT_EQ(plan.items[0].fileLine(), QStringLiteral("bestand: bg.pdf (1/2)"));
    EXPECT_EQ(plan.items[1].fileLine(), QStringLiteral("bestand: dak.pdf (2/2)"));
    EXPECT_EQ(plan.items[2].tabLine(), QStringLiteral("documententab: Bestek (2/2)"));
    EXPECT_EQ(plan.items[2].fileLine(), QStringLiteral("bestand: Bestek (bestek.pdf) (1/1)"));

    // Everything uploaded; and a one-file tab without its file is never
    // counted, only named.
    perFile().setCell(19, RowUploadId, QStringLiteral("5"));
    perFile().setCell(21, RowUploadId, QStringLiteral("6"));
    oneFile().setCell(TabFileCol, TabFileRow, QString());
    plan = UploadPlan::uploads_tellen(grids);
    EXPECT_EQ(plan.refusal, QStringLiteral("alle bestanden zijn al geupload"));
    EXPECT_EQ(plan.tabsWithoutFile, QStringList{QStringLiteral("Bestek")});
}

TEST_F(PortalUploadTest, CommandRefusesWithoutAttachmentsOrWithoutAChosenOne) {
    project::ProjectGrids none(testsupport::projectgrid::FullHd);
    EXPECT_EQ(UploadPlan::checkCommand(none, 19),
              QStringLiteral("er zijn nog geen bijlagen aanwezig"));
    // Tabs without attachments get the same answer as a project without tabs.
    EXPECT_EQ(UploadPlan::checkCommand(grids, 19),
              QStringLiteral("er zijn nog geen bijlagen aanwezig"));
    attach(19, QStringLiteral("begane grond"), QStringLiteral("bg.pdf"));
    grids.setCurrentTab(0);
    EXPECT_EQ(UploadPlan::checkCommand(grids, 19), QString());
    // Column 6 holds no attachment; the only one is in column 19.
    EXPECT_EQ(UploadPlan::checkCommand(grids, 6),
              QStringLiteral("u heeft nog geen geen bijlage geselecteerd"));
}

// The project saved after each file is read back from the database.
class StoredUploadTest : public PortalUploadTest {
protected:
    // The base class goes first because it sets a random key, which is then replaced by the id of
    // a real project row. Saving and reopening both look the project up by that id.
    void SetUp() override {
        PortalUploadTest::SetUp();
        platform::Query q(database.db());
        q << QStringLiteral("INSERT INTO plivtor_projects (contractor_keyno, project_name) "
                            "VALUES (\"1\", \"upload\")");
        q.execute();
        key = QString::number(q.lastInsertId());
    }
    bool save() override {
        ++saves;
        project::ProjectSave s;
        s.projectKeyno = key;
        s.info.project_name = QStringLiteral("upload");
        s.grids = project::serialiseProjectGrids(project::gridsForSaving(grids));
        // The first save takes the version from the store, and later ones pass on what the
        // previous save returned. Three uploads therefore make a chain of three versions instead
        // of saving each time against the first.
        if (version.isEmpty())
            version = store().version(key).value_or(QString());
        s.version = version;
        version = store().save(s);
        return true;
    }
    QString version; // what this user last saved
    project::ProjectStore store() {
        return project::ProjectStore(database.db(), QStringLiteral("DEMO000001"),
                                     QStringLiteral("1"));
    }
    // Loads the stored project into new grids, so what the tests read there comes from the
    // database and not from cells still in memory. The project row from SetUp must exist, since
    // the result of load() is used directly.
    std::unique_ptr<project::ProjectGrids> reopen() {
        auto reopened = std::make_unique<project::ProjectGrids>(testsupport::projectgrid::FullHd);
        project::loadStoredGrids(*reopened, project::parseProjectGrids(store().load(key)->grids));
        return reopened;
    }

    testsupport::TestDatabase database{testsupport::TestDatabase::Seed::Yes};
};

TEST_F(StoredUploadTest, UploadsEveryFileUnderItsShownNameAndSavesAfterEach) {
    // The file on disk keeps its "&"; the portal gets the adapted name.
    attach(19, QStringLiteral("gevel"), QStringLiteral("gevel Jan en Piet.pdf"),
           QStringLiteral("gevel Jan & Piet.pdf"), QByteArrayLiteral("gevel"));
    attach(20, QStringLiteral("doorsnede"), QStringLiteral("doorsnede.pdf"));
    linkOneFile(QStringLiteral("bestek.pdf"));

    const PortalUploadRun::Report report = run();
    EXPECT_EQ(report.message(), QString());
    EXPECT_EQ(report.uploaded, 3);
    // One save per file, so ids already received are stored even if a later file breaks the run
    // off.
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(progressLines,
              (QStringList{QStringLiteral("documententab: Tekeningen (1/2) | bestand: gevel Jan en "
                                          "Piet.pdf (1/2)"),
                           QStringLiteral("documententab: Tekeningen (1/2) | bestand: "
                                          "doorsnede.pdf (2/2)"),
                           QStringLiteral("documententab: Bestek (2/2) | bestand: Bestek "
                                          "(bestek.pdf) (1/1)")}));

    const QString id = perFile().cell(19, RowUploadId);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(perFile().cell(19, RowFileName), Indent + QStringLiteral("gevel Jan en Piet.pdf"));
    EXPECT_EQ(oneFile().cell(5, 5), Indent + QStringLiteral("Bestek (bestek.pdf)"));
    // The name on the portal is project key, grid number and shown name joined by dashes. It ends
    // in "gevel Jan en Piet.pdf", not in the "&" name on disk, while the content must be that of
    // the disk file.
    QFile arrived(QDir(documentFolder(id))
                      .filePath(key + u'-' + perFile().cell(1, RowGridNumber) +
                                QStringLiteral("-gevel Jan en Piet.pdf")));
    ASSERT_TRUE(arrived.open(QIODevice::ReadOnly)) << arrived.fileName().toStdString();
    EXPECT_EQ(arrived.readAll(), QByteArrayLiteral("gevel"));

    // What was saved holds every id.
    const auto reopened = reopen();
    // ASSERT, because the lines below reach into both grids.
    ASSERT_EQ(reopened->count(), 2);
    EXPECT_EQ(reopened->grid(0).cell(19, RowUploadId), id);
    EXPECT_FALSE(perFile().cell(20, RowUploadId).isEmpty());
    EXPECT_EQ(reopened->grid(0).cell(20, RowUploadId), perFile().cell(20, RowUploadId));
    EXPECT_FALSE(oneFile().cell(TabUploadCol, TabUploadRow).isEmpty());
    EXPECT_EQ(reopened->grid(1).cell(TabUploadCol, TabUploadRow),
              oneFile().cell(TabUploadCol, TabUploadRow));

    // A second run finds nothing to do.
    EXPECT_EQ(UploadPlan::uploads_tellen(this->grids).refusal,
              QStringLiteral("alle bestanden zijn al geupload"));
}

TEST_F(PortalUploadTest, AFileThatDoesNotGetThroughKeepsNoIdAndIsNamedAtTheEnd) {
    // The control holds this name, so the FTP server turns down that file and still takes the
    // others.
    const QString refused = unique(QStringLiteral("geweigerd"));
    FtpControl control(QStringLiteral("refuse_store"), refused.toUtf8());
    // The "__" words in the descriptions make the portal answer with an HTTP error or with
    // something that is not a number. These two files fail after the run has got past opening
    // them, each with its own message.
    attach(19, QStringLiteral("__http_error_500 gevel"), QStringLiteral("gevel.pdf"));
    attach(20, QStringLiteral("__not_a_number doorsnede"), QStringLiteral("doorsnede.pdf"));
    const QString gone = attach(21, QStringLiteral("plattegrond"), QStringLiteral("weg.pdf"));
    // Deleted after attaching, so the cells still point to a path where nothing is left.
    QFile::remove(gone);
    attach(22, QStringLiteral("detail"), refused + QStringLiteral(".pdf"));
    // Last in line and sound, to show that four failures in a row do not stop the run.
    attach(23, QStringLiteral("situatie"), QStringLiteral("situatie.pdf"));

    const PortalUploadRun::Report report = run();
    EXPECT_EQ(report.uploaded, 1);
    // ASSERT guards the indexing below. The failures are listed in column order, 19 to 22.
    ASSERT_EQ(report.failed.size(), 4);
    EXPECT_TRUE(report.failed[0].startsWith(
        QStringLiteral("gevel.pdf: Er is een fout opgetreden tijdens het uploaden: ")));
    EXPECT_EQ(report.failed[1],
              QStringLiteral("doorsnede.pdf: Er is een fout opgetreden tijdens het uploaden"));
    EXPECT_EQ(report.failed[2], QStringLiteral("weg.pdf: het bestand ") + gone +
                                    QStringLiteral(" bestaat niet (langer)"));
    EXPECT_TRUE(report.failed[3].startsWith(refused + QStringLiteral(".pdf: ")));
    EXPECT_TRUE(
        report.message().startsWith(QStringLiteral("De volgende bestanden zijn niet geupload:")));
    // A failed file keeps an empty id and a name without indent, so the next count picks it up
    // again.
    for (int col = 19; col <= 22; ++col) {
        EXPECT_EQ(perFile().cell(col, RowUploadId), QString()) << col;
        EXPECT_FALSE(perFile().cell(col, RowFileName).startsWith(Indent)) << col;
    }
    EXPECT_FALSE(perFile().cell(23, RowUploadId).isEmpty());
    EXPECT_EQ(saves, 1);
}

TEST_F(PortalUploadTest, ARefusedLoginEndsTheRunWithItsError) {
    attach(19, QStringLiteral("gevel"), QStringLiteral("gevel.pdf"));
    attach(20, QStringLiteral("doorsnede"), QStringLiteral("doorsnede.pdf"));
    PortalUploadRun::Report report;
    {
        // The inner scope removes the control as soon as the run is over, so other tests can log
        // in again.
        FtpControl control(QStringLiteral("refuse_logins"), {});
        report = run();
    }
    // A refused login would hit each file alike, so it ends up in `fatal` and stops the run,
    // unlike the per-file errors in `failed`.
    EXPECT_FALSE(report.fatal.isEmpty());
    EXPECT_TRUE(report.message().startsWith(
        QStringLiteral("Er is een fout opgetreden tijdens het uploaden: ")));
    EXPECT_EQ(progressLines.size(), 1); // the second file was never started
    EXPECT_EQ(perFile().cell(19, RowUploadId), QString());
    EXPECT_EQ(saves, 0);
}

TEST_F(PortalUploadTest, AnnulerenBreaksOffATransferAndDropsItsResult) {
    const QString slow = unique(QStringLiteral("traag"));
    // The control holds a rate and a name: 1 MiB at 65536 bytes a second takes 16 seconds, long
    // enough to cancel halfway.
    FtpControl control(QStringLiteral("throttle"), "65536 " + slow.toUtf8());
    attach(19, QStringLiteral("gevel"), slow + QStringLiteral(".pdf"), {},
           QByteArray(1024 * 1024, 'x'));
    attach(20, QStringLiteral("doorsnede"), QStringLiteral("doorsnede.pdf"));

    qint64 stopMs = -1;
    const PortalUploadRun::Report report = run([&](PortalUploadRun& upload) {
        // A second spy, local to this callback, next to the one in run(). Its wait() also keeps
        // the event loop turning, without which the transfer would not get going.
        QSignalSpy finished(&upload, &PortalUploadRun::finished);
        // Well into the first, throttled, transfer.
        EXPECT_FALSE(finished.wait(1500));
        QElapsedTimer timer;
        timer.start();
        upload.annuleren();
        EXPECT_TRUE(upload.upload_geannuleerd());
        // annuleren() may already have led to the signal before it returned, and then there is
        // nothing left to wait for.
        if (finished.isEmpty()) {
            EXPECT_TRUE(finished.wait(5000));
        }
        stopMs = timer.elapsed();
    });
    EXPECT_TRUE(report.cancelled);
    // The throttled transfer alone would take 16 s: a wide margin under a
    // loaded machine, and still far below it.
    EXPECT_LT(stopMs, 8000);
    // The second file was never announced, so cancelling ends the whole run and not just the
    // transfer in hand.
    EXPECT_EQ(progressLines.size(), 1);
    EXPECT_EQ(perFile().cell(19, RowUploadId), QString());
    EXPECT_EQ(perFile().cell(20, RowUploadId), QString());
    EXPECT_EQ(saves, 0);
}

} // namespace
