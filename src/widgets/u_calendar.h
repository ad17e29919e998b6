#pragma once

#include "widgets/WindowServices.h"

#include <QDialog>

class QAction;
class QCalendarWidget;
class QMenuBar;
class QToolButton;

namespace widgets {

class DateField;

// The date picker: a month calendar in a small modal window. The caller sets
// MonthCalendar1's date, shows it through platform::Dialogs::execModal and
// reads the date back on result 1 (a double-click on a day, Enter, or
// "datum invoeren"); "scherm sluiten" gives 2. Above the calendar the date
// can be typed (DateTimePicker1, which has the focus when the picker opens);
// the two show the same date.
class Tf_calendar : public QDialog {
    Q_OBJECT
public:
    explicit Tf_calendar(WindowServices services = {}, QWidget* parent = nullptr);

    QCalendarWidget* MonthCalendar1 = nullptr;
    DateField* DateTimePicker1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* menubutton_opslaan = nullptr;
    QAction* menubutton_scherm_sluiten = nullptr;
    QAction* Datuminvoeren1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    void menubutton_opslaanClick();
    void menubutton_scherm_sluitenClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowServices services_;
};

} // namespace widgets
