#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "../platform/MailTestSupport.h"
#include "core/MailSender.h"
#include "platform/Rtf.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "tender/questions/QuestionListStore.h"
#include "tender/questions/u_vragen.h"
#include "tender/questions/u_vragen_versturen.h"
#include "widgets/uFrameRTFEditor.h"
#include "widgets/u_naam.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tender;
using platform::Database;
using platform::Query;
using platform::StringGrid;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

class QuestionWindowTest : public testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = S("A1");
        main->session().login_contractor_keyno = S("1");
        main->session().open_project_keyno = S("5");
        main->projectInformation.project_name = S("School #3");
        main->projectInformation.architect = S("Architectenbureau Noord");
        main->projectInformation.contact_name = S("Jan Smit");
        main->projectInformation.projectno = S("2026-17");
        main->projectInformation.tender_date = QDate(2026, 4, 1);
        folder.write(S("instellingen.dat"),
                     "[Lokaal]\r\ngebruiker=Piet\r\nbedrijfsnaam=Bouw B.V.\r\n"
                     "e-mailadres=piet@bouw.test\r\n");
        Query insert(db.db());
        insert << S("INSERT INTO plivtor_projects (project_keyno, contractor_keyno, project_name) "
                    "VALUES (5, 1, 'School #3'), (6, 2, 'Ander')");
        insert.execute();
    }

    std::unique_ptr<Tf_vragen> open() {
        auto w = std::make_unique<Tf_vragen>(*main);
        w->show();
        return w;
    }

    QString stored(const QString& key = S("5")) {
        Query q(db.db());
        q << S("select vragenlijst from plivtor_projects where project_keyno=") + key;
        q.open();
        return q.field(S("vragenlijst"));
    }

    // A new sheet through the name dialog.
    // The window, active, on a new sheet "Tekeningen" with the keyboard on
    // its first reference.
    void openOnANewSheet(std::unique_ptr<Tf_vragen>& w);
    // The same, with a reference of one blank typed and the cursor on in its
    // question.
    void openUnderABlankReference(std::unique_ptr<Tf_vragen>& w);

    static void newSheet(Tf_vragen& w, const QString& name) {
        DialogScript script;
        script.expectDialog<widgets::Tf_naam>([name](widgets::Tf_naam& naam) {
            naam.Edit1->setText(name);
            naam.done(1);
        });
        w.Nieuw2Click();
        EXPECT_TRUE(script.finished());
    }

    // A click of the user on a cell of the sheet shown.
    static void clickCell(Tf_vragen& w, int col, int row) {
        const QRect rect = w.gridView->visualRect(w.gridView->model()->index(row, col));
        QTest::mouseClick(w.gridView->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Types into the question editor over the current row.
    static void type(Tf_vragen& w, const QString& text) {
        ASSERT_TRUE(w.temprich->isVisible());
        QTest::keyClicks(w.temprich, text);
    }

    TestDatabase db;
    ProgramFolder folder;
    std::unique_ptr<FakeMainWindow> main;
};

// A user who does not read messages: every message box that comes is closed
// at once with a space on the widget that has the focus in it.
class SpaceAtEveryBox {
public:
    SpaceAtEveryBox() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }
    QStringList texts;

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != box)
            return;
        texts << box->text();
        QTest::keyClick(focus, Qt::Key_Space);
    }
    QTimer timer_;
};

// A box or dialog closed: its window is active again, as the window manager
// makes it, and the keyboard goes where the window keeps its focus.
void activateAgain(QWidget& window) {
    QCoreApplication::processEvents();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// A key to wherever the keyboard is.
template <class Key> void press(Key key, Qt::KeyboardModifiers modifiers = {}) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void QuestionWindowTest::openOnANewSheet(std::unique_ptr<Tf_vragen>& w) {
    w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    newSheet(*w, S("Tekeningen"));
    activateAgain(*w);
    ASSERT_EQ(w->list().get_tempgrid()->currentCol(), colReference);
}

void QuestionWindowTest::openUnderABlankReference(std::unique_ptr<Tf_vragen>& w) {
    ASSERT_NO_FATAL_FAILURE(openOnANewSheet(w));
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    ASSERT_EQ(w->list().get_tempgrid()->currentCol(), colQuestion);
    ASSERT_EQ(QApplication::focusWidget(), w->temprich);
}

// Whether the keyboard is in the sheet: the grid or its in-place editor.
bool focusInGrid(const Tf_vragen& w) {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w.gridView || w.gridView->isAncestorOf(focus));
}

QString plain(const QString& rtf) {
    QTextDocument document;
    platform::readRtf(rtf, document);
    return document.toPlainText();
}

} // namespace

TEST_F(QuestionWindowTest, AQuestionTypedInTheWindowIsStoredAndOpensAgain) {
    {
        auto w = open();
        EXPECT_EQ(w->list().sheetCount(), 0);
        EXPECT_FALSE(w->gridView->isVisible());
        DialogScript script;
        script.expectInfo(S("er zijn nog geen vragen aanwezig"));
        w->Opslaan1Click();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(stored(), QString());

        newSheet(*w, S("Tekeningen"));
        ASSERT_EQ(w->TabSet1->count(), 1);
        EXPECT_EQ(w->TabSet1->tabText(0), S("Tekeningen"));
        StringGrid& grid = *w->list().get_tempgrid();

        // A new sheet starts at its reference. No question before the
        // reference has a name: the key is refused and the cursor goes to the
        // reference.
        EXPECT_EQ(grid.currentCol(), colReference);
        clickCell(*w, colQuestion, 1);
        script.expectInfo(S("u dient eerst een naam voor de referentie op te geven"));
        type(*w, S("x"));
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(grid.currentCol(), colReference);
        EXPECT_TRUE(plain(grid.cell(colQuestion, 1)).isEmpty());

        grid.setCell(colReference, 1, S("blad 3 ~ gevel"));
        clickCell(*w, colQuestion, 1);
        type(*w, S("Welke maat?"));
        EXPECT_TRUE(grid.isChecked(colCheck, 1));
        EXPECT_EQ(grid.cell(colNumber, 1), S("1"));
        EXPECT_EQ(plain(grid.cell(colQuestion, 1)), S("Welke maat?"));

        // Arrow down from the last question adds one with the user as questioner.
        QTest::keyClick(w->gridView, Qt::Key_Down);
        ASSERT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.currentRow(), 2);
        EXPECT_EQ(grid.cell(colQuestioner, 2), S("Piet"));
        EXPECT_EQ(grid.cell(colReference, 2), S("blad 3 ~ gevel"));
        type(*w, S("En de kleur?"));
        EXPECT_EQ(grid.cell(colNumber, 2), S("2"));
        EXPECT_EQ(plain(grid.cell(colQuestion, 1)), S("Welke maat?"));

        // The questioner stays within one line of its column: keys beyond it are refused.
        QTest::mouseDClick(
            w->gridView->viewport(), Qt::LeftButton, {},
            w->gridView->visualRect(w->gridView->model()->index(2, colQuestioner)).center());
        EXPECT_EQ(grid.cell(colQuestioner, 2), S("Piet")) << "a double click fills in the user";
        QLineEdit* inPlace = nullptr;
        clickCell(*w, colQuestioner, 2);
        QTest::keyClick(w->gridView, Qt::Key_F2);
        for (QLineEdit* edit : w->gridView->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                inPlace = edit;
        ASSERT_NE(inPlace, nullptr);
        inPlace->selectAll();
        QTest::keyClicks(inPlace, QString(60, u'W'));
        EXPECT_LE(inPlace->fontMetrics().horizontalAdvance(inPlace->text()), 102 - 6);
        EXPECT_GT(inPlace->text().size(), 3);

        w->Opslaan1Click();
        EXPECT_TRUE(stored().startsWith(questionListVersionLine));
        EXPECT_EQ(stored(S("6")), QString()) << "another company's project is never written";
        w->Afsluiten1Click();
        EXPECT_EQ(w->result(), platform::Dialogs::ResultCancel);
    }
    auto again = open();
    ASSERT_EQ(again->list().sheetCount(), 1);
    const StringGrid& grid = again->list().sheet(0);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(colReference, 2), S("blad 3 ~ gevel"));
    EXPECT_EQ(grid.mergeAt(colReference, 1).rows, 2);
    EXPECT_EQ(plain(grid.cell(colQuestion, 2)), S("En de kleur?"));
    EXPECT_TRUE(grid.isChecked(colCheck, 2));
}

TEST_F(QuestionWindowTest, ADoubleClickOnTheEdgeOfAQuestionCellKeepsTheQuestion) {
    {
        auto w = open();
        newSheet(*w, S("Tekeningen"));
        StringGrid& grid = *w->list().get_tempgrid();
        grid.setCell(colReference, 1, S("blad 3"));
        clickCell(*w, colQuestion, 1);
        type(*w, S("Welke maat?"));
        // The editor lies a few pixels inside the cell: a double click in that
        // strip reaches the grid itself.
        const QRect cell = w->gridView->visualRect(w->gridView->model()->index(1, colQuestion));
        const QPoint edge = cell.topLeft() + QPoint(2, 2);
        ASSERT_FALSE(w->temprich->geometry().contains(edge));
        QTest::mouseDClick(w->gridView->viewport(), Qt::LeftButton, {}, edge);
        EXPECT_EQ(plain(grid.cell(colQuestion, 1)), S("Welke maat?"));
        // The reference keeps its text too; the questioner takes the name.
        QTest::mouseDClick(
            w->gridView->viewport(), Qt::LeftButton, {},
            w->gridView->visualRect(w->gridView->model()->index(1, colReference)).center());
        EXPECT_EQ(grid.cell(colReference, 1), S("blad 3"));
        w->Opslaan1Click();
    }
    auto again = open();
    ASSERT_EQ(again->list().sheetCount(), 1);
    EXPECT_EQ(plain(again->list().sheet(0).cell(colQuestion, 1)), S("Welke maat?"));
    EXPECT_EQ(again->list().sheet(0).cell(colReference, 1), S("blad 3"));
}

// Keys typed right after "Bladen > Nieuw" land where typing is taken, and a
// space that closes a refusal unread, and the one after it, press no button:
// the list is not stored, and the keyboard stays in the sheet.
TEST_F(QuestionWindowTest, ASpaceAfterARefusalStoresNothingAndTheFocusStaysInTheGrid) {
    auto w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    SpaceAtEveryBox user;
    {
        DialogScript script;
        script.expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& naam) {
            naam.Edit1->setText(S("Tekeningen"));
            naam.done(1);
        });
        w->action("Nieuw2")->trigger();
        EXPECT_TRUE(script.finished());
    }
    // The name dialog closed: the window is active again, as the window
    // manager makes it.
    activateAgain(*w);
    StringGrid& grid = *w->list().get_tempgrid();
    EXPECT_EQ(grid.currentCol(), colReference) << "a new sheet starts at its reference";
    EXPECT_EQ(grid.currentRow(), 1);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), 'W');
    // Had a box come, the window would be active again after it.
    activateAgain(*w);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(stored(), QString()) << "a space stored the list";
    EXPECT_TRUE(focusInGrid(*w)) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_TRUE(user.texts.isEmpty()) << user.texts.join(u'|').toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the in-place editor hands its text over
    EXPECT_EQ(grid.cell(colReference, 1).trimmed(), S("W")) << "the typed letter is kept";

    // A question typed for a reference without a name is refused; the box
    // closed by a space, and a space after it, leave the list unstored and
    // the keyboard in the grid, at the reference.
    w->action("Referentietoevoegen1")->trigger();
    ASSERT_EQ(grid.rowCount(), 3);
    w->action("vraag_naar_rechts_button")->trigger();
    ASSERT_EQ(grid.currentCol(), colQuestion);
    ASSERT_EQ(QApplication::focusWidget(), w->temprich);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    EXPECT_EQ(user.texts, QStringList{S("u dient eerst een naam voor de referentie op te geven")});
    activateAgain(*w);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(stored(), QString()) << "a space stored the list";
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(focusInGrid(*w)) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(grid.currentCol(), colReference);
    EXPECT_EQ(grid.currentRow(), 2);
    // No toolbar button ever takes the keyboard.
    for (QToolButton* button : w->findChildren<QToolButton*>()) {
        if (qobject_cast<QToolBar*>(button->parentWidget()) &&
            !button->objectName().startsWith(S("qt_"))) {
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->toolTip().toStdString();
        }
    }
}

TEST_F(QuestionWindowTest, TabLeavesTheQuestionForTheNextCellAndShiftTabComesBack) {
    std::unique_ptr<Tf_vragen> w;
    ASSERT_NO_FATAL_FAILURE(openOnANewSheet(w));
    StringGrid& grid = *w->list().get_tempgrid();
    // Each key to wherever the keyboard is then: the first opens the cell's
    // editor.
    const auto type = [](const QString& text) {
        for (QChar c : text) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
    };
    type(S("blad 3"));
    press(Qt::Key_Tab);
    ASSERT_EQ(grid.currentCol(), colQuestion);
    ASSERT_EQ(QApplication::focusWidget(), w->temprich);
    type(S("Welke kozijnen"));
    press(Qt::Key_Tab);
    EXPECT_EQ(grid.currentCol(), colQuestioner) << "Tab leaves the question";
    EXPECT_TRUE(focusInGrid(*w));
    type(S("Jan"));
    press(Qt::Key_Return);
    QCoreApplication::processEvents(); // the in-place editor hands its text over
    EXPECT_EQ(grid.cell(colReference, 1).trimmed(), S("blad 3"));
    EXPECT_EQ(plain(grid.cell(colQuestion, 1)), S("Welke kozijnen"));
    EXPECT_EQ(grid.cell(colQuestioner, 1), S("Jan")) << "the next keys joined the question";

    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.currentCol(), colQuestion);
    ASSERT_EQ(QApplication::focusWidget(), w->temprich);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.currentCol(), colReference) << "Shift+Tab leaves the question backwards";
    EXPECT_TRUE(focusInGrid(*w));
    EXPECT_EQ(plain(grid.cell(colQuestion, 1)), S("Welke kozijnen"));
}

// A reference of one space names nothing: the question typed after it is
// refused as after an empty reference, and the list stores no question.
TEST_F(QuestionWindowTest, AQuestionUnderAReferenceOfBlanksIsRefusedAndNotStored) {
    std::unique_ptr<Tf_vragen> w;
    ASSERT_NO_FATAL_FAILURE(openUnderABlankReference(w));
    StringGrid& grid = *w->list().get_tempgrid();
    {
        DialogScript script;
        script.expectInfo(S("u dient eerst een naam voor de referentie op te geven"));
        press(Qt::Key_W);
        EXPECT_TRUE(script.finished());
    }
    activateAgain(*w);
    EXPECT_EQ(grid.currentCol(), colReference) << "the cursor goes to the reference";
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_TRUE(isEmptyQuestion(grid.cell(colQuestion, 1)));
    EXPECT_FALSE(grid.isChecked(colCheck, 1));
    EXPECT_EQ(grid.cell(colNumber, 1), QString());

    // Back to the question: a pasted question is refused as a typed one.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->temprich);
    QGuiApplication::clipboard()->setText(S("Welke maat?"));
    {
        DialogScript script;
        script.expectInfo(S("u dient eerst een naam voor de referentie op te geven"));
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(script.finished());
    }
    activateAgain(*w);
    EXPECT_TRUE(isEmptyQuestion(grid.cell(colQuestion, 1)));
    press(Qt::Key_Tab);
    EXPECT_FALSE(grid.isChecked(colCheck, 1));

    // Escape writes nothing: in the question under the blank reference it is
    // the window's way out, which asks about the new sheet.
    ASSERT_EQ(QApplication::focusWidget(), w->temprich);
    {
        DialogScript script;
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                         platform::BoxButton::Cancel);
        press(Qt::Key_Escape);
        EXPECT_TRUE(script.finished());
    }
    EXPECT_TRUE(w->isVisible());
    activateAgain(*w);

    w->Opslaan1Click();
    auto again = open();
    ASSERT_EQ(again->list().sheetCount(), 1);
    const StringGrid& reread = again->list().sheet(0);
    for (int r = 1; r < reread.rowCount(); ++r) {
        EXPECT_TRUE(isEmptyQuestion(reread.cell(colQuestion, r))) << r;
        EXPECT_FALSE(reread.isChecked(colCheck, r)) << r;
    }
}

// A key that writes is refused under a blank reference whichever modifiers
// bring it: AltGr reaches the program as Ctrl+Alt on many keyboards, and a
// zero-width joiner is typed with Ctrl+Shift. Shortcuts that write nothing
// work and are not refused.
TEST_F(QuestionWindowTest, EveryKeyThatWritesIsRefusedUnderABlankReference) {
    std::unique_ptr<Tf_vragen> w;
    ASSERT_NO_FATAL_FAILURE(openUnderABlankReference(w));
    StringGrid& grid = *w->list().get_tempgrid();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* text;
    } writing[] = {
        {"AltGr comma", Qt::Key_Comma, Qt::ControlModifier | Qt::AltModifier, u","},
        {"AltGr e (euro)", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, u"\u20ac"},
        {"zero-width joiner", Qt::Key_unknown, Qt::ControlModifier | Qt::ShiftModifier, u"\u200d"},
    };
    for (const auto& k : writing) {
        ASSERT_EQ(QApplication::focusWidget(), w->temprich) << k.name;
        DialogScript script;
        script.expectInfo(S("u dient eerst een naam voor de referentie op te geven"));
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), k.key,
                            QString::fromUtf16(k.text), k.modifiers);
        EXPECT_TRUE(script.finished()) << k.name;
        activateAgain(*w);
        EXPECT_EQ(grid.currentCol(), colReference) << k.name;
        EXPECT_TRUE(isEmptyQuestion(grid.cell(colQuestion, 1))) << k.name;
        press(Qt::Key_Tab);
        EXPECT_EQ(w->temprich->toPlainText(), QString()) << k.name;
    }
    const struct {
        Qt::Key key;
        const char16_t* text;
    } shortcuts[] = {{Qt::Key_A, u"\x01"}, {Qt::Key_C, u"\x03"}, {Qt::Key_Z, u"\x1a"}};
    for (const auto& k : shortcuts) {
        DialogScript script; // no box comes
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), k.key,
                            QString::fromUtf16(k.text), Qt::ControlModifier);
        EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w->temprich);
    }
    EXPECT_TRUE(w->Opslaan1Click());
    auto again = open();
    ASSERT_EQ(again->list().sheetCount(), 1);
    EXPECT_TRUE(isEmptyQuestion(again->list().sheet(0).cell(colQuestion, 1)));
    EXPECT_FALSE(again->list().sheet(0).isChecked(colCheck, 1));
}

// Tab leaves the question however it comes; with AltGr held it would write
// a tab into it.
TEST_F(QuestionWindowTest, TabWithAltGrLeavesTheQuestionAndWritesNoTab) {
    std::unique_ptr<Tf_vragen> w;
    ASSERT_NO_FATAL_FAILURE(openOnANewSheet(w));
    StringGrid& grid = *w->list().get_tempgrid();
    press(Qt::Key_G);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->temprich);
    press(Qt::Key_W);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Tab, S("\t"),
                        Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(grid.currentCol(), colQuestioner);
    EXPECT_EQ(plain(grid.cell(colQuestion, 1)), S("w"));
}

namespace {

// The ways a question's text comes in besides typing it, as the user takes
// them: each lands in the question editor over the current question.
enum class WayIn { ContextMenuPaste, MouseDrop, InputMethod };

struct Arrival {
    WayIn way;
    const char* reference; // as the user types it
    bool taken;
};

class EveryWayIntoAQuestion : public QuestionWindowTest,
                              public testing::WithParamInterface<Arrival> {
protected:
    // Brings the text in as the user does.
    void bring(Tf_vragen& w, WayIn way, const QString& text) {
        QWidget* viewport = w.temprich->viewport();
        const QPoint middle = viewport->rect().center();
        switch (way) {
        case WayIn::ContextMenuPaste: {
            QGuiApplication::clipboard()->setText(text);
            QContextMenuEvent request(QContextMenuEvent::Mouse, middle,
                                      viewport->mapToGlobal(middle));
            QCoreApplication::sendEvent(viewport, &request);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no context menu";
            QAction* paste = menu->findChild<QAction*>(S("edit-paste"));
            ASSERT_NE(paste, nullptr);
            ASSERT_TRUE(paste->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
            break;
        }
        case WayIn::MouseDrop: {
            // Text dragged from another program, as a move (Shift): the
            // program removes it at its end when the editor's answer to the
            // drag, or to the drop, is a move.
            QMimeData data;
            data.setText(text);
            const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
            const Qt::KeyboardModifiers asMove = Qt::ShiftModifier;
            QDragEnterEvent enter(middle, actions, &data, Qt::LeftButton, asMove);
            QCoreApplication::sendEvent(viewport, &enter);
            ASSERT_TRUE(enter.isAccepted()) << "the editor turned the drag away before the drop";
            QDragMoveEvent move(middle, actions, &data, Qt::LeftButton, asMove);
            QCoreApplication::sendEvent(viewport, &move);
            ASSERT_TRUE(move.isAccepted());
            QDropEvent drop(QPointF(middle), actions, &data, Qt::LeftButton, asMove);
            QCoreApplication::sendEvent(viewport, &drop);
            movedAway = move.dropAction() == Qt::MoveAction ||
                        (drop.isAccepted() && drop.dropAction() == Qt::MoveAction);
            break;
        }
        case WayIn::InputMethod: {
            QInputMethodEvent chosen;
            chosen.setCommitString(text);
            QCoreApplication::sendEvent(w.temprich, &chosen);
            break;
        }
        }
        // Whatever the way leaves to come after it.
        QCoreApplication::processEvents();
    }

    // The drop took the text as a move: its source removes it.
    bool movedAway = false;
};

} // namespace

// A text pasted, dropped or chosen into a question is taken under a reference
// with a name, and refused, as a typed one, under a reference that names
// nothing: the message, the cursor to the reference, nothing kept or stored,
// and a text dragged from elsewhere stays where it came from.
TEST_P(EveryWayIntoAQuestion, IsTakenOnlyUnderANamedReference) {
    const Arrival arrival = GetParam();
    std::unique_ptr<Tf_vragen> w;
    ASSERT_NO_FATAL_FAILURE(openOnANewSheet(w));
    StringGrid& grid = *w->list().get_tempgrid();
    for (const char c : std::string(arrival.reference))
        press(c);
    press(Qt::Key_Tab);
    ASSERT_EQ(grid.currentCol(), colQuestion);
    ASSERT_EQ(QApplication::focusWidget(), w->temprich);
    ASSERT_EQ(isEmptyReference(grid.cell(colReference, 1)), !arrival.taken);

    {
        DialogScript script;
        if (!arrival.taken)
            script.expectInfo(S("u dient eerst een naam voor de referentie op te geven"));
        bring(*w, arrival.way, S("Welke maat?"));
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.boxes().size(), arrival.taken ? 0U : 1U)
            << script.texts().join(u'|').toStdString();
    }
    if (arrival.taken) {
        EXPECT_EQ(plain(grid.cell(colQuestion, 1)), S("Welke maat?"));
        EXPECT_TRUE(grid.isChecked(colCheck, 1));
        EXPECT_EQ(grid.cell(colNumber, 1), S("1"));
    } else {
        EXPECT_EQ(grid.currentCol(), colReference) << "the cursor goes to the reference";
        EXPECT_EQ(grid.currentRow(), 1);
        EXPECT_FALSE(w->temprich->isVisible());
        // The box closed, or the menu: the window is active again.
        activateAgain(*w);
        EXPECT_TRUE(focusInGrid(*w));
        EXPECT_NE(QApplication::focusWidget(), w->temprich);
        EXPECT_TRUE(isEmptyQuestion(grid.cell(colQuestion, 1)));
        EXPECT_FALSE(grid.isChecked(colCheck, 1));
        EXPECT_EQ(grid.cell(colNumber, 1), QString());
        EXPECT_FALSE(movedAway) << "the drop took the text away from where it came from";
        // Back in the question, the editor holds nothing of it.
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->temprich);
        EXPECT_EQ(w->temprich->toPlainText(), QString());
    }

    EXPECT_TRUE(w->Opslaan1Click());
    EXPECT_EQ(stored().contains(S("Welke maat")), arrival.taken);
    auto again = open();
    ASSERT_EQ(again->list().sheetCount(), 1);
    const StringGrid& reread = again->list().sheet(0);
    ASSERT_EQ(reread.rowCount(), 2);
    EXPECT_EQ(plain(reread.cell(colQuestion, 1)).trimmed(),
              arrival.taken ? S("Welke maat?") : QString());
    EXPECT_EQ(reread.isChecked(colCheck, 1), arrival.taken);
}

namespace {
std::string nameOf(const testing::TestParamInfo<Arrival>& info) {
    const char* way = "InputMethod";
    if (info.param.way == WayIn::ContextMenuPaste)
        way = "ContextMenuPaste";
    else if (info.param.way == WayIn::MouseDrop)
        way = "MouseDrop";
    return std::string(way) + (info.param.taken ? "UnderANamedReference" : "UnderABlank");
}
} // namespace

INSTANTIATE_TEST_SUITE_P(QuestionWindow, EveryWayIntoAQuestion,
                         testing::Values(Arrival{WayIn::ContextMenuPaste, " ", false},
                                         Arrival{WayIn::MouseDrop, " ", false},
                                         Arrival{WayIn::InputMethod, " ", false},
                                         Arrival{WayIn::ContextMenuPaste, "Gevel", true},
                                         Arrival{WayIn::MouseDrop, "Gevel", true},
                                         Arrival{WayIn::InputMethod, "Gevel", true}),
                         nameOf);

TEST_F(QuestionWindowTest, AStoreOntoADeletedProjectRowIsRefusedAndSaid) {
    auto w = open();
    newSheet(*w, S("Tekeningen"));
    w->list().get_tempgrid()->setCell(colReference, 1, S("blad 3"));
    // Another workstation deleted the project meanwhile.
    db.db().execute(S("DELETE FROM plivtor_projects WHERE project_keyno=5"));
    DialogScript script;
    script.expectInfo(
        S("de vragenlijst is niet opgeslagen: het project staat niet meer in de database"));
    w->Opslaan1Click();
    EXPECT_TRUE(script.finished());
    Query count(db.db());
    count << S("select count(*) as n from plivtor_projects where project_keyno=5");
    count.open();
    EXPECT_EQ(count.field(S("n")), S("0"));
    // The sheets stay, so the user can still export or copy them.
    EXPECT_EQ(w->list().sheetCount(), 1);
}

TEST_F(QuestionWindowTest, UnreadableStoredLinesAreToldAndKeptUnlessTheUserDropsThem) {
    // A stored list as another workstation left it: two good lines and one
    // whose row is no number.
    const QString good = questionListVersionLine + S("\r\n") +
                         S("Tekeningen~0~0~3~1~1\r\nTekeningen~0~0~7~1~blad 3\r\n");
    const QString broken = S("Tekeningen~0~0~7~een~kapot");
    const auto store = [&](const QString& text) {
        Query q(db.db());
        q << S("update plivtor_projects set vragenlijst=") + Database::quote(text) +
                 S(" where project_keyno=5");
        q.execute();
    };
    const QString question = S("1 regel van de opgeslagen vragenlijst kon niet gelezen worden; ze "
                               "blijven bij het opslaan bewaard.\nWilt U deze regels bij het "
                               "opslaan verwijderen?");
    store(good + broken + S("\r\n"));
    {
        DialogScript script;
        script.expectQuestion(question, platform::BoxButton::No);
        auto w = open();
        EXPECT_TRUE(script.finished());
        ASSERT_EQ(w->list().sheetCount(), 1);
        EXPECT_EQ(w->list().sheet(0).cell(colReference, 1), S("blad 3"));
        w->list().sheet(0).setCell(colReference, 1, S("blad 4"));
        w->Opslaan1Click();
    }
    EXPECT_TRUE(stored().contains(S("~blad 4\r\n")));
    EXPECT_TRUE(stored().endsWith(broken + S("\r\n"))) << stored().toStdString();
    {
        DialogScript script;
        script.expectQuestion(question, platform::BoxButton::Yes);
        auto w = open();
        EXPECT_TRUE(script.finished());
        w->Opslaan1Click();
    }
    EXPECT_FALSE(stored().contains(broken));
    EXPECT_TRUE(stored().contains(S("~blad 4\r\n")));
}

TEST_F(QuestionWindowTest, AListThatCouldNotBeReadIsNeverStoredOver) {
    const QString kept = questionListVersionLine + S("\r\nTekeningen~0~0~7~1~blad 3\r\n");
    {
        Query q(db.db());
        q << S("update plivtor_projects set vragenlijst=") + Database::quote(kept) +
                 S(" where project_keyno=5");
        q.execute();
    }
    // The read fails: the column is out of reach while the window opens.
    db.db().execute(S("ALTER TABLE plivtor_projects RENAME COLUMN vragenlijst TO vragenlijst_weg"));
    DialogScript script;
    script.answer(platform::BoxButton::Ok);
    auto w = open();
    ASSERT_EQ(script.texts().size(), 1u);
    EXPECT_TRUE(script.texts()[0].startsWith(S("de vragenlijst kon niet gelezen worden: ")))
        << script.texts()[0].toStdString();
    db.db().execute(S("ALTER TABLE plivtor_projects RENAME COLUMN vragenlijst_weg TO vragenlijst"));

    // The user starts anew in the empty window and stores.
    newSheet(*w, S("Nieuw"));
    script.expectInfo(S("de vragenlijst kan niet opgeslagen worden: de opgeslagen vragenlijst "
                        "kon bij het openen niet gelezen worden"));
    w->Opslaan1Click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(stored(), kept);
}

// Two users of one company with the question list of one project open, each
// at a workstation with its own connection.
TEST_F(QuestionWindowTest, AListAnotherUserStoredMeanwhileIsNotOverwrittenAndTheSheetsStay) {
    auto w = open();
    newSheet(*w, S("Mijn blad"));
    QuestionList theirList;
    theirList.newSheet(S("Hun blad"));
    const QString theirs = storeQuestionList(theirList);
    Database colleague(db.settings());
    ASSERT_EQ(QuestionListStore(colleague, S("1")).save(S("5"), QString(), theirs),
              ProjectText::Saved::Yes);
    DialogScript script;
    script.expectInfo(S("De vragenlijst van dit project is intussen door een ander opgeslagen; "
                        "deze vragenlijst is niet opgeslagen en staat nog in het scherm. Open de "
                        "vragenlijst opnieuw om de opgeslagen vragen te zien."));
    w->Opslaan1Click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(stored(), theirs);
    EXPECT_EQ(w->list().tabs(), QStringList{S("Mijn blad")});

    // A window opened now shows theirs and stores over it twice in a row.
    auto again = open();
    EXPECT_EQ(again->list().tabs(), QStringList{S("Hun blad")});
    newSheet(*again, S("Later"));
    again->Opslaan1Click();
    newSheet(*again, S("Nog later"));
    again->Opslaan1Click();
    EXPECT_TRUE(stored().contains(S("Nog later")));
}

TEST_F(QuestionWindowTest, CommandsWithoutASheetSayWhyAndImportsAskBeforeReplacing) {
    auto w = open();
    DialogScript script;
    script.expectInfo(S("U heeft nog geen vragenblad aangemaakt"))
        .expectInfo(S("U heeft nog geen vragenblad aangemaakt."))
        .expectInfo(S("er zijn nog geen tabs in het documentencherm aangemaakt"))
        .expectInfo(S("er zijn nog geen tabs in het bijlagenscherm aangemaakt"))
        .expectInfo(S("er zijn nog geen vragen ingevoerd"));
    w->action("Referentietoevoegen1")->trigger();
    w->action("Vraag_verwijderen")->trigger();
    w->abladenuitbijlagenscherm1Click();
    w->abbladenuitbijlagenschermmetonderwerpen1Click();
    w->pdf_menubuttonClick();
    EXPECT_TRUE(script.finished());

    // Two document tabs in the project; the import makes a sheet of each.
    project::ProjectGrids& tabs = main->project().tabgrids;
    tabs.grid_aanmaken(S("Tekeningen"));
    tabs.grid_aanmaken(S("Bestek"));
    w->abladenuitbijlagenscherm1Click();
    EXPECT_EQ(w->list().tabs(), (QStringList{S("Tekeningen"), S("Bestek")}));

    // A second import would replace them: it asks, and "no" keeps them.
    w->list().get_tempgrid()->setCell(colReference, 1, S("houden"));
    script.expectQuestion(S("de bestaande bladen worden vervangen, wilt U doorgaan?"),
                          platform::BoxButton::No);
    w->abbladenuitbijlagenschermmetonderwerpen1Click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(w->list().get_tempgrid()->cell(colReference, 1), S("houden"));
    script.expectQuestion(S("de bestaande bladen worden vervangen, wilt U doorgaan?"),
                          platform::BoxButton::Yes);
    w->abladenuitbijlagenscherm1Click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(w->list().get_tempgrid()->cell(colReference, 1), QString());

    // A dragged tab changes the tab order only; the store keeps both orders.
    w->TabSet1->moveTab(0, 1);
    EXPECT_EQ(w->list().tabs(), (QStringList{S("Bestek"), S("Tekeningen")}));
    EXPECT_EQ(w->list().sheetName(0), S("Tekeningen"));
    w->Opslaan1Click();
    {
        auto reopened = open();
        EXPECT_EQ(reopened->list().tabs(), (QStringList{S("Bestek"), S("Tekeningen")}));
        EXPECT_EQ(reopened->list().sheetName(0), S("Tekeningen"));
        EXPECT_EQ(reopened->TabSet1->tabText(0), S("Bestek"));
    }
    w->TabSet1->moveTab(1, 0);
    w->TabSet1->setCurrentIndex(0);

    // Deleting asks, names the sheet, and the tab goes with it.
    script.expectQuestion(S("weet U zeker dat U blad Tekeningen wilt verwijderen?"),
                          platform::BoxButton::Yes);
    w->Verwijderen1Click();
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(w->TabSet1->count(), 1);
    EXPECT_EQ(w->TabSet1->tabText(0), S("Bestek"));
}

// Without a sheet there is no grid to show; the commands stay right under
// the menu, where they are with a sheet, not halfway down an empty window.
TEST_F(QuestionWindowTest, TheCommandsStayUnderTheMenuWithOrWithoutASheet) {
    auto w = open();
    auto* toolbar = w->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    const auto underMenu = [&] {
        QCoreApplication::processEvents();
        return toolbar->geometry().top() - w->MainMenu1->geometry().bottom();
    };
    EXPECT_LE(underMenu(), 2);
    newSheet(*w, S("Blad een"));
    EXPECT_LE(underMenu(), 2);
    EXPECT_GT(w->TabSet1->geometry().top(), w->height() / 2); // the tabs stay at the foot
}

TEST_F(QuestionWindowTest, TheExportsLandInTheProjectFolderAndOpenOnlyWhenMade) {
    auto w = open();
    newSheet(*w, S("Tekeningen"));
    StringGrid& grid = *w->list().get_tempgrid();
    grid.setCell(colReference, 1, S("blad 3"));
    clickCell(*w, colQuestion, 1);
    type(*w, S("Welke maat?"));

    DialogScript script;
    script.expectInfo(S("er is nog geen pdf vragenbestand aangemaakt"))
        .expectInfo(S("er is nog geen Word vragenbestand aangemaakt"))
        .expectInfo(S("er is nog geen Excel vragenbestand aangemaakt"));
    w->openExport("pdf");
    w->openExport("Word");
    w->openExport("Excel");
    EXPECT_TRUE(script.finished());

    // Each export says where its file went.
    const QString written = S("het vragenbestand is aangemaakt:\n") +
                            folder.file(S("projecten/School #3/vragenlijst voor School 3."));
    script.expectInfo(written + S("pdf"))
        .expectInfo(written + S("docx"))
        .expectInfo(written + S("xlsx"));
    w->pdf_menubuttonClick();
    w->word_menubuttonClick();
    w->excel_menubuttonClick();
    EXPECT_TRUE(script.finished());
    // The folder is the project's own, "#" and all; the file names are clean.
    for (const char* ext : {"pdf", "docx", "xlsx"})
        EXPECT_TRUE(folder.exists(S("projecten/School #3/vragenlijst voor School 3.") + S(ext)))
            << ext;
    QFile pdf(folder.file(S("projecten/School #3/vragenlijst voor School 3.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

class QuestionMailTest : public QuestionWindowTest {
protected:
    void SetUp() override {
        QuestionWindowTest::SetUp();
        env = mailtest::SmtpEnv::fromEnvironment();
    }
    void TearDown() override { core::TMailSender::StopAllAndWait(); }

    void mailSettings(int port) {
        folder.write(S("instellingen.dat"),
                     QStringLiteral("[Lokaal]\r\ngebruiker=Piet\r\nbedrijfsnaam=Bouw B.V.\r\n"
                                    "e-mailadres=piet@bouw.test\r\n[FROM]\r\nUserName=%1\r\n"
                                    "Password=%2\r\nSMTPServer=%3\r\nSMTPServerPort=%4\r\n"
                                    "UseSSL=0\r\nAuthType=0\r\n")
                         .arg(env.user, env.password, env.host)
                         .arg(port)
                         .toUtf8());
    }

    // The PDF export made, as the collector leaves it.
    void makePdf() {
        folder.write(S("projecten/School #3/vragenlijst voor School 3.pdf"), "%PDF-1.4\n");
    }

    mailtest::SmtpEnv env;
};

TEST_F(QuestionMailTest, TheFormIsFilledFromTheProjectAndTheExportsPresent) {
    {
        Tf_vragen_versturen w(*main);
        EXPECT_EQ(w.Edit1->text(), S("Architectenbureau Noord"));
        EXPECT_EQ(w.Edit3->text(), S("vragenlijst project \"School #3\""));
        EXPECT_EQ(w.Edit4->text(), QString());
        EXPECT_EQ(w.pdf_button->toolTip(),
                  S("vragenlijst als pfd bestand is niet aanwezig\n\rU kunt dit aanmaken in het "
                    "scherm \"Vragenverzamelaar\""));
        DialogScript script;
        script.expectInfo(S("het e-mail adres ontbreekt"))
            .expectInfo(S("de vragenlijst ontbreekt"))
            .expectInfo(S("de e-mail tekst ontbreekt"));
        EXPECT_FALSE(w.email_verzenden_menubuttonClick());
        EXPECT_TRUE(script.finished());
    }
    // Only the Word export present: it is the attachment.
    folder.write(S("projecten/School #3/vragenlijst voor School 3.docx"), "PK");
    Tf_vragen_versturen w(*main);
    EXPECT_EQ(w.Edit4->text(), S("vragenlijst voor School 3.docx"));
    EXPECT_EQ(w.Edit4->toolTip(),
              folder.file(S("projecten/School #3/vragenlijst voor School 3.docx")));
    EXPECT_EQ(w.word_button->toolTip(), S("vragenlijst als word bestand versturen"));
    DialogScript script;
    // The box shows the line feed and carriage return as one line break.
    script.expectInfo(S("de vragenlijst is niet aanwezig als pfd bestand\nU kunt dit bestand "
                        "aanmaken in het scherm \"Vragenverzamelaar\""));
    w.pdf_buttonClick();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(w.Edit4->text(), S("vragenlijst voor School 3.docx"));

    // The bookmarks take the project's values, each placed once and escaped.
    const QString filled = Tf_vragen_versturen::fillBookmarks(
        S("{\\rtf1 [calculator] [datum_aanbesteding] [werkno] [project_naam] [onbekend]}"),
        w.bookmarkValues());
    EXPECT_EQ(plain(filled), S("Jan Smit 1-4-2026 2026-17 School #3 [onbekend]"));
    main->projectInformation.project_name = S("{[werkno]}");
    EXPECT_EQ(
        plain(Tf_vragen_versturen::fillBookmarks(S("{\\rtf1 [project_naam]}"), w.bookmarkValues())),
        S("{[werkno]}"));
}

TEST_F(QuestionMailTest, ASentMailSaysSentAndARefusedOneSaysWhichAndStays) {
    makePdf();
    const QString architect = mailtest::uniqueAddress(S("architect"));
    {
        mailSettings(mailtest::closedPort());
        Tf_vragen_versturen w(*main);
        w.Edit2->setText(architect);
        w.editor->setText(S("Geachte [calculator],"));
        DialogScript script;
        script.answer(platform::BoxButton::Ok);
        w.show();
        EXPECT_FALSE(w.email_verzenden_menubuttonClick());
        ASSERT_TRUE(script.finished());
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts().front().startsWith(S("de e-mail is niet verzonden:\n") +
                                                      architect + S(": ")))
            << script.texts().front();
        EXPECT_TRUE(w.isVisible()) << "the window stays for another try";
        EXPECT_EQ(w.editor->plainText(), S("Geachte [calculator],")) << "the template is kept";
        EXPECT_TRUE(mailtest::receivedFor(env, architect).empty());
    }
    mailSettings(env.plainPort);
    Tf_vragen_versturen w(*main);
    w.Edit2->setText(architect);
    w.editor->setText(S("Geachte [calculator],"));
    w.show();
    DialogScript script;
    script.expectInfo(S("de e-mail is verzonden"));
    EXPECT_TRUE(w.email_verzenden_menubuttonClick());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(w.result(), platform::Dialogs::ResultCancel);
    const auto received = mailtest::receivedFor(env, architect);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received.front().raw.contains("vragenlijst voor School 3.pdf"));
    EXPECT_TRUE(received.front().raw.contains("Jan Smit"));

    // In demo mode the mail goes to the user's own address.
    main->demo = true;
    const QString own = mailtest::uniqueAddress(S("piet"));
    mailSettings(env.plainPort);
    {
        QString settings = QString::fromUtf8(folder.read(S("instellingen.dat")));
        settings.replace(S("piet@bouw.test"), own);
        folder.write(S("instellingen.dat"), settings.toUtf8());
    }
    Tf_vragen_versturen demo(*main);
    demo.Edit2->setText(architect);
    demo.editor->setText(S("Geachte heer,"));
    script.expectInfo(S("de e-mail is verzonden"));
    EXPECT_TRUE(demo.email_verzenden_menubuttonClick());
    EXPECT_EQ(mailtest::receivedFor(env, own).size(), 1u);
    EXPECT_EQ(mailtest::receivedFor(env, architect).size(), 1u);
}
