/*
 * Exercises the dialog that edits a project's description for the website, together with the store
 * and load calls beneath it, against a real database. Most tests open the dialog on a fake main
 * window whose session names the company and the project, change the text in the editor, place it
 * or leave the window, and then compare the message boxes, the dialog result and the stored memo.
 * The last part of the chain, the portal's own page, is fetched over HTTP. Message boxes are
 * scripted before the action that raises them, and the script is checked afterwards.
 */
#include "AnotherUsersLock.h"
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "PortalDatabase.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"
#include "WaysOut.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/HttpClient.h"
#include "platform/Rtf.h"
#include "project/ProjectGridLayout.h"
#include "requests/PortalProjectDescription.h"
#include "requests/u_io_algemeen.h"
#include "widgets/uFrameRTFEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QListWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace project::layout;
using namespace testsupport::projectgrid;
using requests::PortalProjectDescription;
using requests::Tf_io_algemeen;
using testsupport::DialogScript;

namespace {

// Returns the new row's key as text, the form the session and the load and store calls take. The
// fixed values are the ones the dialog test expects in its fields. Both values go into one arg
// call, which fills %1 and %2 in a single pass, so a memo that itself contains "%1" is not filled
// in again.
QString insertProject(platform::Database& db, const QString& company, const QString& memo = {}) {
    platform::Query q(db);
    q << QStringLiteral("insert into `plivtor_projects` (`contractor_keyno`, `project_name`, "
                        "`street`, `zip_code`, `city`, `architect`, `quotation_date`, `memo`) "
                        "values (%1, 'School & Sporthal', 'Laan 1', '2611 AB', 'Delft', "
                        "'Bureau \"Vorm\"', '2024-03-05', %2)")
             .arg(platform::Database::quote(company), platform::Database::quote(memo));
    q.execute();
    return QString::number(q.lastInsertId());
}

class TfIoAlgemeenTest : public ::testing::Test {
protected:
    TfIoAlgemeenTest() {
        // The session's company and the owner of the inserted row must be the same. With a
        // different owner the dialog shows no project and refuses to store.
        main.session().login_contractor_keyno = QStringLiteral("5");
        main.session().open_project_keyno = insertProject(database.db(), QStringLiteral("5"));
    }
    // Selects the bookmark by its exact name and calls the insert handler directly. A failed
    // ASSERT here leaves only this helper, so the calling test carries on without the bookmark.
    void chooseBookmark(Tf_io_algemeen& f, const QString& name) {
        const auto items = f.frame->bladwijzers->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        f.frame->bladwijzers->setCurrentItem(items.first());
        f.bladwijzerInvoegen();
    }
    void typeAtEnd(Tf_io_algemeen& f, const QString& text) {
        // textCursor gives a copy. Inserting through it changes the document, but the editor's own
        // cursor only moves with setTextCursor, and the next bookmark has to land behind the typed
        // text.
        QTextCursor c = f.frame->RTFControl->textCursor();
        c.movePosition(QTextCursor::End);
        c.insertText(text);
        f.frame->RTFControl->setTextCursor(c);
    }

    // Members are built in this order and destroyed in reverse. The main window takes the folder's
    // path and the database's settings in its initializer, so it has to stay the last of the
    // three.
    testsupport::TestDatabase database;
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main{folder.path(), database.settings()};
};

} // namespace

TEST_F(TfIoAlgemeenTest, ADescriptionIsStoredAndReopensExactly) {
    // Holds the characters that clash with RTF or with the stored form: braces, backslashes, the
    // literal text \par, which must not come back as a paragraph break, and single and double
    // tildes, because the column uses ~ where RTF has a backslash.
    const QString text =
        QStringLiteral("Tilde ~ en ~~, backslash \\ en \\par, \"aanhalingstekens\" "
                       "en 'enkele', accolades {x} en é");
    {
        Tf_io_algemeen f(main);
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("algemene projectgegevens op internet plaatsen/wijzigen"));
        EXPECT_EQ(f.projectnaam->text(), QStringLiteral("School & Sporthal"));
        // One field joins two columns with a space: '2611 AB' and 'Delft' become "2611 AB Delft".
        EXPECT_EQ(f.plaats->text(), QStringLiteral("2611 AB Delft"));
        EXPECT_EQ(f.architect->text(), QStringLiteral("Bureau \"Vorm\""));
        EXPECT_EQ(f.uiterste_offertedatum->text(), platform::formatShortDate(QDate(2024, 3, 5)));
        EXPECT_EQ(f.frame->bladwijzers->count(), 16);
        f.frame->RTFControl->setPlainText(text);
        f.Projectopdewebsiteplaatsen1Click();
        EXPECT_EQ(f.result(), 1);
    }
    // Reads the column directly, because load turns the tildes back into backslashes and would
    // hide the stored form.
    platform::Query stored(database.db());
    stored << QStringLiteral("select `memo` from `plivtor_projects` where `project_keyno`=") +
                  platform::Database::quote(main.session().open_project_keyno);
    stored.open();
    const QString memo = stored.field(QStringLiteral("memo"));
    EXPECT_TRUE(memo.startsWith(QStringLiteral("{~rtf1"))) << memo.toStdString();
    EXPECT_FALSE(memo.contains(u'\\'));
    // A second dialog has nothing of the first one's editor, so its text can only come from the
    // database.
    Tf_io_algemeen again(main);
    EXPECT_EQ(again.frame->plainText(), text);
}

TEST_F(TfIoAlgemeenTest, EachBookmarkIsFilledOnceWithItsValueAndTheMarkedAttachments) {
    project::ProjectGrids& grids = main.project().tabgrids;
    platform::StringGrid& tek = grids.grid_aanmaken(QStringLiteral("tekeningen"));
    const int wp = addWorkPackage(grids, QStringLiteral("21.11.00"), QStringLiteral("metselwerk"));
    // Two drawings, in columns 19 and 20. Only column 19 gets an X in the work package's row, so
    // T01 appears in the attachments and "gevels" must not.
    tek.setCell(19, RowDrawing, QStringLiteral("T01"));
    tek.setCell(19, RowDescription, QStringLiteral("plattegrond"));
    tek.setCell(19, RowRevision, QStringLiteral("B"));
    tek.setCell(20, RowDescription, QStringLiteral("gevels"));
    tek.setCell(19, wp, QStringLiteral("X"));
    tek.setCurrentCell(6, wp);
    // A value holding bookmarks stays as it is: the pass that brings it in
    // does not look at it again.
    main.projectInformation.project_name = QStringLiteral("[project_naam] [architect] ~ {x}");
    // The row in the database has 'Bureau "Vorm"' as architect. Getting "Vorm" in the text shows
    // that the bookmark takes its value from the main window's project information and not from
    // that row.
    main.projectInformation.architect = QStringLiteral("Vorm");

    Tf_io_algemeen f(main);
    f.frame->RTFControl->clear();
    typeAtEnd(f, QStringLiteral("Project: "));
    chooseBookmark(f, QStringLiteral("architect"));
    typeAtEnd(f, QStringLiteral("\n"));
    chooseBookmark(f, QStringLiteral("bijlagen"));
    typeAtEnd(f, QStringLiteral("naam: "));
    chooseBookmark(f, QStringLiteral("project_naam"));
    // The line break after "Project: Vorm" was typed. The one before "naam:" was not: it comes
    // with the attachments' value, which ends its own last line.
    EXPECT_EQ(f.frame->plainText(),
              QStringLiteral("Project: Vorm\n   -tekeningen: \n         T01 plattegrond rev. B\n"
                             "naam: [project_naam] [architect] ~ {x}"));

    // Nothing chosen: said, and the text stays.
    f.frame->bladwijzers->clearSelection();
    DialogScript script;
    script.expectInfo(QStringLiteral("U heeft nog geen bladwijzer geselecteerd"));
    f.bladwijzerInvoegen();
    EXPECT_TRUE(script.finished());
}

TEST_F(TfIoAlgemeenTest, AnEmptyOrUnstorableDescriptionKeepsTheDialogOpen) {
    Tf_io_algemeen f(main);
    DialogScript script;
    script.expectInfo(QStringLiteral("U dient een omschrijving van het project op te geven"));
    // Spaces and a line break alone count as no description.
    f.frame->RTFControl->setPlainText(QStringLiteral("   \n "));
    f.Projectopdewebsiteplaatsen1Click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(f.result(), 0);

    // A store the server refuses is shown; the dialog stays open.
    database.db().execute(QStringLiteral("alter table `plivtor_projects` drop column `memo`"));
    f.frame->RTFControl->setPlainText(QStringLiteral("werkomschrijving"));
    // Answered without an expected text, because the message ends in the server's own words. Only
    // its fixed beginning is compared below, at index 1, since the script also kept the first box.
    script.answer(platform::BoxButton::Ok);
    f.Projectopdewebsiteplaatsen1Click();
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts()[1].startsWith(
        QStringLiteral("de omschrijving kon niet opgeslagen worden: ")))
        << script.texts()[1].toStdString();
    EXPECT_EQ(f.result(), 0);
}

TEST_F(TfIoAlgemeenTest, AnotherCompanysProjectIsNeitherShownNorChanged) {
    // The key exists but belongs to company 6, while the session stays logged in as 5. The project
    // must therefore be looked up by key and company together.
    main.session().open_project_keyno =
        insertProject(database.db(), QStringLiteral("6"), QStringLiteral("{~rtf1 van een ander}"));
    Tf_io_algemeen f(main);
    EXPECT_TRUE(f.projectnaam->text().isEmpty());
    EXPECT_TRUE(f.frame->plainText().isEmpty());
    // Without text the dialog would stop at the message about a missing description and never
    // reach the store.
    f.frame->RTFControl->setPlainText(QStringLiteral("overschreven"));
    DialogScript script;
    script.expectInfo(QStringLiteral("het project bestaat niet (meer) in de database, de "
                                     "omschrijving is niet opgeslagen"));
    f.Projectopdewebsiteplaatsen1Click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(f.result(), 0);
    // Loaded as company 6, the owner. The memo went in with ~ and comes back with a backslash,
    // otherwise unchanged.
    EXPECT_EQ(PortalProjectDescription::load(database.db(), main.session().open_project_keyno,
                                             QStringLiteral("6"))
                  .memo,
              QStringLiteral("{\\rtf1 van een ander}"));
}

TEST(PortalProjectDescription, TheProjectPageOfThePortalShowsTheStoredDescription) {
    platform::Database db(requeststest::portalDatabase());
    const QString key = insertProject(db, QStringLiteral("5"));
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Werk met \\'7e en \\\\ en \"q\"}");
    ASSERT_TRUE(PortalProjectDescription::store(db, key, QStringLiteral("5"), rtf));
    platform::HttpClient http;
    const auto page = http.get(testsupport::requiredEnv("VORPLANDO_PORTAL_URL") +
                               QStringLiteral("/project?project_keyno=") + key);
    // The row is removed before the page is checked, so a failing check on the page does not leave
    // it in the portal's database.
    db.execute(QStringLiteral("delete from `plivtor_projects` where `project_keyno`=") +
               platform::Database::quote(key));
    ASSERT_FALSE(page.failed());
    EXPECT_EQ(page.value.status, 200);
    // The page must show real backslashes. toHtmlEscaped leaves the single quote alone, so that is
    // replaced separately, and afterwards, or the & of &#x27; would be escaped too. In the
    // expected page \'7e reads \&#x27;7e and "q" reads &quot;q&quot;.
    EXPECT_TRUE(QString::fromUtf8(page.value.body)
                    .contains(QStringLiteral("<pre id=\"memo\">") +
                              rtf.toHtmlEscaped().replace(u'\'', QStringLiteral("&#x27;")) +
                              QStringLiteral("</pre>")))
        << page.value.body.toStdString();
}

// A company of a few large projects, another user halfway through a save of
// one of them: the description of another project is stored without waiting.
TEST(PortalProjectDescription, StoringNeverWaitsForAnotherUsersSaveOfAnotherProject) {
    testsupport::TestDatabase database;
    platform::Database& db = database.db();
    const QString key = insertProject(db, QStringLiteral("5"));
    // Both projects belong to company 5, so a store that locked all the company's rows instead of
    // the one key would run into the held one.
    const QString busy = insertProject(db, QStringLiteral("5"));
    testsupport::addLargeProjects(db, QStringLiteral("5"), 3);
    testsupport::waitBrieflyForLocks(db);
    // A named object, so it lives to the end of the test and both the store and the load run while
    // it exists.
    const testsupport::AnotherUsersLock savingTheOther(database.settings(), busy);
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Werk}");
    EXPECT_TRUE(PortalProjectDescription::store(db, key, QStringLiteral("5"), rtf));
    EXPECT_EQ(PortalProjectDescription::load(db, key, QStringLiteral("5")).memo, rtf);
}

// A description typed or given a bookmark goes by no way out without
// "wijzigingen opslaan?": Ja places it as "Project op de website
// plaatsen/aanpassen" does, Nee leaves the stored one, Annuleren keeps the
// window with the text. Looked at only, the window closes at once.
TEST_F(TfIoAlgemeenTest, EveryWayOutAsksBeforeATypedDescriptionGoes) {
    using platform::BoxButton;
    using testsupport::WayOut;
    // Compares as plain text, because the editor may write different RTF for the same words.
    const auto storedText = [this] {
        QTextDocument shown;
        platform::readRtf(PortalProjectDescription::load(database.db(),
                                                         main.session().open_project_keyno,
                                                         main.session().login_contractor_keyno)
                              .memo,
                          shown);
        return shown.toPlainText();
    };
    // What an answer must lead to: whether the window stays visible, and whether the new text
    // replaces the stored one.
    struct Answer {
        BoxButton button;
        bool stays;
        bool stored;
    };
    // Gives the architect bookmark something to insert; an empty value would leave the text
    // unchanged.
    main.projectInformation.architect = QStringLiteral("Vorm");
    for (const bool bookmark : {false, true})
        for (const WayOut way : {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem})
            for (const Answer answer : {Answer{BoxButton::Yes, false, true},
                                        Answer{BoxButton::No, false, false},
                                        Answer{BoxButton::Cancel, true, false}}) {
                SCOPED_TRACE(testing::Message()
                             << (bookmark ? "bookmark, " : "typed, ")
                             << testsupport::wayOutName(way) << ", answer "
                             << static_cast<int>(answer.button));
                // Puts "oud" back for every round, since a round answered with Yes leaves the new
                // text in the database.
                ASSERT_TRUE(PortalProjectDescription::store(
                    database.db(), main.session().open_project_keyno,
                    main.session().login_contractor_keyno, QStringLiteral("{\\rtf1 oud}")));
                Tf_io_algemeen f(main);
                f.show();
                f.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                f.frame->RTFControl->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), f.frame->RTFControl);
                if (bookmark) {
                    chooseBookmark(f, QStringLiteral("architect"));
                } else {
                    // Ctrl+End puts the cursor behind the loaded text, so "oud" becomes "oud en
                    // nieuw".
                    QTest::keyClick(f.frame->RTFControl, Qt::Key_End, Qt::ControlModifier);
                    QTest::keyClicks(f.frame->RTFControl, QStringLiteral(" en nieuw"));
                }
                const QString text = f.frame->plainText();
                // If the text were still "oud", the stored and not stored outcomes below could not
                // be told apart.
                ASSERT_NE(text, QStringLiteral("oud"));
                DialogScript script;
                script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                                 answer.button);
                testsupport::leaveBy(f, way, QStringLiteral("Scherm sluiten"), nullptr);
                EXPECT_TRUE(script.finished());
                EXPECT_EQ(f.isVisible(), answer.stays);
                // The dialog is a local object, so its editor can still be read after the window
                // has closed.
                EXPECT_EQ(f.frame->plainText(), text);
                EXPECT_EQ(storedText(), answer.stored ? text : QStringLiteral("oud"));
            }
    Tf_io_algemeen looked(main);
    looked.show();
    // A script without expectations: a question asked here would show up in its list of boxes.
    DialogScript none;
    testsupport::leaveBy(looked, WayOut::MenuItem, QStringLiteral("Scherm sluiten"), nullptr);
    EXPECT_TRUE(none.boxes().empty());
    EXPECT_FALSE(looked.isVisible());
}
