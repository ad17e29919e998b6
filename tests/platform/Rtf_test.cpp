/*
 * Checks that RTF and QTextDocument convert into each other without loss. A table of builders
 * makes documents that are written, read back and written again; both RTF texts must be equal, and
 * describe() turns the documents into text so that lost formatting shows. Further tests pin the
 * exact control words and load fixture files, or feed the reader unknown, damaged and random
 * input. The rule that returns throughout is that output of writeRtf is stable: reading it and
 * writing it again gives the same text.
 */
#include "QtPrinters.h"
#include "platform/Rtf.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

// Readable failure messages for texts.
namespace {

// Twips are the unit of indents in RTF, twenty to a point, so pointsToUnits(10) shows as 200.
QString twipsText(double units) {
    return QString::number(unitsToTwips(units));
}

// Family, size and weight fall back on the base font where the format lacks them; the other
// attributes are named when they are set. Sizes are not rounded, so 10.5 points has to survive a
// round trip.
QString describeFormat(const QTextCharFormat& f, const QFont& base) {
    QString family = f.property(QTextFormat::FontFamilies).toStringList().value(0);
    if (family.isEmpty())
        family = base.family();
    const double points =
        f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
    QString d = family + u'/' + QString::number(points);
    // DemiBold and heavier count as bold, because the \b of RTF knows just on and off.
    if (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : base.bold())
        d += QLatin1String("/b");
    if (f.fontItalic())
        d += QLatin1String("/i");
    if (f.fontUnderline())
        d += QLatin1String("/u");
    if (f.fontStrikeOut())
        d += QLatin1String("/s");
    // A colour is named when it was set. Black set outright gives /#000000 and no colour gives
    // nothing, so the round trip has to keep the two apart.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        d += u'/' + f.foreground().color().name();
    // An offset in twips and the two script alignments get marks of their own, so turning one into
    // the other would be noticed.
    if (charOffset(f) != 0)
        d += QLatin1String("/offset") + QString::number(charOffset(f));
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        d += QLatin1String("/sup");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        d += QLatin1String("/sub");
    return d;
}

// The document as text: per paragraph its alignment, indents and bullet, then
// its runs of equal resolved formatting. Two documents that show the same give
// the same description, however their formats are split.
QString describe(const QTextDocument& doc) {
    const QFont base = doc.defaultFont();
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        out += QLatin1String("P[") + (a & Qt::AlignHCenter   ? QLatin1String("centre")
                                      : a & Qt::AlignJustify ? QLatin1String("justify")
                                      : a & Qt::AlignRight   ? QLatin1String("right")
                                                             : QLatin1String("left"));
        double left = bf.leftMargin();
        // The indent of a list counts in steps of the document's indent width. Adding it to the
        // margin makes equal indents read alike, whether the block or the list holds them.
        if (b.textList())
            left += b.textList()->format().indent() * doc.indentWidth();
        out += QLatin1String(" li") + twipsText(left) + QLatin1String(" fi") +
               twipsText(bf.textIndent()) + QLatin1String(" ri") + twipsText(bf.rightMargin());
        if (b.textList())
            out += QLatin1String(" bullet");
        out += u']';
        // An empty paragraph has no fragment to carry a format, so the character format of the
        // block stands in: one of 20 points gives "empty Arial/20".
        if (b.text().isEmpty())
            out += QLatin1String(" empty ") + describeFormat(b.charFormat(), base);
        QString lastFormat;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString format = describeFormat(it.fragment().charFormat(), base);
            // Naming a format when it changes joins fragments that were split but look the same.
            // The first one in a paragraph gets a space before its brace, later ones follow the
            // text directly, as the expected texts below have it.
            if (format != lastFormat)
                out += (lastFormat.isEmpty() ? QLatin1String(" {") : QLatin1String("{")) + format +
                       u'}';
            lastFormat = format;
            out += it.fragment().text();
        }
        out += u'\n';
    }
    return out;
}

// Sets what text without a family or size falls back on; the writer shows it as Arial in the font
// table and as \fs20.
void applyDefaults(QTextDocument& doc) {
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
}

// Returns a format that holds nothing but what change sets. The other properties are absent rather
// than set to a default, and describeFormat tells these two apart with hasProperty.
QTextCharFormat fmt(std::function<void(QTextCharFormat&)> change) {
    QTextCharFormat f;
    change(f);
    return f;
}

// build gets a cursor at the start of an empty document that already has the default font.
struct DocCase {
    const char* name;
    std::function<void(QTextCursor&)> build;
};

// The table is made on the first call and then shared by the round trip test and the test of the
// written form, so a case added here is covered by both. The builders keep nothing between calls;
// each test runs them on a new document.
const std::vector<DocCase>& documentCases() {
    static const std::vector<DocCase> cases = {
        {"empty",
         [](QTextCursor&) {
         }},
        {"one character",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("x"));
         }},
        {"plain paragraphs",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("Geachte heer,"));
             c.insertBlock();
             // The second block in a row leaves an empty paragraph in the middle.
             c.insertBlock();
             c.insertText(QStringLiteral("Hierbij de aanvraag."));
         }},
        {"bold italic underline strike",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("vet"),
                          fmt([](auto& f) { f.setFontWeight(QFont::Bold); }));
             // Each run in this case brings its whole format, so the bold of the first does not
             // carry over.
             c.insertText(QStringLiteral(" schuin"), fmt([](auto& f) { f.setFontItalic(true); }));
             c.insertText(QStringLiteral(" onder"), fmt([](auto& f) { f.setFontUnderline(true); }));
             c.insertText(QStringLiteral(" door"), fmt([](auto& f) { f.setFontStrikeOut(true); }));
             c.insertText(QStringLiteral(" alles"), fmt([](auto& f) {
                              f.setFontWeight(QFont::Bold);
                              f.setFontItalic(true);
                              f.setFontUnderline(true);
                          }));
         }},
        {"faces sizes colours",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("Times 14"), fmt([](auto& f) {
                              f.setFontFamilies({QStringLiteral("Times New Roman")});
                              f.setFontPointSize(14);
                          }));
             c.insertText(QStringLiteral(" rood"),
                          fmt([](auto& f) { f.setForeground(QColor(255, 0, 0)); }));
             c.insertText(QStringLiteral(" zwart"),
                          fmt([](auto& f) { f.setForeground(QColor(0, 0, 0)); }));
             // RTF gives sizes in half points, so 10.5 becomes the odd value 21.
             c.insertText(QStringLiteral(" half"), fmt([](auto& f) { f.setFontPointSize(10.5); }));
             c.insertText(QStringLiteral(" 72"), fmt([](auto& f) {
                              f.setFontPointSize(72);
                              f.setFontFamilies({QStringLiteral("Courier New")});
                              f.setForeground(QColor(0x12, 0x34, 0x56));
                          }));
         }},
        {"raised and lowered",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("m"));
             QTextCharFormat up;
             // 40 twips is 2 points, or 4 in the half points that RTF uses for raised text.
             setCharOffset(up, 40, 10);
             c.insertText(QStringLiteral("2"), up);
             QTextCharFormat down;
             setCharOffset(down, -40, 10);
             // Inserted without a format, so it takes over the raised format of the character
             // before it.
             c.insertText(QStringLiteral(" H"));
             c.insertText(QStringLiteral("2"), down);
             c.insertText(QStringLiteral("O x"));
             // Superscript by alignment, without an offset: it has to come back as /sup and not as
             // /offset.
             c.insertText(QStringLiteral("n"), fmt([](auto& f) {
                              f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                          }));
             c.insertText(QStringLiteral("i"), fmt([](auto& f) {
                              f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                          }));
         }},
        {"alignment and indents",
         [](QTextCursor& c) {
             QTextBlockFormat centre;
             centre.setAlignment(Qt::AlignHCenter);
             // A new document already has one paragraph. The first format is set on that one,
             // since insertBlock would leave an empty paragraph in front.
             c.setBlockFormat(centre);
             c.insertText(QStringLiteral("midden"));
             QTextBlockFormat right;
             right.setAlignment(Qt::AlignRight);
             c.insertBlock(right);
             c.insertText(QStringLiteral("rechts"));
             QTextBlockFormat justify;
             justify.setAlignment(Qt::AlignJustify);
             justify.setRightMargin(pointsToUnits(20));
             c.insertBlock(justify);
             c.insertText(QStringLiteral("uitgevuld"));
             QTextBlockFormat indented;
             indented.setLeftMargin(pointsToUnits(10));
             indented.setTextIndent(pointsToUnits(20));
             c.insertBlock(indented);
             c.insertText(QStringLiteral("ingesprongen"));
             QTextBlockFormat hanging;
             // A hanging indent: 36 and -18 points read as li720 fi-360, so the first line starts
             // 18 points in and the rest 36.
             hanging.setLeftMargin(pointsToUnits(36));
             hanging.setTextIndent(pointsToUnits(-18));
             c.insertBlock(hanging);
             c.insertText(QStringLiteral("hangend"));
         }},
        {"bullets",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("Voor:"));
             QTextBlockFormat item;
             item.setLeftMargin(pointsToUnits(10));
             c.insertBlock(item);
             QTextListFormat lf;
             lf.setStyle(QTextListFormat::ListDisc);
             // With the indent at 0 the margin of 10 points is the whole indent, and describe()
             // gives li200.
             lf.setIndent(0);
             QTextList* list = c.createList(lf);
             c.insertText(QStringLiteral("een"));
             c.insertBlock(item);
             // insertBlock(item) leaves the list, because item holds no list membership; add()
             // brings the new block back in.
             list->add(c.block());
             c.insertText(QStringLiteral("twee"),
                          fmt([](auto& f) { f.setFontWeight(QFont::Bold); }));
             // The third item stays empty. The block takes over the bold of "twee", so the round
             // trip must keep both the bullet and the format of a paragraph without text.
             c.insertBlock(item);
             list->add(c.block());
             QTextBlockFormat plain;
             c.insertBlock(plain);
             c.insertText(QStringLiteral("Na."));
         }},
        {"line breaks and tabs",
         [](QTextCursor& c) {
             // The separator and the tabs belong to one paragraph, so U+2028 must come back as
             // itself and not as a paragraph end.
             c.insertText(QStringLiteral("regel een") + QChar(QChar::LineSeparator) +
                          QStringLiteral("regel twee\tmet tab\t\tdubbel"));
         }},
        {"every kind of character",
         [](QTextCursor& c) {
             // Mixes characters that Windows-1252 has, such as é and €, with ones it lacks, such
             // as Ж and 中, and an emoji that takes two UTF-16 units. The backslash and braces have
             // a meaning in RTF itself and must come back as text.
             c.insertText(QStringLiteral("café € – “quote” ß æ ÿ Œ ł Ж 中文 😀 ") +
                          QStringLiteral("\\ { } ` ! !13 !10 ; ~ ^ @ # [project_naam] ") +
                          QChar(0x00A0) + QStringLiteral("nbsp  twee   drie"));
         }},
        {"empty paragraphs keep their size",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("groot"), fmt([](auto& f) { f.setFontPointSize(20); }));
             // The size is given to the block as well, since an empty paragraph has no text to
             // hold it. The result is a paragraph of 20 points, an empty one of 20 and one of 8.
             c.insertBlock(QTextBlockFormat(), fmt([](auto& f) { f.setFontPointSize(20); }));
             c.insertBlock(QTextBlockFormat(), fmt([](auto& f) { f.setFontPointSize(8); }));
             c.insertText(QStringLiteral("klein"), fmt([](auto& f) { f.setFontPointSize(8); }));
         }},
        {"mixed",
         [](QTextCursor& c) {
             QTextBlockFormat centre;
             centre.setAlignment(Qt::AlignHCenter);
             c.setBlockFormat(centre);
             c.insertText(QStringLiteral("Aanvraag "), fmt([](auto& f) {
                              f.setFontPointSize(16);
                              f.setFontWeight(QFont::Bold);
                              f.setForeground(QColor(0, 0, 128));
                          }));
             c.insertText(QStringLiteral("[project_naam]"), fmt([](auto& f) {
                              f.setFontPointSize(16);
                              f.setFontItalic(true);
                          }));
             QTextBlockFormat item;
             item.setLeftMargin(pointsToUnits(10));
             // The empty character format keeps the 16 points and the italic of the title out of
             // the list.
             c.insertBlock(item, QTextCharFormat());
             QTextListFormat lf;
             lf.setStyle(QTextListFormat::ListDisc);
             lf.setIndent(0);
             c.createList(lf);
             c.insertText(QStringLiteral("prijs € 1.234,50 — “incl.” btw"),
                          fmt([](auto& f) { f.setFontFamilies({QStringLiteral("Verdana")}); }));
             QTextBlockFormat right;
             right.setAlignment(Qt::AlignRight);
             c.insertBlock(right, QTextCharFormat());
             c.insertText(QStringLiteral("m"));
             QTextCharFormat up;
             setCharOffset(up, 40, 10);
             up.setForeground(QColor(200, 0, 0));
             c.insertText(QStringLiteral("3"), up);
             c.insertText(QStringLiteral("\tklaar!"));
         }},
        {"a long bulleted list",
         [](QTextCursor& c) {
             QTextBlockFormat item;
             item.setLeftMargin(pointsToUnits(10));
             c.setBlockFormat(item);
             QTextListFormat lf;
             lf.setStyle(QTextListFormat::ListDisc);
             lf.setIndent(0);
             QTextList* list = c.createList(lf);
             for (int i = 0; i < 250; ++i) {
                 // The first item uses the paragraph on which createList was called; the other 249
                 // need a block of their own that is added to the list.
                 if (i > 0) {
                     c.insertBlock(item);
                     list->add(c.block());
                 }
                 c.insertText(QStringLiteral("punt %1").arg(i));
             }
             // A default block format takes the paragraph out of the list and drops the margin.
             c.insertBlock(QTextBlockFormat());
             c.insertText(QStringLiteral("Na de lijst."));
         }},
        {"5000 paragraphs",
         [](QTextCursor& c) {
             for (int i = 0; i < 5000; ++i) {
                 if (i > 0)
                     c.insertBlock();
                 c.insertText(QStringLiteral("Regel %1 ").arg(i));
                 // Holds for 0, 7 and so on up to 4998, which is 715 of the 5000 paragraphs.
                 if (i % 7 == 0)
                     c.insertText(QStringLiteral("vet"),
                                  fmt([](auto& f) { f.setFontWeight(QFont::Bold); }));
             }
         }},
    };
    return cases;
}

} // namespace

TEST(Rtf, EveryDocumentSurvivesWriteReadWrite) {
    for (const DocCase& c : documentCases()) {
        SCOPED_TRACE(c.name);
        QTextDocument original;
        applyDefaults(original);
        QTextCursor cursor(&original);
        c.build(cursor);

        const QString rtf = writeRtf(original);
        // No applyDefaults here: the reader has to get Arial 10 from the RTF for the descriptions
        // to agree.
        QTextDocument read;
        ASSERT_TRUE(readRtf(rtf, read));
        EXPECT_EQ(writeRtf(read), rtf);
        // Equal RTF is not enough, because an attribute the writer leaves out would be missing
        // both times. Comparing with the original document brings that to light.
        EXPECT_EQ(describe(read), describe(original));
        // The raw text keeps U+2028, U+2029 and the non-breaking space, which toPlainText would
        // turn into line ends and plain spaces.
        EXPECT_EQ(read.toRawText(), original.toRawText());
    }
}

TEST(Rtf, WrittenDocumentsLookLikeARichEditControlsAndStayOnOneLine) {
    for (const DocCase& c : documentCases()) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        applyDefaults(doc);
        QTextCursor cursor(&doc);
        c.build(cursor);
        const QString rtf = writeRtf(doc);
        EXPECT_TRUE(rtf.startsWith(
            QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1043{\\fonttbl{\\f0")));
        EXPECT_TRUE(rtf.endsWith(QLatin1String(kRtfDocumentTail)));
        // The storage escapes change "\r", "`" and "!13"; none may be there.
        EXPECT_FALSE(rtf.contains(u'\r'));
        EXPECT_FALSE(rtf.contains(u'\n'));
        EXPECT_FALSE(rtf.contains(u'`'));
        EXPECT_FALSE(rtf.contains(u'!'));
        // Everything outside 0x20 to 0x7E has to be written as an escape, so the RTF is plain
        // ASCII whatever the document holds.
        for (const QChar ch : rtf)
            ASSERT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7F) << int(ch.unicode());
    }
}

TEST(Rtf, CharactersAreWrittenAsTheRichEditControlWritesThem) {
    struct Case {
        QString text;
        const char* expected;
    } cases[] = {
        {QStringLiteral("café"), "caf\\'e9"},
        {QStringLiteral("€ – ”"), "\\'80 \\'96 \\'94"},
        {QStringLiteral("a`b!c"), "a\\'60b\\'21c"},
        {QStringLiteral("{\\}"), "\\{\\\\\\}"},
        {QStringLiteral("ł"), "\\u322?"},
        {QStringLiteral("😀"), "\\u-10179?\\u-8704?"},
        {QStringLiteral("a\tb"), "a\\tab b"},
        {QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b"), "a\\line b"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        applyDefaults(doc);
        doc.setPlainText(c.text);
        const QString rtf = writeRtf(doc);
        EXPECT_TRUE(rtf.contains(QLatin1String(c.expected))) << rtf.toStdString();
    }
}

TEST(Rtf, FormattingIsWrittenWithTheUsualControlWords) {
    QTextDocument doc;
    applyDefaults(doc);
    QTextCursor c(&doc);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // 10 and 20 points become \li200 and \fi400 in twips.
    centre.setLeftMargin(pointsToUnits(10));
    centre.setTextIndent(pointsToUnits(20));
    c.setBlockFormat(centre);
    c.insertText(QStringLiteral("gewoon "));
    c.insertText(QStringLiteral("vet"), fmt([](auto& f) {
                     f.setFontWeight(QFont::Bold);
                     // Red is the one colour used and gets entry 1. The empty entry before the
                     // first semicolon is number 0, the automatic colour, to which \cf0 returns.
                     f.setForeground(QColor(255, 0, 0));
                     f.setFontPointSize(12);
                 }));
    QTextCharFormat up;
    setCharOffset(up, 40, 10);
    c.insertText(QStringLiteral("2"), up);
    EXPECT_EQ(writeRtf(doc),
              QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1043"
                             "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
                             "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1"
                             "\\pard\\fi400\\li200\\qc\\f0\\fs20 gewoon \\fs24\\cf1\\b vet"
                             "\\fs20\\cf0\\b0\\up4 2\\par\\pard }"));
}

// Files written by hand in the style of a Windows rich edit control and of
// older programs; each must load with its text and formatting.
TEST(Rtf, RichEditStyleFixturesLoadWithTheirFormatting) {
    // The numbers are in the units of describe(): li360 fi-360 is a bullet hanging 18 points, and
    // offset60 is text raised by 3 points. A single bold letter inside a word checks that a change
    // of format adds or loses no space.
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"rtf/wordpad.rtf",
         "P[left li0 fi0 ri0] {Arial/10}Geachte heer De Vri{Arial/10/b}\u00e9{Arial/10}s,\n"
         "P[left li0 fi0 ri0] empty Arial/10\n"
         "P[left li360 fi-360 ri0 bullet] {Arial/10}eerste punt\n"
         "P[left li360 fi-360 ri0 bullet] {Arial/10}tweede {Arial/10/i}punt\n"
         "P[centre li0 fi0 ri0] {Times New Roman/14/b/#ff0000}Titel {Times New Roman/14/u/#0000ff}"
         "onderstreept\n"
         "P[right li0 fi0 ri0] {Arial/10}m{Arial/10/offset60}2{Arial/10} en H{Arial/10/offset-60}2"
         "{Arial/10}O\n"
         "P[left li720 fi0 ri0] {Arial/10}na\ttab en\u2028nieuwe regel \u20ac 5,-\n"},
        {"rtf/oldprogram.rtf",
         "P[left li0 fi0 ri0] {Arial/12}Beste [aktiviteit],\n"
         "P[left li0 fi0 ri0] {Arial/12/b}Datum: {Arial/12}[datum]\n"
         "P[left li200 fi0 ri0 bullet] {Arial/12}item \u00e9\u00e8n\n"
         "P[left li200 fi0 ri0 bullet] {Arial/12}item twee\n"
         "P[left li0 fi0 ri0] {Courier New/9}vaste breedte \u0142\u00f3d\u017a\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(testsupport::fixturePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument doc;
        // The base is Arial 10, so the Arial/12 expected from the second file has to come from
        // reading it.
        applyDefaults(doc);
        // Latin-1 turns each byte into one character of the same value, so the reader gets the
        // bytes of the file unchanged.
        ASSERT_TRUE(readRtf(QString::fromLatin1(file.readAll()), doc));
        EXPECT_EQ(describe(doc), QString::fromUtf8(c.expected));
    }
}

TEST(Rtf, UnknownWordsAndIgnorableGroupsAreSkipped) {
    struct Case {
        const char* rtf;
        // Raw text, so U+2029 stands between paragraphs. A bare line end in the RTF is no text, a
        // backslash before one is a paragraph end, and a \par at the very end adds no empty
        // paragraph.
        const char* text;
    } cases[] = {
        {"{\\rtf1 a\\foo123 b{\\*\\unknown zzz{nested}}c}", "abc"},
        {"{\\rtf1{\\info{\\title Titel}{\\author Jan}}tekst}", "tekst"},
        {"{\\rtf1{\\*\\generator Riched20 10.0;}\\lang1043\\ltrch x\\par}", "x"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        {"{\\rtf1{\\pict\\wmetafile8 0a0b0c}na}", "na"},
        {"{\\rtf1 a\\bin3 {}}b}", "ab"},
        {"{\\rtf1\\uc2 \\u233\\'65\\'65x}", "\u00e9x"},
        {"{\\rtf1 \\u-3913?}", "\uf0b7"},
        {"{\\rtf1 \\emdash\\ldblquote\\~\\_}", "\u2014\u201c\u00a0\u2011"},
        {"{\\rtf1 een\r\n\\par twee\\\r\ndrie}", "een\u2029twee\u2029drie"},
        {"{\\rtf1 !13 weg\r\n}", "!13 weg"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(readRtf(QString::fromUtf8(c.rtf), doc)) << c.rtf;
        EXPECT_EQ(doc.toRawText(), QString::fromUtf8(c.text)) << c.rtf;
    }
}

TEST(Rtf, BadInputNeverCrashesAndNonRtfIsRefused) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("blijft"));
    EXPECT_FALSE(readRtf(QStringLiteral("gewone tekst"), doc));
    EXPECT_FALSE(readRtf(QString(), doc));
    // Both refusals come before the document is touched, so the old text is still there.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("blijft"));

    // All of these start with {\rtf, so the reader accepts them and makes what it can of the rest:
    // groups left open or closed too often, numbers out of range, hex codes that are none, a \bin
    // longer than the text, colours and fonts that do not exist. The last one nests 100000 groups,
    // a depth at which a reader that recurses per group could run out of stack.
    const QString bad[] = {
        QStringLiteral("{\\rtf"),
        QStringLiteral("{\\rtf1 abc"),
        QStringLiteral("{\\rtf1 abc}}}}} meer"),
        QStringLiteral("{\\rtf1 \\fs99999999999999 \\f-5 \\cf77 \\li-999999999 x}"),
        QStringLiteral("{\\rtf1 \\'zz\\'4\\u\\uc-3\\bin99999999"),
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial"),
        QStringLiteral("{\\rtf1{\\colortbl;\\red999;}\\cf1 x}"),
        QStringLiteral("{\\rtf1\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}a\\par"),
        QStringLiteral("{\\rtf1\\") + QString(100, u'a'),
        QStringLiteral("{\\rtf1") + QString(100000, u'{') + QStringLiteral("diep") +
            QString(100000, u'}'),
    };
    for (const QString& rtf : bad) {
        QTextDocument d;
        EXPECT_TRUE(readRtf(rtf, d));
        // The result does not matter here; the writer just has to cope with whatever document came
        // out of the damaged input.
        writeRtf(d);
    }

    // Random bytes after an RTF start, a few hundred times.
    QRandomGenerator random(4711);
    // Mostly characters with a meaning in RTF and letters that can form control words, so that
    // random texts reach more of the reader than plain letters would.
    const char alphabet[] = "{}\\'*abfiupl0123456789-; \r\nxyz";
    for (int round = 0; round < 300; ++round) {
        QString rtf = QStringLiteral("{\\rtf1");
        // From 0 to 399 characters. The draw below leaves out the zero that ends the array, hence
        // the sizeof less one.
        const int length = random.bounded(400);
        for (int i = 0; i < length; ++i)
            rtf += QLatin1Char(alphabet[random.bounded(int(sizeof(alphabet) - 1))]);
        QTextDocument d;
        EXPECT_TRUE(readRtf(rtf, d));
        // The random text itself is no measure, since the writer would not have written it that
        // way. What is compared is the first written form with the second.
        const QString again = writeRtf(d);
        QTextDocument d2;
        EXPECT_TRUE(readRtf(again, d2));
        EXPECT_EQ(writeRtf(d2), again) << rtf.toStdString();
    }
}

TEST(Rtf, ReadingReplacesTheWholeDocumentAndKeepsItsUndoSetting) {
    QTextDocument doc;
    // Two paragraphs, so a reader that replaced just the first would leave "meer" behind.
    doc.setPlainText(QStringLiteral("oud\nmeer"));
    ASSERT_TRUE(readRtf(
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 nieuw\\par }"), doc));
    EXPECT_EQ(doc.toRawText(), QStringLiteral("nieuw"));
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    // Undo is still on, but there is no step back: the user cannot undo the loading itself.
    EXPECT_FALSE(doc.isUndoAvailable());
}

// Whatever the writer cannot write, the reader does not keep either: a
// document read, written, read and written again gives the same RTF twice.
TEST(Rtf, TheReaderDropsWhatTheWriterCannotWrite) {
    struct Case {
        // Where a hex digit follows \x1f the literal is split in two, since C++ would otherwise
        // read the b as part of the escape.
        const char* rtf;
        const char* text;
        // A null pointer leaves the font unchecked; the text is compared in each case.
        const char* family;
    } cases[] = {
        {"{\\rtf1 a\x1f"
         "b}",
         "ab", nullptr},
        {"{\\rtf1 a{\\b \x1f}b}", "ab", nullptr},
        {"{\\rtf1 a\\u0?b\\u}", "ab", nullptr},
        {"{\\rtf1 a\\'7f\x7f\\u-4?\\u8233?\\u-560?\\u-559?b}", "ab", nullptr},
        {"{\\rtf1 a\\tab b\\line c}", "a\tb\u2028c", nullptr},
        {"{\\rtf1{\\fonttbl{\\f0\\fnil Ari\tal;}}\\f0 x}", "x", "Arial"},
        {"{\\rtf1{\\fonttbl{\\f0\\fnil Ari\\'09a\\u0?\x1fl;}}\\f0 x}", "x", "Arial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument doc;
        applyDefaults(doc);
        ASSERT_TRUE(readRtf(QString::fromUtf8(c.rtf), doc));
        EXPECT_EQ(doc.toRawText(), QString::fromUtf8(c.text));
        if (c.family) {
            // The first run of the first paragraph. The two cases that name a family have the
            // single letter x as text, so this fragment exists.
            const QTextFragment first = doc.begin().begin().fragment();
            EXPECT_EQ(first.charFormat().fontFamilies().toStringList().value(0),
                      QString::fromUtf8(c.family));
        }
        // Had the reader kept a character that the writer leaves out or changes, the second RTF
        // could differ from this one.
        const QString written = writeRtf(doc);
        QTextDocument again;
        applyDefaults(again);
        ASSERT_TRUE(readRtf(written, again));
        EXPECT_EQ(writeRtf(again), written);
    }
}
