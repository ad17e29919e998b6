/*
 * Keeps a typed date field and a month calendar on one date and closes with a result code. Two
 * signal connections copy each change from one to the other, so a caller can work with the
 * calendar alone. The menu, the toolbar, Enter and a double-click all end in the same method,
 * which first has the field take its typed text and leaves the window open when that fails.
 */
#include "widgets/u_calendar.h"

#include "widgets/DateField.h"
#include "widgets/WindowCommands.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

Tf_calendar::Tf_calendar(WindowServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("f_calendar"));
    setWindowTitle(QStringLiteral("kalender"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);

    const WindowCommandBar bar = addWindowCommands(
        this, layout,
        {{QStringLiteral("Datum invoeren"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("datum invoeren"), WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"), WindowServices::builtIn(QStringLiteral("close")),
          [this] {
              menubutton_scherm_sluitenClick();
          }}});
    // The items and buttons are read by position in the list above: 0 enters the date, 1 closes.
    // Changing the order there means changing these indexes too.
    MainMenu1 = bar.menuBar;
    Datuminvoeren1 = bar.items[0];
    Schermsluiten1 = bar.items[1];
    menubutton_opslaan = bar.buttons[0];
    menubutton_scherm_sluiten = bar.buttons[1];

    DateTimePicker1 = new DateField(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    // The calendar drops nothing down: it stands below.
    DateTimePicker1->setCalendarPopup(false);
    DateTimePicker1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    layout->addWidget(DateTimePicker1, 0, Qt::AlignLeft);

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Its own typing reads dates section by section; the field above takes
    // typed dates.
    MonthCalendar1->setDateEditEnabled(false);
    layout->addWidget(MonthCalendar1);

    // The first copy is made before the connections exist. After that a change cannot go round
    // endlessly: a day picked in the calendar sets the field, whose dateChanged selects the day
    // already selected, and that emits nothing.
    DateTimePicker1->setDate(MonthCalendar1->selectedDate());
    connect(MonthCalendar1, &QCalendarWidget::selectionChanged, this,
            [this] { DateTimePicker1->setDate(MonthCalendar1->selectedDate()); });
    connect(DateTimePicker1, &QDateEdit::dateChanged, MonthCalendar1,
            &QCalendarWidget::setSelectedDate);
    DateTimePicker1->setFocus();

    // A double-click on a day (or Enter) takes that day.
    connect(MonthCalendar1, &QCalendarWidget::activated, this,
            &Tf_calendar::menubutton_opslaanClick);

    services_.drawMenu(*MainMenu1);
}

void Tf_calendar::menubutton_opslaanClick() {
    if (!DateTimePicker1->commitTyped()) {
        DateTimePicker1->setFocus();
        return;
    }
    done(1);
}

void Tf_calendar::keyPressEvent(QKeyEvent* event) {
    // Enter in the date field (after it took the date) chooses it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Returning here keeps Enter from QDialog, which would click a default button; other keys
        // go on to it, so Escape still rejects.
        menubutton_opslaanClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tf_calendar::menubutton_scherm_sluitenClick() {
    // 2 is neither Accepted (1) nor Rejected (0, which Escape gives), so a caller must test for 1,
    // not for nonzero.
    done(2);
}

} // namespace widgets
