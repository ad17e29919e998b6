#pragma once

#include <QDialog>

class QAction;
class QLineEdit;

namespace project {
class ProjectGrids;
}
namespace widgets {
class MainWindowServices;
}

namespace requests {

// "verzendgegevens aanpassen": the addressee of a subcontractor row (name,
// telephone and e-mail address of column 3), written into every grid on
// "Gegevens invoeren" (result 1); "Scherm sluiten" changes nothing (result 2).
class Tf_verzendgegevens : public QDialog {
    Q_OBJECT
public:
    Tf_verzendgegevens(project::ProjectGrids& grids, int row, widgets::MainWindowServices& main,
                       QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // geadresseerde
    QLineEdit* Edit2 = nullptr; // telefoonnummer
    QLineEdit* Edit3 = nullptr; // e-mail adres
    QAction* Gegevensinvoeren1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    void Gegevensinvoeren1Click();

private:
    project::ProjectGrids& grids_;
    int row_;
};

} // namespace requests
