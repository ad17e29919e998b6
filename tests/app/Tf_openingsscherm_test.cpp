/*
 * Drives the start page editor through its menu actions, buttons and keyboard, then judges it by
 * what the database holds afterwards. Each test builds a seeded test database, a program folder
 * and a fake main window, in that order, because the main window takes the folder's path and the
 * database settings, and the editor takes the main window. Stored text is read back through
 * app::readStartPage and app::loadStartPageText, so the checks don't depend on the editor's own
 * state. Where a box is expected, a DialogScript with its answer is set up before the action that
 * raises it.
 */
#include "DialogScript.h"
#include "DropReplyProxy.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "TestEnvironment.h"
#include "app/StartPage.h"
#include "app/u_openingsscherm.h"
#include "widgets/uFrameRTFEditor.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using app::Tf_openingsscherm;

namespace {

// Finds a colour by the text of its menu entry. Without a match it returns nullptr, so a caller
// has to check the result before triggering it.
QAction* colourItem(Tf_openingsscherm& f, const QString& name) {
    for (QAction* item : f.Schermkleur1->actions())
        if (item->text() == name)
            return item;
    return nullptr;
}

} // namespace

// Covers a full round trip: edit, store, read back from the database, open a second editor on the
// result, then store an emptied text over it.
TEST(TfOpeningsscherm, TextAndColourAreStoredAndShownAsTheStartPageReadsThem) {
    testsupport::TestDatabase database(testsupport::TestDatabase::Seed::Yes);
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main(folder.path(), database.settings());
    {
        // The inner block destroys the first editor before the row is read, so what follows can
        // only come from the database.
        Tf_openingsscherm f(main);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Openingsscherm Vorplando"));
        EXPECT_TRUE(f.frame->plainText().startsWith(QStringLiteral("Welkom bij Vorplando")));
        EXPECT_EQ(f.kleur(), QStringLiteral("clTeal"));
        EXPECT_EQ(f.Schermkleur1->actions().size(), 20); // 19 colours and a separator
        ASSERT_NE(colourItem(f, QStringLiteral("clCream")), nullptr);
        colourItem(f, QStringLiteral("clCream"))->trigger();
        // The colour has to show at once in the edit field, before anything is stored; clCream is
        // expected as red 255, green 251, blue 240.
        EXPECT_EQ(f.frame->RTFControl->palette().color(QPalette::Base), QColor(255, 251, 240));
        // Backslash and braces are control characters in RTF and the backtick quotes names in the
        // SQL used here. The text must come back unchanged at the end of the trip, so any escaping
        // on the way in has to be undone on the way out.
        f.frame->RTFControl->setPlainText(QStringLiteral("Nieuw: ~ \\ { } `é` !13"));
        f.Datauploaden1->trigger();
        EXPECT_EQ(f.result(), 1);
    }
    // The row is optional, so the next line stops the test before an empty one would be
    // dereferenced.
    const std::optional<app::StartPageRow> row = app::readStartPage(database.db());
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->kleur, QStringLiteral("clCream"));
    QTextDocument shown;
    ASSERT_TRUE(app::loadStartPageText(row->tekst, shown));
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("Nieuw: ~ \\ { } `é` !13"));

    // An emptied text is stored as an empty page.
    Tf_openingsscherm again(main);
    // A new editor starts from the stored row: clCream, chosen by the first one, has replaced the
    // seeded clTeal.
    EXPECT_EQ(again.kleur(), QStringLiteral("clCream"));
    again.Tekstleegmaken1->trigger();
    again.Datauploaden1->trigger();
    EXPECT_EQ(again.result(), 1);
    QTextDocument empty;
    app::loadStartPageText(app::readStartPage(database.db())->tekst, empty);
    EXPECT_TRUE(empty.toPlainText().isEmpty());
}

TEST(TfOpeningsscherm, AFailedStoreIsShownAndKeepsTheWindowOpen) {
    testsupport::TestDatabase database(testsupport::TestDatabase::Seed::Yes);
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main(folder.path(), database.settings());
    Tf_openingsscherm f(main);
    // The column goes only after the editor has been opened, so opening succeeds and it is the
    // store that fails.
    database.db().execute(QStringLiteral("alter table `vorplando_opening` drop column `kleur`"));
    testsupport::DialogScript script;
    // The answer is queued without naming a text; what the box said is compared afterwards through
    // texts().
    script.answer(platform::BoxButton::Ok);
    f.Datauploaden1->trigger();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(
        script.texts()[0].startsWith(QStringLiteral("het openingsscherm kon niet opgeslagen")));
    EXPECT_EQ(f.result(), 0);
    // The text was not stored without its colour.
    platform::Query tekst(database.db());
    // With `kleur` dropped, the test selects `tekst` alone. The seeded opening words prove that
    // the failed store left the old text in place.
    tekst << QStringLiteral("select `tekst` from `vorplando_opening`");
    tekst.open();
    QTextDocument shown;
    app::loadStartPageText(tekst.field(QStringLiteral("tekst")), shown);
    EXPECT_TRUE(shown.toPlainText().startsWith(QStringLiteral("Welkom bij Vorplando")));
}

// A COMMIT whose reply was lost: the window cannot know whether the page was
// stored, so it says that and nothing else, never that storing failed.
TEST(TfOpeningsscherm, AStoreOfUnknownOutcomeIsNotToldAsAFailure) {
    testsupport::TestDatabase database(testsupport::TestDatabase::Seed::Yes);
    // The proxy sits between the editor and the server and acts on statements that begin with
    // COMMIT. Only the main window below gets the proxy's settings.
    testsupport::DropReplyProxy proxy(database.settings(), QStringLiteral("^COMMIT"),
                                      testsupport::DropReplyProxy::Drop::After);
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main(folder.path(), proxy.settings());
    Tf_openingsscherm f(main);
    f.frame->RTFControl->setPlainText(QStringLiteral("Nieuw"));
    testsupport::DialogScript script;
    script.answer(platform::BoxButton::Ok);
    f.Datauploaden1->trigger();
    // Exactly one message is allowed; a second one about a failed store would break the promise
    // even if the first were right.
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(
        script.texts()[0].contains(QStringLiteral("het is niet bekend of die is uitgevoerd")))
        << script.texts()[0].toStdString();
    EXPECT_FALSE(script.texts()[0].contains(QStringLiteral("kon niet opgeslagen")))
        << script.texts()[0].toStdString();
    // An unknown outcome leaves the result at 0, the same as after a failed store.
    EXPECT_EQ(f.result(), 0);
}

// A typed text: every way out asks with Annuleren as the default; Ja stores
// and closes, Nee closes without storing, Annuleren keeps the window.
TEST(TfOpeningsscherm, EveryWayOutAsksBeforeATypedTextGoes) {
    using platform::BoxButton;
    testsupport::TestDatabase database(testsupport::TestDatabase::Seed::Yes);
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main(folder.path(), database.settings());
    // Reads the row anew on every call, so each check sees the database as it is at that moment.
    const auto storedText = [&database] {
        QTextDocument shown;
        app::loadStartPageText(app::readStartPage(database.db())->tekst, shown);
        return shown.toPlainText();
    };
    enum class Way { CloseBox, Escape, Command, Icon };
    // Expected outcome per answer: whether the typed text reaches the database and whether the
    // window is still visible.
    struct Row {
        BoxButton answer;
        bool stored;
        bool stays;
    };
    // Four ways out times three answers gives twelve rounds, each with its own window.
    for (const Way way : {Way::CloseBox, Way::Escape, Way::Command, Way::Icon}) {
        for (const Row& row : {Row{BoxButton::Yes, true, false}, Row{BoxButton::No, false, false},
                               Row{BoxButton::Cancel, false, true}}) {
            // Identifies the round in a failure message: Way::Icon, for example, gives 30 plus the
            // value of the answer's button.
            SCOPED_TRACE(static_cast<int>(way) * 10 + static_cast<int>(row.answer));
            // Puts the old text back before the window is created, since a Ja round leaves "Welkom
            // terug" in the database and the next Nee round would then seem to have stored it.
            database.db().execute(QStringLiteral("update `vorplando_opening` set `tekst`='oud'"));
            Tf_openingsscherm f(main);
            f.show();
            f.activateWindow();
            // Keys are sent to the application's focus widget, which exists only once the window
            // is active; the focus is checked as well before typing.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.frame->RTFControl->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), f.frame->RTFControl);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Welkom terug"));
            testsupport::DialogScript script;
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             row.answer);
            switch (way) {
            case Way::CloseBox:
                f.close();
                break;
            case Way::Escape:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            case Way::Command:
                f.Schermsluiten1->trigger();
                break;
            case Way::Icon:
                f.frame->ToolButton3->click();
                break;
            }
            EXPECT_TRUE(script.finished());
            ASSERT_FALSE(script.boxes().empty());
            EXPECT_EQ(script.boxes().front().defaultButton, BoxButton::Cancel);
            // Looks for the typed words within the text, because they are typed into an edit field
            // that already shows "oud".
            EXPECT_EQ(storedText().contains(QStringLiteral("Welkom terug")), row.stored);
            EXPECT_EQ(f.isVisible(), row.stays);
        }
    }
    // Nothing typed: it closes without a question.
    Tf_openingsscherm f(main);
    f.show();
    testsupport::DialogScript script;
    f.Schermsluiten1->trigger();
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_FALSE(f.isVisible());
}

// Emptying the text, by the menu or the frame's button, is a change like
// typing: closing asks, Ja stores the empty text, Nee keeps the stored one,
// Annuleren keeps the window.
TEST(TfOpeningsscherm, EmptyingTheTextIsAskedAboutOnClosing) {
    using platform::BoxButton;
    testsupport::TestDatabase database(testsupport::TestDatabase::Seed::Yes);
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main(folder.path(), database.settings());
    const auto storedText = [&database] {
        QTextDocument shown;
        app::loadStartPageText(app::readStartPage(database.db())->tekst, shown);
        return shown.toPlainText();
    };
    struct Row {
        BoxButton answer;
        bool emptied; // the stored text is empty afterwards
        bool stays;
    };
    // A copy of the seeded row, kept so that every round can start from the same text and colour.
    const app::StartPageRow original = *app::readStartPage(database.db());
    // If the seeded text were blank, a stored empty text could not be told from an untouched one.
    ASSERT_FALSE(storedText().trimmed().isEmpty());
    for (const bool byMenu : {true, false}) {
        for (const Row& row : {Row{BoxButton::Yes, true, false}, Row{BoxButton::No, false, false},
                               Row{BoxButton::Cancel, false, true}}) {
            SCOPED_TRACE((byMenu ? 10 : 20) + static_cast<int>(row.answer));
            // Undoes the Ja round before it, which leaves an empty text behind; it has to run
            // before the window loads the page.
            app::storeStartPage(database.db(), original.tekst, original.kleur);
            Tf_openingsscherm f(main);
            f.show();
            ASSERT_FALSE(f.frame->plainText().trimmed().isEmpty());
            if (byMenu)
                f.Tekstleegmaken1->trigger();
            else
                f.frame->ToolButton2->click();
            // Both the menu command and the button must have emptied the text before closing is
            // tried, otherwise no question would be due.
            ASSERT_TRUE(f.frame->plainText().isEmpty());
            testsupport::DialogScript script;
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             row.answer);
            f.close();
            EXPECT_TRUE(script.finished());
            // Trimming makes a page of nothing but white space count as empty.
            EXPECT_EQ(storedText().trimmed().isEmpty(), row.emptied);
            EXPECT_EQ(f.isVisible(), row.stays);
        }
    }
}
