// Every way out of the tender result, the question list and the windows that
// hold a typed letter or template asks before typed work goes: close box,
// Escape, the close command and its toolbar icon.
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "platform/StringGridView.h"
#include "requests/u_onderlegger.h"
#include "tender/questions/QuestionList.h"
#include "tender/questions/u_vragen.h"
#include "tender/questions/u_vragen_versturen.h"
#include "tender/result/TenderResult.h"
#include "tender/result/u_aanbesteding.h"
#include "tender/result/u_aannemers.h"
#include "widgets/uFrameRTFEditor.h"
#include "widgets/u_naam.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace tender;
using platform::BoxButton;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

enum class Path { CloseBox, Escape, Command, Icon };

const char* nameOf(Path path) {
    switch (path) {
    case Path::CloseBox:
        return "close box";
    case Path::Escape:
        return "Escape";
    case Path::Command:
        return "close command";
    case Path::Icon:
        return "toolbar icon";
    }
    return "";
}

const char* nameOf(BoxButton answer) {
    return answer == BoxButton::Yes ? "Ja" : answer == BoxButton::No ? "Nee" : "Annuleren";
}

struct Row {
    BoxButton answer;
    bool stored; // the typed work is in the database afterwards
    bool stays;  // the window is still open
};

const Row kRows[] = {
    {BoxButton::Yes, true, false},
    {BoxButton::No, false, false},
    {BoxButton::Cancel, false, true},
};
const Path kPaths[] = {Path::CloseBox, Path::Escape, Path::Command, Path::Icon};

class TenderWindow {
public:
    static inline const QString column = S("uitslag");
    static inline const QString rowGone =
        S("het opslaan van de aanbestedingsuitslag is niet gelukt");

    explicit TenderWindow(FakeMainWindow& main) : w(main) { w.show(); }

    // A bidder of 12.300.000 added in the contractor dialog.
    void type() {
        DialogScript script;
        script.expectDialog<Tf_aannemers>([](Tf_aannemers& d) {
            d.Edit(1)->setText(S("Bouw Noord"));
            d.Edit(2)->setText(S("Assen"));
            d.Edit(6)->setText(S("12.300.000"));
            d.invoeren_menubutton->trigger();
            d.Schermsluiten1->trigger();
        });
        w.aannemer_toevoegen_menubutton->trigger();
        EXPECT_TRUE(script.finished());
    }
    static bool holds(const QString& stored) { return stored.contains(S("~12300000~")); }
    void leave(Path path) {
        switch (path) {
        case Path::CloseBox:
            w.close();
            break;
        case Path::Escape:
            QTest::keyClick(&w, Qt::Key_Escape);
            break;
        case Path::Command:
            w.Schermsluiten1->trigger();
            break;
        case Path::Icon:
            w.scherm_sluiten_menubutton->trigger();
            break;
        }
    }
    bool open() const { return w.isVisible(); }

    Tf_aanbesteding w;
};

class QuestionWindow {
public:
    static inline const QString column = S("vragenlijst");
    static inline const QString rowGone =
        S("de vragenlijst is niet opgeslagen: het project staat niet meer in de database");

    explicit QuestionWindow(FakeMainWindow& main) : w(main) { w.show(); }

    // A sheet, a reference and a question typed; the question's edit is
    // still open.
    void type() {
        newSheet();
        w.list().get_tempgrid()->setCell(colReference, 1, S("blad 3"));
        look();
        ASSERT_TRUE(w.temprich->isVisible());
        QTest::keyClicks(w.temprich, S("Welke maat?"));
    }
    void newSheet() {
        DialogScript script;
        script.expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& naam) {
            naam.Edit1->setText(S("Tekeningen"));
            naam.done(1);
        });
        w.Nieuw2Click();
        EXPECT_TRUE(script.finished());
    }
    // The first question opened in its editor.
    void look() {
        const QRect cell = w.gridView->visualRect(w.gridView->model()->index(1, colQuestion));
        QTest::mouseClick(w.gridView->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static bool holds(const QString& stored) {
        return stored.contains(S("blad 3")) && stored.contains(S("Welke maat?"));
    }
    void leave(Path path) {
        switch (path) {
        case Path::CloseBox:
            w.close();
            break;
        case Path::Escape:
            QTest::keyClick(&w, Qt::Key_Escape);
            break;
        case Path::Command:
            w.action("Afsluiten1")->trigger();
            break;
        case Path::Icon:
            w.findChild<QToolButton*>(S("Afsluiten1"))->click();
            break;
        }
    }
    bool open() const { return w.isVisible(); }

    Tf_vragen w;
};

// The widget a key goes to: the focused one, else the window.
QWidget* keyTarget(QWidget& window) {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == &window ? focus : &window;
}

// Leaves a window that holds a typed text by one way out: its close box,
// Escape to the focused widget, its close command or its close icon.
void leaveBy(QWidget& window, Path path, const std::function<void()>& command,
             const std::function<void()>& icon) {
    switch (path) {
    case Path::CloseBox:
        window.close();
        break;
    case Path::Escape:
        QTest::keyClick(keyTarget(window), Qt::Key_Escape);
        break;
    case Path::Command:
        command();
        break;
    case Path::Icon:
        icon();
        break;
    }
}

// Typed into a rich-text editor as a user types: keys to the focused widget.
void typeInto(QWidget& window, widgets::TfrmRTFEditor& editor, const QString& text) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor.RTFControl->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor.RTFControl);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// "Ja" stores a typed text as a new template: its name is asked.
void nameTheTemplate(DialogScript& script, const QString& name) {
    script.expectDialog<widgets::Tf_naam>([name](widgets::Tf_naam& naam) {
        EXPECT_EQ(naam.Tag, 0);
        naam.Edit1->setText(name);
        naam.onderlegger_opslaan_menubuttonClick();
    });
}

// The rejection letter on the tab "e-mail" of the tender result.
class LetterWindow {
public:
    explicit LetterWindow(FakeMainWindow& main) : w(main) {
        w.show();
        w.PageControl1->setCurrentIndex(2);
    }
    void type() { typeInto(w, *w.editor, S("Geachte heer, helaas")); }
    void leave(Path path) {
        leaveBy(
            w, path, [this] { w.Schermsluiten1->trigger(); },
            [this] { w.scherm_sluiten_menubutton->trigger(); });
    }
    bool open() const { return w.isVisible(); }

    Tf_aanbesteding w;
};

// "E-mail onderleggers": the template editor.
class TemplateWindow {
public:
    explicit TemplateWindow(FakeMainWindow& main) : w(main) { w.show(); }
    void type() { typeInto(w, *w.frame, S("Geachte heer, helaas")); }
    void leave(Path path) {
        leaveBy(
            w, path, [this] { w.Schermsluiten1->trigger(); },
            [this] { w.frame->ToolButton3->click(); });
    }
    bool open() const { return w.isVisible(); }

    requests::Tf_onderlegger w;
};

// The mail that sends the question list.
class MailWindow {
public:
    explicit MailWindow(FakeMainWindow& main) : w(main) { w.show(); }
    void type() { typeInto(w, *w.editor, S("Geachte heer, helaas")); }
    void leave(Path path) {
        leaveBy(
            w, path,
            [this] {
                for (QAction* action : w.MainMenu1->findChildren<QAction*>())
                    if (action->text() == S("Scherm sluiten"))
                        action->trigger();
            },
            [this] { w.scherm_sluiten_menubutton->click(); });
    }
    bool open() const { return w.isVisible(); }

    Tf_vragen_versturen w;
};

class TextWindowsCloseTest : public testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = S("A1");
        main->session().login_contractor_keyno = S("1");
        main->session().open_project_keyno = S("7");
        main->project().tabgrids.grid_aanmaken(S("bestek"));
        folder.write(S("instellingen.dat"), "[Lokaal]\r\ngebruiker=Piet\r\n");
        db.db().execute(S("INSERT INTO plivtor_projects (project_keyno, contractor_keyno, "
                          "project_name) VALUES (7, 1, 'School')"));
    }

    QString stored(const QString& column) {
        platform::Query q(db.db());
        q << QStringLiteral("select `%1` from plivtor_projects where project_keyno=7").arg(column);
        q.open();
        return q.field(column);
    }

    template <class Window> void everyPathAndAnswer() {
        for (const Path path : kPaths) {
            for (const Row& row : kRows) {
                SCOPED_TRACE(std::string(nameOf(path)) + " / " + nameOf(row.answer));
                db.db().execute(
                    QStringLiteral("UPDATE plivtor_projects SET `%1`=NULL").arg(Window::column));
                Window window(*main);
                window.type();
                DialogScript script;
                script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), row.answer);
                window.leave(path);
                EXPECT_TRUE(script.finished());
                EXPECT_EQ(Window::holds(stored(Window::column)), row.stored);
                EXPECT_EQ(window.open(), row.stays);
            }
        }
    }

    // Nothing typed: every way out closes without a question.
    template <class Window> void everyPathUnchanged() {
        for (const Path path : kPaths) {
            SCOPED_TRACE(nameOf(path));
            Window window(*main);
            DialogScript script;
            window.leave(path);
            EXPECT_TRUE(script.boxes().empty());
            EXPECT_FALSE(window.open());
        }
    }

    // Ja, and the store fails: the window stays with the work; Nee then closes.
    template <class Window> void aFailedStoreKeepsTheWindow() {
        Window window(*main);
        window.type();
        db.db().execute(S("DELETE FROM plivtor_projects WHERE project_keyno=7"));
        DialogScript script;
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), BoxButton::Yes)
            .expectInfo(Window::rowGone);
        window.leave(Path::CloseBox);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window.open());
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), BoxButton::No);
        window.leave(Path::Command);
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(window.open());
    }

    // The template a typed text was stored as, in plain text; empty when
    // there is none.
    QString storedTemplate() const {
        const QString file = S("onderleggers/afwijzing.txt");
        return folder.exists(file) ? QString::fromUtf8(folder.read(file)) : QString();
    }

    // A typed text: every way out asks with Annuleren as the default; Ja
    // stores it as a template (its name asked), Nee drops it, Annuleren keeps
    // the window with the text.
    template <class Window> void everyPathAndAnswerForText() {
        for (const Path path : kPaths) {
            for (const Row& row : kRows) {
                SCOPED_TRACE(std::string(nameOf(path)) + " / " + nameOf(row.answer));
                QDir(folder.file(S("onderleggers"))).removeRecursively();
                Window window(*main);
                window.type();
                DialogScript script;
                script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), row.answer);
                if (row.answer == BoxButton::Yes)
                    nameTheTemplate(script, S("afwijzing"));
                window.leave(path);
                EXPECT_TRUE(script.finished());
                ASSERT_FALSE(script.boxes().empty());
                EXPECT_EQ(script.boxes().front().defaultButton, BoxButton::Cancel);
                EXPECT_EQ(script.boxes().front().buttons,
                          BoxButton::Yes | BoxButton::No | BoxButton::Cancel);
                EXPECT_EQ(storedTemplate().contains(S("Geachte heer, helaas")), row.stored);
                EXPECT_EQ(window.open(), row.stays);
                if (window.open()) {
                    // Still there to be stored.
                    DialogScript again;
                    again.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                                    BoxButton::No);
                    window.leave(Path::Command);
                    EXPECT_TRUE(again.finished());
                }
            }
        }
    }

    // Ja, and the name is cancelled: nothing is stored and the window stays;
    // once stored, the window closes without a question.
    template <class Window> void aCancelledNameKeepsTheText() {
        QDir(folder.file(S("onderleggers"))).removeRecursively();
        Window window(*main);
        window.type();
        DialogScript script;
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), BoxButton::Yes)
            .expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& naam) { naam.done(2); });
        window.leave(Path::CloseBox);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window.open());
        EXPECT_EQ(storedTemplate(), QString());
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), BoxButton::Yes);
        nameTheTemplate(script, S("afwijzing"));
        window.leave(Path::Icon);
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(window.open());
        EXPECT_TRUE(storedTemplate().contains(S("Geachte heer, helaas")));
    }

    ProgramFolder folder;
    TestDatabase db;
    std::unique_ptr<FakeMainWindow> main;
};

TEST_F(TextWindowsCloseTest, TheTenderResultAsksOnEveryWayOutWhenABidderWasAdded) {
    everyPathAndAnswer<TenderWindow>();
    everyPathUnchanged<TenderWindow>();
    aFailedStoreKeepsTheWindow<TenderWindow>();
}

TEST_F(TextWindowsCloseTest, TheQuestionListAsksOnEveryWayOutWhenAQuestionWasTyped) {
    everyPathAndAnswer<QuestionWindow>();
    everyPathUnchanged<QuestionWindow>();
    aFailedStoreKeepsTheWindow<QuestionWindow>();
}

TEST_F(TextWindowsCloseTest, TheTenderResultAsksOnEveryWayOutWhenALetterWasTyped) {
    everyPathAndAnswerForText<LetterWindow>();
    everyPathUnchanged<LetterWindow>();
    aCancelledNameKeepsTheText<LetterWindow>();
}

TEST_F(TextWindowsCloseTest, TheTemplateEditorAsksOnEveryWayOutWhenATextWasTyped) {
    everyPathAndAnswerForText<TemplateWindow>();
    everyPathUnchanged<TemplateWindow>();
    aCancelledNameKeepsTheText<TemplateWindow>();
}

TEST_F(TextWindowsCloseTest, TheQuestionListMailAsksOnEveryWayOutWhenATextWasTyped) {
    everyPathAndAnswerForText<MailWindow>();
    everyPathUnchanged<MailWindow>();
    aCancelledNameKeepsTheText<MailWindow>();
}

// A template opened is not a change: it closes without a question, and so
// does the tender result after its letters went out with an unchanged letter.
TEST_F(TextWindowsCloseTest, AnOpenedTemplateClosesWithoutAQuestion) {
    folder.write(S("onderleggers/brief.txt"), "Geachte [contactnaam], [laagste inschrijver]");
    main->withoutAttachments << S("brief.txt");
    {
        TemplateWindow window(*main);
        window.w.openTemplate(S("brief.txt"));
        EXPECT_EQ(window.w.frame->plainText(), S("Geachte [contactnaam], [laagste inschrijver]"));
        DialogScript script;
        window.leave(Path::CloseBox);
        EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
        EXPECT_FALSE(window.open());
    }
    {
        LetterWindow window(*main);
        window.w.email_openenClick(S("brief.txt"));
        EXPECT_EQ(window.w.editor->plainText(), S("Geachte [contactnaam], [laagste inschrijver]"));
        DialogScript script;
        window.leave(Path::Escape);
        EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
        EXPECT_FALSE(window.open());
    }
}

// Looking is not changing: a stored question, or a question row still
// empty, opened in its editor and left as it was closes without a question.
TEST_F(TextWindowsCloseTest, AQuestionOnlyLookedAtClosesWithoutAQuestion) {
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "a typed question" : "an empty question row");
        {
            QuestionWindow window(*main);
            if (typed) {
                window.type();
            } else {
                window.newSheet();
                window.w.list().get_tempgrid()->setCell(colReference, 1, S("blad 3"));
            }
            ASSERT_TRUE(window.w.Opslaan1Click());
        }
        QuestionWindow window(*main);
        window.look();
        ASSERT_TRUE(window.w.temprich->isVisible());
        DialogScript script;
        window.leave(Path::CloseBox);
        EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
        EXPECT_FALSE(window.open());
    }
}

} // namespace
