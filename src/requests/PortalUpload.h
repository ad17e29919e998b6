#pragma once

#include "core/Configuration.h"
#include "platform/FtpClient.h"
#include "platform/HttpClient.h"
#include "platform/StringGrid.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class QThread;

namespace project {
class ProjectGrids;
}

namespace requests {

// One file that waits for its upload: an attachment column of a tab whose
// attachments go apart, or the file of a one-file tab.
struct UploadItem {
    platform::StringGrid* grid = nullptr;
    int col = -1; // -1: the one-file tab's own file
    QString tabCaption;
    QString gridNumber; // (1,4), the portal's "tabno"
    QString path;       // the file on disk, as it is named there
    QString fileName;   // the name it goes by (adapted where it had to be)
    QString description;
    QString shownName;
    // For the progress lines: the tab's place in the load list and the
    // file's place among the tab's files.
    int position = 0;
    int positions = 0;
    int counter = 0;
    int tabFiles = 0;

    QString tabLine() const;
    QString fileLine() const;
};

// What an upload run has to do (`uploads_tellen`): the load list (one row
// per tab with files to upload: caption and number) and the files, in the
// order of the tab bar.
struct UploadPlan {
    QList<std::pair<QString, int>> loadList;
    int files = 0;     // files linked to the tabs
    int withoutId = 0; // of which not uploaded yet
    QList<UploadItem> items;
    // One-file tabs without a file: nothing of them goes to the portal.
    QStringList tabsWithoutFile;
    // Why there is nothing to upload; empty when there is.
    QString refusal;

    static UploadPlan uploads_tellen(const project::ProjectGrids& grids);
    // The refusals of Bijlagen > Uploaden before anything is counted: no
    // tab, no attachment in use, no attachment chosen (column `currentCol`
    // of the current grid).
    static QString checkCommand(const project::ProjectGrids& grids, int currentCol);
};

// The transfer of one file (`bestand_uploaden`): stored by FTP in the
// portal's temporary folder under "<project>-<grid number>-<name>", then
// registered over HTTP, whose answer is the upload id. One object serves a
// whole run and keeps its FTP login between files. Calls block; cancel() may
// come from any thread.
class PortalFileUpload {
public:
    explicit PortalFileUpload(core::PortalSettings portal);

    enum class Outcome {
        Uploaded,
        // The FTP server could not be reached or refused the login: the
        // run cannot go on.
        NoConnection,
        // This file did not get through (missing local file, refused store,
        // failed registration); the run goes on with the next one.
        Failed,
        Cancelled,
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString id;      // the upload id, digits only
        QString message; // why not, in Dutch
    };
    Result bestand_uploaden(const QString& projectKey, const QString& gridNumber,
                            const QString& path, const QString& fileName,
                            const QString& description);

    // The name on the server; characters that would take it out of the
    // temporary folder are replaced.
    static QString remoteName(const QString& projectKey, const QString& gridNumber,
                              const QString& fileName);

    void cancel();
    void disconnect();

private:
    core::PortalSettings portal_;
    platform::FtpClient ftp_;
    platform::HttpClient http_;
    bool connected_ = false;
};

// An upload run: the files of a plan one after another on a worker thread,
// so that the window stays alive and "annuleren" can stop a transfer
// halfway. Each id is written into its grid, the shown name indented, and
// the project saved, as soon as the file is through. At the end the user
// is told which files did not get through and why.
class PortalUploadRun : public QObject {
    Q_OBJECT
public:
    PortalUploadRun(project::ProjectGrids& grids, core::PortalSettings portal, QString projectKey,
                    std::function<bool()> save, QObject* parent = nullptr);
    ~PortalUploadRun() override;

    void start(const UploadPlan& plan);
    bool running() const { return running_; }
    // `Button1Click`: no further file is started, the transfer under way is
    // broken off and whatever it still answers is not stored.
    void annuleren();
    bool upload_geannuleerd() const { return cancelled_; }

    struct Report {
        int uploaded = 0;
        QStringList failed; // "<name>: <why>"
        QString fatal;      // the error that ended the run
        QStringList tabsWithoutFile;
        bool cancelled = false;
        // What the user is told; empty when everything went through.
        QString message() const;
    };
    const Report& report() const { return report_; }

signals:
    void progress(const QString& tabLine, const QString& fileLine);
    // The run has ended and no transfer is under way any more.
    void finished();

private:
    void next();
    void take(int index, const PortalFileUpload::Result& result);
    void finish();
    bool stillAGrid(const platform::StringGrid* grid) const;

    project::ProjectGrids& grids_;
    QString projectKey_;
    std::function<bool()> save_;
    std::shared_ptr<PortalFileUpload> upload_;
    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr; // lives in thread_
    QList<UploadItem> items_;
    int index_ = 0;
    bool running_ = false;
    bool busy_ = false; // a file is under way on the worker
    bool cancelled_ = false;
    Report report_;
};

} // namespace requests
