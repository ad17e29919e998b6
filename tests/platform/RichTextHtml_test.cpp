/*
 * Checks the conversion of a QTextDocument to HTML in two ways. Small documents are compared with
 * the exact markup, which pins the tags, their nesting, the escapes and the line ends. A larger
 * document goes through richTextToHtml into a QTextBrowser, and describeLines reduces both sides
 * to text that must be equal. That text leaves out what a reader cannot see, such as whether a new
 * line is a paragraph or a line break, so the membership of the list is checked separately.
 */
#include "QtPrinters.h"
#include "platform/RichTextHtml.h"

#include "platform/Rtf.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Fixes the font that text without a format resolves to. Without it the "font-size: 10pt;
// font-family: Arial" in the expected markup would depend on the default font of the machine.
void applyDefaults(QTextDocument& doc) {
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
}

// Resolves against the default font first, so a property left unset and the same value set
// outright read alike. Plain text gives "Arial/10/#000000".
QString describeFormat(const QTextCharFormat& f, const QFont& font) {
    const ResolvedCharFormat r = resolveCharFormat(f, font);
    // Sizes are rounded because the HTML carries whole points: 10.4 is written as 10pt. A missing
    // colour counts as black, which the HTML states outright.
    QString d = r.family + u'/' + QString::number(qRound(r.points)) + u'/' +
                r.color.value_or(QColor(Qt::black)).name();
    if (r.bold)
        d += QLatin1String("/b");
    if (r.italic)
        d += QLatin1String("/i");
    if (r.underline)
        d += QLatin1String("/u");
    if (r.strike)
        d += QLatin1String("/s");
    // An offset in twips decides the direction; the alignments 1 (superscript) and 2 (subscript)
    // count when the offset is 0. The editor raises text by an offset and HTML by an element, and
    // both must end up as the same mark.
    if (r.offsetTwips > 0 || (r.offsetTwips == 0 && r.verticalAlignment == 1))
        d += QLatin1String("/up");
    else if (r.offsetTwips < 0 || r.verticalAlignment == 2)
        d += QLatin1String("/down");
    return d;
}

// What a reader sees: one entry per line (paragraphs and line breaks alike)
// with its alignment, bullet and runs. Spaces that HTML needs as &nbsp; and
// tabs count as spaces; spaces at the end of a line are invisible.
QString describeLines(const QTextDocument& doc) {
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        const QString head = QLatin1String(a & Qt::AlignHCenter   ? "centre"
                                           : a & Qt::AlignJustify ? "justify"
                                           : a & Qt::AlignRight   ? "right"
                                                                  : "left") +
                             QLatin1String(b.textList() ? " bullet:" : ":");
        // Format and text of the runs on the current line. Neighbours with the same format are
        // merged, so it does not matter how a document splits its fragments.
        QList<QPair<QString, QString>> runs;
        auto endLine = [&] {
            // Spaces at the end can stretch over several runs: a run emptied by the trimming is
            // removed and the one before it is trimmed in turn. A line with nothing but a
            // non-breaking space so becomes equal to an empty paragraph.
            while (!runs.isEmpty()) {
                QString& t = runs.last().second;
                while (!t.isEmpty() && t.back() == u' ')
                    t.chop(1);
                if (!t.isEmpty())
                    break;
                runs.removeLast();
            }
            out += head;
            // Starts empty for each line, so a line with text names its first format even when the
            // line above ended in the same one.
            QString last;
            for (const auto& [format, text] : runs) {
                if (format != last)
                    out += u'{' + format + u'}';
                last = format;
                out += text;
            }
            out += u'\n';
            runs.clear();
        };
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString format = describeFormat(it.fragment().charFormat(), doc.defaultFont());
            for (QChar c : it.fragment().text()) {
                // A separator closes the line under the head of its block, which gives the same
                // output as a new paragraph with that alignment.
                if (c == QChar::LineSeparator) {
                    endLine();
                    continue;
                }
                QString shown = c == QChar::Nbsp ? QStringLiteral(" ")
                                : c == u'\t'     ? QStringLiteral("    ")
                                                 : QString(c);
                if (!runs.isEmpty() && runs.last().first == format)
                    runs.last().second += shown;
                else
                    runs.append({format, shown});
            }
        }
        // Closes the last line of the block; an empty block gets its only line here.
        endLine();
    }
    return out;
}

} // namespace

TEST(RichTextHtml, APlainTextHasTheConvertersShape) {
    QTextDocument doc;
    applyDefaults(doc);
    // The three paragraphs have one alignment, so they share one P and one SPAN and are parted by
    // BR. The empty one is held open by a non-breaking space, and so is the second space in "Tot
    // ziens", since HTML folds a pair of spaces into one.
    doc.setPlainText(QStringLiteral("Beste Jan,\n\nTot  ziens & \"groet\" <b>'x'"));
    EXPECT_EQ(
        richTextToHtml(doc),
        QStringLiteral(
            "<HTML>\r\n  <HEAD>\r\n    <TITLE></TITLE>\r\n  </HEAD>\r\n  <BODY>\r\n"
            "<P STYLE=\"text-align: left; margin-top: 0; margin-bottom: 0;\">"
            "<SPAN STYLE=\"color: #000000; font-size: 10pt; font-family: Arial;\">Beste Jan,\r\n"
            "<BR>&nbsp;\r\n"
            "<BR>Tot &nbsp;ziens &amp; &quot;groet&quot; &lt;b&gt;&#39;x&#39;</SPAN></P>\r\n"
            "  </BODY>\r\n</HTML>\r\n"));
}

TEST(RichTextHtml, ElementsChangeWithAlignmentAndForEveryBullet) {
    QTextDocument doc;
    applyDefaults(doc);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("links"));
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centre);
    c.insertText(QStringLiteral("midden"));
    QTextBlockFormat item;
    item.setLeftMargin(pointsToUnits(10));
    c.insertBlock(item);
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    // A list format starts with indent 1, which would add the indent width of the document to the
    // margin of 10 points.
    lf.setIndent(0);
    QTextList* list = c.createList(lf);
    c.insertText(QStringLiteral("een"));
    c.insertBlock(item);
    // Membership of a list is part of the block format and item carries none, so the new block
    // stands outside the list until it is added.
    list->add(c.block());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0x12, 0xab, 0xef));
    c.insertText(QStringLiteral("twee"), bold);
    // Both formats are reset: the block format ends the list and its margin, the character format
    // stops the bold and the colour.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(QStringLiteral("na"));

    const QStringList lines = richTextToHtml(doc).split(QStringLiteral("\r\n"));
    // Entries 0 to 4 are the lines from HTML to BODY, so the content starts at 5. The assert keeps
    // the index 10 below within range.
    ASSERT_GE(lines.size(), 11);
    const QString span =
        QStringLiteral("<SPAN STYLE=\"color: #000000; font-size: 10pt; font-family: Arial;\">");
    const QString rest = QStringLiteral("; margin-top: 0; margin-bottom: 0;");
    EXPECT_EQ(lines[5], QStringLiteral("<P STYLE=\"text-align: left") + rest + "\">" + span +
                            "links</SPAN></P>");
    EXPECT_EQ(lines[6], QStringLiteral("<P STYLE=\"text-align: center") + rest + "\">" + span +
                            "midden</SPAN></P>");
    // UL opens on the line of the first item and closes on that of the last, so the list adds no
    // lines of its own.
    EXPECT_EQ(lines[7],
              QStringLiteral("<UL STYLE=\"margin-top: 0; margin-bottom: 0; padding-left: 0;\">"
                             "<LI STYLE=\"text-align: left") +
                  rest + " margin-left: 10pt;\">" + span + "een</SPAN></LI>");
    EXPECT_EQ(lines[8], QStringLiteral("<LI STYLE=\"text-align: left") + rest +
                            " margin-left: 10pt;\">"
                            "<SPAN STYLE=\"color: #12ABEF; font-size: 10pt; font-family: Arial;\">"
                            "<B>twee</B></SPAN></LI></UL>");
    EXPECT_EQ(lines[9], QStringLiteral("<P STYLE=\"text-align: left") + rest + "\">" + span +
                            "na</SPAN></P>");
    EXPECT_EQ(lines[10], QStringLiteral("  </BODY>"));
}

TEST(RichTextHtml, CharacterStylesNestInsideTheSpan) {
    QTextDocument doc;
    applyDefaults(doc);
    QTextCursor c(&doc);
    QTextCharFormat all;
    all.setFontWeight(QFont::Bold);
    all.setFontItalic(true);
    all.setFontStrikeOut(true);
    all.setFontUnderline(true);
    all.setFontPointSize(10.4);
    // A quote would end the STYLE attribute and a semicolon the declaration, so both are dropped
    // from the name; the angle brackets stay, as entities.
    all.setFontFamilies({QStringLiteral("Odd\"; Name<x>")});
    setCharOffset(all, -40, 10);
    c.insertText(QStringLiteral("x"), all);
    // The empty format makes this a run of its own: the styles of the x must be closed, innermost
    // first, before the next SPAN opens.
    c.insertText(QStringLiteral("y"), QTextCharFormat());
    EXPECT_TRUE(richTextToHtml(doc).contains(QStringLiteral(
        "<SPAN STYLE=\"color: #000000; font-size: 10pt; font-family: Odd Name&lt;x&gt;;\">"
        "<B><I><STRIKE><U><SUB>x</SUB></U></STRIKE></I></B></SPAN>"
        "<SPAN STYLE=\"color: #000000; font-size: 10pt; font-family: Arial;\">y</SPAN></P>")))
        << richTextToHtml(doc).toStdString();
}

// The mail must look like the editor: an HTML engine (Qt's own rich-text
// browser) shows the same lines, alignment, bullets and character formats.
TEST(RichTextHtml, ABrowserShowsWhatTheEditorShowed) {
    QTextDocument doc;
    applyDefaults(doc);
    QTextCursor c(&doc);
    QTextCharFormat title;
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0, 0, 128));
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    c.insertText(QStringLiteral("Aanvraag <offerte> & meer"), title);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    // The second block in a row leaves an empty paragraph between the title and the greeting.
    c.insertBlock();
    c.insertText(QStringLiteral("Geachte heer "));
    QTextCharFormat italic;
    italic.setFontItalic(true);
    italic.setFontFamilies({QStringLiteral("Times New Roman")});
    italic.setFontPointSize(12);
    c.insertText(QStringLiteral("De Vries"), italic);
    // Text inserted without a format takes that of the character before the cursor, so this part
    // stays in italic Times New Roman of 12 points.
    c.insertText(QStringLiteral(",") + QChar(QChar::LineSeparator) +
                 QStringLiteral("twee  spaties,\ttab en café € 😀"));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    QTextCharFormat under;
    under.setFontUnderline(true);
    c.insertText(QStringLiteral("rechts"), under);
    c.insertText(QStringLiteral(" m"));
    QTextCharFormat up;
    setCharOffset(up, 40, 10);
    c.insertText(QStringLiteral("2"), up);
    QTextBlockFormat item;
    item.setLeftMargin(pointsToUnits(10));
    c.insertBlock(item, QTextCharFormat());
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    lf.setIndent(0);
    QTextList* list = c.createList(lf);
    c.insertText(QStringLiteral("punt een"));
    c.insertBlock(item);
    list->add(c.block());
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    c.insertText(QStringLiteral("punt twee"), red);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(QStringLiteral("Met vriendelijke groet,"));

    QTextBrowser browser;
    // The same default font on both sides, so a property that a format leaves unset resolves
    // alike.
    browser.document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    browser.setHtml(richTextToHtml(doc));
    const QTextDocument& shown = *browser.document();
    EXPECT_EQ(describeLines(shown), describeLines(doc));

    // The two bullets are one list, as in the editor.
    QTextBlock b = shown.begin();
    while (b.isValid() && !b.textList())
        b = b.next();
    ASSERT_TRUE(b.isValid());
    // describeLines marks a bullet but not its list. The count would be 1 if each item had become
    // a list of its own.
    EXPECT_EQ(b.textList()->count(), 2);
}
