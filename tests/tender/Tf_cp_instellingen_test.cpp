/*
 * Checks the window that keeps a contractor's holiday periods and two radio choices, and the
 * dialog in which one period is entered. The fixture supplies a test database, a program folder
 * and a fake main window logged in as A1, and the tests drive the window through its click
 * handlers. A DialogScript must be set up before the click that brings a dialog or message,
 * because it answers while that click is still running. Saving is judged by reading the
 * cp_instellingen row back.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "TestEnvironment.h"

#include "tender/planning/u_cp_instellingen.h"
#include "tender/planning/u_vakantiedagen.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tender;
using platform::Query;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

class SettingsWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The grids are compared as d-M-yyyy text such as 5-4-2026, so the format is fixed before
        // any window exists. The stored text keeps leading zeros, as in 02-01-2027.
        qputenv("VORPLANDO_SHORT_DATE", "d-M-yyyy");
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = QStringLiteral("A1");
    }

    // Steps the shown year to the given one with the arrows.
    static void showYear(Tf_cp_instellingen& w, int year) {
        // The year a new window starts on is not assumed: one loop climbs, the other descends, and
        // both end only because each arrow step moves the shown year.
        while (w.shownYear() < year)
            w.UpDown2ChangingEx(true);
        while (w.shownYear() > year)
            w.UpDown2ChangingEx(false);
    }

    static QStringList column(const QTableWidget* table, int col) {
        QStringList texts;
        // Starts at row 0 because these tables hold no heading among their rows; a table without
        // periods gives an empty list. Every cell read must have an item, since the pointer is not
        // checked.
        for (int row = 0; row < table->rowCount(); ++row)
            texts << table->item(row, col)->text();
        return texts;
    }

    QString stored(const QString& column) {
        Query q(db.db());
        q << QStringLiteral("select * from cp_instellingen where aannemer_id='A1'");
        q.open();
        // A missing row gets its own marker, so it cannot be mistaken for a row whose field is
        // empty.
        return q.isEmpty() ? QStringLiteral("<geen rij>") : q.field(column);
    }

    // The period dialog filled as the user does and "Invoeren" chosen.
    static DialogScript::DialogStep enter(const QString& description, const QDate& start,
                                          const QDate& end) {
        // Captures by value, because the step runs after enter() has returned and its arguments
        // may be gone. The cast below is unchecked, so use this only where a Tf_vakantiedagen is
        // what opens.
        return [=](QDialog& dialog) {
            auto& d = static_cast<Tf_vakantiedagen&>(dialog);
            d.Edit1->setText(description);
            d.DateTimePicker1->setDate(start);
            d.DateTimePicker2->setDate(end);
            d.Invoeren1Click();
        };
    }

    // Members are destroyed in reverse order, so the main window goes before the database and
    // folder it was built on.
    TestDatabase db;
    ProgramFolder folder;
    std::unique_ptr<FakeMainWindow> main;
};

} // namespace

TEST_F(SettingsWindowTest, WithoutARowItShowsWeeksAndNoWeekendsAndOpslaanInserts) {
    Tf_cp_instellingen w(*main);
    EXPECT_EQ(w.itemIndex(w.RadioGroup1), 1);
    EXPECT_EQ(w.itemIndex(w.RadioGroup2), 1);
    EXPECT_EQ(w.bedr_dagen->rowCount(), 0);
    showYear(w, 2026);
    // Row 2 of the general holidays is Easter, which falls on Sunday 5 April in 2026.
    EXPECT_EQ(column(w.alg_dagen, 0).at(2), QStringLiteral("pasen"));
    EXPECT_EQ(column(w.alg_dagen, 1).at(2), QStringLiteral("5-4-2026"));
    EXPECT_EQ(column(w.alg_dagen, 2).at(2), QStringLiteral("zondag"));

    DialogScript script;
    script.expectDialog(enter(QStringLiteral("kerst"), QDate(2026, 12, 24), QDate(2027, 1, 2)));
    w.ToevoegenClick();
    // The period runs to 2 January 2027, yet 2027 must list nothing: a period belongs to the year
    // shown when it was entered, which is also the first field of its stored line.
    w.UpDown2ChangingEx(true);
    EXPECT_EQ(w.bedr_dagen->rowCount(), 0) << "listed only under the year it was entered";
    w.UpDown2ChangingEx(false);
    EXPECT_EQ(column(w.bedr_dagen, 1), QStringList{QStringLiteral("24-12-2026")});
    // Only the first group is changed, which shows which column each group feeds: week/maand
    // becomes 0 while weekends keeps the default 1.
    w.setItemIndex(w.RadioGroup1, 0);
    w.Opslaan1Click();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(stored(QStringLiteral("vakantiedagen")),
              QStringLiteral("2026@kerst@24-12-2026@02-01-2027@\r\n"));
    EXPECT_EQ(stored(QStringLiteral("week/maand")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("weekends")), QStringLiteral("1"));
}

TEST_F(SettingsWindowTest, ChangesOfOtherYearsStayAndDeletingTheLastPeriodStoresTheRest) {
    // Two stored lines, one per year, each ending in CR LF with its fields closed by @. The column
    // name week/maand needs backticks because of the slash.
    db.db().execute(QStringLiteral(
        "INSERT INTO cp_instellingen (aannemer_id, vakantiedagen, weekends, `week/maand`) VALUES "
        "('A1', '2025@zomer@21-07-2025@08-08-2025@\r\n2026@zomer@20-07-2026@07-08-2026@\r\n', 0, "
        "0)"));
    Tf_cp_instellingen w(*main);
    EXPECT_EQ(w.itemIndex(w.RadioGroup1), 0);
    EXPECT_EQ(w.itemIndex(w.RadioGroup2), 0);
    showYear(w, 2026);
    {
        DialogScript script;
        // The new description differs from the old one only in case, which a change of the same
        // row must accept.
        script.expectDialog(enter(QStringLiteral("ZOMER"), QDate(2026, 7, 27), QDate(2026, 8, 14)));
        w.bedr_dagen->selectRow(0);
        w.WijzigenClick();
    }
    // Leaving the year and returning refills the list, so the checks below see what the window
    // remembered and not just what the grid still showed.
    showYear(w, 2025);
    showYear(w, 2026);
    EXPECT_EQ(column(w.bedr_dagen, 0), QStringList{QStringLiteral("ZOMER")});
    EXPECT_EQ(column(w.bedr_dagen, 1), QStringList{QStringLiteral("27-7-2026")});

    w.VerwijderenClick();
    EXPECT_EQ(w.bedr_dagen->rowCount(), 0);
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("er zijn nog geen vakantiedagen ingevoerd"))
            .expectInfo(QStringLiteral("er zijn nog geen vakantiedagen ingevoerd"));
        w.WijzigenClick();
        w.VerwijderenClick();
    }
    w.Opslaan1Click();
    EXPECT_EQ(stored(QStringLiteral("vakantiedagen")),
              QStringLiteral("2025@zomer@21-07-2025@08-08-2025@\r\n"));
}

// The proposed start is 48 days before Easter: 5 April 2026 gives 16 February, and 27 March 2016
// gives 8 February, counting across a leap day. The end is two days later.
TEST_F(SettingsWindowTest, CarnivalIsProposedFromEaster) {
    Tf_cp_instellingen w(*main);
    for (const QDate start : {QDate(2026, 2, 16), QDate(2016, 2, 8)}) {
        showYear(w, start.year());
        DialogScript script;
        script.expectDialog<Tf_vakantiedagen>([start](Tf_vakantiedagen& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("carnaval invoeren"));
            EXPECT_EQ(d.Edit1->text(), QStringLiteral("carnavalsvakantie"));
            EXPECT_EQ(d.DateTimePicker1->date(), start);
            EXPECT_EQ(d.DateTimePicker2->date(), start.addDays(2));
            // Rejecting enters no period, so the next year is tried from the same state.
            d.reject();
        });
        w.CarnavalClick();
    }
}

// The first two cases break two rules at once to fix the order: a blank description is reported
// before reversed dates, and reversed dates before a duplicate. New and Carnival compare without
// regard to case, whereas Change refuses mei but takes MEI. A period of one day, with start equal
// to end, is accepted.
TEST_F(SettingsWindowTest, ThePeriodDialogRefusesInItsOrder) {
    struct Case {
        PeriodDialogMode mode;
        QString description;
        QDate start;
        QDate end;
        QString message; // empty: accepted
    };
    const QDate s(2026, 5, 4);
    const Case cases[] = {
        {PeriodDialogMode::New, QStringLiteral("  "), s, s.addDays(-1),
         QStringLiteral("U dient een omschrijving op te geven")},
        {PeriodDialogMode::New, QStringLiteral("mei"), s, s.addDays(-1),
         QStringLiteral("de einddatum vult voor de begindatum")},
        {PeriodDialogMode::New, QStringLiteral("BOUWVAK"), s, s,
         QStringLiteral("deze omschrijving is al ingevoerd")},
        {PeriodDialogMode::Carnival, QStringLiteral("bouwvak"), s, s,
         QStringLiteral("deze omschrijving is al ingevoerd")},
        {PeriodDialogMode::Change, QStringLiteral("mei"), s, s,
         QStringLiteral("deze omschrijving is al op een andere regel ingevoerd")},
        {PeriodDialogMode::Change, QStringLiteral("MEI"), s, s, QString()},
        {PeriodDialogMode::Change, QStringLiteral("Bouwvak"), s, s, QString()},
        {PeriodDialogMode::New, QStringLiteral("pinksteren"), s, s, QString()},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case keeps an earlier result from leaking in. A refusal leaves
        // the result at 0, where a QDialog starts.
        Tf_vakantiedagen d(*main, c.mode);
        d.setShownPeriods({QStringLiteral("bouwvak"), QStringLiteral("mei")}, 0);
        d.Edit1->setText(c.description);
        d.DateTimePicker1->setDate(c.start);
        d.DateTimePicker2->setDate(c.end);
        DialogScript script;
        if (!c.message.isEmpty())
            script.expectInfo(c.message);
        d.Invoeren1Click();
        EXPECT_EQ(d.result(), c.message.isEmpty() ? 1 : 0) << c.description.toStdString();
    }
}

// The @ closes each field of a stored period, so one inside a description would shift the fields
// after it. Only that key is dropped; the b typed after the message still arrives.
TEST_F(SettingsWindowTest, AnAtSignIsNeverTyped) {
    Tf_vakantiedagen d(*main, PeriodDialogMode::New);
    DialogScript script;
    script.expectInfo(QStringLiteral("het teken @ is niet toegestaan"));
    QTest::keyClicks(d.Edit1, QStringLiteral("a@b"));
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("ab"));
}

// The "@" is refused however it is typed (AltGr arrives as Ctrl+Alt); a
// shortcut that carries it but writes nothing is not told.
TEST_F(SettingsWindowTest, AnAtSignIsJudgedByWhetherTheKeyWritesIt) {
    Tf_vakantiedagen d(*main, PeriodDialogMode::New);
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("het teken @ is niet toegestaan"));
        QTest::sendKeyEvent(QTest::Click, d.Edit1, Qt::Key_Q, QStringLiteral("@"),
                            Qt::ControlModifier | Qt::AltModifier);
        // The first script is checked and ended here, before the second one starts with no box
        // expected.
        EXPECT_TRUE(script.finished());
    }
    DialogScript script; // no box comes
    QTest::sendKeyEvent(QTest::Click, d.Edit1, Qt::Key_At, QStringLiteral("@"),
                        Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
    // Covers both key events: neither the refused @ nor the shortcut left text behind.
    EXPECT_EQ(d.Edit1->text(), QString());
}
