// What an upload run costs: 100 files of 1 MiB over three document tabs,
// sent to the portal's FTP server and registered over HTTP, with the project
// saved in the database after each file, as the command does. Printed: the
// total time (target 30 s or less), the longest time the event loop went
// without running a 10 ms timer (target 50 ms or less), and how long
// "annuleren" takes to stop a run in the middle of a transfer (target 1 s or
// less). Beside it the same stores and registrations by the curl
// command-line client (one process for the stores, one for the
// registrations), and the ratio of the two.
//
// Needs the servers that tools/test starts (VORPLANDO_DB_*, VORPLANDO_FTP_*,
// VORPLANDO_PORTAL_URL; VORPLANDO_TEST_FTP_DIR for the throttled transfer
// that is cancelled). The project row is made in a database of its own,
// dropped at the end.
#include "ScratchDatabase.h"
#include "core/Configuration.h"
#include "platform/Database.h"
#include "platform/RandomIds.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "project/ProjectStore.h"
#include "requests/PortalUpload.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace project::layout;
using platform::Database;
using platform::Query;

namespace {

constexpr int Files = 100;
constexpr int Tabs = 3;
constexpr int FileBytes = 1024 * 1024;

// A database of the benchmark's own with the project row the run saves to.
struct BenchDatabase {
    benchsupport::ScratchDatabase scratch;
    Database& db = scratch.db();
    QString key;

    explicit BenchDatabase(const core::Configuration& config)
        : scratch(config.database(), {"plivtor_projects", "cp_data", "oa_data"}) {
        Query q(db);
        q << QStringLiteral("insert into plivtor_projects (contractor_keyno, project_name) "
                            "values (\"1\", \"upload\")");
        q.execute();
        key = QString::number(q.lastInsertId());
    }
};

// Three tabs sharing 100 files, with some work-package rows, as a project
// ready for its upload.
std::unique_ptr<project::ProjectGrids> buildProject(const QStringList& paths) {
    auto grids = std::make_unique<project::ProjectGrids>(QSize(1920, 1080));
    for (int t = 0; t < Tabs; ++t)
        grids->grid_aanmaken(QStringLiteral("tab %1").arg(t + 1));
    for (int row = FirstDataRow; row < FirstDataRow + 30; ++row) {
        grids->setCell(ColWpCode, row, QStringLiteral("%1").arg(row * 10));
        grids->setCell(ColName, row, QStringLiteral("werk %1").arg(row));
        grids->voeg_gridrow_toe();
    }
    for (int i = 0; i < paths.size(); ++i) {
        platform::StringGrid& grid = grids->grid(i % Tabs);
        const int col = FirstAttachmentCol + i / Tabs;
        while (grid.colCount() <= col + 1)
            project::ProjectGrids::voeg_gridkol_toe(grid);
        const QString name = QFileInfo(paths[i]).fileName();
        grid.setCell(col, RowDescription, QStringLiteral("tekening %1").arg(i));
        grid.setCell(col, RowPath, paths[i]);
        grid.setCell(col, RowFileName, name);
    }
    return grids;
}

struct RunFigures {
    double seconds = 0;
    qint64 longestStallMs = 0;
    int uploaded = 0;
    QString message;
    qint64 cancelMs = -1;
};

RunFigures uploadAll(project::ProjectGrids& grids, const core::PortalSettings& portal,
                     const QString& key, const std::function<bool()>& save, int cancelAfterMs) {
    RunFigures figures;
    requests::PortalUploadRun run(grids, portal, key, save);
    QEventLoop loop;
    QObject::connect(&run, &requests::PortalUploadRun::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        figures.longestStallMs = std::max(figures.longestStallMs, sinceTick.restart() - 10);
    });
    QElapsedTimer cancelClock;
    if (cancelAfterMs >= 0)
        QTimer::singleShot(cancelAfterMs, &run, [&] {
            cancelClock.start();
            run.annuleren();
        });
    clock.start();
    sinceTick.start();
    ticker.start();
    run.start(requests::UploadPlan::uploads_tellen(grids));
    if (run.running())
        loop.exec();
    ticker.stop();
    figures.seconds = double(clock.nsecsElapsed()) / 1e9;
    figures.uploaded = run.report().uploaded;
    figures.message = run.report().message();
    if (cancelClock.isValid())
        figures.cancelMs = cancelClock.elapsed();
    return figures;
}

// The same stores and registrations by the curl command-line client.
double curlYardstick(const core::PortalSettings& portal, const QString& key,
                     const QStringList& paths) {
    // Its fastest way: without EPSV it does not look the host up again for
    // every data connection.
    QStringList stores{QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--disable-epsv"),
                       QStringLiteral("--user"), portal.ftpUser + u':' + portal.ftpPassword};
    QStringList posts{QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("-o"),
                      QStringLiteral("/dev/null")};
    for (int i = 0; i < paths.size(); ++i) {
        const QString remote = key + QStringLiteral("-9-curl-") + QFileInfo(paths[i]).fileName();
        stores << QStringLiteral("-T") << paths[i]
               << QStringLiteral("ftp://%1:%2/public_html/temp/%3")
                      .arg(portal.ftpHost)
                      .arg(portal.ftpPort)
                      .arg(remote);
        if (i > 0)
            posts << QStringLiteral("--next") << QStringLiteral("-s") << QStringLiteral("-S")
                  << QStringLiteral("-o") << QStringLiteral("/dev/null");
        posts << QStringLiteral("-F") << QStringLiteral("project_keyno=") + key
              << QStringLiteral("-F") << QStringLiteral("tabno=9") << QStringLiteral("-F")
              << QStringLiteral("filename=") + remote << QStringLiteral("-F")
              << QStringLiteral("omschrijving=curl %1").arg(i)
              << portal.httpUrl + QStringLiteral("/upload");
    }
    QElapsedTimer clock;
    clock.start();
    for (const QStringList& arguments : {stores, posts}) {
        QProcess curl;
        curl.start(QStringLiteral("curl"), arguments);
        if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
            std::fprintf(stderr, "curl: %s\n", curl.readAllStandardError().constData());
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    QTemporaryDir files;
    const core::Configuration config(home.path());
    const core::PortalSettings portal = config.portal();
    if (portal.ftpHost.isEmpty() || portal.httpUrl.isEmpty()) {
        std::fprintf(stderr, "upload_bench: start it where tools/test's servers are known "
                             "(VORPLANDO_FTP_*, VORPLANDO_PORTAL_URL)\n");
        return 2;
    }
    BenchDatabase database(config);
    project::ProjectStore store(database.db, QStringLiteral("DEMO000001"), QStringLiteral("1"));

    QStringList paths;
    for (int i = 0; i < Files; ++i) {
        QByteArray data(FileBytes, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(data.data()),
                                              FileBytes / 4);
        const QString path = QDir(files.path()).filePath(QStringLiteral("tekening-%1.pdf").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return 1;
        paths << path;
    }

    std::unique_ptr<project::ProjectGrids> grids = buildProject(paths);
    int saves = 0;
    qint64 longestSaveMs = 0;
    qint64 longestSerialiseMs = 0;
    const auto save = [&] {
        QElapsedTimer saveClock;
        saveClock.start();
        const auto done =
            qScopeGuard([&] { longestSaveMs = std::max(longestSaveMs, saveClock.elapsed()); });
        ++saves;
        project::ProjectSave s;
        s.projectKeyno = database.key;
        s.info.project_name = QStringLiteral("upload");
        QElapsedTimer serialiseClock;
        serialiseClock.start();
        s.grids = project::serialiseProjectGrids(project::gridsForSaving(*grids));
        longestSerialiseMs = std::max(longestSerialiseMs, serialiseClock.elapsed());
        store.save(s);
        return true;
    };
    const RunFigures all = uploadAll(*grids, portal, database.key, save, -1);
    if (!all.message.isEmpty())
        std::fprintf(stderr, "%s\n", all.message.toLocal8Bit().constData());
    const double yardstick = curlYardstick(portal, database.key, paths);

    // A run cancelled in the middle of a slow transfer.
    RunFigures cancelled;
    const QString controlDir = qEnvironmentVariable("VORPLANDO_TEST_FTP_DIR");
    if (!controlDir.isEmpty()) {
        const QString slow = QStringLiteral("traag-bench-") + platform::makeRandomText(6);
        QStringList slowPaths{QDir(files.path()).filePath(slow + QStringLiteral(".pdf"))};
        QFile::copy(paths.first(), slowPaths.first());
        for (int i = 1; i < 5; ++i)
            slowPaths << paths[i];
        const QString control = QDir(controlDir).filePath(QStringLiteral("throttle"));
        QSaveFile flag(control);
        if (flag.open(QIODevice::WriteOnly)) {
            flag.write("65536 " + slow.toUtf8());
            flag.commit();
        }
        grids = buildProject(slowPaths);
        cancelled = uploadAll(*grids, portal, database.key, save, 1500);
        QFile::remove(control);
    }

    std::printf("upload of %d files of 1 MiB over %d tabs, saved after each file\n", Files, Tabs);
    std::printf("  uploaded                 %d (saves %d)\n", all.uploaded, saves);
    std::printf("  total                    %.2f s   (target <= 30 s)\n", all.seconds);
    std::printf("  longest event-loop stall %lld ms  (target <= 50 ms)\n",
                static_cast<long long>(all.longestStallMs));
    if (cancelled.cancelMs >= 0)
        std::printf("  annuleren stops the run  %lld ms  (target <= 1000 ms; %d stored after)\n",
                    static_cast<long long>(cancelled.cancelMs), cancelled.uploaded);
    std::printf("  longest save             %lld ms (of which the grids' text %lld ms; the rest "
                "is the database)\n",
                static_cast<long long>(longestSaveMs), static_cast<long long>(longestSerialiseMs));
    std::printf("  curl client, same files  %.2f s\n", yardstick);
    std::printf("  ratio ours / curl        %.2f\n", all.seconds / yardstick);
    return all.uploaded == Files ? 0 : 1;
}
