#include "GridInvariants.h"
#include "QtPrinters.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "project/ProjectGridsSize.h"
#include "project/ProjectTemplate.h"

#include <gtest/gtest.h>

using namespace project;
using namespace project::project_template;
using namespace project::layout;
using platform::StringGrid;

namespace {

// A template as the template window stores it.
const StoredTemplate kTemplate{
    S("bestek (iedere bijlage apart versturen)~0~bestek\r\n"
      "tekeningen (tab als één bestand versturen)~1~tekeningen\r\n"),
    S("aanvraag met bijlagen.txt"),
    S("22.10.00 - metselwerk (hele pagina markering)~~~akt~~22.10.00~metselwerk~bestek~~\r\n"
      "~Stenen BV~Utrecht~oa~AB12cd34EF~22.10.00~metselwerk~~~\r\n"
      "~Oud BV~Zeist~oa~GONE000001~22.10.00~metselwerk~~~\r\n"
      "24.10.00 - ruwbouwtimmerwerk( alle pagina's markering)~~~akt~~24.10.00~"
      "ruwbouwtimmerwerk~~t~\r\n")};

TEST(ProjectTemplate, TabsAndLinesAreReadAsStored) {
    EXPECT_EQ(parseTabs(kTemplate.tabs),
              (std::vector<Tab>{{S("bestek"), false}, {S("tekeningen"), true}}));
    const std::vector<Line> lines = parseGrid(kTemplate.grid);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].workPackage);
    EXPECT_EQ(lines[0].code, S("22.10.00"));
    EXPECT_EQ(lines[0].description, S("metselwerk"));
    EXPECT_EQ(lines[0].markTab, S("bestek"));
    EXPECT_FALSE(lines[0].markAllTabs);
    EXPECT_FALSE(lines[1].workPackage);
    EXPECT_EQ(lines[1].subcontractorId, S("AB12cd34EF"));
    EXPECT_EQ(lines[1].name, S("Stenen BV"));
    EXPECT_EQ(lines[1].place, S("Utrecht"));
    EXPECT_TRUE(lines[3].markAllTabs);
    EXPECT_TRUE(parseTabs(S("no separators\r\n~1~\r\n")).empty());
}

TEST(ProjectTemplate, ANewProjectGetsTheTemplatesTabsWorkPackagesAndSubcontractors) {
    project::ProjectGrids grids(QSize(600, 400));
    Services services;
    QStringList asked;
    services.chooseTabFile = [&](const QString& tab) -> std::optional<QString> {
        asked << tab;
        return S("/home/jan/tek.zip");
    };
    services.subcontractor = [](const QString& id) {
        TemplateSubcontractor s;
        if (id == S("AB12cd34EF"))
            s = {true, S("Stenen B.V."), S("Utrecht"), S("Piet#030-1#piet@stenen.nl#")};
        return s;
    };
    ASSERT_TRUE(build(grids, kTemplate, services));
    EXPECT_EQ(asked, QStringList{S("tekeningen")});
    ASSERT_EQ(grids.tabs(), (QStringList{S("bestek"), S("tekeningen")}));
    const StringGrid& bestek = grids.grid(0);
    const StringGrid& tekeningen = grids.grid(1);
    EXPECT_EQ(tekeningen.cell(TabFileCol, TabFileRow), S("/home/jan/tek.zip"));
    EXPECT_EQ(tekeningen.cell(6, 5), S("tek.zip"));
    EXPECT_EQ(tekeningen.cell(SendMethodCol, SendMethodRow), S("e"));

    for (const StringGrid* grid : grids.grids()) {
        EXPECT_EQ(grid->cell(ColWpCode, 10), S("22.10.00"));
        EXPECT_EQ(grid->cell(ColName, 10), S("metselwerk"));
        EXPECT_EQ(grid->mergeAt(ColName, 10), (platform::CellRect{6, 10, 11, 1}));
        EXPECT_EQ(grid->cell(ColCode, 11), S("eAB12cd34EF"));
        EXPECT_EQ(grid->cell(ColAddressee, 11), S("Piet#030-1#piet@stenen.nl#"));
        EXPECT_EQ(grid->cell(ColName, 11), S("      Stenen B.V. - Utrecht"));
        EXPECT_EQ(grid->cell(ColAddressKey, 11), S("22.10.00eAB12cd34EF"));
        // A subcontractor gone from the address book keeps the template's name.
        EXPECT_EQ(grid->cell(ColName, 12), S("      Oud BV - Zeist"));
        EXPECT_EQ(grid->cell(ColWpCode, 13), S("24.10.00"));
        EXPECT_EQ(grid->cell(ColAttachments, 13), S("z"));
        EXPECT_EQ(grid->cell(ColName, 14), QString());
    }
    // All attachments of "bestek" on metselwerk: that tab's grid only.
    EXPECT_EQ(bestek.cell(ColAttachments, 10), S("b"));
    EXPECT_EQ(tekeningen.cell(ColAttachments, 10), QString());
    // One spare row more per line, and the rows keep the grid's rules.
    EXPECT_EQ(bestek.rowCount(), 24 + 4);
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));
}

// The stored `tabs` of a template of `count` tabs, every seventh from the
// fourth sent as one file, as the template window writes them.
QString manyTabs(int count) {
    QString tabs;
    for (int i = 0; i < count; ++i) {
        const bool oneFile = i % 7 == 3;
        tabs += S("tab %1 (%2)~%3~tab %1\r\n")
                    .arg(i)
                    .arg(oneFile ? S("tab als één bestand versturen")
                                 : S("iedere bijlage apart versturen"))
                    .arg(oneFile ? 1 : 0);
    }
    return tabs;
}

// A project may have kMaxTabs tabs: a template of more makes no project, and
// is refused before any grid is made or any file asked for.
TEST(ProjectTemplate, ATemplateOfMoreTabsThanAProjectMayHaveIsRefused) {
    const QString refused = S("Deze projectonderlegger heeft meer dan 1.000 documententabs, en een "
                              "project kan niet meer dan 1.000 bijlagentabs hebben. Het project "
                              "is niet aangemaakt.");
    const struct {
        const char* what;
        QString tabs;
        bool refused;
    } cases[] = {
        {"1.000", manyTabs(kMaxTabs), false},
        {"1.001", manyTabs(kMaxTabs + 1), true},
        // A name twice makes one tab.
        {"1.000 en een dubbele", manyTabs(kMaxTabs) + S("nog eens (x)~0~tab 5\r\n"), false},
        {"5.000", manyTabs(5000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StoredTemplate stored{c.tabs, S("aanvraag.txt"), kTemplate.grid};
        project::ProjectGrids grids(QSize(600, 400));
        EXPECT_EQ(refusal(grids, stored), c.refused ? refused : QString());
        if (!c.refused)
            continue;
        Services services;
        int asked = 0;
        services.chooseTabFile = [&asked](const QString&) -> std::optional<QString> {
            ++asked;
            return S("/home/jan/tek.zip");
        };
        EXPECT_FALSE(build(grids, stored, services));
        EXPECT_TRUE(grids.isEmpty());
        EXPECT_EQ(asked, 0);
    }
}

// `count` lines of one letter each: a work package each, without a code.
QString oneLetterLines(int count) {
    QString grid;
    for (int i = 0; i < count; ++i)
        grid += S("x\r\n");
    return grid;
}

// Every line of a template takes a row of every grid: the cells a template
// makes are its lines times its tabs' columns, and a project of more than
// 20 million cells would not open again. Counted with the grids of a screen
// 1920 pixels wide (46 columns) and 1080 high (55 rows before the lines),
// and refused before any grid is made or any file asked for.
TEST(ProjectTemplate, ATemplateOfMoreCellsThanAProjectMayHaveIsRefused) {
    const QString refused = S("Deze projectonderlegger heeft te veel documententabs en regels "
                              "samen: het project zou meer dan 20 miljoen cellen krijgen, en een "
                              "project kan niet meer dan 20 miljoen cellen hebben. Het project is "
                              "niet aangemaakt.");
    const QSize screen(1920, 1080);
    ASSERT_EQ(project::ProjectGrids(screen).newGridCols(), 46);
    ASSERT_EQ(project::ProjectGrids(screen).newFirstGridRows(), 55);
    const struct {
        const char* what;
        int tabs;
        int lines;
        bool refused;
    } cases[] = {
        {"1.000 tabs, 400 regels: 21,1 miljoen", kMaxTabs, 400, true},
        {"100 tabs, 4.400 regels: 20,5 miljoen", 100, 4400, true},
        {"344 tabs, 1.209 regels van een letter: 20,1 miljoen", 344, 1209, true},
        {"344 tabs, 1.207 regels: net te veel", 344, 1207, true},
        {"344 tabs, 1.206 regels: net genoeg", 344, 1206, false},
        {"1.000 tabs, 376 regels", kMaxTabs, 376, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StoredTemplate stored{manyTabs(c.tabs), S("aanvraag.txt"), oneLetterLines(c.lines)};
        project::ProjectGrids grids(screen);
        EXPECT_EQ(refusal(grids, stored), c.refused ? refused : QString());
        EXPECT_EQ(grids.sizeAfter({c.lines, c.tabs, 0}).rows, 55 + c.lines);
        if (!c.refused)
            continue;
        Services services;
        int asked = 0;
        services.chooseTabFile = [&asked](const QString&) -> std::optional<QString> {
            ++asked;
            return S("/home/jan/tek.zip");
        };
        EXPECT_FALSE(build(grids, stored, services));
        EXPECT_TRUE(grids.isEmpty());
        EXPECT_EQ(asked, 0);
    }
}

// A template that fits makes exactly the cells it was counted for.
TEST(ProjectTemplate, ATemplateJustInsideTheBoundMakesTheCellsCounted) {
    const StoredTemplate stored{manyTabs(344), S("aanvraag.txt"), oneLetterLines(1206)};
    project::ProjectGrids grids(QSize(1920, 1080));
    const GridsSize counted = grids.sizeAfter({1206, 344, 0});
    Services services;
    services.chooseTabFile = [](const QString&) -> std::optional<QString> {
        return S("/home/jan/tek.zip");
    };
    ASSERT_TRUE(build(grids, stored, services));
    const GridsSize made = sizeOf(gridsForSaving(grids));
    EXPECT_EQ(made.grids, counted.grids);
    EXPECT_EQ(made.rows, counted.rows);
    EXPECT_EQ(made.cols, counted.cols);
    EXPECT_LE(cellsToOpen(made), kMaxProjectCells);
    EXPECT_GT(cellsToOpen(made), kMaxProjectCells - 10'000);
    EXPECT_EQ(boundPassed(made), SizeBound::None);
}

// The tabs of a template are made at once, as a stored project's are: the
// tab bar and the views hear of them once, not for each tab (which goes over
// all tabs each time), and each is made as a tab made by hand is.
TEST(ProjectTemplate, TheTabsOfATemplateAreMadeAtOnce) {
    project::ProjectGrids grids(QSize(600, 400));
    int told = 0;
    QObject::connect(&grids, &project::ProjectGrids::tabsChanged, [&told] { ++told; });
    QObject::connect(&grids, &project::ProjectGrids::gridsChanged, [&told] { ++told; });
    Services services;
    QStringList asked;
    services.chooseTabFile = [&](const QString& tab) -> std::optional<QString> {
        EXPECT_EQ(told, 0) << "asked after the tab bar was told";
        asked << tab;
        return S("/home/jan/%1.zip").arg(tab);
    };
    const StoredTemplate stored{manyTabs(kMaxTabs), S("aanvraag.txt"), kTemplate.grid};
    ASSERT_TRUE(build(grids, stored, services));
    EXPECT_EQ(told, 2);
    ASSERT_EQ(grids.count(), kMaxTabs);
    EXPECT_EQ(asked.size(), (kMaxTabs + 3) / 7);
    EXPECT_EQ(grids.currentTab(), kMaxTabs - 1);
    for (const int i : {0, 3, 500, kMaxTabs - 1}) {
        SCOPED_TRACE(i);
        const StringGrid& grid = grids.grid(i);
        EXPECT_EQ(grids.tabs().at(i), S("tab %1").arg(i));
        EXPECT_EQ(grid.cell(1, RowTabName), S("tab %1").arg(i));
        EXPECT_EQ(grid.cell(1, RowGridNumber), QString::number(i + 1));
        EXPECT_EQ(grids.componentName(grid), S("g%1").arg(i + 1));
        EXPECT_EQ(grid.cell(SendMethodCol, SendMethodRow), i % 7 == 3 ? S("e") : QString());
        EXPECT_EQ(grid.cell(TabFileCol, TabFileRow),
                  i % 7 == 3 ? S("/home/jan/tab %1.zip").arg(i) : QString());
        EXPECT_EQ(grid.cell(ColName, 11), S("      Stenen BV - Utrecht"));
        EXPECT_EQ(grid.rowCount(), grids.first().rowCount());
    }
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));

    // A tab made by hand afterwards gets the next grid number.
    EXPECT_EQ(grids.grid_aanmaken(S("nog een")).cell(1, RowGridNumber),
              QString::number(kMaxTabs + 1));
}

TEST(ProjectTemplate, ACancelledFileChoiceStopsTheBuild) {
    project::ProjectGrids grids(QSize(600, 400));
    Services services;
    services.chooseTabFile = [](const QString&) {
        return std::optional<QString>();
    };
    EXPECT_FALSE(build(grids, kTemplate, services));
    EXPECT_EQ(grids.first().cell(ColName, 10), QString());
}

} // namespace
