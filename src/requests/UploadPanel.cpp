/*
 * Builds the progress window of an upload and runs the upload command around it. Uploaden1Click
 * checks, plans and saves, then puts the run and its panel on the stack and waits in a local event
 * loop until the run reports that it has finished. Meanwhile the run's progress signal fills the
 * labels. Cancelling hides the panel but does not end that wait, so the command still returns only
 * after the run.
 */
#include "requests/UploadPanel.h"

#include "core/BackgroundWork.h"
#include "core/Session.h"
#include "platform/Dialogs.h"
#include "project/ProjectGrids.h"
#include "requests/PortalUpload.h"
#include "widgets/MainWindowServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace requests {

// The panel keeps a reference to the run, so the run must outlive it.
UploadPanel::UploadPanel(PortalUploadRun& run, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), run_(run) {
    setObjectName(QStringLiteral("uploadpanel"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(425, 215);
    QPalette look = palette();
    look.setColor(QPalette::Window, look.color(QPalette::Midlight));
    setPalette(look);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // A frameless window has no title bar, so this label plays that part; without autofill its
    // blue background would not be painted.
    auto* title = new QLabel(QStringLiteral("vorderingsscherm uploaden files"), this);
    title->setAutoFillBackground(true);
    QPalette blue = title->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 128));
    blue.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(blue);
    title->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(title);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    body->addWidget(Label1);
    body->addWidget(Label2);
    body->addWidget(ProgressBar);
    auto* wait = new QLabel(QStringLiteral("wacht tot het uploaden klaar is"), this);
    QFont bold = wait->font();
    bold.setBold(true);
    wait->setFont(bold);
    wait->setAlignment(Qt::AlignHCenter);
    body->addWidget(wait);
    auto* minutes = new QLabel(QStringLiteral("(dit kan enige minuten duren)"), this);
    minutes->setAlignment(Qt::AlignHCenter);
    body->addWidget(minutes);
    Button1 = new QPushButton(QStringLiteral("annuleren"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    body->addWidget(Button1, 0, Qt::AlignHCenter);
    layout->addLayout(body);

    connect(Button1, &QPushButton::clicked, this, &UploadPanel::Button1Click);
    // With the panel as context, Qt runs the lambda in the panel's thread and drops the connection
    // when the panel goes.
    connect(&run_, &PortalUploadRun::progress, this,
            [this](const QString& tab, const QString& file) {
                Label1->setText(tab);
                Label2->setText(file);
            });
}

// hide() sends no close event, so closeEvent cannot hold the panel open here while the run is
// still winding down.
void UploadPanel::Button1Click() {
    run_.annuleren();
    hide();
}

void UploadPanel::keyPressEvent(QKeyEvent* event) {
    // Escape would close the panel while the run goes on.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void UploadPanel::closeEvent(QCloseEvent* event) {
    if (run_.running())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

PortalUploadCommand::PortalUploadCommand(widgets::MainWindowServices& main,
                                         project::ProjectGrids& grids,
                                         std::function<bool()> isConnectedToInternet)
    : main_(main), grids_(grids), isConnected_(std::move(isConnectedToInternet)) {}

bool PortalUploadCommand::Uploaden1Click() {
    // An empty function skips the connection test.
    if (isConnected_ && !isConnected_()) {
        main_.informatie(
            QStringLiteral("Er is geen internetverbinding\n\rU kunt geen bestanden uploaden"));
        return false;
    }
    const platform::StringGrid* current = grids_.get_tempgrid();
    if (const QString refusal =
            UploadPlan::checkCommand(grids_, current ? current->currentCol() : -1);
        !refusal.isEmpty()) {
        main_.informatie(refusal);
        return false;
    }
    const UploadPlan plan = UploadPlan::uploads_tellen(grids_);
    if (!plan.refusal.isEmpty()) {
        main_.informatie(plan.refusal);
        return false;
    }
    // The plan is already counted, but nothing is sent unless this save succeeds; the project key
    // for the run is read after it.
    if (!main_.Opslaan1Click())
        return false;

    PortalUploadRun run(grids_, main_.configuration().portal(), main_.session().open_project_keyno,
                        [this] { return main_.Opslaan1Click(); });
    UploadPanel panel(run, main_.dialogParent());
    // In the middle of the screen, as the panel always stood.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // On a 1920 x 1080 screen the 425 x 215 panel goes to 747.5 and 432.5, rounded to 748 and
        // 433.
        const QRect area = screen->geometry();
        panel.move(qRound((area.width() - panel.width()) / 2.0),
                   qRound((area.height() - panel.height()) / 2.0));
    }
    // The files that arrive are recorded in this project: it stays open until
    // the run has ended.
    const core::BackgroundWork busy(QStringLiteral("het uploaden van de bijlagen"));
    // "annuleren" hides the panel, but the file under way still arrives and
    // is written into the grids: until then the window takes no input.
    QPointer<QWidget> held;
    // Connected after the panel's own handler, so it runs second: the run has been told to stop
    // and the panel is hidden when running() is asked. A window that was already disabled is not
    // held, so it is not enabled by mistake afterwards.
    QObject::connect(panel.Button1, &QPushButton::clicked, &panel, [&run, &held, this] {
        QWidget* owner = main_.dialogParent();
        if (run.running() && owner && owner->window()->isEnabled()) {
            held = owner->window();
            held->setEnabled(false);
        }
    });
    QEventLoop wait;
    QObject::connect(&run, &PortalUploadRun::finished, &wait, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    panel.show();
    panel.raise();
    if (onPanelShown)
        onPanelShown(panel);
    run.start(plan);
    // A run that ended inside start() has already sent finished; quitting a loop that is not yet
    // running has no effect, so exec() would then wait forever.
    if (run.running())
        wait.exec();
    panel.hide();
    // Held is null when nothing was cancelled, and also when the window was destroyed during the
    // wait.
    if (held)
        held->setEnabled(true);
    QApplication::restoreOverrideCursor();
    main_.refreshGrids();
    if (const QString message = run.report().message(); !message.isEmpty())
        main_.informatie(message);
    // True means that the run took place, also when it was cancelled or its report has something
    // to tell.
    return true;
}

} // namespace requests
