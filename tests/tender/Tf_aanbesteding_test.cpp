// Sends mail to the SMTP server of tools/test (runs alone, see CMakeLists).
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"

#include "../platform/MailTestSupport.h"
#include "core/MailSender.h"
#include "platform/Database.h"
#include "platform/StringGridView.h"
#include "project/ProjectGridLayout.h"
#include "tender/result/RejectionLetters.h"
#include "tender/result/SubcontractorList.h"
#include "tender/result/TenderResult.h"
#include "tender/result/u_aanbesteding.h"
#include "tender/result/u_aannemers.h"
#include "widgets/uFrameRTFEditor.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tender;
using namespace testsupport::projectgrid;
using platform::Query;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;
namespace grid = project::layout;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Each test gets its own folder, database and main window. Members are destroyed in reverse order,
// so main goes first, while the folder and database it was built on still exist; keep it declared
// last.
class TenderWindowTest : public testing::Test {
protected:
    // Contractor 1 is logged in with project 7 open before a test makes a window; project 8
    // belongs to contractor 2. All three address rows have "bouw" somewhere in the name, in either
    // case, and one has no contact data, which the search test relies on.
    void SetUp() override {
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = S("A1");
        main->session().login_contractor_keyno = S("1");
        main->session().open_project_keyno = S("7");
        db.db().execute(S("INSERT INTO plivtor_projects (project_keyno, contractor_keyno, "
                          "project_name) VALUES (7, 1, 'School'), (8, 2, 'Ander')"));
        db.db().execute(S("INSERT INTO murvelin_aannemers (naam, plaats, contact_naam, "
                          "contact_telefoon, contact_email) VALUES ('Bouwcombinatie Noord', "
                          "'Assen', 'Els', '0592', 'els@noord.nl'), ('Bouw 100% BV', 'Ede', '', "
                          "'', ''), ('Zuid Bouw', 'Breda', 'Bas', '076', 'bas@zuid.nl')"));
        grids().grid_aanmaken(S("bestek"));
    }

    project::ProjectGrids& grids() { return main->project().tabgrids; }

    // Enters a contractor in the dialog as a user would.
    static void type(Tf_aannemers& d, const char* name, const char* place, const char* bid) {
        // Sets only name, place and bid, then enters them. For a new contractor the dialog stays
        // open, so a handler can call this repeatedly and closes the dialog itself through
        // Schermsluiten1.
        d.Edit(1)->setText(S(name));
        d.Edit(2)->setText(S(place));
        d.Edit(6)->setText(S(bid));
        d.invoeren_menubutton->trigger();
    }

    QString stored() { return TenderResultStore(db.db(), S("1")).load(S("7")); }

    ProgramFolder folder;
    TestDatabase db;
    std::unique_ptr<FakeMainWindow> main;
};

// Ranking runs from the lowest bid up. Each row also gets a sort key of its amount plus
// 1,000,000,000: 1500000000 is stored with 2500000000 behind it. Keys for amounts from 0 up to
// 8,999,999,999 thus have ten digits each, so comparing them as text gives the same order as
// comparing them as numbers.
TEST_F(TenderWindowTest, BidsEnteredInTheDialogAreRankedStoredAndReadBack) {
    {
        Tf_aanbesteding w(*main);
        w.show();
        EXPECT_EQ(main->frozen, 1);
        EXPECT_EQ(w.PageControl1->currentIndex(), 0);
        EXPECT_FALSE(TenderResult::hasBids(w.grid));

        DialogScript script;
        script.expectDialog<Tf_aannemers>([](Tf_aannemers& d) {
            type(d, "Groot", "Delft", "1234567890");
            type(d, "Nul", "Delft", "0");
            // Twice the same contractor: refused, the dialog stays.
            type(d, "Groot", "Delft", "5");
            // The own company is entered without a place: its key is the bare name, not "name -
            // place", and Edit(2) is switched off. Asking for it a second time is refused, as the
            // second Groot was.
            d.Eigenbedrijfinvoeren1->trigger();
            EXPECT_EQ(d.Edit(1)->text(), S("eigen bedrijf"));
            EXPECT_FALSE(d.Edit(2)->isEnabled());
            d.Edit(6)->setText(S("1500000000"));
            d.invoeren_menubutton->trigger();
            d.Eigenbedrijfinvoeren1->trigger();
            d.Schermsluiten1->trigger();
        });
        // Both messages appear while the dialog is still open, and the trigger returns only once
        // it has closed. What the script needs must therefore be queued before the trigger, in
        // order of appearance: first the double Groot, then the second own company.
        script.expectInfo(S("Groot - Delft is al ingevoerd"))
            .expectInfo(S("Uw eigen bedrijf is al ingevoerd"));
        w.aannemer_toevoegen_menubutton->trigger();
        EXPECT_TRUE(script.finished());
        ASSERT_EQ(w.grid.rowCount(), 4);
        EXPECT_EQ(w.grid.cell(bids::Key, 1), S("Nul - Delft"));
        EXPECT_EQ(w.grid.cell(bids::Key, 2), S("Groot - Delft"));
        EXPECT_EQ(w.grid.cell(bids::Key, 3), S("eigen bedrijf"));
        // The lowest bid is 0 here, so no percentage can be taken of it and the cell stays empty.
        // The difference still exists: 1500000000 - 0.
        EXPECT_EQ(w.grid.cell(bids::Percent, 3), S(""));
        EXPECT_EQ(w.grid.cell(bids::Difference, 3), S("1.500.000.000"));

        // A change through a double click: the lowest bid gets a price.
        script.expectDialog<Tf_aannemers>([](Tf_aannemers& d) {
            EXPECT_EQ(d.aannemer_rij, 1);
            EXPECT_EQ(d.Edit(1)->text(), S("Nul"));
            d.Edit(6)->setText(S("1000000000"));
            d.invoeren_menubutton->trigger();
        });
        // Row 1 is Nul. At 1000000000 it remains the lowest, and the other rows are recalculated
        // from it: Groot is 234567890 higher, 23.46 percent, shown as 23,5; the own company is
        // 500000000 higher, shown as 50,0.
        w.gridDblClickCell(1);
        EXPECT_EQ(w.grid.cell(bids::Key, 1), S("Nul - Delft"));
        EXPECT_EQ(w.grid.cell(bids::Percent, 2), S("23,5"));
        EXPECT_EQ(w.grid.cell(bids::Percent, 3), S("50,0"));
        w.opslaan_menubuttonClick();
        EXPECT_TRUE(script.finished());
        w.scherm_sluiten_menubutton->trigger();
        EXPECT_EQ(main->frozen, 0);
    }
    EXPECT_EQ(stored().count(S("\r\n")), 3);
    EXPECT_TRUE(stored().contains(S("~eigen~1500000000~2500000000~\r\n")));

    Tf_aanbesteding again(*main);
    again.show();
    ASSERT_EQ(again.grid.rowCount(), 4);
    EXPECT_EQ(again.grid.cell(bids::Key, 2), S("Groot - Delft"));
    EXPECT_EQ(again.grid.cell(bids::Amount, 2), S("1234567890"));
    // Deleting the current row ranks the rest with the delete pattern.
    again.grid.setCurrentCell(1, 1);
    // The deletion works on the current row, which is why that is set first. With Nul gone Groot
    // is the reference: (1500000000 - 1234567890) / 1234567890 gives 21,5 percent.
    again.aannemer_verwijderen_menubutton->trigger();
    EXPECT_EQ(again.grid.cell(bids::Key, 1), S("Groot - Delft"));
    EXPECT_EQ(again.grid.cell(bids::Percent, 2), S("21,5"));
    // Closing without saving ("Nee") keeps the stored rows.
    DialogScript closing;
    closing.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                      platform::BoxButton::No);
    again.scherm_sluiten_menubutton->trigger();
    EXPECT_TRUE(closing.finished());
    EXPECT_EQ(stored().count(S("\r\n")), 3);
}

// A stored line has 13 fields, each closed by "~". Without bids one blank line is still written,
// so the column holds 13 tildes and a line end rather than an empty text. The first save passes
// silently; the second finds no project row to update and has to report that.
TEST_F(TenderWindowTest, AnEmptyResultIsStoredAsOneLineAndAFailedSaveIsSaid) {
    Tf_aanbesteding w(*main);
    w.show();
    DialogScript script;
    w.Opslaan1->trigger();
    EXPECT_EQ(stored(), QString(13, u'~') + S("\r\n"));
    // The project row is gone (deleted elsewhere): the save says so.
    db.db().execute(S("DELETE FROM plivtor_projects WHERE project_keyno=7"));
    script.expectInfo(S("het opslaan van de aanbestedingsuitslag is niet gelukt"));
    w.Opslaan1->trigger();
    EXPECT_TRUE(script.finished());
}

// A save goes through only while the database still holds what the window read when it opened.
// Here the window read nothing, the colleague then stored a line, and the save is refused. The
// window's own rows stay in the grid, so the user's work is not lost.
TEST_F(TenderWindowTest, AResultAnotherUserSavedMeanwhileIsNotOverwrittenAndTheGridStays) {
    const QString theirs = S("1~Zuid Bouw - Breda~900.000~~~Zuid Bouw~Breda~~~~~900000~"
                             "1000900000~\r\n");
    Tf_aanbesteding w(*main);
    w.show();
    DialogScript script;
    script.expectDialog<Tf_aannemers>([](Tf_aannemers& d) {
        type(d, "Groot", "Delft", "1000000");
        d.Schermsluiten1->trigger();
    });
    w.aannemer_toevoegen_menubutton->trigger();
    // A colleague at another workstation stores a result meanwhile.
    platform::Database colleague(db.settings());
    ASSERT_EQ(TenderResultStore(colleague, S("1")).save(S("7"), QString(), theirs),
              ProjectText::Saved::Yes);

    script.expectInfo(S("De aanbestedingsuitslag van dit project is intussen door een ander "
                        "opgeslagen; deze uitslag is niet opgeslagen en staat nog in het scherm. "
                        "Open het scherm opnieuw om de opgeslagen uitslag te zien."));
    w.opslaan_menubuttonClick();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(stored(), theirs);
    EXPECT_EQ(w.grid.cell(bids::Key, 1), S("Groot - Delft"));

    // A window opened after that saves over it, and saves again.
    Tf_aanbesteding again(*main);
    again.show();
    // This window read the colleague's line at opening, so it may replace it. Row 1 is Zuid Bouw;
    // deleting it leaves the blank line of 13 fields.
    again.grid.setCurrentCell(1, 1);
    again.aannemer_verwijderen_menubutton->trigger();
    again.opslaan_menubuttonClick();
    EXPECT_EQ(stored(), QString(13, u'~') + S("\r\n"));
    script.expectDialog<Tf_aannemers>([](Tf_aannemers& d) {
        type(d, "Noord", "Assen", "5");
        d.Schermsluiten1->trigger();
    });
    again.aannemer_toevoegen_menubutton->trigger();
    // A second save from the same window works only if the first one made the newly written text
    // the point of comparison. Compared with the text read at opening, it would be refused.
    again.opslaan_menubuttonClick();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(stored().contains(S("Noord - Assen")));
}

TEST_F(TenderWindowTest, ABidTypedWithSeparatorsIsReadAsADutchNumber) {
    Tf_aanbesteding w(*main);
    w.show();
    DialogScript script;
    script.expectDialog<Tf_aannemers>([](Tf_aannemers& d) {
        // Real key events are sent because setText bypasses a line edit's validator and would not
        // show characters being blocked while typing. The field is cleared first, as it may still
        // hold the previous bid.
        const auto typeBid = [&d](const char* bid) {
            d.Edit(6)->clear();
            d.Edit(6)->setFocus();
            QTest::keyClicks(d.Edit(6), S(bid));
            EXPECT_EQ(d.Edit(6)->text(), S(bid)) << "the field keeps what was typed";
            d.invoeren_menubutton->trigger();
        };
        // Name and place are set once: the two refused bids leave them standing, so the third
        // attempt enters Bouw - Ede without retyping.
        d.Edit(1)->setText(S("Bouw"));
        d.Edit(2)->setText(S("Ede"));
        typeBid("1.250.000,50"); // cents: refused, nothing entered
        typeBid("1,2,3");        // no number
        typeBid("1.250.000");
        d.Edit(1)->setText(S("Noord"));
        d.Edit(2)->setText(S("Assen"));
        typeBid("1.300.000,00");
        d.Schermsluiten1->trigger();
    });
    script
        .expectInfo(S("het inschrijfbedrag \"1.250.000,50\" heeft centen; typ het bedrag in hele "
                      "euro's, bijvoorbeeld 1.250.000"))
        .expectInfo(S("het inschrijfbedrag \"1,2,3\" is geen bedrag; typ het bedrag in hele "
                      "euro's, bijvoorbeeld 1.250.000"));
    w.aannemer_toevoegen_menubutton->trigger();
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(w.grid.rowCount(), 3);
    EXPECT_EQ(w.grid.cell(bids::Key, 1), S("Bouw - Ede"));
    EXPECT_EQ(w.grid.cell(bids::Amount, 1), S("1250000"));
    EXPECT_EQ(w.grid.cell(bids::Bid, 1), S("1.250.000"));
    // 1250000 + 1000000000. In row 2 the ",00" was dropped, because cents are accepted when they
    // are zero; the difference is 1300000 - 1250000 = 50000, which is 4,0 percent of the lowest
    // bid.
    EXPECT_EQ(w.grid.cell(bids::SortKey, 1), S("1001250000"));
    EXPECT_EQ(w.grid.cell(bids::Amount, 2), S("1300000"));
    EXPECT_EQ(w.grid.cell(bids::Difference, 2), S("50.000"));
    EXPECT_EQ(w.grid.cell(bids::Percent, 2), S("4,0"));
}

// A result that cannot be read must not pass for an empty one, or the next save would replace it.
// The script exists before the window because the message comes while the window opens.
TEST_F(TenderWindowTest, AResultThatCouldNotBeReadIsNeverSavedOver) {
    const QString kept = S("1~Bouw - Ede~1.000~~~Bouw~Ede~~~~~1000~1000001000~\r\n");
    TenderResultStore(db.db(), S("1")).save(S("7"), QString(), kept);
    // The read fails: the column is out of reach while the window opens.
    db.db().execute(S("ALTER TABLE plivtor_projects RENAME COLUMN uitslag TO uitslag_weg"));
    DialogScript script;
    script.answer(platform::BoxButton::Ok);
    Tf_aanbesteding w(*main);
    w.show();
    ASSERT_EQ(script.texts().size(), 1u);
    EXPECT_TRUE(
        script.texts()[0].startsWith(S("de aanbestedingsuitslag kon niet gelezen worden: ")))
        << script.texts()[0].toStdString();
    db.db().execute(S("ALTER TABLE plivtor_projects RENAME COLUMN uitslag_weg TO uitslag"));
    // The column is back, so the database itself would accept the write now. The refusal has to
    // come from the window, which remembers that its read failed.
    script.expectInfo(S("de aanbestedingsuitslag kan niet opgeslagen worden: de opgeslagen uitslag "
                        "kon bij het openen niet gelezen worden"));
    w.Opslaan1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(stored(), kept);
}

TEST_F(TenderWindowTest, AContractorIsPickedFromTheAddressBase) {
    Tf_aanbesteding w(*main);
    w.show();
    DialogScript script;
    script.expectDialog<Tf_aannemers>([](Tf_aannemers& d) {
        // A button without words shows its picture, or the user sees a blank.
        for (const QToolButton* b : d.findChildren<QToolButton*>())
            if (b->text().isEmpty()) {
                EXPECT_FALSE(b->icon().pixmap(16, 16).isNull()) << b->objectName().toStdString();
            }
        // The search ignores case and matches anywhere in the name: "bouw" finds Bouwcombinatie
        // Noord, Bouw 100% BV and Zuid Bouw. The hits come sorted, so Bouw 100% BV is first
        // although it was inserted second.
        d.Edit(1)->setText(S("bouw"));
        d.zoeken_button->click();
        ASSERT_EQ(d.ListBox1->count(), 3);
        EXPECT_EQ(d.ListBox1->item(0)->text(), S("Bouw 100% BV - Ede"));
        // Picking a hit copies its data into the fields and empties the list. This row has no
        // contact data, and an empty contact name is shown as "onbekend".
        d.ListBox1->setCurrentRow(0);
        d.ListBox1DblClick();
        EXPECT_EQ(d.Edit(3)->text(), S("onbekend"));
        EXPECT_EQ(d.Edit(2)->text(), S("Ede"));
        EXPECT_EQ(d.ListBox1->count(), 0);
        // A second search shows its own hits only, and picking one fills its data.
        d.Edit(1)->setText(S("Zuid"));
        d.zoeken_button->click();
        ASSERT_EQ(d.ListBox1->count(), 1);
        d.ListBox1->setCurrentRow(0);
        d.ListBox1DblClick();
        EXPECT_EQ(d.Edit(5)->text(), S("bas@zuid.nl"));
        d.Edit(6)->setText(S("700"));
        d.invoeren_menubutton->trigger();
        d.Edit(1)->setText(S("xyz"));
        d.zoeken_button->click();
        d.Schermsluiten1->trigger();
    });
    script.expectInfo(S("er zijn geen aannemers gevonden in ons adressenbestand die voldoen aan "
                        "uw invoer"));
    w.Aannemersinvoeren1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(w.grid.cell(bids::Key, 1), S("Zuid Bouw - Breda"));
    EXPECT_EQ(w.grid.cell(bids::Phone, 1), S("076"));
}

// Rows of oagrid: heading 0, work package 1, Jansen 2, Pietersen 3. A subcontractor whose quote is
// "wel" starts chosen, one with "niet" does not. The quotes are set before the window is made
// because its list is filled from the project grid.
TEST_F(TenderWindowTest, TheSelectionButtonsTakeSubcontractorsOutAndBackIn) {
    const int wp = addWorkPackage(grids(), S("21.00.00"), S("Grondwerk"));
    const int a = addSubcontractor(grids(), wp, S("e1"), S("Jansen"));
    const int b = addSubcontractor(grids(), wp, S("e2"), S("Pietersen"));
    grids().setCell(grid::ColQuote, a, S("wel"));
    grids().setCell(grid::ColQuote, b, S("niet"));
    Tf_aanbesteding w(*main);
    w.show();
    ASSERT_EQ(w.oagrid.rowCount(), 4);
    EXPECT_TRUE(SubcontractorList::isChosen(w.oagrid, 2));
    EXPECT_FALSE(SubcontractorList::isChosen(w.oagrid, 3));
    w.offerte_binnen_menubutton->trigger(); // takes "wel" out
    EXPECT_FALSE(SubcontractorList::isChosen(w.oagrid, 2));
    // The menu item keeps its own in/out state, apart from the button's. The button has already
    // taken row 2 out, and the item also starts by taking out, so nothing changes; the button's
    // next click puts the row back.
    w.Ontvangenoffertes1->trigger(); // its own tag: also takes them out
    EXPECT_FALSE(SubcontractorList::isChosen(w.oagrid, 2));
    w.offerte_binnen_menubutton->trigger(); // back in
    EXPECT_TRUE(SubcontractorList::isChosen(w.oagrid, 2));
    w.geen_offerte_menubutton->trigger(); // "niet" in at the first click
    EXPECT_TRUE(SubcontractorList::isChosen(w.oagrid, 3));
    w.Onderaannemers1->menu()->popup(QPoint());
    EXPECT_EQ(w.PageControl1->currentIndex(), 1);
}

// The mail rig: one good recipient, one the server refuses, one without an
// address.
class RejectionLetterTest : public TenderWindowTest {
protected:
    void SetUp() override {
        TenderWindowTest::SetUp();
        env = mailtest::SmtpEnv::fromEnvironment();
        folder.write(S("instellingen.dat"),
                     QStringLiteral("[FROM]\r\nUserName=%1\r\nPassword=%2\r\nSMTPServer=%3\r\n"
                                    "SMTPServerPort=%4\r\nUseSSL=0\r\nAuthType=0\r\n"
                                    "MaxAttemptCount=1\r\n[Lokaal]\r\nbedrijfsnaam=Bouw BV\r\n")
                         .arg(env.user, env.password, env.host)
                         .arg(env.plainPort)
                         .toUtf8());
        good = mailtest::uniqueAddress();
        refused = mailtest::uniqueAddress(S("geweigerd"));
        const int wp = addWorkPackage(grids(), S("21.00.00"), S("Grondwerk"));
        goodRow = addSubcontractor(grids(), wp, S("e1"), S("Jansen"));
        refusedRow = addSubcontractor(grids(), wp, S("e2"), S("Pietersen"));
        noAddressRow = addSubcontractor(grids(), wp, S("e3"), S("Klaassen"));
        // The addressee cell holds parts closed by "#": the first is the contact name, the third
        // the e-mail address. Klaassen's third part is empty, so he has no address.
        grids().setCell(grid::ColAddressee, goodRow, S("Jan#06#") + good + u'#');
        grids().setCell(grid::ColAddressee, refusedRow, S("Piet#06#") + refused + u'#');
        grids().setCell(grid::ColAddressee, noAddressRow, S("Klaas#06##"));
        for (int row : {goodRow, refusedRow, noAddressRow})
            grids().setCell(grid::ColQuote, row, S("wel"));
        // The second work package holds Jansen again: one letter only.
        const int wp2 = addWorkPackage(grids(), S("22.00.00"), S("Metselwerk"));
        const int again = addSubcontractor(grids(), wp2, S("e1"), S("Jansen"));
        grids().setCell(grid::ColQuote, again, S("wel"));
        // These values contain text that looks like a bookmark and characters that are special in
        // RTF. If filled-in text were searched again, the project name would turn into "School
        // P-7"; braces written without an escape would be taken as group marks and vanish from the
        // letter.
        main->projectInformation.project_name = S("School [werkno]");
        main->projectInformation.projectno = S("P-7");
        main->projectInformation.contact_name = S("Jan {de} Calculator");
    }
    // Sending has to have stopped before the fixture's members, the main window among them, are
    // destroyed; TearDown runs before that.
    void TearDown() override { core::TMailSender::StopAllAndWait(); }

    // The bid is entered but not saved. A caller that wants to send letters has to save next, or
    // sending is refused because the result is not stored yet. The local script covers just this
    // dialog and can run inside a script of the test itself.
    void enterLowestBid(Tf_aanbesteding& w) {
        DialogScript script;
        script.expectDialog<Tf_aannemers>([](Tf_aannemers& d) {
            type(d, "Bouw & Zn", "Zwolle", "900000");
            d.Schermsluiten1->trigger();
        });
        w.Aannemersinvoeren1Click();
    }

    mailtest::SmtpEnv env;
    QString good, refused;
    int goodRow = -1, refusedRow = -1, noAddressRow = -1;
};

// Sending checks its conditions one after another: first that the result is stored, then that the
// letter has text. The two refusals at the start are therefore provoked in that order, each with
// the earlier condition met.
TEST_F(RejectionLetterTest, OnlyTheLetterThatWentOutIsRecordedAndTheFailuresAreNamed) {
    Tf_aanbesteding w(*main);
    w.show();
    DialogScript script;
    // Not stored yet, then settings complete but no letter.
    script.expectInfo(S("de aanbestedingsuitslag is nog niet opgeslagen"));
    w.afschrijvingen_verzenden_menubuttonClick();
    enterLowestBid(w);
    w.opslaan_menubuttonClick();
    script.expectInfo(S("\nde e-mail tekst ontbreekt!"));
    w.afschrijvingen_verzenden_menubuttonClick();
    EXPECT_TRUE(script.finished());

    w.editor->setText(S("Beste [contactnaam], de laagste was [laagste inschrijver] voor "
                        "[project_naam] ([werkno]) door [calculator]."));
    const QString templateRtf = w.editor->rtf();
    QString outcome;
    {
        DialogScript sending;
        sending.expectInfo(S("het e-mail adres van Klaassen ontbreekt"))
            .allowOtherBoxes(platform::BoxButton::Ok);
        w.afschrijvingen_verzenden_menubuttonClick();
        ASSERT_EQ(sending.boxes().size(), 2u);
        outcome = sending.boxes().back().text;
    }
    EXPECT_TRUE(outcome.startsWith(S("de volgende e-mails zijn niet verzonden:\nPietersen (") +
                                   refused + S("): ")))
        << outcome.toStdString();
    EXPECT_FALSE(outcome.contains(S("Jansen")));

    // Jansen's letter: one e-mail row under his first row, "afgeschreven".
    const platform::StringGrid& g = grids().first();
    // Jansen's e-mail row is inserted directly below his own, so what follows moves down one:
    // Pietersen, formerly at refusedRow, is now at refusedRow + 1. The new row's code is "ala"
    // followed by the subcontractor's code e1.
    EXPECT_EQ(g.cell(grid::ColState, goodRow), S("afgeschreven"));
    EXPECT_EQ(g.cell(grid::ColCode, goodRow + 1), S("alae1"));
    EXPECT_EQ(g.cell(grid::ColName, goodRow + 1), QString(15, u' ') + S("afschrijving"));
    EXPECT_EQ(g.cell(grid::ColGroup, goodRow + 1), g.cell(grid::ColGroup, goodRow));
    EXPECT_TRUE(g.cell(grid::ColMailText, goodRow + 1).contains(S("Bouw & Zn uit Zwolle")));
    // The others stay as they were and can be chosen again.
    int rejectionRows = 0;
    // Rejection rows are counted by their code prefix. Jansen stands under two work packages, so a
    // count of 1 also shows that his second entry did not produce a letter.
    for (int row = grid::FirstDataRow; row < g.rowCount(); ++row)
        rejectionRows += g.cell(grid::ColCode, row).startsWith(S("ala")) ? 1 : 0;
    EXPECT_EQ(rejectionRows, 1);
    EXPECT_EQ(g.cell(grid::ColState, refusedRow + 1), S(""));
    // A sent letter takes away not just the tick but the check box itself, so Jansen cannot be
    // chosen again. Pietersen and Klaassen stay ticked in rows 3 and 4.
    EXPECT_FALSE(SubcontractorList::isChosen(w.oagrid, 2));
    EXPECT_FALSE(w.oagrid.hasCheckBox(oa::Box, 2));
    EXPECT_TRUE(SubcontractorList::isChosen(w.oagrid, 3));
    EXPECT_TRUE(SubcontractorList::isChosen(w.oagrid, 4));
    // The editor holds the template again; the grids are held again.
    EXPECT_EQ(w.editor->rtf(), templateRtf);
    EXPECT_EQ(main->frozen, 1);

    // The mail as received: the bookmarks filled once, RTF specials intact.
    const auto received = mailtest::receivedFor(env, good);
    ASSERT_EQ(received.size(), 1u);
    // Quoted-printable: its soft line breaks go.
    const QString body = QString::fromUtf8(received[0].raw).remove(S("=\r\n"));
    EXPECT_TRUE(body.contains(S("School [werkno]"))) << body.toStdString();
    EXPECT_TRUE(body.contains(S("Jan {de} Calculator")));
    EXPECT_TRUE(body.contains(S("Beste Jan,")));
    EXPECT_TRUE(mailtest::receivedFor(env, refused).empty());
}

// The box names why a letter did not go: a Dutch sentence by what happened,
// and below it the server's own words, not the library's.
TEST_F(RejectionLetterTest, TheFailureBoxSaysInDutchWhyWithTheServersWordsBelow) {
    // The server refuses this address too, but with a 554 answer known in full, so the whole text
    // of the box can be compared. The address is replaced before the window opens.
    const QString address = mailtest::uniqueAddress(S("afgewezen"));
    grids().setCell(grid::ColAddressee, refusedRow, S("Piet#06#") + address + u'#');
    Tf_aanbesteding w(*main);
    w.show();
    enterLowestBid(w);
    w.opslaan_menubuttonClick();
    // Pietersen alone.
    for (int row : {2, 4})
        w.oagrid.setChecked(oa::Box, row, false);
    w.editor->setText(S("Beste [contactnaam], de laagste was [laagste inschrijver]."));
    DialogScript script;
    script.allowOtherBoxes(platform::BoxButton::Ok);
    w.afschrijvingen_verzenden_menubuttonClick();
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes().back().text.toStdString(),
              (S("de volgende e-mails zijn niet verzonden:\nPietersen (") + address +
               S("): De mailserver weigert de e-mail\n    melding: 554 5.7.1 Message rejected: "
                 "looks like spam"))
                  .toStdString());
    EXPECT_TRUE(mailtest::receivedFor(env, address).empty());
    EXPECT_EQ(grids().first().cell(grid::ColState, refusedRow + 1), S(""));
}

// Rows of oagrid: heading 0, Grondwerk 1, its three subcontractors 2 to 4, Metselwerk 5, Jansen
// again 6. Both Jansen rows have code e1 and count as one subcontractor, so only the first is
// chosen at the start.
TEST_F(RejectionLetterTest, ASubcontractorUnderTwoWorkPackagesGetsOneLetter) {
    Tf_aanbesteding w(*main);
    w.show();
    enterLowestBid(w);
    w.opslaan_menubuttonClick();
    // Grondwerk: Jansen, Pietersen, Klaassen; Metselwerk: Jansen again.
    ASSERT_EQ(w.oagrid.rowCount(), 7);
    ASSERT_EQ(w.oagrid.cell(oa::Code, 6), S("e1"));
    EXPECT_TRUE(SubcontractorList::isChosen(w.oagrid, 2));
    EXPECT_FALSE(SubcontractorList::isChosen(w.oagrid, 6));
    // "ontvangen offertes" twice: out, and back in at the first row only.
    w.offerte_binnen_menubutton->trigger();
    w.offerte_binnen_menubutton->trigger();
    EXPECT_TRUE(SubcontractorList::isChosen(w.oagrid, 2));
    EXPECT_FALSE(SubcontractorList::isChosen(w.oagrid, 6));
    // Even when the user ticks the second row by hand, one letter goes.
    w.oagrid.setChecked(oa::Box, 6, true);
    for (int row : {3, 4})
        w.oagrid.setChecked(oa::Box, row, false);

    w.editor->setText(S("Beste [contactnaam], de laagste was [laagste inschrijver]."));
    DialogScript script;
    // This message requires that no letter failed, which is why Pietersen and Klaassen were
    // unticked just above.
    script.expectInfo(S("de e-mails zijn verzonden"));
    w.afschrijvingen_verzenden_menubuttonClick();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(mailtest::receivedFor(env, good).size(), 1u);
    const platform::StringGrid& g = grids().first();
    int rejectionRows = 0;
    for (int row = grid::FirstDataRow; row < g.rowCount(); ++row)
        rejectionRows += g.cell(grid::ColCode, row).startsWith(S("ala")) ? 1 : 0;
    EXPECT_EQ(rejectionRows, 1);
    // Neither row of Jansen can be chosen again, also when the window opens
    // anew.
    EXPECT_FALSE(w.oagrid.hasCheckBox(oa::Box, 2));
    EXPECT_FALSE(w.oagrid.hasCheckBox(oa::Box, 6));
    w.scherm_sluiten_menubutton->trigger();
    // A new window fills its list from the project grid again, so the missing boxes here depend on
    // what sending recorded there and not on the first window's state. Pietersen got no letter and
    // still has his box.
    Tf_aanbesteding again(*main);
    again.show();
    ASSERT_EQ(again.oagrid.cell(oa::Code, 6), S("e1"));
    EXPECT_FALSE(again.oagrid.hasCheckBox(oa::Box, 2));
    EXPECT_FALSE(again.oagrid.hasCheckBox(oa::Box, 6));
    EXPECT_TRUE(again.oagrid.hasCheckBox(oa::Box, 3));
}

TEST_F(RejectionLetterTest, ATemplateWithoutTheLowestBidderAsksFirst) {
    folder.write(S("onderleggers/kort.txt"), QByteArray("Geachte [contactnaam],"));
    folder.write(S("onderleggers/afwijzing.txt"),
                 QByteArray("Helaas, [laagste inschrijver] was lager."));
    main->withoutAttachments = {S("  ?"), S("afwijzing.txt"), S("kort.txt")};
    Tf_aanbesteding w(*main);
    w.show();
    // Three names are given but the menu has two items: the "  ?" entry is not offered as a
    // template.
    ASSERT_EQ(w.Emailopenen1->actions().size(), 2);
    DialogScript script;
    const QString question = S("deze onderlegger heeft geen bladwijzer om de naam van de laagste "
                               "inschrijver automatisch in te voeren\nis dit de bedoeling?");
    script.expectQuestion(question, platform::BoxButton::No);
    w.email_openenClick(S("kort.txt"));
    EXPECT_TRUE(w.editor->plainText().trimmed().isEmpty());
    script.expectQuestion(question, platform::BoxButton::Yes);
    w.email_openenClick(S("kort.txt"));
    EXPECT_EQ(w.editor->plainText().trimmed(), S("Geachte [contactnaam],"));
    // The name is passed as a menu text, in which Qt marks a shortcut with "&"; the mark has to go
    // before afwijzing.txt can be found. That template has the bookmark, so no question comes.
    w.email_openenClick(S("afwij&zing.txt"));
    EXPECT_TRUE(w.editor->plainText().contains(S("[laagste inschrijver]")));
    // Saving writes the stored form to the template last opened.
    w.Emailopslaan1->trigger();
    EXPECT_TRUE(folder.read(S("onderleggers/afwijzing.txt")).startsWith("f1`"));
    EXPECT_EQ(main->templateReads, 1);
    EXPECT_TRUE(script.finished());
}

} // namespace
