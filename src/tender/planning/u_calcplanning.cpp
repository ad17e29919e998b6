/*
 * Shows the calculation planning as a grid in a dialog and carries the user's clicks to the chart.
 * maak_blad loads settings and projects, has chart_ build the days and rows, and copies the result
 * into blad, which also keeps hidden rows and columns of raw values. Clicks on the grid go through
 * openAt, which opens a project, shows a planning date or passes on to Weekendwerken2Click to
 * switch days. Switches stay in chart_ until Opslaam1Click stores them. chartRow and chartDay turn
 * grid positions into chart indexes, so the row and column constants must agree with what
 * maak_blad writes.
 */
#include "tender/planning/u_calcplanning.h"

#include "core/Session.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "project/PlanningData.h"
#include "project/ProjectInfoStore.h"
#include "tender/planning/PlanningSettings.h"
#include "tender/planning/u_cp_instellingen.h"
#include "tender/planning/u_planningsdatum.h"
#include "tender/planning/u_projectgegevens.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowServices.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tender {

namespace {

// Rows of the chart's head.
constexpr int kYearRow = 0;
constexpr int kRunRow = 1;
constexpr int kDayRow = 2;
// From this row down to the projects the head has height 0: these rows keep a day's values for
// lookup, such as the weekday for the Monday line and the name for the hint. maak_blad fills rows
// 4 to 6 with year, month and day.
constexpr int kWeekdayRow = 3;
constexpr int kDateRow = 7;
constexpr int kOffRow = 8;

// Columns of a project row.
constexpr int kKeyCol = 0;
// The first three columns and kOffDaysCol get width 0 in maak_blad; they carry a project's key,
// planning text and day lists without showing them.
constexpr int kDataCol = 1;
constexpr int kWeekendsCol = 2;
constexpr int kNoCol = 3;
constexpr int kNameCol = 4;
constexpr int kCalculatorCol = 5;
constexpr int kOffDaysCol = 6;

const QColor kWeekendColor(0xC0, 0xC0, 0xC0);
const QColor kDayOffColor(0xCD, 0xCD, 0xCD);

// The bar and the five planning-date pictures of a day cell.
QList<QIcon> chartImages() {
    // The list index is the ChartImage value: 0 the bar, 1 imgTender in red, up to 5 imgBriefing.
    // A new picture needs its colour at the matching place.
    const QList<QColor> colours = {QColor(0x4A, 0x7F, 0xC1), Qt::red,     QColor(0xE0, 0x8A, 0x00),
                                   QColor(0x2E, 0x8B, 0x57), Qt::magenta, QColor(0x6A, 0x3D, 0x9A)};
    QList<QIcon> icons;
    for (int i = 0; i < colours.size(); ++i) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours[i]);
        if (i == imgBar)
            painter.drawRect(0, 4, 16, 8);
        else
            painter.drawEllipse(2, 2, 12, 12);
        // The painter must let go of the pixmap before QIcon copies it.
        painter.end();
        icons << QIcon(pixmap);
    }
    return icons;
}

// An action group is exclusive by default, so ticking one item unticks the other in its group.
QAction* radioItem(QMenu* menu, QActionGroup* group, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setCheckable(true);
    group->addAction(item);
    return item;
}

} // namespace

// Builds the menus, buttons, grid hooks and connections but leaves the grid empty; showEvent fills
// it once the window has its width.
Tf_calcplanning::Tf_calcplanning(widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("f_calcplanning"));
    setWindowTitle(QStringLiteral("Calculatieplanning"));
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = new QMenuBar(this);
    QMenu* projecten = MainMenu1->addMenu(QStringLiteral("&Projecten"));
    Opslaan1 = projecten->addAction(QStringLiteral("Opslaan"));
    Updateplanning1 = projecten->addAction(QStringLiteral("Update planning"));
    Updateplanning1->setVisible(false);
    Updateplanning1->setEnabled(false);
    Sluitne1 = projecten->addAction(QStringLiteral("&Calculatieplanning sluiten"));
    Werkdatum1 = MainMenu1->addMenu(QStringLiteral("Werkdatum"));
    Weekendwerken2 = Werkdatum1->addAction(QStringLiteral("Datum aan-/uitzetten"));
    QMenu* beeld = MainMenu1->addMenu(QStringLiteral("&Beeld"));
    QMenu* kalender = beeld->addMenu(QStringLiteral("&Week/maand kalender"));
    auto* kalenderGroup = new QActionGroup(this);
    Weekkalender1 = radioItem(kalender, kalenderGroup, QStringLiteral("&Week kalender"));
    Maandkalender1 = radioItem(kalender, kalenderGroup, QStringLiteral("&Maand kalender"));
    QMenu* weekends = beeld->addMenu(QStringLiteral("Weekends tonen"));
    auto* weekendGroup = new QActionGroup(this);
    Geenweekendstonen1 = radioItem(weekends, weekendGroup, QStringLiteral("Geen weekends tonen"));
    Weekendstonen1 = radioItem(weekends, weekendGroup, QStringLiteral("Weekends tonen"));
    Instellingen1 = MainMenu1->addMenu(QStringLiteral("Instellingen"))
                        ->addAction(QStringLiteral("Instellingen"));
    Help1 = MainMenu1->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help"));
    layout->setMenuBar(MainMenu1);

    auto* toolbar = new QToolBar(this);
    const auto button = [toolbar](const char* name, const QString& hint, const QString& icon) {
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(widgets::WindowServices::builtIn(icon));
        b->setAutoRaise(true);
        toolbar->addWidget(b);
        return b;
    };
    opslaan_menubutton =
        button("opslaan_menubutton", QStringLiteral("planning opslaan"), QStringLiteral("save"));
    sluiten_menubutton =
        button("sluiten_menubutton", QStringLiteral("planning sluiten"), QStringLiteral("close"));
    layout->addWidget(toolbar);

    bladView = new platform::StringGridView(&blad, this);
    bladView->setObjectName(QStringLiteral("blad"));
    bladView->setImages(chartImages());
    bladView->setSelectionColor(QColor(0xFF, 0xFF, 0x00));
    bladView->setColumnSizing(false);
    layout->addWidget(bladView, 1);

    platform::StringGridHooks& hooks = bladView->hooks();
    // The weekend colour goes before the day-off colour, so a Saturday within a company holiday
    // looks like any weekend day. Columns beyond the built days get no colour.
    hooks.cellColor = [this](int col, int row) -> std::optional<QColor> {
        if (row < kFirstProjectRow || col < kFirstDayCol)
            return std::nullopt;
        const int day = chartDay(col);
        if (day >= static_cast<int>(chart_.days().size()))
            return std::nullopt;
        const ChartDay& d = chart_.days()[static_cast<size_t>(day)];
        if (d.isWeekend())
            return kWeekendColor;
        if (!d.offName.isEmpty())
            return kDayOffColor;
        return std::nullopt;
    };
    hooks.alignment = [](int, int row) -> std::optional<Qt::Alignment> {
        if (row == kYearRow || row == kRunRow)
            return Qt::AlignCenter;
        return std::nullopt;
    };
    hooks.drawCell = [this](QPainter& painter, const QRect& rect, int col, int) {
        // A line before each Monday, so that the weeks stand apart.
        if (col >= kFirstDayCol && blad.cell(col, kWeekdayRow) == u"1") {
            painter.save();
            painter.setPen(QPen(Qt::black, 2));
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
            painter.restore();
        }
    };
    hooks.hint = [this](int col, int row) -> QString {
        if (col < kFirstDayCol)
            return {};
        if (row == kDayRow)
            return blad.cell(col, kOffRow);
        if (row >= kFirstProjectRow)
            return chart_.planningDateName(chartRow(row), chartDay(col));
        return {};
    };
    hooks.mouseMove = [this](int col, int row) -> std::optional<Qt::CursorShape> {
        if (handOver(col, row))
            return Qt::PointingHandCursor;
        return std::nullopt;
    };
    // A right click goes to openAt on any cell, which may end in a refusal. The double click below
    // stays silent when no project is open and the cell has nothing to open.
    hooks.mouseDown = [this](int col, int row, Qt::MouseButton mouseButton, Qt::KeyboardModifiers) {
        if (mouseButton == Qt::RightButton)
            openAt(col, row);
    };
    hooks.doubleClick = [this](int col, int row, Qt::KeyboardModifiers) {
        if (handOver(col, row) || main_.projectOpen())
            openAt(col, row);
    };

    connect(Opslaan1, &QAction::triggered, this, &Tf_calcplanning::Opslaam1Click);
    connect(opslaan_menubutton, &QToolButton::clicked, this, &Tf_calcplanning::Opslaam1Click);
    connect(Sluitne1, &QAction::triggered, this, &Tf_calcplanning::Sluitne1Click);
    connect(sluiten_menubutton, &QToolButton::clicked, this, &Tf_calcplanning::Sluitne1Click);
    connect(Updateplanning1, &QAction::triggered, this, &Tf_calcplanning::maak_blad);
    connect(Weekendwerken2, &QAction::triggered, this, &Tf_calcplanning::Weekendwerken2Click);
    connect(Werkdatum1, &QMenu::aboutToShow, this, [this] {
        // The message waits until the menu has gone, so that no box opens
        // under a menu that holds the mouse.
        if (!main_.projectOpen()) {
            // Queued calls in one thread run in the order they were posted, so the close comes
            // before the message.
            QMetaObject::invokeMethod(Werkdatum1, &QMenu::close, Qt::QueuedConnection);
            QMetaObject::invokeMethod(
                this, [this] { Werkdatum1Click(); }, Qt::QueuedConnection);
        }
    });
    // triggered fires on the user's choice and not on setChecked, so ticking the items in
    // readViewSettings does not rebuild the grid.
    for (QAction* view : {Weekkalender1, Maandkalender1, Geenweekendstonen1, Weekendstonen1})
        connect(view, &QAction::triggered, this, &Tf_calcplanning::maak_blad);
    connect(Instellingen1, &QAction::triggered, this, &Tf_calcplanning::Instellingen1Click);
    connect(Help1, &QAction::triggered, this, [this] { main_.showHelp(600); });
    main_.ProcessMenu(MainMenu1);

    readViewSettings();
}

// Ticks the view items from the stored settings and nothing more; maak_blad reads the ticks.
// stored is tested because the defaults of PlanningSettings stand for weeks, not for the months
// shown without a row.
void Tf_calcplanning::readViewSettings() {
    const PlanningSettings settings =
        PlanningSettingsStore(main_.database(), main_.session().login_contractor_id).load();
    // Without a row of its own the company sees months and no weekends.
    (settings.stored && settings.weekMaand != 0 ? Weekkalender1 : Maandkalender1)->setChecked(true);
    (!settings.stored || settings.weekends != 0 ? Geenweekendstonen1 : Weekendstonen1)
        ->setChecked(true);
}

// The days needed to fill the width, rounded up so that no gap stays at the right: with 1325
// pixels in view and 30 per day, 1000 / 30 gives 34. The two max calls keep the divisor above zero
// and a narrow window from giving a negative count.
int Tf_calcplanning::widthDayCount() const {
    const int dayWidth =
        std::max(1, bladView->fontMetrics().horizontalAdvance(QStringLiteral("  30  ")));
    // The visible project columns; these must match the widths set in maak_blad.
    const int fixed = 75 + 150 + 100;
    return static_cast<int>(
        std::ceil(double(std::max(0, bladView->viewport()->width() - fixed)) / dayWidth));
}

// Takes the larger of the width's need and the latest tender's: with 34 days in view on 1 June, a
// tender on 20 June needs 19 + 7 = 26 and leaves 34, one on 31 July needs 60 + 7 = 67. With
// weekends hidden the count is in weekday columns, so it reaches further still.
int Tf_calcplanning::wantedDayCount(const std::vector<ChartProject>& projects) const {
    int count = widthDayCount();
    // Reach a week past the latest tender, so that every bar ends in sight.
    QDate latest;
    for (const ChartProject& p : projects)
        if (p.datumAanbesteding.isValid() && (!latest.isValid() || p.datumAanbesteding > latest))
            latest = p.datumAanbesteding;
    if (latest.isValid() && latest >= vandaag)
        count = std::max(count, static_cast<int>(vandaag.daysTo(latest)) + 7);
    return std::max(count, 1);
}

// The grid is sized twice: first down to its head and one row, then to the chart's size once
// chart_.build has fixed the days and rows. The run labels and project rows come last, as they
// need the day columns in place.
void Tf_calcplanning::maak_blad() {
    // The grid is filled whole and shown once.
    bladView->setUpdatesEnabled(false);
    // Runs on leaving in any way, so an exception from the database does not leave the view
    // frozen.
    const auto restore = qScopeGuard([this] { bladView->setUpdatesEnabled(true); });

    const PlanningSettings settings =
        PlanningSettingsStore(main_.database(), main_.session().login_contractor_id).load();
    const std::vector<ChartProject> projects =
        PlanningChartStore(main_.database(), main_.session().login_contractor_id).load();

    blad.clear();
    blad.splitAllCells();
    blad.setColCount(kFirstDayCol);
    blad.setRowCount(kFirstProjectRow + 1);
    blad.setFixedRows(kFirstProjectRow);
    blad.setFixedCols(6);
    blad.setDefaultColWidth(bladView->fontMetrics().horizontalAdvance(QStringLiteral("  30  ")));
    for (int row = kWeekdayRow; row < kFirstProjectRow; ++row)
        blad.setRowHeight(row, 0);
    const int widths[kFirstDayCol] = {0, 0, 0, 75, 150, 100, 0, 0};
    for (int col = 0; col < kFirstDayCol; ++col)
        blad.setColWidth(col, widths[col]);

    ChartOptions options;
    options.today = vandaag;
    options.dayCount = wantedDayCount(projects);
    // The menu ticks, not the loaded settings, decide the view, so a choice made in this window
    // holds without being stored.
    options.showWeekends = Weekendstonen1->isChecked();
    options.weekCalendar = Weekkalender1->isChecked();
    chart_.build(options, settings.periods, projects);

    const auto& days = chart_.days();
    blad.setColCount(kFirstDayCol + static_cast<int>(days.size()));
    // One row stays under the head when there are no projects. It belongs to no chart row, which
    // is why the handlers compare with rowCount before using an index.
    blad.setRowCount(kFirstProjectRow + std::max(1, chart_.rowCount()));
    blad.mergeCells(kNoCol, kYearRow, 3, 3);
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        const ChartDay& day = days[static_cast<size_t>(i)];
        const int col = kFirstDayCol + i;
        blad.setColWidth(col, blad.defaultColWidth());
        blad.setCell(col, kDayRow, QString::number(day.date.day()));
        blad.setCell(col, kWeekdayRow, QString::number(day.date.dayOfWeek()));
        blad.setCell(col, 4, QString::number(day.date.year()));
        blad.setCell(col, 5, QString::number(day.date.month()));
        blad.setCell(col, 6, QString::number(day.date.day()));
        blad.setCell(col, kDateRow, platform::formatShortDate(day.date));
        blad.setCell(col, kOffRow, day.offName);
    }
    // The text goes into the first cell of a run and the merge stretches it: first 3 and count 7
    // cover day columns 3 to 9. A run of one needs no merge.
    const auto label = [this](int row, const std::vector<ChartRun>& runs) {
        for (const ChartRun& run : runs) {
            blad.setCell(kFirstDayCol + run.first, row, run.label);
            if (run.count > 1)
                blad.mergeCells(kFirstDayCol + run.first, row, run.count, 1);
        }
    };
    label(kRunRow, chart_.headerRuns());
    label(kYearRow, chart_.yearRuns());
    for (int i = 0; i < chart_.rowCount(); ++i)
        fillProjectRow(i);
}

// Also called after a switch, to bring the row's pictures and hidden day lists back in line with
// chart_.
void Tf_calcplanning::fillProjectRow(int index) {
    const ChartProject& p = chart_.row(index);
    const int row = kFirstProjectRow + index;
    blad.setCell(kKeyCol, row, p.key);
    blad.setCell(kDataCol, row, p.data);
    blad.setCell(kWeekendsCol, row, serialiseDayList(p.weekends));
    blad.setCell(kNoCol, row, p.projectno);
    blad.setCell(kNameCol, row, p.projectnaam);
    blad.setCell(kCalculatorCol, row, p.calculator);
    blad.setCell(kOffDaysCol, row, serialiseDayList(p.geenWerkdagen));
    for (int day = 0; day < static_cast<int>(chart_.days().size()); ++day)
        blad.setImage(kFirstDayCol + day, row, chart_.image(index, day), Qt::AlignCenter);
}

int Tf_calcplanning::dayColumn(const QDate& date) const {
    const int day = chart_.dayIndex(date);
    return day < 0 ? -1 : kFirstDayCol + day;
}

bool Tf_calcplanning::handOver(int col, int row) const {
    const int index = chartRow(row);
    if (index < 0 || index >= chart_.rowCount())
        return false;
    if (col == kNameCol)
        return true;
    // Planning-date pictures lie above imgBar in ChartImage, so noImage (-1) and the bar (0) open
    // nothing; the order of that enum matters here.
    return col >= kFirstDayCol && chart_.image(index, chartDay(col)) > imgBar;
}

void Tf_calcplanning::Weekendwerken2Click() {
    const int col = blad.currentCol();
    const int row = blad.currentRow();
    const int index = chartRow(row);
    const OpenProjectRef open{main_.projectOpen() ? main_.session().open_project_keyno : QString(),
                              main_.projectInfo().project_name};
    const int day = col >= kFirstDayCol ? chartDay(col) : -1;
    const platform::CellRect selected = blad.selection();
    // A selection that does not hold the current cell, or holds just one cell, is handled as a
    // single switch.
    if (selected.cols * selected.rows > 1 && selected.contains(col, row)) {
        // Several days at once: the checks on the current cell, then every
        // selected cell in turn without messages.
        QString refusal;
        if (day < 0)
            refusal = QStringLiteral("u heeft geen datum geselecteerd");
        else if (open.key.isEmpty())
            refusal =
                QStringLiteral("u kunt deze optie alleen binnen een geopend project gebruikten");
        else if (index < 0 || index >= chart_.rowCount() || chart_.row(index).projectnaam.isEmpty())
            refusal = QStringLiteral("u dient een projectregel te selecteren");
        else if (chart_.row(index).projectnaam != open.name)
            refusal = QStringLiteral("u kunt deze optie alleen gebruiken voor het geopend project");
        if (!refusal.isEmpty()) {
            main_.informatie(refusal);
            return;
        }
        std::vector<std::pair<int, int>> cells;
        // Rows are not limited here, as switchDays passes over the ones outside the chart; columns
        // start at the first day.
        for (int r = selected.row; r <= selected.lastRow(); ++r)
            for (int c = std::max(selected.col, kFirstDayCol); c <= selected.lastCol(); ++c)
                cells.emplace_back(chartRow(r), chartDay(c));
        chart_.switchDays(cells, open);
        for (int r = std::max(selected.row, kFirstProjectRow); r <= selected.lastRow(); ++r)
            if (chartRow(r) < chart_.rowCount())
                fillProjectRow(chartRow(r));
        return;
    }
    if (const auto refusal = chart_.switchDay(index < chart_.rowCount() ? index : -1, day, open)) {
        main_.informatie(*refusal);
        return;
    }
    if (index >= 0 && index < chart_.rowCount())
        fillProjectRow(index);
}

bool Tf_calcplanning::Werkdatum1Click() {
    if (main_.projectOpen())
        return true;
    main_.informatie(
        QStringLiteral("u kunt deze optie alleen gebruiken binnen een geopend project"));
    return false;
}

void Tf_calcplanning::Opslaam1Click() {
    if (!main_.projectOpen()) {
        main_.informatie(
            QStringLiteral("u kunt deze optie alleen binnen een geopend project gebruiken"));
        return;
    }
    // Only the open project's days can have been switched; the other rows
    // stay as their own projects stored them.
    if (const ChartProject* changed = chart_.pendingProject()) {
        // changed points into chart_ and is gone after changesStored, so the save comes first. If
        // it throws, the switches remain pending.
        PlanningChartStore(main_.database(), main_.session().login_contractor_id)
            .saveDays(*changed);
        chart_.changesStored();
    }
}

void Tf_calcplanning::Sluitne1Click() {
    done(platform::Dialogs::ResultOk);
}

void Tf_calcplanning::Instellingen1Click() {
    Tf_cp_instellingen settings(main_, this);
    if (platform::Dialogs::execModal(settings) != platform::Dialogs::ResultOk)
        return;
    // The ticks must be renewed first, because maak_blad takes the view from them.
    readViewSettings();
    maak_blad();
}

// Opens what the cell stands for: project details from the name column, a planning date from its
// picture, and a day switch elsewhere.
void Tf_calcplanning::openAt(int col, int row) {
    const int index = chartRow(row);
    if (!handOver(col, row)) {
        // Weekendwerken2Click works on the grid's current cell, so the clicked one is made current
        // first.
        blad.setCurrentCell(col, row);
        Weekendwerken2Click();
        return;
    }
    const ChartProject& p = chart_.row(index);
    if (col == kNameCol) {
        Tf_projectgegevens details(main_, this);
        details.Tag = 0;
        details.project_sleutel = p.key;
        platform::Dialogs::execModal(details);
        return;
    }
    const QDate date = chart_.days()[static_cast<size_t>(chartDay(col))].date;
    for (const project::PlanningRow& planned : project::parsePlanningData(p.data)) {
        // A date may be written in either form, so one match is enough. The first planning row on
        // the day is shown and the loop ends.
        if (platform::parseShortDate(planned.dateText) != date &&
            parseDayMonthYear(planned.dateText) != date)
            continue;
        Tf_planningsdatum view(main_, this);
        view.Label1->setText(QStringLiteral("omschrijving: ") + planned.description);
        view.Label2->setText(QStringLiteral("datum: ") + platform::formatShortDate(date));
        view.setMemo(planned.rtf);
        platform::Dialogs::execModal(view);
        return;
    }
}

void Tf_calcplanning::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events for which opensWindow says no leave the grid as it is. The fill waits until here
    // because widthDayCount needs the view's real width.
    if (!widgets::opensWindow(*event))
        return;
    maak_blad();
}

// Rebuilds just when the wider window needs more days than the chart holds; a narrower one keeps
// them. The isVisible test holds back resizes that come before the window is shown, as showEvent
// will fill the grid then.
void Tf_calcplanning::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The day columns fill the window's width.
    if (isVisible() && widthDayCount() > static_cast<int>(chart_.days().size()))
        maak_blad();
}

} // namespace tender
