// The tender result and the question list store through a connection that
// loses the COMMIT's reply, or the COMMIT itself, and sometimes cannot ask
// the server afterwards: what is stored, what the user is told, and that the
// window's own next save goes through.
#include "DialogScript.h"
#include "DropReplyProxy.h"
#include "FakeMainWindow.h"
#include "LostCommit.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "tender/questions/QuestionList.h"
#include "tender/questions/QuestionListStore.h"
#include "tender/questions/u_vragen.h"
#include "tender/result/TenderResult.h"
#include "tender/result/u_aanbesteding.h"
#include "tender/result/u_aannemers.h"
#include "widgets/u_naam.h"

#include <QAction>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tender;
using testsupport::DialogScript;
using testsupport::DropReplyProxy;
using testsupport::FakeMainWindow;
using testsupport::LostCommit;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// What the user is told after the interrupted save. It picks the text from Texts that run()
// compares with the one box that appeared.
enum class Told { Saved, NotSaved, Unknown };

using Afterwards = LostCommit::Afterwards;

// One way for a COMMIT to go wrong, with the outcome expected on the server and on the screen.
// run() takes it through a whole save, failure and retry.
struct Case {
    const char* name;
    // Before loses the COMMIT itself, After loses only the reply to it.
    DropReplyProxy::Drop commit;
    Afterwards afterwards;
    bool stored; // the server holds the text written
    Told told;
};

// Both kinds of drop crossed with both kinds of aftermath. The stored column follows the drop
// alone: After leaves the new text on the server, Before the old one. The message depends on the
// aftermath first: when the server cannot be asked, it is Unknown whichever way the COMMIT went.
const Case kCases[] = {
    {"committed, reply lost", DropReplyProxy::Drop::After, Afterwards::Askable, true, Told::Saved},
    {"never committed", DropReplyProxy::Drop::Before, Afterwards::Askable, false, Told::NotSaved},
    {"committed, server not to be asked", DropReplyProxy::Drop::After, Afterwards::NotAskable, true,
     Told::Unknown},
    {"never committed, server not to be asked", DropReplyProxy::Drop::Before,
     Afterwards::NotAskable, false, Told::Unknown},
};

// What each window tells, word for word.
struct Texts {
    // Compared whole, as is unknown; only notSaved is matched as a prefix.
    QString saved;
    QString notSaved; // the start; the server's own words may follow
    QString unknown;
};

// Gives run() the tender result in the shape it expects of a Window: column, texts(), change(),
// store() and shown(). QuestionWindow offers the same members, so one template drives both.
class TenderWindow {
public:
    static inline const QString column = S("uitslag");
    static Texts texts() {
        return {S("De verbinding met de database werd verbroken terwijl de aanbestedingsuitslag "
                  "werd vastgelegd; daarna is nagegaan dat de aanbestedingsuitslag wel is "
                  "opgeslagen."),
                S("het opslaan van de aanbestedingsuitslag is niet gelukt: De verbinding met de "
                  "database is verbroken; de opdracht is niet uitgevoerd en er is niets half "
                  "opgeslagen. Probeer het opnieuw."),
                S("Het is niet bekend of de aanbestedingsuitslag is opgeslagen: de verbinding met "
                  "de database werd verbroken terwijl de aanbestedingsuitslag werd vastgelegd, en "
                  "daarna kon niet worden nagegaan wat er is opgeslagen. Wat u invoerde staat nog "
                  "in het scherm; sla het opnieuw op zodra de verbinding er weer is.")};
    }

    explicit TenderWindow(FakeMainWindow& main) : w(main) { w.show(); }

    // A bidder entered in the contractor dialog.
    void change(int n) {
        DialogScript script;
        // The script must be in place before the action is triggered: the dialog is filled in and
        // closed while trigger() is still running.
        script.expectDialog<Tf_aannemers>([n](Tf_aannemers& d) {
            d.Edit(1)->setText(QStringLiteral("Bouwer %1").arg(n));
            d.Edit(2)->setText(S("Delft"));
            // Each n gives another amount, 12300001 for 1 and 12300002 for 2, so successive saves
            // write different texts and an old one cannot pass for a new one.
            d.Edit(6)->setText(QString::number(12'300'000 + n));
            d.invoeren_menubutton->trigger();
            d.Schermsluiten1->trigger();
        });
        w.aannemer_toevoegen_menubutton->trigger();
        EXPECT_TRUE(script.finished());
    }
    void store() { w.opslaan_menubutton->trigger(); }
    // Builds the text from the grid in the form the column holds, so run() can compare it directly
    // with stored().
    QString shown() { return TenderResult::uitslag(w.grid); }

    Tf_aanbesteding w;
};

class QuestionWindow {
public:
    static inline const QString column = S("vragenlijst");
    static Texts texts() {
        return {S("De verbinding met de database werd verbroken terwijl de vragenlijst werd "
                  "vastgelegd; daarna is nagegaan dat de vragenlijst wel is opgeslagen."),
                S("de vragenlijst is niet opgeslagen: De verbinding met de database is verbroken; "
                  "de opdracht is niet uitgevoerd en er is niets half opgeslagen. Probeer het "
                  "opnieuw."),
                S("Het is niet bekend of de vragenlijst is opgeslagen: de verbinding met de "
                  "database werd verbroken terwijl de vragenlijst werd vastgelegd, en daarna kon "
                  "niet worden nagegaan wat er is opgeslagen. Wat u invoerde staat nog in het "
                  "scherm; sla het opnieuw op zodra de verbinding er weer is.")};
    }

    explicit QuestionWindow(FakeMainWindow& main) : w(main) { w.show(); }

    // A sheet through the name dialog, with a reference.
    void change(int n) {
        DialogScript script;
        script.expectDialog<widgets::Tf_naam>([n](widgets::Tf_naam& naam) {
            naam.Edit1->setText(QStringLiteral("Blad %1").arg(n));
            // 1 is QDialog's Accepted code, so the sheet is created under the name just set.
            naam.done(1);
        });
        w.Nieuw2Click();
        EXPECT_TRUE(script.finished());
        // Goes straight into the grid's cell, without opening an editor; for n = 2 the sheet is
        // "Blad 2" with reference "tekening 2".
        w.list().get_tempgrid()->setCell(colReference, 1, QStringLiteral("tekening %1").arg(n));
    }
    void store() { w.action("Opslaan1")->trigger(); }
    // What a store writes: the open edit goes into its cell first.
    QString shown() {
        w.data_zekeren();
        return storeQuestionList(w.list());
    }

    Tf_vragen w;
};

class TextWindowsLostReplyTest : public testing::Test {
protected:
    // Reads over the test database's own connection, not the one that is interrupted, so it shows
    // what the server holds even when the window cannot reach it.
    QString stored(const QString& column) {
        platform::Query q(db.db());
        q << QStringLiteral("select `%1` from plivtor_projects where project_keyno=7").arg(column);
        q.open();
        return q.field(column);
    }

    template <class Window> void run(const Case& c) {
        SCOPED_TRACE(c.name);
        // The cases of one test share the database; a fresh row keeps the text of the previous
        // case from being taken for this one's.
        db.db().execute(S("DELETE FROM plivtor_projects"));
        db.db().execute(S("INSERT INTO plivtor_projects (project_keyno, contractor_keyno, "
                          "project_name) VALUES (7, 1, 'School')"));
        LostCommit connection(db.settings(), c.commit);
        // The window's main window gets the settings of the LostCommit connection, so its saves
        // run through the connection that fails.
        FakeMainWindow main(folder.path(), connection.settings());
        main.session().login_contractor_id = S("A1");
        main.session().login_contractor_keyno = S("1");
        main.session().open_project_keyno = S("7");
        main.project().tabgrids.grid_aanmaken(S("bestek"));
        Window window(main);

        // The first save runs before the connection is armed. It gives the column a known text,
        // which must still be there when the second COMMIT never arrives.
        window.change(1);
        window.store();
        const QString first = stored(Window::column);
        window.change(2);
        // Taken before the save, so the expected text does not depend on what the failure does to
        // the window.
        const QString written = window.shown();
        connection.arm(c.afterwards);
        DialogScript script;
        // The wording differs per case, so the box is answered with Ok whatever it says and its
        // text is checked afterwards.
        script.allowOtherBoxes(platform::BoxButton::Ok);
        window.store();
        const Texts texts = Window::texts();
        // Exactly one message is expected; the assertion also guards front() below, which needs an
        // element.
        ASSERT_EQ(script.texts().size(), 1u);
        const QString told = script.texts().front();
        switch (c.told) {
        case Told::Saved:
            EXPECT_EQ(told, texts.saved);
            break;
        case Told::NotSaved:
            EXPECT_TRUE(told.startsWith(texts.notSaved)) << told.toStdString();
            break;
        case Told::Unknown:
            EXPECT_EQ(told, texts.unknown);
            break;
        }
        EXPECT_EQ(stored(Window::column), c.stored ? written : first);

        // The window's own next save goes, whatever became of the last one.
        window.change(3);
        window.store();
        // The script is still listening, so a count that stays at 1 means the third save brought
        // up no further box.
        EXPECT_EQ(script.texts().size(), 1u) << script.texts().back().toStdString();
        EXPECT_EQ(stored(Window::column), window.shown());
    }

    ProgramFolder folder;
    TestDatabase db;
};

TEST_F(TextWindowsLostReplyTest, TheTenderResultFindsOutALostCommitOrSaysItIsNotKnown) {
    for (const Case& c : kCases)
        run<TenderWindow>(c);
}

TEST_F(TextWindowsLostReplyTest, TheQuestionListFindsOutALostCommitOrSaysItIsNotKnown) {
    // Written before run() builds the main window on this folder; the one file serves all the
    // cases.
    folder.write(S("instellingen.dat"), "[Lokaal]\r\ngebruiker=Piet\r\n");
    for (const Case& c : kCases)
        run<QuestionWindow>(c);
}

} // namespace
