/*
 * Checks which names the naming dialog accepts, and which message it shows for the rest. Tag
 * selects the rule: 0 compares with the template files in the folder, 1 with the names in
 * namenlijst, and the other values tried skip both comparisons. Characters are refused while
 * typing, by the key handler; empty, duplicate and unusable names are refused on confirming. The
 * run helper does one whole round of typing and Enter, with result 1 for accepted and 2 for closed
 * without a name.
 */
#include "DialogScript.h"
#include "QtPrinters.h"

#include "widgets/u_naam.h"

#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::DialogScript;
using widgets::Tf_naam;

namespace {

// The dialog's messages are compared as whole strings, so a change of wording there must be made
// here too.
const QString kDuplicate =
    QStringLiteral("deze naam is al aanwezig en kan daarom niet gebruikt worden");
const QString kEmpty = QStringLiteral("U dient eerst een naam op te geven");

class NaamTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Two templates, one of them with its extension in capitals, and one file of another type
        // that must not count as a template.
        for (const char* file : {"Offerte.txt", "afwijzing.TXT", "notitie.doc"}) {
            QFile f(folder.filePath(QString::fromLatin1(file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }

    // Shows the dialog in a mode, types `type` and Enter, and gives its
    // result (2 when it stayed open and was closed); `refusal` is the
    // message expected on Enter.
    int run(int tag, const QString& type, const QStringList& names = {},
            const QString& refusal = {}) {
        // A new dialog for each run, so no text or mode is left from an earlier one.
        Tf_naam dialog(folder.path());
        dialog.Tag = tag;
        dialog.namenlijst = names;
        int result = -1;
        DialogScript script;
        script.expectDialog<Tf_naam>([&](Tf_naam& shown) {
            QTest::keyClicks(shown.Edit1, type);
            QTest::keyClick(shown.Edit1, Qt::Key_Return);
            // Still visible after Enter means the name was refused. The dialog must be closed
            // here, or execModal would keep waiting; its close button gives 2.
            if (shown.isVisible())
                shown.menubutton_scherm_sluiten->trigger();
        });
        // Queued after the dialog because the message comes up while the dialog is already open.
        if (!refusal.isEmpty())
            script.expectInfo(refusal);
        result = platform::Dialogs::execModal(dialog);
        // Kept for the tests, since the dialog is gone when run returns.
        typed = dialog.Edit1->text();
        return result;
    }

    QTemporaryDir folder;
    QString typed;
};

TEST_F(NaamTest, ARefusedCharacterIsNotEnteredAndNamed) {
    Tf_naam dialog(folder.path());
    DialogScript script;
    script.expectInfo(
        QStringLiteral("Het gebruik van het karakter \"/\" is niet toegestaan in een projectnaam"));
    // The keys go to the field without showing the dialog. The slash is refused and typing goes
    // on, so "a/b" leaves "ab".
    QTest::keyClicks(dialog.Edit1, QStringLiteral("a/b"));
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("ab"));
    // Every one of the nine, in every mode.
    for (int tag : {0, 1, 5}) {
        dialog.Tag = tag;
        dialog.Edit1->clear();
        // These are eight; the slash tried above is the ninth. One message is queued for each, in
        // the order they are typed.
        for (const QChar c : QStringLiteral("\"*:<>?\\|"))
            script.expectInfo(QStringLiteral("Het gebruik van het karakter \"") + c +
                              QStringLiteral("\" is niet toegestaan in een projectnaam"));
        // The closing "x" shows that an allowed character is still accepted after eight refusals.
        QTest::keyClicks(dialog.Edit1, QStringLiteral("\"*:<>?\\|x"));
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("x"));
    }
}

// A refused character is told whichever modifiers bring it (AltGr arrives
// as Ctrl+Alt); a shortcut that carries one but writes nothing is no
// character and is not told.
TEST_F(NaamTest, AKeyIsJudgedByWhatItWrites) {
    Tf_naam dialog(folder.path());
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool refused;
    } keys[] = {
        {"AltGr backslash", Qt::Key_Backslash, Qt::ControlModifier | Qt::AltModifier, "\\", true},
        {"AltGr bar", Qt::Key_Bar, Qt::ControlModifier | Qt::AltModifier, "|", true},
        {"Ctrl+Shift with a colon", Qt::Key_Colon, Qt::ControlModifier | Qt::ShiftModifier, ":",
         false},
        {"Ctrl with a slash", Qt::Key_Slash, Qt::ControlModifier, "/", false},
    };
    for (const auto& k : keys) {
        // A script for each key, so that its count of boxes belongs to that key alone.
        DialogScript script;
        const QString text = QString::fromLatin1(k.text);
        if (k.refused)
            script.expectInfo(QStringLiteral("Het gebruik van het karakter \"") + text +
                              QStringLiteral("\" is niet toegestaan in een projectnaam"));
        // sendKeyEvent takes the text apart from the key and the modifiers, which allows pairs
        // such as AltGr with "\\". keyClick would work out the text from the key.
        QTest::sendKeyEvent(QTest::Click, dialog.Edit1, k.key, text, k.modifiers);
        // finished() catches a message that did not come, and the count below one that came
        // unasked.
        EXPECT_TRUE(script.finished()) << k.name;
        EXPECT_EQ(script.boxes().size(), k.refused ? 1U : 0U) << k.name;
        // Empty in both cases: a refused character is kept out, and a shortcut writes nothing.
        EXPECT_EQ(dialog.Edit1->text(), QString()) << k.name;
    }
}

TEST_F(NaamTest, TemplateNamesOnDiskAreRefused) {
    // The window stays open after the refusal; the test closes it.
    EXPECT_EQ(run(0, QStringLiteral("offerte"), {}, kDuplicate), 2);
    // Matches "afwijzing.TXT", so case is ignored in the name and in the extension.
    EXPECT_EQ(run(0, QStringLiteral("AFWIJZING"), {}, kDuplicate), 2);
    // Capitals and a trailing blank: "offerte .txt" is not on disk.
    EXPECT_EQ(run(0, QStringLiteral("OFFERTE ")), 1);
    // The name is kept as typed, with the trailing blank.
    EXPECT_EQ(typed, QStringLiteral("OFFERTE "));
    // "notitie.doc" exists, but is no .txt file, so the name is free.
    EXPECT_EQ(run(0, QStringLiteral("notitie")), 1);
}

TEST_F(NaamTest, ProjectNamesInTheListAreRefused) {
    // Unlike the file check above, this comparison drops blanks at both ends: "  Nieuwbouw  "
    // counts as "Nieuwbouw", and case is ignored too. " Nieuwbouw 2" is another name and passes,
    // with its leading blank kept.
    const QStringList names = {QStringLiteral("Nieuwbouw"), QStringLiteral("School")};
    for (const QString& name :
         {QStringLiteral("nieuwbouw"), QStringLiteral("  Nieuwbouw  "), QStringLiteral("SCHOOL")})
        EXPECT_EQ(run(1, name, names, kDuplicate), 2) << name.toStdString();
    EXPECT_EQ(run(1, QStringLiteral(" Nieuwbouw 2"), names), 1);
    EXPECT_EQ(typed, QStringLiteral(" Nieuwbouw 2"));
}

TEST_F(NaamTest, AnyOtherModeTakesEveryNonEmptyName) {
    // The same name is in the list but mode 2 does not look there. In the next line mode 7
    // likewise ignores "Offerte.txt" on disk.
    EXPECT_EQ(run(2, QStringLiteral("Nieuwbouw"), {QStringLiteral("nieuwbouw")}), 1);
    EXPECT_EQ(run(7, QStringLiteral("offerte")), 1);
    EXPECT_EQ(run(2, QStringLiteral("a..b")), 1);
    // Blanks alone count as empty, in the two comparing modes as well.
    for (int tag : {0, 1, 2})
        EXPECT_EQ(run(tag, QStringLiteral("   "), {}, kEmpty), 2);
}

TEST_F(NaamTest, NamesThatWouldLeaveTheirFolderAreRefused) {
    // Pasted, past the key filter.
    for (int tag : {0, 1}) {
        Tf_naam dialog(folder.path());
        dialog.Tag = tag;
        DialogScript script;
        script.expectDialog<Tf_naam>([](Tf_naam& shown) {
            for (const char* name : {"..", "../x", "a\nb"}) {
                // setText sends no key events, so the character check on typing does not run and
                // the check on confirming has to catch the name.
                shown.Edit1->setText(QString::fromLatin1(name));
                // Confirms as the save button does. A refused name leaves the dialog open for the
                // next one in the loop.
                shown.onderlegger_opslaan_menubuttonClick();
            }
            // A valid name must end the round, since the dialog closes on nothing else here.
            shown.Edit1->setText(QStringLiteral("goed"));
            shown.onderlegger_opslaan_menubuttonClick();
        });
        // One message for each name, in order. "../x" has both faults and is told about its slash,
        // so the character check comes before the one for "..".
        script.expectInfo(QStringLiteral("Het gebruik van \"..\" is niet toegestaan in een naam"))
            .expectInfo(QStringLiteral(
                "Het gebruik van het karakter \"/\" is niet toegestaan in een projectnaam"))
            .expectInfo(
                QStringLiteral("Het gebruik van stuurtekens is niet toegestaan in een naam"));
        EXPECT_EQ(platform::Dialogs::execModal(dialog), 1);
    }
}

TEST_F(NaamTest, CaptionMenuAndButtons) {
    Tf_naam dialog(folder.path());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("naam opgeven"));
    EXPECT_EQ(dialog.onderlegger_opslaan_menubutton->toolTip(), QStringLiteral("naam invoeren"));
    EXPECT_EQ(dialog.menubutton_scherm_sluiten->toolTip(), QStringLiteral("scherm sluiten"));
    EXPECT_EQ(dialog.Naaminvoeren1->text(), QStringLiteral("Naam invoeren"));
    EXPECT_EQ(dialog.Schermsluiten1->text(), QStringLiteral("Scherm sluiten"));

    // The menu item accepts like the button; "Scherm sluiten" gives 2.
    DialogScript script;
    script.expectDialog<Tf_naam>([](Tf_naam& shown) {
        // The field has the focus when the dialog opens, so a user can type at once.
        EXPECT_EQ(shown.focusWidget(), shown.Edit1);
        shown.Edit1->setText(QStringLiteral("nieuw"));
        shown.Naaminvoeren1->trigger();
    });
    // A mode that compares with neither files nor the list, so "nieuw" is accepted on being
    // non-empty.
    dialog.Tag = 3;
    EXPECT_EQ(platform::Dialogs::execModal(dialog), 1);
    // The same script and dialog are used again; the second handler is queued after the first has
    // been used up.
    script.expectDialog<Tf_naam>([](Tf_naam& shown) { shown.Schermsluiten1->trigger(); });
    EXPECT_EQ(platform::Dialogs::execModal(dialog), 2);
}

} // namespace
