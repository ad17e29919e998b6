/*
 * Checks how the editor's RTF is stored as text and restored. The short form, rtf_naar_regel,
 * escapes the text and cuts both ends; regel_naar_rtf restores only text that looks stored, while
 * tekst_naar_rtf restores whatever it gets. The full form cuts nothing and is reversed by
 * fullFormDecode. Literal strings pin the escapes first; then built documents and a stored file
 * are loaded back into a QTextDocument.
 */
#include "QtPrinters.h"
#include "core/RichTextCodec.h"

#include "TestEnvironment.h"
#include "platform/Rtf.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <functional>
#include <gtest/gtest.h>

using namespace core;

// The front cut takes the four characters "{\rt", the end cut eleven, as many as "\par\pard }"
// has. The first filled case loses exactly that tail. With line breaks, the eleven are "ar",
// "!13", a line feed, "}", "!13" and a line feed (2 + 3 + 1 + 1 + 3 + 1), which leaves "`p" at the
// end.
TEST(RichTextCodec, ShortFormCutsEscapesAndKeepsLineFeeds) {
    struct Case {
        QString editor;
        QString stored;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("{\\rtf1\\ansi x\\par\\pard }"), QStringLiteral("f1`ansi x")},
        // A document written with line breaks: "\r" becomes "!13" before the
        // cut, "\n" stays, and the cut counts the escaped characters.
        {QStringLiteral("{\\rtf1\\ansi\r\nx\\par\r\n}\r\n"), QStringLiteral("f1`ansi!13\nx`p")},
        {QStringLiteral("{\\rtf1abcd"), QStringLiteral("f1abcd")},  // fewer than 11 left: kept
        {QStringLiteral("{\\rt12345678901"), QString()},            // exactly 11 left: empty
        {QStringLiteral("{\\rt123456789012"), QStringLiteral("1")}, // 12 left: one stays
        {QStringLiteral("ab"), QString()},                          // shorter than the front cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtf_naar_regel(c.editor), c.stored) << c.editor.toStdString();
}

// Restoring puts "{\rt" in front and "\par }" behind, and turns "`" into a backslash and "!13"
// into a CR. The tail that was cut is not rebuilt, so storing and restoring need not give the same
// string. The tested restore leaves empty text, whole RTF and "F1`x" alone: the case of the mark
// counts.
TEST(RichTextCodec, RestoreOnlyWhatWasStored) {
    struct Case {
        QString text;
        QString tested; // regel_naar_rtf
        QString always; // tekst_naar_rtf
    } cases[] = {
        {QStringLiteral("f1`ansi x"), QStringLiteral("{\\rtf1\\ansi x\\par }"),
         QStringLiteral("{\\rtf1\\ansi x\\par }")},
        {QString(), QString(), QStringLiteral("{\\rt\\par }")},
        {QStringLiteral("f1`b x!13\ny"), QStringLiteral("{\\rtf1\\b x\r\ny\\par }"),
         QStringLiteral("{\\rtf1\\b x\r\ny\\par }")},
        // Plain template text, backticks and "!13" included, reaches the
        // editor unchanged through the tested restore.
        {QStringLiteral("Beste `heer` !13 [project_naam]"),
         QStringLiteral("Beste `heer` !13 [project_naam]"),
         QStringLiteral("{\\rtBeste \\heer\\ \r [project_naam]\\par }")},
        {QStringLiteral("{\\rtf1\\ansi whole\\par }"), QStringLiteral("{\\rtf1\\ansi whole\\par }"),
         QStringLiteral("{\\rt{\\rtf1\\ansi whole\\par }\\par }")},
        {QStringLiteral("F1`x"), QStringLiteral("F1`x"), QStringLiteral("{\\rtF1\\x\\par }")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(regel_naar_rtf(c.text), c.tested) << c.text.toStdString();
        EXPECT_EQ(tekst_naar_rtf(c.text), c.always) << c.text.toStdString();
    }
}

TEST(RichTextCodec, FullFormKeepsEverythingOnOneLine) {
    const QString editor = QStringLiteral("{\\rtf1\\ansi\r\n\\pard vraag\\par\r\n}\r\n");
    // CR and LF are both escaped here, as "!13" and "!10", and the closing characters stay, so
    // decoding gives back the input exactly.
    const QString stored = fullFormEncode(editor);
    EXPECT_EQ(stored, QStringLiteral("{`rtf1`ansi!13!10`pard vraag`par!13!10}!13!10"));
    EXPECT_EQ(fullFormDecode(stored), editor);
    EXPECT_EQ(fullFormEncode(QString()), QString());
    EXPECT_EQ(fullFormDecode(QStringLiteral("a`b!13!10c")), QStringLiteral("a\\b\r\nc"));
}

namespace {

// The caller owns the returned document. The fixed default font replaces the application's own.
QTextDocument* makeDocument(const std::function<void(QTextCursor&)>& build) {
    auto* doc = new QTextDocument;
    doc->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(doc);
    build(cursor);
    return doc;
}

} // namespace

// What the editor writes survives every storage form exactly, also the
// characters the escapes use ("`", "!13", "!10") when the user types them.
TEST(RichTextCodec, EditorDocumentsSurviveStoreAndLoad) {
    const std::vector<std::function<void(QTextCursor&)>> builds = {
        [](QTextCursor&) {},
        [](QTextCursor& c) { c.insertText(QStringLiteral("x")); },
        [](QTextCursor& c) {
            c.insertText(QStringLiteral("typed ` and \\ and !13 and !10 and ! alone"));
            c.insertBlock();
            c.insertBlock();
            c.insertText(QStringLiteral("café € ł 😀 {braces}"));
        },
        [](QTextCursor& c) {
            QTextBlockFormat centre;
            centre.setAlignment(Qt::AlignHCenter);
            c.setBlockFormat(centre);
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            bold.setForeground(QColor(0, 0, 200));
            bold.setFontPointSize(18);
            c.insertText(QStringLiteral("Titel"), bold);
            QTextBlockFormat item;
            item.setLeftMargin(platform::pointsToUnits(10));
            // The empty character format keeps the list item from taking over the bold, blue
            // format of the title.
            c.insertBlock(item, QTextCharFormat());
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            lf.setIndent(0);
            c.createList(lf);
            // The line separator breaks the line without starting a new block, so both parts stay
            // in one list item.
            c.insertText(QStringLiteral("punt\tmet tab") + QChar(QChar::LineSeparator) +
                         QStringLiteral("door"));
            QTextCharFormat up;
            platform::setCharOffset(up, 40, 10);
            c.insertText(QStringLiteral("2"), up);
        },
        [](QTextCursor& c) {
            for (int i = 0; i < 5000; ++i) {
                // A new document already has one block, so the first paragraph inserts none: 5000
                // blocks in all.
                if (i > 0)
                    c.insertBlock();
                c.insertText(QStringLiteral("Alinea %1").arg(i));
            }
        },
    };
    for (std::size_t i = 0; i < builds.size(); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<QTextDocument> original(makeDocument(builds[i]));
        const QString rtf = platform::writeRtf(*original);

        const QString stored = rtf_naar_regel(rtf);
        EXPECT_TRUE(stored.startsWith(QLatin1String("f1`")));
        EXPECT_FALSE(stored.contains(u'\\'));
        EXPECT_FALSE(stored.contains(u'\r'));
        // The short form leaves line feeds alone, so this also requires that the writer's RTF has
        // none outside the parts cut off.
        EXPECT_FALSE(stored.contains(u'\n'));

        const QString loads[] = {regel_naar_rtf(stored), tekst_naar_rtf(stored),
                                 fullFormDecode(fullFormEncode(rtf))};
        for (const QString& load : loads) {
            QTextDocument back;
            ASSERT_TRUE(platform::readRtf(load, back));
            EXPECT_EQ(back.toRawText(), original->toRawText());
            // Restored short text ends in "\par }" instead of the original tail, so the loaded
            // strings are not compared with rtf directly. Writing the loaded document again must
            // give the same RTF, which catches lost formatting that equal plain text would hide.
            EXPECT_EQ(platform::writeRtf(back), rtf);
        }
    }
}

// A template file from an older installation: the stored text was written
// line by line, so each "!13" is followed by CR LF, and the closing
// characters are gone. It must open with its text and formatting.
TEST(RichTextCodec, TemplateFileWrittenLineByLineLoads) {
    QFile file(testsupport::fixturePath(QStringLiteral("rtf/onderlegger_oud.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString stored = platform::decodeTextFile(file.readAll());
    const QString rtf = regel_naar_rtf(stored);
    ASSERT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1\\ansi")));
    // The escaped é and the line break behind it are kept, and the closing "\par }" comes after
    // them.
    EXPECT_TRUE(rtf.endsWith(QLatin1String("\\'e9\r\n\\par }")));

    QTextDocument doc;
    ASSERT_TRUE(platform::readRtf(rtf, doc));
    EXPECT_EQ(doc.toRawText(), QStringLiteral("Beste [aktiviteit],\u2029\u2029Datum: [datum]\u2029"
                                              "Met vriendelijke groet, Jos\u00e9"));
    // Blocks count from 0 and the empty paragraph is number 1, so 2 is the "Datum" line. Only its
    // first run of equal formatting is checked.
    const QTextBlock datum = doc.findBlockByNumber(2);
    const QTextCharFormat first = datum.begin().fragment().charFormat();
    EXPECT_EQ(first.fontWeight(), QFont::Bold);
    EXPECT_EQ(first.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(first.fontPointSize(), 10);
}
