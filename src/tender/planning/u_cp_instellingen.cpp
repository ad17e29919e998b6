/*
 * Builds and runs a settings dialog with two tabs, one for holidays and days off per year and one
 * for the time bar and weekend display. The year shown in Edit4 decides what both day tables
 * contain, so each year step refills them. Days off are edited in memory in tempgrid_: the buttons
 * take the shown year's periods out, change that list and put it back. Only saving writes
 * tempgrid_ and the two radio choices to the settings store, under the contractor id of the
 * session; closing the dialog otherwise drops the edits.
 */
#include "tender/planning/u_cp_instellingen.h"

#include "core/Session.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "tender/planning/Holidays.h"
#include "tender/planning/u_vakantiedagen.h"
#include "widgets/WindowServices.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tender {

namespace {

// Lower bound for the year arrows, and also the year shownYear() falls back on when Edit4 holds no
// number.
constexpr int kFirstYear = 2016;
constexpr int kLastYear = 2050;

// Cells are display text only, so editing in place is off. Selecting one whole row at a time lets
// the button handlers use the current row as an index into the shown periods.
QTableWidget* dayTable(QWidget* parent, const char* name) {
    auto* table = new QTableWidget(0, 3, parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("omschrijving"), QStringLiteral("datum"), QStringLiteral("dag")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 180);
    return table;
}

// The table takes ownership of each new item and deletes the one it replaces, so refilling a row
// needs no cleanup. The row must already exist, which is why callers set the row count first.
void setRow(QTableWidget* table, int row, const QStringList& texts) {
    for (int col = 0; col < texts.size(); ++col)
        table->setItem(row, col, new QTableWidgetItem(texts[col]));
}

// Periods keep their dates as day-month-year text, so the text is parsed before it can be
// formatted for display.
QString shownDate(const QString& stored) {
    return platform::formatShortDate(parseDayMonthYear(stored));
}

// Each button's id is its position in items, and that id is the number loaded from and saved to
// the settings. Reordering the captions would therefore change the meaning of settings already
// stored. The button group goes back through the reference parameter and is owned by the group
// box.
QGroupBox* radioGroup(QWidget* parent, const char* name, const QString& caption,
                      const QStringList& items, QButtonGroup*& buttons) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(group);
    buttons = new QButtonGroup(group);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], group);
        buttons->addButton(radio, i);
        layout->addWidget(radio);
    }
    return group;
}

} // namespace

Tf_cp_instellingen::Tf_cp_instellingen(widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("f_cp_instellingen"));
    setWindowTitle(QStringLiteral("instellingen calculatieplanning"));

    auto* layout = new QVBoxLayout(this);
    MainMenu1 = new QMenuBar(this);
    QMenu* opties = MainMenu1->addMenu(QStringLiteral("Opties"));
    Opslaan1 = opties->addAction(QStringLiteral("Opslaan"));
    Sluiten1 = opties->addAction(QStringLiteral("Sluiten"));
    layout->setMenuBar(MainMenu1);
    auto* toolbar = new QToolBar(this);
    // Toolbar buttons pass an icon and no text, the others a text and no icon; an empty icon name
    // skips the lookup.
    const auto button = [](QWidget* owner, const char* name, const QString& text,
                           const QString& hint, const QString& icon) {
        auto* b = new QToolButton(owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        if (!icon.isEmpty())
            b->setIcon(widgets::WindowServices::builtIn(icon));
        return b;
    };
    opslaan_menubutton = button(toolbar, "opslaan_menubutton", {},
                                QStringLiteral("instellingen opslaan"), QStringLiteral("save"));
    sluiten_menubutton = button(toolbar, "sluiten_menubutton", {}, QStringLiteral("scherm sluiten"),
                                QStringLiteral("close"));
    toolbar->addWidget(opslaan_menubutton);
    toolbar->addWidget(sluiten_menubutton);
    layout->addWidget(toolbar);

    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    auto* daysPage = new QWidget(PageControl1);
    auto* daysLayout = new QVBoxLayout(daysPage);
    auto* yearRow = new QHBoxLayout;
    Edit4 = new QLineEdit(daysPage);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setReadOnly(true);
    Edit4->setMaximumWidth(60);
    UpDown2Up = button(daysPage, "UpDown2Up", QStringLiteral("▲"), {}, {});
    UpDown2Down = button(daysPage, "UpDown2Down", QStringLiteral("▼"), {}, {});
    yearRow->addWidget(Edit4);
    yearRow->addWidget(UpDown2Up);
    yearRow->addWidget(UpDown2Down);
    yearRow->addStretch();
    daysLayout->addLayout(yearRow);

    auto* official = new QGroupBox(QStringLiteral("officiele feestdagen"), daysPage);
    auto* officialLayout = new QVBoxLayout(official);
    alg_dagen = dayTable(official, "alg_dagen");
    officialLayout->addWidget(alg_dagen);
    daysLayout->addWidget(official);

    auto* own = new QGroupBox(QStringLiteral("niet officiele vrije dagen"), daysPage);
    auto* ownLayout = new QVBoxLayout(own);
    bedr_dagen = dayTable(own, "bedr_dagen");
    ownLayout->addWidget(bedr_dagen);
    auto* buttons = new QHBoxLayout;
    Toevoegen = button(own, "Toevoegen", QStringLiteral("&Toevoegen"), {}, {});
    Wijzigen = button(own, "Wijzigen", QStringLiteral("&Wijzigen"), {}, {});
    Verwijderen = button(own, "Verwijderen", QStringLiteral("&Verwijderen"), {}, {});
    Carnaval = button(own, "Carnaval", QStringLiteral("&Carnaval"), {}, {});
    for (QToolButton* b : {Toevoegen, Wijzigen, Verwijderen, Carnaval})
        buttons->addWidget(b);
    buttons->addStretch();
    ownLayout->addLayout(buttons);
    daysLayout->addWidget(own);
    PageControl1->addTab(daysPage, QStringLiteral("vakantie-/vrije dagen"));

    auto* viewPage = new QWidget(PageControl1);
    auto* viewLayout = new QVBoxLayout(viewPage);
    // Stored as weekMaand: 0 is "maanden", 1 is "weken".
    RadioGroup1 = radioGroup(viewPage, "RadioGroup1", QStringLiteral("tijdbalk"),
                             {QStringLiteral("maanden"), QStringLiteral("weken")}, group1_);
    // Stored as weekends: 0 is "tonen", 1 is "niet tonen", so zero means the weekends are visible.
    RadioGroup2 = radioGroup(viewPage, "RadioGroup2", QStringLiteral("weekends"),
                             {QStringLiteral("tonen"), QStringLiteral("niet tonen")}, group2_);
    viewLayout->addWidget(RadioGroup1);
    viewLayout->addWidget(RadioGroup2);
    viewLayout->addStretch();
    PageControl1->addTab(viewPage, QStringLiteral("beeld"));

    connect(Opslaan1, &QAction::triggered, this, &Tf_cp_instellingen::Opslaan1Click);
    connect(opslaan_menubutton, &QToolButton::clicked, this, &Tf_cp_instellingen::Opslaan1Click);
    // Closing goes through reject(), which asks nothing and leaves the store as it was.
    connect(Sluiten1, &QAction::triggered, this, &QDialog::reject);
    connect(sluiten_menubutton, &QToolButton::clicked, this, &QDialog::reject);
    connect(UpDown2Up, &QToolButton::clicked, this, [this] { UpDown2ChangingEx(true); });
    connect(UpDown2Down, &QToolButton::clicked, this, [this] { UpDown2ChangingEx(false); });
    connect(Toevoegen, &QToolButton::clicked, this, &Tf_cp_instellingen::ToevoegenClick);
    connect(Wijzigen, &QToolButton::clicked, this, &Tf_cp_instellingen::WijzigenClick);
    connect(Verwijderen, &QToolButton::clicked, this, &Tf_cp_instellingen::VerwijderenClick);
    connect(Carnaval, &QToolButton::clicked, this, &Tf_cp_instellingen::CarnavalClick);
    main_.ProcessMenu(MainMenu1);

    // FormCreate: the current year, its holidays and the company's row.
    Edit4->setText(QString::number(QDate::currentDate().year()));
    algemene_feestdagen_inlezen();
    const PlanningSettings settings =
        PlanningSettingsStore(main_.database(), main_.session().login_contractor_id).load();
    // Must be set before vakantiedagen_inlezen(), which reads the periods from tempgrid_ and not
    // from the store.
    tempgrid_ = settings.periods;
    vakantiedagen_inlezen();
    setItemIndex(RadioGroup2, settings.weekends);
    setItemIndex(RadioGroup1, settings.weekMaand);
    PageControl1->setCurrentIndex(0);
}

// Edit4 is the only place the year is kept, so it has to be filled before anything that asks for
// the shown year.
int Tf_cp_instellingen::shownYear() const {
    bool ok = false;
    const int year = Edit4->text().toInt(&ok);
    return ok ? year : kFirstYear;
}

// Gives -1 when no button in the group is checked. A group other than RadioGroup1 is taken to be
// RadioGroup2.
int Tf_cp_instellingen::itemIndex(const QGroupBox* group) const {
    return (group == RadioGroup1 ? group1_ : group2_)->checkedId();
}

// An index without a button, such as 2 in a group of two, leaves the current choice unchanged.
void Tf_cp_instellingen::setItemIndex(QGroupBox* group, int index) {
    if (QAbstractButton* b = (group == RadioGroup1 ? group1_ : group2_)->button(index))
        b->setChecked(true);
}

// The holidays are calculated again for the shown year on each call; they are not part of
// tempgrid_ and are not saved.
void Tf_cp_instellingen::algemene_feestdagen_inlezen() {
    THolidayTable holidays;
    feestdagen_aanmaken(shownYear(), holidays);
    alg_dagen->setRowCount(static_cast<int>(holidays.size()));
    for (int row = 0; row < alg_dagen->rowCount(); ++row) {
        const THoliday& day = holidays[static_cast<size_t>(row)];
        setRow(alg_dagen, row, {day.name, platform::formatShortDate(day.date), dayName(day.date)});
    }
}

// Returns a separate list, so changing it has no effect until it is put back with
// replacePeriodsOfYear(). Row n of bedr_dagen shows element n of this list, and the change and
// delete handlers depend on that match.
std::vector<DayOffPeriod> Tf_cp_instellingen::shownPeriods() const {
    return periodsOfYear(tempgrid_, shownYear());
}

void Tf_cp_instellingen::vakantiedagen_inlezen() {
    const std::vector<DayOffPeriod> periods = shownPeriods();
    bedr_dagen->setRowCount(static_cast<int>(periods.size()));
    for (int row = 0; row < bedr_dagen->rowCount(); ++row) {
        const DayOffPeriod& p = periods[static_cast<size_t>(row)];
        setRow(bedr_dagen, row, {p.omschrijving, shownDate(p.startdatum), shownDate(p.einddatum)});
    }
    // Selecting the first row gives "Wijzigen" and "Verwijderen" a row to work on straight after a
    // refill.
    if (bedr_dagen->rowCount() > 0)
        bedr_dagen->selectRow(0);
}

// The year stops at the bounds: up from 2050 gives 2051, which is clamped back to 2050. Edit4 is
// updated before the two refills because both read the year from it.
void Tf_cp_instellingen::UpDown2ChangingEx(bool up) {
    const int year = std::clamp(shownYear() + (up ? 1 : -1), kFirstYear, kLastYear);
    Edit4->setText(QString::number(year));
    algemene_feestdagen_inlezen();
    vakantiedagen_inlezen();
}

// Shared by adding, changing and carnival; the caller supplies the initial values. Until the
// dialog is confirmed nothing in tempgrid_ changes.
void Tf_cp_instellingen::periodDialog(PeriodDialogMode mode, const QString& description,
                                      const QDate& start, const QDate& end) {
    std::vector<DayOffPeriod> periods = shownPeriods();
    QStringList descriptions;
    for (const DayOffPeriod& p : periods)
        descriptions << p.omschrijving;
    // Only a change points at an existing row; -1 makes the result a new period at the end of the
    // list.
    const int selected = mode == PeriodDialogMode::Change ? bedr_dagen->currentRow() : -1;

    Tf_vakantiedagen dialog(main_, mode, this);
    dialog.setShownPeriods(descriptions, selected);
    dialog.Edit1->setText(description);
    dialog.DateTimePicker1->setDate(start);
    dialog.DateTimePicker2->setDate(end);
    if (platform::Dialogs::execModal(dialog) != platform::Dialogs::ResultOk)
        return;
    // The period is filed under the shown year, whatever year the chosen dates fall in.
    const DayOffPeriod period{QString::number(shownYear()), dialog.Edit1->text(),
                              formatDayMonthYear(dialog.DateTimePicker1->date()),
                              formatDayMonthYear(dialog.DateTimePicker2->date())};
    if (selected >= 0 && selected < static_cast<int>(periods.size()))
        periods[static_cast<size_t>(selected)] = period;
    else
        periods.push_back(period);
    // Expects the complete list for the year, not just the period that changed.
    replacePeriodsOfYear(tempgrid_, shownYear(), periods);
    vakantiedagen_inlezen();
    // The refill has just selected row 0, so the selection is moved to the edited period. After
    // adding a fourth period to three, that is row 3.
    bedr_dagen->selectRow(selected >= 0 ? selected : bedr_dagen->rowCount() - 1);
}

// Proposes today's day and month in the shown year, with the next day as the end. On 29 February
// 2024 with 2025 shown, the proposal becomes 28 February to 1 March 2025.
void Tf_cp_instellingen::ToevoegenClick() {
    const QDate today = QDate::currentDate();
    QDate start(shownYear(), today.month(), today.day());
    if (!start.isValid()) // 29 February in a year without it
        start = QDate(shownYear(), 2, 28);
    periodDialog(PeriodDialogMode::New, QString(), start, start.addDays(1));
}

void Tf_cp_instellingen::WijzigenClick() {
    const int row = bedr_dagen->currentRow();
    const std::vector<DayOffPeriod> periods = shownPeriods();
    if (periods.empty() || row < 0) {
        main_.informatie(QStringLiteral("er zijn nog geen vakantiedagen ingevoerd"));
        return;
    }
    // The reference points into the local list, so it stays valid while periodDialog() replaces
    // the contents of tempgrid_.
    const DayOffPeriod& p = periods[static_cast<size_t>(row)];
    periodDialog(PeriodDialogMode::Change, p.omschrijving, parseDayMonthYear(p.startdatum),
                 parseDayMonthYear(p.einddatum));
}

// Removes the period at once, without a question, but only in tempgrid_; it stays in the store
// until the settings are saved.
void Tf_cp_instellingen::VerwijderenClick() {
    const int row = bedr_dagen->currentRow();
    std::vector<DayOffPeriod> periods = shownPeriods();
    if (periods.empty() || row < 0) {
        main_.informatie(QStringLiteral("er zijn nog geen vakantiedagen ingevoerd"));
        return;
    }
    periods.erase(periods.begin() + row);
    replacePeriodsOfYear(tempgrid_, shownYear(), periods);
    vakantiedagen_inlezen();
}

// Opens the dialog for a new period with the carnival dates of the shown year filled in, so they
// can still be adjusted before they are added.
void Tf_cp_instellingen::CarnavalClick() {
    const auto [start, end] = carnivalOf(shownYear());
    periodDialog(PeriodDialogMode::Carnival, QStringLiteral("carnavalsvakantie"), start, end);
}

// Saves the periods of all years in tempgrid_, not just those of the year on screen, together with
// both radio choices, and then closes the dialog as accepted.
void Tf_cp_instellingen::Opslaan1Click() {
    PlanningSettings settings;
    settings.periods = tempgrid_;
    settings.weekends = itemIndex(RadioGroup2);
    settings.weekMaand = itemIndex(RadioGroup1);
    PlanningSettingsStore(main_.database(), main_.session().login_contractor_id).save(settings);
    accept();
}

} // namespace tender
