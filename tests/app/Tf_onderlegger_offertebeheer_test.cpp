/*
 * Drives the window for project templates as a user would, by keys, clicks and menu items, against
 * a test database. Boxes and modal dialogs hold up the call that raises them, so their answers and
 * callbacks are queued in a DialogScript before the click. The outcome is read from the window's
 * widgets and result(), from its draft() and from the stored row, fetched with a separate query.
 * Two golden strings fix the stored text and serve both as expected output and as input for tests
 * that open a template. The last test goes through the main window, from an open project to a
 * template to a new project.
 */
#include "DialogScript.h"
#include "DropReplyProxy.h"
#include "FakeMainWindow.h"
#include "MainWindowFixture.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "WaysOut.h"

#include "addressbook/search/u_murvelin_result.h"
#include "addressbook/search/u_murvelin_searchform.h"
#include "app/AddressBookCommands.h"
#include "app/MainMenu.h"
#include "app/u_offertebeheer_onderlegger.h"
#include "app/u_onderlegger_offertebeheer.h"
#include "app/u_onderlegger_tabnaam.h"
#include "app/u_projectinfo.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "widgets/ImageList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using app::Tf_offertebeheer_onderlegger;
using app::Tf_onderlegger_offertebeheer;
using app::Tf_onderlegger_tabnaam;
using platform::BoxButton;
using platform::Database;
using testsupport::DialogScript;
namespace F = project::template_field;

namespace {

// One line per tab: the label shown in the list, then 0 when the attachments are sent one by one
// or 1 when the tab goes as one file, then the bare tab name. Every line, the last too, ends in CR
// LF.
const char* const kGoldenTabs = "bestek (iedere bijlage apart versturen)~0~bestek\r\n"
                                "tekeningen (tab als één bestand versturen)~1~tekeningen\r\n";
// Each line has ten fields between nine '~' signs. A work package carries "akt", its code and
// description, then the tab it marks or, one field further, "t" for all tabs. A subcontractor row
// carries name, city, "oa" and id, and repeats the code and description of its package, so a
// change to a package has to reach its subcontractor rows as well.
const char* const kGoldenGrid =
    "22.10.00 - metselwerk (hele pagina markering)~~~akt~~22.10.00~metselwerk~bestek~~\r\n"
    "~Metselbedrijf Jansen~Utrecht~oa~MJ00000001~22.10.00~metselwerk~~~\r\n"
    "24.10.00 - ruwbouwtimmerwerk( alle pagina's markering)~~~akt~~24.10.00~ruwbouwtimmerwerk~~t~"
    "\r\n";

// The template window over a stand-in for the main window, its search for
// subcontractors the real address-book search in template mode.
class TemplateWindowTest : public testing::Test {
protected:
    TemplateWindowTest() {
        // The same id as in stored() and insertTemplate(); with another one the window and these
        // helpers would look at different contractors' templates.
        main.session().login_contractor_id = S("DEMO000001");
        // These become the choices of ComboBox1 in this order: index 0 is " ?", which counts as
        // nothing chosen, 1 is aanvraag.txt and 2 is offerte.txt.
        main.withAttachments = {S(" ?"), S("aanvraag.txt"), S("offerte.txt")};
        testDb.db().execute(
            S("insert into murvelin_onderaannemers (subcontractor_id, onderaannemer, "
              "location_city, contact_phone, contact_email, location_lat, location_lng) values "
              "('MJ00000001', 'Metselbedrijf Jansen', 'Utrecht', '030-1', 'mj@x.nl', '52.09', "
              "'5.12')"));
        testDb.db().execute(S("insert into murvelin_subcontractor_profession_code values "
                              "('MJ00000001', '22.10.00')"));
    }

    // The returned function keeps the fixture's this and is handed to windows and dialogs, so it
    // must not be called after the fixture is gone. It passes the dialog's own grid by pointer,
    // which lets the search write the chosen subcontractor straight into it. The 4 turns up as the
    // Tag of the search form.
    app::TemplateSubcontractorSearch search() {
        return
            [this](platform::StringGrid& oagrid, const QString& code, const QString& description) {
                addressbook::SearchCallers callers;
                callers.templateGrid = &oagrid;
                callers.templateCode = code;
                callers.templateActivity = description;
                commands.oa_toevoegen(4, std::move(callers));
            };
    }

    // show() returns at once where exec() would block, so a test can work the window step by step
    // and read result() in between: 0 as long as nothing was saved or deleted, 1 after a save or
    // delete that succeeded.
    std::unique_ptr<Tf_onderlegger_offertebeheer> open() {
        auto w = std::make_unique<Tf_onderlegger_offertebeheer>(main, search());
        w->show();
        return w;
    }

    // Reads through testDb and not through the window. "<geen>" means that no row has this name,
    // so a missing template can be told from one with an empty column. With more than one match
    // the first row's field is returned.
    QString stored(const char* name, const char* column) {
        platform::Query q(testDb.db());
        q << S("select * from projectonderleggers where contractor_id='DEMO000001' and naam=") +
                 Database::quote(S(name));
        q.open();
        return q.isEmpty() ? S("<geen>") : q.field(S(column));
    }

    // Puts a row in the table without the window's checks, so a test can also start from data that
    // the window refuses to save, such as the e-mail template "weg.txt". Callers run it before
    // they open the window, so that its menu can list the row.
    void insertTemplate(const char* name, const char* tabs, const char* email, const char* grid) {
        testDb.db().execute(
            S("insert into projectonderleggers (contractor_id, naam, tabs, email, grid) values "
              "('DEMO000001', ") +
            Database::quote(S(name)) + u',' + Database::quote(S(tabs)) + u',' +
            Database::quote(S(email)) + u',' + Database::quote(S(grid)) + u')');
    }

    // A project open in the main window, before the template window opens:
    // its one tab "project" holds the work package 5 "vijf".
    static void openProject(testsupport::FakeMainWindow& window) {
        window.session().open_project_keyno = S("1");
        project::ProjectGrids& grids = window.project().tabgrids;
        grids.grid_aanmaken(S("project"));
        testsupport::projectgrid::addWorkPackage(grids, S("5"), S("vijf"));
    }

    // Matches on the tool tip, which Qt derives from the item's text without accelerator signs
    // when none was set. Returns nullptr when no item fits.
    static QAction* openItem(Tf_onderlegger_offertebeheer& w, const char* name) {
        for (QAction* item : w.Openen1->actions())
            if (item->toolTip() == S(name))
                return item;
        return nullptr;
    }

    // Types into the activity search and takes the first match.
    static void takeActivity(Tf_offertebeheer_onderlegger& d, const char* typed) {
        // Clearing first keeps an earlier search out of the new one, since keyClicks adds to what
        // the field holds.
        d.Edit1->clear();
        QTest::keyClicks(d.Edit1, S(typed));
        // A failed ASSERT leaves just this helper; the dialog callback that called it goes on.
        ASSERT_TRUE(d.ListBox1->isVisibleTo(&d));
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    }

    // Members are built in this order and destroyed in reverse: main needs folder and testDb, menu
    // needs window and images, and commands needs menu, main and window. Moving one up would hand
    // out a reference to an object not yet built.
    testsupport::TestDatabase testDb{testsupport::TestDatabase::Seed::Yes};
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main{folder.path(), testDb.settings()};
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu{window, images};
    app::AddressBookCommands commands{menu, main, &window};
};

TEST_F(TemplateWindowTest, ATemplateMadeByHandIsStoredAsTheNewProjectReadsIt) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), S("projectonderlegger aanmaken/aanpassen"));
    EXPECT_FALSE(w->Huidigeprojectalsbasisgebruiken1->isEnabled()); // no project open
    ASSERT_EQ(w->Openen1->actions().size(), 1);
    EXPECT_EQ(w->Openen1->actions()[0]->text(),
              S("er zijn nog geen projectonderleggers aangemaakt"));
    QTest::keyClicks(w->Edit1, S("Woning"));
    w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(S("aanvraag.txt")));

    // Expectations are queued in the order in which the dialogs and boxes appear. The two messages
    // come up while the tab dialog's callback is still running, so they stand after it.
    DialogScript script;
    script.expectDialog<Tf_onderlegger_tabnaam>([](Tf_onderlegger_tabnaam& d) {
        EXPECT_EQ(d.windowTitle(), S("invoerscherm tabnaam"));
        QTest::keyClicks(d.Edit1, S("bestek"));
        // Return enters the tab and leaves the dialog open, so several tabs go in one visit.
        // reject() ends the visit, and the tabs already entered stay.
        QTest::keyClick(d.Edit1, Qt::Key_Return);
        EXPECT_TRUE(d.Edit1->text().isEmpty()); // ready for the next tab
        QTest::keyClicks(d.Edit1, S("tekeningen"));
        // The one-file choice, which gives the 1 in the second line of kGoldenTabs. It holds for
        // one tab: after the entry the first radio button is set again.
        d.RadioButton2->setChecked(true);
        d.Invoeren1->trigger();
        EXPECT_TRUE(d.RadioButton1->isChecked());
        QTest::keyClicks(d.Edit1, S("bestek"));
        d.Invoeren1->trigger(); // refused: taken
        d.Edit1->clear();
        // '~' separates the fields of a stored line, so a tab name containing it would shift the
        // fields behind it. The dialog shows a message and keeps the other characters: "te~k"
        // becomes "tek".
        QTest::keyClicks(d.Edit1, S("te~k"));
        EXPECT_EQ(d.Edit1->text(), S("tek"));
        d.reject();
    });
    script.expectInfo(S("deze naam is al als tabnaam ingevoerd"));
    script.expectInfo(S("het teken '~' is niet toegestaan"));
    w->tab_toevoegen_button->click();
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(w->tabbox->count(), 2);
    EXPECT_EQ(w->tabbox->currentRow(), 1);

    script.expectDialog<Tf_offertebeheer_onderlegger>([&](Tf_offertebeheer_onderlegger& d) {
        EXPECT_EQ(d.ComboBox1->count(), 2);
        takeActivity(d, "metsel");
        EXPECT_EQ(d.kode->text(), S("22.10.00"));
        EXPECT_EQ(d.omschrijving->text(), S("metselwerk"));
        // CheckBox1 marks one whole tab and needs a choice in ComboBox1, here "bestek", which ends
        // up in the first line of kGoldenGrid. CheckBox2, used below for the second package, marks
        // all tabs and gives the "t".
        d.CheckBox1->setChecked(true);
        d.ComboBox1->setCurrentIndex(0);
        // This click returns after both search dialogs scripted below have closed. They run nested
        // in this callback, which is why the grid can be checked on the next line.
        d.oa_toevoegen_button->click(); // the search in template mode
        EXPECT_EQ(d.oagrid.cell(0, 1), S("MJ00000001"));
        EXPECT_EQ(d.oagrid.cell(2, 1), S("Metselbedrijf Jansen"));
        EXPECT_EQ(d.oagrid.cell(3, 1), S("Utrecht"));
        // An emptied list keeps row 1 with height 0, so a filled row has to get its height back or
        // the user would not see it.
        EXPECT_GT(d.oagrid.rowHeight(1), 0);
        d.aktiviteit_invoeren_menubutton->trigger();
        // Emptied for the next work package.
        EXPECT_TRUE(d.kode->text().isEmpty());
        EXPECT_TRUE(d.oagrid.cell(0, 1).isEmpty());
        EXPECT_FALSE(d.CheckBox1->isChecked());
        takeActivity(d, "ruwbouw");
        d.CheckBox2->setChecked(true);
        d.aktiviteit_invoeren_menubutton->trigger();
        takeActivity(d, "22.10");
        d.aktiviteit_invoeren_menubutton->trigger(); // refused: its code is taken
        d.reject();
    });
    script.expectDialog<addressbook::Tf_murvelin_searchform>(
        [](addressbook::Tf_murvelin_searchform& form) {
            EXPECT_EQ(form.Tag, 4);
            EXPECT_EQ(form.criteria().activities.at(0).code, S("22.10.00"));
            form.zoek_buttonClick();
        });
    script.expectDialog<addressbook::Tf_murvelin_result>(
        [](addressbook::Tf_murvelin_result& sheet) {
            sheet.selectRow(2);
            sheet.invoerenin_projectonderlegger_menubuttonClick();
            sheet.done(1);
        });
    script.expectInfo(S("deze kode bestaat al in deze onderlegger"));
    w->activiteit_toevoegen_button->click();
    ASSERT_TRUE(script.finished());
    // Two work packages and one subcontractor; the refused third package left nothing behind.
    EXPECT_EQ(w->draft().lineCount(), 3);

    w->opslaan_button->trigger();
    EXPECT_EQ(w->result(), 1);
    EXPECT_EQ(stored("Woning", "tabs"), S(kGoldenTabs));
    EXPECT_EQ(stored("Woning", "grid"), S(kGoldenGrid));
    EXPECT_EQ(stored("Woning", "email"), S("aanvraag.txt"));
}

TEST_F(TemplateWindowTest, ATemplateIsOpenedChangedRenamedAndDeleted) {
    insertTemplate("Woning", kGoldenTabs, "aanvraag.txt", kGoldenGrid);
    insertTemplate("Kantoor", "k~0~k\r\n", "offerte.txt", "1 - een~~~akt~~1~een~~~\r\n");
    auto w = open();
    ASSERT_NE(openItem(*w, "Woning"), nullptr);
    openItem(*w, "Woning")->trigger();
    EXPECT_EQ(w->windowTitle(), S("onderlegger offertebeheer: Woning"));
    EXPECT_EQ(w->Edit1->text(), S("Woning"));
    EXPECT_EQ(w->ComboBox1->currentText(), S("aanvraag.txt"));
    EXPECT_EQ(w->tabbox->item(1)->text(), S("tekeningen (tab als één bestand versturen)"));
    // Row 0 is no line of the template: the package metselwerk is row 1, its subcontractor row 2
    // and ruwbouwtimmerwerk row 3. A merged cell starts at column 0 of the package's row.
    EXPECT_TRUE(w->draft().grid.isMergeBase(0, 1));

    // The subcontractor row's package is changed; the other package's
    // description is refused.
    w->draft().grid.setCurrentCell(0, 2);
    DialogScript script;
    // Though the current row is the subcontractor's, the dialog opens with the package it belongs
    // to: the mark and the tab "bestek" come from row 1, as row 2 has those fields empty.
    script.expectDialog<Tf_offertebeheer_onderlegger>([](Tf_offertebeheer_onderlegger& d) {
        EXPECT_EQ(d.kode->text(), S("22.10.00"));
        EXPECT_TRUE(d.CheckBox1->isChecked());
        EXPECT_EQ(d.ComboBox1->currentText(), S("bestek"));
        EXPECT_FALSE(d.CheckBox2->isChecked());
        EXPECT_EQ(d.oagrid.cell(0, 1), S("MJ00000001"));
        // This description belongs to package 24.10.00. The refusal leaves the dialog open for
        // another try. An accepted change closes it, unlike adding, where the dialog is emptied
        // for the next package and the test has to call reject().
        d.omschrijving->setText(S("ruwbouwtimmerwerk"));
        d.aktiviteit_invoeren_menubutton->trigger();
        d.omschrijving->setText(S("metselwerk gevels"));
        d.aktiviteit_invoeren_menubutton->trigger();
    });
    script.expectInfo(S("deze aktiviteit bestaat al in deze onderlegger"));
    w->activiteit_aanpassen_button->click();
    ASSERT_TRUE(script.finished());
    // Both rows of package 22.10.00 take the new description, since a subcontractor row repeats
    // it.
    EXPECT_EQ(w->draft().grid.cell(F::Description, 1), S("metselwerk gevels"));
    EXPECT_EQ(w->draft().grid.cell(F::Description, 2), S("metselwerk gevels"));
    EXPECT_EQ(w->draft().grid.cell(F::Id, 2), S("MJ00000001"));
    EXPECT_EQ(w->draft().lineCount(), 3);

    // Another template's name is refused; a new name renames.
    w->Edit1->clear();
    QTest::keyClicks(w->Edit1, S("Kantoor"));
    script.expectInfo(S("deze projctonderlegger bestaat al"));
    w->Opslaan1->trigger();
    EXPECT_EQ(w->result(), 0);
    w->Edit1->clear();
    QTest::keyClicks(w->Edit1, S("Woning 2"));
    w->Opslaan1->trigger();
    EXPECT_EQ(w->result(), 1);
    // The rename leaves no copy under the old name.
    EXPECT_EQ(stored("Woning", "naam"), S("<geen>"));
    EXPECT_TRUE(stored("Woning 2", "grid").contains(S("~metselwerk gevels~")));
    EXPECT_EQ(stored("Kantoor", "email"), S("offerte.txt"));

    auto again = open();
    openItem(*again, "Woning 2")->trigger();
    again->Verwijderen1->trigger();
    EXPECT_EQ(again->result(), 1);
    EXPECT_EQ(stored("Woning 2", "naam"), S("<geen>"));
    EXPECT_EQ(stored("Kantoor", "naam"), S("Kantoor"));
}

TEST_F(TemplateWindowTest, RefusalsOfAnEmptyTemplate) {
    auto w = open();
    // Pointers to members let one loop press a different button of the same window in each round.
    const struct {
        QPushButton* Tf_onderlegger_offertebeheer::*button;
        const char* text;
    } cases[] = {
        {&Tf_onderlegger_offertebeheer::tab_verwijderen_button,
         "er zijn nog geen documententabs ingevoerd"},
        {&Tf_onderlegger_offertebeheer::activiteit_toevoegen_button,
         "U dient eerst documententabs op te geven"},
        {&Tf_onderlegger_offertebeheer::activiteit_aanpassen_button,
         "U heeft nog geen aktiviteiten/onderaannemers ingevoerd"},
        {&Tf_onderlegger_offertebeheer::activiteit_verwijderen_button,
         "U heeft nog geen aktiviteiten/onderaannemers ingevoerd"},
        {&Tf_onderlegger_offertebeheer::sorteren_button,
         "U heeft nog geen aktiviteiten/onderaannemers ingevoerd"},
    };
    for (const auto& c : cases) {
        DialogScript script;
        script.expectInfo(S(c.text));
        ((*w).*(c.button))->click();
    }
    DialogScript script;
    script.expectInfo(S("U dient eerst een opgeslagen projectonderlegger te openen"));
    w->Verwijderen1->trigger();
    // The draft has no tabs and no lines either, yet the missing name is what the save reports.
    script.expectInfo(S("U dient een naam voor de onderlegger op te geven"));
    w->Opslaan1->trigger();
    EXPECT_EQ(w->result(), 0);
}

// A template holds no more tabs than a project may have: the tab that
// would be one too many is refused in the tab dialog, and with the template
// full the tab command says so without opening it.
TEST_F(TemplateWindowTest, ATemplateTakesNoMoreTabsThanAProjectMayHave) {
    // One tab below the limit, so the dialog has room for one more and then must refuse. The
    // stored text is built by hand in the form of kGoldenTabs.
    QByteArray tabs;
    for (int i = 0; i < project::kMaxTabs - 1; ++i)
        tabs += "tab " + QByteArray::number(i) + " (iedere bijlage apart versturen)~0~tab " +
                QByteArray::number(i) + "\r\n";
    insertTemplate("Vol", tabs.constData(), "aanvraag.txt", kGoldenGrid);
    auto w = open();
    ASSERT_NE(openItem(*w, "Vol"), nullptr);
    openItem(*w, "Vol")->trigger();
    ASSERT_EQ(w->tabbox->count(), project::kMaxTabs - 1);

    const QString full = S("Een projectonderlegger kan niet meer dan 1.000 documententabs hebben");
    DialogScript script;
    script.expectDialog<Tf_onderlegger_tabnaam>([](Tf_onderlegger_tabnaam& d) {
        QTest::keyClicks(d.Edit1, S("de laatste"));
        QTest::keyClick(d.Edit1, Qt::Key_Return);
        EXPECT_TRUE(d.Edit1->text().isEmpty());
        // An accepted name empties the field and a refused one stays in it, so the field's text
        // shows which of the two happened.
        QTest::keyClicks(d.Edit1, S("een te veel"));
        QTest::keyClick(d.Edit1, Qt::Key_Return);
        EXPECT_EQ(d.Edit1->text(), S("een te veel"));
        d.reject();
    });
    script.expectInfo(full);
    w->tab_toevoegen_button->click();
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(w->tabbox->count(), project::kMaxTabs);
    EXPECT_EQ(w->tabbox->item(project::kMaxTabs - 1)->text(),
              S("de laatste (iedere bijlage apart versturen)"));

    // The count is taken before the click because the earlier tab dialog is already in it. The
    // message box doesn't add to it, so an equal count proves that the tab dialog stayed shut.
    const qsizetype dialogs = script.dialogs().size();
    script.expectInfo(full);
    w->tab_toevoegen_button->click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.dialogs().size(), dialogs);
    EXPECT_EQ(w->tabbox->count(), project::kMaxTabs);
}

TEST_F(TemplateWindowTest, RemovingAReferencedTabAsksFirst) {
    insertTemplate("Woning", kGoldenTabs, "aanvraag.txt", kGoldenGrid);
    auto w = open();
    openItem(*w, "Woning")->trigger();
    // Row 0 is "bestek", which the first work package names as its marked tab.
    w->tabbox->setCurrentRow(0);
    const QString question = S("de tabnaam \"bestek\" is gebruikt in de tabel "
                               "\"activiteiten/onderaannemers\"\nmet de referentie verwijdert "
                               "worden?");
    DialogScript script;
    script.expectQuestion(question, BoxButton::No);
    w->tab_verwijderen_button->click();
    EXPECT_EQ(w->tabbox->count(), 2);
    EXPECT_EQ(w->draft().grid.cell(F::MarkTab, 1), S("bestek"));
    script.expectQuestion(question, BoxButton::Yes);
    w->tab_verwijderen_button->click();
    // Ja removes the tab and empties the field in the work package's row; the row itself stays.
    EXPECT_EQ(w->tabbox->count(), 1);
    EXPECT_TRUE(w->draft().grid.cell(F::MarkTab, 1).isEmpty());
    // A tab without references goes at once.
    w->tabbox->setCurrentRow(0);
    // The tab left is "tekeningen". The mark "t" of the second package covers all tabs without
    // naming one, so it is no reference and no question is asked.
    w->tab_verwijderen_button->click();
    EXPECT_EQ(w->tabbox->count(), 0);
    EXPECT_TRUE(script.finished());
}

TEST_F(TemplateWindowTest, AGoneEmailTemplateMustBeChosenAgainBeforeSaving) {
    // "weg.txt" is not among withAttachments, so the box falls back to " ?" and the save refuses
    // until a listed one is chosen.
    insertTemplate("Woning", kGoldenTabs, "weg.txt", kGoldenGrid);
    auto w = open();
    openItem(*w, "Woning")->trigger();
    EXPECT_EQ(w->ComboBox1->currentText(), S(" ?"));
    DialogScript script;
    script.expectInfo(S("U dient een tekst onderlegger te selecteren"));
    w->Opslaan1->trigger();
    EXPECT_EQ(w->result(), 0);
    w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(S("offerte.txt")));
    w->Opslaan1->trigger();
    EXPECT_EQ(w->result(), 1);
    EXPECT_EQ(stored("Woning", "email"), S("offerte.txt"));
    // Opening and saving gives back the stored grid text character for character.
    EXPECT_EQ(stored("Woning", "grid"), S(kGoldenGrid));
}

TEST_F(TemplateWindowTest, AFailingStoreIsShownAndTheWindowStaysOpen) {
    auto w = open();
    w->draft().name = S("Woning");
    w->draft().addTab(S("bestek"), false);
    w->draft().append({S("1"), S("een"), {}, false, {}});
    w->ComboBox1->setCurrentIndex(1);
    w->Edit1->setText(S("Woning"));
    // The column goes after the window has opened, so opening works and the save is what fails.
    testDb.db().execute(S("alter table projectonderleggers drop column grid"));
    DialogScript script;
    // answer() replies to a box whose full text isn't known beforehand; the text is read back from
    // texts().
    script.answer(BoxButton::Ok);
    w->Opslaan1->trigger();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(
        script.texts()[0].startsWith(S("de projectonderlegger kon niet opgeslagen worden: ")));
    EXPECT_EQ(w->result(), 0);
}

// The new template's save is stored, its reply lost and not found out: the
// user is told it is not known whether it was stored, and the window keeps
// it as new. The user adds a work package and saves again under the same
// name: the template is stored over what the first save stored, once.
TEST_F(TemplateWindowTest, AfterAnUnknownOutcomeTheTemplateIsSavedAgainUnderItsName) {
    // The proxy lets COMMIT through to the server, drops its reply and then goes down, so the
    // window can't ask what became of it. It stays down until up().
    testsupport::DropReplyProxy proxy(testDb.settings(), S("^COMMIT"),
                                      testsupport::DropReplyProxy::Drop::AfterThenDown);
    testsupport::FakeMainWindow viaProxy{folder.path(), proxy.settings()};
    viaProxy.session().login_contractor_id = S("DEMO000001");
    viaProxy.withAttachments = main.withAttachments;
    Tf_onderlegger_offertebeheer w(viaProxy, search());
    w.show();
    w.draft().addTab(S("bestek"), false);
    w.draft().append({S("1"), S("een"), {}, false, {}});
    w.ComboBox1->setCurrentIndex(1);
    w.Edit1->setText(S("Woning"));
    DialogScript script;
    script.answer(BoxButton::Ok);
    w.Opslaan1->trigger();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].contains(S("niet bekend"))) << script.texts()[0];
    EXPECT_EQ(w.result(), 0);
    // The server did carry out the commit, so the row exists while the window still treats the
    // template as new.
    EXPECT_TRUE(stored("Woning", "grid").contains(S("~1~een~"))) << stored("Woning", "grid");

    proxy.up();
    w.draft().append({S("2"), S("twee"), {}, false, {}});
    w.Opslaan1->trigger();
    // Still the one message of the first save. A second one could mean that the window took its
    // own stored row for another template with the same name.
    EXPECT_EQ(script.texts().size(), 1) << script.texts().join(u'|');
    EXPECT_EQ(w.result(), 1);
    EXPECT_TRUE(stored("Woning", "grid").contains(S("~2~twee~"))) << stored("Woning", "grid");
    platform::Query rows(testDb.db());
    rows << S("select naam from projectonderleggers where contractor_id='DEMO000001'");
    rows.open();
    EXPECT_EQ(rows.recordCount(), 1);
}

// The new template "Woning" is stored, its COMMIT reply lost and not found
// out. In the same window the user then turns to another template: an empty
// screen made into "Kantoor", the template "Bestaand" opened and changed, or
// the open project taken as the basis of "Van het project".
// That template is stored as itself, beside "Woning", which stays as the
// first save left it; the only message is the one about "Woning".
TEST_F(TemplateWindowTest, AfterAnUnknownOutcomeAnotherTemplateIsStoredBesideIt) {
    const char* const bestaandGrid = "9 - negen~~~akt~~9~negen~~~\r\n";
    const struct {
        const char* what;
        const char* next;
        // Lambdas without captures convert to plain function pointers, so each gets the window as
        // its argument. A failed ASSERT in one leaves the lambda, not the test.
        void (*turnTo)(Tf_onderlegger_offertebeheer&);
    } cases[] = {
        {"the screen emptied and a new template made", "Kantoor",
         [](Tf_onderlegger_offertebeheer& w) {
             w.Schermleegmaken1->trigger();
             EXPECT_TRUE(w.Edit1->text().isEmpty());
             EXPECT_EQ(w.windowTitle(), S("projectonderlegger aanmaken/aanpassen"));
             w.draft().addTab(S("gevels"), false);
             w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(S("offerte.txt")));
             QTest::keyClicks(w.Edit1, S("Kantoor"));
         }},
        {"another template opened", "Bestaand",
         [](Tf_onderlegger_offertebeheer& w) {
             QAction* item = openItem(w, "Bestaand");
             ASSERT_NE(item, nullptr);
             item->trigger();
             EXPECT_EQ(w.windowTitle(), S("onderlegger offertebeheer: Bestaand"));
         }},
        {"the open project taken as the basis", "Van het project",
         [](Tf_onderlegger_offertebeheer& w) {
             ASSERT_TRUE(w.Huidigeprojectalsbasisgebruiken1->isEnabled());
             w.Huidigeprojectalsbasisgebruiken1->trigger();
             EXPECT_TRUE(w.Edit1->text().isEmpty());
             EXPECT_EQ(w.windowTitle(), S("projectonderlegger aanmaken/aanpassen"));
             EXPECT_EQ(w.draft().lineCount(), 1);
             w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(S("offerte.txt")));
             QTest::keyClicks(w.Edit1, S("Van het project"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round starts from the same single row, since a round leaves its own templates
        // behind.
        testDb.db().execute(S("delete from projectonderleggers"));
        insertTemplate("Bestaand", "b~0~b\r\n", "offerte.txt", bestaandGrid);
        testsupport::DropReplyProxy proxy(testDb.settings(), S("^COMMIT"),
                                          testsupport::DropReplyProxy::Drop::AfterThenDown);
        testsupport::FakeMainWindow viaProxy{folder.path(), proxy.settings()};
        viaProxy.session().login_contractor_id = S("DEMO000001");
        viaProxy.withAttachments = main.withAttachments;
        openProject(viaProxy);
        Tf_onderlegger_offertebeheer w(viaProxy, search());
        w.show();
        w.draft().addTab(S("bestek"), false);
        w.draft().append({S("1"), S("een"), {}, false, {}});
        w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(S("aanvraag.txt")));
        QTest::keyClicks(w.Edit1, S("Woning"));
        DialogScript script;
        script.answer(BoxButton::Ok);
        w.Opslaan1->trigger();
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts()[0].contains(S("niet bekend"))) << script.texts()[0];
        EXPECT_EQ(w.result(), 0);
        // Kept to compare with after the second save, which must leave this row alone.
        const QString woning = stored("Woning", "grid");
        ASSERT_TRUE(woning.contains(S("~1~een~"))) << woning;

        proxy.up();
        // Whether it was stored is not known: the new pick asks, and Nee
        // leaves what that save may have stored as it is.
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), BoxButton::No);
        c.turnTo(w);
        EXPECT_TRUE(script.finished());
        // Gives the second save a line of its own to look for: "twee" must show up under c.next,
        // while the grid of "Woning" stays as it was.
        w.draft().append({S("2"), S("twee"), {}, false, {}});
        w.Opslaan1->trigger();
        // The message about the unknown outcome and the question; the second save adds none.
        EXPECT_EQ(script.texts().size(), 2) << script.texts().join(u'|');
        EXPECT_EQ(w.result(), 1);
        EXPECT_EQ(stored("Woning", "grid"), woning);
        EXPECT_EQ(stored("Woning", "email"), S("aanvraag.txt"));
        EXPECT_TRUE(stored(c.next, "grid").contains(S("~2~twee~"))) << stored(c.next, "grid");
        platform::Query names(testDb.db());
        names << S("select naam from projectonderleggers where contractor_id='DEMO000001' "
                   "order by naam");
        names.open();
        QStringList all;
        for (names.first(); !names.eof(); names.next())
            all << names.field(S("naam"));
        // Turning to "Bestaand" adds no new name, so it stands in this list twice and one is
        // dropped: two names instead of three. The names differ in their first capital, so Qt's
        // sort and the database's "order by" agree.
        QStringList expected{S("Bestaand"), S("Woning"), S(c.next)};
        expected.removeDuplicates();
        expected.sort();
        EXPECT_EQ(all, expected);
    }
}

TEST_F(TemplateWindowTest, TheWorkPackageDialogSearchesMarksAndDropsSubcontractors) {
    project::TemplateDraft draft;
    draft.addTab(S("bestek"), false);
    Tf_offertebeheer_onderlegger d(draft, main, search());
    d.show();
    d.hide();
    d.show(); // shown again: the activities are listed once
    d.activateWindow();
    // hasFocus() needs an active window, so the focus checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    platform::Query count(testDb.db());
    count << S("select count(*) as n from murvelin_activiteiten");
    count.open();
    // The grid has as many rows as the table; listing the activities at both shows would double
    // the number.
    EXPECT_EQ(d.activiteiten.rowCount(), count.field(S("n")).toInt());

    // The search is on code and description joined, case counting.
    QTest::keyClicks(d.Edit1, S("werk"));
    ASSERT_TRUE(d.ListBox1->isVisibleTo(&d));
    // The first match is selected at once, which is why Return in the search field can take it.
    EXPECT_EQ(d.ListBox1->currentRow(), 0);
    const int matches = d.ListBox1->count();
    EXPECT_GT(matches, 1);
    d.Edit1->clear();
    QTest::keyClicks(d.Edit1, S("Werk"));
    EXPECT_FALSE(d.ListBox1->isVisibleTo(&d));
    d.Edit1->clear();
    // The text "00metselw" spans the seam of "22.10.00" and "metselwerk", which are joined without
    // a separator for the search. The text put in the field afterwards does have " - " between
    // them.
    QTest::keyClicks(d.Edit1, S("00metselw"));
    ASSERT_EQ(d.ListBox1->count(), 1);
    d.ListBox1->setFocus();
    // Up on the first match goes back to the search field, and Down returns to the list.
    QTest::keyClick(d.ListBox1, Qt::Key_Up);
    EXPECT_TRUE(d.Edit1->hasFocus());
    QTest::keyClick(d.Edit1, Qt::Key_Down);
    EXPECT_TRUE(d.ListBox1->hasFocus());
    QTest::keyClick(d.ListBox1, Qt::Key_Return);
    EXPECT_EQ(d.Edit1->text(), S("22.10.00 - metselwerk"));
    EXPECT_EQ(d.kode->text(), S("22.10.00"));
    EXPECT_FALSE(d.kode->isEnabled());

    // The marks exclude each other; a whole-tab mark needs its tab.
    EXPECT_FALSE(d.ComboBox1->isEnabled());
    d.CheckBox1->setChecked(true);
    EXPECT_TRUE(d.ComboBox1->isEnabled());
    d.ComboBox1->setCurrentIndex(0);
    // Checking the second mark clears the first and its tab, back to index -1. When CheckBox1 is
    // checked again the tab has to be chosen anew, and entering the package without it is refused.
    d.CheckBox2->setChecked(true);
    EXPECT_FALSE(d.CheckBox1->isChecked());
    EXPECT_FALSE(d.ComboBox1->isEnabled());
    EXPECT_EQ(d.ComboBox1->currentIndex(), -1);
    d.CheckBox1->setChecked(true);
    DialogScript script;
    script.expectInfo(
        S("U dient een tab op te geven wanneer u \"hele tab markering\" hebt geselecteerd"));
    d.aktiviteit_invoeren_menubutton->trigger();

    // Subcontractors go one by one; the last one leaves its row hidden.
    script.expectInfo(S("er zijn nog geen onderaannemers of ?oa/lev aan toe gevoegd"));
    d.oa_verwijderen_button->click();
    // Row 0 holds no subcontractor, so three rows make room for two. A row can be hidden by height
    // 0, hence the explicit height.
    d.oagrid.setRowCount(3);
    for (int row : {1, 2}) {
        d.oagrid.setCell(0, row, QStringLiteral("S%1").arg(row));
        d.oagrid.setRowHeight(row, d.oagrid.defaultRowHeight());
    }
    d.oagrid.setCurrentCell(2, 1);
    // The current cell is column 2, row 1. Deleting there moves S2 up from row 2 to row 1.
    d.oa_verwijderen_button->click();
    EXPECT_EQ(d.oagrid.rowCount(), 2);
    EXPECT_EQ(d.oagrid.cell(0, 1), S("S2"));
    d.oa_verwijderen_button->click();
    EXPECT_EQ(d.oagrid.rowCount(), 2);
    EXPECT_TRUE(d.oagrid.cell(0, 1).isEmpty());
    EXPECT_EQ(d.oagrid.rowHeight(1), 0);

    // "invoer verwijderen" empties the search and the activity.
    d.invoer_verwijderen_button->click();
    EXPECT_TRUE(d.Edit1->text().isEmpty());
    EXPECT_TRUE(d.kode->text().isEmpty());
    EXPECT_TRUE(d.omschrijving->text().isEmpty());
    script.expectInfo(S("u dient eerst een activiteit in te voeren"));
    // Without an activity there is no code to search for; the message takes the place of the
    // search form.
    d.oa_toevoegen_button->click();
    EXPECT_TRUE(script.finished());
}

// The user leaves the template window after opening "Woning" and adding the
// tab "gevels" with the keyboard. Every way out asks "wijzigingen opslaan?":
// Ja stores the template with the new tab and closes, Nee closes and leaves
// the stored template as it was, Annuleren keeps the window with the tab.
TEST_F(TemplateWindowTest, EveryWayOutAsksBeforeAChangedTemplateGoes) {
    using testsupport::WayOut;
    // What an answer must lead to: whether the window stays open and whether the new tab reaches
    // the table.
    struct Answer {
        BoxButton button;
        bool stays;
        bool stored;
    };
    // The tab dialog is left at its first choice, so the new line ends in ~0~gevels.
    const QString withGevels =
        S(kGoldenTabs) + S("gevels (iedere bijlage apart versturen)~0~gevels\r\n");
    // Four ways out times three answers make twelve rounds, each with a fresh row and window.
    for (const WayOut way :
         {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem, WayOut::ToolButton})
        for (const Answer answer : {Answer{BoxButton::Yes, false, true},
                                    Answer{BoxButton::No, false, false},
                                    Answer{BoxButton::Cancel, true, false}}) {
            SCOPED_TRACE(testing::Message() << testsupport::wayOutName(way) << ", answer "
                                            << static_cast<int>(answer.button));
            testDb.db().execute(S("delete from projectonderleggers"));
            insertTemplate("Woning", kGoldenTabs, "aanvraag.txt", kGoldenGrid);
            auto w = open();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            ASSERT_NE(openItem(*w, "Woning"), nullptr);
            openItem(*w, "Woning")->trigger();
            DialogScript script;
            script.expectDialog<Tf_onderlegger_tabnaam>([](Tf_onderlegger_tabnaam& d) {
                QTest::keyClicks(d.Edit1, S("gevels"));
                QTest::keyClick(d.Edit1, Qt::Key_Return);
                QTest::keyClick(d.Edit1, Qt::Key_Escape);
            });
            w->tab_toevoegen_button->click();
            ASSERT_TRUE(script.finished());
            ASSERT_EQ(w->tabbox->count(), 3);
            w->Edit1->setFocus();

            script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                             answer.button);
            testsupport::leaveBy(*w, way, S("Sluiten"), w->scherm_sluiten_menubutton);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(script.boxes().size(), 1u);
            if (!script.boxes().empty()) {
                // Annuleren is the default, the one answer that neither stores nor drops the
                // change.
                EXPECT_EQ(script.boxes().front().defaultButton, BoxButton::Cancel);
            }
            EXPECT_EQ(w->isVisible(), answer.stays);
            // The count is still 3 after Nee as well: the window closes without undoing the draft,
            // and the stored row is what stays as it was.
            EXPECT_EQ(w->tabbox->count(), 3);
            EXPECT_EQ(stored("Woning", "tabs"), answer.stored ? withGevels : S(kGoldenTabs));
            EXPECT_EQ(stored("Woning", "grid"), S(kGoldenGrid));
            if (answer.stored) {
                EXPECT_EQ(w->result(), 1);
            }
        }
}

// Each change the user can make to a template counts: the window asks
// before it goes (Annuleren keeps it).
TEST_F(TemplateWindowTest, EveryKindOfChangeIsAskedAbout) {
    const struct {
        const char* what;
        void (*change)(Tf_onderlegger_offertebeheer&);
    } cases[] = {
        {"the name typed",
         [](Tf_onderlegger_offertebeheer& w) {
             QTest::keyClick(w.Edit1, Qt::Key_End);
             QTest::keyClicks(w.Edit1, S(" 2"));
         }},
        {"another e-mail template chosen",
         [](Tf_onderlegger_offertebeheer& w) {
             w.ComboBox1->setFocus();
             QTest::keyClick(w.ComboBox1, Qt::Key_Down);
             ASSERT_EQ(w.ComboBox1->currentText(), S("offerte.txt"));
         }},
        {"a tab removed",
         [](Tf_onderlegger_offertebeheer& w) {
             // Row 1 is "tekeningen", which no work package names, so it goes without a question;
             // the script that could answer one is made after the change.
             w.tabbox->setCurrentRow(1);
             w.tab_verwijderen_button->click();
             ASSERT_EQ(w.tabbox->count(), 1);
         }},
        {"a line removed",
         [](Tf_onderlegger_offertebeheer& w) {
             // Row 3 is the package 24.10.00, which has no subcontractors, so one line goes and
             // two of three stay.
             w.draft().grid.setCurrentCell(0, 3);
             w.activiteit_verwijderen_button->click();
             ASSERT_EQ(w.draft().lineCount(), 2);
         }},
    };
    // One insert serves all rounds: Annuleren stores nothing, which the last two checks confirm.
    insertTemplate("Woning", kGoldenTabs, "aanvraag.txt", kGoldenGrid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = open();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        openItem(*w, "Woning")->trigger();
        w->Edit1->setFocus();
        c.change(*w);
        DialogScript script;
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), BoxButton::Cancel);
        w->close();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(stored("Woning", "tabs"), S(kGoldenTabs));
    EXPECT_EQ(stored("Woning", "grid"), S(kGoldenGrid));
}

// A window whose template is as it was opened, emptied or stored closes by
// every way out without a question; so does one whose change was undone.
TEST_F(TemplateWindowTest, AnUnchangedTemplateClosesWithoutAQuestion) {
    using testsupport::WayOut;
    const struct {
        const char* what;
        void (*before)(Tf_onderlegger_offertebeheer&);
    } cases[] = {
        {"just opened", [](Tf_onderlegger_offertebeheer&) {}},
        {"a template just opened",
         [](Tf_onderlegger_offertebeheer& w) { openItem(w, "Woning")->trigger(); }},
        {"a changed template emptied after Nee",
         [](Tf_onderlegger_offertebeheer& w) {
             openItem(w, "Woning")->trigger();
             QTest::keyClicks(w.Edit1, S(" 2"));
             DialogScript script;
             script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                              BoxButton::No);
             // Emptying sets a new starting point. The change to "Woning" was given up with Nee,
             // so closing the empty window has nothing left to ask.
             w.maak_scherm_leeg_menubutton->trigger();
             EXPECT_TRUE(script.finished());
         }},
        {"a removed tab made again",
         [](Tf_onderlegger_offertebeheer& w) {
             openItem(w, "Woning")->trigger();
             // The tab taken out is the last one. Made again with the same name and the same
             // choice it returns to the same place, and the template equals the opened one. The
             // question thus depends on a difference in content, not on whether something was
             // touched.
             w.tabbox->setCurrentRow(1);
             w.tab_verwijderen_button->click();
             DialogScript script;
             script.expectDialog<Tf_onderlegger_tabnaam>([](Tf_onderlegger_tabnaam& d) {
                 QTest::keyClicks(d.Edit1, S("tekeningen"));
                 d.RadioButton2->setChecked(true);
                 QTest::keyClick(d.Edit1, Qt::Key_Return);
                 QTest::keyClick(d.Edit1, Qt::Key_Escape);
             });
             w.tab_toevoegen_button->click();
             EXPECT_TRUE(script.finished());
         }},
    };
    insertTemplate("Woning", kGoldenTabs, "aanvraag.txt", kGoldenGrid);
    for (const auto& c : cases)
        for (const WayOut way :
             {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem, WayOut::ToolButton}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << testsupport::wayOutName(way));
            auto w = open();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            c.before(*w);
            w->Edit1->setFocus();
            // A script without expectations; a box that did come up would be listed in boxes().
            DialogScript none;
            testsupport::leaveBy(*w, way, S("Sluiten"), w->scherm_sluiten_menubutton);
            EXPECT_TRUE(none.boxes().empty()) << none.texts().join(u'|').toStdString();
            EXPECT_FALSE(w->isVisible());
        }

    // A store closes the window itself, without a question.
    auto w = open();
    openItem(*w, "Woning")->trigger();
    QTest::keyClicks(w->Edit1, S(" 2"));
    DialogScript none;
    w->opslaan_button->trigger();
    EXPECT_TRUE(none.boxes().empty()) << none.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), 1);
    EXPECT_EQ(stored("Woning 2", "tabs"), S(kGoldenTabs));
}

// "Woning" opened and its name typed on: opening another template, emptying
// the screen or taking the open project as the basis asks "wijzigingen
// opslaan?" first. Ja stores the renamed template and goes on in the window,
// Nee goes on and leaves the stored template as it was, Annuleren keeps the
// typed name; a Ja whose store is refused keeps it too.
TEST_F(TemplateWindowTest, ANewPickAsksBeforeAChangedTemplateGoes) {
    const struct {
        const char* what;
        void (*pick)(Tf_onderlegger_offertebeheer&);
        const char* pickedName; // in the name field after the pick
        const char* pickedTabs; // the tabs listed after the pick, joined by "|"
    } picks[] = {
        {"Openen > Kantoor",
         [](Tf_onderlegger_offertebeheer& w) {
             QAction* item = openItem(w, "Kantoor");
             ASSERT_NE(item, nullptr);
             item->trigger();
         },
         "Kantoor", "k"},
        {"Onderleggers > Scherm leegmaken",
         [](Tf_onderlegger_offertebeheer& w) { w.Schermleegmaken1->trigger(); }, "", ""},
        {"the toolbar's scherm leegmaken",
         [](Tf_onderlegger_offertebeheer& w) { w.maak_scherm_leeg_menubutton->trigger(); }, "", ""},
        {"Onderleggers > Huidige project als basis gebruiken",
         [](Tf_onderlegger_offertebeheer& w) {
             ASSERT_TRUE(w.Huidigeprojectalsbasisgebruiken1->isEnabled());
             w.Huidigeprojectalsbasisgebruiken1->trigger();
         },
         "", "project (iedere bijlage apart versturen)"},
    };
    // Ja is there twice: once with a free name, which is stored, and once with the name of
    // "Kantoor", which the save refuses. The typed text of that last case is empty because the
    // name is replaced as a whole.
    const struct {
        BoxButton button;
        const char* typed;   // typed on after the name "Woning"
        const char* refusal; // shown after Ja
        bool goesOn;
        const char* storedAs; // the template's stored name afterwards
    } answers[] = {
        {BoxButton::Yes, " 2", nullptr, true, "Woning 2"},
        {BoxButton::No, " 2", nullptr, true, "Woning"},
        {BoxButton::Cancel, " 2", nullptr, false, "Woning"},
        {BoxButton::Yes, "", "deze projctonderlegger bestaat al", false, "Woning"},
    };
    openProject(main);
    for (const auto& pick : picks)
        for (const auto& answer : answers) {
            SCOPED_TRACE(testing::Message() << pick.what << ", answer "
                                            << static_cast<int>(answer.button) << ", typed \""
                                            << answer.typed << '"');
            testDb.db().execute(S("delete from projectonderleggers"));
            insertTemplate("Woning", kGoldenTabs, "aanvraag.txt", kGoldenGrid);
            insertTemplate("Kantoor", "k~0~k\r\n", "offerte.txt", "1 - een~~~akt~~1~een~~~\r\n");
            auto w = open();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            openItem(*w, "Woning")->trigger();
            w->Edit1->setFocus();
            QTest::keyClick(w->Edit1, Qt::Key_End);
            if (answer.refusal) {
                // Renamed to the other template's name, which the store refuses.
                QTest::keyClick(w->Edit1, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(w->Edit1, S("Kantoor"));
            } else {
                QTest::keyClicks(w->Edit1, S(answer.typed));
            }
            // Annuleren and a refused save must leave this text in the field.
            const QString typedName = w->Edit1->text();

            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), answer.button);
            if (answer.refusal)
                script.expectInfo(S(answer.refusal));
            pick.pick(*w);
            EXPECT_TRUE(script.finished());
            // Saving with the button closes the window, but a save made on behalf of a pick leaves
            // it open so that the pick can go on.
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->Edit1->text(), answer.goesOn ? S(pick.pickedName) : typedName);
            if (answer.goesOn) {
                QStringList tabs;
                for (int i = 0; i < w->tabbox->count(); ++i)
                    tabs << w->tabbox->item(i)->text();
                EXPECT_EQ(tabs.join(u'|'), S(pick.pickedTabs));
            } else {
                // The title holds the name the template was opened under, not the name typed
                // since.
                EXPECT_EQ(w->windowTitle(), S("onderlegger offertebeheer: Woning"));
                EXPECT_EQ(w->tabbox->count(), 2);
            }
            // The name is the one thing changed, so a Ja that succeeds carries the same tabs and
            // grid over to "Woning 2", and the other answers leave them under "Woning".
            EXPECT_EQ(stored(answer.storedAs, "tabs"), S(kGoldenTabs));
            EXPECT_EQ(stored(answer.storedAs, "grid"), S(kGoldenGrid));
            if (QString(S(answer.storedAs)) != S("Woning")) {
                EXPECT_EQ(stored("Woning", "naam"), S("<geen>"));
            }
            // "Kantoor" keeps its own e-mail template; had the refused save overwritten it, this
            // would read aanvraag.txt.
            EXPECT_EQ(stored("Kantoor", "email"), S("offerte.txt"));
        }
}

// Ja stores through "Opslaan" with its checks: a template the checks refuse
// is not stored and the window stays open with it.
TEST_F(TemplateWindowTest, AJaWhoseStoreIsRefusedKeepsTheWindow) {
    // An e-mail template outside the list makes the save fail its checks, though the name "Woning
    // 2" is free.
    insertTemplate("Woning", kGoldenTabs, "weg.txt", kGoldenGrid);
    using testsupport::WayOut;
    for (const WayOut way :
         {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem, WayOut::ToolButton}) {
        SCOPED_TRACE(testsupport::wayOutName(way));
        auto w = open();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        openItem(*w, "Woning")->trigger();
        ASSERT_EQ(w->ComboBox1->currentText(), S(" ?"));
        w->Edit1->setFocus();
        QTest::keyClick(w->Edit1, Qt::Key_End);
        QTest::keyClicks(w->Edit1, S(" 2"));
        DialogScript script;
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), BoxButton::Yes);
        script.expectInfo(S("U dient een tekst onderlegger te selecteren"));
        // The question comes first, then the refusal of the save that Ja started, which calls off
        // the leaving.
        testsupport::leaveBy(*w, way, S("Sluiten"), w->scherm_sluiten_menubutton);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Edit1->text(), S("Woning 2"));
        EXPECT_EQ(stored("Woning 2", "naam"), S("<geen>"));
        EXPECT_EQ(stored("Woning", "email"), S("weg.txt"));
    }
}

// The main window: a template made from the open project gives a new
// project the same tabs, work packages and subcontractors.
class TemplateFromProject : public testsupport::MainWindowWithProject {};

TEST_F(TemplateFromProject, MakesANewProjectLikeTheOne) {
    using namespace project::layout;
    using namespace testsupport::projectgrid;
    // Both files are needed further on: the first is chosen in ComboBox1 as the e-mail template,
    // the second is picked in the file dialog.
    home.write(S("onderleggers/aanvraag.txt"), "Beste [bijlagen]");
    home.write(S("tekeningen.zip"), "PK");
    // The ids match the grid codes below without their leading "e": AB12cd34EF is entered as
    // eAB12cd34EF.
    testDb.db().execute(
        S("insert into murvelin_onderaannemers (subcontractor_id, onderaannemer, location_city, "
          "contact_phone, contact_email) values ('AB12cd34EF', 'Stenen BV', 'Utrecht', '030-1', "
          "'s@x.nl'), ('QW12er34TY', 'Kalk BV', 'Ede', '0318-1', 'k@x.nl')"));
    app::Tf_s& w = start();
    project::ProjectGrids& grids = w.tabgrids;
    if (grids.isEmpty())
        w.grid_aanmaken(S("bestek"));
    w.grid_aanmaken(S("tekeningen"));
    grids.grid(grids.count() - 1).setCell(SendMethodCol, SendMethodRow, OneFileTab);
    grids.setCurrentTab(0);
    const int metselwerk = addWorkPackage(grids, S("22.10.00"), S("metselwerk"));
    addSubcontractor(grids, metselwerk, S("eAB12cd34EF"), S("Stenen BV - Utrecht"));
    // The code with "i" is the portal subcontractor that a template leaves out, so five lines in
    // the project give four in the draft.
    addSubcontractor(grids, metselwerk, S("i5"), S("Web BV - Ede"));
    const int timmerwerk = addWorkPackage(grids, S("24.10.00"), S("ruwbouwtimmerwerk"));
    addSubcontractor(grids, timmerwerk, S("eQW12er34TY"), S("Kalk BV - Ede"));
    // The last grid is "tekeningen" and this sets the mark there alone, while setCell() on the
    // grids as a whole writes to all of them. The table at the end shows it: metselwerk has "b" in
    // one grid, ruwbouwtimmerwerk has "z" in both.
    grids.grid(grids.count() - 1).setCell(ColAttachments, metselwerk, AllOfTab);
    grids.setCell(ColAttachments, timmerwerk, AllOfAllTabs);
    const QStringList tabs = grids.tabs();

    DialogScript script;
    script.expectDialog<Tf_onderlegger_offertebeheer>([](Tf_onderlegger_offertebeheer& t) {
        ASSERT_TRUE(t.Huidigeprojectalsbasisgebruiken1->isEnabled());
        t.Huidigeprojectalsbasisgebruiken1->trigger();
        EXPECT_EQ(t.draft().lineCount(), 4); // the portal subcontractor stays out
        QTest::keyClicks(t.Edit1, S("Van de brug"));
        t.ComboBox1->setCurrentIndex(t.ComboBox1->findText(S("aanvraag.txt")));
        t.opslaan_button->trigger();
    });
    ASSERT_TRUE(w.menu().Projectonderleggeraanmaken1->isEnabled());
    w.menu().Projectonderleggeraanmaken1->trigger();
    ASSERT_TRUE(script.finished());

    w.Projectsluiten1Click();
    script.expectDialog<app::Tf_projectinfo>([](app::Tf_projectinfo& d) {
        testsupport::fillProjectInfo(d, S("Brug 2"), S("P-2"));
        d.onderlegger_inlezenClick(S("Van de brug"));
    });
    // The template keeps that "tekeningen" goes as one file, not which file, so the new project
    // has to ask for it: first the message, then the file dialog.
    script.expectInfo(
        S("U dient het bestand op te geven dat alle bijlagen op tab tekeningen bevat"));
    script.expectDialog<QFileDialog>([this](QFileDialog& d) {
        d.selectFile(home.file(S("tekeningen.zip")));
        // accept() is protected in QFileDialog but public in QDialog. Through the base class the
        // call is allowed, and being virtual it still runs the file dialog's own version.
        static_cast<QDialog&>(d).accept();
    });
    w.menu().Nieuw1->trigger();
    ASSERT_TRUE(script.finished());

    EXPECT_EQ(w.tabgrids.tabs(), tabs);
    const platform::StringGrid& first = w.tabgrids.first();
    const platform::StringGrid& tekeningen = *w.tabgrids.findByTabName(S("tekeningen"));
    EXPECT_EQ(tekeningen.cell(SendMethodCol, SendMethodRow), OneFileTab);
    // The rows follow one another without a gap where "Web BV" was left out. Subcontractor names
    // are indented by six spaces, and their codes have the leading "e" again.
    const struct {
        int row;
        const char* code;     // column 1
        const char* wpCode;   // column 5
        const char* name;     // column 6
        const char* allTabs;  // column 4 of every grid
        const char* drawings; // column 4 of the drawings' grid
    } rows[] = {
        {10, "", "22.10.00", "metselwerk", "", "b"},
        {11, "eAB12cd34EF", "", "      Stenen BV - Utrecht", "", ""},
        {12, "", "24.10.00", "ruwbouwtimmerwerk", "z", "z"},
        {13, "eQW12er34TY", "", "      Kalk BV - Ede", "", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(first.cell(ColCode, r.row), S(r.code)) << r.row;
        // Column 5 is compared for work packages alone; an empty wpCode means not checked, not
        // expected to be empty.
        if (*r.wpCode) {
            EXPECT_EQ(first.cell(ColWpCode, r.row), S(r.wpCode)) << r.row;
        }
        EXPECT_EQ(first.cell(ColName, r.row), S(r.name)) << r.row;
        EXPECT_EQ(first.cell(ColAttachments, r.row), S(r.allTabs)) << r.row;
        EXPECT_EQ(tekeningen.cell(ColAttachments, r.row), S(r.drawings)) << r.row;
    }
    // The row after the last one is empty, so no further line came in.
    EXPECT_TRUE(first.cell(ColName, 14).isEmpty());
}

} // namespace
