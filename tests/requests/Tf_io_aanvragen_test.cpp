/*
 * Tests the two windows that put quotation requests on the web portal: the list of work packages,
 * which places in batches, and the window for a single request. They run against the portal's
 * database, and the results are read back in three ways: through PortalPlacing, with plain queries
 * and from the portal's own project page. A work package is tied to its portal row by the id in
 * ColGroup of the first grid, together with project key and company. The fixture inserts a project
 * for each test and deletes it afterwards; the last test uses a database of its own because it
 * drops a table.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "PortalDatabase.h"
#include "ProgramFolder.h"
#include "RequestFixture.h"
#include "TestEnvironment.h"
#include "WaysOut.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/HttpClient.h"
#include "platform/Rtf.h"
#include "platform/StringGridView.h"
#include "requests/PortalPlacing.h"
#include "requests/RequestTemplates.h"
#include "requests/u_io_aanvraag.h"
#include "requests/u_io_aanvragen.h"
#include "widgets/DateField.h"
#include "widgets/uFrameRTFEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace requeststest;
using requests::PortalPlacing;
using requests::Tf_io_aanvraag;
using requests::Tf_io_aanvragen;
using testsupport::DialogScript;
using List = requests::Tf_io_aanvragen;

namespace {

// The company that owns the fixture's project. The test about ownership logs in as "6", which must
// then find nothing to read, change or withdraw.
const QString Company = QStringLiteral("5");

// Each test gets its own project record, session, templates and grids. The counters and the
// connected flag stand in for the internet connection and the upload, which the windows reach
// through hooks.
class PortalWindowsTest : public ::testing::Test {
protected:
    PortalWindowsTest() {
        platform::Query q(main.database());
        q << QStringLiteral("insert into `plivtor_projects` (`contractor_keyno`, `project_name`, "
                            "`memo`) values (%1, 'Portaal', '{~rtf1 werk}')")
                 .arg(platform::Database::quote(Company));
        q.execute();
        // The key is known only after the insert. It ties the session, the queries and the cleanup
        // to this test's own project.
        key = QString::number(q.lastInsertId());
        main.session().login_contractor_keyno = Company;
        main.session().open_project_keyno = key;
        main.projectInformation.contact_name = QStringLiteral("Jan Calc");
        main.projectInformation.contact_telephone = QStringLiteral("015-1234567");
        main.projectInformation.contact_email = QStringLiteral("jan@bouw.nl");
        main.projectInformation.quotation_date = QDate(2023, 5, 8);
        // The first entry of each list is not a template: the list window later offers one item in
        // ComboBox1, "met.txt".
        main.withAttachments = {QStringLiteral(" ?"), QStringLiteral("met.txt")};
        main.withoutAttachments = {QStringLiteral("  ?"), QStringLiteral("zonder.txt")};
        // This template has a bookmark for the attachments, one whose value stays empty and a "~".
        // The last matters because the database stores "~" in place of a backslash.
        writeTemplate(QStringLiteral("met"),
                      QStringLiteral("Werk [aktiviteit] ([stabukode]) ~ paraaf:[paraaf]:\n"
                                     "[bijlagen]einde"));
        writeTemplate(QStringLiteral("zonder"), QStringLiteral("Alleen [aktiviteit]"));
    }
    // Both deletes are limited to this test's project key, so rows of other projects in the same
    // database stay.
    ~PortalWindowsTest() override {
        for (const char* table : {"plivtor_projectactivities", "plivtor_projects"})
            main.database().execute(QStringLiteral("delete from `%1` where `project_keyno`=")
                                        .arg(QString::fromLatin1(table)) +
                                    platform::Database::quote(key));
    }

    // Turns plain text into RTF and stores it as a template. The name goes in without an
    // extension; "met" ends up as onderleggers/met.txt, the file that a later test removes.
    void writeTemplate(const QString& name, const QString& plain) {
        QTextDocument document;
        document.setPlainText(plain);
        requests::RequestTemplates(folder.file(QStringLiteral("onderleggers")))
            .write(name, platform::writeRtf(document));
    }
    // The first hook tells whether there is a connection, the second uploads and reports success.
    // Both capture the fixture, so a test can change connected while a window is open, and no
    // window may outlive the fixture.
    Tf_io_aanvragen::Hooks hooks() {
        return {[this] { return connected; },
                [this] {
                    ++uploads;
                    return true;
                }};
    }
    // The activity's row in the list.
    static int listRow(const Tf_io_aanvragen& f, const QString& description) {
        for (int row = 1; row < f.grid.rowCount(); ++row)
            if (f.grid.cell(List::ColDescription, row) == description)
                return row;
        return -1;
    }
    // Takes a row of the project's first grid, not a row of the list window. The result is empty
    // when the portal holds no request for that work package.
    std::optional<PortalPlacing::Request> stored(int row) {
        return PortalPlacing::read(main.database(), key, Company,
                                   project.grids.first().cell(ColGroup, row));
    }
    // Counts with a query of its own and without looking at the company, so a row that
    // PortalPlacing would not return is counted too.
    int storedRows() {
        platform::Query q(main.database());
        q << QStringLiteral("select count(*) as n from `plivtor_projectactivities` where "
                            "`project_keyno`=") +
                 platform::Database::quote(key);
        q.open();
        return q.field(QStringLiteral("n")).toInt();
    }
    // Fetches the page over HTTP from the address in VORPLANDO_PORTAL_URL, so the tests that call
    // it need a running portal as well as its database.
    QString projectPage() {
        platform::HttpClient http;
        const auto page = http.get(testsupport::requiredEnv("VORPLANDO_PORTAL_URL") +
                                   QStringLiteral("/project?project_keyno=") + key);
        EXPECT_FALSE(page.failed());
        return QString::fromUtf8(page.value.body);
    }
    // The closing quote belongs to the search text: without it the id 12 would also be found in
    // 123.
    static QString onPage(const QString& aktId) {
        return QStringLiteral("data-akt-id=\"") + aktId + u'"';
    }

    // The order of these members matters, as they are built from top to bottom: main needs the
    // folder's path, and project fills the grids that belong to main.
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main{folder.path(), portalDatabase()};
    RequestProject project{main.project().tabgrids, {}};
    QString key;
    bool connected = true;
    int uploads = 0;
};

} // namespace

// One work package is marked and not placed, the other placed and not marked, so the two states
// cannot be mistaken for each other in the list.
TEST_F(PortalWindowsTest, TheListShowsEveryWorkPackageWithItsPortalStateAndTicksOnlyTheUnplaced) {
    const int timmer = project.wp + 1;
    project.grids.grid(1).setCell(20, project.wp, Marked);
    // Placed before the window is made, so the window has to learn it from the portal when it
    // opens.
    ASSERT_TRUE(PortalPlacing::place(
        main.database(), key, Company, project.grids.first().cell(ColGroup, timmer),
        PortalPlacing::request(project.grids, timmer, QStringLiteral("{\\rtf1 x}"), {}, {}, {},
                               {})));
    Tf_io_aanvragen f(main, hooks());
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("internet offerteaanvragen"));
    EXPECT_EQ(f.grid.cell(List::ColDescription, 0), QStringLiteral("activiteit"));
    // One title row and two work packages.
    ASSERT_EQ(f.grid.rowCount(), 3);
    const int m = listRow(f, QStringLiteral("metselwerk"));
    const int t = listRow(f, QStringLiteral("timmerwerk"));
    ASSERT_EQ(m, 1);
    ASSERT_EQ(t, 2);
    const struct {
        int row;
        QString aktId, code, marked;
        bool placed;
    } rows[] = {
        {m, project.grids.first().cell(ColGroup, project.wp), QStringLiteral("21.11.00"),
         QStringLiteral("1"), false},
        {t, project.grids.first().cell(ColGroup, timmer), QStringLiteral("22.00.00"),
         QStringLiteral("0"), true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(f.grid.cell(List::ColAktId, r.row), r.aktId);
        EXPECT_EQ(f.grid.cell(List::ColCode, r.row), r.code);
        EXPECT_EQ(f.grid.cell(List::ColMarked, r.row), r.marked);
        EXPECT_EQ(f.grid.cell(List::ColButton, r.row), QStringLiteral("offerteaanvraag openen"));
        EXPECT_EQ(f.isPlaced(r.row), r.placed);
        EXPECT_EQ(f.grid.hasCheckBox(List::ColTick, r.row), !r.placed);
        // These columns only carry data for the code. They have width 0, so the user does not see
        // them, but their cells can still be read.
        for (int col : {List::ColRow, List::ColAktId, List::ColMarked, List::ColCode})
            EXPECT_EQ(f.grid.colWidth(col), 0);
    }
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("Jan Calc"));
    EXPECT_EQ(f.ComboBox1->count(), 1);
    EXPECT_EQ(f.ComboBox1->itemText(0), QStringLiteral("met.txt"));
    // A template is offered but not chosen, so placing without a choice can be refused.
    EXPECT_EQ(f.ComboBox1->currentIndex(), -1);

    // "all" ticks only what can be placed, and empties again.
    f.CheckBox1->click();
    EXPECT_TRUE(f.grid.isChecked(List::ColTick, m));
    EXPECT_FALSE(f.grid.isChecked(List::ColTick, t));
    f.CheckBox1->click();
    EXPECT_FALSE(f.grid.isChecked(List::ColTick, m));
    // A click on the box ticks it.
    QTest::mouseClick(f.gridView->cellViewport(List::ColTick, m), Qt::LeftButton, {},
                      f.gridView->cellRect(List::ColTick, m).center());
    EXPECT_TRUE(f.grid.isChecked(List::ColTick, m));
}

TEST_F(PortalWindowsTest, WithoutWorkPackagesTheListHasOneEmptyRow) {
    project::ProjectGrids& grids = main.project().tabgrids;
    // Removes the rows from FirstDataRow to the end and keeps the rows above it.
    grids.first().clearRows(FirstDataRow, grids.first().rowCount() - FirstDataRow);
    Tf_io_aanvragen f(main, hooks());
    f.show();
    // The title row plus one empty row, which keeps its normal height but has no box to tick.
    ASSERT_EQ(f.grid.rowCount(), 2);
    EXPECT_EQ(f.grid.rowHeight(1), 20);
    EXPECT_TRUE(f.grid.cell(List::ColDescription, 1).isEmpty());
    EXPECT_FALSE(f.grid.hasCheckBox(List::ColTick, 1));
    // Nothing to withdraw, nothing to open.
    f.grid.setCurrentCell(List::ColDescription, 1);
    // Nothing is expected here. The list of boxes staying empty shows that both calls return
    // quietly on the empty row.
    DialogScript script;
    f.Geselecteerdeaktiviteitverwijderen1Click();
    f.offerteaanvraagOpenen(1);
    EXPECT_TRUE(script.boxes().empty());
}

// A batch handles its rows one at a time and collects the refusals. With three packages, of which
// one has no code, two are stored and one message at the end names the third.
TEST_F(PortalWindowsTest, BatchPlacingGoesOnPastARefusedRowAndNamesItAtTheEnd) {
    // Three work packages: metselwerk with a mark, timmerwerk without, and
    // one without a code, which the portal cannot take.
    project.grids.grid(0).setCell(19, project.wp, Marked);
    const int noCode = testsupport::projectgrid::addWorkPackage(project.grids, QString(),
                                                                QStringLiteral("zonder kode"));
    const int timmer = project.wp + 1;
    Tf_io_aanvragen f(main, hooks());
    f.show();
    f.CheckBox1->click();
    // Both templates are needed: metselwerk has a mark and takes the one with the attachments,
    // timmerwerk has none and takes the other.
    f.ComboBox1->setCurrentIndex(0);
    f.ComboBox2->setCurrentIndex(0);
    DialogScript script;
    script.expectInfo(QStringLiteral("de volgende aktiviteiten zijn niet op de website "
                                     "geplaatst:\n\"zonder kode\": er is geen aktiviteitskode "
                                     "opgegeven"));
    f.Geselecteerdeaktiviteitenplaatsen1Click();
    EXPECT_TRUE(script.finished());
    // The window closes with 1 although a row was refused: the batch counts as done once it has
    // gone through its rows.
    EXPECT_EQ(f.result(), 1);
    EXPECT_EQ(storedRows(), 2);
    EXPECT_FALSE(stored(noCode));

    const auto m = stored(project.wp);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kode, QStringLiteral("21.11.00"));
    EXPECT_EQ(m->quotationDate, QDate(2023, 5, 8));
    // The two lists are written differently: documents has a comma after its entry, while bijlagen
    // has one on both sides.
    EXPECT_EQ(m->documents, QStringLiteral("100,"));
    EXPECT_EQ(m->bijlagen, QStringLiteral(",") + project.grids.grid(0).cell(1, RowGridNumber) +
                               u'-' + project.grids.grid(0).cell(19, RowAttachmentNumber) + u',');
    // Comparing tuples checks the three contact values at once and shows them together when one
    // differs.
    EXPECT_EQ(std::make_tuple(m->contactName, m->contactPhone, m->contactEmail),
              std::make_tuple(QStringLiteral("Jan Calc"), QStringLiteral("015-1234567"),
                              QStringLiteral("jan@bouw.nl")));
    QTextDocument text;
    // The stored text is RTF, so it is read into a document before comparing. The bookmark
    // [paraaf] stood between two colons, which now meet as "paraaf::".
    ASSERT_TRUE(platform::readRtf(m->rtf, text));
    // The template with "[bijlagen]", filled; the empty value stays empty;
    // a "~" of the template comes back as "~".
    EXPECT_EQ(text.toPlainText(),
              QStringLiteral("Werk metselwerk (21.11.00) ~ paraaf::\n  -bestek: \n"
                             "         (plattegrond 0.pdf) plattegrond 0\neinde"))
        << text.toPlainText().toStdString();
    // Without marks both attachment lists stay empty, and the template without the bookmark is
    // used.
    const auto t = stored(timmer);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->bijlagen, QString());
    EXPECT_EQ(t->documents, QString());
    ASSERT_TRUE(platform::readRtf(t->rtf, text));
    EXPECT_EQ(text.toPlainText(), QStringLiteral("Alleen timmerwerk"));
    // What a subcontractor sees.
    const QString page = projectPage();
    EXPECT_TRUE(page.contains(onPage(project.grids.first().cell(ColGroup, project.wp))));
    EXPECT_TRUE(page.contains(onPage(project.grids.first().cell(ColGroup, timmer))));
}

// Each case breaks one condition and keeps the others in order, so the text shown tells which
// check refused. The last part answers the upload question with yes and must get through.
TEST_F(PortalWindowsTest, ThePlacingCommandRefusesWithItsTexts) {
    project.grids.grid(0).setCell(19, project.wp, Marked);
    const QString bijlagen = QStringLiteral("\"bijlagen\"");
    // The ticks refer to the list's rows: tickMarked to row 1, metselwerk with its mark, and
    // tickUnmarked to row 2, timmerwerk without. An index of -1 means that no template is chosen.
    struct Case {
        const char* what;
        bool connected;
        bool uploaded;
        bool tickMarked, tickUnmarked;
        int chooseWith, chooseWithout;
        QStringList texts;
    } cases[] = {
        {"offline",
         false,
         true,
         true,
         true,
         0,
         0,
         {QStringLiteral("Er is geen internetverbinding")}},
        {"upload declined",
         true,
         false,
         true,
         true,
         0,
         0,
         {QStringLiteral("Niet alle bijlagen zijn geupload,\nwilt U dit nu doen?")}},
        {"no template with",
         true,
         true,
         true,
         false,
         -1,
         0,
         {QStringLiteral("U heeft nog geen onderlegger met een bladwijzer ") + bijlagen +
          QStringLiteral(" geselecteerd")}},
        {"no template without",
         true,
         true,
         false,
         true,
         0,
         -1,
         {QStringLiteral("U heeft nog geen onderlegger zonder een bladwijzer ") + bijlagen +
          QStringLiteral(" geselecteerd")}},
    };
    for (const Case& c : cases) {
        connected = c.connected;
        // The upload id decides whether an attachment counts as uploaded. It is set in each round,
        // because the grids are shared and an emptied id would carry over into the next case.
        project.grids.grid(1).setCell(19, RowUploadId,
                                      c.uploaded ? QStringLiteral("200") : QString());
        Tf_io_aanvragen f(main, hooks());
        f.show();
        f.grid.setChecked(List::ColTick, 1, c.tickMarked);
        f.grid.setChecked(List::ColTick, 2, c.tickUnmarked);
        f.ComboBox1->setCurrentIndex(c.chooseWith);
        f.ComboBox2->setCurrentIndex(c.chooseWithout);
        DialogScript script;
        // Any other box is answered with no and its text kept. For the upload question this is the
        // refusal; the other cases show plain messages.
        script.allowOtherBoxes(platform::BoxButton::No);
        f.Geselecteerdeaktiviteitenplaatsen1Click();
        // The whole list is compared, so a second box after the first refusal would fail the test.
        // The order of the checks is therefore part of what is tested.
        EXPECT_EQ(script.texts(), c.texts) << c.what;
        EXPECT_EQ(f.result(), 0) << c.what;
        EXPECT_EQ(storedRows(), 0) << c.what;
        EXPECT_EQ(uploads, 0) << c.what;
    }
    // Answering "yes" uploads, saves and goes on.
    project.grids.grid(1).setCell(19, RowUploadId, QString());
    Tf_io_aanvragen f(main, hooks());
    f.show();
    // Only timmerwerk is ticked, which has no marks, and the upload question still comes. The
    // check thus looks further than the attachments of the ticked packages.
    f.grid.setChecked(List::ColTick, 2, true);
    f.ComboBox2->setCurrentIndex(0);
    DialogScript script;
    script.expectQuestion(QStringLiteral("Niet alle bijlagen zijn geupload,\nwilt U dit nu doen?"),
                          platform::BoxButton::Yes);
    f.Geselecteerdeaktiviteitenplaatsen1Click();
    EXPECT_TRUE(script.finished());
    // One upload and one save: the new upload ids belong to the project, so it is saved before the
    // placing is finished. The refused rounds above left the counter at 0.
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(main.saves, 1);
    EXPECT_EQ(storedRows(), 1);
}

// Follows one work package through not placed, placed and withdrawn, and compares the window with
// the portal's page at each change.
TEST_F(PortalWindowsTest, WithdrawingTakesTheWorkPackageOffThePortalPage) {
    const QString aktId = project.grids.first().cell(ColGroup, project.wp);
    Tf_io_aanvragen f(main, hooks());
    f.show();
    f.grid.setCurrentCell(List::ColDescription, 1);
    DialogScript script;
    script.expectInfo(QStringLiteral("de aktiviteit \"metselwerk\" is nog niet op de website "
                                     "geplaatst en kan dus ook niet verwijdert worden"));
    f.Geselecteerdeaktiviteitverwijderen1Click();
    EXPECT_TRUE(script.finished());

    ASSERT_TRUE(
        PortalPlacing::place(main.database(), key, Company, aktId,
                             PortalPlacing::request(project.grids, project.wp,
                                                    QStringLiteral("{\\rtf1 x}"), {}, {}, {}, {})));
    // The placing above went past the window, which keeps the state it read earlier. Without this
    // refresh isPlaced would still be false and the withdrawal refused again.
    f.portaalstatus_verversen();
    ASSERT_TRUE(f.isPlaced(1));
    ASSERT_TRUE(projectPage().contains(onPage(aktId)));
    f.Geselecteerdeaktiviteitverwijderen1Click();
    // The one box is the refusal from before; the withdrawal itself shows nothing.
    EXPECT_TRUE(script.boxes().size() == 1);
    EXPECT_FALSE(f.isPlaced(1));
    // Withdrawing clears the placed state in the row at once, but the box to tick comes back with
    // the next refresh.
    EXPECT_FALSE(f.grid.hasCheckBox(List::ColTick, 1));
    EXPECT_EQ(storedRows(), 0);
    EXPECT_FALSE(projectPage().contains(onPage(aktId)));
    f.portaalstatus_verversen();
    EXPECT_TRUE(f.grid.hasCheckBox(List::ColTick, 1));
}

// The first window inserts the row, the second reads it back and changes it. Afterwards there must
// be one row, and its text must be the same as after the insert.
TEST_F(PortalWindowsTest, PlacingTwiceThroughTheRequestWindowKeepsOneRowInOneForm) {
    // These characters each clash with some layer: "~" is what the database holds for a backslash,
    // the backslash has a meaning in RTF, and quotes need care in a query.
    const QString typed = QStringLiteral("Prijs ~ en \\ en \"q\" graag");
    {
        Tf_io_aanvraag f(main, project.wp);
        f.setTemplateLists(main.withAttachments, main.withoutAttachments);
        f.show();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("aanvraag voor \"metselwerk\""));
        EXPECT_FALSE(f.Offerteinlezenvanafwebsite1->isEnabled());
        EXPECT_EQ(f.Edit1->text(), QStringLiteral("Jan Calc"));
        EXPECT_EQ(f.DateTimePicker1->date(), QDate(2023, 5, 8));
        EXPECT_EQ(f.frame->bladwijzers->count(), 18);
        f.frame->RTFControl->setPlainText(typed);
        f.Edit1->setText(QStringLiteral("Piet"));
        f.Offerteaanvraagopwebsiteplaatsen1Click();
        EXPECT_EQ(f.result(), 1);
    }
    const auto first = stored(project.wp);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->contactName, QStringLiteral("Piet"));
    EXPECT_EQ(first->description, QStringLiteral("metselwerk"));
    {
        Tf_io_aanvraag f(main, project.wp);
        f.show();
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("aanvraag voor \"metselwerk\" (al op website geplaatst)"));
        ASSERT_TRUE(f.Offerteinlezenvanafwebsite1->isEnabled());
        // Replaces what the new window shows by what the portal holds. The name "Piet" can come
        // only from there, since the project information still says "Jan Calc".
        f.Offerteinlezenvanafwebsite1Click();
        EXPECT_EQ(f.frame->plainText(), typed);
        EXPECT_EQ(f.Edit1->text(), QStringLiteral("Piet"));
        f.DateTimePicker1->setDate(QDate(2024, 12, 31));
        f.Offerteaanvraagopwebsiteplaatsen1Click();
        EXPECT_EQ(f.result(), 1);
    }
    // Placing again updates the row that belongs to the same project and work package instead of
    // adding a second.
    EXPECT_EQ(storedRows(), 1);
    const auto second = stored(project.wp);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->quotationDate, QDate(2024, 12, 31));
    // Inserted and changed, the text is stored alike: RTF with "~" for "\".
    platform::Query raw(main.database());
    // Reads the column directly, because PortalPlacing::read gives the RTF back with its
    // backslashes and would hide how it is stored.
    raw << QStringLiteral("select `quotation_text` from `plivtor_projectactivities` where "
                          "`project_keyno`=") +
               platform::Database::quote(key);
    raw.open();
    const QString text = raw.field(QStringLiteral("quotation_text"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("{~rtf1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u'\\'));
    // The date was changed and the text was not, so the RTF must survive the round trip through
    // editor and database unaltered. If it grew or changed here, it would do so with each placing.
    EXPECT_EQ(second->rtf, first->rtf);
    QTextDocument shown;
    ASSERT_TRUE(platform::readRtf(second->rtf, shown));
    EXPECT_EQ(shown.toPlainText(), typed);
}

// A request typed, in its text or in a contact field, goes by no way out
// without "wijzigingen opslaan?": Ja places it as "Offerteaanvraag op website
// plaatsen" does, Nee places nothing, Annuleren keeps the window with what was
// typed. Looked at only, the window closes at once.
TEST_F(PortalWindowsTest, EveryWayOutOfTheRequestWindowAsksBeforeTypedWorkGoes) {
    using platform::BoxButton;
    using testsupport::WayOut;
    const QString aktId = project.grids.first().cell(ColGroup, project.wp);
    // What must follow from an answer: whether the window stays open and whether the portal then
    // has the request. Cancel is the one answer that keeps the window.
    struct Answer {
        BoxButton button;
        bool stays;
        bool placed;
    };
    // Two kinds of change, four ways out and three answers give 24 rounds, each with a new window.
    // The trace names the round, as a failure would otherwise not tell which it was.
    for (const bool inText : {true, false})
        for (const WayOut way :
             {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem, WayOut::ToolButton})
            for (const Answer answer : {Answer{BoxButton::Yes, false, true},
                                        Answer{BoxButton::No, false, false},
                                        Answer{BoxButton::Cancel, true, false}}) {
                SCOPED_TRACE(testing::Message()
                             << (inText ? "text, " : "contact, ") << testsupport::wayOutName(way)
                             << ", answer " << static_cast<int>(answer.button));
                // A round answered with yes leaves a row on the portal. It is taken off first, or
                // the next round answered with no would find that row and fail.
                PortalPlacing::withdraw(main.database(), key, Company, aktId);
                Tf_io_aanvraag f(main, project.wp);
                f.show();
                f.activateWindow();
                // Typed keys reach a field only when its window is active, so the test waits for
                // that before it sets the focus.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                if (inText) {
                    f.frame->RTFControl->setFocus();
                    QTest::keyClicks(f.frame->RTFControl, QStringLiteral("Prijs graag"));
                } else {
                    // The text came from a template; the contact is typed.
                    f.frame->setText(QStringLiteral("{\\rtf1 Prijs graag}"));
                    f.Edit1->setFocus();
                    // Selects the name that is already there, so that typing replaces "Jan Calc"
                    // and does not add to it.
                    f.Edit1->selectAll();
                    QTest::keyClicks(f.Edit1, QStringLiteral("Piet"));
                }
                // Both branches end with the same text, so the checks after the answer hold for
                // either.
                ASSERT_EQ(f.frame->plainText(), QStringLiteral("Prijs graag"));
                DialogScript script;
                script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                                 answer.button);
                testsupport::leaveBy(f, way, QStringLiteral("Scherm sluiten"), f.Schermsluiten1);
                EXPECT_TRUE(script.finished());
                EXPECT_EQ(f.isVisible(), answer.stays);
                // The editor keeps its text whatever the answer; closing the window does not empty
                // it.
                EXPECT_EQ(f.frame->plainText(), QStringLiteral("Prijs graag"));
                const auto placed = stored(project.wp);
                EXPECT_EQ(placed.has_value(), answer.placed);
                // Where only the text was typed, the contact is the one from the project
                // information; otherwise it is the typed name.
                if (placed) {
                    EXPECT_EQ(placed->contactName,
                              inText ? QStringLiteral("Jan Calc") : QStringLiteral("Piet"));
                }
            }
    Tf_io_aanvraag looked(main, project.wp);
    looked.show();
    // Nothing was changed in this window, so leaving it must not raise a box.
    DialogScript none;
    testsupport::leaveBy(looked, WayOut::ToolButton, QStringLiteral("Scherm sluiten"),
                         looked.Schermsluiten1);
    EXPECT_TRUE(none.boxes().empty());
    EXPECT_FALSE(looked.isVisible());
}

// The quote date rolled with the wheel, or a template chosen from its list
// with the arrow key, is work as typing is: Escape asks, Annuleren keeps it,
// Nee places nothing. What was read back from the portal is no change.
TEST_F(PortalWindowsTest, TheRequestWindowAsksAboutADateOrTemplateChangedWithoutTyping) {
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. A failing ASSERT
        // inside ends the lambda, not the test around it.
        void (*change)(Tf_io_aanvraag&);
    } cases[] = {
        {"the quote date rolled with the wheel",
         [](Tf_io_aanvraag& f) {
             // The arrow keys go from field to field here.
             f.DateTimePicker1->setFocus();
             const QPointF at(f.DateTimePicker1->width() / 2.0, f.DateTimePicker1->height() / 2.0);
             // An angle of 120 is one notch of the wheel, away from the user, which moves the date
             // one day on: from 8 to 9 May 2023.
             QWheelEvent wheel(at, f.DateTimePicker1->mapToGlobal(at), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(f.DateTimePicker1, &wheel);
             ASSERT_EQ(f.DateTimePicker1->date(), QDate(2023, 5, 9));
         }},
        {"a template chosen",
         [](Tf_io_aanvraag& f) {
             f.ComboBox2->setFocus();
             // Nothing is chosen yet, so one press of the down key takes the first entry, and the
             // template's text appears with its bookmark filled in.
             QTest::keyClick(f.ComboBox2, Qt::Key_Down);
             ASSERT_EQ(f.ComboBox2->currentText(), QStringLiteral("zonder.txt"));
             ASSERT_EQ(f.frame->plainText(), QStringLiteral("Alleen metselwerk"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tf_io_aanvraag f(main, project.wp);
        f.setTemplateLists(main.withAttachments, main.withoutAttachments);
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        c.change(f);
        DialogScript script;
        script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                         platform::BoxButton::Cancel);
        // The key goes to the field that has the focus, as it would for a user, so the field must
        // let Escape through to the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(f.isVisible());
        // The same script takes a second answer. After cancelling, the change is still unsaved, so
        // the next way out has to ask again.
        script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                         platform::BoxButton::No);
        f.Schermsluiten1->trigger();
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(storedRows(), 0);
    }

    // Placed, then opened again and read back from the portal: the window
    // shows what the portal holds and closes without a question.
    {
        Tf_io_aanvraag f(main, project.wp);
        f.setTemplateLists(main.withAttachments, main.withoutAttachments);
        f.show();
        f.chooseTemplateWithout(QStringLiteral("zonder.txt"));
        // A date other than the project's 8 May, so that finding it in the second window proves it
        // was read from the portal.
        f.DateTimePicker1->setDate(QDate(2023, 6, 1));
        f.Offerteaanvraagopwebsiteplaatsen1Click();
        ASSERT_EQ(storedRows(), 1);
    }
    Tf_io_aanvraag again(main, project.wp);
    again.setTemplateLists(main.withAttachments, main.withoutAttachments);
    again.show();
    again.Offerteinlezenvanafwebsite1Click();
    ASSERT_EQ(again.DateTimePicker1->date(), QDate(2023, 6, 1));
    DialogScript none;
    again.Schermsluiten1->trigger();
    EXPECT_TRUE(none.boxes().empty()) << none.texts().join(u'|').toStdString();
    EXPECT_FALSE(again.isVisible());
}

// A date still being typed has not yet been taken over as the field's value. Placing must either
// use what is typed or refuse it, and not fall back on the date from before.
TEST_F(PortalWindowsTest, TheRequestWindowPlacesTheDateAsTypedAndNeverARefusedOnesOldDate) {
    Tf_io_aanvraag f(main, project.wp);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.frame->RTFControl->setPlainText(QStringLiteral("Prijs graag"));
    ASSERT_EQ(f.DateTimePicker1->date(), QDate(2023, 5, 8));
    // Typed into the field and placed from the menu at once: the field
    // keeps the keyboard, as it does when a toolbar button is pressed.
    const QString wrong = QStringLiteral("31-02-2027");
    // The keys are sent to whichever widget then has the focus, because the DateField may pass it
    // on to a part of itself.
    f.DateTimePicker1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), wrong);
    {
        DialogScript script;
        // 31 February does not exist. The expected message is made by DateField itself, so the
        // test does not repeat its wording.
        script.expectInfo(widgets::DateField::refusal(wrong));
        // Triggering the action moves no focus, so the field gets no chance to finish the entry by
        // losing it. The window has to ask for the typed value itself.
        f.Offerteaanvraagopwebsiteplaatsen1->trigger();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(storedRows(), 0) << "placed with the date the field had before";
    // The refused text stays in the field, so the user can see and correct it.
    EXPECT_EQ(f.DateTimePicker1->text(), wrong);
    const QString typed = platform::formatShortDate(QDate(2024, 12, 31));
    // Nothing empties the field first. The new keys must replace the refused text, or the two
    // would run together into something that is no date.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    f.Offerteaanvraagopwebsiteplaatsen1->trigger();
    EXPECT_EQ(f.result(), 1);
    const auto placed = stored(project.wp);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->quotationDate, QDate(2024, 12, 31));
}

// Both refusals must leave the window open and the portal without a row. A text of blanks and line
// ends counts as empty.
TEST_F(PortalWindowsTest, TheRequestWindowRefusesAnEmptyTextAndAMissingCodeAndStaysOpen) {
    const int noCode = testsupport::projectgrid::addWorkPackage(project.grids, QString(),
                                                                QStringLiteral("zonder kode"));
    struct Case {
        int row;
        QString text;
        QString refusal;
    } cases[] = {
        {project.wp, QStringLiteral("  \n "),
         QStringLiteral("U heeft nog geen aanvraag omschrijving ingevoerd")},
        {noCode, QStringLiteral("tekst"), QStringLiteral("er is geen aktiviteitskode opgegeven")},
    };
    for (const Case& c : cases) {
        Tf_io_aanvraag f(main, c.row);
        f.show();
        f.frame->RTFControl->setPlainText(c.text);
        DialogScript script;
        script.expectInfo(c.refusal);
        f.Offerteaanvraagopwebsiteplaatsen1Click();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(f.result(), 0);
    }
    EXPECT_EQ(storedRows(), 0);
}

// A request read back from the portal is only useful while its attachments match the project's. If
// they differ the window says so and builds the text anew from the chosen template.
TEST_F(PortalWindowsTest, ReadingBackAfterTheAttachmentsChangedAsksForANewRequest) {
    Tf_io_aanvraag f(main, project.wp);
    f.setTemplateLists(main.withAttachments, main.withoutAttachments);
    f.show();
    f.chooseTemplateWithout(QStringLiteral("zonder.txt"));
    EXPECT_EQ(f.frame->plainText(), QStringLiteral("Alleen metselwerk"));
    // Choosing in one choice clears the other.
    f.chooseTemplateWith(QStringLiteral("met.txt"));
    EXPECT_EQ(f.ComboBox2->currentIndex(), -1);
    // Placed while the work package has no marks, so the portal stores an empty attachment list,
    // whichever template supplied the text.
    f.Offerteaanvraagopwebsiteplaatsen1Click();
    ASSERT_EQ(storedRows(), 1);

    // The mark set after the placing makes the project's list differ from the stored one; that
    // difference is what the reading back must notice.
    project.grids.grid(0).setCell(20, project.wp, Marked);
    Tf_io_aanvraag again(main, project.wp);
    again.setTemplateLists(main.withAttachments, main.withoutAttachments);
    again.show();
    DialogScript script;
    script.expectInfo(QStringLiteral("de bijlagen op de sever wijken af van de bijlagen zoals die "
                                     "nu aanwezig zijn in het project voor deze aktiviteit\n"
                                     "de aanvraag moet opnieuw opgesteld worden"));
    again.Offerteinlezenvanafwebsite1Click();
    EXPECT_TRUE(script.finished());
    // No template chosen: the text is emptied.
    EXPECT_TRUE(again.frame->plainText().isEmpty());

    // "Aanvraag leegmaken" clears the text and the choice.
    again.chooseTemplateWith(QStringLiteral("met.txt"));
    // With the new mark in place the bookmark is filled with the attachment from column 20,
    // "gevels 0".
    EXPECT_TRUE(again.frame->plainText().contains(QStringLiteral("gevels 0")));
    again.Aanvraagleegmaken1Click();
    EXPECT_TRUE(again.frame->plainText().isEmpty());
    EXPECT_EQ(again.ComboBox1->currentIndex(), -1);
}

// Opens a request from the list by its row button. The template chosen in the list is taken along,
// and after placing, the list's row must show the new state.
TEST_F(PortalWindowsTest, TheRowButtonOpensTheRequestWithTheListsTemplate) {
    project.grids.grid(0).setCell(19, project.wp, Marked);
    // Being offline gives a warning here and the window still opens, while the batch command
    // refuses to go on.
    connected = false;
    Tf_io_aanvragen f(main, hooks());
    f.show();
    f.ComboBox1->setCurrentIndex(0);
    DialogScript script;
    // The message comes before the window, so the two are registered in this order.
    script.expectInfo(QStringLiteral("Er is geen internetverbinding\n"
                                     "U kunt daarom geen emails versturen"));
    script.expectDialog<Tf_io_aanvraag>([](Tf_io_aanvraag& r) {
        EXPECT_EQ(r.ComboBox1->currentText(), QStringLiteral("met.txt"));
        EXPECT_TRUE(r.frame->plainText().startsWith(QStringLiteral("Werk metselwerk")));
        // The package has a mark, so the choice of templates without attachments does not apply:
        // it is disabled and its label turns grey.
        EXPECT_FALSE(r.ComboBox2->isEnabled());
        EXPECT_EQ(r.Label2->palette().color(QPalette::WindowText), QColor(0xc0, 0xc0, 0xc0));
        // Placing also closes the window with result 1, which lets the click in the list come to
        // its end.
        r.Offerteaanvraagopwebsiteplaatsen1Click();
    });
    QTest::mouseClick(f.gridView->cellViewport(List::ColButton, 1), Qt::LeftButton, {},
                      f.gridView->cellRect(List::ColButton, 1).center());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(f.grid.currentRow(), 1);
    // The list takes over the new state by itself; the test does not call portaalstatus_verversen.
    EXPECT_TRUE(f.isPlaced(1));
    EXPECT_FALSE(f.grid.hasCheckBox(List::ColTick, 1));
}

// Ownership is checked for placing, looking up, reading and withdrawing alike. The work package
// and project key are the right ones each time and only the company differs.
TEST_F(PortalWindowsTest, AnotherCompanysProjectIsNeitherPlacedNorWithdrawn) {
    const QString aktId = project.grids.first().cell(ColGroup, project.wp);
    const auto request = PortalPlacing::request(project.grids, project.wp,
                                                QStringLiteral("{\\rtf1 x}"), {}, {}, {}, {});
    // The refusal shows in the return value, and the count confirms that no row was written.
    EXPECT_FALSE(PortalPlacing::place(main.database(), key, QStringLiteral("6"), aktId, request));
    EXPECT_EQ(storedRows(), 0);
    ASSERT_TRUE(PortalPlacing::place(main.database(), key, Company, aktId, request));
    EXPECT_FALSE(PortalPlacing::isPlaced(main.database(), key, QStringLiteral("6"), aktId));
    EXPECT_TRUE(PortalPlacing::placedIds(main.database(), key, QStringLiteral("6")).isEmpty());
    EXPECT_FALSE(PortalPlacing::read(main.database(), key, QStringLiteral("6"), aktId));
    // Withdrawing for another company reports nothing, so the row count afterwards is the proof
    // that it had no effect.
    PortalPlacing::withdraw(main.database(), key, QStringLiteral("6"), aktId);
    EXPECT_EQ(storedRows(), 1);

    // The window of the other company says so and keeps the row as it is.
    main.session().login_contractor_keyno = QStringLiteral("6");
    Tf_io_aanvraag f(main, project.wp);
    f.show();
    f.frame->RTFControl->setPlainText(QStringLiteral("overschreven"));
    DialogScript script;
    script.expectInfo(QStringLiteral("het project bestaat niet (meer) in de database, de aanvraag "
                                     "is niet geplaatst"));
    f.Offerteaanvraagopwebsiteplaatsen1Click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(stored(project.wp)->rtf, QStringLiteral("{\\rtf1 x}"));
}

TEST_F(PortalWindowsTest, ABatchGoesOnPastAMissingTemplateFile) {
    // metselwerk has marks and takes the template with "[bijlagen]", whose
    // file is gone; timmerwerk takes the other.
    project.grids.grid(0).setCell(19, project.wp, Marked);
    // The file goes but the choice stays: the window fills its list from main, not from the
    // folder, so the gap is found only when the template is read.
    QFile::remove(folder.file(QStringLiteral("onderleggers/met.txt")));
    Tf_io_aanvragen f(main, hooks());
    f.show();
    f.CheckBox1->click();
    f.ComboBox1->setCurrentIndex(0);
    f.ComboBox2->setCurrentIndex(0);
    DialogScript script;
    script.expectInfo(
        QStringLiteral(
            "de volgende aktiviteiten zijn niet op de website geplaatst:\n\"metselwerk\": "
            "het bestand %1 bestaat niet (langer)")
            .arg(QDir(folder.file(QStringLiteral("onderleggers"))).filePath("met.txt")));
    f.Geselecteerdeaktiviteitenplaatsen1Click();
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(stored(project.wp));
    // The second package uses the other template and is placed, although the first failed before
    // it.
    EXPECT_TRUE(stored(project.wp + 1));
    EXPECT_TRUE(f.isPlaced(2));
}

// Inserting a bookmark fills in its value straight away, together with the bookmarks already in
// the text, and a value must not be searched for bookmarks again.
TEST_F(PortalWindowsTest, ABookmarkIsInsertedAtTheCaretAndEveryBookmarkFilledOnce) {
    project.grids.grid(1).setCell(20, project.wp, Marked);
    // The project name itself looks like a bookmark and contains braces, which group text in RTF.
    // Both must come out as they are: a second pass would turn "[aktiviteit]" into "metselwerk".
    main.projectInformation.project_name = QStringLiteral("[aktiviteit] {x}");
    Tf_io_aanvraag f(main, project.wp);
    f.show();
    f.frame->RTFControl->setPlainText(QStringLiteral("Voor [project_naam]: "));
    // Setting the text leaves the caret at the start. textCursor() gives a copy, so the moved
    // cursor has to be set again before it takes effect.
    QTextCursor end = f.frame->RTFControl->textCursor();
    end.movePosition(QTextCursor::End);
    f.frame->RTFControl->setTextCursor(end);
    const auto items =
        f.frame->bladwijzers->findItems(QStringLiteral("bijlagen"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    f.frame->bladwijzers->setCurrentItem(items.first());
    f.bladwijzerInvoegen();
    EXPECT_EQ(f.frame->plainText(),
              QStringLiteral(
                  "Voor [aktiviteit] {x}:   -tekeningen: \n         (gevels 1.pdf) gevels 1\n"))
        << f.frame->plainText().toStdString();

    // Clearing the selection leaves the list's current item as it was, so the window must go by
    // what is selected.
    f.frame->bladwijzers->clearSelection();
    DialogScript script;
    script.expectInfo(QStringLiteral("U heeft nog geen bladwijzer geselecteerd"));
    f.bladwijzerInvoegen();
    EXPECT_TRUE(script.finished());
}

// Drops the activities table to make the calls fail, so it works on a test database of its own and
// not with the fixture. The windows must show the error and stay usable.
TEST(PortalWindowsFailures, AFailingDatabaseIsShownAndTheWindowsStayOpen) {
    testsupport::TestDatabase database;
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main{folder.path(), database.settings()};
    RequestProject project{main.project().tabgrids, {}};
    // The project exists and belongs to the company logged in. The placing therefore fails on the
    // missing table and not with the message that the project does not exist.
    database.db().execute(QStringLiteral("insert into `plivtor_projects` (`project_keyno`, "
                                         "`contractor_keyno`) values (3, '5')"));
    main.session().open_project_keyno = QStringLiteral("3");
    main.session().login_contractor_keyno = QStringLiteral("5");
    database.db().execute(QStringLiteral("drop table `plivtor_projectactivities`"));
    // Only the start of a message is compared, as the database's own error text follows it.
    const auto startsWith = [](const QString& text, const char* start) {
        return text.startsWith(QString::fromUtf8(start));
    };

    DialogScript script;
    // One script serves both windows and its texts add up: one from opening the list, one from
    // opening the request, one from placing and one from reading back. The indexes below count on
    // this.
    script.allowOtherBoxes(platform::BoxButton::Ok);
    Tf_io_aanvragen list(main, {[] { return true; },
                                [] {
                                    return true;
                                }});
    list.show();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(startsWith(script.texts()[0], "de website kon niet gelezen worden: "));
    // Without the portal's state nothing is offered for placing.
    EXPECT_FALSE(list.grid.hasCheckBox(Tf_io_aanvragen::ColTick, 1));

    Tf_io_aanvraag request(main, project.wp);
    request.show();
    request.frame->RTFControl->setPlainText(QStringLiteral("prijs graag"));
    request.Offerteaanvraagopwebsiteplaatsen1Click();
    ASSERT_EQ(script.texts().size(), 3);
    EXPECT_TRUE(
        startsWith(script.texts()[2], "de aanvraag kon niet op de website geplaatst worden: "))
        << script.texts()[2].toStdString();
    // A failed placing leaves the result at 0, so the typed request is not lost with the window.
    EXPECT_EQ(request.result(), 0);
    request.Offerteinlezenvanafwebsite1Click();
    ASSERT_EQ(script.texts().size(), 4);
    EXPECT_TRUE(startsWith(script.texts()[3], "de website kon niet gelezen worden: "));
}
