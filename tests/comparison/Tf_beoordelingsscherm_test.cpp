/*
 * Tests the window in which a contractor records memos, ratings and trust for the subcontractors
 * of the open project, and the menu commands that lead to it. The fixture fills the project grids
 * and one memo row; the window combines both into its list. Answers to dialogs and questions are
 * queued in a DialogScript before the action that raises them. Results are then read from the
 * list, the project grids and the database, since a change may be visible in one and not yet
 * stored in the other.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "WindowActions.h"

#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "app/ComparisonCommands.h"
#include "app/MainMenu.h"
#include "comparison/overview/u_beoordelingsscherm.h"
#include "comparison/overview/u_mirror_totaal.h"
#include "comparison/overview/u_oamemo.h"
#include "platform/Database.h"
#include "platform/StringGridView.h"
#include "widgets/ImageList.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace comparison;
using namespace comparison::overview;
using namespace testsupport::projectgrid;
using platform::Database;
using testsupport::actionWithText;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
namespace grid = project::layout;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Used both as login id and as owner of the memo row; if the two differed, the window would not
// show the memo.
const QString Own = S("OWN0000001");

class AssessmentWindowTest : public testing::Test {
protected:
    testsupport::TestDatabase db;
    testsupport::ProgramFolder folder;
    // Declared last, so it is destroyed before the folder and the database it was built from.
    std::unique_ptr<FakeMainWindow> main;

    void SetUp() override {
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = Own;
        // A memo for subcontractor 12, who is Zijlstra with code e12 in project().
        db.db().execute(S("insert into `murvelin_onderaannemermemos` values (") +
                        Database::quote(Own) + S(",\"12\",\"oud\")"));
    }

    // Not part of SetUp, because the menu test begins without a project. The subcontractors are
    // added out of alphabetical order, while the window lists them by name.
    void project() {
        main->session().open_project_keyno = S("1");
        auto& g = main->project().tabgrids;
        g.grid_aanmaken(S("bestek"));
        const int wp = addWorkPackage(g, S("22.10.00"), S("Metselwerk"));
        addSubcontractor(g, wp, S("e12"), S("Zijlstra - Delft"));
        addSubcontractor(g, wp, S("e5"), S("Aalders - Epe"));
        const int portal = addSubcontractor(g, wp, S("i9"), S("Nieuw BV - Ede"));
        // Overwriting the address key makes this a subcontractor from the portal, without a record
        // in the address book.
        g.setCell(grid::ColAddressKey, portal, grid::Unknown);
    }
};

// Rows: 1 Aalders, 2 Nieuw BV (portal, no record), 3 Zijlstra.
TEST_F(AssessmentWindowTest, MemoRatingAndTrustAreSavedOnce) {
    project();
    Tf_beoordelingsscherm w(*main);
    w.show();
    // The header row and three subcontractors.
    ASSERT_EQ(w.list.grid.rowCount(), 4);
    EXPECT_EQ(w.list.grid.cell(assess::Name, 3), S("Zijlstra - Delft"));
    EXPECT_EQ(w.list.grid.cell(assess::Memo, 3), S("oud"));
    // The row without a record is greyed and takes no rating. The hooks are called directly, as
    // the view would call them.
    EXPECT_EQ(w.gridView->hooks().cellColor(5, 2), w.palette().color(QPalette::Midlight));
    EXPECT_FALSE(w.gridView->hooks().canEdit(assess::Rating, 2));

    DialogScript script;
    script.expectDialog<Tf_oamemo>([](Tf_oamemo& memo) {
        EXPECT_EQ(memo.Memo1->toPlainText(), S("oud"));
        memo.menubutton_leegmaken->trigger();
        memo.menubutton_opslaan->trigger();
    });
    w.gridDblClick(assess::MemoImage, 3);
    // -1 means no image: with the memo emptied, its icon is gone too.
    EXPECT_EQ(w.list.grid.image(assess::MemoImage, 3), -1);
    // Double-clicking the method of an address-book row does nothing.
    w.gridDblClick(assess::Method, 1);
    // A refused entry falls back to the last good one: 11 and x both return to 9. Empty is
    // accepted and clears the rating. The closing 9 is what gets stored.
    for (const auto& [typed, shown] :
         {std::pair{"9", "9"}, std::pair{"11", "9"}, std::pair{"x", "9"}, std::pair{"", ""},
          std::pair{"9", "9"}}) {
        ASSERT_TRUE(w.gridView->hooks().canEdit(assess::Rating, 1));
        // The cell already holds the new text when the hook runs, so the old value must be
        // remembered elsewhere to be put back.
        w.list.grid.setCell(assess::Rating, 1, S(typed));
        w.gridView->hooks().edited(assess::Rating, 1, S(typed));
        EXPECT_EQ(w.list.grid.cell(assess::Rating, 1), S(shown)) << typed;
    }
    w.gridView->hooks().checkBoxClick(assess::Trusted, 1, true);
    w.menubutton_opslaan->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(w.result(), 1);
    // group_concat joins the rows of a table, so a double save would show as "5,5" and a rating
    // for another subcontractor as a second pair. The memo count of 0 shows that saving an empty
    // memo deletes its row.
    platform::Query q(db.db());
    q << S("select (select group_concat(subcontractor_id) from "
           "murvelin_contractor_subcontractor) as t, (select group_concat(concat("
           "subcontractor_id,'=',rating_int)) from "
           "murvelin_subcontractor_ratings_by_contractors) as r, (select count(*) from "
           "murvelin_onderaannemermemos) as m");
    q.open();
    EXPECT_EQ(q.field(S("t")), S("5"));
    EXPECT_EQ(q.field(S("r")), S("5=9"));
    EXPECT_EQ(q.field(S("m")), S("0"));
}

// Walks through the checks in their order: no grid at all, a grid without activities, and then a
// filled project, for which the windows open.
TEST_F(AssessmentWindowTest, TheMenuItemsCheckTheProjectFirst) {
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu{window, images};
    app::ComparisonCommands commands{menu, *main};
    DialogScript script;
    script.expectInfo(S("er zijn nog geen bijlagentabs aanwezig"));
    menu.Onderaannemersbeoordelen1->trigger();
    main->session().open_project_keyno = S("1");
    main->project().tabgrids.grid_aanmaken(S("bestek"));
    script.expectInfo(S("er zijn nog geen activiteiten ingevoerd"));
    menu.Onderaannemersbeoordelen1->trigger();
    // A refused command must not leave the main window frozen.
    EXPECT_EQ(main->frozen, 0);
    // Removes the empty grid, as project() creates "bestek" itself.
    main->project().tabgrids.clear();
    project();
    script.expectDialog<Tf_beoordelingsscherm>([](Tf_beoordelingsscherm& w) {
        EXPECT_EQ(w.list.grid.rowCount(), 4);
        w.menubutton_scherm_sluiten->trigger();
    });
    menu.Onderaannemersbeoordelen1->trigger();
    script.expectDialog<Tf_mirror_totaal>([](Tf_mirror_totaal& w) {
        EXPECT_EQ(w.overview.grid.cell(0, 2), S("Metselwerk"));
        w.scherm_sluiten_menubutton->trigger();
    });
    menu.otaaloverzichtoffertes1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(main->frozen, 0);
}

// Double-clicking the method of a portal row opens the form for a new address book record.
// Afterwards the new id and the contact details must be in each project grid.
TEST_F(AssessmentWindowTest, APortalSubcontractorTakenInGetsItsAddresseeInEveryGrid) {
    project();
    auto& grids = main->project().tabgrids;
    // A second grid, to show that the change is not limited to the first.
    grids.grid_aanmaken(S("tekeningen"));
    // The quotation with keyveld 9 goes with code i9 in the grid and supplies the contact details
    // checked below.
    db.db().execute(
        S("insert into `plivtor_internet_quotations` (`keyveld`,`project_keyno`,`act_id`,"
          "`subcontractor_name`,`street`,`zip_code`,`city`,`contact_person_name`,"
          "`contact_person_telephone`,`contact_person_email`,`download_date`,`invoice`) "
          "values (9,1,1,'Nieuw BV','Markt 2','6711 AA','Ede','Piet Nieuw','0318123456',"
          "'piet@nieuw.nl','1-3-2024','')"));
    const platform::StringGrid& first = grids.first();
    int row = -1;
    // Looks the row up by its code and stops at the first hit; -1 remains if there is none, which
    // the assertion catches before the row is used.
    for (int r = grid::FirstDataRow; r < first.rowCount() && row < 0; ++r)
        if (first.cell(grid::ColCode, r) == S("i9"))
            row = r;
    ASSERT_GE(row, 0);
    Tf_beoordelingsscherm w(*main);
    w.show();
    ASSERT_EQ(w.list.grid.cell(assess::Id, 2), S("onbekend"));
    DialogScript script;
    script.expectDialog<addressbook::Tf_murvelin_oa_toevoegen>(
        [](addressbook::Tf_murvelin_oa_toevoegen& add) {
            // As the form ends after storing the record.
            add.new_subcontractor_id = S("SUBN000001");
            add.accept();
        });
    w.gridDblClick(assess::Method, 2);
    EXPECT_TRUE(script.finished());
    grids.forEachGrid([&](const platform::StringGrid& g) {
        // Name, telephone and e-mail, each closed by a #, the last one included.
        EXPECT_EQ(g.cell(grid::ColAddressee, row), S("Piet Nieuw#0318123456#piet@nieuw.nl#"));
        // The unknown key is replaced by activity code, the letter i and the new id, joined
        // without separators.
        EXPECT_EQ(g.cell(grid::ColAddressKey, row), S("22.10.00iSUBN000001"));
    });
    // Several grids change, but the project is saved once.
    EXPECT_EQ(main->saves, 1);
}

// Gives an empty string when there is no rating row, so the table of answers can write "not
// stored" as "".
QString storedRating(Database& db) {
    platform::Query q(db);
    q << S("select `rating_int` from `murvelin_subcontractor_ratings_by_contractors` where "
           "`subcontractor_id`=\"5\"");
    q.open();
    return q.isEmpty() ? QString() : q.field(S("rating_int"));
}

// Opens the rating editor of Aalders's row (row 1) and types into it, as a
// user would; the editor stays open.
void typeRating(Tf_beoordelingsscherm& w, const QString& text) {
    platform::StringGridView& view = *w.gridView;
    view.setFocus();
    // The cell must be current before the keys arrive, as typing opens the editor of the current
    // cell.
    view.setCurrentIndex(view.model()->index(1, assess::Rating));
    QTest::keyClicks(&view, text);
}

// Every way out after a rating was typed, with every answer: what is stored
// and whether the screen stays. Unchanged, each way closes unasked.
TEST_F(AssessmentWindowTest, EveryWayOutAsksBeforeATypedRatingIsLost) {
    project();
    using platform::BoxButton;
    const std::map<QString, std::function<void(Tf_beoordelingsscherm&)>> paths = {
        {S("sluitvak"),
         [](Tf_beoordelingsscherm& w) {
             // The editor is still open here, as it is for the menu and the button. The typed 7
             // must be taken from it before the window can tell that something changed.
             w.close();
         }},
        {S("Escape"),
         [](Tf_beoordelingsscherm& w) {
             // Escape in the editor takes back that edit alone: the rating
             // is entered first.
             if (QWidget* editor = w.gridView->indexWidget(w.gridView->currentIndex())) {
                 QTest::keyClick(editor, Qt::Key_Return);
                 // Lets the editor close and hand over its value before Escape goes to the grid.
                 QApplication::processEvents();
             }
             QTest::keyClick(w.gridView, Qt::Key_Escape);
         }},
        {S("menu Scherm sluiten"),
         [](Tf_beoordelingsscherm& w) {
             actionWithText(w, S("Scherm sluiten"))->trigger();
         }},
        {S("knop scherm sluiten"),
         [](Tf_beoordelingsscherm& w) {
             w.menubutton_scherm_sluiten->trigger();
         }},
    };
    const struct {
        const char* typed; // empty: nothing changed
        BoxButton answer;  // None: no question
        bool stays;
        const char* stored;
    } answers[] = {
        {"", BoxButton::None, false, ""},
        {"7", BoxButton::Cancel, true, ""},
        {"7", BoxButton::No, false, ""},
        {"7", BoxButton::Yes, false, "7"},
    };
    // Four ways out times four cases, each with a new window on the same project.
    for (const auto& [path, leave] : paths)
        for (const auto& c : answers) {
            SCOPED_TRACE((path + S(" ") + S(c.typed) + S(" ") + QString::number(int(c.answer)))
                             .toStdString());
            // The Yes case leaves a 7 behind, which would otherwise be the starting value for the
            // next way out.
            db.db().execute(S("delete from `murvelin_subcontractor_ratings_by_contractors`"));
            Tf_beoordelingsscherm w(*main);
            w.show();
            QApplication::processEvents();
            if (*c.typed)
                typeRating(w, S(c.typed));
            DialogScript script;
            if (c.answer != BoxButton::None)
                script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), c.answer);
            leave(w);
            EXPECT_TRUE(script.finished());
            // Without a change there is no question, and back() on an empty list is undefined.
            if (!script.boxes().empty()) {
                EXPECT_EQ(script.boxes().back().defaultButton, BoxButton::Cancel);
            }
            EXPECT_EQ(w.isVisible(), c.stays);
            EXPECT_EQ(storedRating(db.db()), S(c.stored));
            // After Cancel the typed rating is in the grid but not in the database.
            if (c.stays) {
                EXPECT_EQ(w.list.grid.cell(assess::Rating, 1), S(c.typed));
            }
            if (c.answer == BoxButton::Yes) {
                EXPECT_EQ(w.result(), 1);
            }
        }
}

} // namespace
