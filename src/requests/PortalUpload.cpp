/*
 * Uploads the files linked to a project's tabs and records the id the portal gives them. A plan is
 * first made from the grids, listing the files that have no id yet. The run then hands one file at
 * a time to a worker thread, where it is stored by FTP and registered over HTTP. The result is
 * queued back to the run's own thread, which writes the id into the grid, saves and starts the
 * next file. Grids and run state are thus touched on that thread alone, while the transfer object
 * is shared with the worker.
 */
#include "requests/PortalUpload.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"

#include <QFileInfo>
#include <QThread>

namespace requests {

using namespace project::layout;
using platform::StringGrid;
using platform::TransferError;

namespace {

// Put in front of the shown name once a file is uploaded. Code that uses a shown name as a plain
// name trims it first.
const QString Indent = QStringLiteral("     ");

// Decides which of two cell layouts applies: one file for the whole tab, or one file per
// attachment column.
bool isOneFileTab(const StringGrid& grid) {
    return grid.cell(SendMethodCol, SendMethodRow) == OneFileTab;
}

// The name a one-file tab's file goes by: what the tab dialogs kept of it
// (adapted where needed), else the name on disk.
QString oneFileTabFileName(const StringGrid& grid) {
    const QString kept = grid.cell(6, TabFileRow).trimmed();
    return kept.isEmpty() ? QFileInfo(grid.cell(TabFileCol, TabFileRow)).fileName() : kept;
}

// Accepts ASCII digits only, where QChar::isDigit() would also take those of other scripts.
// Eighteen digits still fit a signed 64-bit number; an empty text is refused.
bool isDigits(const QString& text) {
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// `position` counts from 0, so the first of three tabs shows "(1/3)".
QString UploadItem::tabLine() const {
    return QStringLiteral("documententab: %1 (%2/%3)")
        .arg(tabCaption)
        .arg(position + 1)
        .arg(positions);
}

// `counter` already counts from 1, and `tabFiles` covers only the tab's files in this plan, not
// those uploaded before.
QString UploadItem::fileLine() const {
    return QStringLiteral("bestand: %1 (%2/%3)").arg(shownName).arg(counter).arg(tabFiles);
}

// An empty upload-id cell is what makes a file wait. A tab with three attachments of which the
// second has an id adds 3 to `files` and 2 to `withoutId`, and its items get counters 1 and 2.
UploadPlan UploadPlan::uploads_tellen(const project::ProjectGrids& grids) {
    UploadPlan plan;
    for (int tab = 0; tab < grids.tabs().size(); ++tab) {
        StringGrid* grid = grids.gridOfTab(tab);
        if (!grid)
            continue;
        const QString caption = grids.tabs().at(tab);
        QList<UploadItem> items;
        if (isOneFileTab(*grid)) {
            if (grid->cell(TabFileCol, TabFileRow).trimmed().isEmpty()) {
                // Registered without a file, it would give the
                // subcontractors a link to nothing.
                if (grid->cell(TabUploadCol, TabUploadRow).isEmpty())
                    plan.tabsWithoutFile << caption;
                continue;
            }
            ++plan.files;
            if (grid->cell(TabUploadCol, TabUploadRow).isEmpty()) {
                UploadItem item;
                // Tells take() to write the id to the tab's own cells instead of an attachment
                // column.
                item.col = -1;
                item.path = grid->cell(TabFileCol, TabFileRow);
                item.fileName = oneFileTabFileName(*grid);
                item.description = caption;
                item.shownName = grid->cell(5, 5);
                items << item;
            }
        } else {
            // Attachments are read from the left up to the first column without a file name; that
            // column ends the tab. A column that has an id is merely skipped.
            for (int col = FirstAttachmentCol; col < grid->colCount(); ++col) {
                if (grid->cell(col, RowFileName).isEmpty())
                    break;
                ++plan.files;
                if (!grid->cell(col, RowUploadId).isEmpty())
                    continue;
                UploadItem item;
                item.col = col;
                item.path = grid->cell(col, RowPath);
                item.fileName = grid->cell(col, RowFileName).trimmed();
                item.description = grid->cell(col, RowDescription);
                item.shownName = grid->cell(col, RowFileName);
                items << item;
            }
        }
        // A tab with nothing left to upload gets no row in the load list and so does not count in
        // the "(1/3)" of the progress line.
        if (items.isEmpty())
            continue;
        plan.withoutId += int(items.size());
        // Taken before the append, so it is the index of the row about to be added.
        const int position = int(plan.loadList.size());
        plan.loadList.append({caption, int(items.size())});
        int counter = 0;
        for (UploadItem& item : items) {
            item.grid = grid;
            item.tabCaption = caption;
            item.gridNumber = grid->cell(1, RowGridNumber);
            item.position = position;
            item.counter = ++counter;
            item.tabFiles = int(items.size());
            plan.items << item;
        }
    }
    // The number of tabs is known only after the last one, hence this second pass.
    for (UploadItem& item : plan.items)
        item.positions = int(plan.loadList.size());
    // `withoutId` is 0 in both cases, so the test for no files at all has to come first.
    if (plan.files == 0)
        plan.refusal = QStringLiteral("er zijn nog geen bestanden gekoppeld");
    else if (plan.withoutId == 0)
        plan.refusal = QStringLiteral("alle bestanden zijn al geupload");
    return plan;
}

// An empty answer means the command may go on. One grid with a description in its first attachment
// column is enough to count as in use; the chosen column is then judged on the current grid alone.
QString UploadPlan::checkCommand(const project::ProjectGrids& grids, int currentCol) {
    const QString none = QStringLiteral("er zijn nog geen bijlagen aanwezig");
    if (grids.isEmpty())
        return none;
    bool inUse = false;
    for (const StringGrid* grid : grids.grids())
        if (grid->colCount() > FirstAttachmentCol &&
            !grid->cell(FirstAttachmentCol, RowDescription).isEmpty())
            inUse = true;
    if (!inUse)
        return none;
    const StringGrid* current = grids.get_tempgrid();
    // The column is checked against the grid's range before its cell is read.
    if (!current || currentCol < 0 || currentCol >= current->colCount() ||
        current->cell(currentCol, RowDescription).isEmpty())
        return QStringLiteral("u heeft nog geen geen bijlage geselecteerd");
    return {};
}

// --- one file --------------------------------------------------------------------

namespace {

platform::FtpSettings ftpSettings(const core::PortalSettings& portal) {
    platform::FtpSettings s;
    s.host = portal.ftpHost;
    s.port = portal.ftpPort;
    s.user = portal.ftpUser;
    s.password = portal.ftpPassword;
    return s;
}

} // namespace

// `ftp_` is set up from the member `portal_`, since the parameter has been moved from by then.
// This relies on `portal_` being declared before `ftp_`.
PortalFileUpload::PortalFileUpload(core::PortalSettings portal)
    : portal_(std::move(portal)), ftp_(ftpSettings(portal_)) {}

// Project "12", grid "3" and file "a/b.pdf" give "12-3-a_b.pdf". The same input gives the same
// name, which is how a leftover from an earlier attempt is found.
QString PortalFileUpload::remoteName(const QString& projectKey, const QString& gridNumber,
                                     const QString& fileName) {
    QString name;
    for (const QChar c : fileName) {
        const bool bad = c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f ||
                         c.category() == QChar::Other_Control;
        name += bad ? QChar(u'_') : c;
    }
    // One pass is not enough: "..." first becomes ".." and only then ".". Each pass shortens the
    // name, so the loop ends.
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("."));
    return projectKey + u'-' + gridNumber + u'-' + name;
}

// Runs on the worker thread and blocks. The order is fixed: the file must be on the server before
// its name is registered, and only an id in the answer counts as success.
PortalFileUpload::Result PortalFileUpload::bestand_uploaden(const QString& projectKey,
                                                            const QString& gridNumber,
                                                            const QString& path,
                                                            const QString& fileName,
                                                            const QString& description) {
    using Kind = TransferError::Kind;
    Result result;
    // Gives a broken-off transfer its own outcome whatever step it was in, so that a cancel is not
    // reported as a failed file.
    const auto cancelledOr = [&](const TransferError& e, Outcome outcome, const QString& message) {
        result.outcome = e.kind == Kind::Cancelled ? Outcome::Cancelled : outcome;
        result.message = message;
        return result;
    };

    platform::HttpClient::Fields fields{{QStringLiteral("project_keyno"), projectKey},
                                        {QStringLiteral("tabno"), gridNumber}};
    // Without a path the FTP part is left out and the registration carries no "filename" field.
    if (!path.isEmpty()) {
        const QFileInfo local(path);
        // Checked before the login, so a missing file costs no connection.
        if (!local.isFile())
            return cancelledOr({}, Outcome::Failed,
                               QStringLiteral("het bestand %1 bestaat niet (langer)").arg(path));
        const QString remote =
            remoteName(projectKey, gridNumber, fileName.isEmpty() ? local.fileName() : fileName);
        // Only the first file of a run logs in and changes folder; later files go on in that
        // session.
        if (!connected_) {
            if (const TransferError e = ftp_.connect(); e.failed())
                return cancelledOr(e, Outcome::NoConnection, e.text());
            connected_ = true;
            // A refused change of folder leaves the folder of the login.
            (void)ftp_.changeFolder(QStringLiteral("/public_html/temp"));
        }
        const auto listing = ftp_.list();
        if (listing.failed()) {
            // The session is given up here, so a later call logs in anew and disconnect() has
            // nothing to close.
            connected_ = false;
            return cancelledOr(listing.error, Outcome::NoConnection, listing.error.text());
        }
        // A file left by an earlier registration that failed.
        if (listing.value.contains(remote))
            (void)ftp_.remove(remote);
        if (const TransferError e = ftp_.store(path, remote); e.failed())
            return cancelledOr(e, Outcome::Failed, e.text());
        fields.append({QStringLiteral("filename"), remote});
    }
    fields.append({QStringLiteral("omschrijving"), description});

    const auto reply = http_.postForm(portal_.httpUrl + QStringLiteral("/upload"), fields);
    if (reply.failed())
        return cancelledOr(reply.error, Outcome::Failed,
                           QStringLiteral("Er is een fout opgetreden tijdens het uploaden: ") +
                               reply.error.text());
    // The id goes into the documents lists of the portal rows: digits only.
    const QString id = QString::fromUtf8(reply.value.body).trimmed();
    // The body is trimmed first, so "123" with a line end passes; an empty body or a page of text
    // counts as a failure.
    if (!isDigits(id))
        return cancelledOr({}, Outcome::Failed,
                           QStringLiteral("Er is een fout opgetreden tijdens het uploaden"));
    result.outcome = Outcome::Uploaded;
    result.id = id;
    return result;
}

// Both clients are told, as the caller cannot know whether the FTP or the HTTP step is under way.
void PortalFileUpload::cancel() {
    ftp_.cancel();
    http_.cancel();
}

// `connected_` is a plain bool that bestand_uploaden() uses too, so this belongs on the worker
// thread; finish() posts it there.
void PortalFileUpload::disconnect() {
    if (connected_)
        ftp_.disconnect();
    connected_ = false;
}

// --- the run ------------------------------------------------------------------------

PortalUploadRun::PortalUploadRun(project::ProjectGrids& grids, core::PortalSettings portal,
                                 QString projectKey, std::function<bool()> save, QObject* parent)
    : QObject(parent), grids_(grids), projectKey_(std::move(projectKey)), save_(std::move(save)),
      upload_(std::make_shared<PortalFileUpload>(std::move(portal))) {
    thread_ = new QThread(this);
    // Has no parent, because Qt does not move an object with a parent to another thread. It is
    // deleted through the thread's finished signal instead.
    worker_ = new QObject;
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

PortalUploadRun::~PortalUploadRun() {
    // The order matters: the cancel breaks off a blocking transfer, quit() ends the event loop
    // once the worker is back in it, and wait() holds until then. A QThread must not be destroyed
    // while it runs.
    upload_->cancel();
    thread_->quit();
    thread_->wait();
}

// Call it only when no run is going, as it resets the items and the report. With an empty plan
// finished() is emitted before this returns, so connect to it beforehand.
void PortalUploadRun::start(const UploadPlan& plan) {
    items_ = plan.items;
    index_ = 0;
    report_ = {};
    report_.tabsWithoutFile = plan.tabsWithoutFile;
    cancelled_ = false;
    running_ = true;
    next();
}

// Compares addresses without following the pointer, because the tab may have been removed during
// the transfer.
bool PortalUploadRun::stillAGrid(const StringGrid* grid) const {
    for (const StringGrid* g : grids_.grids())
        if (g == grid)
            return true;
    return false;
}

void PortalUploadRun::next() {
    if (cancelled_ || index_ >= items_.size()) {
        finish();
        return;
    }
    const UploadItem& item = items_.at(index_);
    emit progress(item.tabLine(), item.fileLine());
    // Keeps finish() from ending the run while the worker has a file; take() clears it.
    busy_ = true;
    const int index = index_;
    const QString key = projectKey_;
    // The lambda gets copies, so the worker reads neither `items_` nor other members of the run.
    // The shared pointer keeps the transfer object alive for as long as the call needs it.
    const UploadItem copy = item;
    std::shared_ptr<PortalFileUpload> upload = upload_;
    QPointer<PortalUploadRun> self(this);
    QMetaObject::invokeMethod(worker_, [=] {
        const PortalFileUpload::Result result = upload->bestand_uploaden(
            key, copy.gridNumber, copy.path, copy.fileName, copy.description);
        // Queued to the run's own thread. Qt drops the call when the run is destroyed before it is
        // delivered.
        QMetaObject::invokeMethod(
            self.data(),
            [=] {
                if (self)
                    self->take(index, result);
            },
            Qt::QueuedConnection);
    });
}

void PortalUploadRun::take(int index, const PortalFileUpload::Result& result) {
    // Must come first, as finish() does nothing while this is set.
    busy_ = false;
    if (!running_)
        return;
    const UploadItem& item = items_.at(index);
    // A result that arrives after "annuleren" is not stored.
    if (cancelled_) {
        finish();
        return;
    }
    using Outcome = PortalFileUpload::Outcome;
    switch (result.outcome) {
    case Outcome::Uploaded:
        // When the grid is gone, the id is not stored, nothing is saved or counted, and the run
        // goes on.
        if (StringGrid* grid = item.grid; grid && stillAGrid(grid)) {
            if (item.col < 0) {
                grid->setCell(TabUploadCol, TabUploadRow, result.id);
                grid->setCell(5, 5, Indent + grid->cell(5, 5));
            } else {
                // This id is what makes the next count skip the file.
                grid->setCell(item.col, RowUploadId, result.id);
                grid->setCell(item.col, RowFileName, Indent + grid->cell(item.col, RowFileName));
            }
            ++report_.uploaded;
            // Saved per file, so a later failure or cancel does not cost the ids already received.
            if (save_)
                save_();
        }
        break;
    case Outcome::Failed:
        report_.failed << item.shownName.trimmed() + QStringLiteral(": ") + result.message;
        break;
    // Leaves before `index_` moves on: the remaining files are not tried.
    case Outcome::NoConnection:
        report_.fatal = result.message;
        finish();
        return;
    case Outcome::Cancelled:
        finish();
        return;
    }
    // Reached after an uploaded or a failed file only.
    ++index_;
    next();
}

void PortalUploadRun::annuleren() {
    if (!running_)
        return;
    // Read by take() when the broken-off transfer reports back, and by next() before another file
    // is begun.
    cancelled_ = true;
    report_.cancelled = true;
    upload_->cancel();
    // With a transfer under way the run ends when the worker has let go of
    // it; its answer is then thrown away.
    if (!busy_)
        finish();
}

void PortalUploadRun::finish() {
    // Makes finished() come once per run, though a cancel and a late result may both lead here.
    if (!running_ || busy_)
        return;
    // Cleared before the signal, so a slot may call start() again. The disconnect posted below is
    // then handled before the new run's first file, as the worker takes its calls in order.
    running_ = false;
    std::shared_ptr<PortalFileUpload> upload = upload_;
    const bool cancelled = cancelled_;
    QMetaObject::invokeMethod(worker_, [upload, cancelled] {
        if (!cancelled)
            upload->disconnect();
    });
    // Every file that got through was saved at once; nothing else changed.
    emit finished();
}

// Puts the error that ended the run first, then the failed files, then the tabs without a file.
// The upload count and the cancel flag play no part, so a cancelled run without failures or empty
// tabs gives an empty text.
QString PortalUploadRun::Report::message() const {
    QStringList lines;
    if (!fatal.isEmpty())
        lines << QStringLiteral("Er is een fout opgetreden tijdens het uploaden: ") + fatal;
    if (!failed.isEmpty()) {
        lines << QStringLiteral("De volgende bestanden zijn niet geupload:");
        lines << failed;
    }
    for (const QString& tab : tabsWithoutFile)
        lines << QStringLiteral("De tab \"%1\" heeft geen gekoppeld bestand en is niet geupload")
                     .arg(tab);
    return lines.join(QStringLiteral("\n\r"));
}

} // namespace requests
