#include "DialogScript.h"
#include "DropReplyProxy.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "WindowRestore.h"

#include "app/u_planningsdatum_invoer.h"
#include "app/u_projectinfo.h"
#include "core/Session.h"
#include "platform/Dates.h"
#include "platform/Rtf.h"
#include "project/PlanningData.h"
#include "project/ProjectInfoStore.h"
#include "project/ProjectStore.h"
#include "widgets/DateField.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using app::Tf_planningsdatum_invoer;
using app::Tf_projectinfo;
using platform::Database;
using platform::formatShortDate;
using platform::Query;
using testsupport::DialogScript;
using testsupport::TestDatabase;

namespace {

// A Thursday: the quotes are due Wednesday 27 March, the tender falls on
// Saturday 30 March and moves to Monday 1 April.
const QDate kToday(2024, 3, 7);

class ProjectInfoTest : public testing::Test {
protected:
    // The window on `db`; its save (the main window's) counts and runs
    // onSave.
    void makeWindow(Database& db) {
        session.login_contractor_id = QStringLiteral("DEMO000001");
        session.login_contractor_keyno = QStringLiteral("1");
        app::ProjectInfoHooks hooks;
        hooks.opslaan = [this] {
            ++saves;
            savedPlanning = window->planningsdata;
            if (onSave)
                onSave();
        };
        hooks.menus_instellen = [this](bool open) {
            menus.push_back(open);
        };
        hooks.today = [] {
            return kToday;
        };
        window = std::make_unique<Tf_projectinfo>(db, session, widgets::WindowServices{},
                                                  std::move(hooks));
        window->voeg_typen_toe(store.buildingTypes(), store.tenderTypes());
    }

    void SetUp() override { makeWindow(testDb.db()); }

    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Every required field filled, the place taken from the list.
    void fillValid(const QString& name = QStringLiteral("Nieuwbouw 24 woningen")) {
        window->Edit1->setText(name);
        window->Edit2->setText(QStringLiteral("P-2024-01"));
        window->ComboBox1->setCurrentIndex(
            window->ComboBox1->findText(QStringLiteral("Woningbouw")));
        window->ComboBox2->setCurrentIndex(window->ComboBox2->findText(QStringLiteral("Bouwteam")));
        window->Edit3->setText(QStringLiteral("Jan Jansen"));
        window->Edit4->setText(QStringLiteral("JJ"));
        window->Edit6->setText(QStringLiteral("jan@bouw.nl"));
        window->locatieveld_leegmaken_buttonClick();
        QTest::keyClicks(window->Edit9, QStringLiteral("amers"));
        QTest::keyClick(window->Edit9, Qt::Key_Return);
        ASSERT_EQ(window->Edit9->text(), QStringLiteral("Amersfoort"));
    }

    // Adds a planning date through the dialog, as a user fills it.
    // `refusal`: the message expected on OK, after which the dialog is
    // closed.
    void addDate(DialogScript& script, const QString& description, const QDate& date,
                 const QString& text = {}, const QString& refusal = {}) {
        script.expectDialog<Tf_planningsdatum_invoer>([=](Tf_planningsdatum_invoer& d) {
            EXPECT_EQ(d.Tag, 0);
            EXPECT_EQ(d.DateTimePicker1->date(), kToday);
            QTest::keyClicks(d.ComboBox1->lineEdit(), description);
            d.DateTimePicker1->setDate(date);
            if (!text.isEmpty())
                QTest::keyClicks(d.RichEdit2, text);
            d.invoeren_menubutton->click();
            if (d.isVisible())
                d.scherm_sluiten_menubutton->click();
        });
        if (!refusal.isEmpty()) {
            script.expectInfo(refusal);
            // Closing a refused date drops what was typed only on Nee.
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             platform::BoxButton::No);
        }
        window->Button7->click();
    }

    // An open project as the main window loads it into the window: the
    // stored row and its planning data with one extra date.
    QString openStoredProject() {
        if (storedKeyno.isEmpty())
            storedKeyno =
                store.insertProject(QStringLiteral("1"), QStringLiteral("Kantoor"), kToday);
        const QString keyno = storedKeyno;
        testDb.db().execute(
            QStringLiteral(
                "update plivtor_projects set projectno='P-7', buildingtype='Renovatie', "
                "tendertype='Bouwteam', contact_name='Piet', contact_email='piet@bouw.nl', "
                "city='Den Haag', client='Gemeente Den Haag', "
                "quotation_date='2024-3-25', tender_date='2024-3-28' where project_keyno=") +
            Database::quote(keyno));
        session.open_project_keyno = keyno;
        window->maak_velden_leeg();
        window->zet_gegevens(*store.load(keyno, session.login_contractor_keyno));
        window->lees_planningsdata(
            QStringLiteral("#datum binnenkomst~%1~#uiterste datum offertes~%2~"
                           "#datum aanbesteding~%3~#aanwijzing~%4~")
                .arg(formatShortDate(QDate(2024, 3, 1)), formatShortDate(QDate(2024, 3, 25)),
                     formatShortDate(QDate(2024, 3, 28)), formatShortDate(QDate(2024, 3, 12))));
        return keyno;
    }

    int projectRows(const QString& name) {
        Query q(testDb.db());
        q << QStringLiteral("select project_keyno from plivtor_projects where project_name=") +
                 Database::quote(name);
        q.open();
        return q.recordCount();
    }

    QString plainOf(const QString& rtf) {
        QTextDocument document;
        platform::readRtf(rtf, document);
        return document.toPlainText();
    }

    // Boxes no test expects fail the test instead of waiting for a user.
    DialogScript unexpected;
    TestDatabase testDb{TestDatabase::Seed::Yes};
    project::ProjectInfoStore store{testDb.db()};
    core::Session session;
    std::unique_ptr<Tf_projectinfo> window;
    int saves = 0;
    QString savedPlanning;
    std::function<void()> onSave;
    std::vector<bool> menus;
    QString storedKeyno; // the row openStoredProject made
};

TEST_F(ProjectInfoTest, ANewProjectIsRegisteredWithItsInformationAndPlanningDates) {
    show();
    EXPECT_EQ(window->DateTimePicker14->date(), kToday);
    EXPECT_EQ(window->DateTimePicker15->date(), QDate(2024, 3, 27));
    EXPECT_EQ(window->DateTimePicker16->date(), QDate(2024, 4, 1));
    EXPECT_EQ(window->projectdata.rowCount(), 3);
    EXPECT_EQ(window->focusWidget(), window->Edit1);
    EXPECT_TRUE(window->opslaan_met_onderlegger_menubutton->isEnabled());
    fillValid();
    EXPECT_TRUE(window->Edit9->isReadOnly());

    DialogScript script;
    addDate(script, QStringLiteral("uiterste datum vragen indienen"), QDate(2024, 3, 14));
    addDate(script, QStringLiteral("aanwijzing"), QDate(2024, 3, 12),
            QStringLiteral("bouwkeet #2 ~ 10:00 uur"));
    // A description in use is refused; the dialog is then closed.
    addDate(script, QStringLiteral("aanwijzing"), QDate(2024, 3, 13), {},
            QStringLiteral("Deze omschrijving bestaat al"));
    addDate(script, QStringLiteral("kick-off"), kToday.addDays(1));
    ASSERT_EQ(window->datumlabels.size(), 3);
    EXPECT_EQ(window->datumlabels[1]->text(), QStringLiteral("aanwijzing"));
    EXPECT_EQ(window->datumpickers[2]->date(), QDate(2024, 3, 8));

    window->menubutton_opslaan->click();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(window->result(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(menus, std::vector<bool>{true});

    // The new row: the company, the name, "'" as folder, today as its date.
    ASSERT_FALSE(session.open_project_keyno.isEmpty());
    Query q(testDb.db());
    q << QStringLiteral("select * from plivtor_projects where project_keyno=") +
             Database::quote(session.open_project_keyno);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("contractor_keyno")), QStringLiteral("1"));
    EXPECT_EQ(q.field(QStringLiteral("project_name")), QStringLiteral("Nieuwbouw 24 woningen"));
    EXPECT_EQ(q.field(QStringLiteral("project_directory")), QStringLiteral("'"));
    EXPECT_EQ(q.dateField(QStringLiteral("date")), kToday);

    // The planning data the save stores, every date in order.
    const QString stored = project::planningTextToStored(window->projectdata.cell(2, 4));
    EXPECT_EQ(savedPlanning,
              QStringLiteral("#datum binnenkomst~") + formatShortDate(kToday) +
                  QStringLiteral("~#uiterste datum offertes~") +
                  formatShortDate(QDate(2024, 3, 27)) + QStringLiteral("~#datum aanbesteding~") +
                  formatShortDate(QDate(2024, 4, 1)) +
                  QStringLiteral("~#uiterste datum vragen indienen~") +
                  formatShortDate(QDate(2024, 3, 14)) + QStringLiteral("~#aanwijzing~") +
                  formatShortDate(QDate(2024, 3, 12)) + u'~' + stored +
                  QStringLiteral("#kick-off~") + formatShortDate(QDate(2024, 3, 8)) + u'~');
    const std::vector<project::PlanningRow> back = project::parsePlanningData(savedPlanning);
    ASSERT_EQ(back.size(), 6u);
    EXPECT_EQ(plainOf(back[4].rtf), QStringLiteral("bouwkeet #2 ~ 10:00 uur"));

    // The fields the rest of the program reads.
    const project::ProjectInfo info = window->gegevens();
    EXPECT_EQ(info.project_name, QStringLiteral("Nieuwbouw 24 woningen"));
    EXPECT_EQ(info.buildingtype, QStringLiteral("Woningbouw"));
    EXPECT_EQ(info.tendertype, QStringLiteral("Bouwteam"));
    EXPECT_EQ(info.city, QStringLiteral("Amersfoort"));
    EXPECT_EQ(info.tender_date, QDate(2024, 4, 1));
}

TEST_F(ProjectInfoTest, ADuplicateNameIsRefusedBeforeAnythingIsInserted) {
    store.insertProject(QStringLiteral("1"), QStringLiteral("School"), kToday);
    store.insertProject(QStringLiteral("2"), QStringLiteral("Kantoor"), kToday);
    show();
    fillValid(QStringLiteral("school"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("er is al een project aanwezig met deze naam"));
        window->menubutton_opslaan->click();
    }
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(session.open_project_keyno.isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), window->Edit1);
    EXPECT_EQ(projectRows(QStringLiteral("School")), 1);

    // Another company's name is free.
    window->Edit1->setText(QStringLiteral("Kantoor"));
    window->menubutton_opslaan->click();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(projectRows(QStringLiteral("Kantoor")), 2);
}

TEST_F(ProjectInfoTest, EveryCheckShowsItsMessageAndFocusesItsField) {
    show();
    const struct {
        std::function<void(Tf_projectinfo&)> change;
        const char* message;
        std::function<QWidget*(Tf_projectinfo&)> focus;
    } cases[] = {
        {[](Tf_projectinfo& w) { w.Edit1->setText(QStringLiteral("  ")); },
         "U dient een projectnaam op te geven",
         [](Tf_projectinfo& w) {
             return w.Edit1;
         }},
        {[](Tf_projectinfo& w) { w.Edit1->setText(QStringLiteral("../x")); },
         "Het gebruik van het karakter \"/\" is niet toegestaan in een projectnaam",
         [](Tf_projectinfo& w) {
             return w.Edit1;
         }},
        {[](Tf_projectinfo& w) { w.ComboBox1->setCurrentIndex(-1); },
         "U dient een bouwtype op te geven",
         [](Tf_projectinfo& w) {
             return w.ComboBox1;
         }},
        {[](Tf_projectinfo& w) { w.ComboBox2->setCurrentIndex(-1); },
         "U dient een aanbestedingstype op te geven",
         [](Tf_projectinfo& w) {
             return w.ComboBox2;
         }},
        {[](Tf_projectinfo& w) { w.Edit3->clear(); },
         "U dient de naam van de calculator op te geven",
         [](Tf_projectinfo& w) {
             return w.Edit3;
         }},
        {[](Tf_projectinfo& w) { w.Edit6->setText(QStringLiteral(" ")); },
         "U dient het e-mailadres van de calculator op te geven",
         [](Tf_projectinfo& w) {
             return w.Edit6;
         }},
        {[](Tf_projectinfo& w) { w.locatieveld_leegmaken_buttonClick(); },
         "U dient de bouwplaats van het project op te geven",
         [](Tf_projectinfo& w) {
             return w.Edit9;
         }},
        // Typed in full but not taken from the list.
        {[](Tf_projectinfo& w) {
             w.locatieveld_leegmaken_buttonClick();
             QTest::keyClicks(w.Edit9, QStringLiteral("Den Haag"));
         },
         "U dient een bouwplaats uit de lijst te selecteren",
         [](Tf_projectinfo& w) {
             return static_cast<QWidget*>(w.plaatsenbox);
         }},
        {[](Tf_projectinfo& w) { w.Edit9->setText(QStringLiteral("Atlantis")); },
         "de ingevoerde bouwplaats bestaat niet",
         [](Tf_projectinfo& w) {
             return w.Edit9;
         }},
    };
    for (const auto& c : cases) {
        fillValid();
        window->Edit2->setFocus();
        c.change(*window);
        DialogScript script;
        script.expectInfo(QString::fromUtf8(c.message));
        EXPECT_FALSE(window->menubutton_opslaanClick()) << c.message;
        EXPECT_EQ(window->focusWidget(), c.focus(*window)) << c.message;
    }
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(projectRows(QStringLiteral("Nieuwbouw 24 woningen")), 0);
}

TEST_F(ProjectInfoTest, ASlashTypedInTheNameIsNotEntered) {
    show();
    DialogScript script;
    script.expectInfo(
        QStringLiteral("Het gebruik van het karakter \"/\" is niet toegestaan in een projectnaam"));
    QTest::keyClicks(window->Edit1, QStringLiteral("a/b"));
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("ab"));
    EXPECT_EQ(window->Edit1->maxLength(), 50);
    EXPECT_EQ(window->Edit8->maxLength(), 8);
}

// The name's characters are judged by what a key writes: AltGr (Ctrl+Alt)
// with a backslash is that character, Ctrl+Shift with a colon writes none.
TEST_F(ProjectInfoTest, ANameKeyIsJudgedByWhatItWrites) {
    show();
    {
        DialogScript script;
        script.expectInfo(QStringLiteral(
            "Het gebruik van het karakter \"\\\" is niet toegestaan in een projectnaam"));
        QTest::sendKeyEvent(QTest::Click, window->Edit1, Qt::Key_Backslash, QStringLiteral("\\"),
                            Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(script.finished());
    }
    DialogScript script; // no box comes
    QTest::sendKeyEvent(QTest::Click, window->Edit1, Qt::Key_Colon, QStringLiteral(":"),
                        Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(window->Edit1->text(), QString());
}

// Text that does not fit a field is not cut without a word: the user is told
// how much the field holds and that only its first part was taken.
TEST_F(ProjectInfoTest, APasteLongerThanTheFieldIsNotCutSilently) {
    show();
    DialogScript script;
    const QString pasted = QString(330, u'x');
    QGuiApplication::clipboard()->setText(pasted);
    script.expectInfo(QStringLiteral("Dit veld kan ten hoogste 50 tekens bevatten; alleen de "
                                     "eerste 50 tekens zijn overgenomen."));
    window->Edit3->setFocus();
    QTest::keyClick(window->Edit3, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(window->Edit3->text(), pasted.left(50));
    EXPECT_TRUE(window->Edit3->toolTip().contains(QStringLiteral("50")));

    // What fits goes in without a message.
    window->Edit4->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("06-12345678"));
    window->Edit4->setFocus();
    QTest::keyClick(window->Edit4, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->Edit4->text(), QStringLiteral("06-12345678"));
    EXPECT_TRUE(script.finished());
}

TEST_F(ProjectInfoTest, TheBuildingSiteIsChosenFromThePlaces) {
    show();
    QTest::keyClicks(window->Edit9, QStringLiteral("den"));
    ASSERT_TRUE(window->plaatsenbox->isVisible());
    QStringList listed;
    for (int i = 0; i < window->plaatsenbox->count(); ++i)
        listed << window->plaatsenbox->item(i)->text();
    EXPECT_TRUE(listed.contains(QStringLiteral("Den Haag")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Alphen aan den Rijn")));
    for (const QString& place : listed)
        EXPECT_TRUE(place.contains(QStringLiteral("den"), Qt::CaseInsensitive));
    EXPECT_EQ(window->plaatsenbox->currentRow(), 0);

    // Down moves into the list, up on its first line back.
    QTest::keyClick(window->Edit9, Qt::Key_Down);
    EXPECT_EQ(window->focusWidget(), window->plaatsenbox);
    QTest::keyClick(window->plaatsenbox, Qt::Key_Up);
    EXPECT_EQ(window->focusWidget(), window->Edit9);

    // A text no place contains is refused and emptied.
    window->locatieveld_leegmaken_buttonClick();
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("zq komt niet voor in een plaatsnaam"));
        QTest::keyClicks(window->Edit9, QStringLiteral("zq"));
    }
    EXPECT_TRUE(window->Edit9->text().isEmpty());
    EXPECT_FALSE(window->plaatsenbox->isVisible());

    // A double-click takes a place; the field becomes read-only and grey.
    QTest::keyClicks(window->Edit9, QStringLiteral("haag"));
    ASSERT_EQ(window->plaatsenbox->count(), 1);
    emit window->plaatsenbox->itemDoubleClicked(window->plaatsenbox->item(0));
    EXPECT_EQ(window->Edit9->text(), QStringLiteral("Den Haag"));
    EXPECT_FALSE(window->plaatsenbox->isVisible());
    EXPECT_TRUE(window->Edit9->isReadOnly());
    EXPECT_EQ(window->Edit9->palette().color(QPalette::Text), QColor(0xC0, 0xC0, 0xC0));

    // "projectlocatie leegmaken" makes it editable again.
    window->locatieveld_leegmaken_button->click();
    EXPECT_TRUE(window->Edit9->text().isEmpty());
    EXPECT_FALSE(window->Edit9->isReadOnly());
    EXPECT_NE(window->Edit9->palette().color(QPalette::Text), QColor(0xC0, 0xC0, 0xC0));

    // Taking from an empty list is refused.
    window->plaatsenbox->clear();
    DialogScript script;
    script.expectInfo(QStringLiteral("U heeft nog geen locatie geselecteerd"));
    window->neem_plaats();
}

TEST_F(ProjectInfoTest, AfterThePlaceIsTakenTypingGoesOnInTheNextField) {
    show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Enter in the field takes the first place listed.
    window->Edit9->setFocus();
    QTest::keyClicks(window->Edit9, QStringLiteral("amers"));
    QTest::keyClick(window->Edit9, Qt::Key_Return);
    EXPECT_EQ(window->Edit9->text(), QStringLiteral("Amersfoort"));
    ASSERT_EQ(window->focusWidget(), window->Edit10);
    QTest::keyClicks(window->focusWidget(), QStringLiteral("Gemeente"));
    EXPECT_EQ(window->Edit10->text(), QStringLiteral("Gemeente"));

    // Enter in the list does the same.
    window->locatieveld_leegmaken_buttonClick();
    QTest::keyClicks(window->Edit9, QStringLiteral("den"));
    QTest::keyClick(window->Edit9, Qt::Key_Down);
    ASSERT_EQ(window->focusWidget(), window->plaatsenbox);
    QTest::keyClick(window->plaatsenbox, Qt::Key_Return);
    EXPECT_TRUE(window->Edit9->isReadOnly());
    EXPECT_EQ(window->focusWidget(), window->Edit10);
}

TEST_F(ProjectInfoTest, ALongPlanningDescriptionIsReadableInFull) {
    show();
    DialogScript script;
    addDate(script, QStringLiteral("uiterste datum vragen indienen"), QDate(2024, 3, 14));
    ASSERT_EQ(window->datumlabels.size(), 1);
    for (QLabel* label :
         {window->Label14, window->Label15, window->Label16, window->datumlabels[0]}) {
        const QRect room = label->contentsRect();
        const QRect needed = label->fontMetrics().boundingRect(
            room, int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
            label->text());
        EXPECT_LE(needed.width(), room.width()) << label->text().toStdString();
        EXPECT_LE(needed.height(), room.height()) << label->text().toStdString();
        // Nothing of the next row is covered.
        EXPECT_LE(label->geometry().height(), 24) << label->text().toStdString();
    }
}

TEST_F(ProjectInfoTest, EnterAndTheArrowsMoveThroughTheFieldsInTagOrder) {
    show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Edit1->setFocus();
    EXPECT_EQ(window->Edit1->palette().color(QPalette::Base), QColor(Qt::yellow));
    QTest::keyClick(window->Edit1, Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), window->Edit2);
    // The field with the focus is yellow, the one it left is not.
    EXPECT_EQ(window->Edit2->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_NE(window->Edit1->palette().color(QPalette::Base), QColor(Qt::yellow));
    QTest::keyClick(window->Edit2, Qt::Key_Down);
    EXPECT_EQ(window->focusWidget(), window->ComboBox1);
    QTest::keyClick(window->ComboBox1, Qt::Key_Up);
    EXPECT_EQ(window->focusWidget(), window->Edit2);
    // The received date is passed over; from the last field back to the first.
    QTest::keyClick(window->Edit12, Qt::Key_Enter);
    EXPECT_EQ(window->focusWidget(), window->DateTimePicker15);
    QTest::keyClick(window->DateTimePicker15, Qt::Key_Up);
    EXPECT_EQ(window->focusWidget(), window->Edit12);
    QTest::keyClick(window->DateTimePicker16, Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), window->Edit1);
    QTest::keyClick(window->Edit1, Qt::Key_Up);
    EXPECT_EQ(window->focusWidget(), window->DateTimePicker16);
    // Up in Edit9 with the list shown empties it first.
    QTest::keyClicks(window->Edit9, QStringLiteral("ams"));
    QTest::keyClick(window->Edit9, Qt::Key_Up);
    EXPECT_TRUE(window->Edit9->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), window->Edit8);
}

TEST_F(ProjectInfoTest, ATypedDateIsThatDateAndAnImpossibleOneIsRefused) {
    show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Back into the quote date with Shift+Tab and typed over.
    window->DateTimePicker16->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->DateTimePicker16, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(window->focusWidget(), window->DateTimePicker15);
    QTest::keyClicks(window->DateTimePicker15, QStringLiteral("8-1-2027"));
    QTest::keyClick(window->DateTimePicker15, Qt::Key_Tab);
    EXPECT_EQ(window->DateTimePicker15->date(), QDate(2027, 1, 8));
    EXPECT_EQ(window->DateTimePicker15->text(), QStringLiteral("8-1-2027"));

    // Reached with Enter from the quote date and typed with leading zeros.
    window->DateTimePicker15->setFocus();
    QTest::keyClick(window->DateTimePicker15, Qt::Key_Return);
    ASSERT_EQ(window->focusWidget(), window->DateTimePicker16);
    QTest::keyClicks(window->DateTimePicker16, QStringLiteral("03-02-2027"));
    QTest::keyClick(window->DateTimePicker16, Qt::Key_Return);
    EXPECT_EQ(window->DateTimePicker16->date(), QDate(2027, 2, 3));

    // 31 February does not exist: refused, the date stays and the text
    // typed stays to be corrected.
    DialogScript script;
    script.expectInfo(widgets::DateField::refusal(QStringLiteral("31-2-2025")));
    window->DateTimePicker16->setFocus();
    QTest::keyClicks(window->DateTimePicker16, QStringLiteral("31-2-2025"));
    QTest::keyClick(window->DateTimePicker16, Qt::Key_Return);
    EXPECT_EQ(window->DateTimePicker16->date(), QDate(2027, 2, 3));
    EXPECT_EQ(window->DateTimePicker16->text(), QStringLiteral("31-2-2025"));
    EXPECT_TRUE(script.finished());
    window->DateTimePicker16->setFocus(Qt::BacktabFocusReason);
    QTest::keyClicks(window->DateTimePicker16, QStringLiteral("28-2-2025"));
    QTest::keyClick(window->DateTimePicker16, Qt::Key_Return);
    EXPECT_EQ(window->DateTimePicker16->date(), QDate(2025, 2, 28));

    // A date typed and saved from the toolbar, without leaving the field,
    // is the one saved.
    fillValid();
    window->DateTimePicker15->setFocus();
    QTest::keyClicks(window->DateTimePicker15, QStringLiteral("1-2-2027"));
    window->menubutton_opslaan->click();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(window->DateTimePicker15->date(), QDate(2027, 2, 1));
    EXPECT_TRUE(savedPlanning.contains(QStringLiteral("~1-2-2027~")))
        << savedPlanning.toStdString();
}

TEST_F(ProjectInfoTest, RemovingAnExtraDateRenumbersTheOthers) {
    const auto date = [](int d) {
        return formatShortDate(QDate(2024, 3, d));
    };
    window->lees_planningsdata(
        QStringLiteral("#datum binnenkomst~%1~#uiterste datum offertes~%2~#datum aanbesteding~%3~"
                       "#een~%4~#twee~%5~#drie~%6~")
            .arg(date(1), date(20), date(25), date(5), date(6), date(7)));
    ASSERT_EQ(window->datumlabels.size(), 3);
    EXPECT_EQ(window->projectdata.rowCount(), 6);
    EXPECT_EQ(window->DateTimePicker16->date(), QDate(2024, 3, 25));
    const int tenderTop = window->DateTimePicker16->geometry().top();
    EXPECT_EQ(window->datumpickers[2]->geometry().top(), tenderTop + 24 * 2 + 24);
    EXPECT_EQ(window->datumpickers[2]->geometry().left(), 123);
    EXPECT_EQ(window->datumpickers[2]->geometry().width(), 97);
    EXPECT_EQ(window->memobuttons[2]->geometry().left(), 226);
    EXPECT_EQ(window->verwijderbuttons[2]->geometry().left(), 252);
    EXPECT_EQ(window->datumlabels[2]->geometry().left(), 5);

    window->verwijderbuttons[0]->click();
    ASSERT_EQ(window->datumlabels.size(), 2);
    EXPECT_EQ(window->datumlabels[0]->text(), QStringLiteral("twee"));
    EXPECT_EQ(window->datumlabels[1]->text(), QStringLiteral("drie"));
    EXPECT_EQ(window->datumpickers[1]->property("Tag").toInt(), 101);
    EXPECT_EQ(window->memobuttons[1]->property("Tag").toInt(), 1);
    EXPECT_EQ(window->verwijderbuttons[1]->property("Tag").toInt(), 1);
    EXPECT_EQ(window->datumpickers[1]->geometry().top(), tenderTop + 24 + 24);
    EXPECT_EQ(window->projectdata.rowCount(), 5);
    EXPECT_EQ(window->projectdata.cell(0, 3), QStringLiteral("twee"));

    // The former third date writes its own row.
    window->datumpickers[1]->setDate(QDate(2024, 3, 9));
    EXPECT_EQ(window->projectdata.cell(1, 4), date(9));
    EXPECT_EQ(window->projectdata.cell(1, 3), date(6));
}

TEST_F(ProjectInfoTest, ADatesPlanningTextIsChangedThroughTheDialog) {
    show();
    fillValid();
    DialogScript script;
    script.expectDialog<Tf_planningsdatum_invoer>([](Tf_planningsdatum_invoer& d) {
        EXPECT_EQ(d.Tag, 1);
        EXPECT_EQ(d.Label1->text(), QStringLiteral("datum aanbesteding"));
        EXPECT_EQ(d.DateTimePicker1->date(), QDate(2024, 4, 1));
        EXPECT_TRUE(d.RichEdit2->toPlainText().isEmpty());
        // The tender date itself may move later.
        d.DateTimePicker1->setDate(QDate(2024, 4, 8));
        QTest::keyClicks(d.RichEdit2, QStringLiteral("inschrijving om 14:00"));
        d.invoeren_menubutton->click();
    });
    window->SpeedButton3->click();
    EXPECT_EQ(window->DateTimePicker16->date(), QDate(2024, 4, 8));
    EXPECT_EQ(window->projectdata.cell(1, 2), formatShortDate(QDate(2024, 4, 8)));
    EXPECT_EQ(plainOf(window->projectdata.cell(2, 2)), QStringLiteral("inschrijving om 14:00"));

    // An extra date's memo opens with its own description and text.
    addDate(script, QStringLiteral("aanwijzing"), QDate(2024, 3, 12), QStringLiteral("keet"));
    script.expectDialog<Tf_planningsdatum_invoer>([](Tf_planningsdatum_invoer& d) {
        EXPECT_EQ(d.Label1->text(), QStringLiteral("aanwijzing"));
        EXPECT_EQ(d.RichEdit2->toPlainText(), QStringLiteral("keet"));
        d.DateTimePicker1->setDate(QDate(2024, 3, 13));
        d.invoeren_menubutton->click();
    });
    window->memobuttons[0]->click();
    EXPECT_EQ(window->datumpickers[0]->date(), QDate(2024, 3, 13));
    EXPECT_EQ(window->projectdata.cell(1, 3), formatShortDate(QDate(2024, 3, 13)));
    EXPECT_EQ(plainOf(window->projectdata.cell(2, 3)), QStringLiteral("keet"));
}

TEST_F(ProjectInfoTest, ClosingAnOpenProjectRestoresWhatIsStored) {
    const QString keyno = openStoredProject();
    show();
    EXPECT_FALSE(window->opslaan_met_onderlegger_menubutton->isEnabled());
    EXPECT_EQ(window->Edit2->text(), QStringLiteral("P-7"));
    EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("Renovatie"));
    EXPECT_EQ(window->DateTimePicker15->date(), QDate(2024, 3, 25));
    // Its stored dates are kept, not replaced by defaults.
    EXPECT_EQ(window->DateTimePicker14->date(), QDate(2024, 3, 1));
    EXPECT_TRUE(window->Edit9->isReadOnly());

    window->Edit2->setText(QStringLiteral("gewijzigd"));
    window->ComboBox2->setCurrentIndex(-1);
    window->DateTimePicker15->setDate(QDate(2024, 3, 26));
    window->verwijderbuttons[0]->click();
    {
        DialogScript script;
        script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                         platform::BoxButton::No);
        window->menubutton_scherm_sluiten->click();
        EXPECT_TRUE(script.finished());
    }

    EXPECT_EQ(window->result(), 2);
    EXPECT_EQ(menus, std::vector<bool>{true});
    EXPECT_EQ(window->Edit2->text(), QStringLiteral("P-7"));
    EXPECT_EQ(window->ComboBox2->currentText(), QStringLiteral("Bouwteam"));
    EXPECT_EQ(window->DateTimePicker15->date(), QDate(2024, 3, 25));
    ASSERT_EQ(window->datumlabels.size(), 1);
    EXPECT_EQ(window->projectdata.cell(0, 3), QStringLiteral("aanwijzing"));
    EXPECT_EQ(saves, 0);

    // An open project saves without a new row.
    show();
    window->menubutton_opslaan->click();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(session.open_project_keyno, keyno);
    EXPECT_EQ(projectRows(QStringLiteral("Kantoor")), 1);
}

// The ways out of the window, as a user takes them.
struct WayOut {
    const char* name;
    std::function<void(Tf_projectinfo&)> take;
};
const WayOut kWaysOut[] = {
    {"Escape",
     [](Tf_projectinfo&) {
         ASSERT_NE(QApplication::focusWidget(), nullptr);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
     }},
    {"the close box", [](Tf_projectinfo& w) { w.close(); }},
    {"Opties > Scherm sluiten", [](Tf_projectinfo& w) { w.Schermsluiten1->trigger(); }},
    {"the toolbar's scherm sluiten", [](Tf_projectinfo& w) { w.menubutton_scherm_sluiten->click(); }},
};

// A project number typed into an open project's information: every way out
// asks first. Ja stores through the save, Nee closes with the stored
// information back, Annuleren keeps the window and what was typed.
TEST_F(ProjectInfoTest, EveryWayOutAsksBeforeATypedChangeGoes) {
    const struct {
        platform::BoxButton answer;
        int saves;
        bool open;
        const char* projectno; // in the field afterwards
    } answers[] = {
        {platform::BoxButton::Yes, 1, false, "P-78"},
        {platform::BoxButton::No, 0, false, "P-7"},
        {platform::BoxButton::Cancel, 0, true, "P-78"},
    };
    for (const WayOut& way : kWaysOut) {
        for (const auto& a : answers) {
            SCOPED_TRACE(testing::Message() << way.name << ", answer " << int(a.answer));
            makeWindow(testDb.db());
            session.open_project_keyno.clear();
            openStoredProject();
            saves = 0;
            show();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            window->Edit2->setFocus();
            QTest::keyClick(window->Edit2, Qt::Key_End);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_8);
            ASSERT_EQ(window->Edit2->text(), QStringLiteral("P-78"));

            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             a.answer);
            way.take(*window);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(saves, a.saves);
            EXPECT_EQ(window->isVisible(), a.open);
            if (!a.open) {
                EXPECT_EQ(window->result(), a.saves ? 1 : 2);
            }
            EXPECT_EQ(window->Edit2->text(), QString::fromUtf8(a.projectno));
        }
    }
}

// Without a change every way out closes at once; what the window filled in
// by itself (the user's contact data, the default dates) is no change.
TEST_F(ProjectInfoTest, WithoutAChangeEveryWayOutClosesWithoutAQuestion) {
    for (const WayOut& way : kWaysOut) {
        for (const bool openProject : {false, true}) {
            SCOPED_TRACE(testing::Message() << way.name << (openProject ? ", open" : ", new"));
            makeWindow(testDb.db());
            session.open_project_keyno.clear();
            if (openProject) {
                openStoredProject();
            } else {
                window->Edit3->setText(QStringLiteral("Jan Jansen"));
                window->Edit6->setText(QStringLiteral("jan@bouw.nl"));
            }
            show();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            // Looked at, not changed: through the fields and back.
            window->Edit2->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            way.take(*window); // a question fails the test (`unexpected`)
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(window->result(), 2);
            EXPECT_EQ(saves, 0);
        }
    }
}

// The server is gone while the window is open: Nee, and a close without a
// change, need no database. The fields are put back to what was stored and
// shown, and the window closes instead of holding the user with emptied
// fields that the next project save would write.
TEST_F(ProjectInfoTest, ClosingWithoutStoringNeedsNoServer) {
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "Nee after a typed number" : "no change");
        using testsupport::DropReplyProxy;
        DropReplyProxy proxy(testDb.settings(), QStringLiteral("."),
                             DropReplyProxy::Drop::AfterThenDown, DropReplyProxy::Armed::Later);
        Database userConnection(proxy.settings());
        makeWindow(userConnection);
        session.open_project_keyno.clear();
        openStoredProject();
        show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        proxy.arm();
        if (typed) {
            window->Edit2->setFocus();
            QTest::keyClick(window->Edit2, Qt::Key_End);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_8);
            ASSERT_EQ(window->Edit2->text(), QStringLiteral("P-78"));
        }
        DialogScript script;
        if (typed)
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             platform::BoxButton::No);
        try {
            window->menubutton_scherm_sluiten->click();
        } catch (const platform::DatabaseError& e) {
            ADD_FAILURE() << "closing read the server: " << e.message().toStdString();
        }
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), 2);
        EXPECT_EQ(window->Edit1->text(), QStringLiteral("Kantoor"));
        EXPECT_EQ(window->Edit2->text(), QStringLiteral("P-7"));
        EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("Renovatie"));
        EXPECT_EQ(window->Edit9->text(), QStringLiteral("Den Haag"));
        EXPECT_TRUE(window->Edit9->isReadOnly());
        EXPECT_EQ(window->DateTimePicker15->date(), QDate(2024, 3, 25));
        ASSERT_EQ(window->datumlabels.size(), 1);
        EXPECT_EQ(window->datumlabels[0]->text(), QStringLiteral("aanwijzing"));
        EXPECT_EQ(saves, 0);

        // Shown again, it holds no change: closing asks nothing.
        show();
        window->menubutton_scherm_sluiten->click();
        EXPECT_FALSE(window->isVisible());
    }
}

// What was changed in every kind of field, a date typed that is no date
// among them, gives way on Nee to what the window showed when it opened.
TEST_F(ProjectInfoTest, NeePutsBackEveryKindOfFieldAsShown) {
    openStoredProject();
    show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Edit1->setText(QStringLiteral("Kantoorpand"));
    window->ComboBox1->setCurrentIndex(window->ComboBox1->findText(QStringLiteral("Woningbouw")));
    window->locatieveld_leegmaken_buttonClick();
    DialogScript script;
    addDate(script, QStringLiteral("bouwvergadering"), QDate(2024, 3, 20));
    window->DateTimePicker16->setFocus();
    QTest::keyClick(window->DateTimePicker16, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->DateTimePicker16, QStringLiteral("31-2-2024"));
    script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                     platform::BoxButton::No);
    window->Schermsluiten1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("Kantoor"));
    EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("Renovatie"));
    EXPECT_EQ(window->Edit9->text(), QStringLiteral("Den Haag"));
    EXPECT_TRUE(window->Edit9->isReadOnly());
    EXPECT_EQ(window->DateTimePicker16->date(), QDate(2024, 3, 28));
    EXPECT_EQ(window->DateTimePicker16->text(), formatShortDate(QDate(2024, 3, 28)));
    ASSERT_EQ(window->datumlabels.size(), 1);
    EXPECT_EQ(window->projectdata.rowCount(), 4);
    EXPECT_EQ(window->projectdata.cell(0, 3), QStringLiteral("aanwijzing"));

    show();
    window->menubutton_scherm_sluiten->click(); // a question fails the test
    EXPECT_FALSE(window->isVisible());
}

// Ja stores with the save's checks: a refused field says why and keeps the
// window open with what was typed; a new project's typed name asks too.
TEST_F(ProjectInfoTest, JaWithARefusedFieldKeepsTheWindowOpen) {
    show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClicks(window->Edit1, QStringLiteral("Sporthal"));
    DialogScript script;
    script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                     platform::BoxButton::Yes);
    script.expectInfo(QStringLiteral("U dient een bouwtype op te geven"));
    QTest::keyClick(window->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), window->ComboBox1);
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("Sporthal"));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(projectRows(QStringLiteral("Sporthal")), 0);

    // Filled in, Ja stores the new project and closes.
    fillValid(QStringLiteral("Sporthal"));
    script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                     platform::BoxButton::Yes);
    window->close();
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(projectRows(QStringLiteral("Sporthal")), 1);
}

TEST_F(ProjectInfoTest, SavingWithATemplateRemembersIt) {
    show();
    DialogScript script;
    script.expectInfo(QStringLiteral("er zijn nog geen projectonderleggers aangemaakt"));
    window->opslaan_met_onderlegger_menubutton->click();
    window->hide();

    testDb.db().execute(QStringLiteral(
        "insert into projectonderleggers (contractor_id, naam) values "
        "('DEMO000001', 'Woningen & co'), ('DEMO000001', 'School'), ('ANDER00001', 'Kantoor')"));
    show();
    show(); // a second activation lists each template once
    ASSERT_EQ(window->onderleggermenu->actions().size(), 2);
    ASSERT_EQ(window->Projectgegevensopslaanmetprojectonderlegger1->actions().size(), 2);
    QAction* woningen = nullptr;
    for (QAction* item : window->onderleggermenu->actions())
        if (item->toolTip() == QStringLiteral("Woningen & co"))
            woningen = item;
    ASSERT_NE(woningen, nullptr);
    EXPECT_EQ(woningen->text(), QStringLiteral("Woningen && co"));

    fillValid();
    woningen->trigger();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(window->gekozen_onderlegger, QStringLiteral("Woningen & co"));
    // The next activation forgets it.
    window->show();
    EXPECT_TRUE(window->gekozen_onderlegger.isEmpty());
}

TEST_F(ProjectInfoTest, AFailedFirstSaveLeavesNoProjectRow) {
    onSave = [] {
        throw platform::DatabaseError(QStringLiteral("verbinding verbroken"), 2013, {});
    };
    show();
    fillValid();
    EXPECT_THROW(window->menubutton_opslaanClick(), platform::DatabaseError);
    EXPECT_TRUE(session.open_project_keyno.isEmpty());
    EXPECT_EQ(projectRows(QStringLiteral("Nieuwbouw 24 woningen")), 0);
    EXPECT_TRUE(window->isVisible());
    // Saved again once the trouble is over.
    onSave = nullptr;
    window->menubutton_opslaan->click();
    EXPECT_EQ(projectRows(QStringLiteral("Nieuwbouw 24 woningen")), 1);
}

// The project store's save as the main window runs it, on `db`: the
// versions it checks and the one its unconfirmed save would have made go
// through the session.
void saveAsTheMainWindow(Database& db, core::Session& session, const Tf_projectinfo& window,
                         const QString& grids) {
    project::ProjectStore projects(db, session.login_contractor_id, session.login_contractor_keyno);
    project::ProjectSave save;
    save.projectKeyno = session.open_project_keyno;
    save.info = window.gegevens();
    save.grids = grids;
    save.version = session.open_project_version;
    save.unconfirmedVersion = session.open_project_unconfirmed_version;
    try {
        session.open_project_version = projects.save(std::move(save));
    } catch (const project::ProjectSaveUnconfirmed& unconfirmed) {
        session.open_project_unconfirmed_version = unconfirmed.version();
        throw;
    }
    session.open_project_unconfirmed_version.reset();
}

// The first save of a new project is stored, and its reply lost and not
// found out: the user is told that it is not known whether it was stored.
// The project's row stays with what that save stored; the next save finds it
// as this user's own and stores over it, in the same row.
TEST_F(ProjectInfoTest, ANewProjectWhoseFirstSaveHasAnUnknownOutcomeStaysForTheNextSave) {
    using testsupport::DropReplyProxy;
    DropReplyProxy proxy(testDb.settings(), QStringLiteral("^COMMIT"),
                         DropReplyProxy::Drop::AfterThenDown);
    Database userConnection(proxy.settings());
    onSave = [&] {
        saveAsTheMainWindow(userConnection, session, *window,
                            QStringLiteral("grids %1").arg(saves));
    };
    show();
    fillValid();
    try {
        window->menubutton_opslaanClick();
        ADD_FAILURE() << "a save whose outcome could not be found out was told done";
    } catch (const platform::DatabaseError& e) {
        EXPECT_TRUE(e.outcomeUnknown());
        EXPECT_TRUE(e.message().contains(QStringLiteral("niet bekend")))
            << e.message().toStdString();
    }
    EXPECT_TRUE(session.open_project_keyno.isEmpty());
    EXPECT_TRUE(window->isVisible());
    Query row(testDb.db());
    row << QStringLiteral("select project_keyno, grids, projectno from plivtor_projects where "
                          "project_name='Nieuwbouw 24 woningen'");
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.field(QStringLiteral("grids")), QStringLiteral("grids 1"));
    const QString keyno = row.field(QStringLiteral("project_keyno"));

    proxy.up();
    window->Edit2->setText(QStringLiteral("P-2024-02"));
    DialogScript script;
    EXPECT_TRUE(window->menubutton_opslaanClick());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(session.open_project_keyno, keyno);
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.field(QStringLiteral("grids")), QStringLiteral("grids 2"));
    EXPECT_EQ(row.field(QStringLiteral("projectno")), QStringLiteral("P-2024-02"));
}

// The first save failed and nothing was stored, and the row could not be
// removed either: the next save goes on with it instead of finding the
// user's own new project's name taken.
TEST_F(ProjectInfoTest, ANewProjectsRowThatCouldNotBeRemovedIsTheNextSavesOwn) {
    using testsupport::DropReplyProxy;
    DropReplyProxy proxy(testDb.settings(), QStringLiteral("^DELETE `plivtor_projects`"),
                         DropReplyProxy::Drop::Before);
    Database userConnection(proxy.settings());
    makeWindow(userConnection);
    onSave = [] {
        throw platform::DatabaseError(QStringLiteral("verbinding verbroken"), 2013, {});
    };
    show();
    fillValid();
    EXPECT_THROW(window->menubutton_opslaanClick(), platform::DatabaseError);
    EXPECT_EQ(projectRows(QStringLiteral("Nieuwbouw 24 woningen")), 1);

    onSave = [&] {
        saveAsTheMainWindow(userConnection, session, *window, QStringLiteral("grids"));
    };
    DialogScript script;
    EXPECT_TRUE(window->menubutton_opslaanClick());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(projectRows(QStringLiteral("Nieuwbouw 24 woningen")), 1);
    Query row(testDb.db());
    row << QStringLiteral("select grids from plivtor_projects where project_keyno=") +
               Database::quote(session.open_project_keyno);
    row.open();
    EXPECT_EQ(row.field(QStringLiteral("grids")), QStringLiteral("grids"));
}

TEST_F(ProjectInfoTest, ClearingAndClosingAProject) {
    show();
    fillValid();
    DialogScript script;
    addDate(script, QStringLiteral("aanwijzing"), QDate(2024, 3, 12));
    window->maak_velden_leeg();
    EXPECT_TRUE(window->Edit1->text().isEmpty());
    EXPECT_TRUE(window->Edit9->text().isEmpty());
    EXPECT_FALSE(window->Edit9->isReadOnly());
    EXPECT_EQ(window->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(window->DateTimePicker15->date(), kToday.addDays(20));
    EXPECT_EQ(window->DateTimePicker16->date(), kToday.addDays(24));
    // The received date and the planning rows stay.
    EXPECT_EQ(window->DateTimePicker14->date(), kToday);
    EXPECT_EQ(window->datumlabels.size(), 1);

    window->sluit_project();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Projectinformatie: nieuw project"));
    EXPECT_TRUE(window->datumlabels.isEmpty());
    EXPECT_EQ(window->projectdata.rowCount(), 3);
    EXPECT_TRUE(window->projectdata.cell(0, 0).isEmpty());

    // A new project after it starts from the defaults.
    window->hide();
    show();
    EXPECT_EQ(window->projectdata.cell(0, 0), QStringLiteral("datum binnenkomst"));
    EXPECT_EQ(window->DateTimePicker16->date(), QDate(2024, 4, 1));
}

// Types `text` where a click on `field` puts the cursor, as a user does, and
// leaves the field with Tab.
void typeOver(QWidget* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// Minimised and restored, a new project's window keeps the number and the
// dates typed over its defaults and the planning date added; it has not been
// opened again, so Escape still asks before they go.
TEST_F(ProjectInfoTest, ARestoreFromTheTaskBarKeepsWhatANewProjectHolds) {
    show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    typeOver(window->Edit2, QStringLiteral("P-31"));
    typeOver(window->DateTimePicker14, QStringLiteral("4-3-2024"));
    typeOver(window->DateTimePicker15, QStringLiteral("29-3-2024"));
    typeOver(window->DateTimePicker16, QStringLiteral("3-4-2024"));
    DialogScript script;
    addDate(script, QStringLiteral("aanwijzing"), QDate(2024, 3, 12));
    window->Edit2->setFocus();

    ASSERT_TRUE(testsupport::restoreFromTaskBar(*window));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto expectAsTyped = [this] {
        EXPECT_EQ(window->Edit2->text(), QStringLiteral("P-31"));
        EXPECT_EQ(window->DateTimePicker14->date(), QDate(2024, 3, 4));
        EXPECT_EQ(window->DateTimePicker15->date(), QDate(2024, 3, 29));
        EXPECT_EQ(window->DateTimePicker16->date(), QDate(2024, 4, 3));
        ASSERT_EQ(window->datumlabels.size(), 1);
        EXPECT_EQ(window->datumlabels[0]->text(), QStringLiteral("aanwijzing"));
        EXPECT_EQ(window->projectdata.rowCount(), 4);
        EXPECT_EQ(window->projectdata.cell(1, 0), formatShortDate(QDate(2024, 3, 4)));
    };
    expectAsTyped();

    script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                     platform::BoxButton::Cancel);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->isVisible());
    expectAsTyped();
}

// Minimised and restored, an open project's window still holds the client
// typed over the stored one as a change: Escape asks, Nee puts the stored
// client back, and the project's next save does not store the typed one.
TEST_F(ProjectInfoTest, ARestoreFromTheTaskBarLeavesAnOpenProjectsChangeUnconfirmed) {
    const QString keyno = openStoredProject();
    session.open_project_version = project::ProjectStore(testDb.db(), session.login_contractor_id,
                                                         session.login_contractor_keyno)
                                       .version(keyno)
                                       .value_or(QString());
    show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    typeOver(window->Edit10, QStringLiteral("Gemeente Delft"));

    ASSERT_TRUE(testsupport::restoreFromTaskBar(*window));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->Edit10->text(), QStringLiteral("Gemeente Delft"));

    DialogScript script;
    script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                     platform::BoxButton::No);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Edit10->text(), QStringLiteral("Gemeente Den Haag"));

    // Project > Opslaan afterwards.
    saveAsTheMainWindow(testDb.db(), session, *window, QStringLiteral("grids"));
    Query row(testDb.db());
    row << QStringLiteral("select client from plivtor_projects where project_keyno=") +
               Database::quote(keyno);
    row.open();
    EXPECT_EQ(row.field(QStringLiteral("client")), QStringLiteral("Gemeente Den Haag"));
}

// A new project's window, shown while no project is open, closed with Nee
// by any way out: what was typed goes, and shown again the window is as it
// was first opened (the user's contact data, the default dates), with
// nothing to ask about.
TEST_F(ProjectInfoTest, NeeOnANewProjectPutsBackWhatTheWindowShowedWhenOpened) {
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.name);
        makeWindow(testDb.db());
        session.open_project_keyno.clear();
        window->Edit3->setText(QStringLiteral("Jan Jansen"));
        window->Edit6->setText(QStringLiteral("jan@bouw.nl"));
        show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Sporthal"));
        ASSERT_EQ(window->Edit1->text(), QStringLiteral("Sporthal"));
        typeOver(window->Edit3, QStringLiteral("Piet Pietersen"));
        typeOver(window->DateTimePicker15, QStringLiteral("29-3-2024"));
        DialogScript script;
        addDate(script, QStringLiteral("aanwijzing"), QDate(2024, 3, 12));
        window->Edit2->setFocus();

        script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                         platform::BoxButton::No);
        way.take(*window);
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), 2);
        ASSERT_FALSE(menus.empty());
        EXPECT_FALSE(menus.back());

        show(); // Projectgegevens > Projectinformatie
        EXPECT_TRUE(window->Edit1->text().isEmpty());
        EXPECT_EQ(window->Edit3->text(), QStringLiteral("Jan Jansen"));
        EXPECT_EQ(window->DateTimePicker15->date(), QDate(2024, 3, 27));
        EXPECT_TRUE(window->datumlabels.isEmpty());
        EXPECT_EQ(window->projectdata.rowCount(), 3);
        window->menubutton_scherm_sluiten->click(); // a question fails the test
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(saves, 0);
    }
}

} // namespace
