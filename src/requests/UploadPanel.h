#pragma once

#include "core/Configuration.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace project {
class ProjectGrids;
}
namespace widgets {
class MainWindowServices;
}

namespace requests {

class PortalUploadRun;

// The progress panel of an upload run (`uploadpanel`, "vorderingsscherm
// uploaden files"): which tab and which file are under way, and
// "annuleren". It keeps the rest of the program out of reach while it is up,
// so that nothing changes the grids under the run, but the program stays
// alive: the transfers run on a worker thread.
class UploadPanel : public QDialog {
    Q_OBJECT
public:
    explicit UploadPanel(PortalUploadRun& run, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr; // the tab
    QLabel* Label2 = nullptr; // the file
    QProgressBar* ProgressBar = nullptr;
    QPushButton* Button1 = nullptr; // "annuleren"

    // "annuleren": stops the run and hides the panel.
    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PortalUploadRun& run_;
};

// Bijlagen > Uploaden (`Tf_s.Uploaden1Click`), also run by the commands that
// need every file on the portal first: the checks, the count, a save, then
// the run with its panel; returns when the run has ended, with the report
// shown. False when nothing was sent (a refusal, or nothing to upload).
class PortalUploadCommand {
public:
    PortalUploadCommand(widgets::MainWindowServices& main, project::ProjectGrids& grids,
                        std::function<bool()> isConnectedToInternet);

    bool Uploaden1Click();

    // Handed the panel once it is up (for the benchmark and tests).
    std::function<void(UploadPanel&)> onPanelShown;

private:
    widgets::MainWindowServices& main_;
    project::ProjectGrids& grids_;
    std::function<bool()> isConnected_;
};

} // namespace requests
