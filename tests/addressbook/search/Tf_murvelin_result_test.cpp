/*
 * Runs the result sheet against a seeded test database. A test adds companies, open() searches for
 * them and builds the real window on the hits, and the test then reads the cells, pictures and
 * actions of the sheet or calls its commands. The tag given to open() is the mode: it decides
 * which columns show and whether hits go into a project, a template grid or a simulation. Rows 0
 * and 1 of the sheet are headings, so the first hit is in row 2. Dialogs are answered by a
 * DialogScript, which has to be set up before the call that opens them.
 */
#include "DialogScript.h"
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "SearchWindowFixture.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/search/u_murvelin_result.h"
#include "addressbook/u_murvelin_registered_subcontractor.h"
#include "addressbook/u_murvelin_unregistered_subcontractor.h"
#include "addressbook/u_oa_memo.h"
#include "addressbook/u_oa_statistieken.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

using namespace addressbook;
using testsupport::DialogScript;
using R = Tf_murvelin_result;

namespace {

class ResultSheetTest : public SearchWindowTest {
protected:
    // Runs the search without the search form. The word "Firma" is in the names of the seeded
    // companies, so a test gets as many hits as it added.
    std::vector<SearchHit> search() {
        SearchCriteria c;
        c.names = QStringList{QStringLiteral("Firma")};
        return SubcontractorSearch(db.db(), Own).run(c).hits;
    }
    // The search runs here, so companies, memos, quotes and an open project must be in place
    // before the call. The result goes into the member and not into a local, so the vector handed
    // to the sheet still exists after the return.
    std::unique_ptr<R> open(int tag, SearchCallers callers = {}) {
        hits = search();
        auto sheet = std::make_unique<R>(*main, tag, hits, callers, main->dialogParent());
        sheet->show();
        return sheet;
    }
    // A project with one work package, its row current.
    int openProject() {
        // Without this key and the grids below, mode 1 hides its enter command, as
        // WithoutAnOpenProjectNothingIsEntered shows.
        main->session().open_project_keyno = QStringLiteral("1");
        project::ProjectGrids& grids = main->project().tabgrids;
        grids.grid_aanmaken(QStringLiteral("tab 1"));
        // A second tab, so that a test can check that an entry lands in both grids and not just in
        // the current one.
        grids.grid_aanmaken(QStringLiteral("tab 2"));
        const int wp = testsupport::projectgrid::addWorkPackage(grids, QStringLiteral("21.11.11"),
                                                                QStringLiteral("Metselwerk"));
        // The enter commands work on the package of the current row, so the cursor has to be on
        // it.
        grids.setCurrentCell(project::layout::ColName, wp);
        return wp;
    }

    // Refilled by each open(); it belongs to the fixture because the sheet is built on it.
    std::vector<SearchHit> hits;
};

TEST_F(ResultSheetTest, FortyOneHitsMakeThreePages) {
    // 41 is two full pages of 20 and one hit more, the smallest number that gives a third page.
    addSubcontractors(41);
    auto sheet = open(7);
    EXPECT_EQ(sheet->pageCount(), 3);
    // Two heading rows and 20 hits.
    EXPECT_EQ(sheet->blad.rowCount(), 22);
    EXPECT_TRUE(sheet->volgende_pagina->isEnabled());
    sheet->laatste_pagina->trigger();
    EXPECT_EQ(sheet->page(), 3);
    EXPECT_EQ(sheet->menu_SpinEdit->value(), 3);
    // The last page has hit 41 only: 2 + 1 rows, with no blank rows left over from the full page
    // before it.
    EXPECT_EQ(sheet->blad.rowCount(), 3);
    EXPECT_EQ(sheet->blad.cell(R::ColName, 2), QStringLiteral("Firma 41"));
    sheet->volgende_pagina->trigger(); // stays on the last page
    EXPECT_EQ(sheet->page(), 3);
    // Setting the spin box turns the page as the actions do. Page 2 begins after the first 20
    // hits, so its row 2 holds hit 21.
    sheet->menu_SpinEdit->setValue(2);
    EXPECT_EQ(sheet->blad.cell(R::ColName, 2), QStringLiteral("Firma 21"));
}

TEST_F(ResultSheetTest, TwentyHitsMakeOnePageWithoutPageControls) {
    // Exactly one full page: the edge where a wrong rounding would add an empty second page.
    addSubcontractors(20);
    // The memo and the rating belong to F20, the last row of the page, so a fill loop that stops
    // one row early is noticed.
    db.db().execute(QStringLiteral(
        "INSERT INTO murvelin_onderaannemermemos VALUES ('OWN0000001','F20','memo')"));
    db.db().execute(QStringLiteral("INSERT INTO murvelin_subcontractor_ratings_by_contractors "
                                   "VALUES ('OWN0000001','F20',6,'2024-01-01')"));
    auto sheet = open(7);
    EXPECT_EQ(sheet->pageCount(), 1);
    for (QAction* a : {sheet->eerste_pagina, sheet->vorige_pagina, sheet->volgende_pagina,
                       sheet->laatste_pagina})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(sheet->menu_SpinEdit->isEnabled());
    EXPECT_FALSE(sheet->Scherm1->isEnabled());
    // The twentieth row like the others.
    EXPECT_EQ(sheet->blad.cell(R::ColRating, 21), QStringLiteral("6"));
    // Picture 26 is the memo picture; the hint on the same cell, checked at the end, gives the
    // text of the memo.
    EXPECT_EQ(sheet->blad.image(R::ColMemo, 21), 26);
    // A plain search: wider names, nothing to enter.
    EXPECT_EQ(sheet->blad.colWidth(R::ColCaption), 376);
    EXPECT_EQ(sheet->blad.colWidth(R::ColEnterWith), 0);
    // -1 stands for a cell without a picture.
    EXPECT_EQ(sheet->blad.image(R::ColEnterWith, 2), -1);
    EXPECT_FALSE(sheet->Invoeren1->menuAction()->isVisible());
    EXPECT_FALSE(sheet->menu_invoerbutton_met_koppeling->isVisible());
    EXPECT_EQ(sheet->bladView->hooks().hint(R::ColMemo, 21), QStringLiteral("memo"));
}

TEST_F(ResultSheetTest, ADoubleClickOnTheMemoPictureShowsTheCompanysOwnMemo) {
    addSubcontractors(2);
    // Two memos on the same company, one of the searching contractor and one of another. Only the
    // first may appear, and without the blanks around it.
    db.db().execute(QStringLiteral("INSERT INTO murvelin_onderaannemermemos VALUES "
                                   "('OWN0000001','F02','  belt altijd terug  '),"
                                   "('OTHER00001','F02','van een ander')"));
    auto sheet = open(7);
    // The row is looked up by id, so the test does not depend on which of the two hits comes
    // first.
    const int row = sheet->blad.cell(R::ColId, 2) == QStringLiteral("F02") ? 2 : 3;
    // The hits are in rows 2 and 3, which add up to 5: with the memo in row 2, the plain row is 5
    // - 2 = 3.
    const int plain = 5 - row;
    // The lookup above falls back to 3 without checking it, so the id is confirmed here before the
    // row is used.
    ASSERT_EQ(sheet->blad.cell(R::ColId, row), QStringLiteral("F02"));
    ASSERT_EQ(sheet->blad.image(R::ColMemo, row), 26);
    DialogScript script;
    // The lambda runs while the memo window is open, inside the double-click call further down,
    // and has to close the window for that call to return.
    script.expectDialog<Tf_oa_memo>([&](Tf_oa_memo& memo) {
        memo.show();
        EXPECT_EQ(memo.windowTitle(),
                  QStringLiteral("memo betreffende: ") + sheet->blad.cell(R::ColName, row));
        EXPECT_EQ(memo.Tag, 0);
        // The memo window remembers which row of the sheet it was opened from.
        EXPECT_EQ(memo.resultaatrij, row);
        EXPECT_EQ(memo.Memo1->toPlainText(), QStringLiteral("belt altijd terug"));
        memo.menubutton_sluiten->trigger();
    });
    // The hook of the view is called directly with column and row, which avoids working out mouse
    // positions.
    const auto& dblClick = sheet->bladView->hooks().doubleClick;
    dblClick(R::ColMemo, row, {});
    // A row without a memo picture, and the header, show nothing.
    dblClick(R::ColMemo, plain, {});
    // Row 1 is a heading row. One dialog is expected in total, and the double-click on the memo
    // row has already used it.
    dblClick(R::ColMemo, 1, {});
    EXPECT_TRUE(script.finished());
}

TEST_F(ResultSheetTest, ArrowKeysPassOverTheHiddenColumns) {
    addSubcontractors(1);
    // A case reads: in mode tag, the key pressed in column from leads to column to. Modes hide
    // different columns, so the same key differs: Right from 6 goes to 12 in mode 7 but to 10 in
    // mode 1.
    struct Case {
        int tag, from;
        Qt::Key key;
        int to;
    } cases[] = {
        {7, 6, Qt::Key_Left, 4},   {7, 4, Qt::Key_Right, 6},  {1, 6, Qt::Key_Right, 10},
        {1, 10, Qt::Key_Left, 6},  {4, 6, Qt::Key_Right, 10}, {4, 10, Qt::Key_Right, 12},
        {6, 12, Qt::Key_Left, 10}, {7, 6, Qt::Key_Right, 12}, {7, 12, Qt::Key_Left, 6},
    };
    for (const Case& c : cases) {
        // A new sheet for each case, because the mode is fixed when the sheet is built.
        auto sheet = open(c.tag);
        sheet->blad.setCurrentCell(c.from, 2);
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
        // The hook returns true when it has moved the cursor itself.
        EXPECT_TRUE(sheet->bladView->hooks().keyPress(&key, c.from, 2));
        EXPECT_EQ(sheet->blad.currentCol(), c.to) << c.tag << " " << c.from;
    }
}

TEST_F(ResultSheetTest, ContactListsStartOnTheMainPerson) {
    addSubcontractors(2);
    // Piet is the main person (contact_person '1') and has no contractor; Anna was added by the
    // searching contractor and is not the main person. Both belong in the list, but it starts on
    // Piet.
    db.db().execute(QStringLiteral(
        "INSERT INTO murvelin_personeelgegevens (person_id,subcontractor_id,contractor_id,name,"
        "telephone,email,contact_person) VALUES ('p1','F01',NULL,'Piet','06-1','piet@x.nl','1'),"
        "('p2','F01','OWN0000001','Anna','06-2','anna@x.nl','0')"));
    auto sheet = open(7);
    QComboBox* list = sheet->rowcombobox(2);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->currentText(), QStringLiteral("Piet"));
    // Piet, Anna and the entry for the department.
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(sheet->blad.cell(R::ColContactPhone, 2), QStringLiteral("06-1"));
    // Index 0 is the department. Choosing it must replace the name, phone and e-mail together,
    // otherwise the row would mix two contacts.
    sheet->contactChosen(2, 0);
    EXPECT_EQ(sheet->blad.cell(R::ColContact, 2), QStringLiteral("calculatie afdeling"));
    EXPECT_EQ(sheet->blad.cell(R::ColContactPhone, 2), QStringLiteral("030-1"));
    EXPECT_EQ(sheet->blad.cell(R::ColContactEmail, 2), QStringLiteral("f1@x.nl"));
    // Without persons: the department and no list.
    EXPECT_TRUE(sheet->rowcombobox(3)->isHidden());
    EXPECT_EQ(sheet->blad.cell(R::ColContact, 3), QStringLiteral("calculatie afdeling"));
}

TEST_F(ResultSheetTest, EachRowOpensItsRecordWindow) {
    addSubcontractors(4);
    // The expiry is counted from NOW(), so the pending registration is still running whenever the
    // test is run. F02 then gets the id of the searching contractor as its status, F03 that of
    // another one, and F04 keeps the seeded status.
    db.db().execute(QStringLiteral(
        "UPDATE murvelin_onderaannemers SET status='pending', registration_expires=NOW() + "
        "INTERVAL 1 DAY WHERE subcontractor_id='F01'"));
    db.db().execute(QStringLiteral(
        "UPDATE murvelin_onderaannemers SET status='OWN0000001' WHERE subcontractor_id='F02'"));
    db.db().execute(QStringLiteral(
        "UPDATE murvelin_onderaannemers SET status='OTHER00001' WHERE subcontractor_id='F03'"));
    auto sheet = open(7);
    // Registered first, then own, another's, nobody's.
    const QStringList kinds{"0", "22", "23", "1"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sheet->blad.cell(R::ColKind, 2 + i), kinds.at(i));
    // view tells which window class must open: the registered one when true, the unregistered one
    // when false. plainSave is compared for the unregistered window only, so its value in the view
    // cases has no effect.
    struct Case {
        int row;
        bool view;
        int tag;
        bool plainSave;
    } cases[] = {{2, true, 0, true}, {3, false, 1, false}, {4, true, 1, true}, {5, false, 0, true}};
    for (const Case& c : cases) {
        // The open command works on the selected row.
        sheet->selectRow(c.row);
        DialogScript script;
        const QString caption =
            QStringLiteral("bedrijfsgegevens van ") + sheet->blad.cell(R::ColName, c.row);
        if (c.view)
            script.expectDialog<Tf_murvelin_registered_subcontractor>(
                [&](Tf_murvelin_registered_subcontractor& w) {
                    EXPECT_EQ(w.Tag, c.tag) << c.row;
                    EXPECT_EQ(w.windowTitle(), caption);
                    w.reject();
                });
        else
            script.expectDialog<Tf_murvelin_unregistered_subcontractor>(
                [&](Tf_murvelin_unregistered_subcontractor& w) {
                    EXPECT_EQ(w.Tag, c.tag) << c.row;
                    // For the company of the contractor itself (row 3) the plain save is off,
                    // while for the row of nobody (row 5) it is on.
                    EXPECT_EQ(w.menubutton_opslaan->isEnabled(), c.plainSave) << c.row;
                    EXPECT_EQ(w.subcontractor_id_keuze, sheet->blad.cell(R::ColId, c.row));
                    // Closing with reject() ends the dialog without calling a save, so the next
                    // case still finds the rows as they were.
                    w.reject();
                });
        // Message boxes that come up besides the expected window are answered with Ok, so they do
        // not hold up the test.
        script.allowOtherBoxes(platform::BoxButton::Ok);
        sheet->oascherm_openen_menubuttonClick();
        EXPECT_TRUE(script.finished()) << c.row;
    }
}

// The past quotes a result page reads and the ones the statistics window
// counts are different records; mixing them up corrupted the heap as soon as a
// found subcontractor had quotes in the archive.
TEST_F(ResultSheetTest, ASubcontractorWithPastQuotesIsShownCountedAndSaved) {
    // The data file from the source tree is copied into the test folder under the same name, so
    // the record window works with real contents.
    QFile shipped(testsupport::sourcePath(QStringLiteral("src/addressbook/netnummers.dat")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    folder.write(QStringLiteral("netnummers.dat"), shipped.readAll());
    addSubcontractors(3);
    // With the contractor's own id as status, the record opens in the window that can be edited.
    // The website begins as oud.nl, so the query after the save can tell a stored change from the
    // old value.
    db.db().execute(QStringLiteral(
        "UPDATE murvelin_onderaannemers SET status='OWN0000001', location_adr1='Kade 1', "
        "location_zip='3511 AA', location_country='Nederland', contact_phone='030 - 123 45 67', "
        "website='oud.nl' WHERE subcontractor_id='F02'"));
    // Archive rows as a saved comparison writes them: enough of them that the
    // page's list grows more than once; one of another company.
    QStringList rows;
    // The first arg() fills %1, the sequence number, and the second fills %2, the month. Round 1
    // gives '1' and 2024-01-15, round 9 gives '-3' and 2024-09-15. The month has a fixed 0 before
    // it, so the loop cannot go past 9.
    for (int i = 1; i <= 9; ++i)
        rows << QStringLiteral("('OWN0000001','F02','12','21.11.11','%1','Firma 02','1000','0',"
                               "'0','','','','2024-0%2-15')")
                    .arg(i == 9 ? -3 : i)
                    .arg(i);
    // F03 has one quote for the searching contractor, but the quote for F01 belongs to another
    // company and must not give F01 a statistics picture.
    rows << QStringLiteral("('OWN0000001','F03','7','22.22.22','1','Firma 03','5','','','','','',"
                           "'2023-11-30')")
         << QStringLiteral("('OTHER00001','F01','8','21.11.11','1','Firma 01','5','','','','','',"
                           "'2024-01-01')");
    db.db().execute(
        QStringLiteral("INSERT INTO `oa_data` (`aan_id`,`oa_id`,`project_id`,`act_kode`,`volgno`,"
                       "`naam`,`bedrag`,`verschil€`,`verschilp`,`oap`,`epp`,`kpp`,`datum`) "
                       "VALUES ") +
        rows.join(u','));

    auto sheet = open(7);
    // Stays -1 when F02 is not on the page, and the assertion after the loop then stops the test
    // before the row is used.
    int row = -1;
    for (int r = 2; r < sheet->blad.rowCount(); ++r)
        if (sheet->blad.cell(R::ColId, r) == QStringLiteral("F02"))
            row = r;
    ASSERT_GE(row, 2);
    for (int r = 2; r < sheet->blad.rowCount(); ++r) {
        // F02 and F03 have quotes of the contractor's own, F01 has not.
        const bool quoted = sheet->blad.cell(R::ColId, r) != QStringLiteral("F01");
        EXPECT_EQ(sheet->blad.image(R::ColStatistics, r) >= 0, quoted) << r;
    }

    {
        DialogScript script;
        script.expectDialog<Tf_oa_statistieken>([&](Tf_oa_statistieken& view) {
            // This grid has no heading row: the nine quotes of F02 fill rows 0 to 8, and those of
            // F01 and F03 stay out.
            ASSERT_EQ(view.datagrid.rowCount(), 9);
            EXPECT_EQ(view.datagrid.cell(0, 0), QStringLiteral("1"));
            // The stored 2024-01-15 is shown with the day first and without leading zeros.
            EXPECT_EQ(view.datagrid.cell(1, 0), QStringLiteral("15-1-2024"));
            // The negative sequence number keeps its sign and its place as the ninth quote.
            EXPECT_EQ(view.datagrid.cell(0, 8), QStringLiteral("-3"));
            EXPECT_EQ(view.datagrid.cell(1, 8), QStringLiteral("15-9-2024"));
            view.reject();
        });
        sheet->bladView->hooks().doubleClick(R::ColStatistics, row, {});
        EXPECT_TRUE(script.finished());
    }

    // The found record opens, takes a new website and is saved; the page is
    // read again after the save.
    sheet->selectRow(row);
    {
        DialogScript script;
        script.expectDialog<Tf_murvelin_unregistered_subcontractor>(
            [&](Tf_murvelin_unregistered_subcontractor& w) {
                CompanyDataPanel& p = *w.panel;
                // A read-only QLineEdit ignores typed keys, so the lock is lifted first. The place
                // is typed and confirmed with Return instead of set with setText(), so that it
                // goes through the key handling of the field.
                for (QLineEdit* place : {p.Edit33, p.Edit43}) {
                    place->clear();
                    place->setReadOnly(false);
                    QTest::keyClicks(place, QStringLiteral("Utrecht"));
                    QTest::keyClick(place, Qt::Key_Return);
                }
                p.Edit53->setText(QStringLiteral("nieuw.nl"));
                w.opslaan_met_vergrendeling_menubuttonClick();
                // Result 1 tells that the save went through and closed the window.
                EXPECT_EQ(w.result(), 1);
            });
        sheet->oascherm_openen_menubuttonClick();
        EXPECT_TRUE(script.finished());
    }
    // Read straight from the database, because the cells of the sheet would not prove that the
    // value was stored.
    platform::Query stored(db.db());
    stored << QStringLiteral(
        "select `website` from `murvelin_onderaannemers` where `subcontractor_id`='F02'");
    stored.open();
    EXPECT_EQ(stored.field(QStringLiteral("website")), QStringLiteral("nieuw.nl"));
    EXPECT_GE(sheet->blad.image(R::ColStatistics, row), 0);

    // Closing the result screen frees the page's list.
    sheet->close();
    // The sheet is destroyed here, while the database and the main window of the fixture still
    // exist.
    sheet.reset();
}

TEST_F(ResultSheetTest, EntersIntoTheCurrentWorkPackage) {
    addSubcontractors(3);
    const int wp = openProject();
    project::ProjectGrids& grids = main->project().tabgrids;
    // Firma 02 is there already, entered without attachments (no address key).
    const int existing = grids.insertSubcontractorRow(
        wp, {{project::layout::ColCode, QStringLiteral("eF02")},
             {project::layout::ColName, QStringLiteral("      Firma 02 - Utrecht")}});
    // The cursor is put on the package again after the insert, since the enter commands start from
    // the current row.
    grids.setCurrentCell(project::layout::ColName, wp);
    // The attachments and the template must be set before open(), as the sheet is checked for them
    // as soon as it shows.
    main->withAttachments = QStringList{" ?", "aanvraag met", "prijsvraag.txt"};
    main->projectTemplate = QStringLiteral("aanvraag met");
    auto sheet = open(1);
    EXPECT_TRUE(sheet->menu_invoerbutton_met_koppeling->isVisible());
    EXPECT_EQ(sheet->blad.image(R::ColEnterWith, 2), 45);
    EXPECT_EQ(sheet->blad.image(R::ColEnterWithout, 2), 1);
    // Entered without attachments, so without its address key: not marked;
    // the package itself refuses a second entry (below).
    EXPECT_EQ(sheet->blad.cell(R::ColEntered, 3), QString());
    // The project's template is chosen for the rows "met bijlagen".
    EXPECT_EQ(sheet->ComboBox21->currentText(), QStringLiteral("aanvraag met"));
    sheet->selectRow(2);
    sheet->menu_invoerbutton_met_koppelingClick();
    // After the package's last row.
    const int sub = existing + 1;
    // Entering writes to the grids of both tabs. The company gets a row of its own, and its
    // attachment follows in the row below, with the company code behind "abo".
    for (const platform::StringGrid* grid : grids.grids()) {
        EXPECT_EQ(grid->cell(project::layout::ColCode, existing), QStringLiteral("eF02"));
        EXPECT_EQ(grid->cell(project::layout::ColCode, sub), QStringLiteral("eF01"));
        EXPECT_EQ(grid->cell(project::layout::ColCode, sub + 1), QStringLiteral("aboeF01"));
        // Name, phone and e-mail of the contact in one cell, each closed by a #.
        EXPECT_EQ(grid->cell(project::layout::ColAddressee, sub),
                  QStringLiteral("calculatie afdeling#030-1#f1@x.nl#"));
        EXPECT_EQ(grid->cell(project::layout::ColName, sub + 1),
                  QString(15, u' ') + QStringLiteral("aanvraag met"));
    }
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));
    // After the entry the row is marked and its enter picture disappears, so it no longer invites
    // a second one.
    EXPECT_EQ(sheet->blad.cell(R::ColEntered, 2), QStringLiteral("x"));
    EXPECT_EQ(sheet->blad.image(R::ColEnterWith, 2), -1);
    {
        DialogScript script;
        // The same row again: the command answers with a message and adds nothing.
        script.expectInfo(QStringLiteral("Firma 01 is al opgenomen in deze activiteit"));
        sheet->menu_invoerbutton_met_koppelingClick();
    }
    sheet->selectRow(3);
    {
        DialogScript script;
        // Row 3 has no mark on the sheet, so here the refusal rests on the rows of the package.
        script.expectInfo(QStringLiteral("Firma 02 is al geselecteerd voor deze activiteit"));
        sheet->menu_invoerbutton_zonder_koppelingClick();
    }
    // The row after the attachment is still empty, so neither refused command left anything
    // behind.
    EXPECT_EQ(grids.first().cell(project::layout::ColCode, sub + 2), QString());
}

// Every picture a cell of the sheet carries is drawn, in every mode; the
// enter cells show the pictures of the commands their double-click runs.
TEST_F(ResultSheetTest, EveryCellShowsItsPicture) {
    addSubcontractors(2);
    openProject();
    // Declared before the sheets, because the callers keep a pointer to it.
    platform::StringGrid oagrid(4, 2);
    SearchCallers templates;
    templates.templateGrid = &oagrid;
    SearchCallers simulation;
    simulation.simulation = [](const SimulationSubcontractor&) {
    };
    // QIcon has no comparison of its own, so both are drawn at 16 pixels and the images compared.
    // A null icon counts as different, otherwise two absent pictures would pass as equal.
    const auto same = [](const QIcon& a, const QIcon& b) {
        return !a.isNull() && a.pixmap(16).toImage() == b.pixmap(16).toImage();
    };
    for (const auto& [tag, callers] :
         {std::pair{1, SearchCallers{}}, std::pair{4, templates}, std::pair{6, simulation}}) {
        auto sheet = open(tag, callers);
        const QList<QIcon>& drawn = sheet->bladView->images();
        int pictures = 0;
        // Starts at row 0, so pictures in the headings are checked as well.
        for (int row = 0; row < sheet->blad.rowCount(); ++row)
            for (int col = 0; col < sheet->blad.colCount(); ++col) {
                const int picture = sheet->blad.image(col, row);
                if (picture < 0)
                    continue;
                ++pictures;
                // value() returns an empty icon for a number outside the list, so a picture number
                // that is too high fails here with its position.
                EXPECT_FALSE(drawn.value(picture).isNull())
                    << "mode " << tag << ": picture " << picture << " in (" << col << ',' << row
                    << ')';
            }
        // Without this check a sheet that sets no pictures at all would pass.
        EXPECT_GT(pictures, 0) << "mode " << tag;
        if (tag == 1) {
            EXPECT_TRUE(same(drawn.value(sheet->blad.image(R::ColEnterWith, 2)),
                             sheet->menu_invoerbutton_met_koppeling->icon()));
            EXPECT_TRUE(same(drawn.value(sheet->blad.image(R::ColEnterWithout, 2)),
                             sheet->menu_invoerbutton_zonder_koppeling->icon()));
        }
    }
}

TEST_F(ResultSheetTest, WithoutAnOpenProjectNothingIsEntered) {
    addSubcontractors(1);
    auto sheet = open(1);
    EXPECT_FALSE(sheet->menu_invoerbutton_met_koppeling->isVisible());
    EXPECT_FALSE(sheet->menu_invoerbutton_met_koppeling->isEnabled());
    // The command is called although its button is not offered, to show that the command itself
    // does nothing without a project.
    sheet->menu_invoerbutton_zonder_koppelingClick();
    EXPECT_TRUE(sheet->blad.cell(R::ColEntered, 2).isEmpty());
}

TEST_F(ResultSheetTest, FillsATemplateGrid) {
    addSubcontractors(2);
    // One heading row and one blank row. The first entry must fill the blank row instead of adding
    // one, so two entries give three rows, not four.
    platform::StringGrid oagrid(4, 2);
    oagrid.setRowHeight(1, 0); // hidden while the package has no subcontractor
    oagrid.setCell(0, 0, QStringLiteral("id"));
    SearchCallers callers;
    callers.templateGrid = &oagrid;
    auto sheet = open(4, callers);
    EXPECT_EQ(sheet->blad.cell(R::ColEnterWith, 0), QStringLiteral("iv"));
    // In this mode the single enter column carries picture 1; the column for entering without
    // attachments has width 0.
    EXPECT_EQ(sheet->blad.image(R::ColEnterWith, 2), 1);
    EXPECT_EQ(sheet->blad.colWidth(R::ColEnterWithout), 0);
    sheet->selectRow(2);
    sheet->invoerenin_projectonderlegger_menubuttonClick();
    sheet->selectRow(3);
    sheet->invoerenin_projectonderlegger_menubuttonClick();
    EXPECT_EQ(oagrid.rowCount(), 3);
    // The first entry also makes the hidden row visible.
    EXPECT_GT(oagrid.rowHeight(1), 0);
    EXPECT_EQ(oagrid.cell(0, 1), QStringLiteral("F01"));
    EXPECT_EQ(oagrid.cell(2, 1), QStringLiteral("Firma 01"));
    EXPECT_EQ(oagrid.cell(3, 1), QStringLiteral("Utrecht"));
    EXPECT_EQ(oagrid.cell(0, 2), QStringLiteral("F02"));
    EXPECT_EQ(sheet->blad.cell(R::ColEntered, 3), QStringLiteral("x"));
    DialogScript script;
    // F02 is still selected, so the third call tries to link it again. It gets the message, and
    // the grid stays at three rows.
    script.expectInfo(QStringLiteral("Firma 02 is al gekoppeld"));
    sheet->invoerenin_projectonderlegger_menubuttonClick();
    EXPECT_EQ(oagrid.rowCount(), 3);
}

TEST_F(ResultSheetTest, HandsASubcontractorToTheSimulation) {
    addSubcontractors(1);
    db.db().execute(QStringLiteral("UPDATE murvelin_onderaannemers SET location_adr1='Kade 1', "
                                   "location_zip='3511 AA' WHERE subcontractor_id='F01'"));
    // Filled by the callback through a reference, so it must outlive the sheet.
    SimulationSubcontractor got;
    SearchCallers callers;
    callers.simulation = [&](const SimulationSubcontractor& s) {
        got = s;
    };
    auto sheet = open(6, callers);
    EXPECT_EQ(sheet->blad.image(R::ColEnterWith, 2), 28);
    sheet->selectRow(2);
    sheet->internet_oa_menubuttonClick();
    EXPECT_EQ(got.name, QStringLiteral("Firma 01"));
    EXPECT_EQ(got.street, QStringLiteral("Kade 1"));
    EXPECT_EQ(got.postcode, QStringLiteral("3511 AA"));
    // F01 has no persons, so the department is handed over as the contact.
    EXPECT_EQ(got.contactName, QStringLiteral("calculatie afdeling"));
    EXPECT_EQ(got.contactEmail, QStringLiteral("f1@x.nl"));
    EXPECT_EQ(got.display, QStringLiteral("Firma 01 - Utrecht"));
    // Handing over a company also closes the sheet, with result 1.
    EXPECT_EQ(sheet->result(), 1);
}

} // namespace
