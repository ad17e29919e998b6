#include "GridInvariants.h"
#include "QtPrinters.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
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
