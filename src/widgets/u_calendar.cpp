#include "widgets/u_calendar.h"

#include "widgets/WindowCommands.h"

#include <QCalendarWidget>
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
    MainMenu1 = bar.menuBar;
    Datuminvoeren1 = bar.items[0];
    Schermsluiten1 = bar.items[1];
    menubutton_opslaan = bar.buttons[0];
    menubutton_scherm_sluiten = bar.buttons[1];

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(MonthCalendar1);

    // A double-click on a day (or Enter) takes that day.
    connect(MonthCalendar1, &QCalendarWidget::activated, this,
            &Tf_calendar::menubutton_opslaanClick);

    services_.drawMenu(*MainMenu1);
}

void Tf_calendar::menubutton_opslaanClick() {
    done(1);
}

void Tf_calendar::menubutton_scherm_sluitenClick() {
    done(2);
}

} // namespace widgets
