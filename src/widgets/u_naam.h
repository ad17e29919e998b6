#pragma once

#include "widgets/WindowServices.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QToolButton;

namespace widgets {

// The small dialog in which the user types a new name: of an e-mail template
// (Tag 0), of a project (Tag 1), or any other name (another Tag). The caller
// sets Tag, fills `namenlijst` for Tag 1, shows it through
// platform::Dialogs::execModal and reads Edit1 as typed on result 1.
class Tf_naam : public QDialog {
    Q_OBJECT
public:
    // onderleggerFolder: the folder of the e-mail templates, whose names
    // Tag 0 refuses.
    explicit Tf_naam(QString onderleggerFolder, WindowServices services = {},
                     QWidget* parent = nullptr);

    // 0: e-mail template, 1: project, other: any name.
    int Tag = 0;
    // The names already in use; compared without regard to case.
    QStringList namenlijst;

    QLabel* Label1 = nullptr; // what the name is for

    QLineEdit* Edit1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* onderlegger_opslaan_menubutton = nullptr;
    QAction* menubutton_scherm_sluiten = nullptr;
    QAction* Naaminvoeren1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    // Activation: the template names for Tag 0, the focus in the name.
    void FormActivate();
    // "naam invoeren": accepts the name when it passes the checks.
    void onderlegger_opslaan_menubuttonClick();
    // "scherm sluiten": modal result 2.
    void menubutton_scherm_sluitenClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse(const QString& message);

    QString onderleggerFolder_;
    WindowServices services_;
};

} // namespace widgets
