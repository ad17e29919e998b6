#include "../requests/RequestFixture.h"
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "GridInvariants.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "app/MainMenu.h"
#include "app/RequestMailCommands.h"
#include "comparison/sheet/ComparisonRow.h"
#include "platform/Dates.h"
#include "platform/Rtf.h"
#include "project/AttachmentMarking.h"
#include "requests/GridDoubleClick.h"
#include "requests/RequestTemplates.h"
#include "requests/RequestText.h"
#include "requests/u_aanvraag.h"
#include "requests/u_aanvraag_maken.h"
#include "requests/u_aanvraag_wijzigen.h"
#include "requests/u_offertescherm.h"
#include "requests/u_onderlegger.h"
#include "requests/u_verzendgegevens.h"
#include "requests/u_zelmaktiviteitenscherm.h"
#include "widgets/DateField.h"
#include "widgets/ImageList.h"
#include "widgets/uFrameRTFEditor.h"
#include "widgets/u_naam.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using namespace requeststest;

namespace {

// Turns plain text into RTF by way of a text document; the tests write their templates in this
// form.
QString editorRtf(const QString& plain) {
    QTextDocument document;
    document.setPlainText(plain);
    return platform::writeRtf(document);
}

// The commands over a stand-in main window whose open project has the
// request fixture's rows, with a real menu.
struct Commands {
    // The order of the members matters: main takes the path of home and the settings of db, menu
    // takes window and images, and commands is handed menu, main, marking and window. Each has to
    // stand below what it uses, which also makes it go before them at the end.
    QTemporaryDir home;
    testsupport::TestDatabase db;
    FakeMainWindow main{home.path(), db.settings()};
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu{window, images};
    project::AttachmentMarking marking{main.project().tabgrids};
    requests::GridDoubleClick doubleClick;
    app::RequestMailCommands commands{menu, main, marking, &window};
    RequestProject p{main.project().tabgrids, {QStringLiteral("a@x.nl"), QStringLiteral("b@x.nl")}};

    Commands() {
        // The commands need an open project, hence the key. Notices of the marking go to a
        // callback that drops them, so no script has to answer them.
        main.session().open_project_keyno = QStringLiteral("5");
        marking.setInform([](const QString&) {});
        commands.connectGrids(doubleClick);
    }
    project::ProjectGrids& grids() { return main.project().tabgrids; }
    platform::StringGrid& current() { return *grids().get_tempgrid(); }
    // The tests write their templates here and the commands read them back, so this has to be the
    // folder that the commands use under home.
    QString templatesFolder() const {
        return QDir(home.path()).filePath(QStringLiteral("onderleggers"));
    }
};

// Enters the same quote twice, then a "niet" for another subcontractor, then tries a row that is
// refused. The second round has to overwrite what the first one stored instead of adding to it.
TEST(RequestMailCommands, AReceivedQuoteJoinsTheComparisonOnce) {
    Commands c;
    c.main.projectInformation.contact_name = QStringLiteral("Jan Calc");
    // The current row is the e-mail, not the subcontractor: the command has to find the
    // subcontractor it belongs to, and the quote is checked on that row, subs[0], below.
    c.current().setCurrentCell(3, c.p.mails[0]);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        DialogScript script;
        script.expectDialog<requests::Tf_offertescherm>([round](requests::Tf_offertescherm& w) {
            EXPECT_EQ(w.Edit1->text(), QStringLiteral("metselwerk"));
            EXPECT_EQ(w.Edit2->text(), QStringLiteral("Bouwer 1"));
            EXPECT_TRUE(w.RadioButton1->isChecked());
            EXPECT_TRUE(w.Invoerenenvergelijken1->isEnabled());
            if (round == 0) {
                // The day after tomorrow is refused, the window stays.
                w.DateTimePicker1->setDate(QDate::currentDate().addDays(2));
                w.Invoeren1->trigger();
                EXPECT_TRUE(w.isVisible());
                // Tomorrow is still accepted: today plus 2 days is refused, today plus 1 is not.
                w.DateTimePicker1->setDate(QDate::currentDate().addDays(1));
            }
            w.Invoeren1->trigger();
        });
        // Only the first round tries a date that is too late; the second one enters the date with
        // which the screen opens, so it raises no box.
        if (round == 0)
            script.expectInfo(QStringLiteral("De ingevoerde datum is in de toekomst\ndit is niet "
                                             "toegestaan"));
        c.menu.Offerteinvoeren1->trigger();
        EXPECT_TRUE(script.finished());
    }
    const platform::StringGrid& mirror = c.main.project().mirror;
    ASSERT_EQ(mirror.rowCount(), 1);
    EXPECT_EQ(mirror.cell(comparison::row::Code, 0), QStringLiteral("21.11.00"));
    // The entry is closed by a comma. After two rounds it still has to read "e1,", not "e1,e1,".
    EXPECT_EQ(mirror.cell(comparison::row::Pending, 0), QStringLiteral("e1,"));
    for (const platform::StringGrid* g : c.grids().grids())
        EXPECT_EQ(g->cell(ColQuote, c.p.subs[0]), QStringLiteral("wel"));
    EXPECT_EQ(c.main.frozen, 0);

    // "niet" on the other subcontractor: no comparison entry.
    c.current().setCurrentCell(3, c.p.subs[1]);
    DialogScript script;
    script.expectDialog<requests::Tf_offertescherm>([](requests::Tf_offertescherm& w) {
        w.RadioButton2->setChecked(true);
        // Choosing "niet" has to switch off the command that also compares, as there is no quote
        // to compare.
        EXPECT_FALSE(w.Invoerenenvergelijken1->isEnabled());
        w.Invoeren1->trigger();
    });
    c.menu.Offerteinvoeren1->trigger();
    EXPECT_EQ(c.current().cell(ColQuote, c.p.subs[1]), QStringLiteral("niet"));
    EXPECT_EQ(c.main.project().mirror.cell(comparison::row::Pending, 0), QStringLiteral("e1,"));

    // Unlike the e-mail row above, this row does not lead to one subcontractor, so a message comes
    // and the quote screen does not open.
    c.current().setCurrentCell(3, c.p.wp);
    DialogScript refused;
    refused.expectInfo(QStringLiteral("dit is geen onderaannemersregel"));
    c.menu.Offerteinvoeren1->trigger();
    EXPECT_EQ(c.main.frozen, 0);
}

// A date typed into the quote screen and entered at once from its toolbar or
// menu: a date that does not exist is told, the screen stays and nothing is
// entered; a date that exists is the date entered, never today instead.
TEST(RequestMailCommands, AQuoteIsEnteredWithTheDateTypedOrNotAtAll) {
    // Three days back, so that a screen that fell back on today's date would store something else
    // and fail the check.
    const QString past = platform::formatShortDate(QDate::currentDate().addDays(-3));
    // The refused date has the right shape but names a day that no year has, so it can only be
    // caught by checking the date itself. The way picks the action below: "knop" the enter button,
    // "menu" the menu item, anything else the compare button.
    const struct {
        const char* way;
        const char* typed; // empty: the typed past date
        bool refused;
    } cases[] = {
        {"knop", "31-02-2027", true},
        {"menu", "31-02-2027", true},
        {"vergelijken", "31-02-2027", true},
        {"knop", "", false},
        {"menu", "", false},
    };
    for (const auto& t : cases) {
        // Each case gets a new project, so that a quote entered by an earlier case cannot fill the
        // cells that a refusal has to leave empty.
        Commands c;
        const QString typed = *t.typed ? QString::fromUtf8(t.typed) : past;
        SCOPED_TRACE((QString::fromUtf8(t.way) + u' ' + typed).toStdString());
        c.current().setCurrentCell(3, c.p.subs[0]);
        DialogScript script;
        script.expectDialog<requests::Tf_offertescherm>([&](requests::Tf_offertescherm& w) {
            // Keys reach the field only once it has the focus, and a widget gets that only in an
            // active window, hence the wait.
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            // The focus comes in as by the Tab key. The keys typed next have to make up the whole
            // date, with nothing left of the date shown before.
            w.DateTimePicker1->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(w.DateTimePicker1, typed);
            const QString way = QString::fromUtf8(t.way);
            QAction* enter = way == QStringLiteral("knop")   ? w.invoerenButton
                             : way == QStringLiteral("menu") ? w.Invoeren1
                                                             : w.vergelijkenButton;
            // The action runs while the field still has the focus, so the typed text has to be
            // taken up now and not only when the user leaves the field.
            enter->trigger();
            EXPECT_EQ(w.isVisible(), t.refused);
            // An accepted date has closed the screen already. After a refusal the script has to
            // close it, or the command would keep waiting for the screen.
            if (t.refused)
                w.Schermsluiten1->trigger();
        });
        // Steps are queued in the order in which they appear: first the screen, then the box that
        // it raises while it is still open.
        if (t.refused)
            script.expectInfo(widgets::DateField::refusal(typed));
        c.menu.Offerteinvoeren1->trigger();
        EXPECT_TRUE(script.finished());
        const platform::StringGrid& g = c.current();
        EXPECT_EQ(g.cell(ColQuote, c.p.subs[0]), t.refused ? QString() : QStringLiteral("wel"));
        // On a subcontractor's row this column holds the date of the quote behind five spaces; on
        // a work package's row the same column holds the code, such as 24.00.00.
        EXPECT_EQ(g.cell(ColWpCode, c.p.subs[0]),
                  t.refused ? QString() : QStringLiteral("     ") + typed);
        EXPECT_EQ(c.main.project().mirror.cell(comparison::row::Pending, 0),
                  t.refused ? QString() : QStringLiteral("e1,"));
    }
}

// A refused date stays in the quote screen for correction: a second press
// of the enter button refuses it again instead of entering the date the
// field had, and the date typed over it is the one entered.
TEST(RequestMailCommands, ARefusedQuoteDateStaysUntilItIsCorrected) {
    const QString wrong = QStringLiteral("31-02-2027");
    const QString past = platform::formatShortDate(QDate::currentDate().addDays(-3));
    Commands c;
    c.current().setCurrentCell(3, c.p.subs[0]);
    DialogScript script;
    script.expectDialog<requests::Tf_offertescherm>([&](requests::Tf_offertescherm& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.DateTimePicker1->setFocus(Qt::TabFocusReason);
        // The keys go to whatever widget has the focus instead of to the field by name. The second
        // time this also shows that the refusals left the focus where the user can type on.
        QTest::keyClicks(QApplication::focusWidget(), wrong);
        for (int press = 0; press < 2; ++press) {
            w.invoerenButton->trigger();
            EXPECT_TRUE(w.isVisible()) << press;
            EXPECT_EQ(w.DateTimePicker1->text(), wrong) << press;
        }
        // Two presses on, the row still has no quote.
        EXPECT_EQ(c.current().cell(ColQuote, c.p.subs[0]), QString());
        // The refused text is selected in the field: what is typed replaces it.
        QTest::keyClicks(QApplication::focusWidget(), past);
        w.invoerenButton->trigger();
    });
    // One box for each of the two presses with the wrong date; the third press, with the corrected
    // one, raises none.
    script.expectInfo(widgets::DateField::refusal(wrong))
        .expectInfo(widgets::DateField::refusal(wrong));
    c.menu.Offerteinvoeren1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(c.current().cell(ColQuote, c.p.subs[0]), QStringLiteral("wel"));
    EXPECT_EQ(c.current().cell(ColWpCode, c.p.subs[0]), QStringLiteral("     ") + past);
}

// Makes four attempts in one opening of the screen: a profession found by its description, the
// same one again by its code, a description without a code, and text that matches nothing. Two of
// them lead to new rows.
TEST(RequestMailCommands, TheWorkPackageScreenAddsFromTheProfessionList) {
    Commands c;
    // Just one of these descriptions contains "kozijn", so the list in the screen narrows to one
    // entry.
    c.db.db().execute(QStringLiteral(
        "insert into murvelin_profession_codes values (\"22.11.00\", \"metselwerk buiten\"), "
        "(\"24.00.00\", \"timmerwerk kozijnen\"), (\"30.10.00\", \"dakbedekking\")"));
    const int rowCount = c.current().rowCount();
    DialogScript script;
    script.expectDialog<requests::Tf_zelmaktiviteitenscherm>(
        [](requests::Tf_zelmaktiviteitenscherm& w) {
            QTest::keyClicks(w.Edit1, QStringLiteral("kozijn"));
            ASSERT_TRUE(w.ListBox1->isVisible());
            ASSERT_EQ(w.ListBox1->count(), 1);
            // Return takes the entry that is left in the list and fills in both its code and its
            // description.
            QTest::keyClick(w.Edit1, Qt::Key_Return);
            EXPECT_EQ(w.Edit2->text(), QStringLiteral("24.00.00"));
            EXPECT_EQ(w.Edit3->text(), QStringLiteral("timmerwerk kozijnen"));
            // These two choices lead to the marks checked at the end: on the new row the second
            // grid, grid(1), gets AllOfTab and Marked, while column 19 of the first grid stays
            // empty.
            w.CheckBox1->setChecked(true);
            w.ComboBox5->setCurrentIndex(1);
            w.menubutton_opslaan->trigger();
            // Saving empties the fields and leaves the screen open for the next work package.
            EXPECT_EQ(w.Edit2->text(), QString());
            // The same again is refused.
            QTest::keyClicks(w.Edit1, QStringLiteral("24.00"));
            // This time the search text is the first part of the code, which finds the entry as
            // well.
            QTest::keyClick(w.Edit1, Qt::Key_Return);
            w.menubutton_opslaan->trigger();
            // A description typed without a code.
            w.veld_leegmaken_buttonClick();
            // The fields were emptied first. Otherwise the code of the refused entry could go
            // along with this description, and the row is expected to have none.
            w.Edit3->setText(QStringLiteral("eigen post"));
            w.menubutton_opslaan->trigger();
            // Text that matches nothing.
            QTest::keyClicks(w.Edit1, QStringLiteral("q"));
            // Text that is not part of any code or description is told and wiped from the field.
            EXPECT_EQ(w.Edit1->text(), QString());
            w.reject();
        });
    // Two boxes for four attempts: the double entry and the unmatched text. The work package
    // without a code is accepted silently.
    script.expectInfo(QStringLiteral("deze kode is al aanwezig"))
        .expectInfo(QStringLiteral("\" q\" is geen (gedeeltelijke) toegestane code of "
                                   "omschrijving"));
    c.menu.Aktiviteittoevoegen1->trigger();
    EXPECT_TRUE(script.finished());
    const platform::StringGrid& g = c.grids().first();
    int timmer = -1;
    int eigen = -1;
    // The list ends at the first row without a name. A row that is not found leaves its number at
    // -1, and the asserts below stop the test before that is used as a row.
    for (int row = FirstDataRow; !g.cell(ColName, row).isEmpty(); ++row) {
        if (g.cell(ColName, row) == QStringLiteral("timmerwerk kozijnen"))
            timmer = row;
        if (g.cell(ColName, row) == QStringLiteral("eigen post"))
            eigen = row;
    }
    ASSERT_GT(timmer, 0);
    ASSERT_GT(eigen, 0);
    EXPECT_EQ(g.cell(ColWpCode, timmer), QStringLiteral("24.00.00"));
    EXPECT_EQ(g.cell(ColWpCode, eigen), QString());
    EXPECT_EQ(c.grids().grid(1).cell(ColAttachments, timmer), AllOfTab);
    EXPECT_EQ(c.grids().grid(1).cell(19, timmer), Marked);
    EXPECT_EQ(g.cell(19, timmer), QString());
    // The two accepted work packages together take four rows; the refused attempts add none.
    EXPECT_EQ(g.rowCount(), rowCount + 4);
    EXPECT_TRUE(testsupport::gridsAreConsistent(c.grids()));
}

// Saves once without touching anything and once with a new description; the main window's count of
// saves tells the two apart.
TEST(RequestMailCommands, ChangingAWorkPackageSavesOnlyAChange) {
    Commands c;
    c.current().setCurrentCell(3, c.p.wp);
    DialogScript unchanged;
    unchanged.expectDialog<requests::Tf_zelmaktiviteitenscherm>(
        [](requests::Tf_zelmaktiviteitenscherm& w) {
            // The search field is for adding only. When a row is changed the screen opens with the
            // description that it has now.
            EXPECT_FALSE(w.Edit1->isVisible());
            EXPECT_EQ(w.Edit3->text(), QStringLiteral("metselwerk"));
            w.menubutton_opslaan->trigger();
        });
    c.menu.Aktiviteitwijzigen1->trigger();
    EXPECT_EQ(c.main.saves, 0);

    DialogScript changed;
    changed
        .expectDialog<requests::Tf_zelmaktiviteitenscherm>(
            [](requests::Tf_zelmaktiviteitenscherm& w) {
                w.Edit3->setText(QStringLiteral("timmerwerk"));
                w.menubutton_opslaan->trigger(); // taken by the other work package
                w.Edit3->setText(QStringLiteral("metsel- en voegwerk"));
                w.menubutton_opslaan->trigger();
            })
        .expectInfo(QStringLiteral("deze omschrijving is al aanwezig"));
    // The command was pressed twice in the window but only one save may follow, as the first
    // description was refused.
    c.menu.Aktiviteitwijzigen1->trigger();
    EXPECT_EQ(c.main.saves, 1);
    for (const platform::StringGrid* g : c.grids().grids())
        EXPECT_EQ(g->cell(ColName, c.p.wp), QStringLiteral("metsel- en voegwerk"));
}

TEST(RequestMailCommands, TheAddresseeWindowWritesEveryGrid) {
    Commands c;
    // The quote command goes from an e-mail row to its subcontractor; this command does not and
    // refuses the row.
    c.current().setCurrentCell(3, c.p.mails[0]);
    DialogScript refused;
    refused.expectInfo(QStringLiteral("dit is geen onderaannemers regel"));
    c.menu.Verzendgegevenswijzigen1->trigger();

    c.current().setCurrentCell(3, c.p.subs[1]);
    DialogScript script;
    script.expectDialog<requests::Tf_verzendgegevens>([](requests::Tf_verzendgegevens& w) {
        EXPECT_EQ(w.Edit1->text(), QStringLiteral("Bouwer 2"));
        EXPECT_EQ(w.Edit3->text(), QStringLiteral("b@x.nl"));
        w.Edit3->setText(QStringLiteral("inkoop@bouwer.nl"));
        w.Gegevensinvoeren1->trigger();
    });
    c.menu.Verzendgegevenswijzigen1->trigger();
    // Name, 0123 and e-mail address share one cell, each closed by a "#". Only the address was
    // typed over, so the other two parts have to come back unchanged.
    for (const platform::StringGrid* g : c.grids().grids())
        EXPECT_EQ(g->cell(ColAddressee, c.p.subs[1]),
                  QStringLiteral("Bouwer 2#0123#inkoop@bouwer.nl#"));
}

TEST(RequestMailCommands, TemplateSubmenusAddAndMarkSent) {
    Commands c;
    const requests::RequestTemplates templates(c.templatesFolder());
    templates.write(QStringLiteral("Kort"),
                    editorRtf(QStringLiteral("Beste, prijs voor [aktiviteit] van [project_naam]. "
                                             "Architect: [architect].")));
    // The submenu shows these names in this order, so kort.txt is action 1. The template was
    // written as "Kort" and its text is still found under this name.
    c.main.withoutAttachments = {QStringLiteral("  ?"), QStringLiteral("kort.txt")};
    c.main.projectInformation.project_name = QStringLiteral("Nieuwbouw");
    // Builds the submenu from the list, so it has to come after the list is set and before an
    // action is taken from it.
    c.commands.maak_onderleggermenu();
    ASSERT_EQ(c.menu.Emailtoevoegenzonderbijlagen1->actions().size(), 2);
    QAction* add = c.menu.Emailtoevoegenzonderbijlagen1->actions().at(1);
    EXPECT_EQ(add->text(), QStringLiteral("kort.txt"));

    c.current().setCurrentCell(3, c.p.subs[0]);
    // With the marks of both e-mails gone, the commands below work from the current row instead of
    // from a selection.
    for (const platform::StringGrid* g : c.grids().grids())
        const_cast<platform::StringGrid*>(g)->setCell(ColSelect, c.p.mails[0], QString());
    for (platform::StringGrid* g : c.grids().grids())
        g->setCell(ColSelect, c.p.mails[1], QString());
    add->trigger();
    // The subcontractor already has an e-mail on the row below it, so the added one comes two rows
    // down.
    const int added = c.p.subs[0] + 2;
    EXPECT_EQ(c.current().cell(ColCode, added), QStringLiteral("aloe1"));

    // Marked sent by hand: the text is the template filled as the request
    // view fills it, an empty value left empty.
    c.current().setCurrentCell(3, added);
    c.menu.Emailmarkerenalsverzonden1->trigger();
    for (const platform::StringGrid* g : c.grids().grids()) {
        // Marking as sent changes the third letter of the code from o to v: "aloe1" becomes
        // "alve1". The rest stays, so the row keeps its number 1.
        EXPECT_EQ(g->cell(ColCode, added), QStringLiteral("alve1"));
        EXPECT_EQ(g->cell(ColMailText, added),
                  QStringLiteral("Beste, prijs voor metselwerk van Nieuwbouw. Architect: ."));
    }
    // A sent row is shown read only; its text cannot be typed over.
    DialogScript script;
    // The title takes the name of the template and that of the subcontractor from the row.
    script.expectDialog<requests::Tf_aanvraag_tonen>([](requests::Tf_aanvraag_tonen& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("verzonden aanvraag \"kort.txt\" naar Bouwer 1"));
        QTest::keyClicks(w.RichEdit1, QStringLiteral("xyz"));
        EXPECT_FALSE(w.RichEdit1->toPlainText().contains(QStringLiteral("xyz")));
        w.reject();
    });
    c.commands.showSentRequest(added);
    EXPECT_TRUE(script.finished());
}

// The view of a sent request takes no text, but the keys that move, select
// and copy work in it as in any text.
TEST(RequestMailCommands, TheSentRequestMovesSelectsAndCopiesByKeyAndTakesNoText) {
    Commands c;
    const int row = c.p.mails[0];
    for (platform::StringGrid* g : c.grids().grids())
        g->setCell(ColMailText, row, QStringLiteral("Beste, graag een prijs."));
    // Made here without the command, so that show() returns at once and the test itself can send
    // the keys.
    requests::Tf_aanvraag_tonen w(c.grids(), row, c.main);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.RichEdit1->setFocus();
    const QString text = w.RichEdit1->toPlainText();
    ASSERT_TRUE(text.contains(QStringLiteral("graag een prijs"))) << text.toStdString();
    // Emptied first, so that the text found on it afterwards can only come from the copy made
    // here.
    QGuiApplication::clipboard()->clear();
    // Ctrl+End moves to the end, Ctrl+Shift+Home selects back to the start and Ctrl+C copies, so
    // the clipboard has to hold the whole text. If one of the three does nothing, the texts
    // differ.
    QTest::keyClick(w.RichEdit1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.RichEdit1, Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(w.RichEdit1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    // The whole text is still selected, so a single key that got through would replace all of it.
    QTest::keyClicks(w.RichEdit1, QStringLiteral("xyz"));
    // The euro sign comes as AltGr sends it, with Ctrl and Alt down. A view that let each key with
    // Ctrl pass for the sake of copying would take it in as text.
    QTest::sendKeyEvent(QTest::Click, w.RichEdit1, Qt::Key_E, QStringLiteral("\u20ac"),
                        Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(w.RichEdit1, Qt::Key_Delete);
    EXPECT_EQ(w.RichEdit1->toPlainText(), text);
}

TEST(RequestMailCommands, TheRequestViewFillsTheRowsTemplate) {
    Commands c;
    const requests::RequestTemplates templates(c.templatesFolder());
    templates.write(QStringLiteral("Offerte"),
                    editorRtf(QStringLiteral("[aktiviteit] voor [project_naam] ([architect])\n"
                                             "[bijlagen]")));
    // The name itself contains a placeholder. It has to appear once, as it stands: a filling that
    // went over its own result again would replace it a second time.
    c.main.projectInformation.project_name = QStringLiteral("[project_naam] B.V.");
    DialogScript script;
    script.expectDialog<requests::Tf_aanvraag>([](requests::Tf_aanvraag& w) {
        EXPECT_FALSE(w.Onderleggeropslaan1->isVisible());
        // "[bijlagen]" becomes a list by kind, with "plattegrond 0" under bestek and "gevels 1"
        // under tekeningen. The architect has no value, which leaves the empty brackets.
        EXPECT_EQ(w.editor->toPlainText(),
                  QStringLiteral("metselwerk voor [project_naam] B.V. ()\n   -bestek: \n"
                                 "         plattegrond 0\n   -tekeningen: \n         gevels 1\n"));
        w.reject();
    });
    c.commands.showRequest(c.p.mails[0]);
    EXPECT_TRUE(script.finished());
}

TEST(RequestMailCommands, SelectionSubmenusAndRemovals) {
    Commands c;
    // Starts with no e-mail selected, so that the marks found later come from the submenu.
    for (platform::StringGrid* g : c.grids().grids())
        for (const int row : c.p.mails)
            g->setCell(ColSelect, row, QString());
    // The submenus are filled when the menu is about to open. The test never opens it, so it sends
    // the signal itself.
    emit c.menu.Emails2->aboutToShow();
    QMenu* notSent = c.menu.Nietverzondenemails1;
    ASSERT_EQ(notSent->actions().size(), 4); // all, separator, two activities
    EXPECT_EQ(notSent->actions().at(2)->text(), QStringLiteral("metselwerk"));
    EXPECT_EQ(notSent->actions().at(2)->toolTip(), QStringLiteral("2metselwerk"));
    // The first action selects the e-mails of all activities at once.
    notSent->actions().at(0)->trigger();
    for (const platform::StringGrid* g : c.grids().grids())
        for (const int row : c.p.mails)
            EXPECT_EQ(g->cell(ColSelect, row), Selected);

    // The selected e-mails go.
    c.menu.Emailverwijderen1->trigger();
    // Removing rows moves those below them up, so the row numbers have to be looked up again
    // before subs[0] is used.
    c.p.refreshRows();
    EXPECT_TRUE(c.p.mails.empty());
    c.current().setCurrentCell(3, c.p.subs[0]);
    c.menu.Onderaannemerverwijderen1->trigger();
    c.p.refreshRows();
    EXPECT_EQ(c.p.subs.size(), 1u);
    EXPECT_TRUE(testsupport::gridsAreConsistent(c.grids()));
}

} // namespace

namespace {

using requests::Tf_aanvraag_maken;
using requests::Tf_aanvraag_wijzigen;
using requests::Tf_onderlegger;

// Sets the whole text at once without key events, so the window need not be active. The test on
// closing a window types with real keys instead.
void typeInto(widgets::TfrmRTFEditor& frame, const QString& text) {
    frame.RTFControl->setPlainText(text);
}

TEST(RequestEditorWindows, TheTemplateEditorWritesTheStoredForm) {
    Commands c;
    DialogScript script;
    script.expectDialog<Tf_onderlegger>([](Tf_onderlegger& w) {
        w.Onderleggeropslaan1->trigger(); // nothing typed yet
        typeInto(*w.frame, QStringLiteral("Geachte [aktiviteit],\n[bijlagen]"));
        w.Onderleggeropslaan1->trigger();
        // The name was given without an extension; the window adds ".txt" and goes on with that
        // file.
        EXPECT_EQ(w.huidig_bestand, QStringLiteral("Nieuw sjabloon.txt"));
        w.reject();
    });
    // The first save finds no text and asks for no name; only the second one gets as far as the
    // name window.
    script.expectInfo(QStringLiteral("U heeft nog geen tekst ingevoerd"))
        .expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& naam) {
            // The name window serves two purposes: its Tag is 0 when a template is named, as here,
            // and 1 when the request of a row is named.
            EXPECT_EQ(naam.Tag, 0);
            naam.Edit1->setText(QStringLiteral("Nieuw sjabloon"));
            naam.onderlegger_opslaan_menubuttonClick();
        });
    c.menu.Onderleggers1->trigger();
    EXPECT_TRUE(script.finished());
    QFile file(QDir(c.templatesFolder()).filePath(QStringLiteral("Nieuw sjabloon.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file starts with the same "f1`" as the text cell of a changed e-mail in the next test.
    EXPECT_TRUE(file.readAll().startsWith("f1`"));
    // The main window read its lists again: after the save and at the close.
    EXPECT_EQ(c.main.templateReads, 2);
    const requests::RequestTemplates templates(c.templatesFolder());
    QTextDocument document;
    // Read back under a name in small letters, although the file was saved with a capital: the
    // case of the name must not matter. Loading has to give the typed text again, line break and
    // placeholder included.
    requests::loadRequestText(document, templates.readRaw(QStringLiteral("nieuw sjabloon.txt")));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Geachte [aktiviteit],\n[bijlagen]"));
}

TEST(RequestEditorWindows, AChangedTextMustKeepTheAttachmentsPlaceholder) {
    Commands c;
    const requests::RequestTemplates templates(c.templatesFolder());
    templates.write(QStringLiteral("Offerte"), editorRtf(QStringLiteral("Tekst [bijlagen]")));
    c.current().setCurrentCell(3, c.p.mails[0]);
    // Without selected rows the command takes the e-mail of the current row.
    for (platform::StringGrid* g : c.grids().grids())
        for (const int row : c.p.mails)
            g->setCell(ColSelect, row, QString());
    DialogScript script;
    script.expectDialog<Tf_aanvraag_wijzigen>([](Tf_aanvraag_wijzigen& w) {
        EXPECT_EQ(w.windowTitle(),
                  QStringLiteral("aanvraag \"offerte.txt\" naar Bouwer 1 wijzigen"));
        EXPECT_EQ(w.frame->plainText(), QStringLiteral("Tekst [bijlagen]"));
        // The first text lacks the placeholder and is refused with the window left open; the
        // second has it, is entered and closes the window.
        typeInto(*w.frame, QStringLiteral("Andere tekst"));
        w.Gewijzigdetekstinvoeren1->trigger();
        typeInto(*w.frame, QStringLiteral("Andere tekst [bijlagen]"));
        w.Gewijzigdetekstinvoeren1->trigger();
    });
    script.expectInfo(
        QStringLiteral("in de e-mail moeten bijlagen opgenomen worden\nde tekst dient "
                       "daarom de bladwijzer \"[bijlagen]\" te bevatten"));
    c.menu.Emailwijzigen1->trigger();
    EXPECT_TRUE(script.finished());
    for (const platform::StringGrid* g : c.grids().grids()) {
        // The row keeps the name of its template with "gewijzigde" in front, behind the 15 spaces
        // that set off the names of e-mails.
        EXPECT_EQ(g->cell(ColName, c.p.mails[0]),
                  QString(15, u' ') + QStringLiteral("gewijzigde offerte.txt"));
        EXPECT_TRUE(g->cell(ColMailText, c.p.mails[0]).startsWith(QStringLiteral("f1`")));
    }

    // A sent row cannot be changed; selected rows that are no unsent mails
    // lose their mark.
    c.p.refreshRows();
    for (platform::StringGrid* g : c.grids().grids()) {
        // The v in the code makes this e-mail a sent one. The mark goes on a subcontractor's row,
        // which is no e-mail at all, so that both messages are called for.
        g->setCell(ColCode, c.p.mails[1], QStringLiteral("abve2"));
        g->setCell(ColSelect, c.p.subs[0], Selected);
    }
    c.current().setCurrentCell(3, c.p.mails[1]);
    DialogScript refused;
    // The marks are dealt with first, so their message comes before the one about the current row.
    refused
        .expectInfo(
            QStringLiteral("de selectiemarkering van alle geselecteerde regels die geen nog "
                           "niet verzonde e-mails waren zijn verwijderd"))
        .expectInfo(QStringLiteral("deze e-mail is al verzonden\nU kunt hem niet aanpassen"));
    c.menu.Emailwijzigen1->trigger();
    EXPECT_TRUE(refused.finished());
    EXPECT_EQ(c.current().cell(ColSelect, c.p.subs[0]), QString());
}

TEST(RequestEditorWindows, ARowWithoutTemplateGetsItsOwnText) {
    Commands c;
    const int row = c.p.mails[0];
    // A row without a template is called "  ?", as in the menu list above. Behind the 15 spaces in
    // front of a name that makes 17 spaces and the question mark.
    for (platform::StringGrid* g : c.grids().grids())
        g->setCell(ColName, row, QString(17, u' ') + u'?');
    DialogScript script;
    script.expectDialog<Tf_aanvraag_maken>([](Tf_aanvraag_maken& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("aanvraag naar Bouwer 1 maken"));
        typeInto(*w.frame, QStringLiteral("Eigen aanvraag [bijlagen]"));
        w.Aanvraaginvoeren1->trigger();
    });
    // Entering the text asks for a name as well, because the row has no template to take one from.
    script.expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& naam) {
        EXPECT_EQ(naam.Tag, 1);
        naam.Edit1->setText(QStringLiteral("eigen"));
        naam.onderlegger_opslaan_menubuttonClick();
    });
    c.commands.makeRequest(row);
    EXPECT_TRUE(script.finished());
    for (const platform::StringGrid* g : c.grids().grids()) {
        // The name is stored as typed, without ".txt", since no template file is meant. The
        // question mark is gone, so the row now counts as one with a text.
        EXPECT_EQ(g->cell(ColName, row), QString(15, u' ') + QStringLiteral("eigen"));
        QTextDocument document;
        requests::loadRequestText(document, g->cell(ColMailText, row));
        EXPECT_EQ(document.toPlainText(), QStringLiteral("Eigen aanvraag [bijlagen]"));
    }
}

// A request text typed and then left by the close box is asked about: Ja
// enters it into the row as the window's own command does, Nee leaves the
// row as it was.
TEST(RequestEditorWindows, ATypedRequestTextIsAskedAboutBeforeTheWindowCloses) {
    // Types with real keys, as only typed changes are the subject here. A failed assert leaves
    // just this lambda; the caller still closes the window, so the command does not keep waiting.
    const auto typeKeys = [](QDialog& w, widgets::TfrmRTFEditor& frame, const QString& text) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        frame.RTFControl->setFocus();
        // With all of the text selected, the first key replaces what the window showed.
        frame.RTFControl->selectAll();
        ASSERT_EQ(QApplication::focusWidget(), frame.RTFControl);
        QTest::keyClicks(QApplication::focusWidget(), text);
    };
    Commands c;
    const requests::RequestTemplates templates(c.templatesFolder());
    templates.write(QStringLiteral("Offerte"), editorRtf(QStringLiteral("Tekst [bijlagen]")));
    const int changed = c.p.mails[0];
    c.current().setCurrentCell(3, changed);
    for (platform::StringGrid* g : c.grids().grids())
        for (const int row : c.p.mails)
            g->setCell(ColSelect, row, QString());
    DialogScript script;
    script.expectDialog<Tf_aanvraag_wijzigen>([&](Tf_aanvraag_wijzigen& w) {
        typeKeys(w, *w.frame, QStringLiteral("Nieuw [bijlagen]"));
        w.close();
        // Ja ends the window with result 1, as a text that was entered; Nee, further down, ends it
        // with 0.
        EXPECT_EQ(w.result(), 1);
    });
    script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                     platform::BoxButton::Yes);
    c.menu.Emailwijzigen1->trigger();
    EXPECT_TRUE(script.finished());
    for (const platform::StringGrid* g : c.grids().grids()) {
        EXPECT_EQ(g->cell(ColName, changed),
                  QString(15, u' ') + QStringLiteral("gewijzigde offerte.txt"));
        QTextDocument document;
        requests::loadRequestText(document, g->cell(ColMailText, changed));
        EXPECT_EQ(document.toPlainText(), QStringLiteral("Nieuw [bijlagen]"));
    }

    const int own = c.p.mails[1];
    for (platform::StringGrid* g : c.grids().grids())
        g->setCell(ColName, own, QString(17, u' ') + u'?');
    // Kept to compare with afterwards: after Nee the text cell has to be the same as before,
    // whatever it held.
    const QString ownText = c.current().cell(ColMailText, own);
    script.expectDialog<Tf_aanvraag_maken>([&](Tf_aanvraag_maken& w) {
        // This text has no "[bijlagen]". With Nee nothing is entered, so the missing placeholder
        // must not raise a box either.
        typeKeys(w, *w.frame, QStringLiteral("Eigen aanvraag"));
        w.close();
        EXPECT_EQ(w.result(), 0);
    });
    script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                     platform::BoxButton::No);
    c.commands.makeRequest(own);
    EXPECT_TRUE(script.finished());
    for (const platform::StringGrid* g : c.grids().grids()) {
        EXPECT_EQ(g->cell(ColName, own), QString(17, u' ') + u'?');
        EXPECT_EQ(g->cell(ColMailText, own), ownText);
    }
}

TEST(RequestEditorWindows, TheRequestViewStoresItsTextAsSent) {
    Commands c;
    const requests::RequestTemplates templates(c.templatesFolder());
    templates.write(QStringLiteral("Offerte"), editorRtf(QStringLiteral("Voor [aktiviteit]")));
    const int row = c.p.mails[1];
    // The window is made directly and never shown. Its values come from the row, with no project
    // information and no date, which is enough for "[aktiviteit]".
    requests::Tf_aanvraag w(c.grids(), row, templates,
                            requests::RequestText::values(c.current(), row, {}, QDate()), c.main);
    // Normally this runs when the window becomes active; called by hand, it puts the filled
    // template in the editor.
    w.FormActivate();
    EXPECT_EQ(w.editor->toPlainText(), QStringLiteral("Voor metselwerk"));
    // Spaces alone count as no text: the save is refused and the code below still has the o of an
    // e-mail that was not sent.
    w.editor->setPlainText(QStringLiteral("  "));
    DialogScript script;
    script.expectInfo(QStringLiteral("U heeft nog geen tekst ingevoerd"));
    w.Onderleggeropslaan1Click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(c.current().cell(ColCode, row), QStringLiteral("aboe2"));
    w.editor->setPlainText(QStringLiteral("Voor metselwerk, graag"));
    w.Onderleggeropslaan1Click();
    EXPECT_EQ(w.result(), 1);
    for (const platform::StringGrid* g : c.grids().grids()) {
        // The save also marks the e-mail as sent: "aboe2" has become "abve2".
        EXPECT_EQ(g->cell(ColCode, row), QStringLiteral("abve2"));
        // The text goes into the cell as plain text, without the "f1`" start that a changed
        // request gets.
        EXPECT_EQ(g->cell(ColMailText, row), QStringLiteral("Voor metselwerk, graag"));
    }
}

} // namespace
