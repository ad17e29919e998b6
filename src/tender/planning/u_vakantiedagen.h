#pragma once

#include "tender/planning/PlanningSettings.h"
#include "widgets/DateField.h"
#include "widgets/MainWindowServices.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QLineEdit;
class QMenuBar;
class QToolButton;

namespace tender {

// One period of days off: a description and its first and last day. The
// settings window sets Tag, the description, both dates and what the shown
// year already holds; on result 1 it takes Edit1 and the two dates.
class Tf_vakantiedagen : public QDialog {
    Q_OBJECT
public:
    Tf_vakantiedagen(widgets::MainWindowServices& main, PeriodDialogMode mode,
                     QWidget* parent = nullptr);

    // The descriptions of the shown year's periods, and which of them is
    // being changed (Tag 2).
    void setShownPeriods(const QStringList& descriptions, int selected = -1);

    // 0 new period, 1 carnival, 2 change of the selected period.
    const int Tag;

    QMenuBar* MainMenu1 = nullptr;
    QAction* Invoeren1 = nullptr;
    QAction* Schermsluiten1 = nullptr;
    QToolButton* invoeren_menubutton = nullptr;
    QToolButton* sluiten_menubutton = nullptr;
    QLineEdit* Edit1 = nullptr;
    widgets::DateField* DateTimePicker1 = nullptr;
    widgets::DateField* DateTimePicker2 = nullptr;

    // "Invoeren": result 1 when the period passes the checks.
    void Invoeren1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    widgets::MainWindowServices& main_;
    QStringList shown_;
    int selected_ = -1;
};

} // namespace tender
