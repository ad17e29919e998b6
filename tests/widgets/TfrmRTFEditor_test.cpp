/*
 * Exercises the rich text editor frame through its own controls: toolbar buttons, font boxes,
 * style keys and the bookmark panel. Most tests set a text, select part of it, click or type, and
 * then read the formats back from the QTextDocument or from the RTF the frame produces. The
 * fixture shows the frame in a window and replaces its error box and colour dialog by functions
 * that record the call and answer at once, so nothing waits for a user. Character positions count
 * from 0, and a paragraph break takes one position.
 */
#include "ListChoice.h"
#include "QtPrinters.h"
#include "widgets/uFrameRTFEditor.h"

#include "platform/Rtf.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using widgets::TfrmRTFEditor;

namespace {

class EditorTest : public testing::Test {
protected:
    void SetUp() override {
        frame.resize(800, 500);
        // Messages are gathered as "caption: text" and read from boxes, so a test that expects
        // silence checks that the list is empty.
        frame.errorBox = [this](const QString& caption, const QString& text) {
            boxes.append(caption + QStringLiteral(": ") + text);
        };
        // Records the colour the dialog would start with and returns answerColor; while that is
        // empty, the caller sees a cancelled dialog.
        frame.chooseColor = [this](const QColor& initial) -> std::optional<QColor> {
            offeredColor = initial;
            return answerColor;
        };
        frame.show();
        // The clicks and the visibility checks need a frame that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    // Selects characters [from, to) of the text.
    void select(int from, int to) {
        // textCursor positions are changed on a separate cursor object, so nothing is selected in
        // the editor until setTextCursor hands it over. The caret ends at `to`, which the toolbar
        // and the insertion of bookmarks work from.
        QTextCursor c(frame.RTFControl->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        frame.RTFControl->setTextCursor(c);
    }
    void caretAt(int position) { select(position, position); }

    // charFormat describes the character before the cursor, hence the extra step: formatAt(5) puts
    // the cursor at 6 and reads the "w" in "een twee drie".
    QTextCharFormat formatAt(int position) {
        QTextCursor c(frame.RTFControl->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // The position may be anywhere in the paragraph; findBlock looks up the paragraph that
    // contains it.
    QTextBlockFormat blockAt(int position) {
        return frame.RTFControl->document()->findBlock(position).blockFormat();
    }
    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    TfrmRTFEditor frame;
    QStringList boxes;
    QColor offeredColor;
    // Empty until a test gives a colour, so a dialog opened without one counts as cancelled.
    std::optional<QColor> answerColor;
};

} // namespace

TEST_F(EditorTest, TheFontListShowsPlainFamilyNamesOnce) {
    QStringList names;
    for (int i = 0; i < frame.Fontname->count(); ++i)
        names << frame.Fontname->itemText(i);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(names.contains(QStringLiteral("Arial")));
    for (const QString& name : names)
        EXPECT_FALSE(name.contains(u'[')) << name.toStdString();
    // Removing duplicates must not shorten the list, or some family would stand in it twice.
    QStringList once = names;
    once.removeDuplicates();
    EXPECT_EQ(once.size(), names.size());
    // A family that several foundries make is listed by its plain name.
    for (const QString& family : QFontDatabase::families()) {
        // Qt names a family that exists in more than one version as "Name [Foundry]".
        // left(bracket) keeps what comes before the blank and the bracket, which is the name the
        // list must hold.
        const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
        if (bracket > 0) {
            EXPECT_TRUE(names.contains(family.left(bracket))) << family.toStdString();
        }
    }
}

TEST_F(EditorTest, BuildsTheToolbarAndTheHiddenBookmarkPanel) {
    // Pairs each button with its tooltip; the loop also wants an icon on each, because an icon
    // that fails to load gives an empty button without any error.
    struct Hint {
        QToolButton* button;
        const char* hint;
    } hints[] = {
        {frame.ToolButton4, "opslaan"},
        {frame.ToolButton2, "bladwijzerscherm openen"},
        {frame.BoldButton, "vet"},
        {frame.ItalicButton, "schuin"},
        {frame.UnderlineButton, "onderstreept"},
        {frame.LeftAlign, "links uitgelijnd"},
        {frame.CenterAlign, "centrum uitgelijnd"},
        {frame.RightAlign, "rechts uitgelijnd"},
        {frame.BulletsButton, "opsommingstekens"},
        {frame.FontColor, "font kleur"},
        {frame.Superscript, "Superscript"},
        {frame.Subscript, "Subscript"},
        {frame.DecIndent, "verminder inspringing"},
        {frame.IncIndent, "vergroot inspringing"},
        {frame.ToolButton3, "scherm sluiten"},
    };
    for (const Hint& h : hints) {
        EXPECT_EQ(h.button->toolTip(), QString::fromUtf8(h.hint));
        EXPECT_FALSE(h.button->icon().isNull()) << h.hint;
    }
    EXPECT_FALSE(frame.ToolButton1->isVisible());
    EXPECT_FALSE(frame.ToolButton1->isEnabled());

    EXPECT_EQ(frame.Fontname->currentText(), QStringLiteral("Arial"));
    QStringList families;
    for (int i = 0; i < frame.Fontname->count(); ++i)
        families.append(frame.Fontname->itemText(i));
    // Sorted on a copy and compared with the list as shown, which proves the order whatever fonts
    // are installed. Case is ignored, so a name in small letters does not move to the end.
    QStringList sorted = families;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(families, sorted);
    EXPECT_EQ(frame.FontSize->currentText(), QStringLiteral("10"));
    EXPECT_EQ(frame.FontSize->count(), 16);
    EXPECT_EQ(frame.FontSize->itemText(15), QStringLiteral("72"));

    EXPECT_FALSE(frame.bladwijzerpanel->isVisible());
    // A fixed place in the frame's coordinates, which can be read while the panel is still hidden.
    EXPECT_EQ(frame.bladwijzerpanel->geometry(), QRect(168, 28, 278, 235));
    EXPECT_EQ(frame.bladwijzertoppanel->text(), QStringLiteral("bladwijzerscherm"));
    EXPECT_EQ(frame.Label6->text(), QStringLiteral("bladwijzers"));
    EXPECT_EQ(frame.bladwijzer_invoeren_tekstbutton->text(), QStringLiteral("&Invoeren"));
    EXPECT_EQ(frame.bladwijzerscherm_sluiten_tekstbutton->text(), QStringLiteral("&Sluiten"));
    ASSERT_EQ(frame.bladwijzers->count(), 18);
    QStringList names;
    for (int i = 0; i < frame.bladwijzers->count(); ++i)
        names.append(frame.bladwijzers->item(i)->text());
    // The list must show the names in the same order as bookmarkNames(), since the insertion test
    // below picks them by row.
    EXPECT_EQ(names, TfrmRTFEditor::bookmarkNames());
    EXPECT_EQ(names.first(), QStringLiteral("aktiviteit"));
    EXPECT_EQ(names.last(), QStringLiteral("werkno"));

    // One button opens the panel and two close it, so it is opened again before the second is
    // tried.
    click(frame.ToolButton2);
    EXPECT_TRUE(frame.bladwijzerpanel->isVisible());
    click(frame.bladwijzerscherm_sluiten_tekstbutton);
    EXPECT_FALSE(frame.bladwijzerpanel->isVisible());
    click(frame.ToolButton2);
    click(frame.SpeedButton4);
    EXPECT_FALSE(frame.bladwijzerpanel->isVisible());
}

TEST_F(EditorTest, TypingAndTheStyleButtonsFormatTheSelection) {
    QTest::keyClicks(frame.RTFControl, QStringLiteral("een twee drie"));
    EXPECT_EQ(frame.plainText(), QStringLiteral("een twee drie"));

    // From 4 up to but not including 8. The clicks on the buttons must leave this selection as it
    // is, because all three styles go to the same word.
    select(4, 8); // "twee"
    click(frame.BoldButton);
    click(frame.ItalicButton);
    click(frame.UnderlineButton);
    const QTextCharFormat twee = formatAt(5);
    EXPECT_EQ(twee.fontWeight(), QFont::Bold);
    EXPECT_TRUE(twee.fontItalic());
    EXPECT_TRUE(twee.fontUnderline());
    // Position 1 lies in "een", outside the selection, and must stay unformatted.
    EXPECT_NE(formatAt(1).fontWeight(), QFont::Bold);

    click(frame.BoldButton); // up again: bold off
    EXPECT_NE(formatAt(5).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(5).fontItalic());

    const QString rtf = frame.rtf();
    EXPECT_TRUE(rtf.contains(QLatin1String("een \\i\\ul twee\\i0\\ulnone  drie")))
        << rtf.toStdString();
}

TEST_F(EditorTest, AlignmentBulletsAndIndentsWorkOnParagraphs) {
    frame.setText(QStringLiteral("eerste\ntweede\nderde"));
    // "eerste" takes 0 to 5 and its break 6, so "tweede" starts at 7 and "derde" at 14. Without a
    // selection, alignment works on the paragraph that holds the caret.
    caretAt(8); // in "tweede"
    click(frame.CenterAlign);
    EXPECT_EQ(blockAt(8).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    click(frame.RightAlign);
    EXPECT_EQ(blockAt(8).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The alignment buttons exclude one another: choosing right releases centre.
    EXPECT_TRUE(frame.RightAlign->isChecked());
    EXPECT_FALSE(frame.CenterAlign->isChecked());
    click(frame.LeftAlign);
    EXPECT_EQ(blockAt(8).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // Neither paragraph is selected whole, but a paragraph format covers all of each one it
    // touches.
    select(8, 16); // "tweede" and "derde"
    click(frame.BulletsButton);
    QTextDocument* doc = frame.RTFControl->document();
    EXPECT_EQ(doc->findBlockByNumber(0).textList(), nullptr);
    ASSERT_NE(doc->findBlockByNumber(1).textList(), nullptr);
    // Both paragraphs must belong to one list, not to a list each. The first, outside the
    // selection, has none.
    EXPECT_EQ(doc->findBlockByNumber(1).textList(), doc->findBlockByNumber(2).textList());
    // A twip is a twentieth of a point, so 200 twips is an indent of 10 points.
    EXPECT_EQ(platform::unitsToTwips(blockAt(8).leftMargin()), 200);
    EXPECT_TRUE(frame.rtf().contains(QLatin1String("\\pnlvlblt")));

    click(frame.BulletsButton); // off again: no bullet, no indent
    EXPECT_EQ(doc->findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(doc->findBlockByNumber(2).textList(), nullptr);
    EXPECT_EQ(blockAt(8).leftMargin(), 0);

    // The indent buttons change the first-line indent, by 200 twips a click: two clicks give 400,
    // and each click back takes 200 off.
    caretAt(0);
    click(frame.IncIndent);
    click(frame.IncIndent);
    EXPECT_EQ(platform::unitsToTwips(blockAt(0).textIndent()), 400);
    click(frame.DecIndent);
    EXPECT_EQ(platform::unitsToTwips(blockAt(0).textIndent()), 200);
    click(frame.DecIndent); // 10 points gives 0
    EXPECT_EQ(platform::unitsToTwips(blockAt(0).textIndent()), 0);

    // At 5 points DecIndent does nothing.
    QTextCursor c(doc->findBlockByNumber(0));
    // Set on the document itself, since the buttons move in steps of 10 points and cannot reach 5.
    QTextBlockFormat five = c.blockFormat();
    five.setTextIndent(platform::pointsToUnits(5));
    c.setBlockFormat(five);
    click(frame.DecIndent);
    // Still 5 points, 100 twips: an indent smaller than one step is neither lowered below zero nor
    // cut to zero.
    EXPECT_EQ(platform::unitsToTwips(blockAt(0).textIndent()), 100);
}

TEST_F(EditorTest, ColourFaceAndRaisedText) {
    frame.setText(QStringLiteral("H2O m2"));
    // Only the "2" of "H2O".
    select(1, 2);
    answerColor = QColor(0, 128, 0);
    click(frame.FontColor);
    // The dialog is offered the colour the selected text has now, black as long as none was set.
    EXPECT_EQ(offeredColor, QColor(Qt::black));
    EXPECT_EQ(formatAt(1).foreground().color(), QColor(0, 128, 0));
    answerColor.reset(); // cancelled: nothing changes
    click(frame.FontColor);
    EXPECT_EQ(formatAt(1).foreground().color(), QColor(0, 128, 0));

    click(frame.Subscript);
    // Negative is below the line and positive above it. The two exclude each other: Superscript
    // takes the text from -40 to 40 in one click, and a second click on it returns the text to 0.
    EXPECT_EQ(platform::charOffset(formatAt(1)), -40);
    // Superscript after Subscript raises the text and releases Subscript.
    click(frame.Superscript);
    EXPECT_EQ(platform::charOffset(formatAt(1)), 40);
    EXPECT_TRUE(frame.Superscript->isChecked());
    EXPECT_FALSE(frame.Subscript->isChecked());
    click(frame.Superscript);
    EXPECT_EQ(platform::charOffset(formatAt(1)), 0);

    // Selects "m2". Changing the box formats the selection at once, with no further confirmation.
    select(4, 6);
    frame.Fontname->setCurrentText(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(formatAt(4).property(QTextFormat::FontFamilies).toStringList(),
              QStringList{QStringLiteral("DejaVu Serif")});
    // The font must also be entered in the RTF font table, where a name ends with a semicolon.
    EXPECT_TRUE(frame.rtf().contains(QLatin1String("DejaVu Serif;")));
}

TEST_F(EditorTest, FontSizeTakesTypedNumbersAndRefusesLetters) {
    frame.setText(QStringLiteral("groot en klein"));
    select(0, 5);
    QLineEdit* edit = frame.FontSize->lineEdit();
    ASSERT_NE(edit, nullptr);

    // The old size is selected first, so that the digits replace it and are not added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("13"));
    // The size is applied while typing, without Enter. "en" at position 7 lies outside the
    // selection and keeps its own size.
    EXPECT_EQ(formatAt(2).fontPointSize(), 13);
    EXPECT_EQ(frame.FontSize->currentText(), QStringLiteral("13"));
    EXPECT_NE(formatAt(7).fontPointSize(), 13);

    edit->selectAll();
    // The letters are refused before they reach the box. Otherwise the first would have replaced
    // the selected 13.
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(frame.FontSize->currentText(), QStringLiteral("13"));
    EXPECT_EQ(formatAt(2).fontPointSize(), 13);

    frame.FontSize->setCurrentIndex(frame.FontSize->findText(QStringLiteral("24")));
    EXPECT_EQ(formatAt(2).fontPointSize(), 24);
    // RTF counts font sizes in half points, so 24 becomes \fs48.
    EXPECT_TRUE(frame.rtf().contains(QLatin1String("\\fs48 groot")));
}

TEST_F(EditorTest, TheStyleKeysWorkAlsoWhereTheHostUsesThemForItsMenu) {
    // A host whose own menu has Ctrl+B and Alt+I.
    QAction hostItem(QStringLiteral("host"));
    // Both keys would normally trigger this action, because a shortcut is looked up before the key
    // press goes to the focused widget. The editor has to claim the key first.
    hostItem.setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_B), QKeySequence(Qt::ALT | Qt::Key_I)});
    int hostTriggered = 0;
    QObject::connect(&hostItem, &QAction::triggered, [&] { ++hostTriggered; });
    frame.addAction(&hostItem);
    // Shortcuts work only in the active window; in an inactive one the count would stay 0 and
    // prove nothing.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.setText(QStringLiteral("abc"));
    frame.RTFControl->setFocus();
    select(0, 3);
    QTest::keyClick(frame.RTFControl, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(frame.RTFControl, Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(formatAt(1).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(1).fontItalic());
    EXPECT_EQ(hostTriggered, 0);
    // All of the text is selected, so a key that also typed its letter would have replaced it.
    EXPECT_EQ(frame.RTFControl->toPlainText(), QStringLiteral("abc"));
}

TEST_F(EditorTest, KeyboardSwitchesStylesWithoutTypingACharacter) {
    frame.setText(QStringLiteral("abc"));
    select(0, 3);
    // A style key has to do what the button does: change the format of the selection and set the
    // button's state.
    QTest::keyClick(frame.RTFControl, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(formatAt(1).fontWeight(), QFont::Bold);
    EXPECT_TRUE(frame.BoldButton->isChecked());
    QTest::keyClick(frame.RTFControl, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(formatAt(1).fontItalic());
    EXPECT_TRUE(frame.ItalicButton->isChecked());
    // Underline is switched with Alt here, a modifier that does not keep a letter from being
    // written.
    QTest::keyClick(frame.RTFControl, Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(formatAt(1).fontUnderline());
    QTest::keyClick(frame.RTFControl, Qt::Key_B, Qt::ControlModifier);
    EXPECT_NE(formatAt(1).fontWeight(), QFont::Bold);
    EXPECT_FALSE(frame.BoldButton->isChecked());
    QTest::keyClick(frame.RTFControl, Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(formatAt(1).fontItalic());
    EXPECT_EQ(frame.plainText(), QStringLiteral("abc")); // no tab, no letter
}

// AltGr reaches the program as Ctrl+Alt on many keyboards: with U or I it
// writes its character, and switches no style.
TEST_F(EditorTest, AnAltGrCharacterOnAStyleKeyIsTypedAsTheCharacter) {
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.setText(QString());
    frame.RTFControl->setFocus();
    const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
    // The text is given apart from the key, as a keyboard layout with AltGr would send it: the key
    // is still U, but what it writes is another character.
    QTest::sendKeyEvent(QTest::Click, frame.RTFControl, Qt::Key_U, QStringLiteral("\u00fa"), altGr);
    QTest::sendKeyEvent(QTest::Click, frame.RTFControl, Qt::Key_I, QStringLiteral("\u00ed"), altGr);
    // The text is the key's own letter, so there is no special character to write. The key then
    // counts as the style key: bold goes on and no "b" is typed.
    QTest::sendKeyEvent(QTest::Click, frame.RTFControl, Qt::Key_B, QStringLiteral("b"), altGr);
    EXPECT_EQ(frame.plainText(), QStringLiteral("\u00fa\u00ed"));
    EXPECT_FALSE(frame.UnderlineButton->isChecked());
    EXPECT_FALSE(frame.ItalicButton->isChecked());
    EXPECT_TRUE(frame.BoldButton->isChecked()) << "Ctrl+Alt+B without a character of its own";
    EXPECT_FALSE(formatAt(1).fontUnderline());
    EXPECT_FALSE(formatAt(1).fontItalic());
}

TEST_F(EditorTest, TheToolbarFollowsTheSelection) {
    frame.setText(QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\pard\\f0\\fs20 gewoon\\par"
        "\\pard\\qc\\f1\\fs28\\b\\i\\ul vet\\par"
        "\\pard{\\*\\pn\\pnlvlblt}\\li200\\f0\\fs20\\b0\\i0\\ulnone punt \\up4 2\\up0\\dn4 3\\par "
        "}"));
    caretAt(3);
    EXPECT_FALSE(frame.BoldButton->isChecked());
    EXPECT_TRUE(frame.LeftAlign->isChecked());
    EXPECT_EQ(frame.FontSize->currentText(), QStringLiteral("10"));

    // \fs28 is 14 points, and \qc centres the paragraph. Moving the caret must set the boxes and
    // buttons without changing the text's format.
    caretAt(9); // in "vet"
    EXPECT_TRUE(frame.BoldButton->isChecked());
    EXPECT_TRUE(frame.ItalicButton->isChecked());
    EXPECT_TRUE(frame.UnderlineButton->isChecked());
    EXPECT_TRUE(frame.CenterAlign->isChecked());
    EXPECT_EQ(frame.FontSize->currentText(), QStringLiteral("14"));
    EXPECT_EQ(frame.Fontname->currentText(), QStringLiteral("Courier New"));
    EXPECT_FALSE(frame.BulletsButton->isChecked());

    // The toolbar shows the format of the character before the caret, so position 17 reports the
    // "2" and 18 the "3".
    caretAt(17); // after the raised "2"
    EXPECT_TRUE(frame.BulletsButton->isChecked());
    EXPECT_TRUE(frame.Superscript->isChecked());
    EXPECT_FALSE(frame.Subscript->isChecked());
    caretAt(18); // after the lowered "3"
    EXPECT_FALSE(frame.Superscript->isChecked());
    EXPECT_TRUE(frame.Subscript->isChecked());
    // Before the blank that follows "punt", so neither button may stay down from the caret's
    // earlier places.
    caretAt(15);
    EXPECT_FALSE(frame.Superscript->isChecked());
    EXPECT_FALSE(frame.Subscript->isChecked());
}

// A font or size taken from the opened list, by keys or by a click, is the
// format of what is typed next, and the keys go back to the text: "Lat"
// typed after the choice is text, not a search in the list.
TEST_F(EditorTest, AFontOrSizeTakenFromTheOpenedListGivesTheKeysBackToTheText) {
    using testsupport::FormatList;
    using testsupport::Take;
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Four rounds on one frame: the font and the size list, each by keys and by click.
    for (const FormatList kind : {FormatList::Font, FormatList::Size}) {
        QComboBox* list = kind == FormatList::Font ? frame.Fontname : frame.FontSize;
        for (const Take take : {Take::ByKeys, Take::ByClick})
            testsupport::expectTypingGoesOnAfterAChoice(*frame.RTFControl, *list, kind, take);
    }
}

TEST(EditorBookmarks, TheCaretIsInsideABookmarkOnlyBetweenTheBracketsOfAName) {
    const QStringList& names = TfrmRTFEditor::bookmarkNames();
    // The brackets stand at 0 and 13, 18 and 23, and 28 and 34. The line has 35 characters, so
    // column 35 is its end and 99 lies past it, where the answer must still be false.
    const QString line = QStringLiteral("[project_naam] en [geen] en [Datum]");
    struct Case {
        int column;
        bool inside;
    } cases[] = {
        {0, true},   // the very start of a line that begins with a bookmark
        {1, true},   // just after "["
        {13, true},  // just before "]"
        {14, false}, // right after "]"
        {20, false}, // inside brackets around no bookmark name
        {30, true},  // names compare without regard to case
        {35, false}, // the end of the line
        {99, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmRTFEditor::isInsideBookmark(line, c.column, names), c.inside) << c.column;
    EXPECT_FALSE(TfrmRTFEditor::isInsideBookmark(QString(), 0, names));
    // A bookmark needs both brackets: a missing closing one, and in the next line a missing
    // opening one, gives false though the name itself is right.
    EXPECT_FALSE(TfrmRTFEditor::isInsideBookmark(QStringLiteral("a [datum"), 4, names));
    EXPECT_FALSE(TfrmRTFEditor::isInsideBookmark(QStringLiteral("a datum]"), 4, names));
    // Column 2 follows a bracket that is not closed before the next one opens, so the bookmark
    // further on does not count for it.
    EXPECT_FALSE(TfrmRTFEditor::isInsideBookmark(QStringLiteral("[a [datum]"), 2, names));
}

TEST_F(EditorTest, BookmarksAreInsertedAtTheCaretUnlessItIsInsideOne) {
    frame.setText(QStringLiteral("Beste [project_naam], zie [x]"));
    click(frame.ToolButton2);

    // No row has been chosen yet, so the button reports that and inserts nothing.
    click(frame.bladwijzer_invoeren_tekstbutton);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Foutmelding: U heeft nog geen bladwijzer "
                                                "geselecteerd")});
    // Emptied after each message, so the next comparison sees just its own.
    boxes.clear();

    frame.bladwijzers->setCurrentRow(frame.bladwijzers->count() - 1); // werkno
    caretAt(10);                                                      // inside [project_naam]
    click(frame.bladwijzer_invoeren_tekstbutton);
    EXPECT_EQ(boxes,
              QStringList{QStringLiteral("Foutmelding: U kunt een bladwijzer niet wijzigen")});
    EXPECT_EQ(frame.plainText(), QStringLiteral("Beste [project_naam], zie [x]"));
    boxes.clear();

    // The closing bracket is at 19. One step further is outside the bookmark, so the new one may
    // stand directly against it.
    caretAt(20); // right after "]"
    click(frame.bladwijzer_invoeren_tekstbutton);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(frame.plainText(), QStringLiteral("Beste [project_naam][werkno], zie [x]"));

    // Searched for again because the inserted "[werkno]" moved the text after it by 8: "[x]" went
    // from 26 to 34, and the "x" is at 35.
    const int insideX = static_cast<int>(frame.plainText().indexOf(QStringLiteral("[x]"))) + 1;
    frame.bladwijzers->setCurrentRow(0); // aktiviteit
    // The caret is at the end of the selection, after the "x", so the bookmark lands between "x"
    // and "]". Insertion is allowed between these brackets because "x" is no bookmark name.
    select(insideX, insideX + 1);        // a selection is dropped, not replaced
    const QRect item = frame.bladwijzers->visualItemRect(frame.bladwijzers->item(0));
    // A click and then a double click, as a mouse sends them, must insert the bookmark once.
    QTest::mouseClick(frame.bladwijzers->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(frame.bladwijzers->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(frame.plainText(),
              QStringLiteral("Beste [project_naam][werkno], zie [x[aktiviteit]]"));
}

TEST_F(EditorTest, TheBookmarkPanelIsDraggedByItsTitleBar) {
    click(frame.ToolButton2);
    const QPoint start = frame.bladwijzerpanel->pos();
    QWidget* bar = frame.bladwijzertoppanel;
    // The cursor's screen position, which does not move with the panel.
    const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
    // The screen position is reckoned from the bar's place before the drag. Taken from the bar
    // while it moves, it would shift along with the panel. A move event names no button as its
    // cause; the buttons held down go in the last argument.
    auto send = [bar, origin](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(local), QPointF(origin + local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(bar, &e);
    };
    send(QEvent::MouseButtonPress, {20, 5}, Qt::LeftButton);
    send(QEvent::MouseMove, {30, 12}, Qt::LeftButton);
    // The panel follows the distance from the point of the press: from (20, 5) to (50, 25) is (30,
    // 20). Adding up each move's distance from that point would give (40, 27) instead.
    send(QEvent::MouseMove, {50, 25}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {50, 25}, Qt::NoButton);
    EXPECT_EQ(frame.bladwijzerpanel->pos(), start + QPoint(30, 20));
    send(QEvent::MouseMove, {90, 90}, Qt::NoButton); // released: no longer follows
    EXPECT_EQ(frame.bladwijzerpanel->pos(), start + QPoint(30, 20));
}

TEST_F(EditorTest, HostsSetAndReadTheText) {
    // RTF is recognised by how the text begins. Here "{\rtf}" stands in the middle, so the text is
    // plain and its brackets and braces stay as they are.
    frame.setText(QStringLiteral("plat <tekst> met {\\rtf} erin"));
    EXPECT_EQ(frame.plainText(), QStringLiteral("plat <tekst> met {\\rtf} erin"));

    frame.setText(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 "
                                 "Caf\\'e9 \\b vet\\b0\\par }"));
    // \'e9 is the code for "é" and needs no blank to end it, so the blank after it is text. The
    // closing \par adds no empty line to the plain text.
    EXPECT_EQ(frame.plainText(), QStringLiteral("Café vet"));
    EXPECT_TRUE(frame.rtf().endsWith(QLatin1String("Caf\\'e9 \\b vet\\par\\pard }")));
    const QString html = frame.GetHtml();
    EXPECT_TRUE(html.startsWith(QLatin1String("<HTML>\r\n  <HEAD>\r\n    <TITLE></TITLE>")));
    // The same letter is written in HTML as a number: hexadecimal e9 is 233. A change of format
    // starts a new SPAN, with the bold text in its own B.
    EXPECT_TRUE(html.contains(QLatin1String("Caf&#233; </SPAN><SPAN STYLE=\"color: #000000; "
                                            "font-size: 10pt; font-family: Arial;\"><B>vet</B>")))
        << html.toStdString();

    // An empty editor gives an empty mail text.
    frame.setText(QString());
    EXPECT_TRUE(frame.plainText().isEmpty());
    frame.setToolButtonVisible(frame.ToolButton4, false);
    // Lets the toolbar handle its pending layout events before the button's visibility is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.ToolButton4->isVisible());
}
