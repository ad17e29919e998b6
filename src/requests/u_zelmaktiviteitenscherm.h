#pragma once

#include "platform/StringGrid.h"
#include "requests/WorkPackageRules.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace platform {
class Database;
}
namespace widgets {
class MainWindowServices;
}

namespace requests {

// "activiteitenscherm": a work package chosen from the shared list of
// profession codes or typed in. Tag 0 adds work packages one after another
// and stays open; Tag 1 changes the current one and closes with 1 when
// something changed (the caller writes it, from entry()), else with 2.
class Tf_zelmaktiviteitenscherm : public QDialog {
    Q_OBJECT
public:
    Tf_zelmaktiviteitenscherm(WorkPackageRules& rules, project::ProjectGrids& grids,
                              platform::Database& db, widgets::MainWindowServices& main,
                              QWidget* parent = nullptr);

    int Tag = 0;
    // The work-package row that Tag 1 changes.
    int rij = -1;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // zoek omschrijving/stabucode
    QToolButton* veld_leegmaken_button = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLineEdit* Edit2 = nullptr; // code, not typed
    QLineEdit* Edit3 = nullptr; // omschrijving
    QCheckBox* CheckBox1 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QAction* menubutton_opslaan = nullptr;
    QAction* menubutton_scherm_sluiten = nullptr;
    platform::StringGrid grid{3, 1}; // code, description, both joined

    void FormActivate();
    void Edit1Change();
    // Takes the list's selected entry into the fields.
    void takeEntry();
    void veld_leegmaken_buttonClick();
    void menubutton_opslaanClick();
    WorkPackageRules::Entry entry() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void enableMarks(bool on);

    WorkPackageRules& rules_;
    project::ProjectGrids& grids_;
    platform::Database& db_;
    widgets::MainWindowServices& main_;
    WorkPackageRules::Entry opened_;
    bool activated_ = false;
};

} // namespace requests
