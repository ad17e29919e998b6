#pragma once

#include "tender/planning/PlanningSettings.h"
#include "widgets/MainWindowServices.h"

#include <QDialog>
#include <vector>

class QAction;
class QLineEdit;
class QMenuBar;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QButtonGroup;
class QGroupBox;

namespace tender {

// The company's planning settings: its days off per year (the public
// holidays of the shown year beside them) and how the chart shows its days.
// Works on a copy; only "Opslaan" writes, and then closes with result 1.
class Tf_cp_instellingen : public QDialog {
    Q_OBJECT
public:
    explicit Tf_cp_instellingen(widgets::MainWindowServices& main, QWidget* parent = nullptr);

    QMenuBar* MainMenu1 = nullptr;
    QAction* Opslaan1 = nullptr;
    QAction* Sluiten1 = nullptr;
    QToolButton* opslaan_menubutton = nullptr;
    QToolButton* sluiten_menubutton = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QToolButton* UpDown2Up = nullptr;
    QToolButton* UpDown2Down = nullptr;
    QTableWidget* alg_dagen = nullptr;
    QTableWidget* bedr_dagen = nullptr;
    QToolButton* Toevoegen = nullptr;
    QToolButton* Wijzigen = nullptr;
    QToolButton* Verwijderen = nullptr;
    QToolButton* Carnaval = nullptr;
    QGroupBox* RadioGroup1 = nullptr; // "tijdbalk": maanden, weken
    QGroupBox* RadioGroup2 = nullptr; // "weekends": tonen, niet tonen

    int shownYear() const;
    // The index of a radio group's chosen item.
    int itemIndex(const QGroupBox* group) const;
    void setItemIndex(QGroupBox* group, int index);
    // The working copy of every year's periods ("tempgrid").
    const std::vector<DayOffPeriod>& tempgrid() const { return tempgrid_; }

    void algemene_feestdagen_inlezen();
    void vakantiedagen_inlezen();
    // The year arrows: one year up or down, within 2016 to 2050.
    void UpDown2ChangingEx(bool up);
    void ToevoegenClick();
    void WijzigenClick();
    void VerwijderenClick();
    void CarnavalClick();
    void Opslaan1Click();

private:
    // Opens the period dialog; on "Invoeren" the period is written into the
    // shown year's list (replacing the selected one for a change) and into
    // the working copy.
    void periodDialog(PeriodDialogMode mode, const QString& description, const QDate& start,
                      const QDate& end);
    std::vector<DayOffPeriod> shownPeriods() const;

    widgets::MainWindowServices& main_;
    std::vector<DayOffPeriod> tempgrid_;
    QButtonGroup* group1_ = nullptr;
    QButtonGroup* group2_ = nullptr;
};

} // namespace tender
