/*
 * Exercises the dialog for one planning date: its description, its date and its formatted text.
 * The tests set the dialog up as its caller would, with project dates, Tag, caption, date and
 * text, then either run it modally or show it and work it directly. In the modal tests a
 * DialogScript holds the steps: a lambda that operates the dialog while execModal is running,
 * followed by the messages and questions that are expected. After closing, the result is compared,
 * 1 for an entered date and 2 for leaving without it, and the values are read from the dialog's
 * own fields.
 */
#include "DialogScript.h"
#include "QtPrinters.h"

#include "app/u_planningsdatum_invoer.h"
#include "platform/Rtf.h"
#include "widgets/DateField.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using app::Tf_planningsdatum_invoer;
using testsupport::DialogScript;

namespace {

// The two bounds the dates are checked against. Most tests use 12 March 2024, which lies between
// them; the refused dates are one day outside, 3 March and 29 March.
const QDate kReceipt(2024, 3, 4);
const QDate kTender(2024, 3, 28);

// Descriptions already taken in the project. "aanwijzing" is among them although the dialog also
// suggests it, which is how a test can pick a suggestion and be refused.
QStringList inUse() {
    return {QStringLiteral("datum binnenkomst"), QStringLiteral("uiterste datum offertes"),
            QStringLiteral("datum aanbesteding"), QStringLiteral("aanwijzing")};
}

// GoogleTest builds a new fixture for each test, so every test starts with its own dialog that
// already knows the project dates and the descriptions in use.
class PlanningDialogTest : public testing::Test {
protected:
    void SetUp() override { dialog.setProjectDates(kReceipt, kTender, inUse()); }

    // Selects the characters between two positions, with the cursor left at the second. Equal
    // positions, as in select(5, 5), give a bare cursor. The cursor built here works on the
    // document alone, so it has to be handed back to the editor to take effect.
    void select(int from, int to) {
        QTextCursor c(dialog.RichEdit2->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        dialog.RichEdit2->setTextCursor(c);
    }

    Tf_planningsdatum_invoer dialog;
};

TEST_F(PlanningDialogTest, ANewDateIsDescribedInTheListAndAccepted) {
    // Tag 0 is a new date, whose description is picked or typed in ComboBox1; Tag 1 is an existing
    // one, whose description stands fixed in Label1.
    dialog.Tag = 0;
    dialog.DateTimePicker1->setDate(QDate(2024, 3, 12));
    DialogScript script;
    // The lambda runs while execModal below is showing the dialog. The two messages belong to the
    // two refused attempts in it, in that order: first no description, then one that exists.
    script
        .expectDialog<Tf_planningsdatum_invoer>([](Tf_planningsdatum_invoer& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("gegevens planningsdatum"));
            EXPECT_TRUE(shown.ComboBox1->isVisible());
            EXPECT_FALSE(shown.Label1->isVisible());
            EXPECT_FALSE(shown.Edit3->isVisible());
            EXPECT_FALSE(shown.Label2->isVisible());
            EXPECT_TRUE(shown.DateTimePicker1->isVisible());
            // Only two suggestions are offered, although four descriptions are in use.
            EXPECT_EQ(shown.ComboBox1->count(), 2);
            // Without a description it is refused and the focus goes to the
            // size list.
            shown.invoeren_menubutton->click();
            EXPECT_TRUE(shown.isVisible());
            EXPECT_EQ(shown.focusWidget(), shown.size_combobox);
            // Choosing "aanwijzing" fills the description: in use already.
            shown.ComboBox1->setCurrentIndex(shown.ComboBox1->findText("aanwijzing"));
            EXPECT_EQ(shown.Edit3->text(), QStringLiteral("aanwijzing"));
            shown.Invoeren1->trigger();
            EXPECT_TRUE(shown.isVisible());
            // The other suggestion is free.
            shown.ComboBox1->setCurrentIndex(0);
            // Edit3 is never visible, but it carries the chosen description, and it is where the
            // test reads the outcome after closing.
            EXPECT_EQ(shown.Edit3->text(), QStringLiteral("uiterste datum vragen indienen"));
            shown.invoeren_menubutton->click();
        })
        .expectInfo(QStringLiteral("U dient een omschrijving voor de planningsdatum op te geven"))
        .expectInfo(QStringLiteral("Deze omschrijving bestaat al"));
    // Two refusals did not end the modal run; only the third attempt, with a free description,
    // gives 1.
    EXPECT_EQ(platform::Dialogs::execModal(dialog), 1);
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("uiterste datum vragen indienen"));
    EXPECT_EQ(dialog.DateTimePicker1->date(), QDate(2024, 3, 12));
}

TEST_F(PlanningDialogTest, ATypedDateIsThatDateAndAnImpossibleOneIsRefused) {
    dialog.Tag = 0;
    dialog.DateTimePicker1->setDate(QDate(2024, 3, 12));
    DialogScript script;
    script
        .expectDialog<Tf_planningsdatum_invoer>([](Tf_planningsdatum_invoer& shown) {
            shown.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
            // The description is chosen first, so that the date is the only thing left to refuse.
            shown.ComboBox1->setCurrentIndex(0);
            shown.DateTimePicker1->setFocus(Qt::TabFocusReason);
            // February has no 31st, so this text can never become a date.
            QTest::keyClicks(shown.DateTimePicker1, QStringLiteral("31-2-2025"));
            // Leaving the field is what brings up the refusal; the date underneath stays at 12
            // March.
            QTest::keyClick(shown.DateTimePicker1, Qt::Key_Tab);
            EXPECT_EQ(shown.DateTimePicker1->date(), QDate(2024, 3, 12));
            // The refused text stays to be corrected.
            EXPECT_EQ(shown.DateTimePicker1->text(), QStringLiteral("31-2-2025"));
            // Typed over and accepted at once from the toolbar.
            shown.DateTimePicker1->setFocus(Qt::BacktabFocusReason);
            QTest::keyClicks(shown.DateTimePicker1, QStringLiteral("15-3-2024"));
            // The button is clicked while the new text is still being edited, without a Tab first.
            // Accepting must take over that text, or the result would be 12 March instead of 15
            // March.
            shown.invoeren_menubutton->click();
        })
        .expectInfo(widgets::DateField::refusal(QStringLiteral("31-2-2025")));
    EXPECT_EQ(platform::Dialogs::execModal(dialog), 1);
    EXPECT_EQ(dialog.DateTimePicker1->date(), QDate(2024, 3, 15));
}

TEST_F(PlanningDialogTest, CtrlBIAndUFormatTheSelection) {
    dialog.Tag = 1;
    dialog.Label1->setText(QStringLiteral("datum aanbesteding"));
    dialog.DateTimePicker1->setDate(kTender);
    DialogScript script;
    script.expectDialog<Tf_planningsdatum_invoer>([this](Tf_planningsdatum_invoer& shown) {
        shown.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        shown.RichEdit2->setFocus();
        QTest::keyClicks(shown.RichEdit2, QStringLiteral("abc"));
        // The fixture's helper works on the same dialog object that the script passes in as shown.
        select(0, 3);
        QTest::keyClick(shown.RichEdit2, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(shown.RichEdit2, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(shown.RichEdit2, Qt::Key_U, Qt::ControlModifier);
        QTextCursor at(shown.RichEdit2->document());
        // A cursor reports the format of the character before it, so position 2 describes the "b",
        // in the middle of the selection.
        at.setPosition(2);
        EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
        EXPECT_TRUE(at.charFormat().fontItalic());
        EXPECT_TRUE(at.charFormat().fontUnderline());
        EXPECT_TRUE(shown.bold_menubutton->isChecked());
        EXPECT_TRUE(shown.italic_menubutton->isChecked());
        // The shortcuts must not leave their letters in the text or replace the selection.
        EXPECT_EQ(shown.RichEdit2->toPlainText(), QStringLiteral("abc"));
        // The selection is still in place, so a second Ctrl+B takes the bold off again.
        QTest::keyClick(shown.RichEdit2, Qt::Key_B, Qt::ControlModifier);
        at.setPosition(2);
        EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
        // Closes the dialog from inside the script, since execModal would otherwise not return.
        shown.scherm_sluiten_menubutton->click();
    });
    // The typed text is dropped only on Nee.
    script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                     platform::BoxButton::No);
    EXPECT_EQ(platform::Dialogs::execModal(dialog), 2);
}

TEST_F(PlanningDialogTest, EveryCheckShowsItsMessage) {
    // Each row breaks one rule and keeps the others, so the message can have only one cause. For a
    // typed description the date is 12 March unless the date is the error. The rows with Tag 1
    // show that the date bounds hold for existing dates too, and that the tender date itself may
    // not fall before the receipt.
    const struct {
        int tag;
        const char* typed;   // the description typed (Tag 0)
        const char* caption; // Label1 (Tag 1)
        QDate date;
        const char* message;
    } cases[] = {
        {0, "", "", QDate(2024, 3, 12),
         "U dient een omschrijving voor de planningsdatum op te geven"},
        {0, "vragen #2", "", QDate(2024, 3, 12),
         "Het gebruik van het karakter \"#\" is niet toegestaan in de omschrijving van een "
         "planningsdatum"},
        {0, "bouw~team", "", QDate(2024, 3, 12),
         "Het gebruik van het karakter \"~\" is niet toegestaan in de omschrijving van een "
         "planningsdatum"},
        {0, "kick-off", "", kReceipt.addDays(-1),
         "De ingevoerde datum valt voor binnenkomst project"},
        {0, "kick-off", "", kTender.addDays(1),
         "De ingevoerde datum valt na de aanbesteding van het project"},
        {1, "", "aanwijzing", kTender.addDays(1),
         "De ingevoerde datum valt na de aanbesteding van het project"},
        {1, "", "datum aanbesteding", kReceipt.addDays(-1),
         "De ingevoerde datum valt voor binnenkomst project"},
        {0, "datum aanbesteding", "", QDate(2024, 3, 12), "Deze omschrijving bestaat al"},
    };
    for (const auto& c : cases) {
        // Every row gets its own dialog, so no text or refusal carries over from the row before.
        Tf_planningsdatum_invoer d;
        d.setProjectDates(kReceipt, kTender, inUse());
        d.Tag = c.tag;
        d.Label1->setText(QString::fromUtf8(c.caption));
        d.DateTimePicker1->setDate(c.date);
        DialogScript script;
        script
            .expectDialog<Tf_planningsdatum_invoer>([&](Tf_planningsdatum_invoer& shown) {
                // For the rows with Tag 1 the typed text is empty, so no keys are sent and Label1
                // supplies the description.
                QTest::keyClicks(shown.ComboBox1->lineEdit(), QString::fromUtf8(c.typed));
                shown.invoeren_menubutton->click();
                // A refusal keeps the dialog open; the click that follows is needed to end the
                // modal run.
                EXPECT_TRUE(shown.isVisible()) << c.message;
                shown.scherm_sluiten_menubutton->click();
            })
            .expectInfo(QString::fromUtf8(c.message));
        // A typed description is dropped only on Nee.
        if (*c.typed)
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             platform::BoxButton::No);
        // After the refusal the dialog is left without entering, so each row has to end in 2.
        EXPECT_EQ(platform::Dialogs::execModal(d), 2) << c.message;
    }
}

// The tender date is the exception to the upper bound: "aanwijzing" one day after the tender is
// refused in the table above, while the tender date itself may move ten days.
TEST_F(PlanningDialogTest, TheTenderDateMayMoveLaterAndAnExistingDateShowsItsText) {
    QTextDocument memo;
    // The "#" that is forbidden in a description is allowed in the planning text, and has to
    // survive the trip through RTF.
    QTextCursor(&memo).insertText(QStringLiteral("aanbesteding om 14:00 #zaal 2"));
    dialog.Tag = 1;
    dialog.Label1->setText(QStringLiteral("datum aanbesteding"));
    dialog.DateTimePicker1->setDate(kTender);
    dialog.setPlanningstekst(platform::writeRtf(memo));
    DialogScript script;
    script.expectDialog<Tf_planningsdatum_invoer>([](Tf_planningsdatum_invoer& shown) {
        EXPECT_FALSE(shown.ComboBox1->isVisible());
        EXPECT_TRUE(shown.Label1->isVisible());
        EXPECT_EQ(shown.RichEdit2->toPlainText(), QStringLiteral("aanbesteding om 14:00 #zaal 2"));
        // Loading the stored text must not count as an edit, so there is nothing to undo yet.
        EXPECT_FALSE(shown.Herstellen1->isEnabled());
        // Ten days after 28 March is 7 April, well past the old tender date.
        shown.DateTimePicker1->setDate(kTender.addDays(10));
        shown.invoeren_menubutton->click();
    });
    EXPECT_EQ(platform::Dialogs::execModal(dialog), 1);
    EXPECT_EQ(dialog.DateTimePicker1->date(), kTender.addDays(10));
    QTextDocument back;
    // The text comes out of the dialog as RTF and is parsed again, so the comparison is on the
    // characters and not on the markup.
    ASSERT_TRUE(platform::readRtf(dialog.planningstekst(), back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("aanbesteding om 14:00 #zaal 2"));
}

// AltGr reaches the program as Ctrl+Alt on many keyboards: with U or I it
// writes its character into the planning text and switches no style.
TEST_F(PlanningDialogTest, AnAltGrCharacterOnAStyleKeyIsTyped) {
    dialog.setPlanningstekst(QString());
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.RichEdit2->setFocus();
    QTest::keyClicks(dialog.RichEdit2, QStringLiteral("caf"));
    const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
    // The character is passed along explicitly, because the key code alone would stand for a plain
    // U; the editor has to go by the text the event carries.
    QTest::sendKeyEvent(QTest::Click, dialog.RichEdit2, Qt::Key_U, QStringLiteral("\u00fa"),
                        altGr);
    QTest::sendKeyEvent(QTest::Click, dialog.RichEdit2, Qt::Key_I, QStringLiteral("\u00ed"),
                        altGr);
    EXPECT_EQ(dialog.RichEdit2->toPlainText(), QStringLiteral("caf\u00fa\u00ed"));
    EXPECT_FALSE(dialog.underline_menubutton->isChecked());
    EXPECT_FALSE(dialog.italic_menubutton->isChecked());
    QTextCursor at(dialog.RichEdit2->document());
    // Position 4 lies just behind the first accented letter, which follows the three of "caf", so
    // this reads the format that letter was given.
    at.setPosition(4);
    EXPECT_FALSE(at.charFormat().fontUnderline());
    EXPECT_FALSE(at.charFormat().fontItalic());
}

TEST_F(PlanningDialogTest, AnEmptyTextStartsInArialTenAndTheCommandsFollowTheText) {
    dialog.setPlanningstekst(QString());
    dialog.show();
    // Being exposed is enough here: keys are sent straight to the editor, so the window need not
    // be the active one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.RichEdit2->document()->defaultFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(dialog.RichEdit2->document()->defaultFont().pointSize(), 10);
    EXPECT_EQ(dialog.size_combobox->currentText(), QStringLiteral("10"));
    EXPECT_GT(dialog.font_combobox->count(), 0);
    // Kept to compare with the count after the dialog has been shown a second time.
    const int fonts = dialog.font_combobox->count();
    // An untouched empty text is returned as an empty string, not as RTF without content.
    EXPECT_TRUE(dialog.planningstekst().isEmpty());

    // No text: only "Plakken" of the text commands.
    for (QToolButton* b : {dialog.bold_menubutton, dialog.italic_menubutton,
                           dialog.underline_menubutton, dialog.opsomming_menubutton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QAction* a : {dialog.Vet1, dialog.Cursief1, dialog.Onderstrepen1, dialog.Opsommingstekens1,
                       dialog.Knippen1, dialog.Kopieren1})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(dialog.Plakken1->isEnabled());
    EXPECT_FALSE(dialog.Herstellen1->isEnabled());

    // The first typed text must switch on every command that was off a moment ago, undo included.
    QTest::keyClicks(dialog.RichEdit2, QStringLiteral("fundering"));
    for (QToolButton* b : {dialog.bold_menubutton, dialog.italic_menubutton,
                           dialog.underline_menubutton, dialog.opsomming_menubutton})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QAction* a : {dialog.Vet1, dialog.Cursief1, dialog.Onderstrepen1, dialog.Opsommingstekens1,
                       dialog.Knippen1, dialog.Kopieren1})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(dialog.Herstellen1->isEnabled());

    // The text typed took Arial 10.
    QTextCursor at(dialog.RichEdit2->document());
    // Reads the format of the third letter, the "n" of "fundering".
    at.setPosition(3);
    EXPECT_EQ(at.charFormat().fontPointSize(), 10);

    // A second activation lists each font once.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.font_combobox->count(), fonts);
}

TEST_F(PlanningDialogTest, TheButtonsFormatTheSelectionAndShowItsFormat) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.RichEdit2, QStringLiteral("vet en schuin"));
    // In "vet en schuin" positions 0 to 3 hold "vet", 4 to 6 hold "en" and 7 to 13 hold "schuin".
    // The three words get different formats below, so that moving the selection has something to
    // show.
    select(0, 3);
    dialog.bold_menubutton->click();
    select(7, 13);
    dialog.Cursief1->trigger();
    EXPECT_TRUE(dialog.italic_menubutton->isChecked());
    select(7, 13);
    dialog.size_combobox->setCurrentIndex(dialog.size_combobox->findText(QStringLiteral("14")));
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the test emits it itself to have the size applied.
    emit dialog.size_combobox->activated(dialog.size_combobox->currentIndex());

    // A single letter inside "vet" is selected: the buttons and the size list must follow the
    // selection and not the last command given.
    select(1, 2);
    EXPECT_TRUE(dialog.bold_menubutton->isChecked());
    EXPECT_FALSE(dialog.italic_menubutton->isChecked());
    EXPECT_EQ(dialog.size_combobox->currentText(), QStringLiteral("10"));
    select(8, 9);
    EXPECT_FALSE(dialog.bold_menubutton->isChecked());
    EXPECT_TRUE(dialog.italic_menubutton->isChecked());
    EXPECT_EQ(dialog.size_combobox->currentText(), QStringLiteral("14"));

    // A size that is not in the list selects none.
    QTextCharFormat odd;
    odd.setFontPointSize(17);
    select(4, 6);
    dialog.RichEdit2->mergeCurrentCharFormat(odd);
    // The bare cursor stands behind the "e" of "en", which has just been set to 17 points. Index
    // -1 means the list shows no size rather than a wrong one.
    select(5, 5);
    EXPECT_EQ(dialog.size_combobox->currentIndex(), -1);

    // Bullets on the paragraph and off again.
    dialog.opsomming_menubutton->click();
    EXPECT_NE(dialog.RichEdit2->textCursor().currentList(), nullptr);
    EXPECT_TRUE(dialog.opsomming_menubutton->isChecked());
    // The menu command takes off what the button put on, so both must work on the same state.
    dialog.Opsommingstekens1->trigger();
    EXPECT_EQ(dialog.RichEdit2->textCursor().currentList(), nullptr);

    // Undo through "Herstellen".
    const QString before = dialog.RichEdit2->toPlainText();
    QTest::keyClicks(dialog.RichEdit2, QStringLiteral("xyz"));
    // One undo removes all three typed letters and leaves the earlier text alone.
    dialog.Herstellen1->trigger();
    EXPECT_EQ(dialog.RichEdit2->toPlainText(), before);
}

// A typed description or planning text: every way out but "Invoeren" asks
// with Annuleren as the default. Ja enters the date as "Invoeren" does
// (result 1, which the caller reads), Nee closes without it, Annuleren keeps
// the dialog with the text.
TEST_F(PlanningDialogTest, EveryWayOutAsksBeforeATypedTextGoes) {
    using platform::BoxButton;
    enum class Way { CloseBox, Escape, Command, Icon };
    // The answer to the question and the state it must lead to.
    struct Row {
        BoxButton answer;
        int result; // 0: still open, 1: entered, 2: closed without it
    };
    // Two fields, four ways out and three answers make 24 rounds. With description the text is
    // typed as the name of a new date, otherwise as the planning text of an existing one.
    for (const bool description : {true, false}) {
        for (const Way way : {Way::CloseBox, Way::Escape, Way::Command, Way::Icon}) {
            for (const Row& row :
                 {Row{BoxButton::Yes, 1}, Row{BoxButton::No, 2}, Row{BoxButton::Cancel, 0}}) {
                // Names the round in a failure: the description field left by Escape gives 110
                // plus the value of the answer's button.
                SCOPED_TRACE(static_cast<int>(description) * 100 + static_cast<int>(way) * 10 +
                             static_cast<int>(row.answer));
                Tf_planningsdatum_invoer d;
                d.setProjectDates(kReceipt, kTender, inUse());
                d.Tag = description ? 0 : 1;
                d.Label1->setText(QStringLiteral("aanwijzing"));
                d.DateTimePicker1->setDate(QDate(2024, 3, 12));
                d.show();
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                // The casts give both fields one common pointer type, which the conditional
                // operator needs.
                QWidget* field = description ? static_cast<QWidget*>(d.ComboBox1)
                                             : static_cast<QWidget*>(d.RichEdit2);
                field->setFocus();
                ASSERT_TRUE(field->hasFocus());
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("kick-off"));
                DialogScript script;
                // Queued before the way out is taken, because the question comes up and is
                // answered within that call.
                script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                                 row.answer);
                switch (way) {
                case Way::CloseBox:
                    d.close();
                    break;
                case Way::Escape:
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    break;
                case Way::Command:
                    d.Sluiten1->trigger();
                    break;
                case Way::Icon:
                    d.scherm_sluiten_menubutton->click();
                    break;
                }
                EXPECT_TRUE(script.finished());
                ASSERT_FALSE(script.boxes().empty());
                EXPECT_EQ(script.boxes().front().defaultButton, BoxButton::Cancel);
                EXPECT_EQ(d.isVisible(), row.result == 0);
                if (row.result != 0) {
                    // Compares only whether the result is 1. For Nee any other value will do,
                    // since the ways of closing need not all give the same one.
                    EXPECT_EQ(d.result() == 1, row.result == 1);
                }
                // The text must still be in its field after each answer; after Ja that is where
                // the entered value is read from.
                EXPECT_EQ(description ? d.Edit3->text() : d.RichEdit2->toPlainText(),
                          QStringLiteral("kick-off"));
            }
        }
    }
}

// The date of an existing planning date changed without typing: stepped by
// the arrow key or rolled by the wheel. Escape asks; Annuleren keeps the
// date, Nee closes without it. Stepped back, the dialog closes at once.
TEST_F(PlanningDialogTest, ADateChangedByArrowOrWheelAsksBeforeItGoes) {
    // Sends one wheel event to the middle of the field. An angle of 120 is one notch of a common
    // wheel, and a negative value rolls back. sendEvent delivers at once, so the date has changed
    // by the time this returns.
    const auto roll = [](QWidget* field, int notch) {
        const QPointF at(field->width() / 2.0, field->height() / 2.0);
        QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(field, &wheel);
    };
    // Each row pairs a change with its exact opposite. std::function is needed because every
    // lambda has its own type, and those for the wheel also capture roll.
    const struct {
        const char* what;
        std::function<void(widgets::DateField*)> change;
        std::function<void(widgets::DateField*)> back;
    } cases[] = {
        {"the Up key", [](widgets::DateField* f) { QTest::keyClick(f, Qt::Key_Up); },
         [](widgets::DateField* f) { QTest::keyClick(f, Qt::Key_Down); }},
        {"the wheel", [&](widgets::DateField* f) { roll(f, 120); },
         [&](widgets::DateField* f) { roll(f, -120); }},
    };
    const QDate stored(2024, 3, 12);
    for (const auto& c : cases) {
        for (const bool back : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (back ? ", and back" : ""));
            Tf_planningsdatum_invoer d;
            d.setProjectDates(kReceipt, kTender, inUse());
            // Tag 1 with a fixed caption leaves the date as the only thing that can differ from
            // what was stored.
            d.Tag = 1;
            d.Label1->setText(QStringLiteral("aanwijzing"));
            d.DateTimePicker1->setDate(stored);
            d.show();
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            d.DateTimePicker1->setFocus();
            c.change(d.DateTimePicker1);
            // One step must have moved 12 March to 13 March; without that the question below would
            // prove nothing.
            ASSERT_EQ(d.DateTimePicker1->date(), stored.addDays(1));
            if (back) {
                // Back at 12 March nothing differs from the stored date, so the comparison has to
                // be on the value and not on whether the field was ever touched.
                c.back(d.DateTimePicker1);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // a box fails
                EXPECT_FALSE(d.isVisible());
                continue;
            }
            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             platform::BoxButton::Cancel);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_TRUE(script.finished());
            EXPECT_TRUE(d.isVisible());
            // Annuleren must not put the old date back: 13 March stays in the field.
            EXPECT_EQ(d.DateTimePicker1->date(), stored.addDays(1));
            // The first expectation has been used up, so the same script can take the next one for
            // a second attempt, this time by the close button.
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             platform::BoxButton::No);
            d.scherm_sluiten_menubutton->click();
            EXPECT_TRUE(script.finished());
            EXPECT_FALSE(d.isVisible());
            // Leaving through the button with Nee gives 2, so the caller does not take over the
            // changed date.
            EXPECT_EQ(d.result(), 2);
        }
    }
}

// Ja with a date the checks refuse keeps the dialog with its message; nothing
// typed closes without a question.
TEST_F(PlanningDialogTest, JaChecksAsInvoerenAndNothingTypedClosesAtOnce) {
    // 29 March is one day past the tender, which "kick-off" may not be, so Ja has to run into the
    // date check.
    dialog.Tag = 0;
    dialog.DateTimePicker1->setDate(kTender.addDays(1));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.ComboBox1->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("kick-off"));
    DialogScript script;
    // The order matters: the question comes first, and the refusal follows only because the answer
    // was Ja.
    script
        .expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                   platform::BoxButton::Yes)
        .expectInfo(QStringLiteral("De ingevoerde datum valt na de aanbesteding van het project"));
    dialog.close();
    EXPECT_TRUE(script.finished());
    // A refused Ja must call off the closing, or the typed description would be lost together with
    // the dialog.
    EXPECT_TRUE(dialog.isVisible());

    Tf_planningsdatum_invoer untouched;
    untouched.setProjectDates(kReceipt, kTender, inUse());
    untouched.Tag = 1;
    untouched.Label1->setText(QStringLiteral("aanwijzing"));
    // Text set by the caller before showing is the starting point and not a change by the user.
    untouched.setPlanningstekst(QStringLiteral("opgeslagen tekst"));
    untouched.show();
    // This script expects nothing; it is there to record any box that might still appear.
    DialogScript quiet;
    untouched.scherm_sluiten_menubutton->click();
    EXPECT_TRUE(quiet.boxes().empty());
    EXPECT_FALSE(untouched.isVisible());
}

} // namespace
