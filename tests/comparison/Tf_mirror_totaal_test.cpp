/*
 * Runs the quote overview window on a small seeded project and checks its cells, what reaches the
 * database and the project's mirror grid, and the PDF it makes. The fixture prepares grids and
 * tables; each test then opens a window, which builds its rows from them, and acts through double
 * clicks, the grid's editor or commands. Judgements stay in the window until they are saved, so
 * tests compare the cell with the stored row to tell the two stages apart. Boxes and dialogs are
 * answered by a DialogScript whose expectations are queued before the action.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "PdfWords.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "addressbook/u_murvelin_unregistered_subcontractor.h"
#include "comparison/overview/u_mirror_totaal.h"
#include "comparison/overview/u_oamemo.h"
#include "comparison/sheet/ComparisonRow.h"
#include "comparison/sheet/u_mirror_memo.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/StringGridView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::overview;
using namespace testsupport::projectgrid;
using platform::Database;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
namespace grid = project::layout;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Used both as the logged-in contractor and in the SQL of the fixture; the rows seeded for this
// contractor are found because the two are equal.
const QString Own = S("OWN0000001");

// Runs the external pdftotext program, which must be installed; "-layout" keeps the page
// arrangement and "-" sends the text to standard output. If the program does not start or gives
// nothing, the result is an empty string, and the checks for expected text fail.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(S("pdftotext"), {S("-layout"), path, S("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class OverviewWindowTest : public testing::Test {
protected:
    testsupport::TestDatabase db;
    testsupport::ProgramFolder folder;
    // Created in SetUp from the folder and the database settings. As the last member it is
    // destroyed first, while both still exist.
    std::unique_ptr<FakeMainWindow> main;

    void SetUp() override {
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = Own;
        main->session().open_project_keyno = S("1");
        // Shown unchanged in the window title, but unusable as a folder name because of the "/";
        // the PDF test relies on that.
        main->projectInformation.project_name = S("A/B: test?");
        auto& g = main->project().tabgrids;
        g.grid_aanmaken(S("bestek"));
        const int wp = addWorkPackage(g, S("22.10.00"), S("Metselwerk"));
        // The key "e12" goes with subcontractor_id 12 in the tables below.
        const int jansen = addSubcontractor(g, wp, S("e12"), S("Jansen - Delft"));
        g.setCell(grid::ColWpCode, jansen, S("01-02-2024"));
        // The key "i9" goes with a downloaded quotation, keyveld 9 in the test of the add form.
        // The unknown address key set next makes it a subcontractor who is not yet in the address
        // book.
        const int portal = addSubcontractor(g, wp, S("i9"), S("Nieuw BV - Ede"));
        g.setCell(grid::ColAddressKey, portal, grid::Unknown);
        platform::StringGrid& m = main->project().mirror;
        // Eleven columns make 0 to 10 valid; column 10 is where the quote memos are read back
        // after saving.
        m.setColCount(11);
        m.setCell(0, 0, S("22.10.00"));
        // Column 5 holds the ranking: each quote ends in "~" and its fields are parted by "^". The
        // second quote of 15.000 is 1.000 above the first of 14.000, which is 7,1 percent of
        // 14.000. Its key "ZZ1" belongs to a hand-made quote, without an address-book record.
        m.setCell(
            5, 0,
            S("1^Jansen - Delft^14.000^^^e12^80^20^0^~2^Eigen^15.000^1.000^7,1^ZZ1^0^100^0^~"));
        m.setCell(7, 0, S("begroting^15000"));
        db.db().execute(S("insert into `murvelin_onderaannemers` (`subcontractor_id`,`status`) "
                          "values (\"12\",") +
                        Database::quote(Own) + u')');
        // This link row is what makes the row's tick start at "Y"; unticking and saving must
        // delete it.
        db.db().execute(S("insert into `murvelin_contractor_subcontractor` values (\"12\",") +
                        Database::quote(Own) + u')');
    }
};

// Rows: 2 caption, 3 estimate line, 4 Jansen, 5 hand-made quote, 6 portal.
TEST_F(OverviewWindowTest, JudgingAndSavingThroughTheWindow) {
    Tf_mirror_totaal w(*main);
    w.show();
    EXPECT_EQ(w.windowTitle(), S("totaaloverzicht offertes project:  A/B: test?"));
    // A reference, not a copy, so each later check sees the cells as the window has just left
    // them.
    const platform::StringGrid& g = w.overview.grid;
    ASSERT_EQ(g.rowCount(), 7);
    EXPECT_EQ(g.cell(col::Name, 4), S("Jansen - Delft"));
    EXPECT_EQ(g.cell(col::Trusted, 4), S("Y"));
    EXPECT_EQ(w.overview.hint(col::Method, 6),
              S("offerte gedownload vanaf de website van Corbisalte\n\rdubbel klik om de "
                "onderaannemer op te nemen in het online adressenbestand"));

    DialogScript script;
    // Queued first, because the double click below does not return until the dialog has been dealt
    // with.
    script.expectDialog<Tf_oamemo>([](Tf_oamemo& memo) {
        EXPECT_EQ(memo.windowTitle(), S("memo behorende bij: Jansen - Delft"));
        memo.Memo1->setPlainText(S("altijd op tijd"));
        memo.menubutton_opslaan->trigger();
    });
    w.gridDblClick(col::MemoImage, 4);
    EXPECT_EQ(g.cell(col::Memo, 4), S("altijd op tijd"));
    EXPECT_EQ(g.image(col::MemoImage, 4), image::Memo);
    // The name of a hand-made quote opens nothing.
    script.expectInfo(S("dit is een zelf aangemaakte offerte"));
    w.gridDblClick(col::Name, 5);
    // The estimate line cannot be marked.
    w.overview.grid.setCurrentCell(col::Name, 3);
    script.expectInfo(S("U kunt een begrotingsregel niet selecteren"));
    w.Onderaannemerselecteren1->trigger();
    // The rating through the grid's editor, which puts the typed text into
    // the cell before it tells the window: a refused entry gives the rating
    // back.
    const struct {
        const char* typed;
        const char* message; // empty: none
        const char* shown;
    } ratings[] = {
        {"8", "", "8"},   {"12", "U kunt geen beoordelingscijfer hoger dan 10 geven", "8"},
        {"a", "", "8"},   {"", "", ""},
        {"10", "", "10"}, {" 7 ", "", "7"},
        {"-1", "", "7"}};
    for (const auto& c : ratings) {
        ASSERT_TRUE(w.gridView->hooks().canEdit(col::Rating, 4));
        w.overview.grid.setCell(col::Rating, 4, S(c.typed));
        if (*c.message)
            script.expectInfo(S(c.message));
        w.gridView->hooks().edited(col::Rating, 4, S(c.typed));
        EXPECT_EQ(g.cell(col::Rating, 4), S(c.shown)) << c.typed;
    }
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(w.gridView->hooks().canEdit(col::Rating, 5)) << "a hand-made quote";
    EXPECT_FALSE(w.gridView->hooks().canEdit(col::Name, 4));
    // Ends on 8 instead of the 7 left by the table, and this is the figure expected in the
    // database after saving.
    w.overview.grid.setCell(col::Rating, 4, S("8"));
    w.gridView->hooks().edited(col::Rating, 4, S("8"));
    // Takes the tick away; the link row from the fixture must be gone once the window is saved.
    w.gridView->hooks().checkBoxClick(col::Trusted, 4, false);

    // A memo on the hand-made quote goes into its comparison.
    script.expectDialog<Tf_mirror_memo>([](Tf_mirror_memo& memo) {
        // The backslash tests the memo encoding once more, now through the list of memos kept with
        // the comparison.
        memo.RichEdit2->setPlainText(S("eigen prijs \\ let op"));
        memo.invoerenClick();
    });
    w.gridDblClick(col::QuoteMemoImage, 5);
    EXPECT_EQ(g.image(col::QuoteMemoImage, 5), image::QuoteMemo);

    w.opslaan_menubutton->trigger();
    EXPECT_EQ(w.result(), 1);
    // Column 10 of the work package's mirror row holds a list of memos, each with the key of its
    // quote. One entry is expected, since one quote got a memo.
    const std::vector<comparison::StoredMemo> memos =
        comparison::decodeMemos(main->project().mirror.cell(10, 0));
    ASSERT_EQ(memos.size(), 1u);
    EXPECT_EQ(memos[0].key, S("ZZ1"));
    Tf_mirror_memo again(*main);
    again.loadMemo(memos[0].memo);
    EXPECT_EQ(again.RichEdit2->toPlainText(), S("eigen prijs \\ let op"));
    // Three results in one row: no link left after unticking, the rating 8, and the memo typed on
    // the subcontractor.
    platform::Query q(db.db());
    q << S("select (select count(*) from murvelin_contractor_subcontractor) as t, (select "
           "rating_int from murvelin_subcontractor_ratings_by_contractors) as r, (select memo "
           "from murvelin_onderaannemermemos) as m");
    q.open();
    EXPECT_EQ(q.field(S("t")), S("0"));
    EXPECT_EQ(q.field(S("r")), S("8"));
    EXPECT_EQ(q.field(S("m")), S("altijd op tijd"));
}

// The rating is typed into the grid's own editor; the user clicks save while
// it is still open. What was typed is what is stored; a refused figure keeps
// the window open with nothing stored.
TEST_F(OverviewWindowTest, ARatingStillBeingTypedWhenSavingIsStored) {
    const struct {
        const char* typed;
        const char* message; // empty: none
        // 1 is the result of a completed save; 0 means that the window has not ended.
        int result;
        const char* stored; // the rating row, empty: none
    } cases[] = {
        {"9", "", 1, "9"},
        {"12", "U kunt geen beoordelingscijfer hoger dan 10 geven", 0, ""},
    };
    for (const auto& c : cases) {
        // The database is shared by both cases, so the 9 stored by the first would otherwise still
        // be there for the second, which expects no row.
        db.db().execute(S("delete from `murvelin_subcontractor_ratings_by_contractors`"));
        Tf_mirror_totaal w(*main);
        w.show();
        QApplication::processEvents();
        platform::StringGridView& view = *w.gridView;
        const QModelIndex rating = view.model()->index(4, col::Rating);
        view.setFocus();
        view.setCurrentIndex(rating);
        view.edit(rating);
        // The window is new in each case, so the view has had no earlier editor that could be
        // found instead of the open one.
        auto* editor = view.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << c.typed;
        ASSERT_TRUE(editor->isVisible()) << c.typed;
        // The text is set without Return, which leaves it in the editor; the cell has not received
        // it when the save command starts.
        editor->setText(S(c.typed));
        DialogScript script;
        if (*c.message)
            script.expectInfo(S(c.message));
        w.opslaan_menubutton->trigger();
        EXPECT_TRUE(script.finished()) << c.typed;
        EXPECT_EQ(w.result(), c.result) << c.typed;
        platform::Query q(db.db());
        q << S("select `rating_int` from `murvelin_subcontractor_ratings_by_contractors` where "
               "`subcontractor_id`=\"12\"");
        q.open();
        EXPECT_EQ(q.isEmpty() ? QString() : q.field(S("rating_int")), S(c.stored)) << c.typed;
    }
}

// Gives an empty string when there is no rating row, so "nothing stored" can be compared like a
// figure. The id 12 is that of the subcontractor in row 4.
QString storedRating(Database& db) {
    platform::Query q(db);
    q << S("select `rating_int` from `murvelin_subcontractor_ratings_by_contractors` where "
           "`subcontractor_id`=\"12\"");
    q.open();
    return q.isEmpty() ? QString() : q.field(S("rating_int"));
}

// Opens the rating editor of Jansen's row and types into it, leaving it open.
QLineEdit* typeRating(Tf_mirror_totaal& w, const QString& text) {
    platform::StringGridView& view = *w.gridView;
    const QModelIndex rating = view.model()->index(4, col::Rating);
    view.setFocus();
    view.setCurrentIndex(rating);
    view.edit(rating);
    // An editor closed before goes only later; the open one is the visible one.
    for (QLineEdit* editor : view.findChildren<QLineEdit*>())
        if (editor->isVisible()) {
            editor->setText(text);
            return editor;
        }
    return nullptr;
}

// Escape takes back the edit of one cell; with nothing unsaved it closes
// without a question; with a rating typed it asks first and Annuleren keeps
// the window and the rating.
TEST_F(OverviewWindowTest, EscapeNeverLosesATypedRating) {
    Tf_mirror_totaal w(*main);
    w.show();
    QApplication::processEvents();
    DialogScript script;

    QLineEdit* editor = typeRating(w, S("9"));
    ASSERT_NE(editor, nullptr);
    // Sent to the editor, so it ends the edit and nothing more: the window stays and the 9 never
    // becomes the rating.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.overview.grid.cell(col::Rating, 4), QString());

    editor = typeRating(w, S("8"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its text over queued
    ASSERT_EQ(w.overview.grid.cell(col::Rating, 4), S("8"));
    script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                     platform::BoxButton::Cancel);
    // Sent to the window this time, after the rating has reached its cell, so it counts as an
    // attempt to close and raises the question.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.overview.grid.cell(col::Rating, 4), S("8"));
    ASSERT_FALSE(script.boxes().empty());
    EXPECT_EQ(script.boxes().back().defaultButton, platform::BoxButton::Cancel);
    // Cancel keeps the 8 on the screen without storing it; saving remains a separate step.
    EXPECT_EQ(storedRating(db.db()), QString());
    EXPECT_TRUE(script.finished());

    // Unchanged since opening: Escape closes at once.
    Tf_mirror_totaal clean(*main);
    clean.show();
    QApplication::processEvents();
    QTest::keyClick(&clean, Qt::Key_Escape);
    EXPECT_FALSE(clean.isVisible());
    EXPECT_TRUE(script.finished());

    // A tick, a memo and a quote memo are unsaved work as a rating is.
    const std::function<void(QuoteOverview&)> changes[] = {
        [](QuoteOverview& o) { o.setTrusted(4, false); },
        [](QuoteOverview& o) { o.setMemo(4, S("let op")); },
        [](QuoteOverview& o) { o.setQuoteMemo(5, S("eigen prijs")); },
    };
    for (const auto& change : changes) {
        Tf_mirror_totaal other(*main);
        other.show();
        QApplication::processEvents();
        // Confirms a clean start, so the question that follows can come only from the change made
        // next.
        ASSERT_FALSE(other.overview.hasUnsavedWork());
        change(other.overview);
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                         platform::BoxButton::Cancel);
        QTest::keyClick(&other, Qt::Key_Escape);
        EXPECT_TRUE(other.isVisible());
        EXPECT_TRUE(script.finished());
    }
}

// The close box with a rating still in its editor: the answer decides, and
// "Ja" stores as the save command does.
TEST_F(OverviewWindowTest, TheCloseBoxAsksBeforeDroppingJudgements) {
    // The last case has a message but no question: a 12 is refused before there is anything to ask
    // about, and the window stays open. The two cases that end with a Yes or No differ only in the
    // stored row.
    const struct {
        const char* typed;
        platform::BoxButton answer; // None: no question
        const char* message;        // empty: none
        bool open;
        const char* stored;
    } cases[] = {
        {"", platform::BoxButton::None, "", false, ""},
        {"7", platform::BoxButton::Yes, "", false, "7"},
        {"7", platform::BoxButton::No, "", false, ""},
        {"7", platform::BoxButton::Cancel, "", true, ""},
        {"12", platform::BoxButton::None, "U kunt geen beoordelingscijfer hoger dan 10 geven", true,
         ""},
    };
    for (const auto& c : cases) {
        // Each case must begin without a stored rating, otherwise the 7 saved by the Yes case
        // would show up in the ones after it.
        db.db().execute(S("delete from `murvelin_subcontractor_ratings_by_contractors`"));
        Tf_mirror_totaal w(*main);
        w.show();
        QApplication::processEvents();
        if (*c.typed) {
            ASSERT_NE(typeRating(w, S(c.typed)), nullptr) << c.typed;
        }
        DialogScript script;
        if (c.answer != platform::BoxButton::None)
            script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), c.answer);
        if (*c.message)
            script.expectInfo(S(c.message));
        w.close();
        EXPECT_TRUE(script.finished()) << c.typed;
        EXPECT_EQ(w.isVisible(), c.open) << c.typed;
        EXPECT_EQ(storedRating(db.db()), S(c.stored)) << c.typed;
        if (c.answer == platform::BoxButton::Cancel) {
            // After Cancel the figure stands in the cell, so the close attempt has moved it there
            // from the editor and it is not lost.
            EXPECT_EQ(w.overview.grid.cell(col::Rating, 4), S(c.typed));
        }
    }
}

// "Scherm sluiten" from the menu and from the toolbar asks as the close box
// does: what is stored and whether the overview stays, by answer.
TEST_F(OverviewWindowTest, TheCloseCommandAsksAsTheCloseBoxDoes) {
    const struct {
        const char* typed;          // empty: nothing changed
        platform::BoxButton answer; // None: no question
        bool open;
        const char* stored;
    } answers[] = {
        {"", platform::BoxButton::None, false, ""},
        {"7", platform::BoxButton::Cancel, true, ""},
        {"7", platform::BoxButton::No, false, ""},
        {"7", platform::BoxButton::Yes, false, "7"},
    };
    // Two triggers x four answers give eight rounds. The trace names the trigger, the typed figure
    // and the answer.
    for (const bool fromMenu : {true, false})
        for (const auto& c : answers) {
            SCOPED_TRACE((S(fromMenu ? "menu " : "knop ") + S(c.typed) + S(" ") +
                          QString::number(int(c.answer)))
                             .toStdString());
            // The Yes answer comes last, so its 7 would still be stored when the second trigger
            // starts with its first case, which expects no rating.
            db.db().execute(S("delete from `murvelin_subcontractor_ratings_by_contractors`"));
            Tf_mirror_totaal w(*main);
            w.show();
            QApplication::processEvents();
            if (*c.typed) {
                ASSERT_NE(typeRating(w, S(c.typed)), nullptr);
            }
            DialogScript script;
            if (c.answer != platform::BoxButton::None)
                script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), c.answer);
            (fromMenu ? w.Schermsluiten1 : w.scherm_sluiten_menubutton)->trigger();
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(w.isVisible(), c.open);
            EXPECT_EQ(storedRating(db.db()), S(c.stored));
            if (c.open) {
                EXPECT_EQ(w.overview.grid.cell(col::Rating, 4), S(c.typed));
            }
        }
}

// The record window writes to the database by itself. The overview must then reread the row, pass
// the new name on to the main window, and not treat the new rating as its own unsaved work.
TEST_F(OverviewWindowTest, WhatTheRecordWindowStoredIsTakenOver) {
    Tf_mirror_totaal w(*main);
    w.show();
    DialogScript script;
    // Stands in for the user: it makes the same kind of changes in the tables and ends the dialog
    // with 1, after which the overview has to take them over.
    script.expectDialog<addressbook::Tf_murvelin_unregistered_subcontractor>(
        [this](addressbook::Tf_murvelin_unregistered_subcontractor& record) {
            EXPECT_EQ(record.windowTitle(), S("bedrijfsgegevens van Jansen - Delft"));
            // As the record window's save does.
            db.db().execute(S("update `murvelin_onderaannemers` set `onderaannemer`=\"Jansen "
                              "Bouw\",`location_city`=\"Delft\" where `subcontractor_id`=\"12\""));
            db.db().execute(
                S("insert into `murvelin_subcontractor_ratings_by_contractors` values (") +
                Database::quote(Own) + S(",\"12\",\"6\",\"2024-01-01\")"));
            record.done(1);
        });
    w.gridDblClick(col::Name, 4);
    EXPECT_TRUE(script.finished());
    const platform::StringGrid& g = w.overview.grid;
    // The name in the grid is put together from the two changed columns, "Jansen Bouw" and
    // "Delft", with " - " between them.
    EXPECT_EQ(g.cell(col::Name, 4), S("Jansen Bouw - Delft"));
    EXPECT_EQ(g.cell(col::Rating, 4), S("6"));
    // The rating at opening moves along with the current one. If it stayed empty, the 6 would look
    // like a change made here and saving would write it again.
    EXPECT_EQ(g.cell(col::RatingAtOpening, 4), S("6"));
    // Row 0 of the id grid is reported as renamed; it holds the id with the old and the new name
    // next to each other.
    ASSERT_EQ(main->renamedRows, QList<int>{0});
    const platform::StringGrid& idgrid = main->project().idgrid;
    EXPECT_EQ(idgrid.cell(1, 0), S("12"));
    EXPECT_EQ(idgrid.cell(3, 0), S("Jansen - Delft"));
    EXPECT_EQ(idgrid.cell(4, 0), S("Jansen Bouw - Delft"));
    // Saving writes nothing that the record window already stored.
    w.opslaan_menubutton->trigger();
    platform::Query q(db.db());
    q << S("select count(*) as n from `murvelin_subcontractor_ratings_by_contractors`");
    q.open();
    // The one row is the insert made inside the dialog; saving has added none.
    EXPECT_EQ(q.field(S("n")), S("1"));
}

TEST_F(OverviewWindowTest, APortalSubcontractorOpensTheAddFormFilledFromItsQuote) {
    // keyveld 9 matches the key "i9" and project_keyno 1 the open project, which together lead the
    // window to this quotation.
    db.db().execute(S("insert into `plivtor_internet_quotations` (`keyveld`,`project_keyno`,"
                      "`subcontractor_name`,`street`,`city`,`contact_person_name`) values "
                      "(9,1,\"Nieuw BV\",\"Laan 3\",\"Ede\",\" Piet \")"));
    Tf_mirror_totaal w(*main);
    w.show();
    const platform::StringGrid& g = w.overview.grid;
    ASSERT_EQ(g.image(col::Method, 6), image::PortalUnknown);
    DialogScript script;
    script.expectDialog<addressbook::Tf_murvelin_oa_toevoegen>(
        [](addressbook::Tf_murvelin_oa_toevoegen& add) {
            EXPECT_EQ(add.panel->Edit1->text(), S("Nieuw BV"));
            EXPECT_EQ(add.panel->Edit31->text(), S("Laan 3"));
            // The contact person of the quotation has become an entry in the form's contact list.
            EXPECT_EQ(add.contactList().size(), 1);
            // Leaves the form without storing, so the row must stay an unknown subcontractor and
            // the main window must not be saved.
            add.menubutton_sluitenClick();
        });
    w.gridDblClick(col::Method, 6);
    EXPECT_TRUE(script.finished());
    // Closed without storing: nothing changes.
    EXPECT_EQ(g.cell(col::Reference, 6), grid::Unknown);
    EXPECT_EQ(main->saves, 0);
    // The method of an address-book row opens nothing.
    w.gridDblClick(col::Method, 4);
    EXPECT_TRUE(script.finished());
}

// Covers the refused name, the replacement of an existing file, the printed contents and a failed
// write, in that order, in one window.
TEST_F(OverviewWindowTest, ThePdfHoldsTitlePagesAndEveryRowAndReplacesTheOldOne) {
    // Enough work packages for several pages.
    auto& g = main->project().tabgrids;
    // The number is padded to two digits, so 7 gives the code "30.07.00"; the keys run from e100
    // to e139 and do not meet e12.
    for (int i = 0; i < 40; ++i) {
        const int wp = addWorkPackage(g, QStringLiteral("30.%1.00").arg(i, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("Pakket %1").arg(i));
        addSubcontractor(g, wp, QStringLiteral("e%1").arg(100 + i),
                         QStringLiteral("Onderaannemer %1").arg(i));
    }
    Tf_mirror_totaal w(*main);
    w.show();
    DialogScript script;
    script.expectInfo(S("het project heeft geen naam waaronder een pdf bestand gemaakt kan "
                        "worden"));
    // An empty path is the sign of failure for callers; the reason is told to the user in a box.
    EXPECT_EQ(w.maak_pdf(), QString()) << "a name with a path separator has no folder";

    main->projectInformation.project_name = S("Sporthal #2 fase");
    // The folder carries the project name as it is, whereas the file name below drops the "#":
    // "Sporthal #2 fase" becomes "Sporthal 2 fase". The folder is made here, before the PDF is
    // asked for.
    const QDir projectFolder(QDir(folder.path()).filePath(S("projecten/Sporthal #2 fase")));
    ASSERT_TRUE(QDir().mkpath(projectFolder.path()));
    const QString path = projectFolder.filePath(S("totaaloverzicht offertes Sporthal 2 fase.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Leaves a file that is no PDF under the same name; reading the expected text from that
        // path later shows that it was replaced.
        old.write("oud");
    }
    script.expectInfo(S("het pdf bestand is aangemaakt:\n") + path);
    EXPECT_EQ(w.maak_pdf(), path);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(S("Totaalofferzicht offertes Sporthal #2 fase")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(S("blz. 1/")));
    // The back reference demands the same figure on both sides, as in "blz. 3/3": the last page
    // carries its own number as the total, and there are two to nine pages.
    EXPECT_TRUE(text.contains(QRegularExpression(S("blz\\. ([2-9])/\\1"))));
    EXPECT_TRUE(text.contains(S("Jansen - Delft")));
    EXPECT_TRUE(text.contains(S("Metselwerk")));
    EXPECT_TRUE(text.contains(S("14.000")));
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Onderaannemer %1").arg(i))) << i;
    EXPECT_TRUE(text.contains(S("oa kenmerken")));
    EXPECT_FALSE(text.contains(S("e12"))) << "hidden columns are not printed";

    // A file that cannot be written is no success.
    QFile::remove(path);
    // A folder now takes the place of the file, so opening it for writing must fail.
    ASSERT_TRUE(QDir().mkpath(path));
    script.allowOtherBoxes(platform::BoxButton::Ok);
    EXPECT_EQ(w.maak_pdf(), QString());
    ASSERT_FALSE(script.texts().isEmpty());
    EXPECT_TRUE(script.texts().last().startsWith(S("het pdf bestand kan niet geschreven worden")))
        << script.texts().last().toStdString();
}

// A project whose amounts run into millions and whose subcontractors have
// long names, on several pages. The page breaks fall after a different row
// for each shift (extra declined subcontractors in the first work package),
// so that for one of them a caption would end a page.
class OverviewPdfTest : public OverviewWindowTest, public testing::WithParamInterface<int> {};

TEST_P(OverviewPdfTest, EveryAmountWholeTheShownDateAndNoCaptionAlone) {
    auto& g = main->project().tabgrids;
    int masonry = grid::FirstDataRow;
    // Looks for the row of the fixture's work package. The loop has no other end, so it depends on
    // that package being in the grid.
    while (g.first().cell(grid::ColWpCode, masonry) != S("22.10.00"))
        ++masonry;
    for (int k = 0; k < GetParam(); ++k) {
        const int row = addSubcontractor(g, masonry, QStringLiteral("e%1").arg(900 + k),
                                         QStringLiteral("Afzegger %1").arg(k));
        // Marks the extra subcontractor as one who declined, so it takes up a row without needing
        // a quote in the mirror grid.
        g.setCell(grid::ColQuote, row, S("niet"));
    }
    // Amounts are written with dots between the thousands, as the program prints them: 12345600
    // becomes "12.345.600".
    const QLocale dutch(QLocale::Dutch);
    QStringList amounts, differences;
    platform::StringGrid& m = main->project().mirror;
    const int packages = 30;
    // Row 0 keeps the fixture's work package, so package i goes into row 1 + i.
    m.setRowCount(1 + packages);
    for (int i = 0; i < packages; ++i) {
        const QString code = QStringLiteral("30.%1.00").arg(i, 2, 10, QLatin1Char('0'));
        // "Pakket" and the number are written together so that the PDF gives each caption as one
        // word, which the last loop can recognise by its start.
        const int wp = addWorkPackage(g, code, QStringLiteral("Pakket%1").arg(i));
        QString ranking;
        for (int k = 0; k < 2; ++k) {
            // Two keys per package without overlap: package 3 has e106 and e107.
            const QString key = QStringLiteral("e%1").arg(100 + 2 * i + k);
            const QString name =
                QStringLiteral("Aannemersbedrijf Van der Heijden-Groenewoud Installatietechniek "
                               "en Dakbedekkingen %1 - 's-Hertogenbosch")
                    .arg(2 * i + k);
            g.setCell(grid::ColWpCode, addSubcontractor(g, wp, key, name), S("01-02-2024"));
            // Each figure occurs once in the project, as the check below counts its appearances.
            // For i = 2 and k = 1 the amount is 12.345.801 and the difference 1.111.301.
            const QString amount = dutch.toString(qint64(12345600) + 100 * i + k);
            const QString difference = dutch.toString(qint64(1111100) + 100 * i + k);
            amounts << amount;
            differences << difference;
            // Nine fields joined by "^" and closed with "^~", the same layout as the ranking in
            // the fixture.
            ranking += QStringList{QString::number(k + 1),
                                   name,
                                   amount,
                                   difference,
                                   S("10,5"),
                                   key,
                                   S("80"),
                                   S("20"),
                                   S("0")}
                           .join(u'^') +
                       S("^~");
        }
        m.setCell(0, 1 + i, code);
        m.setCell(5, 1 + i, ranking);
        m.setCell(7, 1 + i, S("begroting^1.500.000"));
    }
    main->projectInformation.project_name = S("Sporthal");
    ASSERT_TRUE(QDir().mkpath(QDir(folder.path()).filePath(S("projecten/Sporthal"))));
    Tf_mirror_totaal w(*main);
    w.show();
    DialogScript script;
    const QString expected =
        QDir(folder.path()).filePath(S("projecten/Sporthal/totaaloverzicht offertes Sporthal.pdf"));
    script.expectInfo(S("het pdf bestand is aangemaakt:\n") + expected);
    const QString path = w.maak_pdf();
    ASSERT_EQ(path, expected);

    using testsupport::findWord;
    // Taken as words with their page and position, because this test is about where something is
    // printed, not only whether it is.
    const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(path);
    // The headers of row 1 stand at the left of their columns.
    const auto* amountColumn = findWord(words, S("bedrag"));
    const auto* differenceColumn = findWord(words, S("verschil"));
    const auto* percentColumn = findWord(words, S("in"));
    ASSERT_TRUE(amountColumn && differenceColumn && percentColumn);
    // A figure must be found as one whole word, exactly once, between the left edge of its own
    // column and that of the next. A figure that is cut off or broken over two lines matches no
    // word and leaves the count at 0. The margin of 1 allows for small differences in placing.
    const auto inColumn = [&](const QString& figure, double left, double right) {
        int seen = 0;
        for (const auto& word : words) {
            if (word.text != figure)
                continue;
            ++seen;
            EXPECT_GE(word.xMin, left - 1) << figure;
            EXPECT_LE(word.xMax, right + 1) << figure;
        }
        EXPECT_EQ(seen, 1) << figure << " is printed whole, once";
    };
    for (const QString& a : amounts)
        inColumn(a, amountColumn->xMin, differenceColumn->xMin);
    for (const QString& d : differences)
        inColumn(d, differenceColumn->xMin, percentColumn->xMin);

    // The date in the pattern the program shows, at the foot of every page;
    // below each caption, on its page, at least one row of its own.
    const QString today = platform::formatShortDate(QDate::currentDate());
    // The height of the date on each page, which serves below as the lower limit of that page's
    // rows. A page without the date has no entry, and a caption on such a page stops the test.
    std::map<int, double> foot;
    for (const auto& word : words)
        if (word.text == today)
            foot[word.page] = word.yMin;
    // With fewer than three pages there would be too few page breaks for the caption check to mean
    // much.
    ASSERT_GE(foot.size(), 3u);
    for (const auto& word : words) {
        if (!word.text.startsWith(S("Pakket")))
            continue;
        ASSERT_TRUE(foot.count(word.page));
        // Heights grow downwards, so a word lies below the caption when it starts beyond the
        // caption's lower edge. It must also start above the date, otherwise the foot itself would
        // pass for a row.
        const bool rowBelow = std::any_of(words.begin(), words.end(), [&](const auto& other) {
            return other.page == word.page && other.yMin > word.yMax &&
                   other.yMin < foot[word.page];
        });
        EXPECT_TRUE(rowBelow) << word.text << " stands alone at the foot of page " << word.page;
    }
}

// The end of the range is not included: the test runs with 0 to 5 extra rows.
INSTANTIATE_TEST_SUITE_P(PageBreaks, OverviewPdfTest, testing::Range(0, 6));

} // namespace
