/*
 * Shows a month calendar in a dialog and reports through its result whether the user took a day: 1
 * for taking it, 2 for closing. The menu items, the toolbar buttons and a double click or Enter on
 * a day all end in one of two small slots. The day itself is not passed on; it stays as the
 * selected date of MonthCalendar1, to be read from there.
 */
#include "app/u_calendar.h"

#include <QCalendarWidget>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

Tf_calendar::Tf_calendar(WindowServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("f_calendar"));
    setWindowTitle(QStringLiteral("kalender"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);

    MainMenu1 = new QMenuBar(this);
    QMenu* opties = MainMenu1->addMenu(QStringLiteral("Opties"));
    Datuminvoeren1 = opties->addAction(QStringLiteral("Datum invoeren"));
    Schermsluiten1 = opties->addAction(QStringLiteral("Scherm sluiten"));
    // A layout keeps its menu bar above its items, so the toolbar added next comes out under the
    // menu.
    layout->setMenuBar(MainMenu1);

    auto* toolbar = new QToolBar(this);
    toolbar->setIconSize(QSize(16, 16));
    menubutton_opslaan = new QToolButton(toolbar);
    menubutton_opslaan->setObjectName(QStringLiteral("menubutton_opslaan"));
    menubutton_opslaan->setToolTip(QStringLiteral("datum invoeren"));
    menubutton_opslaan->setIcon(WindowServices::builtIn(QStringLiteral("save")));
    menubutton_opslaan->setAutoRaise(true);
    toolbar->addWidget(menubutton_opslaan);
    menubutton_scherm_sluiten = new QToolButton(toolbar);
    menubutton_scherm_sluiten->setObjectName(QStringLiteral("menubutton_scherm_sluiten"));
    menubutton_scherm_sluiten->setToolTip(QStringLiteral("scherm sluiten"));
    menubutton_scherm_sluiten->setIcon(WindowServices::builtIn(QStringLiteral("close")));
    menubutton_scherm_sluiten->setAutoRaise(true);
    toolbar->addWidget(menubutton_scherm_sluiten);
    layout->addWidget(toolbar);

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    // Set apart from the locale, so that the first column does not depend on it.
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(MonthCalendar1);

    connect(menubutton_opslaan, &QToolButton::clicked, this, &Tf_calendar::menubutton_opslaanClick);
    connect(Datuminvoeren1, &QAction::triggered, this, &Tf_calendar::menubutton_opslaanClick);
    connect(menubutton_scherm_sluiten, &QToolButton::clicked, this,
            &Tf_calendar::menubutton_scherm_sluitenClick);
    connect(Schermsluiten1, &QAction::triggered, this,
            &Tf_calendar::menubutton_scherm_sluitenClick);
    // A double-click on a day (or Enter) takes that day.
    connect(MonthCalendar1, &QCalendarWidget::activated, this,
            &Tf_calendar::menubutton_opslaanClick);

    // Comes last, when the menu holds its items.
    services_.drawMenu(*MainMenu1);
}

// The date that the activated signal carries is dropped here, as the slot has no parameter; the
// calendar already has that day selected.
void Tf_calendar::menubutton_opslaanClick() {
    done(1);
}

// The 2 differs from the 0 that QDialog::reject gives, so a caller should test for 1 to know that
// a day was taken.
void Tf_calendar::menubutton_scherm_sluitenClick() {
    done(2);
}

} // namespace app
