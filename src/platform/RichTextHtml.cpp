/*
 * Walks the document block by block and turns it into HTML lines, comparing each block and each
 * run of text with what is open at that moment. HtmlWriter keeps that state: write() decides on
 * paragraphs and list items, writeBlock() on the characters within one, and spans are opened only
 * when text with another format arrives. Formats are first reduced to small keys holding just what
 * the HTML can show, so two formats that would be written alike do not split the output. Tags nest
 * as list, element, span, link and then the text styles, and are closed in reverse.
 */
#include "platform/RichTextHtml.h"

#include "platform/Rtf.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace platform {

namespace {

// Holds values as they are written, after rounding: runs of 10.2 and 10.4 points both become 10
// and share a span. A field added here takes part in the comparison by itself, but openSpan and
// closeSpan must both write its tags.
struct SpanKey {
    QString color;
    int points = 0;
    QString family;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool underline = false;
    int vertical = 0; // 1 up, 2 down
    QString href;     // a link's target, escaped for the attribute
    bool operator==(const SpanKey&) const = default;
};

// Text for a double-quoted attribute: nothing in it can end the attribute or
// open a tag.
QString attributeText(const QString& text) {
    QString result;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            result += QLatin1String("&amp;");
            break;
        case u'"':
            result += QLatin1String("&quot;");
            break;
        case u'<':
            result += QLatin1String("&lt;");
            break;
        case u'>':
            result += QLatin1String("&gt;");
            break;
        default:
            // Control characters are dropped, so a line break inside a link's target disappears
            // from the attribute.
            if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
                result += c;
        }
    }
    return result;
}

// Indents are compared in whole twips, so tiny differences between floating-point margins do not
// start a new paragraph.
struct ElementKey {
    QString align;
    bool bullet = false;
    int leftTwips = 0;
    int firstTwips = 0;
    bool operator==(const ElementKey&) const = default;
};

// A point is 20 twips: 360 gives "18pt" and 30 gives "1.5pt". QString::number writes a decimal
// point in any locale, as CSS requires.
QString points(int twips) {
    return QString::number(twips / 20.0) + QLatin1String("pt");
}

// Serves for one write() call, since the state is not reset afterwards. It keeps a reference to
// the document, which must outlive it.
class HtmlWriter {
public:
    explicit HtmlWriter(const QTextDocument& doc) : doc_(doc), font_(doc.defaultFont()) {}

    QString write() {
        QStringList lines = {QStringLiteral("<HTML>"), QStringLiteral("  <HEAD>"),
                             QStringLiteral("    <TITLE></TITLE>"), QStringLiteral("  </HEAD>"),
                             QStringLiteral("  <BODY>")};
        bool first = true;
        for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
            const ElementKey key = elementOf(block);
            if (first) {
                openElement(key);
            } else if (key.bullet || !(key == element_)) {
                // A bulleted block comes here even when its key equals the previous one, because
                // each needs its own LI. The closing tags still go on the previous block's line,
                // before that line is stored.
                closeElement();
                // Between two bulleted blocks the list stays open; only a block without a bullet
                // ends it.
                if (!key.bullet && inList_) {
                    line_ += QLatin1String("</UL>");
                    inList_ = false;
                }
                lines.append(line_);
                line_.clear();
                openElement(key);
            } else {
                // The element continues, and so does an open span: text of the same format after
                // the <BR> needs no new tags.
                lines.append(line_);
                line_ = QStringLiteral("<BR>");
            }
            first = false;
            writeBlock(block, lines);
        }
        // The last block has no successor to close it, so its element and list are ended here.
        closeElement();
        if (inList_)
            line_ += QLatin1String("</UL>");
        lines.append(line_);
        lines.append(QStringLiteral("  </BODY>"));
        lines.append(QStringLiteral("</HTML>"));
        // join() puts line ends only between lines; the last line gets its own.
        return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    }

private:
    void writeBlock(const QTextBlock& block, QStringList& lines) {
        // True as long as the current output line has no visible content; it starts again after
        // every break within the block.
        bool empty = true;
        bool afterSpace = true; // a space at the start of a line would vanish
        // A block without text has no fragments, so its own character format sets the size of the
        // blank line.
        SpanKey last = spanOf(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const SpanKey key = spanOf(fragment.charFormat());
            last = key;
            const QString text = fragment.text();
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char16_t c = text.at(i).unicode();
                // U+2028 is a line break within a block: the element stays open and a new <BR>
                // line begins. A line that is still empty gets its filler first.
                if (c == 0x2028) {
                    if (empty)
                        writeEmpty(key);
                    lines.append(line_);
                    line_ = QStringLiteral("<BR>");
                    empty = true;
                    afterSpace = true;
                    continue;
                }
                // U+FFFC stands in for an embedded object such as an image. It is skipped before a
                // span opens, so a line with nothing else still counts as empty.
                if (c == 0xFFFC || (c < 0x20 && c != u'\t'))
                    continue;
                openSpan(key);
                empty = false;
                // HTML folds a series of spaces into one, so only the first stays a plain space:
                // three in a row become " &nbsp;&nbsp;".
                if (c == u' ') {
                    line_ += afterSpace ? QLatin1String("&nbsp;") : QLatin1String(" ");
                    afterSpace = true;
                    continue;
                }
                // A tab counts as a space for what follows it, so a space after a tab is written
                // as "&nbsp;".
                afterSpace = c == u'\t';
                switch (c) {
                case u'\t':
                    line_ += QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;");
                    break;
                case u'<':
                    line_ += QLatin1String("&lt;");
                    break;
                case u'>':
                    line_ += QLatin1String("&gt;");
                    break;
                case u'&':
                    line_ += QLatin1String("&amp;");
                    break;
                case u'"':
                    line_ += QLatin1String("&quot;");
                    break;
                case u'\'':
                    line_ += QLatin1String("&#39;");
                    break;
                case 0x00A0:
                    line_ += QLatin1String("&nbsp;");
                    break;
                default:
                    if (c < 0x80) {
                        line_ += QChar(c);
                    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                               QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                        // Characters beyond U+FFFF take two QChars but must be one entity: D83D
                        // and DE00 together give "&#128512;". The extra step passes over the
                        // second half.
                        line_ += QLatin1String("&#") +
                                 QString::number(QChar::surrogateToUcs4(c, text.at(i + 1))) + u';';
                        ++i;
                    } else {
                        line_ += QLatin1String("&#") + QString::number(int(c)) + u';';
                    }
                }
            }
        }
        if (empty)
            writeEmpty(last);
    }

    // Goes through openSpan so that the filler takes the font size of the line it stands for.
    void writeEmpty(const SpanKey& key) {
        openSpan(key);
        line_ += QLatin1String("&nbsp;");
    }

    // Whatever element was open must have been closed before this, as write() does; only the list
    // may still be open, and then no second <UL> is written.
    void openElement(const ElementKey& key) {
        if (key.bullet && !inList_) {
            line_ +=
                QLatin1String("<UL STYLE=\"margin-top: 0; margin-bottom: 0; padding-left: 0;\">");
            inList_ = true;
        }
        line_ += key.bullet ? QLatin1String("<LI STYLE=\"") : QLatin1String("<P STYLE=\"");
        line_ += QLatin1String("text-align: ") + key.align +
                 QLatin1String("; margin-top: 0; margin-bottom: 0;");
        if (key.leftTwips != 0)
            line_ += QLatin1String(" margin-left: ") + points(key.leftTwips) + u';';
        // The first line's indent may be negative, as for a hanging indent, so the test is for
        // zero and not for a positive value.
        if (key.firstTwips != 0)
            line_ += QLatin1String(" text-indent: ") + points(key.firstTwips) + u';';
        line_ += QLatin1String("\">");
        // Kept for two uses: write() compares the next block with it, and closeElement() reads
        // from it which end tag is due.
        element_ = key;
        elementOpen_ = true;
    }

    // The span lies inside the element, so it has to end first.
    void closeElement() {
        closeSpan();
        if (elementOpen_)
            line_ += element_.bullet ? QLatin1String("</LI>") : QLatin1String("</P>");
        elementOpen_ = false;
    }

    // Called for every character written, so it returns at once while the format stays the same.
    // Otherwise the old span ends before the new one begins; spans are never nested.
    void openSpan(const SpanKey& key) {
        if (spanOpen_ && key == span_)
            return;
        closeSpan();
        line_ += QLatin1String("<SPAN STYLE=\"color: #") + key.color +
                 QLatin1String("; font-size: ") + QString::number(key.points) +
                 QLatin1String("pt; font-family: ") + key.family + QLatin1String(";\">");
        if (!key.href.isEmpty())
            line_ += QLatin1String("<A HREF=\"") + key.href + QLatin1String("\">");
        if (key.bold)
            line_ += QLatin1String("<B>");
        if (key.italic)
            line_ += QLatin1String("<I>");
        if (key.strike)
            line_ += QLatin1String("<STRIKE>");
        if (key.underline)
            line_ += QLatin1String("<U>");
        if (key.vertical == 1)
            line_ += QLatin1String("<SUP>");
        else if (key.vertical == 2)
            line_ += QLatin1String("<SUB>");
        span_ = key;
        spanOpen_ = true;
    }

    // Works from the stored key, not from the format that comes next, and mirrors the order in
    // openSpan. A style added to one must be added at the opposite place in the other.
    void closeSpan() {
        if (!spanOpen_)
            return;
        if (span_.vertical == 1)
            line_ += QLatin1String("</SUP>");
        else if (span_.vertical == 2)
            line_ += QLatin1String("</SUB>");
        if (span_.underline)
            line_ += QLatin1String("</U>");
        if (span_.strike)
            line_ += QLatin1String("</STRIKE>");
        if (span_.italic)
            line_ += QLatin1String("</I>");
        if (span_.bold)
            line_ += QLatin1String("</B>");
        if (!span_.href.isEmpty())
            line_ += QLatin1String("</A>");
        line_ += QLatin1String("</SPAN>");
        spanOpen_ = false;
    }

    SpanKey spanOf(const QTextCharFormat& format) const {
        // A fragment's format may leave properties unset; the document's default font is passed
        // along for resolving them.
        const ResolvedCharFormat r = resolveCharFormat(format, font_);
        SpanKey key;
        const QColor color = r.color.value_or(QColor(Qt::black));
        // Two digits per channel, padded with zeros: 255, 128, 0 becomes "FF8000".
        key.color = QStringLiteral("%1%2%3")
                        .arg(color.red(), 2, 16, QLatin1Char('0'))
                        .arg(color.green(), 2, 16, QLatin1Char('0'))
                        .arg(color.blue(), 2, 16, QLatin1Char('0'))
                        .toUpper();
        key.points = qRound(r.points);
        // A face name cannot leave its place in the style attribute.
        for (const QChar c : r.family) {
            if (c == u'&')
                key.family += QLatin1String("&amp;");
            else if (c == u'<')
                key.family += QLatin1String("&lt;");
            else if (c == u'>')
                key.family += QLatin1String("&gt;");
            else if (c != u'"' && c != u';' && c != u'\'' && c != u'\\' && c.unicode() >= 0x20)
                key.family += c;
        }
        // An anchor may be a mere name without a target; its key then stays empty and no <A> is
        // written.
        if (format.isAnchor())
            key.href = attributeText(format.anchorHref());
        key.bold = r.bold;
        key.italic = r.italic;
        key.strike = r.strike;
        key.underline = r.underline;
        // An explicit offset goes before the alignment: a negative offset gives SUB even when the
        // alignment says superscript. The alignment decides only at offset zero.
        if (r.offsetTwips > 0 || (r.offsetTwips == 0 && r.verticalAlignment == 1))
            key.vertical = 1;
        else if (r.offsetTwips < 0 || r.verticalAlignment == 2)
            key.vertical = 2;
        return key;
    }

    ElementKey elementOf(const QTextBlock& block) const {
        const QTextBlockFormat f = block.blockFormat();
        ElementKey key;
        // The mask takes away vertical flags; a block with no horizontal flag set falls through to
        // "left".
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        key.align = (a & Qt::AlignHCenter)   ? QStringLiteral("center")
                    : (a & Qt::AlignJustify) ? QStringLiteral("justify")
                    : (a & Qt::AlignRight)   ? QStringLiteral("right")
                                             : QStringLiteral("left");
        // Indents are counted in levels and margins in document units, so levels are multiplied by
        // the indent width. For a list item both levels add up: block 1 and list 1 at a width of
        // 40 give 80, plus the margin.
        double left = f.leftMargin() + f.indent() * doc_.indentWidth();
        if (const QTextList* list = block.textList()) {
            key.bullet = true;
            left += list->format().indent() * doc_.indentWidth();
        }
        key.leftTwips = unitsToTwips(left);
        key.firstTwips = unitsToTwips(f.textIndent());
        return key;
    }

    const QTextDocument& doc_;
    const QFont font_;
    // The output line being built. It is stored only when the next line starts or the document
    // ends, so that end tags can still be added to it.
    QString line_;
    ElementKey element_;
    bool elementOpen_ = false;
    bool inList_ = false;
    // Has meaning only while spanOpen_ is true; after closing, the old key stays behind, which is
    // why openSpan tests both.
    SpanKey span_;
    bool spanOpen_ = false;
};

} // namespace

QString richTextToHtml(const QTextDocument& document) {
    return HtmlWriter(document).write();
}

} // namespace platform
