#include "DialogScript.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using platform::BoxButton;
using platform::BoxButtons;
using platform::BoxIcon;
using platform::BoxKind;
using platform::Dialogs;
using platform::MessageBoxRecord;
using testsupport::DialogScript;
using testsupport::ModalWatcher;

namespace {

// Plain boxes carry the application's title.
class DialogsTest : public testing::Test {
protected:
    // The display name is global to the process, so it is saved here and put back in TearDown. The
    // fixed name makes the caption of the plain cases in boxCases() predictable.
    void SetUp() override {
        previousTitle = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorplando"));
    }
    void TearDown() override { QGuiApplication::setApplicationDisplayName(previousTitle); }

    QString previousTitle;
};

// One call and the record it should lead to. The expected values fill kind, caption, text, icon
// and buttons; the default button is not given here and expectRecord() does not compare it.
struct BoxCase {
    const char* name;
    std::function<void()> show;
    MessageBoxRecord expected;
};

// The cases are used twice, once against the script and once against the real QMessageBox. The
// last two fix how line ends are treated: "\n\r", "\r\n" and a lone "\r" each become one "\n", so
// "een\r\ntwee\rdrie" has to come out as three lines without an empty one between them.
std::vector<BoxCase> boxCases() {
    return {
        {"plain",
         [] { Dialogs::showMessage(QStringLiteral("Vorplando is al geopend")); },
         {BoxKind::Plain, QStringLiteral("Vorplando"), QStringLiteral("Vorplando is al geopend"),
          BoxIcon::None, BoxButton::Ok}},
        {"info",
         [] { Dialogs::info(QStringLiteral("Het project is opgeslagen")); },
         {BoxKind::Information, QStringLiteral("Informatie"),
          QStringLiteral("Het project is opgeslagen"), BoxIcon::Information, BoxButton::Ok}},
        {"question",
         [] { Dialogs::question(QStringLiteral("Wilt u doorgaan?")); },
         {BoxKind::Question, QStringLiteral("Vraag"), QStringLiteral("Wilt u doorgaan?"),
          BoxIcon::Question, BoxButton::Yes | BoxButton::No}},
        {"error at start-up",
         [] { Dialogs::error(QStringLiteral("Uw accountgegevens zijn niet correct")); },
         {BoxKind::Error, QStringLiteral("Foutmelding"),
          QStringLiteral("Uw accountgegevens zijn niet correct"), BoxIcon::Error, BoxButton::Ok}},
        {"error, own caption",
         [] { Dialogs::error(QStringLiteral("Map ontbreekt"), QStringLiteral("Fout")); },
         {BoxKind::Error, QStringLiteral("Fout"), QStringLiteral("Map ontbreekt"), BoxIcon::Error,
          BoxButton::Ok}},
        {"custom",
         [] {
             Dialogs::messageBox(QStringLiteral("Opslaan?"), QStringLiteral("Let op"),
                                 BoxIcon::Warning, BoxButton::Ok | BoxButton::Cancel);
         },
         {BoxKind::Custom, QStringLiteral("Let op"), QStringLiteral("Opslaan?"), BoxIcon::Warning,
          BoxButton::Ok | BoxButton::Cancel}},
        {"custom without buttons gets OK",
         [] {
             // An empty set of buttons would leave the user nothing to click; the record has to
             // show that it was replaced by OK.
             Dialogs::messageBox(QStringLiteral("klaar"), QStringLiteral("informatie"),
                                 BoxIcon::Information, {});
         },
         {BoxKind::Custom, QStringLiteral("informatie"), QStringLiteral("klaar"),
          BoxIcon::Information, BoxButton::Ok}},
        {"lines joined by line feed and carriage return",
         [] {
             // Here the line feed comes before the carriage return. Replacing "\r\n" first and
             // each remaining "\r" after that would give two line feeds, while the expected text
             // has one.
             Dialogs::info(QStringLiteral("Er is geen internetverbinding\n\r"
                                          "Vorplando wordt gesloten"));
         },
         {BoxKind::Information, QStringLiteral("Informatie"),
          QStringLiteral("Er is geen internetverbinding\nVorplando wordt gesloten"),
          BoxIcon::Information, BoxButton::Ok}},
        {"Windows line ends",
         [] { Dialogs::showMessage(QStringLiteral("een\r\ntwee\rdrie")); },
         {BoxKind::Plain, QStringLiteral("Vorplando"), QStringLiteral("een\ntwee\ndrie"),
          BoxIcon::None, BoxButton::Ok}},
    };
}

// Uses EXPECT and not ASSERT, so one run reports every field that differs. The name is added to
// each message because all cases run inside a single test and could not be told apart otherwise.
void expectRecord(const MessageBoxRecord& actual, const MessageBoxRecord& expected,
                  const char* name) {
    EXPECT_EQ(actual.kind, expected.kind) << name;
    EXPECT_EQ(actual.caption, expected.caption) << name;
    EXPECT_EQ(actual.text, expected.text) << name;
    EXPECT_EQ(actual.icon, expected.icon) << name;
    EXPECT_EQ(actual.buttons, expected.buttons) << name;
}

TEST_F(DialogsTest, EachBoxShowsItsCaptionIconAndButtons) {
    for (const BoxCase& c : boxCases()) {
        // A new script for each case starts with an empty list of boxes, so the count below covers
        // this call alone.
        DialogScript script;
        // An answer without a kind or text fits whichever box comes next, so one line serves all
        // cases. None stands for closing the box without choosing a button, which is also accepted
        // by boxes that have only OK.
        script.answer(BoxButton::None);
        c.show();
        // Has to be an ASSERT: front() on an empty list is undefined, so the test must stop here
        // if no box was recorded.
        ASSERT_EQ(script.boxes().size(), 1u) << c.name;
        expectRecord(script.boxes().front(), c.expected, c.name);
    }
}

// The real QMessageBox shows what the record says, with Dutch buttons, and
// never reads the text as markup.
TEST_F(DialogsTest, TheRealBoxesMatchTheirRecords) {
    // Translates the program's icons to those of Qt for the comparison below. Error corresponds to
    // Critical, the one pair whose names differ apart from None.
    const QMap<BoxIcon, QMessageBox::Icon> icons = {
        {BoxIcon::None, QMessageBox::NoIcon},
        {BoxIcon::Information, QMessageBox::Information},
        {BoxIcon::Question, QMessageBox::Question},
        {BoxIcon::Warning, QMessageBox::Warning},
        {BoxIcon::Error, QMessageBox::Critical}};
    for (const BoxCase& c : boxCases()) {
        // The values are copied out of the box while it is open, because it can no longer be read
        // once show() has returned. They are declared outside the watcher's scope so that they
        // outlive the callback that fills them.
        QString title, text;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Starts as AutoText, which differs from the expected PlainText, so the check on the
        // format cannot pass unless the callback has set it.
        Qt::TextFormat format = Qt::AutoText;
        {
            ModalWatcher watcher([&](QWidget& modal) {
                auto* box = qobject_cast<QMessageBox*>(&modal);
                if (!box)
                    return;
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                format = box->textFormat();
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
                // Closing the box ends its wait; c.show() below does not return before that.
                modal.close();
            });
            c.show();
            // Shows that a modal window really appeared and the callback ran. Without this a call
            // that opened nothing would only show up as puzzling differences in the values below.
            EXPECT_TRUE(watcher.acted()) << c.name;
        }
        EXPECT_EQ(title, c.expected.caption) << c.name;
        EXPECT_EQ(text, c.expected.text) << c.name;
        EXPECT_EQ(icon, icons.value(c.expected.icon)) << c.name;
        EXPECT_EQ(format, Qt::PlainText) << c.name;
        QStringList expectedButtons;
        // Turns the set of flags into button texts, one for each flag that is set. For Yes and No
        // this gives "Ja" and "Nee", which also ties the real buttons to Dialogs::buttonText().
        for (BoxButton b : {BoxButton::Ok, BoxButton::Cancel, BoxButton::Yes, BoxButton::No})
            if (c.expected.buttons.testFlag(b))
                expectedButtons << Dialogs::buttonText(b);
        // Both lists are sorted because the order of the buttons is not what is tested here, only
        // which ones there are and what they say.
        buttons.sort();
        expectedButtons.sort();
        EXPECT_EQ(buttons, expectedButtons) << c.name;
    }
}

// Looks at the label inside the box and not just at the properties of the box, since the label is
// what draws the text. With automatic detection Qt would take "<b>" for markup and show bold text
// without the tags.
TEST_F(DialogsTest, MarkupInATextIsShownAsWritten) {
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    {
        ModalWatcher watcher([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            // "qt_msgbox_label" is the object name Qt itself gives the text label. If it cannot be
            // found, the pointer is null, shown stays empty and the comparison fails without a
            // crash.
            const auto* label =
                box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
            if (label) {
                shown = label->text();
                format = label->textFormat();
            }
            modal.close();
        });
        Dialogs::info(QStringLiteral("<b>Bouw & Zn</b> is opgeslagen"));
    }
    EXPECT_EQ(shown, QStringLiteral("<b>Bouw & Zn</b> is opgeslagen"));
    EXPECT_EQ(format, Qt::PlainText);
}

// A question continues only on Yes: No, Escape and the close box all say "no".
TEST_F(DialogsTest, QuestionAnswersYesOnlyForYes) {
    // Each case is a way to end the box: act does it on the real window and answer is what
    // question() must then return. The text in how appears in the failure message.
    struct Case {
        const char* how;
        std::function<void(QWidget&)> act;
        const char* answer;
    } cases[] = {
        {"Ja clicked",
         [](QWidget& modal) {
             // The button is found by its standard role and not by its Dutch text, so this case
             // does not depend on the translation.
             auto* box = qobject_cast<QMessageBox*>(&modal);
             QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
         },
         "yes"},
        {"Enter on the default button",
         [](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Return); }, "yes"},
        {"Nee clicked",
         [](QWidget& modal) {
             auto* box = qobject_cast<QMessageBox*>(&modal);
             QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
         },
         "no"},
        {"Escape", [](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); }, "no"},
        {"close box", [](QWidget& modal) { modal.close(); }, "no"},
    };
    for (const Case& c : cases) {
        QString answer;
        {
            // The inner scope removes the watcher before the next case installs its own, so two
            // callbacks never compete for one box.
            ModalWatcher watcher(c.act);
            answer = Dialogs::question(QStringLiteral("Wilt u het project verwijderen?"));
        }
        EXPECT_EQ(answer, QLatin1String(c.answer)) << c.how;
    }

    // The same through a test handler.
    const std::pair<BoxButton, const char*> scripted[] = {
        {BoxButton::Yes, "yes"}, {BoxButton::No, "no"}, {BoxButton::None, "no"}};
    // The handler route has to map answers to text in the same way as the real box. None, a box
    // closed without a choice, gives "no" just like Escape and the close box above.
    for (const auto& [button, expected] : scripted) {
        DialogScript script;
        script.expectQuestion(QStringLiteral("Doorgaan?"), button);
        EXPECT_EQ(Dialogs::question(QStringLiteral("Doorgaan?")), QLatin1String(expected));
    }
}

// A question whose "yes" cannot be undone has "Nee" for Enter.
TEST_F(DialogsTest, AQuestionCanHaveNoForEnter) {
    QString answer;
    QString focused;
    {
        ModalWatcher watcher([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            // Reads the default button before Enter is pressed, as the box is gone afterwards. The
            // null check turns a missing default button into an empty text, which the comparison
            // with "Nee" then reports.
            focused = box && box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(&modal, Qt::Key_Return);
        });
        answer = Dialogs::question(QStringLiteral("Definitief verwijderen?"), BoxButton::No);
    }
    EXPECT_EQ(focused, QStringLiteral("Nee"));
    EXPECT_EQ(answer, QStringLiteral("no"));

    // The default button only decides what Enter does. A script that answers Yes still gets "yes",
    // and the record keeps the default so that other tests can check for it.
    DialogScript script;
    script.expectQuestion(QStringLiteral("Definitief verwijderen?"), BoxButton::Yes);
    EXPECT_EQ(Dialogs::question(QStringLiteral("Definitief verwijderen?"), BoxButton::No),
              QStringLiteral("yes"));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes().front().defaultButton, BoxButton::No);
}

TEST_F(DialogsTest, ClosingOtherBoxesChoosesTheirEscapeButton) {
    // Pairs a set of buttons with the one that closing the box must stand for. Cancel goes before
    // No, No is used when there is no Cancel, and a box with just OK gives OK.
    struct Case {
        BoxButtons buttons;
        BoxButton escape;
    } cases[] = {
        {BoxButton::Ok | BoxButton::Cancel, BoxButton::Cancel},
        {BoxButton::Yes | BoxButton::No | BoxButton::Cancel, BoxButton::Cancel},
        {BoxButton::Yes | BoxButton::No, BoxButton::No},
        {BoxButton::Ok, BoxButton::Ok},
    };
    for (const Case& c : cases) {
        const QString which = platform::toString(c.buttons);
        // First the rule on its own, then the real box by Escape and by its close box, and last a
        // handler. All four must agree, or code tested with a script would behave differently for
        // a user.
        EXPECT_EQ(Dialogs::escapeButton(c.buttons), c.escape) << which.toStdString();
        BoxButton real = BoxButton::None;
        {
            ModalWatcher watcher([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
            real = Dialogs::messageBox(QStringLiteral("?"), QStringLiteral("Vraag"),
                                       BoxIcon::Question, c.buttons);
        }
        EXPECT_EQ(real, c.escape) << "Escape on " << which.toStdString();
        {
            ModalWatcher watcher([](QWidget& modal) { modal.close(); });
            real = Dialogs::messageBox(QStringLiteral("?"), QStringLiteral("Vraag"),
                                       BoxIcon::Question, c.buttons);
        }
        EXPECT_EQ(real, c.escape) << "close box on " << which.toStdString();
        // A handler that closes the box, or answers with a button the box
        // does not have, gets the same.
        const BoxButton foreign =
            c.buttons.testFlag(BoxButton::Yes) ? BoxButton::Ok : BoxButton::Yes;
        // The foreign button is one the set lacks: Yes for OK and Cancel, OK for Yes, No and
        // Cancel. Neither it nor None may reach the caller, who would otherwise have to deal with
        // a choice that was never offered.
        for (BoxButton answer : {BoxButton::None, foreign}) {
            // setBoxHandler() returns the handler it replaces. It is kept because the handler is
            // shared by all calls to Dialogs.
            Dialogs::BoxHandler previous =
                Dialogs::setBoxHandler([answer](const MessageBoxRecord&) { return answer; });
            EXPECT_EQ(Dialogs::messageBox(QStringLiteral("?"), QStringLiteral("Vraag"),
                                          BoxIcon::Question, c.buttons),
                      c.escape)
                << "handler answers " << Dialogs::buttonText(answer).toStdString() << " on "
                << which.toStdString();
            // Puts the earlier handler back in every round. Left in place, the lambda would also
            // answer the real boxes of the next case, and their watchers would have nothing to act
            // on.
            Dialogs::setBoxHandler(std::move(previous));
        }
    }
}

// EXPECT_NONFATAL_FAILURE wants exactly one failure with the given text. The script lives inside
// each block, so what it reports on destruction counts too: that is how the box that never came is
// noticed. It also means that a mismatch must use up its expectation, since a second report at the
// end of the block would make two failures.
TEST_F(DialogsTest, TheScriptFailsOnABoxItDidNotExpect) {
    // Nothing expected: the box fails the test and is answered "no".
    QString answer;
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            answer = Dialogs::question(QStringLiteral("Wilt u alle regels verwijderen?"));
        },
        "unexpected Question box \"Wilt u alle regels verwijderen?\"");
    // An unexpected question gets the careful answer, so the code under test does not go on to
    // delete something after the script has already failed.
    EXPECT_EQ(answer, QStringLiteral("no"));

    // Another text than expected: failed, and the scripted Yes is not given.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectQuestion(QStringLiteral("Wilt u het project opslaan?"), BoxButton::Yes);
            answer = Dialogs::question(QStringLiteral("Wilt u het project verwijderen?"));
        },
        "but got Question box \"Wilt u het project verwijderen?\"");
    // The scripted Yes belongs to the question about saving. Giving it to the question about
    // deleting would confirm something the test never agreed to.
    EXPECT_EQ(answer, QStringLiteral("no"));

    // Another kind of box than expected.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectQuestion(QStringLiteral("klaar"), BoxButton::Yes);
            Dialogs::info(QStringLiteral("klaar"));
        },
        "but got Information box \"klaar\"");

    // An answer the box cannot give.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectInfo(QStringLiteral("klaar"));
            script.answer(BoxButton::Yes);
            Dialogs::info(QStringLiteral("klaar"));
            Dialogs::info(QStringLiteral("nog eens"));
        },
        "answers Ja to a box without that button");

    // An expected box that never came.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectError(QStringLiteral("Uw accountgegevens zijn niet correct"));
        },
        "expected but never shown: Error box \"Uw accountgegevens zijn niet correct\"");

    // Boxes may be let through on purpose.
    DialogScript script;
    // The expected box comes first; after it, boxes without an expectation are let through and
    // answered with Yes. The question "twee?" therefore returns "yes" and causes no failure.
    script.expectInfo(QStringLiteral("een")).allowOtherBoxes(BoxButton::Yes);
    Dialogs::info(QStringLiteral("een"));
    EXPECT_EQ(Dialogs::question(QStringLiteral("twee?")), QStringLiteral("yes"));
    // Boxes that were let through are recorded as well, in the order in which they were shown.
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("een"), QStringLiteral("twee?")}));
    EXPECT_TRUE(script.finished());
}

// Scripts nest like scopes. While inner exists it gets the boxes, and its destruction hands them
// back to outer, which still holds its own expectation and has not recorded "binnen".
TEST_F(DialogsTest, TheInnermostScriptAnswersAndTheOuterOneComesBack) {
    DialogScript outer;
    outer.expectQuestion(QStringLiteral("buiten"), BoxButton::Yes);
    {
        DialogScript inner;
        inner.expectQuestion(QStringLiteral("binnen"), BoxButton::No);
        EXPECT_EQ(Dialogs::question(QStringLiteral("binnen")), QStringLiteral("no"));
    }
    EXPECT_EQ(Dialogs::question(QStringLiteral("buiten")), QStringLiteral("yes"));
    EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("buiten")});
}

// A small name dialog as the program's dialogs are made: OK refuses an empty
// name with a box and stays open.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    // The widgets and the layout get this dialog as parent, so Qt deletes them with it and the raw
    // pointers below stay valid for its whole life.
    NameDialog() {
        setWindowTitle(QStringLiteral("naam invoeren"));
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(edit);
        layout->addWidget(buttons);
        // The text is trimmed first, so a name of spaces is refused like an empty one. The
        // information box opens while the dialog is still running, which gives the tests a box
        // within a dialog.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            if (edit->text().trimmed().isEmpty())
                Dialogs::info(QStringLiteral("U heeft geen naam ingevoerd"));
            else
                accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QPushButton* ok() const { return buttons->button(QDialogButtonBox::Ok); }
    QPushButton* cancel() const { return buttons->button(QDialogButtonBox::Cancel); }

    QLineEdit* edit;
    QDialogButtonBox* buttons;
    // Counts how often the dialog was shown, so that a test can see that running it through a
    // script shows it once and not again.
    int timesShown = 0;

protected:
    void showEvent(QShowEvent* event) override {
        ++timesShown;
        QDialog::showEvent(event);
    }
};

TEST_F(DialogsTest, ExecModalHandsTheDialogToTheScript) {
    NameDialog dialog;
    // Declared after the dialog and therefore destroyed before it, so the script is gone by the
    // time the dialog is.
    DialogScript script;
    script
        .expectDialog<NameDialog>([](NameDialog& d) {
            // The callback gets a dialog that is already on screen, as a user would. Clicks and
            // keys then go through the normal event handling of the widgets.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.timesShown, 1);
            QTest::mouseClick(d.ok(), Qt::LeftButton); // empty: refused, stays open
            EXPECT_TRUE(d.isVisible());
            QTest::keyClicks(d.edit, QStringLiteral("Nieuwbouw school"));
            QTest::mouseClick(d.ok(), Qt::LeftButton);
        })
        .expectInfo(QStringLiteral("U heeft geen naam ingevoerd"));
    EXPECT_EQ(Dialogs::execModal(dialog), Dialogs::ResultOk);
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("Nieuwbouw school"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(script.finished());
    // Dialogs are recorded by class name; the information box is not among them.
    EXPECT_EQ(script.dialogs(), QStringList{QStringLiteral("NameDialog")});

    // Cancel, Escape, done(n) and a fixed result.
    script
        .expectDialog([](QDialog& d) {
            // The cast is valid because the dialog passed to execModal() below is a NameDialog;
            // this form of expectDialog() hands over a plain QDialog.
            QTest::mouseClick(static_cast<NameDialog&>(d).cancel(), Qt::LeftButton);
        })
        .expectDialog([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); })
        .expectDialog([](QDialog& d) { d.done(7); })
        .expectDialogResult(Dialogs::ResultOk);
    // The same dialog is run four times in the order of the expectations. Cancel and Escape give
    // the same result, a code given to done() comes back unchanged as 7, and the last result is
    // fixed by the script without a callback.
    EXPECT_EQ(Dialogs::execModal(dialog), Dialogs::ResultCancel);
    EXPECT_EQ(Dialogs::execModal(dialog), Dialogs::ResultCancel);
    EXPECT_EQ(Dialogs::execModal(dialog), 7);
    EXPECT_EQ(Dialogs::execModal(dialog), Dialogs::ResultOk);
}

TEST_F(DialogsTest, TheScriptFailsOnADialogItDidNotExpectOrLeftOpen) {
    NameDialog dialog;
    int result = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            result = Dialogs::execModal(dialog);
        },
        "unexpected dialog NameDialog \"naam invoeren\"");
    // A dialog nobody expected counts as cancelled, so the caller does not go on with its input.
    EXPECT_EQ(result, Dialogs::ResultCancel);

    // The callback fills in a name but does not press a button. The script must report this and
    // end the dialog itself, as a cancelled and hidden one, or execModal() would wait without end.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectDialog([](QDialog& d) { static_cast<NameDialog&>(d).edit->setText("x"); });
            result = Dialogs::execModal(dialog);
        },
        "left dialog NameDialog \"naam invoeren\" open");
    EXPECT_EQ(result, Dialogs::ResultCancel);
    EXPECT_FALSE(dialog.isVisible());

    // The type given to expectDialog is checked before the callback is used. A NameDialog is not a
    // QMessageBox, so the call fails with both names and the dialog is cancelled.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectDialog<QMessageBox>([](QMessageBox& box) { box.accept(); });
            result = Dialogs::execModal(dialog);
        },
        "expected a dialog QMessageBox but got dialog NameDialog");
    EXPECT_EQ(result, Dialogs::ResultCancel);
}

TEST_F(DialogsTest, ExecModalShowsTheRealDialogWithoutAScript) {
    NameDialog dialog;
    int result = 0;
    {
        ModalWatcher watcher([](QWidget& modal) {
            auto* d = qobject_cast<NameDialog*>(&modal);
            // ASSERT leaves only the callback here, not the test, but it does prevent the use of a
            // null pointer below.
            ASSERT_NE(d, nullptr);
            // A name has to be typed before OK is clicked: with an empty field the dialog would
            // open its information box, and there is no script to answer it.
            QTest::keyClicks(d->edit, QStringLiteral("Renovatie"));
            QTest::mouseClick(d->ok(), Qt::LeftButton);
        });
        result = Dialogs::execModal(dialog);
    }
    EXPECT_EQ(result, Dialogs::ResultOk);
    // The dialog is a local object that was hidden and not destroyed, so its field can still be
    // read after it has closed.
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("Renovatie"));

    {
        ModalWatcher watcher([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
        result = Dialogs::execModal(dialog);
    }
    EXPECT_EQ(result, Dialogs::ResultCancel);
    {
        // QDialog treats closing its window as a rejection, so the close box has to give the same
        // result as Escape.
        ModalWatcher watcher([](QWidget& modal) { modal.close(); });
        result = Dialogs::execModal(dialog);
    }
    EXPECT_EQ(result, Dialogs::ResultCancel);
}

} // namespace

#include "Dialogs_test.moc"
