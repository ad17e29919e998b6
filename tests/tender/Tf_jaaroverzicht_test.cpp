/*
 * Walks through the year overview window for a contractor with two projects in 2024. The fixture
 * inserts the rows before the window is built, and the single test then selects grid cells and
 * triggers toolbar actions. What an action shows depends on the cell selected at that moment, so
 * each selection has to come before its trigger. The page index, the checked button and the texts
 * tell which view resulted.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "platform/StringGridView.h"
#include "tender/year/u_jaaroverzicht.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <gtest/gtest.h>

using namespace tender;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

class YearWindowTest : public testing::Test {
protected:
    testsupport::TestDatabase db;
    testsupport::ProgramFolder folder;
    std::unique_ptr<FakeMainWindow> main;

    void SetUp() override {
        // Brug has a result of two lines with fields parted by ~, School has NULL there, and the
        // third project belongs to contractor 8, so it must stay out of the count for contractor
        // 7.
        db.db().execute(
            S("insert into `plivtor_projects` (`contractor_keyno`,`project_name`,`tender_date`,"
              "`buildingtype`,`tendertype`,`uitslag`,`city`,`architect`) values "
              "(7,\"Brug\",\"2024-05-06\",\"utiliteit\",\"openbaar\",\"1~Bouwer - Gouda~900~~~"
              "~~~~~~900~1000000900~\r\n2~eigen bedrijf~990~90~10~~~~~~eigen~990~1000000990~"
              "\r\n\",\"Delft\",\"\"),"
              "(7,\"School\",\"2024-06-01\",\"utiliteit\",\"openbaar\",NULL,NULL,NULL),"
              "(8,\"Van een ander\",\"2024-05-06\",NULL,NULL,NULL,NULL,NULL)"));
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_keyno = S("7");
    }
};

// Rows: 1 year, 2 building type, 3 tender type, 4 Brug, 5 School.
TEST_F(YearWindowTest, ViewsOfTheChosenProject) {
    Tf_jaaroverzicht w(*main);
    EXPECT_EQ(main->frozen, 1);
    w.show();
    ASSERT_EQ(w.overview.grid.rowCount(), 6);
    EXPECT_EQ(w.overview.grid.cell(0, 1), S("jaar 2024 (2 projecten)"));
    EXPECT_EQ(w.overview.grid.cell(3, 4), S("Brug"));
    // Cells are addressed column first, then row. The own bid of 990 is 90 above the lowest of
    // 900, and 90 / 900 gives 10,0 percent.
    EXPECT_EQ(w.overview.grid.cell(4, 4), S("10,0"));
    EXPECT_EQ(w.views->currentIndex(), 0);
    EXPECT_TRUE(w.Toolbutton1->isChecked());

    DialogScript script;
    // Not on a project's name.
    for (const auto& [c, r] : {std::pair{3, 2}, std::pair{4, 4}}) {
        // The first cell is in the name column but on the building type row; the second is on
        // Brug's row but in another column. Both must be refused, so column and row each count.
        w.overview.grid.setCurrentCell(c, r);
        script.expectInfo(S("u dient eerst een project in het overzicht te selecteren"));
        w.ToolButton4->trigger();
        EXPECT_EQ(w.views->currentIndex(), 0);
        // A refused action must also leave the button of the view still shown checked.
        EXPECT_TRUE(w.Toolbutton1->isChecked());
    }
    w.overview.grid.setCurrentCell(3, 4);
    w.ToolButton4->trigger();
    QStringList details;
    for (QLineEdit* f : w.fields)
        details << f->text();
    // Values that are empty or were never filled in for Brug appear as onbekend.
    EXPECT_EQ(details, (QStringList{S("Brug"), S("Delft"), S("6-5-2024"), S("onbekend"),
                                    S("onbekend"), S("onbekend"), S("onbekend")}));
    w.ToolButton3->trigger();
    EXPECT_EQ(w.views->currentIndex(), 3);
    EXPECT_EQ(w.Label9->text(), S("de aanbestedingsuitslag van het project \"Brug\""));
    EXPECT_EQ(w.tendergrid.rowCount(), 3);
    EXPECT_EQ(w.tendergrid.cell(1, 2), S("eigen bedrijf"));
    // The own company's line, row 2 of the result, is shaded grey.
    EXPECT_EQ(w.tendergridView->hooks().cellColor(1, 2), QColor(0xC0, 0xC0, 0xC0));
    w.overview.grid.setCurrentCell(3, 5);
    w.ToolButton3->trigger();
    // A project without a result is no refusal: a page with a message replaces the grid, and the
    // button stays checked.
    EXPECT_EQ(w.views->currentIndex(), 4);
    EXPECT_EQ(w.Memo1->toPlainText(),
              S("er is geen aanbestedingsuitslag van het project School aanwezig"));
    EXPECT_TRUE(w.ToolButton3->isChecked());
    w.ToolButton2->trigger();
    EXPECT_EQ(w.overview.tabel.cell(1, w.overview.tabel.rowCount() - 1), QString());
    EXPECT_TRUE(script.finished());
    w.scherm_sluiten_menubutton->trigger();
    EXPECT_EQ(w.result(), 2);
}

} // namespace
