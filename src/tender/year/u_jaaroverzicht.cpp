/*
 * Builds a read-only dialog whose pages sit in one stacked widget, and moves between them from
 * toolbar buttons and menu entries that share the same handlers. The constructor lays out the
 * pages around grids that are still unfilled; the first show event loads the projects, has the
 * overview model build its grids and opens the project list. The current cell of that list is the
 * shared selection: the details and tender result pages take their row from it each time they are
 * asked for. The handlers that show a page end in showView, which keeps the visible page and the
 * pressed button in step.
 */
#include "tender/year/u_jaaroverzicht.h"

#include "core/Session.h"
#include "platform/Database.h"
#include "platform/StringGridView.h"
#include "tender/result/TenderResult.h"
#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QActionGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tender {

using namespace year;

namespace {

// The values are page indexes in the stacked widget, so they must follow the order of the
// addWidget calls in the constructor. Result and NoResult are two pages behind one button: a grid
// of bids, or a text saying there are none.
enum View { Projects = 0, Statistics = 1, Details = 2, Result = 3, NoResult = 4 };

} // namespace

Tf_jaaroverzicht::Tf_jaaroverzicht(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("f_jaaroverzicht"));
    setWindowTitle(QStringLiteral("jaaroverzicht"));
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // An action group is exclusive by default, so checking one view button releases the previous
    // one.
    auto* group = new QActionGroup(this);
    const auto viewButton = [&](const char* name, const char* text, const char* hint,
                                void (Tf_jaaroverzicht::*run)()) {
        QAction* a = toolBar->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromUtf8(hint));
        a->setCheckable(true);
        group->addAction(a);
        // Qt has already checked the clicked action when triggered arrives. A handler that refuses
        // to change page therefore has to press the old button again, which chosenProject does
        // through showView.
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        return a;
    };
    Toolbutton1 =
        viewButton("Toolbutton1", "  PR", "toon overzicht", &Tf_jaaroverzicht::Toolbutton1Click);
    ToolButton2 =
        viewButton("ToolButton2", "  ST", "toon statistieken", &Tf_jaaroverzicht::ToolButton2Click);
    ToolButton4 = viewButton("ToolButton4", "  PG", "toon projectgegevens",
                             &Tf_jaaroverzicht::ToolButton4Click);
    ToolButton3 = viewButton("ToolButton3", "  AU", "toon aanbestedingsuitslag",
                             &Tf_jaaroverzicht::ToolButton3Click);
    toolBar->addSeparator();
    scherm_sluiten_menubutton = toolBar->addAction(QStringLiteral("scherm sluiten"));
    scherm_sluiten_menubutton->setObjectName(QStringLiteral("scherm_sluiten_menubutton"));
    // The code 2 differs from both QDialog::Accepted (1) and QDialog::Rejected (0), so a caller
    // can tell this exit from those.
    connect(scherm_sluiten_menubutton, &QAction::triggered, this, [this] { done(2); });

    QMenu* screen = menuBar->addMenu(QStringLiteral("Scherm"));
    connect(screen->addAction(QStringLiteral("Scherm sluiten")), &QAction::triggered, this,
            [this] { done(2); });
    QMenu* options = menuBar->addMenu(QStringLiteral("Opties"));
    // The menu entries carry no checked state of their own; the toolbar button is pressed by
    // showView once the handler reaches it.
    connect(options->addAction(QStringLiteral("Toon projectenoverzicht")), &QAction::triggered,
            this, [this] { Toolbutton1Click(); });
    connect(options->addAction(QStringLiteral("Toon statistieken")), &QAction::triggered, this,
            [this] { ToolButton2Click(); });
    connect(options->addAction(QStringLiteral("Toon projectgegevens")), &QAction::triggered, this,
            [this] { ToolButton4Click(); });
    connect(options->addAction(QStringLiteral("Toon aanbestedingsuitslag")), &QAction::triggered,
            this, [this] { ToolButton3Click(); });
    QMenu* help = menuBar->addMenu(QStringLiteral("Help"));
    connect(help->addAction(QStringLiteral("Help")), &QAction::triggered, this,
            [this] { services_.showHelp(903); });
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);

    views = new QStackedWidget(this);
    layout->addWidget(views);

    // PR
    const int widths[col::Count] = {45, 75, 75, 317, 39, 64, 64, 64,
                                    64, 64, 64, 64,  64, 64, 64, 64};
    for (int c = 0; c < col::Count; ++c)
        overview.grid.setColWidth(c, widths[c]);
    gridView = new platform::StringGridView(&overview.grid, this);
    gridView->setObjectName(QStringLiteral("grid"));
    platform::StringGridHooks& hooks = gridView->hooks();
    // The colour starts further right for each deeper group level: a "1" row is coloured from
    // column 0, a "2" row from column 1 and a "3" row from column 2. On a "3" row the year and
    // building type cells thus keep the default colour.
    hooks.cellColor = [this](int c, int r) -> std::optional<QColor> {
        const QString type = overview.grid.cell(col::RowType, r);
        if (r < 1 || type.isEmpty())
            return std::nullopt;
        if (type == QStringLiteral("1"))
            return QColor(0x00, 0xFF, 0x00);
        if (type == QStringLiteral("2") && c >= 1)
            return QColor(102, 205, 170);
        if (type == QStringLiteral("3") && c >= 2)
            return QColor(255, 228, 181);
        return std::nullopt;
    };
    hooks.alignment = [](int c, int r) -> std::optional<Qt::Alignment> {
        if (c == col::Percent && r >= 1)
            return Qt::AlignRight | Qt::AlignVCenter;
        return std::nullopt;
    };
    // The hand appears on the same cells that chosenProject accepts, so the two conditions must
    // change together.
    hooks.mouseMove = [this](int c, int r) -> std::optional<Qt::CursorShape> {
        if (c == col::Name && overview.isProjectRow(r))
            return Qt::PointingHandCursor;
        return std::nullopt;
    };
    views->addWidget(gridView);

    // ST
    auto* statistics = new QWidget(this);
    auto* statisticsLayout = new QVBoxLayout(statistics);
    Label8 = new QLabel(QStringLiteral("volgnummer aanbestedinguitslag"), statistics);
    statisticsLayout->addWidget(Label8);
    for (int c = 1; c < 13; ++c)
        overview.tabel.setColWidth(c, 40);
    for (int r = 0; r < 7; ++r)
        for (int c = 1; c < 13; ++c)
            overview.tabel.setAlignment(c, r, Qt::AlignCenter);
    tabelView = new platform::StringGridView(&overview.tabel, statistics);
    tabelView->setObjectName(QStringLiteral("tabel"));
    statisticsLayout->addWidget(tabelView);
    views->addWidget(statistics);

    // PG
    GroupBox1 = new QGroupBox(this);
    auto* form = new QFormLayout(GroupBox1);
    // The order of these labels is tied to the columns array in ToolButton4Click, which fills the
    // fields by index: the third label, "datum aanbesteding", receives col::TenderDate.
    for (const char* label : {"projectnaam", "bouwplaats", "datum aanbesteding", "calculator",
                              "opdrachtgever", "architect", "constructeur"}) {
        auto* field = new QLineEdit(GroupBox1);
        field->setReadOnly(true);
        form->addRow(QString::fromUtf8(label), field);
        fields << field;
    }
    views->addWidget(GroupBox1);

    // AU
    auto* result = new QWidget(this);
    auto* resultLayout = new QVBoxLayout(result);
    Label9 = new QLabel(result);
    resultLayout->addWidget(Label9);
    // The qualification is needed: the using directive also makes year::TenderResult visible here,
    // and that type has no setUp or loadUitslag.
    tender::TenderResult::setUp(tendergrid);
    tendergridView = new platform::StringGridView(&tendergrid, result);
    tendergridView->setObjectName(QStringLiteral("tendergrid"));
    tendergridView->hooks().cellColor = [this](int, int r) -> std::optional<QColor> {
        if (r >= 1 && tendergrid.cell(1, r) == QStringLiteral("eigen bedrijf"))
            return QColor(0xC0, 0xC0, 0xC0);
        return std::nullopt;
    };
    resultLayout->addWidget(tendergridView);
    views->addWidget(result);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    views->addWidget(Memo1);

    services.ProcessMenu(menuBar);
    // Paired with ontdooien in the destructor, so this state lasts as long as the dialog object
    // exists, not just while it is visible.
    services_.bevriezen();
    resize(570, 493);
}

Tf_jaaroverzicht::~Tf_jaaroverzicht() {
    services_.ontdooien();
}

void Tf_jaaroverzicht::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once, but loads only the first time. The flag is set before
    // the call, so a show event arriving during the load cannot start a second one.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tf_jaaroverzicht::FormActivate() {
    std::vector<YearProject> projects;
    try {
        projects =
            YearOverview::load(services_.database(), services_.session().login_contractor_keyno);
    } catch (const platform::DatabaseError&) {
        // Nothing could be read: the overview stays empty, as it opens.
    }
    // Runs after a failed load too, then with an empty list, because the assignment never took
    // place. Fitting the columns must come after it, since the widths depend on the text filled in
    // here.
    overview.build(std::move(projects));
    gridView->setGrid(&overview.grid);
    // Figures show whole, as on paper.
    for (int c : {col::Percent, col::OwnBid, col::LowestBid})
        gridView->fitColumnToText(c);
    Toolbutton1Click();
}

void Tf_jaaroverzicht::showView(int index) {
    views->setCurrentIndex(index);
    // The last branch covers both Result and NoResult. Calling setChecked emits toggled but not
    // triggered, so pressing the button here does not run its handler again.
    QAction* pressed = index == Projects     ? Toolbutton1
                       : index == Statistics ? ToolButton2
                       : index == Details    ? ToolButton4
                                             : ToolButton3;
    pressed->setChecked(true);
}

void Tf_jaaroverzicht::Toolbutton1Click() {
    showView(Projects);
}

void Tf_jaaroverzicht::ToolButton2Click() {
    showView(Statistics);
}

int Tf_jaaroverzicht::chosenProject() {
    // The grid keeps its current cell while another page is in front, so a user can go from
    // details to tender result for the same project without returning to the list. A group header
    // row is refused even in the name column.
    const int row = overview.grid.currentRow();
    if (overview.grid.currentCol() != col::Name || !overview.isProjectRow(row)) {
        services_.info(QStringLiteral("u dient eerst een project in het overzicht te selecteren"));
        // The view stays: its button shows pressed again.
        showView(views->currentIndex() == NoResult ? Result : views->currentIndex());
        return -1;
    }
    return row;
}

void Tf_jaaroverzicht::ToolButton4Click() {
    const int row = chosenProject();
    if (row < 0)
        return;
    const int columns[] = {col::Name,   col::City,      col::TenderDate, col::Estimator,
                           col::Client, col::Architect, col::Constructor};
    for (int i = 0; i < fields.size(); ++i) {
        // Trimming comes before the empty test, so a city of only blanks also reads "onbekend",
        // while " Delft " shows as "Delft".
        const QString text = overview.grid.cell(columns[i], row).trimmed();
        fields[i]->setText(text.isEmpty() ? QStringLiteral("onbekend") : text);
    }
    showView(Details);
}

void Tf_jaaroverzicht::ToolButton3Click() {
    const int row = chosenProject();
    if (row < 0)
        return;
    const QString name = overview.grid.cell(col::Name, row);
    // The result column holds the raw stored text, parsed here only to see whether it contains
    // bids. Testing for empty text would not do, as a stored grid without bids is still a line of
    // separators.
    if (!parseTenderResult(overview.grid.cell(col::Result, row)).hasBids()) {
        Memo1->setPlainText(QStringLiteral("er is geen aanbestedingsuitslag van het project ") +
                            name + QStringLiteral(" aanwezig"));
        showView(NoResult);
        ToolButton3->setChecked(true);
        return;
    }
    tender::TenderResult::loadUitslag(tendergrid, overview.grid.cell(col::Result, row));
    Label9->setText(QStringLiteral("de aanbestedingsuitslag van het project \"") + name +
                    QLatin1Char('"'));
    showView(Result);
}

} // namespace tender
