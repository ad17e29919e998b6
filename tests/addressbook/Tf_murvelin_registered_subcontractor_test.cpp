/*
 * Checks the window that shows a subcontractor's shared record read-only and lets the logged-in
 * company keep its own notes on it: a mark, a rating, a memo and contact persons. SetUp() stores a
 * sparse record, open() loads it into a window through FormActivate(), and the tests then read the
 * fields or press the buttons. What a save did is judged from the tables: count() looks at the
 * rows of the notes, sharedChecksum() at the tables that must stay as they were. Several tests
 * open a second window to see whether the notes come back from the database.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "TestEnvironment.h"
#include "WaysOut.h"

#include "addressbook/ContactsGroup.h"
#include "addressbook/u_murvelin_registered_subcontractor.h"
#include "addressbook/u_murvelin_staf.h"
#include "platform/Database.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace addressbook;
using platform::Database;
using platform::Query;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

const QString Sub = QStringLiteral("REG0000001");
const QString Own = QStringLiteral("DEMO000001");

class ViewWindowTest : public testing::Test {
protected:
    // An empty status together with a registration that ends in the future is what
    // openSubcontractorRecord() reports as Registered. The end is reckoned from the server's
    // NOW(), so the record does not expire as the test gets older. The columns left out here are
    // what the fallback texts are tested with.
    void SetUp() override {
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = Own;
        // Registered on the portal, without postal data, staff or search words.
        db.db().execute(QStringLiteral(
            "INSERT INTO `murvelin_onderaannemers` (`subcontractor_id`,`onderaannemer`,"
            "`location_adr1`,`location_zip`,`location_city`,`location_country`,"
            "`contact_phone`,`contact_email`,`website`,`status`,`registration_expires`,`omzet`) "
            "VALUES ('REG0000001','Dak \"&\" Gevel','Kade 4','1011 AB','Amsterdam','Nederland',"
            "'020-1234567','dak@gevel.nl','gevel.nl','',NOW() + INTERVAL 1 DAY,1250000)"));
        db.db().execute(
            QStringLiteral("INSERT INTO `murvelin_subcontractor_profession_code` VALUES "
                           "('REG0000001','11.10.00')"));
        db.db().execute(QStringLiteral(
            "INSERT INTO `murvelin_subcontractor_sites` VALUES ('REG0000001','ALL')"));
    }

    // The tag and the key must be set before FormActivate(), which loads the record by that key
    // and sets the caption by that tag. The window is not shown; tests that need focus or
    // visibility call show() themselves.
    std::unique_ptr<Tf_murvelin_registered_subcontractor> open(int tag = 0) {
        auto window = std::make_unique<Tf_murvelin_registered_subcontractor>(*main);
        window->Tag = tag;
        window->subcontractor_id_keuze = Sub;
        window->FormActivate();
        return window;
    }

    // What the company's save may not change: the shared rows of the record.
    QString sharedChecksum() {
        // CHECKSUM TABLE gives one row for each of the five tables. The numbers are joined with a
        // blank between them, so "1 23" and "12 3" stay different, and one comparison of the text
        // covers all five.
        Query query(db.db());
        query << QStringLiteral("CHECKSUM TABLE `murvelin_onderaannemers`,"
                                "`murvelin_subcontractor_profession_code`,"
                                "`murvelin_subcontractor_sites`,`murvelin_subcontractor_tags`,"
                                "`murvelin_subcontractor_certificates`");
        query.open();
        QString out;
        for (query.first(); !query.eof(); query.next())
            out += query.field(QStringLiteral("Checksum")) + u' ';
        return out;
    }

    // The memo table names the subcontractor's key `oa_keyveld`, the other tables asked for here
    // `subcontractor_id`. Rows are counted for the subcontractor whatever company wrote them,
    // which works because the tests start without such notes.
    int count(const QString& table) {
        Query query(db.db());
        query << QStringLiteral("select count(*) as n from `") + table +
                     QStringLiteral("` where `") +
                     (table == QStringLiteral("murvelin_onderaannemermemos")
                          ? QStringLiteral("oa_keyveld")
                          : QStringLiteral("subcontractor_id")) +
                     QStringLiteral("`=") + Database::quote(Sub);
        query.open();
        return query.field(QStringLiteral("n")).toInt();
    }

    // The windows are locals of the tests and so are destroyed before main, which in turn goes
    // before the folder and the database.
    TestDatabase db{TestDatabase::Seed::Yes};
    ProgramFolder folder;
    std::unique_ptr<FakeMainWindow> main;
};

TEST_F(ViewWindowTest, ShowsTheRecordReadOnlyWithItsFallbacks) {
    auto window = open();
    const Tf_murvelin_registered_subcontractor& w = *window;
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("Dak \"&\" Gevel"));
    // The stored 1250000 is shown with the euro sign and points between the thousands. The number
    // of staff was left out of the insert, so its field falls back to "onbekend".
    EXPECT_EQ(w.Edit21->text(), QStringLiteral("€ 1.250.000"));
    EXPECT_EQ(w.Edit22->text(), QStringLiteral("onbekend"));
    const QLineEdit* location[] = {w.Edit31, w.Edit32, w.Edit33, w.Edit34};
    const QLineEdit* postal[] = {w.Edit41, w.Edit42, w.Edit43, w.Edit44};
    // No postal address is stored, so each of the four postal fields has to show its location
    // counterpart.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(postal[i]->text(), location[i]->text()) << i;
        EXPECT_FALSE(postal[i]->isEnabled());
        EXPECT_FALSE(location[i]->isEnabled());
    }
    EXPECT_EQ(w.Edit44->text(), QStringLiteral("Nederland"));
    EXPECT_FALSE(w.Edit1->isEnabled());
    EXPECT_FALSE(w.ListBox11->isEnabled());
    // The mark belongs to the company's own notes, so it stays usable while the fields of the
    // shared record are disabled.
    EXPECT_TRUE(w.CheckBox1->isEnabled());
    // Each list must hold exactly one entry: the fallback "onbekend" where no rows exist, and
    // "heel Nederland" for the stored site 'ALL'.
    const struct {
        const QListWidget* list;
        QString only;
    } lists[] = {{w.ListBox12, QStringLiteral("onbekend")},
                 {w.ListBox21, QStringLiteral("heel Nederland")},
                 {w.ListBox22, QStringLiteral("onbekend")}};
    for (const auto& l : lists) {
        ASSERT_EQ(l.list->count(), 1) << l.only.toStdString();
        EXPECT_EQ(l.list->item(0)->text(), l.only);
    }
    EXPECT_FALSE(w.Edit3->isHidden()); // no rating yet
    EXPECT_FALSE(w.SpinEdit6->isHidden());
    EXPECT_EQ(w.Memo7->toPlainText(), QStringLiteral("voer hier uw tekst in"));
}

TEST_F(ViewWindowTest, ListsOnlyWhatIsThereAndCaptionsByTag) {
    db.db().execute(QStringLiteral("DELETE FROM `murvelin_subcontractor_sites`"));
    db.db().execute(QStringLiteral("INSERT INTO `murvelin_subcontractor_sites` VALUES "
                                   "('REG0000001','Utrecht'),('REG0000001','Zeist')"));
    // VCA has the lower key and is inserted first, yet "ISO 9001" is expected at the top: the list
    // is ordered by name, not by key.
    db.db().execute(QStringLiteral("INSERT INTO `murvelin_certificaten` (`keyveld`,`naam`) "
                                   "VALUES (907,'VCA'),(908,'ISO 9001')"));
    db.db().execute(QStringLiteral("INSERT INTO `murvelin_subcontractor_certificates` VALUES "
                                   "('REG0000001',907),('REG0000001',908)"));
    db.db().execute(QStringLiteral("INSERT INTO `murvelin_subcontractor_tags` VALUES "
                                   "('REG0000001','daken')"));
    // Just the street of the postal address is filled, to show that the fallback works field by
    // field: Edit41 shows "Postbus 9" while Edit42 still takes "1011 AB" from the location.
    db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET `omzet`=NULL,"
                                   "`aantal_personeelsleden`=12,`mail_adr1`='Postbus 9'"));
    // Tags 0 and 1 have captions of their own; 2 and the out-of-range -1 both end at "BESCHERMD".
    // The lists and fields are checked once, in the round with tag 0.
    const struct {
        int tag;
        const char* caption;
    } tags[] = {{0, "GEREGISTREERD"}, {1, "DERDEN"}, {2, "BESCHERMD"}, {-1, "BESCHERMD"}};
    for (const auto& t : tags) {
        auto window = open(t.tag);
        EXPECT_EQ(window->Panel1->text(), QString::fromLatin1(t.caption));
        if (t.tag != 0)
            continue;
        const auto entries = [](const QListWidget* list) {
            QStringList out;
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text();
            return out;
        };
        EXPECT_EQ(entries(window->ListBox21),
                  (QStringList{QStringLiteral("Utrecht"), QStringLiteral("Zeist")}));
        EXPECT_EQ(entries(window->ListBox22),
                  (QStringList{QStringLiteral("ISO 9001"), QStringLiteral("VCA")}));
        EXPECT_EQ(entries(window->ListBox12), QStringList{QStringLiteral("daken")});
        EXPECT_EQ(window->Edit21->text(), QStringLiteral("onbekend"));
        EXPECT_EQ(window->Edit22->text(), QStringLiteral("12"));
        EXPECT_EQ(window->Edit41->text(), QStringLiteral("Postbus 9"));
        EXPECT_EQ(window->Edit42->text(), QStringLiteral("1011 AB"));
    }
}

TEST_F(ViewWindowTest, SavingWritesTheCompanysNotesAndNothingShared) {
    const QString before = sharedChecksum();
    auto window = open();
    window->CheckBox1->setChecked(true);
    window->SpinEdit6->setValue(7);
    window->Memo7->setFocus();
    QTest::keyClicks(window->Memo7, QStringLiteral("snel \"en\" goed"));
    // The typed text has 14 characters, quotes and blanks included. The 21 characters of the
    // placeholder text must be gone by then, or the title would say 35.
    EXPECT_EQ(window->GroupBox7->title(), QStringLiteral("memo   14/1200 tekens"));
    DialogScript script;
    // The callback is registered first because toevoegen_buttonClick() does not return until the
    // staff dialog is closed, and the callback is what fills in and saves that dialog.
    script.expectDialog<Tf_murvelin_staf>([](Tf_murvelin_staf& staf) {
        staf.Edit1->setText(QStringLiteral("Piet"));
        staf.menubutton_opslaanClick();
    });
    window->contacts->toevoegen_buttonClick();
    window->menubutton_opslaanClick();
    ASSERT_EQ(window->result(), 1);
    EXPECT_EQ(sharedChecksum(), before);
    EXPECT_EQ(count(QStringLiteral("murvelin_contractor_subcontractor")), 1);
    EXPECT_EQ(count(QStringLiteral("murvelin_subcontractor_ratings_by_contractors")), 1);
    EXPECT_EQ(count(QStringLiteral("murvelin_onderaannemermemos")), 1);
    EXPECT_EQ(count(QStringLiteral("murvelin_personeelgegevens")), 1);

    // Read back, cleared and saved again: the notes go, the shared rows stay.
    auto again = open();
    EXPECT_TRUE(again->CheckBox1->isChecked());
    EXPECT_EQ(again->SpinEdit6->value(), 7);
    EXPECT_EQ(again->Memo7->toPlainText(), QStringLiteral("snel \"en\" goed"));
    EXPECT_EQ(again->record().contacts.size(), 1);
    again->CheckBox1->setChecked(false);
    // Emptying the rating and the mark must delete their rows, not store a zero: the counts below
    // go from 1 to 0.
    again->beoordeling_leegmaken_buttonClick();
    again->menubutton_opslaanClick();
    ASSERT_EQ(again->result(), 1);
    EXPECT_EQ(count(QStringLiteral("murvelin_contractor_subcontractor")), 0);
    EXPECT_EQ(count(QStringLiteral("murvelin_subcontractor_ratings_by_contractors")), 0);
    EXPECT_EQ(sharedChecksum(), before);
}

TEST_F(ViewWindowTest, ClosingWithoutSavingStoresNothingAndSaysSo) {
    auto window = open();
    window->CheckBox1->setChecked(true);
    window->SpinEdit6->setValue(3);
    DialogScript script;
    script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                     platform::BoxButton::No);
    window->memubutton_sluitenClick();
    EXPECT_TRUE(script.finished());
    // The window gives 1 after a save and 2 when it is closed without one; 0 means it has not been
    // finished.
    EXPECT_EQ(window->result(), 2);
    EXPECT_EQ(count(QStringLiteral("murvelin_contractor_subcontractor")), 0);
    EXPECT_EQ(count(QStringLiteral("murvelin_subcontractor_ratings_by_contractors")), 0);
}

// A memo typed, a mark or a contact person changed: every way out but
// "Opslaan" asks "wijzigingen opslaan?". Ja stores the notes as "Opslaan"
// does, Nee stores nothing, Annuleren keeps the window with what was typed.
// Looked at only, the window closes at once.
TEST_F(ViewWindowTest, EveryWayOutAsksBeforeChangedNotesGo) {
    using platform::BoxButton;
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
            // A round answered with Ja leaves its notes behind. They have to go before the next
            // window loads, or it would open with the memo of that round instead of the
            // placeholder.
            for (const char* table : {"murvelin_contractor_subcontractor",
                                      "murvelin_onderaannemermemos"})
                db.db().execute(QStringLiteral("delete from `%1`").arg(QLatin1String(table)));
            auto window = open();
            Tf_murvelin_registered_subcontractor& w = *window;
            w.show();
            w.activateWindow();
            // Focus and key events need an active window, and the window system grants that
            // asynchronously.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.Memo7->setFocus();
            QTest::keyClicks(w.Memo7, QStringLiteral("levert op tijd"));
            ASSERT_EQ(w.Memo7->toPlainText(), QStringLiteral("levert op tijd"));
            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             answer.button);
            testsupport::leaveBy(w, way, QStringLiteral("Sluiten"), w.memubutton_sluiten);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(w.isVisible(), answer.stays);
            EXPECT_EQ(w.Memo7->toPlainText(), QStringLiteral("levert op tijd"));
            // A fresh window reads the memo from the database, so this tells what was stored,
            // whatever the window under test still shows. When nothing was stored it holds the
            // placeholder and the comparison is false.
            EXPECT_EQ(open()->Memo7->toPlainText() == QStringLiteral("levert op tijd"),
                      answer.stored);
        }
    auto looked = open();
    looked->show();
    DialogScript none;
    testsupport::leaveBy(*looked, WayOut::ToolButton, QStringLiteral("Sluiten"),
                         looked->memubutton_sluiten);
    EXPECT_TRUE(none.boxes().empty());
    EXPECT_FALSE(looked->isVisible());
}

TEST_F(ViewWindowTest, AMissingRecordCannotBeSaved) {
    auto window = std::make_unique<Tf_murvelin_registered_subcontractor>(*main);
    window->subcontractor_id_keuze = QStringLiteral("GONE000001");
    window->FormActivate();
    // Gives the window a change to save, so that the refusal comes from the record that could not
    // be read and not from having nothing to do.
    window->CheckBox1->setChecked(true);
    DialogScript script;
    script.expectInfo(QStringLiteral("de gegevens van deze onderaannemer konden niet volledig "
                                     "worden gelezen; opslaan is daarom niet mogelijk"));
    window->menubutton_opslaanClick();
    EXPECT_EQ(window->result(), 0);
    EXPECT_TRUE(script.finished());
}

} // namespace

// The memo at its limit takes the keys that make room; what would add to it
// is refused. A memo pasted beyond the limit takes keys again.
TEST_F(ViewWindowTest, TheMemoAtItsLimitTakesTheKeysThatMakeRoom) {
    auto window = open();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QPlainTextEdit& memo = *window->Memo7;
    // With 1200 characters, Delete, Ctrl+X and Backspace must bring the memo to 1199, while Enter
    // and a letter leave it at 1200. With 1201 a letter is taken again and gives 1202. The
    // removing keys carry a control character as their text, as real key events do, so a check for
    // "has text" alone would take them for typed characters.
    const struct {
        const char* name;
        int length;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        int after; // the caret after the first character, or that one selected for Ctrl+X
    } keys[] = {
        {"Delete", 1200, Qt::Key_Delete, {}, "\x7f", 1199},
        {"Ctrl+X", 1200, Qt::Key_X, Qt::ControlModifier, "\x18", 1199},
        {"Backspace", 1200, Qt::Key_Backspace, {}, "\b", 1199},
        {"Enter", 1200, Qt::Key_Return, {}, "\r", 1200},
        {"letter", 1200, Qt::Key_A, {}, "a", 1200},
        {"letter beyond the limit", 1201, Qt::Key_A, {}, "a", 1202},
    };
    for (const auto& k : keys) {
        // setPlainText() does not pass through the key handling, which is how the memo can get to
        // 1201 characters.
        memo.setPlainText(QString(k.length, u'm'));
        memo.setFocus();
        // The caret needs one character on its left for Backspace and more on its right for
        // Delete. Ctrl+X needs a selection, so there the anchor stays at the start and the first
        // character is selected.
        memo.moveCursor(QTextCursor::Start);
        memo.moveCursor(QTextCursor::NextCharacter,
                        k.key == Qt::Key_X ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        // sendKeyEvent() is used because it takes the text of the event as an argument of its own,
        // apart from the key and the modifiers.
        QTest::sendKeyEvent(QTest::Click, &memo, k.key, QString::fromLatin1(k.text), k.modifiers);
        EXPECT_EQ(memo.toPlainText().size(), k.after) << k.name;
    }
}
