#include "app/ProjectCloseGuard.h"

#include "app/ProjectDigest.h"
#include "app/u_projectinfo.h"
#include "app/u_s.h"
#include "core/BackgroundWork.h"
#include "platform/Dialogs.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridsLoad.h"
#include "project/ProjectInfoStore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

namespace app {

ProjectCloseGuard::ProjectCloseGuard(Tf_s& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
    // Installed after this guard, the hold sees a close first: while work
    // runs, the question is not asked at all.
    core::BackgroundWork::holdOpen(
        window, [&window](const QString& refusal) { window.informatie(refusal); });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this,
                &ProjectCloseGuard::sessionEnds, Qt::DirectConnection);
}

void ProjectCloseGuard::sessionEnds(QSessionManager& manager) {
    if (!manager.allowsInteraction())
        return;
    const bool mayEnd = mayClose();
    manager.release();
    if (!mayEnd)
        manager.cancel();
}

QByteArray ProjectCloseGuard::digest() const {
    const core::Session& session = window_.session();
    if (!session.projectOpen())
        return {};
    // What the main window's save stores, field by field.
    ProjectDigest digest;
    Tf_projectinfo& info = window_.f_projectinfo();
    const project::ProjectInfo i = info.gegevens();
    for (const project::ProjectInfoText& column : project::kProjectInfoTexts)
        digest.add(i.*column.field);
    for (const project::ProjectInfoDate& column : project::kProjectInfoDates)
        digest.add(i.*column.field);
    digest.add(info.DateTimePicker14->date())
        .add(info.DateTimePicker15->date())
        .add(info.DateTimePicker16->date())
        .add(info.maak_planningsdata());
    const std::vector<const platform::StringGrid*> grids =
        project::gridsForSaving(window_.tabgrids);
    digest.add(qint64(grids.size()));
    for (const platform::StringGrid* grid : grids)
        digest.add(*grid);
    digest.add(project::serialiseMirror(window_.mirror))
        .add(session.open_project_keyno)
        .add(session.open_begrotingsfile)
        .add(window_.emailonderlegger());
    return digest.result();
}

void ProjectCloseGuard::remember() {
    remembered_ = digest();
}

bool ProjectCloseGuard::changed() const {
    return window_.session().projectOpen() && digest() != remembered_;
}

bool ProjectCloseGuard::commandMayRun() {
    const QString refusal = core::BackgroundWork::refusal();
    if (refusal.isEmpty())
        return true;
    window_.informatie(refusal);
    return false;
}

bool ProjectCloseGuard::mayClose() {
    if (!commandMayRun())
        return false;
    if (!window_.session().projectOpen())
        return true;
    if (digest() == remembered_)
        return true;
    using platform::BoxButton;
    const BoxButton answer = platform::Dialogs::messageBox(
        QStringLiteral("Wilt u het project opslaan?"), QStringLiteral("Vraag"),
        platform::BoxIcon::Question, BoxButton::Yes | BoxButton::No | BoxButton::Cancel,
        BoxButton::Cancel);
    if (answer == BoxButton::Yes)
        // A save that failed or was refused (another user saved meanwhile)
        // has said why; the project stays open.
        return window_.Opslaan1Click();
    // Nee counts for this close alone: a command that asked may still keep
    // the project open (its next dialog cancelled), and then the work is as
    // unsaved as before and the next close asks again.
    return answer == BoxButton::No;
}

bool ProjectCloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close) {
        if (!mayClose()) {
            event->ignore();
            return true;
        }
        // The window goes with what it holds: that is what was answered for.
        remember();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace app
