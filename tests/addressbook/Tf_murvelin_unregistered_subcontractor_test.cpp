/*
 * Checks the window that edits a subcontractor's shared record together with the company's own
 * judgements and contacts, the quote statistics, and the entry point that chooses between the edit
 * and the view window. SetUp() stores one complete record, open() loads it, and column() reads
 * single fields back after a save. A save compares three states: the values loaded, the values now
 * in the table and the values in the fields. Tests about other users therefore change the row
 * between open() and the save. Expected boxes are scripted before the click that raises them.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "TestEnvironment.h"
#include "WaysOut.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/ContactsGroup.h"
#include "addressbook/SubcontractorWindows.h"
#include "addressbook/u_murvelin_memo.h"
#include "addressbook/u_murvelin_registered_subcontractor.h"
#include "addressbook/u_murvelin_staf.h"
#include "addressbook/u_murvelin_unregistered_subcontractor.h"
#include "addressbook/u_oa_statistieken.h"
#include "platform/Database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace addressbook;
using platform::BoxButton;
using platform::Database;
using platform::Query;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

const QString Sub = QStringLiteral("SUB0000001");
const QString PlaceMessage =
    QStringLiteral("de plaatsnaam van het vestigingsadres is niet correct");

class EditWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The area code file has to be in the folder before a window opens: without it the user
        // gets a message and telephone numbers are not formatted, which would upset the other
        // tests.
        QFile shipped(testsupport::sourcePath(QStringLiteral("src/addressbook/netnummers.dat")));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        folder.write(QStringLiteral("netnummers.dat"), shipped.readAll());
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = QStringLiteral("DEMO000001");
        // The location and postal addresses differ, so a mix-up between them shows. The
        // coordinates are stored to let tests see whether a save keeps or clears them. The empty
        // status leaves the record unmanaged.
        db.db().execute(QStringLiteral(
            "INSERT INTO `murvelin_onderaannemers` (`subcontractor_id`,`onderaannemer`,"
            "`location_adr1`,`location_zip`,`location_city`,`location_country`,`mail_adr1`,"
            "`mail_zip`,`mail_city`,`mail_country`,`contact_phone`,`contact_email`,`website`,"
            "`location_lat`,`location_lng`,`status`) VALUES ('SUB0000001','Bouw BV','Straat 1',"
            "'3511 AA','Utrecht','Nederland','Postbus 1','3500 AA','Utrecht','Nederland',"
            "'030 - 123 45 67','info@bouw.nl','bouw.nl','52.09','5.12','')"));
        db.db().execute(QStringLiteral("INSERT INTO `murvelin_subcontractor_profession_code` "
                                       "VALUES ('SUB0000001','11.10.00')"));
    }

    // FormActivate() loads the record by subcontractor_id_keuze, so the key has to be set first.
    // Two calls give two independent windows on the same row, which is how the tests read back
    // what was saved.
    std::unique_ptr<Tf_murvelin_unregistered_subcontractor> open() {
        auto window = std::make_unique<Tf_murvelin_unregistered_subcontractor>(*main);
        window->subcontractor_id_keuze = Sub;
        window->FormActivate();
        return window;
    }

    // Returns the text "NULL" for a NULL column, so that cleared coordinates can be told from a
    // column stored empty, such as the `mail_city` a test sets to ''.
    QString column(const QString& name) {
        Query query(db.db());
        query << QStringLiteral("select `") + name +
                     QStringLiteral("` from `murvelin_onderaannemers` where `subcontractor_id`=") +
                     Database::quote(Sub);
        query.open();
        return query.isNull(name) ? QStringLiteral("NULL") : query.field(name);
    }

    // Chooses the place as the user does: types, then Enter.
    static void choosePlace(QLineEdit* field, const QString& typed) {
        // A chosen place leaves its field read-only, and a read-only QLineEdit ignores typed keys,
        // so both the text and the lock are removed first.
        field->clear();
        field->setReadOnly(false);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    }

    TestDatabase db{TestDatabase::Seed::Yes};
    ProgramFolder folder;
    std::unique_ptr<FakeMainWindow> main;
};

TEST_F(EditWindowTest, ALoadedRecordSavesWithoutPickingItsPlacesAgain) {
    db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET "
                                   "`location_city`='Amersfoort'"));
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    EXPECT_EQ(p.Edit1->text(), QStringLiteral("Bouw BV"));
    EXPECT_EQ(p.ListBox11->count(), 1);
    EXPECT_FALSE(window->Edit3->isHidden()); // no rating
    // The stored places count as chosen from the list.
    EXPECT_EQ(p.Edit33->text(), QStringLiteral("Amersfoort"));
    EXPECT_TRUE(p.placeTaken(AddressKind::Location));
    EXPECT_TRUE(p.placeTaken(AddressKind::Postal));
    EXPECT_TRUE(p.ListBox2->isHidden());
    p.Edit1->setText(QStringLiteral("Bouw en Zonen BV"));
    {
        // Nothing is scripted: this save must go through without a box.
        DialogScript script;
        window->menubutton_opslaanClick();
        EXPECT_TRUE(script.finished());
    }
    ASSERT_EQ(window->result(), 1);
    EXPECT_EQ(column(QStringLiteral("onderaannemer")), QStringLiteral("Bouw en Zonen BV"));
    EXPECT_EQ(column(QStringLiteral("location_city")), QStringLiteral("Amersfoort"));
    // Just the name was changed, so the coordinates stay. A save with a new address sets them to
    // NULL, as OneSaveWritesTheColumnsAndTheJudgements shows.
    EXPECT_EQ(column(QStringLiteral("location_lat")), QStringLiteral("52.09"));

    // A place typed over it and not taken from the list is refused still.
    auto again = open();
    CompanyDataPanel& q = *again->panel;
    // Drops the choice made on loading. "Utrech" is then typed without Enter and the list is
    // closed, which leaves text in the field that was not taken from the list.
    q.clearPlace(AddressKind::Location);
    QTest::keyClicks(q.Edit33, QStringLiteral("Utrech"));
    q.close_all();
    DialogScript script;
    script.expectInfo(PlaceMessage);
    again->menubutton_opslaanClick();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(again->result(), 0);
}

// The window fills an empty postal address from the location address and
// shows an empty country as "Nederland": that is not the user's change, so
// another user's postal street does not refuse a save that only renames.
TEST_F(EditWindowTest, WhatTheWindowFilledInIsNotTheUsersChange) {
    db.db().execute(QStringLiteral(
        "UPDATE `murvelin_onderaannemers` SET `mail_adr1`='',`mail_zip`='',`mail_city`='',"
        "`mail_country`='',`location_country`=''"));
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    EXPECT_EQ(p.Edit41->text(), QStringLiteral("Straat 1"));
    EXPECT_EQ(p.Edit43->text(), QStringLiteral("Utrecht"));
    EXPECT_EQ(p.country(AddressKind::Location), QStringLiteral("Nederland"));
    EXPECT_TRUE(p.placeTaken(AddressKind::Postal));
    // A second connection plays the other user. It writes after open() has read the row, so the
    // window still holds the old values when it saves.
    Database otherUser(db.settings());
    otherUser.execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET "
                                     "`mail_adr1`='Postbus 9'"));
    p.Edit1->setText(QStringLiteral("Bouw en Zonen BV"));
    {
        DialogScript script;
        window->menubutton_opslaanClick();
        EXPECT_TRUE(script.finished());
    }
    ASSERT_EQ(window->result(), 1);
    EXPECT_EQ(column(QStringLiteral("onderaannemer")), QStringLiteral("Bouw en Zonen BV"));
    // The other user's street survives and the empty columns stay empty: values the window filled
    // in for display must not be written. Had they been, `mail_city` would now be "Utrecht" and
    // the location country "Nederland".
    EXPECT_EQ(column(QStringLiteral("mail_adr1")), QStringLiteral("Postbus 9"));
    EXPECT_EQ(column(QStringLiteral("mail_city")), QString());
    EXPECT_EQ(column(QStringLiteral("location_country")), QString());

    // A postal street the user does type is theirs against the other's.
    auto again = open();
    EXPECT_EQ(again->panel->Edit41->text(), QStringLiteral("Postbus 9"));
    // Makes a real conflict of three different values: "Postbus 9" when the window loaded,
    // "Postbus 10" in the table now and "Postbus 11" in the field.
    otherUser.execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET "
                                     "`mail_adr1`='Postbus 10'"));
    again->panel->Edit41->setText(QStringLiteral("Postbus 11"));
    DialogScript script;
    script.expectInfo(QStringLiteral(
        "Een andere gebruiker heeft intussen ook het veld \"straat (postadres)\" van deze "
        "onderaannemer gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om de "
        "opgeslagen gegevens te zien."));
    again->menubutton_opslaanClick();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(again->result(), 0);
    // The refused save must leave what the user typed in the field.
    EXPECT_EQ(again->panel->Edit41->text(), QStringLiteral("Postbus 11"));
}

TEST_F(EditWindowTest, OneSaveWritesTheColumnsAndTheJudgements) {
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    // Enter takes the place the list offers for the typed beginning, so "Amersf" becomes
    // "Amersfoort", and the field is then locked.
    choosePlace(p.Edit33, QStringLiteral("Amersf"));
    EXPECT_EQ(p.Edit33->text(), QStringLiteral("Amersfoort"));
    EXPECT_TRUE(p.Edit33->isReadOnly());
    choosePlace(p.Edit43, QStringLiteral("Utrecht"));
    // Holds both kinds of quotes, a backslash, a percent sign, a euro sign and a soft hyphen. Each
    // could be lost or changed by wrong quoting, by text formatting or by a narrower character
    // set; the name and the website must come back exactly the same.
    const QString odd = QStringLiteral("a\"b\\c'd%e€f\u00ADg");
    p.Edit1->setText(odd);
    p.Edit32->setText(QStringLiteral(" 3811ab "));
    p.Edit51->setText(QStringLiteral("0331234567"));
    p.Edit53->setText(odd);
    p.CheckBox1->setChecked(true);
    window->SpinEdit6->setValue(8);
    QTest::keyClicks(p.Memo7, QStringLiteral("eerste"));
    QTest::keyClick(p.Memo7, Qt::Key_Return);
    QTest::keyClicks(p.Memo7, QStringLiteral("tweede"));
    // The line break is not counted: 6 characters on each line make 12, although the stored text
    // is 13 long with its "\n".
    EXPECT_EQ(p.GroupBox7->title(), QStringLiteral("memo   12/1200 tekens"));
    window->opslaan_met_vergrendeling_menubuttonClick();
    ASSERT_EQ(window->result(), 1);

    EXPECT_EQ(column(QStringLiteral("onderaannemer")), odd);
    EXPECT_EQ(column(QStringLiteral("website")), odd);
    // The outer blanks are dropped, the letters become capitals and a blank is put in: " 3811ab "
    // is stored as "3811 AB". The telephone number is likewise split after its area code, 033.
    EXPECT_EQ(column(QStringLiteral("location_zip")), QStringLiteral("3811 AB"));
    EXPECT_EQ(column(QStringLiteral("location_city")), QStringLiteral("Amersfoort"));
    EXPECT_EQ(column(QStringLiteral("location_country_code")), QStringLiteral("NL"));
    EXPECT_EQ(column(QStringLiteral("contact_phone")), QStringLiteral("033 - 123 45 67"));
    // Saving with the lock puts the logged-in company's id in `status`, which is what makes the
    // record its own.
    EXPECT_EQ(column(QStringLiteral("status")), QStringLiteral("DEMO000001"));
    // The old coordinates belong to the old address. They are cleared, so that the record is not
    // placed where the company no longer is.
    EXPECT_EQ(column(QStringLiteral("location_lat")), QStringLiteral("NULL"));
    const Judgements stored =
        SubcontractorJudgements(db.db(), QStringLiteral("DEMO000001")).read(Sub);
    EXPECT_TRUE(stored.trusted);
    EXPECT_EQ(stored.rating, 8);
    EXPECT_EQ(stored.memo, QStringLiteral("eerste\ntweede"));
}

TEST_F(EditWindowTest, AnotherCountryIsKept) {
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    p.ComboBox3->setCurrentIndex(14);
    // Called directly, since setCurrentIndex() does not emit the activated() signal that a user's
    // own choice in the box gives.
    p.countryChanged(AddressKind::Location);
    EXPECT_TRUE(p.Edit33->text().isEmpty());
    // Outside the Netherlands the Dutch rules must not apply: the place is set as free text and
    // not taken from the list, the postcode has no letters, and the number has 5 digits. All three
    // must be stored as given.
    p.Edit31->setText(QStringLiteral("Rue 1"));
    p.Edit32->setText(QStringLiteral("75001"));
    p.Edit33->setText(QStringLiteral("Parijs"));
    p.Edit51->setText(QStringLiteral("+33 1 23"));
    choosePlace(p.Edit43, QStringLiteral("Utrecht"));
    DialogScript script;
    window->menubutton_opslaanClick();
    ASSERT_EQ(window->result(), 1);
    EXPECT_EQ(column(QStringLiteral("location_country")), QStringLiteral("Frankrijk"));
    EXPECT_EQ(column(QStringLiteral("location_zip")), QStringLiteral("75001"));

    auto again = open();
    EXPECT_EQ(again->panel->ComboBox3->currentText(), QStringLiteral("Frankrijk"));
    EXPECT_EQ(again->panel->Edit33->text(), QStringLiteral("Parijs"));
}

TEST_F(EditWindowTest, AShortTelephoneNumberIsAskedAbout) {
    // Just Yes keeps the number and saves. No and a box closed without an answer must act alike:
    // nothing is saved and the field is emptied.
    const struct {
        BoxButton answer;
        bool saved;
    } cases[] = {{BoxButton::Yes, true}, {BoxButton::No, false}, {BoxButton::None, false}};
    for (const auto& c : cases) {
        auto window = open();
        CompanyDataPanel& p = *window->panel;
        choosePlace(p.Edit33, QStringLiteral("Utrecht"));
        choosePlace(p.Edit43, QStringLiteral("Utrecht"));
        p.Edit51->setText(QStringLiteral("12345"));
        DialogScript script;
        // As shown: the line break of the question is one line end.
        script.expectQuestion(QStringLiteral("het telefoonnummer bevat meer/minder dan 10 "
                                             "cijfers\nmoet het gehandhaaft worden?"),
                              c.answer);
        window->menubutton_opslaanClick();
        EXPECT_EQ(window->result() == 1, c.saved);
        EXPECT_EQ(p.Edit51->text().isEmpty(), !c.saved);
    }
    // The Yes round came first and stored 12345; the two refused rounds after it must have left
    // that value alone.
    EXPECT_EQ(column(QStringLiteral("contact_phone")), QStringLiteral("12345"));
}

TEST_F(EditWindowTest, AFailingSaveKeepsTheWindowOpenAndTheTablesAsTheyWere) {
    // Refuses the contact named "Derde" and no other. The failure thus comes late in the save,
    // when the changed name and two contacts may already have been written, so it shows whether
    // those are undone.
    db.db().execute(QStringLiteral(
        "CREATE TRIGGER `third_contact` BEFORE INSERT ON `murvelin_personeelgegevens` FOR EACH "
        "ROW BEGIN IF NEW.`name`='Derde' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='derde "
        "contact geweigerd'; END IF; END"));
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    choosePlace(p.Edit33, QStringLiteral("Utrecht"));
    choosePlace(p.Edit43, QStringLiteral("Utrecht"));
    p.Edit1->setText(QStringLiteral("Andere naam"));
    for (const char* name : {"Eerste", "Tweede", "Derde"}) {
        DialogScript script;
        // The name is captured by value, so the callback does not depend on the loop variable. It
        // runs inside toevoegen_buttonClick(), while the staff dialog is open.
        script.expectDialog<Tf_murvelin_staf>([name](Tf_murvelin_staf& staf) {
            staf.Edit1->setText(QString::fromLatin1(name));
            staf.menubutton_opslaanClick();
        });
        window->contacts->toevoegen_buttonClick();
    }
    EXPECT_EQ(window->contacts->grid8.cell(1, 3), QStringLiteral("Derde"));
    // Another company claims the record meanwhile.
    db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET `status`='OTHER00001'"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("deze onderaannemer is inmiddels door een andere "
                                         "aannemer in beheer genomen; er is niets opgeslagen"));
        // This save would put the company's own id in `status`. It has to see that the column is
        // no longer empty and stop without overwriting the other company's claim.
        window->opslaan_met_vergrendeling_menubuttonClick();
    }
    EXPECT_EQ(column(QStringLiteral("status")), QStringLiteral("OTHER00001"));
    // Lifts the claim, so that the next save gets past that check and reaches the trigger.
    db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET `status`=''"));
    {
        DialogScript script;
        script.expectBox(platform::BoxKind::Plain,
                         QStringLiteral("De database heeft de opdracht geweigerd.\nMelding "
                                        "van de server: derde contact geweigerd"),
                         BoxButton::Ok);
        window->menubutton_opslaanClick();
    }
    EXPECT_EQ(window->result(), 0);
    // The whole save is undone: the old name is back, and the count of contacts is 0 and not the 2
    // that were accepted before "Derde".
    EXPECT_EQ(column(QStringLiteral("onderaannemer")), QStringLiteral("Bouw BV"));
    Query query(db.db());
    query << QStringLiteral("select count(*) as n from `murvelin_personeelgegevens`");
    query.open();
    EXPECT_EQ(query.field(QStringLiteral("n")), QStringLiteral("0"));
}

TEST_F(EditWindowTest, AFieldAnotherUserChangedMeanwhileIsSaidAndTheWindowStaysOpen) {
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    choosePlace(p.Edit33, QStringLiteral("Utrecht"));
    choosePlace(p.Edit43, QStringLiteral("Utrecht"));
    // Another company saves a new number and website while the window is open.
    Database otherUser(db.settings());
    // Two fields change in the table, but the user edits just the telephone number. The message
    // must name that field and leave out the website, on which there is no conflict.
    otherUser.execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET "
                                     "`contact_phone`='030 - 999 99 99', `website`='anders.nl'"));
    p.Edit51->setText(QStringLiteral("0307654321"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral(
            "Een andere gebruiker heeft intussen ook het veld \"telefoon\" van deze "
            "onderaannemer gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om "
            "de opgeslagen gegevens te zien."));
        window->menubutton_opslaanClick();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(window->result(), 0);
    EXPECT_EQ(column(QStringLiteral("contact_phone")), QStringLiteral("030 - 999 99 99"));

    // Without the number, the name goes in and the other's website stays.
    p.Edit51->setText(QStringLiteral("030 - 123 45 67"));
    p.Edit1->setText(QStringLiteral("Bouw en Zonen BV"));
    window->menubutton_opslaanClick();
    ASSERT_EQ(window->result(), 1);
    EXPECT_EQ(column(QStringLiteral("onderaannemer")), QStringLiteral("Bouw en Zonen BV"));
    EXPECT_EQ(column(QStringLiteral("website")), QStringLiteral("anders.nl"));
    EXPECT_EQ(column(QStringLiteral("contact_phone")), QStringLiteral("030 - 999 99 99"));
}

// A record changed by the user goes by no way out but a save without
// "wijzigingen opslaan?": Ja saves as "Opslaan in Murvelin zonder
// vergrendeling" does, Nee stores nothing, Annuleren keeps the window with
// what was typed. Looked at only, the window closes at once.
TEST_F(EditWindowTest, EveryWayOutAsksBeforeAChangedRecordGoes) {
    using testsupport::WayOut;
    struct Answer {
        BoxButton button;
        bool stays;
        bool stored;
    };
    for (const WayOut way :
         {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem, WayOut::ToolButton})
        for (const Answer answer : {Answer{BoxButton::Yes, false, true},
                                    Answer{BoxButton::No, false, false},
                                    Answer{BoxButton::Cancel, true, false}}) {
            SCOPED_TRACE(testing::Message() << testsupport::wayOutName(way) << ", answer "
                                            << static_cast<int>(answer.button));
            // A round answered with Ja stores the longer name. It is put back, so that each window
            // opens with "Bouw BV".
            db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET "
                                           "`onderaannemer`='Bouw BV'"));
            auto window = open();
            Tf_murvelin_unregistered_subcontractor& w = *window;
            w.show();
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.panel->Edit1->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), w.panel->Edit1);
            // Puts the caret behind the loaded name and drops any selection, so the typed text is
            // added to the name and does not replace it.
            QTest::keyClick(w.panel->Edit1, Qt::Key_End);
            QTest::keyClicks(w.panel->Edit1, QStringLiteral(" en Zonen"));
            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             answer.button);
            testsupport::leaveBy(w, way, QStringLiteral("Sluiten"), w.memubutton_sluiten);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(w.isVisible(), answer.stays);
            EXPECT_EQ(w.panel->Edit1->text(), QStringLiteral("Bouw BV en Zonen"));
            // Read from the table, as the field keeps the typed name after each of the three
            // answers.
            EXPECT_EQ(column(QStringLiteral("onderaannemer")),
                      answer.stored ? QStringLiteral("Bouw BV en Zonen") : QStringLiteral("Bouw BV"));
        }
    auto looked = open();
    looked->show();
    DialogScript none;
    testsupport::leaveBy(*looked, WayOut::ToolButton, QStringLiteral("Sluiten"),
                         looked->memubutton_sluiten);
    EXPECT_TRUE(none.boxes().empty());
    EXPECT_FALSE(looked->isVisible());
}

TEST_F(EditWindowTest, AFailedLoadCannotSave) {
    // Breaks one part of the load while the record's own table remains readable. Half a record
    // must not be saved, since the missing part would look as if the user had emptied it.
    db.db().execute(QStringLiteral("DROP TABLE `murvelin_onderaannemermemos`"));
    DialogScript script;
    // Boxes that the failed load itself raises are answered with Ok; this test is about the
    // refusal at the save, scripted below.
    script.allowOtherBoxes(BoxButton::Ok);
    auto window = open();
    script.expectInfo(QStringLiteral("de gegevens van deze onderaannemer konden niet volledig "
                                     "worden gelezen; opslaan is daarom niet mogelijk"));
    window->menubutton_opslaanClick();
    EXPECT_EQ(window->result(), 0);
}

TEST_F(EditWindowTest, StatisticsCountTheCompanysQuotes) {
    db.db().execute(QStringLiteral(
        "INSERT INTO `oa_data` (`aan_id`,`oa_id`,`volgno`,`datum`) VALUES "
        "('DEMO000001','SUB0000001','1','2024-02-01'),('DEMO000001','SUB0000001','0',"
        "'2023-05-01'),('OTHER00001','SUB0000001','2','2024-02-01')"));
    Tf_oa_statistieken statistics(*main);
    statistics.gekozen_oa_id = Sub;
    // A fixed date keeps the rows of the table steady: with 2024 as the current year, row 4 is
    // 2024 and row 3 is 2023.
    statistics.today = QDate(2024, 6, 1);
    statistics.FormActivate();
    // Cells are addressed by column and then row. The quote with number 1 from 2024 is counted in
    // column 1 of row 4. The one with number 0 from 2023 lands in column 6 of row 3, the column
    // labelled ">5".
    EXPECT_EQ(statistics.tabel.cell(0, 4), QStringLiteral("2024"));
    EXPECT_EQ(statistics.tabel.cell(1, 4), QStringLiteral("1"));
    EXPECT_EQ(statistics.tabel.cell(2, 4), QString()); // another company's quote
    EXPECT_EQ(statistics.tabel.cell(6, 3), QStringLiteral("1"));
    EXPECT_EQ(statistics.tabel.cell(6, 5), QStringLiteral(">5"));
    EXPECT_EQ(statistics.tabel.image(7, 5), 36);
}

TEST_F(EditWindowTest, ContactsOfTheSubcontractorAndOfOthersSurviveTheWindow) {
    // A contact with origin X and no contractor was entered by the subcontractor itself. The
    // company may select it and write a memo on it, but not edit or delete it.
    db.db().execute(QStringLiteral(
        "INSERT INTO `murvelin_personeelgegevens` (`oa_keyveld`,`aan_keyveld`,`person_id`,"
        "`contact_person`,`showing`,`origin`,`contractor_id`,`subcontractor_id`,`name`,"
        "`function`,`telephone`,`email`) VALUES ('','','XPERSON001','1','show','X',NULL,"
        "'SUB0000001','Xander','directeur','06','x@b')"));
    // Another company's memo on the same person: saving our own memo must add a row beside this
    // one and not replace it.
    db.db().execute(QStringLiteral("INSERT INTO `murvelin_personeelmemos` VALUES "
                                   "('XPERSON001','OTHER00001','SUB0000001','hun memo')"));
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    ASSERT_EQ(window->contacts->grid8.cell(1, 1), QStringLiteral("Xander"));
    EXPECT_EQ(window->contacts->grid8.cell(7, 1), QStringLiteral("X"));
    window->contacts->grid8.setCurrentCell(1, 1);
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("Xander is ingevoerd door Bouw BV zelf\nU kunt "
                                         "alleen de selectie en het memo wijzigen"));
        window->contacts->verwijderen_buttonClick();
        script.expectInfo(QStringLiteral("Xander is ingevoerd door Bouw BV zelf\nU kunt "
                                         "alleen de selectie en het memo wijzigen"));
        window->contacts->wijzigen_buttonClick();
        // The memo is typed with blanks around it and is expected back as "onze memo", so the
        // outer blanks are dropped on the way to the table.
        script.expectDialog<Tf_murvelin_memo>([](Tf_murvelin_memo& memo) {
            memo.Memo1->setPlainText(QStringLiteral("  onze memo  "));
            memo.menubutton_opslaanClick();
        });
        window->contacts->grid8ButtonClick(1);
        // A "#" would break the addressee kept in the project grid; names
        // compare without regard to case and outer blanks.
        script.expectDialog<Tf_murvelin_staf>([](Tf_murvelin_staf& staf) {
            staf.Edit1->setText(QStringLiteral("Kees"));
            staf.Edit3->setText(QStringLiteral("06#12"));
            staf.menubutton_opslaanClick();
            staf.Edit3->setText(QStringLiteral("0612"));
            staf.Edit1->setText(QStringLiteral(" xANDER "));
            staf.menubutton_opslaanClick();
            staf.Edit1->setText(QStringLiteral("Kees"));
            staf.menubutton_opslaanClick();
        });
        script.expectInfo(QStringLiteral("het teken \"#\" kan niet gebruikt worden in de naam, "
                                         "het telefoonnummer of het e-mailadres"));
        script.expectInfo(QStringLiteral("de naam Xander is al aanwezig"));
        window->contacts->toevoegen_buttonClick();
    }
    EXPECT_EQ(window->contacts->grid8.cell(5, 1), QStringLiteral("open memo"));
    EXPECT_EQ(window->contacts->grid8.cell(1, 2), QStringLiteral("Kees"));
    // No function was entered for Kees, and an empty one is shown as "onbekend".
    EXPECT_EQ(window->contacts->grid8.cell(2, 2), QStringLiteral("onbekend"));
    // Selecting the second contact must deselect the first, since one contact at a time can be
    // chosen.
    window->contacts->grid8RadioClick(2);
    EXPECT_TRUE(window->contacts->grid8.isRadioChecked(0, 2));
    EXPECT_FALSE(window->contacts->grid8.isRadioChecked(0, 1));
    choosePlace(p.Edit33, QStringLiteral("Utrecht"));
    choosePlace(p.Edit43, QStringLiteral("Utrecht"));
    window->menubutton_opslaanClick();
    ASSERT_EQ(window->result(), 1);

    Query query(db.db());
    // The order puts DEMO000001 before OTHER00001, so the first row holds our memo and the second
    // theirs.
    query << QStringLiteral("select `person_id`,`contractor_id`,`memo` from "
                            "`murvelin_personeelmemos` order by `contractor_id`");
    query.open();
    ASSERT_EQ(query.recordCount(), 2);
    EXPECT_EQ(query.field(QStringLiteral("memo")), QStringLiteral("onze memo"));
    query.next();
    EXPECT_EQ(query.field(QStringLiteral("memo")), QStringLiteral("hun memo"));
    auto again = open();
    ASSERT_EQ(again->contacts->grid8.cell(1, 2), QStringLiteral("Kees"));
    EXPECT_TRUE(again->contacts->grid8.isRadioChecked(0, 2));
    EXPECT_EQ(again->contacts->grid8.cell(3, 2), QStringLiteral("0612"));
}

TEST_F(EditWindowTest, ActivitiesAndTheMemoLimit) {
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    p.akt_toevoegen_tekstbuttonClick();
    // The search text leaves a single match in the list, so Enter can take it. Its code 05.20.00
    // is put behind the 11.10.00 that was loaded with the record.
    QTest::keyClicks(p.Edit2, QStringLiteral("steiger"));
    ASSERT_EQ(p.ListBox4->count(), 1);
    QTest::keyClick(p.Edit2, Qt::Key_Return);
    EXPECT_EQ(p.activityCodes(), (QStringList{"11.10.00", "05.20.00"}));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("De activiteit \"grondwerk\" is al geselecteerd"));
        // A chosen activity stands in the field as its code directly followed by its description.
        // This one is already in the list of the record, so entering it must give the message and
        // add nothing.
        p.Edit2->setText(QStringLiteral("11.10.00grondwerk"));
        p.Edit2Change();
        p.panel4_invoeren_tekstbuttonClick();
        // The search is case-sensitive and answers every key.
        p.Edit2->clear();
        script.expectInfo(
            QStringLiteral("\" G\" is geen (gedeeltelijke) toegestande code of omschrijving"));
        QTest::keyClicks(p.Edit2, QStringLiteral("G"));
    }
    EXPECT_TRUE(p.Edit2->text().isEmpty());

    // The placeholder goes at the first key; at 1200 only Backspace counts.
    EXPECT_EQ(p.Memo7->toPlainText(), QStringLiteral("voer hier uw tekst in"));
    // The placeholder is text in the memo itself, so memo() has to report that nothing was
    // entered; otherwise a save would store the placeholder.
    EXPECT_FALSE(p.memo());
    QTest::keyClicks(p.Memo7, QStringLiteral("a"));
    EXPECT_EQ(p.Memo7->toPlainText(), QStringLiteral("a"));
    p.Memo7->setPlainText(QString(1200, u'x'));
    EXPECT_EQ(p.GroupBox7->title(), QStringLiteral("memo   1200/1200 tekens"));
    // At 1200 characters neither a line break nor a letter may be added, so the size stays the
    // same after both keys.
    QTest::keyClick(p.Memo7, Qt::Key_Return);
    QTest::keyClicks(p.Memo7, QStringLiteral("y"));
    EXPECT_EQ(p.Memo7->toPlainText().size(), 1200);
    // setPlainText() leaves the caret at the start, where Backspace has nothing to remove.
    p.Memo7->moveCursor(QTextCursor::End);
    QTest::keyClick(p.Memo7, Qt::Key_Backspace);
    EXPECT_EQ(p.Memo7->toPlainText().size(), 1199);
}

TEST_F(EditWindowTest, WithoutAreaCodesNumbersStayAsTypedAndTheUserIsToldOnce) {
    // Removed before the first window of this test opens; SetUp() had put the file there.
    QFile::remove(folder.file(QStringLiteral("netnummers.dat")));
    DialogScript script;
    script.expectMessage(QStringLiteral("Het bestand netnummers.dat kan niet gelezen worden: "
                                        "telefoonnummers worden niet opgemaakt."));
    open(); // told here; a second form of the same run is not
    auto window = open();
    EXPECT_TRUE(script.finished());
    CompanyDataPanel& p = *window->panel;
    choosePlace(p.Edit33, QStringLiteral("Utrecht"));
    choosePlace(p.Edit43, QStringLiteral("Utrecht"));
    p.Edit51->setText(QStringLiteral("033-1234567"));
    window->menubutton_opslaanClick();
    ASSERT_EQ(window->result(), 1);
    // Without the area codes the number cannot be split, so it is stored with the dash as typed
    // and not as "033 - 123 45 67".
    EXPECT_EQ(column(QStringLiteral("contact_phone")), QStringLiteral("033-1234567"));
}

TEST_F(EditWindowTest, TheEntryPointOpensTheRightWindow) {
    // Who manages the record decides: an empty status or the company's own id opens the edit
    // window, another company's id or a running registration the view window. The status texts are
    // quoted when they go into the update, but the expiry is put in as it stands, because NULL and
    // NOW() have to reach the server as SQL.
    const struct {
        const char* status;
        const char* expires;
        SubcontractorStatus expected;
        bool readOnly; // the view window, not the edit window
        int tag;
    } cases[] = {
        {"", "NULL", SubcontractorStatus::Unmanaged, false, 0},
        {"DEMO000001", "NULL", SubcontractorStatus::Own, false, 1},
        {"OTHER00001", "NULL", SubcontractorStatus::OtherCompany, true, 1},
        {"", "NOW() + INTERVAL 1 DAY", SubcontractorStatus::Registered, true, 0},
    };
    for (const auto& c : cases) {
        db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET `status`=") +
                        Database::quote(QString::fromLatin1(c.status)) +
                        QStringLiteral(",`registration_expires`=") +
                        QString::fromLatin1(c.expires));
        DialogScript script;
        // The starting values are ones the checks below reject, so a round in which the callback
        // does not run fails instead of passing unnoticed.
        int tag = -1;
        QString title;
        bool plainSaveShown = true;
        if (c.readOnly) {
            script.expectDialog<Tf_murvelin_registered_subcontractor>(
                [&](Tf_murvelin_registered_subcontractor& w) {
                    tag = w.Tag;
                    title = w.windowTitle();
                    plainSaveShown = false;
                    w.memubutton_sluitenClick();
                });
        } else {
            script.expectDialog<Tf_murvelin_unregistered_subcontractor>(
                [&](Tf_murvelin_unregistered_subcontractor& w) {
                    tag = w.Tag;
                    title = w.windowTitle();
                    // The plain save can be reached by the tool button and by the menu entry, so
                    // both have to be out of use for the check to hold.
                    plainSaveShown = w.menubutton_opslaan->isVisible() || w.Opslaan1->isEnabled();
                    w.memubutton_sluitenClick();
                });
        }
        const RecordWindowOutcome outcome =
            openSubcontractorRecord(*main, Sub, QStringLiteral("Bouw BV"), true);
        EXPECT_EQ(outcome.status, c.expected) << c.status;
        EXPECT_TRUE(outcome.shown) << c.status;
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(tag, c.tag) << c.status;
        EXPECT_EQ(title, QStringLiteral("bedrijfsgegevens van Bouw BV"));
        EXPECT_FALSE(plainSaveShown);
    }
}

TEST_F(EditWindowTest, CopyingTheAddressAndCheckingThePostcodes) {
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    {
        DialogScript script;
        script.expectInfo(PlaceMessage);
        p.clearPlace(AddressKind::Location);
        QTest::keyClicks(p.Edit33, QStringLiteral("Utrech"));
        p.close_all();
        // The place was not taken from the list, so nothing is copied and the postal place keeps
        // its loaded value.
        p.adresgegevens_kopieren_buttonClick();
        EXPECT_TRUE(p.Edit43->text() == QStringLiteral("Utrecht"));
        // The place is still wrong at this point, but the message is about the street: the street
        // is checked first.
        p.Edit31->clear();
        script.expectInfo(
            QStringLiteral("de straatnaam van het vestigingsadres is niet ingevoerd"));
        p.adresgegevens_kopieren_buttonClick();
    }
    p.Edit31->setText(QStringLiteral("Laan 3"));
    choosePlace(p.Edit33, QStringLiteral("Amersf"));
    // One letter short. Copying does not check the postcode, so the postal address gets the same
    // incomplete "3811 A", which the second save below runs into.
    p.Edit32->setText(QStringLiteral("3811 A"));
    p.adresgegevens_kopieren_buttonClick();
    EXPECT_EQ(p.Edit41->text(), QStringLiteral("Laan 3"));
    EXPECT_EQ(p.Edit43->text(), QStringLiteral("Amersfoort"));
    EXPECT_TRUE(p.placeTaken(AddressKind::Postal));
    {
        DialogScript script;
        script.expectInfo(
            QStringLiteral("de ingevoerde postcode van de vestigingsplaats is niet correct"));
        window->menubutton_opslaanClick();
        // Corrects just the location. The first save stopped at that postcode, and this one gets
        // past it to the postal one. The corrected field is rewritten as "3811 AB" even though the
        // save is refused.
        p.Edit32->setText(QStringLiteral("3811ab"));
        script.expectInfo(
            QStringLiteral("de ingevoerde postcode van het postadres is niet correct"));
        window->menubutton_opslaanClick();
        EXPECT_EQ(p.Edit32->text(), QStringLiteral("3811 AB"));
    }
    EXPECT_EQ(window->result(), 0);
    // A place the list does not know is refused as it is typed.
    DialogScript script;
    script.expectInfo(QStringLiteral("\"Xqz\" is geen (gedeeltelijke) correcte plaatsnaam"));
    p.clearPlace(AddressKind::Location);
    p.Edit33->setText(QStringLiteral("Xqz"));
    // setText() does not count as typing, so the handler is called by hand. A text that matches no
    // place is emptied right after the message.
    p.placeTyped(AddressKind::Location, true);
    EXPECT_TRUE(p.Edit33->text().isEmpty());
}

// Needs no database: without a chosen subcontractor the window counts the rows its caller put in
// datagrid, with the quote's number in column 0 and its date in column 1.
TEST(StatisticsWindowTest, CountsWhatTheCallerFilledIn) {
    ProgramFolder folder;
    FakeMainWindow main(folder.path());
    Tf_oa_statistieken statistics(main);
    statistics.today = QDate(2024, 6, 1);
    statistics.datagrid.setRowCount(3);
    statistics.datagrid.setCell(0, 0, QStringLiteral("-2"));
    statistics.datagrid.setCell(1, 0, QStringLiteral("3-1-2022"));
    statistics.datagrid.setCell(0, 1, QStringLiteral("3"));
    statistics.datagrid.setCell(1, 1, QStringLiteral("3-1-2019"));
    statistics.datagrid.setCell(0, 2, QStringLiteral("9"));
    statistics.datagrid.setCell(1, 2, QStringLiteral("31-12-2024"));
    statistics.FormActivate();
    // The five years end with that of today, so row 0 is 2020 and row 4 is 2024. The quote of 2022
    // with number -2 is counted in column 8 of row 2, and number 9 on the last day of 2024 in
    // column 6 of row 4.
    EXPECT_EQ(statistics.tabel.cell(0, 0), QStringLiteral("2020"));
    EXPECT_EQ(statistics.tabel.cell(8, 2), QStringLiteral("1"));
    EXPECT_EQ(statistics.tabel.cell(6, 4), QStringLiteral("1"));
    // The quote of 2019 lies before the first year shown. It must be left out and not be added to
    // the row of 2020.
    EXPECT_EQ(statistics.tabel.cell(3, 0), QString());
}

} // namespace
