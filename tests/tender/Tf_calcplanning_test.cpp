/*
 * Tests a planning sheet with a row per coming tender and a column per day, and the dialogs for
 * its settings, a project's details and a planning date. A fixture fills the session and, where
 * needed, the database; a test then opens a window, works it through its handlers and compares
 * cells, images, messages and table contents. The sheet is built from a set date, so its contents
 * do not depend on the day of the run. Switched days stay in the sheet until they are saved.
 * Dialogs must be scripted before the action that opens them.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "WindowRestore.h"

#include "platform/Dates.h"
#include "platform/Rtf.h"
#include "platform/StringGridView.h"
#include "project/PlanningData.h"
#include "tender/planning/u_calcplanning.h"
#include "tender/planning/u_cp_instellingen.h"
#include "tender/planning/u_planningsdatum.h"
#include "tender/planning/u_projectgegevens.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace tender;
using platform::Database;
using platform::Query;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

// Today for the sheets in these tests. March 2026 starts on a Sunday, so the 14th and 15th are a
// weekend, the 11th is a Wednesday and the 20th a Friday.
const QDate Monday(2026, 3, 2);

// Gives the stored text of a project with four planning dates: receipt and tender vary, the other
// two stay at 17 and 12 March. A memo goes to "aanwijzing" as RTF; without one the field stays
// empty, rather than holding the RTF of an empty document.
QString planning(const QString& receipt, const QString& tender, const QString& briefingMemo = {}) {
    QTextDocument memo;
    memo.setPlainText(briefingMemo);
    return project::serialisePlanningData({
        {QStringLiteral("datum binnenkomst"), receipt, QString()},
        {QStringLiteral("uiterste datum offertes"), QStringLiteral("17-3-2026"), QString()},
        {QStringLiteral("datum aanbesteding"), tender, QString()},
        {QStringLiteral("aanwijzing"), QStringLiteral("12-3-2026"),
         briefingMemo.isEmpty() ? QString() : platform::writeRtf(memo)},
    });
}

class CalcPlanningTest : public testing::Test {
protected:
    void SetUp() override {
        // Pins the short date format, so that dates such as 20-3-2026 come out the same whatever
        // the machine's regional settings are.
        qputenv("VORPLANDO_SHORT_DATE", "d-M-yyyy");
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = QStringLiteral("A1");
        main->session().login_contractor_keyno = QStringLiteral("1");
        Query insert(db.db());
        // Project 7 has no switched days, project 8 has one of each kind, and project 9 had its
        // tender on 27 February, before today. The B2 row has the same project_keyveld 7 as A1's,
        // so selecting or updating by key alone would reach another company's planning. The
        // planning text goes through quote because RTF contains backslashes.
        insert << QStringLiteral(
                      "INSERT INTO cp_data (aannemer_id, project_keyveld, projectno, projectnaam, "
                      "calculator, datum_binnen, datum_aanbesteding, data, weekends, "
                      "geen_werkdagen) VALUES ")
               << QStringLiteral("('A1', 7, 'P7', 'school', 'Jan', '2026-3-10', '2026-3-20', ") +
                      Database::quote(planning(QStringLiteral("10-3-2026"),
                                               QStringLiteral("20-3-2026"),
                                               QStringLiteral("bouwkeet achter"))) +
                      QStringLiteral(", '', ''),")
               << QStringLiteral("('A1', 8, 'P8', 'kantoor', 'Piet', '2026-3-3', '2026-3-31', ") +
                      Database::quote(
                          planning(QStringLiteral("3-3-2026"), QStringLiteral("31-3-2026"))) +
                      QStringLiteral(", '01-03-2026;', '11-03-2026;'),")
               << QStringLiteral("('A1', 9, 'P9', 'voorbij', '', '2026-2-1', '2026-2-27', '', "
                                 "'', ''),")
               << QStringLiteral("('B2', 7, 'X7', 'ander bedrijf', '', '2026-3-10', "
                                 "'2026-3-20', '', '01-03-2026;', '')");
        insert.execute();
    }

    // vandaag must be set before maak_blad runs, since the sheet takes its first day column and
    // its choice of coming tenders from it.
    std::unique_ptr<Tf_calcplanning> open() {
        auto window = std::make_unique<Tf_calcplanning>(*main);
        window->vandaag = Monday;
        window->maak_blad();
        return window;
    }

    // Key and name are set together; two empty strings mean that no project is open. This also
    // works after open(), because the commands look at the session at the moment they run.
    void openProject(const QString& key, const QString& name) {
        main->session().open_project_keyno = key;
        main->projectInformation.project_name = name;
    }

    // The row of a listed project.
    static int rowOf(const Tf_calcplanning& w, const QString& name) {
        // Column 4 holds the project name. A project that is not listed gives -1, which must not
        // be passed on as a row; tests that use the result as a row check it first where a missing
        // project would mislead.
        for (int row = Tf_calcplanning::kFirstProjectRow; row < w.blad.rowCount(); ++row)
            if (w.blad.cell(4, row) == name)
                return row;
        return -1;
    }

    // Reads the table directly, with other companies included, so a save that touches a wrong row
    // shows up. Each row becomes "company/key/weekends/days off", and the sort order makes the
    // list comparable.
    QStringList storedDays() {
        Query rows(db.db());
        rows << QStringLiteral("select aannemer_id, project_keyveld, weekends, geen_werkdagen "
                               "from cp_data order by aannemer_id, project_keyveld");
        rows.open();
        QStringList seen;
        for (rows.first(); !rows.eof(); rows.next())
            seen << rows.field(QStringLiteral("aannemer_id")) + u'/' +
                        rows.field(QStringLiteral("project_keyveld")) + u'/' +
                        rows.field(QStringLiteral("weekends")) + u'/' +
                        rows.field(QStringLiteral("geen_werkdagen"));
        return seen;
    }

    TestDatabase db;
    ProgramFolder folder;
    std::unique_ptr<FakeMainWindow> main;
};

} // namespace

TEST_F(CalcPlanningTest, ListsTheCompanysComingTendersWithTheirBarsAndIcons) {
    const auto w = open();
    const platform::StringGrid& blad = w->blad;
    EXPECT_EQ(blad.cell(Tf_calcplanning::kFirstDayCol, 2), QStringLiteral("2"));
    EXPECT_EQ(blad.cell(Tf_calcplanning::kFirstDayCol, 1), QStringLiteral("maart"));
    EXPECT_EQ(blad.cell(Tf_calcplanning::kFirstDayCol, 0), QStringLiteral("2026"));
    EXPECT_EQ(w->dayColumn(QDate(2026, 3, 14)), -1) << "weekends are hidden without settings";

    const int school = rowOf(*w, QStringLiteral("school"));
    const int kantoor = rowOf(*w, QStringLiteral("kantoor"));
    ASSERT_GE(school, Tf_calcplanning::kFirstProjectRow);
    ASSERT_GE(kantoor, Tf_calcplanning::kFirstProjectRow);
    EXPECT_EQ(rowOf(*w, QStringLiteral("voorbij")), -1);
    EXPECT_EQ(rowOf(*w, QStringLiteral("ander bedrijf")), -1);
    EXPECT_EQ(blad.cell(3, school), QStringLiteral("P7"));
    EXPECT_EQ(blad.cell(5, school), QStringLiteral("Jan"));

    struct Case {
        int row;
        QDate day;
        int image;
    };
    // School runs from 10 to 20 March. A planning date's icon takes the place of the bar on its
    // day, except for the receipt date, which keeps the bar. Kantoor runs from 3 to 31 March, so
    // the 11th would have a bar if it were not stored as a day off.
    const Case cases[] = {
        {school, QDate(2026, 3, 9), noImage},      // before receipt
        {school, QDate(2026, 3, 10), imgBar},      // receipt keeps its bar
        {school, QDate(2026, 3, 12), imgBriefing}, // "aanwijzing"
        {school, QDate(2026, 3, 17), imgQuotes},   // "uiterste datum offertes"
        {school, QDate(2026, 3, 20), imgTender},   // "datum aanbesteding"
        {school, QDate(2026, 3, 23), noImage},     // after the tender
        {kantoor, QDate(2026, 3, 11), noImage},    // a stored day off
        {kantoor, QDate(2026, 3, 10), imgBar},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blad.image(w->dayColumn(c.day), c.row), c.image)
            << c.day.toString(Qt::ISODate).toStdString() << " row " << c.row;
}

TEST_F(CalcPlanningTest, SwitchingRefusals) {
    const auto w = open();
    const int school = rowOf(*w, QStringLiteral("school"));
    const int kantoor = rowOf(*w, QStringLiteral("kantoor"));
    const int day = w->dayColumn(QDate(2026, 3, 11));
    struct Case {
        bool projectOpen;
        int col;
        int row;
        QString message;
    };
    // Weekends are hidden in all five cases, yet only the last one reports it, so that check comes
    // after the others. The 11th lies within school's 10 to 20 March and the 23rd after it, which
    // separates the last case from the one before.
    const Case cases[] = {
        {true, 4, school, QStringLiteral("u heeft geen datum geselecteerd")},
        {false, day, school,
         QStringLiteral("u kunt deze optie alleen binnen een geopend project gebruikten")},
        {true, day, kantoor,
         QStringLiteral("u kunt deze optie alleen gebruiken voor het geopend "
                        "project")},
        {true, w->dayColumn(QDate(2026, 3, 23)), school,
         QStringLiteral("deze datum valt niet binnen de tijdslijn van school")},
        {true, day, school,
         QStringLiteral("U dient weekends/vakanties eerst zichtbaar te maken voordat U deze optie "
                        "kunt gebruiken (menuoptie Beeld>Weekends>Weekends")},
    };
    for (const Case& c : cases) {
        if (c.projectOpen)
            openProject(QStringLiteral("7"), QStringLiteral("school"));
        else
            openProject(QString(), QString());
        DialogScript script;
        script.expectInfo(c.message);
        w->blad.setCurrentCell(c.col, c.row);
        w->Weekendwerken2Click();
    }
    openProject(QString(), QString());
    DialogScript script;
    script.expectInfo(
        QStringLiteral("u kunt deze optie alleen binnen een geopend project gebruiken"));
    w->Opslaam1Click();
}

TEST_F(CalcPlanningTest, TheMenuWerkdatumWithoutAnOpenProjectSaysSo) {
    const auto w = open();
    openProject(QString(), QString());
    {
        DialogScript script;
        script.expectInfo(
            QStringLiteral("u kunt deze optie alleen gebruiken binnen een geopend project"));
        // The user opens the menu; its message follows once the menu is gone.
        w->show();
        // popup returns at once instead of waiting for a choice, so the event queue has to be run
        // here before the later message can appear.
        w->Werkdatum1->popup(QPoint());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(w->Werkdatum1->isVisible());
    }
    openProject(QStringLiteral("7"), QStringLiteral("school"));
    DialogScript quiet;
    EXPECT_TRUE(w->Werkdatum1Click());
    EXPECT_TRUE(quiet.boxes().empty());
}

TEST_F(CalcPlanningTest, SwitchedDaysSurviveTheSettingsDialogAndOnlyTheOpenProjectIsStored) {
    openProject(QStringLiteral("7"), QStringLiteral("school"));
    const auto w = open();
    w->Weekendstonen1->trigger();
    const int school = rowOf(*w, QStringLiteral("school"));
    const int saturday = w->dayColumn(QDate(2026, 3, 14));
    const int wednesday = w->dayColumn(QDate(2026, 3, 11));
    ASSERT_GT(saturday, 0);
    EXPECT_EQ(w->blad.image(saturday, school), noImage);
    // Switching flips a day: the Saturday without a bar becomes a working day and is added to the
    // list in column 2, the Wednesday with a bar becomes a day off and is added to column 6. Both
    // lists hold dates as dd-MM-yyyy, each closed by ";".
    for (const int col : {saturday, wednesday}) {
        w->blad.setCurrentCell(col, school);
        w->Weekendwerken2Click();
    }
    EXPECT_EQ(w->blad.image(saturday, school), imgBar);
    EXPECT_EQ(w->blad.image(wednesday, school), noImage);
    EXPECT_EQ(w->blad.cell(2, school), QStringLiteral("14-03-2026;"));
    EXPECT_EQ(w->blad.cell(6, school), QStringLiteral("11-03-2026;"));

    {
        DialogScript script;
        script.expectDialog<Tf_cp_instellingen>([](Tf_cp_instellingen& settings) {
            settings.setItemIndex(settings.RadioGroup2, 0); // weekends shown
            settings.Opslaan1Click();
        });
        // The switched days have not been stored yet, so the database cannot bring them back after
        // the settings change; they have to survive in the window. Day columns can move with the
        // weekend setting, which is why they are looked up again below.
        w->Instellingen1Click();
    }
    EXPECT_TRUE(w->Weekendstonen1->isChecked());
    EXPECT_EQ(w->blad.image(w->dayColumn(QDate(2026, 3, 14)), school), imgBar);
    EXPECT_EQ(w->blad.image(w->dayColumn(QDate(2026, 3, 11)), school), noImage);

    w->Opslaam1Click();
    // Only A1/7 has changed. A1/8 has switched days of its own and B2/7 shares the key 7, so
    // either would show a save that reached too far.
    EXPECT_EQ(storedDays(),
              (QStringList{"A1/7/14-03-2026;/11-03-2026;", "A1/8/01-03-2026;/11-03-2026;", "A1/9//",
                           "B2/7/01-03-2026;/"}));
}

TEST_F(CalcPlanningTest, ASelectionOfDaysSwitchesEachDayOfTheOpenProject) {
    openProject(QStringLiteral("7"), QStringLiteral("school"));
    const auto w = open();
    w->Weekendstonen1->trigger();
    const int school = rowOf(*w, QStringLiteral("school"));
    const int friday = w->dayColumn(QDate(2026, 3, 13));
    const int monday = w->dayColumn(QDate(2026, 3, 16));
    ASSERT_EQ(monday - friday, 3);
    w->blad.setCurrentCell(friday, school);
    // The selection is given as left column, top row, width and height: four days from Friday to
    // Monday. Each day flips from its own state, so Friday and Monday become days off while
    // Saturday and Sunday become working days.
    w->blad.setSelection({friday, school, 4, 1});
    w->Weekendwerken2Click();
    EXPECT_EQ(w->blad.image(friday, school), noImage);
    EXPECT_EQ(w->blad.image(friday + 1, school), imgBar);
    EXPECT_EQ(w->blad.image(friday + 2, school), imgBar);
    EXPECT_EQ(w->blad.image(monday, school), noImage);
    EXPECT_EQ(w->blad.cell(2, school), QStringLiteral("14-03-2026;15-03-2026;"));
    EXPECT_EQ(w->blad.cell(6, school), QStringLiteral("13-03-2026;16-03-2026;"));

    // A selection on another project's row is refused as a single day is.
    DialogScript script;
    script.expectInfo(
        QStringLiteral("u kunt deze optie alleen gebruiken voor het geopend project"));
    const int kantoor = rowOf(*w, QStringLiteral("kantoor"));
    w->blad.setCurrentCell(friday, kantoor);
    w->blad.setSelection({friday, kantoor, 2, 1});
    w->Weekendwerken2Click();
    EXPECT_TRUE(script.finished());
}

TEST_F(CalcPlanningTest, TheHandOpensProjectDetailsAndPlanningDates) {
    db.db().execute(QStringLiteral(
        "INSERT INTO plivtor_projects (project_keyno, contractor_keyno, project_name, projectno, "
        "street, city, architect) VALUES (7, 1, 'school', 'P7', 'Laan 1', 'Utrecht', 'Bureau')"));
    const auto w = open();
    const int school = rowOf(*w, QStringLiteral("school"));
    DialogScript script;
    // The dialogs are queued in the order in which the two openAt calls bring them up. Fields 1, 3
    // and 9 come from the project table, 11 and 12 from the planning row, so both have to be found
    // for key 7.
    script
        .expectDialog<Tf_projectgegevens>([](Tf_projectgegevens& d) {
            d.FormActivate();
            EXPECT_EQ(d.Edit(1)->text(), QStringLiteral("school"));
            EXPECT_EQ(d.Edit(3)->text(), QStringLiteral("Laan 1"));
            EXPECT_EQ(d.Edit(9)->text(), QStringLiteral("Bureau"));
            EXPECT_EQ(d.Edit(11)->text(), QStringLiteral("20-3-2026"));
            EXPECT_EQ(d.Edit(12)->text(), QStringLiteral("Jan"));
            d.accept();
        })
        .expectDialog<Tf_planningsdatum>([](Tf_planningsdatum& d) {
            EXPECT_EQ(d.Label1->text(), QStringLiteral("omschrijving: aanwijzing"));
            EXPECT_EQ(d.Label2->text(), QStringLiteral("datum: 12-3-2026"));
            EXPECT_EQ(d.RichEdit2->toPlainText(), QStringLiteral("bouwkeet achter"));
            d.reject();
        });
    // Column 4, the project name, opens the project's details; a day column that carries a
    // planning date opens that date, here 12 March with its memo.
    w->openAt(4, school);
    w->openAt(w->dayColumn(QDate(2026, 3, 12)), school);
    EXPECT_EQ(script.dialogs(),
              (QStringList{"tender::Tf_projectgegevens", "tender::Tf_planningsdatum"}));
}

// The company A1 (keyno 1) with its project 5 "brug" for "Gemeente", and
// project 6 of another company.
class ProjectDetailsTest : public testing::Test {
protected:
    ProjectDetailsTest() {
        qputenv("VORPLANDO_SHORT_DATE", "d-M-yyyy");
        main.session().login_contractor_id = QStringLiteral("A1");
        main.session().login_contractor_keyno = QStringLiteral("1");
        db.db().execute(QStringLiteral(
            "INSERT INTO plivtor_projects (project_keyno, contractor_keyno, project_name, client) "
            "VALUES (5, 1, 'brug', 'Gemeente'), (6, 2, 'van een ander', 'X')"));
    }

    TestDatabase db;
    ProgramFolder folder;
    // main is built from folder and db, so it must stay declared after them. The constructor body,
    // with the date format and the session, runs later, but still before a test makes a window.
    FakeMainWindow main{folder.path(), db.settings()};
};

TEST_F(ProjectDetailsTest, ShowsWhatIsStoredAndTheArchiveRow) {
    Tf_projectgegevens details(main);
    details.project_sleutel = QStringLiteral("5");
    details.FormActivate();
    EXPECT_EQ(details.Edit(1)->text(), QStringLiteral("brug"));
    EXPECT_EQ(details.Edit(8)->text(), QStringLiteral("Gemeente"));
    EXPECT_EQ(details.Edit(11)->text(), QString()) << "no planning row: no date";
    EXPECT_EQ(details.Edit(12)->text(), QString());
    EXPECT_TRUE(details.Edit(1)->isReadOnly());

    // The same window is used again, so the empty field also shows that "brug" was cleared.
    // Project 6 exists, but it belongs to contractor 2 while contractor 1 is logged in.
    details.project_sleutel = QStringLiteral("6");
    details.FormActivate();
    EXPECT_EQ(details.Edit(1)->text(), QString()) << "another company's project";

    platform::StringGrid archive(13, 2);
    for (int col = 0; col < 13; ++col) {
        archive.setCell(col, 0, QStringLiteral("a%1").arg(col));
        archive.setCell(col, 1, QStringLiteral("b%1").arg(col));
    }
    // Tag 1 makes the window read from the archive grid instead of the database. The row is the
    // one whose column 0 equals project_sleutel, here row 1, and column n goes to Edit(n), so
    // Edit(12) shows "b12". The grid is handed over as a pointer and must exist while the window
    // reads it.
    details.Tag = 1;
    details.archief = &archive;
    details.project_sleutel = QStringLiteral("b0");
    details.FormActivate();
    for (int number = 1; number <= 12; ++number)
        EXPECT_EQ(details.Edit(number)->text(), QStringLiteral("b%1").arg(number));
}

// A restore from the task bar is no opening: the window reads nothing, so a
// server that has gone meanwhile costs no message and no field. Opened again,
// it reads afresh.
TEST_F(ProjectDetailsTest, ARestoreFromTheTaskBarReadsNothingAndAnOpeningReadsAfresh) {
    db.db().execute(
        QStringLiteral("INSERT INTO cp_data (aannemer_id, project_keyveld, calculator, "
                       "datum_aanbesteding, data, weekends, geen_werkdagen) VALUES "
                       "('A1', 5, 'Jan', '2026-3-20', '', '', '')"));

    Tf_projectgegevens details(main);
    details.project_sleutel = QStringLiteral("5");
    details.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&details));
    const QStringList opened{QStringLiteral("brug"), QStringLiteral("Gemeente"),
                             QStringLiteral("20-3-2026"), QStringLiteral("Jan")};
    const auto shown = [&details] {
        return QStringList{details.Edit(1)->text(), details.Edit(8)->text(),
                           details.Edit(11)->text(), details.Edit(12)->text()};
    };
    ASSERT_EQ(shown(), opened);

    // Every read from now on fails.
    db.db().execute(QStringLiteral("RENAME TABLE plivtor_projects TO weg_projects, "
                                   "cp_data TO weg_cp_data"));
    {
        DialogScript none;
        bool restored = false;
        // Not throwing is not enough: the returned flag tells whether the window was restored at
        // all, without which the empty list of boxes would prove nothing.
        EXPECT_NO_THROW(restored = testsupport::restoreFromTaskBar(details));
        EXPECT_TRUE(restored);
        EXPECT_TRUE(none.boxes().empty()) << none.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(shown(), opened);

    db.db().execute(QStringLiteral("RENAME TABLE weg_projects TO plivtor_projects, "
                                   "weg_cp_data TO cp_data"));
    db.db().execute(
        QStringLiteral("UPDATE plivtor_projects SET client='Provincie' WHERE project_keyno=5"));
    // accept closes the window, so the show after it is a new opening and picks up "Provincie",
    // which was stored while the window still showed "Gemeente".
    details.accept();
    details.show();
    EXPECT_EQ(details.Edit(8)->text(), QStringLiteral("Provincie")) << "an opening reads afresh";
}

// The read-only view of a planning date's text.
class PlanningDateViewTest : public testing::Test {
protected:
    PlanningDateViewTest() {
        QTextDocument memo;
        memo.setPlainText(QStringLiteral("alleen lezen"));
        view.setMemo(platform::writeRtf(memo));
    }

    const QString refusal = QStringLiteral("u kunt tekst alleen invoeren/uitvoeren binnen een "
                                           "geopend project (in het projectinformatiescherm)");
    ProgramFolder folder;
    FakeMainWindow main{folder.path()};
    Tf_planningsdatum view{main};
};

TEST_F(PlanningDateViewTest, TypingChangesNothingAndSaysWhere) {
    DialogScript script;
    script.expectInfo(refusal).expectInfo(refusal);
    QTest::keyClick(view.RichEdit2, Qt::Key_X);
    QTest::keyClick(view.RichEdit2, Qt::Key_Delete);
    EXPECT_EQ(view.RichEdit2->toPlainText(), QStringLiteral("alleen lezen"));
}

// Only a key that would write is told; moving, scrolling, selecting, copying
// and the modifier keys alone work as in any text, without a word.
TEST_F(PlanningDateViewTest, MovingAndCopyingPassAndOnlyWritingIsTold) {
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.RichEdit2->setFocus();
    // Emptied first, so that the text found later must have come from Ctrl+C.
    QGuiApplication::clipboard()->clear();
    {
        DialogScript script; // no box comes
        // Ctrl+A and Ctrl+C arrive with the control characters 1 and 3 as their text. A filter
        // that took any key with text for typing would refuse them, so the events carry exactly
        // that text. Ctrl+A has to come before Ctrl+C, which copies only what is selected.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char16_t* text;
        } passing[] = {
            {Qt::Key_Down, {}, u""},
            {Qt::Key_PageDown, {}, u""},
            {Qt::Key_Shift, Qt::ShiftModifier, u""},
            {Qt::Key_Control, Qt::ControlModifier, u""},
            {Qt::Key_A, Qt::ControlModifier, u"\x01"},
            {Qt::Key_C, Qt::ControlModifier, u"\x03"},
        };
        for (const auto& k : passing)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), k.key,
                                QString::fromUtf16(k.text), k.modifiers);
        EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("alleen lezen"));
        // Shift+Tab reaches a widget as Key_Backtab. The text has to let it move the focus, or a
        // keyboard user could not go back from this field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), view.RichEdit2) << "Shift+Tab stayed";
        EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
    }
    view.RichEdit2->setFocus();
    DialogScript script;
    script.expectInfo(refusal);
    // AltGr is reported as Ctrl+Alt on Windows, so AltGr+E arrives with both modifiers and the
    // euro sign as text. Unlike Ctrl+C it would write, so a rule that lets every Ctrl combination
    // pass would miss it.
    QTest::sendKeyEvent(QTest::Click, view.RichEdit2, Qt::Key_E, QStringLiteral("\u20ac"),
                        Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(view.RichEdit2->toPlainText(), QStringLiteral("alleen lezen"));
}
