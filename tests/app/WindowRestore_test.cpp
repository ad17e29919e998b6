// A window restored from the task bar (or taken along when the main window is
// minimised and restored) has not been opened again: what the user typed and
// chose, the field the cursor was in and the cell of a sheet all stay, and the
// next keys go on where the user left off.
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "Keyboard.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "WindowRestore.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/ContactList.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "addressbook/u_murvelin_staf.h"
#include "app/u_planningsdatum_invoer.h"
#include "comparison/assessment/u_mirrorvragen_invoerscherm.h"
#include "comparison/estimate/u_begrotingzoekscherm.h"
#include "comparison/prices/u_arbeid.h"
#include "comparison/prices/u_oa_hoeveelheid.h"
#include "comparison/prices/u_prijsinschatting.h"
#include "comparison/sheet/ComparisonSheet.h"
#include "comparison/sheet/u_mirror_memo.h"
#include "platform/StringGrid.h"
#include "platform/StringGridView.h"
#include "tender/planning/u_calcplanning.h"
#include "tender/questions/u_vragen_versturen.h"
#include "tender/result/u_aannemers.h"
#include "widgets/UnsavedWork.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using testsupport::DialogScript;
using testsupport::pressKey;
using testsupport::typeKeys;

namespace {

// The line of the comparison sheet the price windows are opened on, and the
// first column of the quote of "A".
constexpr int kLine = 12;
constexpr int kQuoteA = 14;
// The row of the planning chart that holds each day's date.
constexpr int kDateRow = 7;

// What the windows are opened on: the main window's services over a seeded
// database with one coming tender, a comparison sheet with "voegwerk" 10 m2
// under the quote of "A",
// the contact persons of a subcontractor, an estimate and a bid grid.
struct World {
    World() {
        qputenv("VORPLANDO_SHORT_DATE", "d-M-yyyy");
        QFile areaCodes(testsupport::sourcePath(S("src/addressbook/netnummers.dat")));
        EXPECT_TRUE(areaCodes.open(QIODevice::ReadOnly));
        folder.write(S("netnummers.dat"), areaCodes.readAll());
        main = std::make_unique<testsupport::FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = S("DEMO000001");
        main->session().login_contractor_keyno = S("1");
        // A tender three weeks ahead: the planning chart runs that far.
        db.db().execute(S("INSERT INTO cp_data (aannemer_id, project_keyveld, projectno, "
                          "projectnaam, calculator, datum_binnen, datum_aanbesteding, data, "
                          "weekends, geen_werkdagen) VALUES ('DEMO000001', 7, 'P7', 'school', "
                          "'Jan', '2026-3-2', '2026-3-20', '', '', '')"));
        sheet.werkgrid_opbouwen(20);
        sheet.addQuoteGroup(S("e1"), S("A"));
        sheet.werkgrid.setCell(comparison::sheet::ColDescription, kLine, S("voegwerk"));
        sheet.werkgrid.setCell(comparison::sheet::ColQuantity, kLine, S("10"));
        sheet.werkgrid.setCell(comparison::sheet::ColUnit, kLine, S("m2"));
    }

    testsupport::TestDatabase db{testsupport::TestDatabase::Seed::Yes};
    testsupport::ProgramFolder folder;
    std::unique_ptr<testsupport::FakeMainWindow> main;
    comparison::ComparisonSheet sheet;
    addressbook::ContactList contacts;
    platform::StringGrid estimate{8, 10};
    platform::StringGrid bids{8, 4};
};

// A list or grid the user tabs to.
void reach(QWidget* control) {
    control->setFocus(Qt::TabFocusReason);
}

QStringList texts(std::initializer_list<const QLineEdit*> fields) {
    QStringList shown;
    for (const QLineEdit* field : fields)
        shown << field->text();
    return shown;
}

// The format of the first typed character of an editor; none before anything
// is typed.
QTextCharFormat firstTyped(const QTextEdit& editor) {
    if (editor.document()->isEmpty())
        return {};
    QTextCursor first(editor.document());
    first.setPosition(1);
    return first.charFormat();
}

// One window: how it is opened, what the user does before minimising it and
// after restoring it, and what of that work the window must then show.
struct Row {
    const char* window;
    std::function<std::unique_ptr<QDialog>(World&)> open;
    std::function<void(QDialog&)> before;
    std::function<void(QDialog&)> after;
    std::function<QStringList(QDialog&)> shows;
    QStringList expected;
    // Whether Escape then asks "wijzigingen opslaan?" about that work.
    bool asks = false;
};

template <class W>
Row windowRow(const char* window, std::function<std::unique_ptr<W>(World&)> open,
              std::function<void(W&)> before, std::function<void(W&)> after,
              std::function<QStringList(W&)> shows, QStringList expected, bool asks = false) {
    return {window,
            [open](World& world) -> std::unique_ptr<QDialog> { return open(world); },
            [before](QDialog& w) { before(static_cast<W&>(w)); },
            [after](QDialog& w) { after(static_cast<W&>(w)); },
            [shows](QDialog& w) { return shows(static_cast<W&>(w)); },
            std::move(expected),
            asks};
}

std::vector<Row> windows() {
    using namespace addressbook;
    using namespace comparison;
    using namespace tender;
    using app::Tf_planningsdatum_invoer;
    const auto nothing = [](auto&) {
    };
    return {
        windowRow<Tf_oa_hoeveelheid>(
            "oa_hoeveelheid",
            [](World& x) {
                return std::make_unique<Tf_oa_hoeveelheid>(*x.main, x.sheet, kQuoteA, kLine);
            },
            [](auto&) { typeKeys(S("12\nm2\n7")); }, [](auto&) { typeKeys(S("5")); },
            [](Tf_oa_hoeveelheid& w) {
                return texts({w.Edit1, w.Edit2, w.Edit3, w.Edit4});
            },
            {S("12"), S("m2"), S("75"), S("")}),
        windowRow<Tf_arbeid>(
            "afprijsscherm",
            [](World& x) { return std::make_unique<Tf_arbeid>(*x.main, x.sheet, kLine); },
            [](auto&) { typeKeys(S("1,5\n40")); }, [](auto&) { typeKeys(S("5")); },
            [](Tf_arbeid& w) {
                return texts({w.Edit1, w.Edit2, w.Edit3, w.Edit4});
            },
            {S("10"), S("m2"), S("1,5"), S("405")}),
        // Down leaves the unit price for the total, which the user types.
        windowRow<Tf_prijsinschatting>(
            "prijsinschatting",
            [](World& x) {
                return std::make_unique<Tf_prijsinschatting>(*x.main, x.sheet, kQuoteA, kLine, 1);
            },
            [](auto&) {
                pressKey(Qt::Key_Down);
                typeKeys(S("300"));
            },
            [](auto&) { typeKeys(S("0")); },
            [](Tf_prijsinschatting& w) {
                return texts({w.Edit1, w.Edit2});
            },
            {S(""), S("3000")}),
        // The typed text selected, then a font chosen from the list by name.
        windowRow<Tf_mirror_memo>(
            "memo",
            [](World& x) {
                auto w = std::make_unique<Tf_mirror_memo>(*x.main);
                w->memo_kolom = kQuoteA;
                w->targetGrid = &x.sheet.werkgrid;
                w->loadMemo(QString());
                return w;
            },
            [](Tf_mirror_memo& w) {
                QTest::mouseClick(w.RichEdit2->viewport(), Qt::LeftButton);
                typeKeys(S("Let op"));
                pressKey(Qt::Key_A, Qt::ControlModifier);
                reach(w.font_combobox);
                typeKeys(S("Liberation"));
            },
            nothing,
            [](Tf_mirror_memo& w) {
                return QStringList{w.font_combobox->currentText(),
                                   firstTyped(*w.RichEdit2).fontFamilies().toStringList().value(0),
                                   w.RichEdit2->toPlainText()};
            },
            {S("Liberation Mono"), S("Liberation Mono"), S("Let op")}, true),
        // A size chosen before anything is typed is the size of the text.
        windowRow<Tf_planningsdatum_invoer>(
            "gegevens planningsdatum",
            [](World&) {
                auto w = std::make_unique<Tf_planningsdatum_invoer>();
                w->setProjectDates(QDate(2024, 3, 4), QDate(2024, 3, 28), {});
                return w;
            },
            [](Tf_planningsdatum_invoer& w) {
                reach(w.size_combobox);
                pressKey(Qt::Key_Down);
            },
            [](auto&) { typeKeys(S("Oplevering")); },
            [](Tf_planningsdatum_invoer& w) {
                return QStringList{w.size_combobox->currentText(),
                                   QString::number(firstTyped(*w.RichEdit2).fontPointSize()),
                                   w.RichEdit2->toPlainText()};
            },
            {S("11"), S("11"), S("Oplevering")}, true),
        // The user clicks a day of the tender and goes on to the next.
        windowRow<Tf_calcplanning>(
            "planning",
            [](World& x) {
                auto w = std::make_unique<Tf_calcplanning>(*x.main);
                w->vandaag = QDate(2026, 3, 2);
                return w;
            },
            [](Tf_calcplanning& w) {
                const QModelIndex day = w.bladView->model()->index(
                    Tf_calcplanning::kFirstProjectRow, w.dayColumn(QDate(2026, 3, 3)));
                QTest::mouseClick(w.bladView->viewport(), Qt::LeftButton, {},
                                  w.bladView->visualRect(day).center());
                pressKey(Qt::Key_Right);
            },
            [](auto&) { pressKey(Qt::Key_Right); },
            [](Tf_calcplanning& w) {
                return QStringList{w.blad.cell(w.blad.currentCol(), kDateRow)};
            },
            {S("5-3-2026")}),
        windowRow<Tf_murvelin_staf>(
            "personeelslid toevoegen",
            [](World& x) { return std::make_unique<Tf_murvelin_staf>(x.contacts, *x.main); },
            [](auto&) { typeKeys(S("Piet\nuitvoerder")); }, [](auto&) { typeKeys(S("s")); },
            [](Tf_murvelin_staf& w) {
                return texts({w.Edit1, w.Edit2});
            },
            {S("Piet"), S("uitvoerders")}),
        windowRow<Tf_murvelin_oa_toevoegen>(
            "Onderaannemer toevoegen aan database",
            [](World& x) { return std::make_unique<Tf_murvelin_oa_toevoegen>(*x.main); },
            [](Tf_murvelin_oa_toevoegen& w) {
                typeKeys(S("Dak BV"));
                QTest::mouseClick(w.panel->Edit31, Qt::LeftButton);
                typeKeys(S("Kade"));
            },
            [](auto&) { typeKeys(S(" 4")); },
            [](Tf_murvelin_oa_toevoegen& w) {
                return texts({w.panel->Edit1, w.panel->Edit31});
            },
            {S("Dak BV"), S("Kade 4")}, true),
        windowRow<Tf_vragen_versturen>(
            "vragenlijst versturen",
            [](World& x) { return std::make_unique<Tf_vragen_versturen>(*x.main); },
            [](auto&) { typeKeys(S("Bureau Noord\ninfo@noord.")); }, [](auto&) { typeKeys(S("nl")); },
            [](Tf_vragen_versturen& w) {
                return texts({w.Edit1, w.Edit2});
            },
            {S("Bureau Noord"), S("info@noord.nl")}),
        windowRow<Tf_mirrorvragen_invoerscherm>(
            "nieuwe vraag invoeren",
            [](World& x) { return std::make_unique<Tf_mirrorvragen_invoerscherm>(*x.main); },
            [](auto&) { typeKeys(S("21\nGevel")); }, [](auto&) { typeKeys(S("metselwerk")); },
            [](Tf_mirrorvragen_invoerscherm& w) {
                return texts({w.Edit1, w.Edit2});
            },
            {S("21"), S("Gevelmetselwerk")}),
        windowRow<Tf_begrotingzoekscherm>(
            "begrotingzoekscherm",
            [](World& x) { return std::make_unique<Tf_begrotingzoekscherm>(*x.main, x.estimate); },
            [](auto&) { typeKeys(S("\nmetsel")); }, [](auto&) { typeKeys(S("werk")); },
            [](Tf_begrotingzoekscherm& w) {
                return texts({w.Edit1, w.Edit2});
            },
            {S(""), S("metselwerk")}),
        windowRow<Tf_aannemers>(
            "aannemers invoeren",
            [](World& x) { return std::make_unique<Tf_aannemers>(*x.main, x.bids); },
            [](auto&) { typeKeys(S("Bouw Noord\nAs")); }, [](auto&) { typeKeys(S("sen")); },
            [](Tf_aannemers& w) {
                return texts({w.Edit(1), w.Edit(2)});
            },
            {S("Bouw Noord"), S("Assen")}),
    };
}

// A control as a failure names it: its name, else its kind and place.
QString nameOf(const QWidget& window, const QWidget* control) {
    if (!control)
        return S("nothing");
    if (!control->objectName().isEmpty())
        return control->objectName();
    return QString::fromLatin1(control->metaObject()->className()) + u'#' +
           QString::number(window.findChildren<const QWidget*>().indexOf(control));
}

// Everything the user can see of the window: every field, where the focus is
// and what the row watches besides.
QStringList everythingShown(QDialog& window, const Row& row) {
    QStringList shown;
    for (const auto& [field, value] : widgets::shownValues(window))
        shown << nameOf(window, field) + S(": ") + value;
    shown << S("focus: ") + nameOf(window, window.focusWidget());
    shown << row.shows(window);
    return shown;
}

class WindowRestoreTest : public testing::Test {
protected:
    World world;
};

TEST_F(WindowRestoreTest, ARestoredWindowKeepsTheUsersWorkAndTheNextKeysGoOnWhereHeLeftOff) {
    for (const Row& row : windows()) {
        SCOPED_TRACE(row.window);
        DialogScript noBoxes;
        const std::unique_ptr<QDialog> window = row.open(world);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        row.before(*window);
        const QStringList before = everythingShown(*window, row);

        ASSERT_TRUE(testsupport::restoreFromTaskBar(*window));
        EXPECT_EQ(everythingShown(*window, row), before);
        row.after(*window);
        EXPECT_EQ(row.shows(*window), row.expected);

        if (row.asks) {
            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                             platform::BoxButton::Cancel);
            pressKey(Qt::Key_Escape);
            EXPECT_TRUE(script.finished());
            EXPECT_TRUE(window->isVisible());
        }
        EXPECT_TRUE(noBoxes.finished());
    }
}

} // namespace
