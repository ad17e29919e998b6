#pragma once

#include "comparison/overview/AssessmentList.h"

#include <QDialog>

class QAction;

namespace platform {
class StringGridView;
}

namespace widgets {
class MainWindowServices;
}

namespace comparison {

// The assessment of the project's subcontractors: each listed once with the
// company's trusted mark, rating and memo; saving writes what changed and
// closes with 1, "Scherm sluiten" stores nothing and closes with 2. Every way
// out (that command, its button, Escape, the close box) asks "wijzigingen
// opslaan?" first while a judgement differs from the stored one. A portal
// subcontractor without a record is added to the address book from here.
class Tf_beoordelingsscherm : public QDialog {
    Q_OBJECT
public:
    explicit Tf_beoordelingsscherm(widgets::MainWindowServices& services,
                                   QWidget* parent = nullptr);

    overview::AssessmentList list;
    platform::StringGridView* gridView = nullptr;
    QAction* menubutton_opslaan = nullptr;
    QAction* menubutton_scherm_sluiten = nullptr;

    void FormActivate();
    void menubutton_opslaanClick();
    void gridDblClick(int col, int row);
    void Murvelin_menubuttonClick(int row);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Moving the current cell off the rating hands a rating still in its
    // editor to the grid.
    void endEdit();
    // Closes with `result` unless unstored judgements are to be kept on
    // screen; "Ja" stores them and closes with 1, a failed store stays.
    void closeAsking(int result);

    widgets::MainWindowServices& services_;
    bool activated_ = false;
    QString ratingBeforeEdit_;
};

} // namespace comparison
