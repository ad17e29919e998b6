#pragma once

#include "platform/StringGrid.h"
#include "tender/planning/PlanningChart.h"
#include "widgets/MainWindowServices.h"

#include <QDate>
#include <QDialog>

class QAction;
class QMenu;
class QMenuBar;
class QToolButton;

namespace platform {
class StringGridView;
}

namespace tender {

// The calculation planning: one row per tender of the company that has not
// passed, one column per coming day. Days of the open project are switched on
// or off here and stored with "Opslaan"; the dialogs it opens leave them as
// they are.
class Tf_calcplanning : public QDialog {
    Q_OBJECT
public:
    // Grid rows and columns of the chart.
    static constexpr int kFirstProjectRow = 12;
    static constexpr int kFirstDayCol = 8;

    explicit Tf_calcplanning(widgets::MainWindowServices& main, QWidget* parent = nullptr);

    // The first day of the chart; today unless a caller sets another before
    // the chart is built.
    QDate vandaag = QDate::currentDate();

    platform::StringGrid blad{17, 13};
    platform::StringGridView* bladView = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QAction* Opslaan1 = nullptr;
    QAction* Sluitne1 = nullptr;
    QAction* Updateplanning1 = nullptr;
    QMenu* Werkdatum1 = nullptr;
    QAction* Weekendwerken2 = nullptr;
    QAction* Weekkalender1 = nullptr;
    QAction* Maandkalender1 = nullptr;
    QAction* Geenweekendstonen1 = nullptr;
    QAction* Weekendstonen1 = nullptr;
    QAction* Instellingen1 = nullptr;
    QAction* Help1 = nullptr;
    QToolButton* opslaan_menubutton = nullptr;
    QToolButton* sluiten_menubutton = nullptr;

    const PlanningChart& chart() const { return chart_; }
    // The grid column of a date; -1 when the chart has none.
    int dayColumn(const QDate& date) const;

    // Builds the whole chart from the database.
    void maak_blad();
    // "Datum aan-/uitzetten": switches the selected day of the open project.
    void Weekendwerken2Click();
    // Opening the menu "Werkdatum": its days belong to the open project, so
    // without one it says so; false then.
    bool Werkdatum1Click();
    // "Opslaan": stores the open project's switched days.
    void Opslaam1Click();
    void Sluitne1Click();
    void Instellingen1Click();
    // A right click or double click on a cell: the project's details, a
    // planning date, or (elsewhere) switching the day.
    void openAt(int col, int row);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void readViewSettings();
    void fillProjectRow(int index);
    int widthDayCount() const;
    int wantedDayCount(const std::vector<ChartProject>& projects) const;
    bool handOver(int col, int row) const;
    int chartRow(int row) const { return row - kFirstProjectRow; }
    int chartDay(int col) const { return col - kFirstDayCol; }

    widgets::MainWindowServices& main_;
    PlanningChart chart_;
};

} // namespace tender
