/*
 * Tests the windows that show a subcontractor's memo, company data and portal entry, and the step
 * that takes a portal subcontractor into the address book. A test sets a window's key fields and
 * then calls FormActivate, which fills the widgets from the database; the fake main window's
 * session supplies the logged-in company and the open project. Taking a subcontractor in runs an
 * add dialog, writes the new id into the project grids and saves the project once. The dialog
 * script must therefore be ready before opnemenClick is called.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "GridInvariants.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/ContactList.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "addressbook/u_oa_e.h"
#include "addressbook/u_oa_i.h"
#include "addressbook/u_oa_memo.h"
#include "platform/Database.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace addressbook;
using namespace project::layout;
using namespace testsupport::projectgrid;
using platform::Database;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::gridsAreConsistent;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

// Must equal the company id written out in the memo insert below, or the company's own memo would
// not be found.
const QString Own = S("DEMO000001");

class SideViewTest : public testing::Test {
protected:
    void SetUp() override {
        QFile shipped(testsupport::sourcePath(S("src/addressbook/netnummers.dat")));
        // A fatal failure in SetUp keeps the test body from running, so a source file that cannot
        // be opened is reported here and not as a puzzling failure later.
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        folder.write(S("netnummers.dat"), shipped.readAll());
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = Own;
        main->session().open_project_keyno = S("42");
        // The contact name is two blanks on purpose: it counts as no name and is shown as
        // "onbekend", while the telephone and e-mail of the same record are used.
        db.db().execute(
            S("insert into `murvelin_onderaannemers` (`subcontractor_id`,`onderaannemer`,"
              "`location_adr1`,`location_zip`,`location_city`,`contact_name`,`contact_phone`,"
              "`contact_email`) values ('SUBA000001','A Dak','Kade 4','1011 AB','Amsterdam','  ',"
              "'020-1111111','info@a.nl')"));
        // Two companies have a memo on the same subcontractor, and the own one has blanks and a
        // line break around it. One read thus tests both the choice by company and the trimming.
        db.db().execute(S("insert into `murvelin_onderaannemermemos` values "
                          "('DEMO000001','SUBA000001','  eigen memo\n'),"
                          "('ANDER00001','SUBA000001','geheim')"));
    }

    TestDatabase db{TestDatabase::Seed::Yes};
    ProgramFolder folder;
    // Declared last so that it is destroyed first, while the folder and database it was given
    // still exist.
    std::unique_ptr<FakeMainWindow> main;
};

TEST_F(SideViewTest, TheMemoViewReadsTheCompanysOwnMemoOnlyWithTagZero) {
    Tf_oa_memo memo(*main);
    memo.oa_id = S("SUBA000001");
    memo.FormActivate();
    EXPECT_EQ(memo.Memo1->toPlainText(), S("eigen memo"));
    EXPECT_TRUE(memo.Memo1->isReadOnly());

    Tf_oa_memo given(*main);
    // With a Tag of 1 FormActivate leaves Memo1 alone, although the database holds a memo for this
    // very id.
    given.Tag = 1;
    given.oa_id = S("SUBA000001");
    given.Memo1->setPlainText(S("van de aanroeper"));
    given.FormActivate();
    EXPECT_EQ(given.Memo1->toPlainText(), S("van de aanroeper"));

    Tf_oa_memo none(*main);
    // The quotes belong to the id and are compared as plain text, so no record matches and the
    // memo stays empty.
    none.oa_id = S("x' or '1'='1");
    none.FormActivate();
    EXPECT_EQ(none.Memo1->toPlainText(), QString());
}

TEST_F(SideViewTest, TheCompanyViewShowsTheGivenContactOrTheRecordsOwn) {
    struct Case {
        QString contact;
        QStringList shown;
    };
    // The contact text is name, telephone and e-mail, each ended by '#'. Without a '#' the whole
    // text is the name and the other two stay empty; the record's own contact is used only when
    // the text is empty.
    const Case cases[] = {
        {S("Piet#06-1#piet@a.nl#"), {S("Piet"), S("06-1"), S("piet@a.nl")}},
        {QString(), {S("onbekend"), S("020-1111111"), S("info@a.nl")}},
        {S("Alleen naam"), {S("Alleen naam"), QString(), QString()}},
    };
    for (const Case& c : cases) {
        // A new window for each case, so no field can keep text from the case before.
        Tf_oa_e view(*main);
        view.gekozen_oa_id = S("SUBA000001");
        view.contacttekst = c.contact;
        view.FormActivate();
        EXPECT_EQ(view.windowTitle(), S("gegevens van onderaannemer"));
        EXPECT_EQ(view.Edit1->text(), S("A Dak"));
        EXPECT_EQ(view.Edit2->text(), S("Kade 4"));
        EXPECT_EQ(view.Edit3->text(), S("1011 AB"));
        EXPECT_EQ(view.Edit4->text(), S("Amsterdam"));
        EXPECT_EQ((QStringList{view.Edit5->text(), view.Edit6->text(), view.Edit7->text()}),
                  c.shown);
        EXPECT_TRUE(view.Edit1->isReadOnly());
    }
}

// A project of two tabs: grondwerk with the portal row i7 and an
// address-book row e5 of the same text, riolering with another portal row
// i9 of that text, and a third portal row of another subcontractor.
class PortalViewTest : public SideViewTest {
protected:
    void SetUp() override {
        // Has to come first: it creates main, which the next line uses.
        SideViewTest::SetUp();
        project::ProjectGrids& grids = main->project().tabgrids;
        grids.grid_aanmaken(S("bestek"));
        grids.grid_aanmaken(S("tekeningen"));
        grondwerk = addWorkPackage(grids, S("11.10.00"), S("grondwerk"));
        riolering = addWorkPackage(grids, S("12.10.00"), S("buitenriolering"));
        web = addSubcontractor(grids, grondwerk, S("i7"), S("Web BV - Amsterdam"));
        // Unknown as address key marks a portal row that is not linked to the address book; taking
        // the subcontractor in replaces it.
        grids.setCell(ColAddressKey, web, Unknown);
        const int sameName = addSubcontractor(grids, grondwerk, S("e5"), S("Web BV - Amsterdam"));
        // This row has the same text as the portal row but a key of its own, kept to prove later
        // that it is left alone.
        addressBookKey = grids.first().cell(ColAddressKey, sameName);
        // The two rows inserted under grondwerk pushed this work package down, so the row number
        // from addWorkPackage no longer holds. Rows inserted below it from here on do not move
        // web.
        riolering = grondwerk + 3;
        webAgain = addSubcontractor(grids, riolering, S("i9"), S("Web BV - Amsterdam"));
        grids.setCell(ColAddressKey, webAgain, Unknown);
        other = addSubcontractor(grids, riolering, S("i11"), S("Ander BV - Ede"));
        grids.setCell(ColAddressKey, other, Unknown);
        grids.setCurrentCell(ColName, web);
        // Row 7 belongs to the open project 42 and takes its act_id from the grid, so the view can
        // find it. Row 8 belongs to project 43 and must not be shown. In the request text '~'
        // takes the place of a backslash.
        db.db().execute(
            S("insert into `plivtor_internet_quotations` (`keyveld`,`project_keyno`,`act_id`,"
              "`subcontractor_name`,`street`,`zip_code`,`city`,`contact_person_name`,"
              "`contact_person_telephone`,`contact_person_email`,`download_date`,`invoice`) "
              "values (7,42,") +
            Database::quote(grids.first().cell(ColGroup, grondwerk)) +
            S(",'Web BV','Dam 1','1012 JS','Amsterdam',' Jan Web ','0201234567','jan@web.nl',"
              "'1-3-2024','{~rtf1~ansi Graag een prijs voor C:~~werk ~b nu~b0 .~par}'),"
              "(8,43,1,'Ander project','','','','','','','','')"));
    }

    // Sets both keys before FormActivate, which looks the portal row up by them.
    std::unique_ptr<Tf_oa_i> open() {
        auto view = std::make_unique<Tf_oa_i>(*main);
        view->gekozen_act_id = main->project().tabgrids.first().cell(ColGroup, grondwerk);
        view->gekozen_keyveld = S("7");
        view->FormActivate();
        return view;
    }

    int grondwerk = -1, riolering = -1, web = -1, webAgain = -1, other = -1;
    QString addressBookKey;
};

TEST_F(PortalViewTest, ShowsThePortalRowWithTheRequestTextsBackslashes) {
    auto view = open();
    EXPECT_EQ(view->windowTitle(), S("gegevens van onderaannemer Web BV"));
    EXPECT_EQ(view->Edit1->text(), S("Web BV"));
    EXPECT_EQ(view->Edit4->text(), S("Amsterdam"));
    // The view shows the name with its blanks, as stored; the add dialog receives it trimmed.
    EXPECT_EQ(view->Edit5->text(), S(" Jan Web "));
    EXPECT_EQ(view->Edit8->text(), S("1-3-2024"));
    // Each '~' becomes one backslash, so "~~" becomes two, which is how RTF writes a literal
    // backslash.
    EXPECT_EQ(view->aanvraag, S("{\\rtf1\\ansi Graag een prijs voor C:\\\\werk \\b nu\\b0 .\\par}"));
    view->PageControl1->setCurrentIndex(1);
    // Traced: the doubled backslash is shown as one, \b and \b0 only switch bold, and the blank
    // after each ends the control word. That leaves "C:\werk nu.".
    EXPECT_EQ(view->RichEdit1->toPlainText().trimmed(), S("Graag een prijs voor C:\\werk nu."));
    EXPECT_TRUE(view->menubutton_opnemen->isVisible());
    EXPECT_TRUE(view->Opnemen1->isEnabled());

    // Another project's row is not shown; a linked row offers no take-over.
    main->project().tabgrids.setCell(ColAddressKey, web, S("11.10.00iSUBA000001"));
    // The key just set is the work package code, 'i' and the subcontractor id, the same form that
    // taking a subcontractor in writes.
    Tf_oa_i linked(*main);
    linked.gekozen_act_id = S("1");
    linked.gekozen_keyveld = S("8");
    linked.FormActivate();
    EXPECT_EQ(linked.Edit1->text(), QString());
    EXPECT_FALSE(linked.menubutton_opnemen->isVisible());
    EXPECT_FALSE(linked.Opnemen1->isEnabled());
}

TEST_F(PortalViewTest, TakingTheSubcontractorInLinksItsRowsInEveryGridAndSaves) {
    auto view = open();
    QString newId;
    DialogScript script;
    // Runs while opnemenClick has the dialog open. It stores the id in newId by reference, so the
    // id is known once that call returns.
    script.expectDialog<Tf_murvelin_oa_toevoegen>([&](Tf_murvelin_oa_toevoegen& add) {
        CompanyDataPanel& p = *add.panel;
        EXPECT_EQ(p.Edit1->text(), S("Web BV"));
        // Only the work package the view was opened from is filled in, though Web BV also has a
        // row under buitenriolering.
        ASSERT_EQ(p.ListBox5->count(), 1);
        EXPECT_EQ(p.ListBox5->item(0)->text(), S("11.10.00"));
        EXPECT_EQ(p.ListBox11->item(0)->text(), S("grondwerk"));
        EXPECT_EQ(p.Edit31->text(), S("Dam 1"));
        EXPECT_EQ(p.Edit32->text(), S("1012 JS"));
        EXPECT_EQ(p.Edit33->text(), S("Amsterdam"));
        EXPECT_EQ(p.Edit52->text(), S("jan@web.nl"));
        ASSERT_EQ(add.contactList().size(), 1);
        EXPECT_EQ(add.contactList().at(0).name, S("Jan Web"));
        // The portal row was stored without a function for its contact, so this one is filled in.
        EXPECT_EQ(add.contactList().at(0).function, S("onbekend"));
        // A Dutch place typed, not taken from the list, is refused first.
        add.menubutton_opslaanClick();
        // Still 0: the refused save has not ended the dialog, and the same window can be corrected
        // and saved again.
        EXPECT_EQ(add.result(), 0);
        // Typed keys are added to what the field holds, so it is emptied first. Real key events
        // are needed, because the same text filled in beforehand was refused.
        p.Edit33->clear();
        QTest::keyClicks(p.Edit33, S("Amsterdam"));
        QTest::keyClick(p.Edit33, Qt::Key_Return);
        p.adresgegevens_kopieren_buttonClick();
        add.menubutton_opslaanClick();
        newId = add.new_subcontractor_id;
    });
    script.answer(platform::BoxButton::Ok);
    // No lookup address is configured here: the place's coordinates stand in.
    script.expectInfo(S("Het exacte adres is niet gevonden; de onderaannemer krijgt de "
                        "coördinaten van de plaats Amsterdam."));
    view->opnemenClick();
    // Fatal, because with an empty id the key checks below would compare against a bare
    // "11.10.00i".
    ASSERT_EQ(newId.size(), 10);

    project::ProjectGrids& grids = main->project().tabgrids;
    // Portal rows with the same text are linked, each under the code of its own work package. The
    // portal row of another name keeps Unknown, and the address-book row at web + 1 keeps its key
    // although its text is the same.
    grids.forEachGrid([&](const platform::StringGrid& grid) {
        EXPECT_EQ(grid.cell(ColAddressKey, web), S("11.10.00i") + newId);
        EXPECT_EQ(grid.cell(ColAddressKey, webAgain), S("12.10.00i") + newId);
        EXPECT_EQ(grid.cell(ColAddressKey, other), Unknown);
        EXPECT_EQ(grid.cell(ColAddressKey, web + 1), addressBookKey);
    });
    // Two rows were linked but the project is saved once, not once per row.
    EXPECT_EQ(main->saves, 1);
    EXPECT_FALSE(view->menubutton_opnemen->isVisible());
    EXPECT_TRUE(gridsAreConsistent(grids));

    // Stores and reloads the grids as a saved project would be, to show that the new keys survive
    // the text format.
    const QString stored = project::serialiseProjectGrids(project::gridsForSaving(grids));
    project::ProjectGrids reopened{FullHd};
    project::loadStoredGrids(reopened, project::parseProjectGrids(stored));
    // Covers the two tabs made in SetUp and compares the fixed columns from the first data row
    // down.
    for (int g = 0; g < 2; ++g)
        for (int row = FirstDataRow; row < grids.grid(g).rowCount(); ++row)
            for (int col = 0; col < FixedCols; ++col)
                EXPECT_EQ(reopened.grid(g).cell(col, row), grids.grid(g).cell(col, row));
}

TEST_F(PortalViewTest, ClosingTheAddWindowLinksNothing) {
    auto view = open();
    DialogScript script;
    // The dialog is closed with this result and nothing is saved in it, so there is no new id to
    // link.
    script.expectDialogResult(2);
    view->opnemenClick();
    // Without this check, a click that opened no dialog at all would pass the two checks below as
    // well.
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(main->project().tabgrids.first().cell(ColAddressKey, web), Unknown);
    EXPECT_EQ(main->saves, 0);
}

} // namespace
