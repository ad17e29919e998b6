/*
 * Writes a QTextDocument as one line of ASCII RTF. Writer walks the blocks and appends them to
 * body_, giving out font and colour numbers as it meets new ones; write() then puts the header
 * with the finished tables in front. Formatting is written as differences: para_ and state_ hold
 * what a reader has in force at the end of body_, and words are added where the next paragraph or
 * fragment departs from it. They must therefore change together with body_.
 */
#include "platform/Rtf.h"

#include "platform/RtfState.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using namespace rtfdetail;

constexpr char kHex[] = "0123456789abcdef";

class Writer {
public:
    explicit Writer(const QTextDocument& document)
        : doc_(document), defaultFont_(document.defaultFont()) {}

    // The body has to be written first, because fonts_ and colors_ are filled by writeBlock and
    // are complete only after the last block.
    QString write() {
        body_.reserve(doc_.characterCount() * 2 + 256);
        for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next())
            writeBlock(block, !block.next().isValid());

        QString out;
        out.reserve(body_.size() + 256);
        out += QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1043{\\fonttbl");
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            out += QLatin1String("{\\f") + QString::number(i) +
                   (symbolFont_.at(i) ? QLatin1String("\\fnil\\fcharset2 ")
                                      : QLatin1String("\\fnil\\fcharset0 "));
            // The space after the charset word has already ended it, so the name needs no
            // delimiter of its own.
            bool delimiter = false;
            appendText(out, fonts_.at(i), delimiter, true);
            out += QLatin1String(";}");
        }
        out += u'}';
        if (!colors_.isEmpty()) {
            // The empty first entry is colour 0, the automatic one. The first colour in colors_ is
            // thus number 1, as colorIndex counts.
            out += QLatin1String("{\\colortbl ;");
            for (const QRgb rgb : std::as_const(colors_))
                out += QLatin1String("\\red") + QString::number(qRed(rgb)) +
                       QLatin1String("\\green") + QString::number(qGreen(rgb)) +
                       QLatin1String("\\blue") + QString::number(qBlue(rgb)) + u';';
            out += u'}';
        }
        out += QLatin1String("\\viewkind4\\uc1");
        out += body_;
        return out;
    }

private:
    void writeBlock(const QTextBlock& block, bool last) {
        const ParaState para = paraOf(block);
        // A paragraph like the one before inherits its properties and needs no words. Otherwise
        // \pard resets them, so just the values that differ from the defaults follow. The first
        // paragraph always gets its \pard.
        if (!havePara_ || para != para_) {
            word("pard");
            if (para.bullet) {
                writeBulletText();
                const QString symbol = QString::number(fontIndex(QStringLiteral("Symbol"), true));
                body_ += QLatin1String("{\\*\\pn\\pnlvlblt\\pnf") + symbol +
                         QLatin1String("\\pnindent0{\\pntxtb\\'b7}}");
                delimiter_ = false;
            }
            if (para.first != 0)
                word("fi", para.first);
            if (para.left != 0)
                word("li", para.left);
            if (para.right != 0)
                word("ri", para.right);
            if (para.align == Align::Centre)
                word("qc");
            else if (para.align == Align::Right)
                word("qr");
            else if (para.align == Align::Justify)
                word("qj");
            para_ = para;
            havePara_ = true;
        } else if (para.bullet) {
            // The \pn group carries over from the paragraph before, but the fallback bullet is
            // plain text and has to be repeated.
            writeBulletText();
        }

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            writeState(stateOf(fragment.charFormat()));
            appendText(body_, fragment.text(), delimiter_, false);
        }
        // An empty paragraph keeps the size of its mark, which sets its height.
        if (block.length() <= 1)
            writeState(stateOf(block.charFormat()));

        if (last) {
            // The tail brings its own \par, so none is written for the last block.
            body_ += QLatin1String(kRtfDocumentTail);
        } else {
            word("par");
        }
    }

    // The text a reader without bullet support shows: a bullet and a tab.
    void writeBulletText() {
        const int symbol = fontIndex(QStringLiteral("Symbol"), true);
        body_ +=
            QLatin1String("{\\pntext\\f") + QString::number(symbol) + QLatin1String("\\'b7\\tab}");
        delimiter_ = false;
    }

    // Brings the reader from state_ to s. Font and size start at -1, so the first call writes
    // both, and the others only where they are not at their default. The state runs on across
    // paragraphs, since \pard leaves character formatting alone.
    void writeState(const CharState& s) {
        if (s.font != state_.font)
            word("f", s.font);
        if (s.halfPoints != state_.halfPoints)
            word("fs", s.halfPoints);
        if (s.color != state_.color)
            word("cf", s.color);
        if (s.bold != state_.bold)
            s.bold ? word("b") : word("b", 0);
        if (s.italic != state_.italic)
            s.italic ? word("i") : word("i", 0);
        if (s.underline != state_.underline)
            s.underline ? word("ul") : word("ulnone");
        if (s.strike != state_.strike)
            s.strike ? word("strike") : word("strike", 0);
        if (s.offset != state_.offset) {
            if (s.offset > 0)
                word("up", s.offset);
            else if (s.offset < 0)
                word("dn", -s.offset);
            else
                word("up", 0);
        }
        if (s.vAlign != state_.vAlign)
            word(s.vAlign == 1 ? "super" : s.vAlign == 2 ? "sub" : "nosupersub");
        state_ = s;
    }

    // Leaves the word open. A plain character after it needs a space, or it would be read as part
    // of the word; a backslash or brace ends the word by itself. appendText settles this through
    // delimiter_.
    void word(const char* name) {
        body_ += u'\\';
        body_ += QLatin1String(name);
        delimiter_ = true;
    }
    // With no space before the text, \fs24 followed by "7" would read as size 247.
    void word(const char* name, int value) {
        word(name);
        body_ += QString::number(value);
    }

    // Text with every character that RTF or the storage escapes would read
    // otherwise written as a control: "\", "{" and "}" escaped, "`", "!" and
    // "~" as hex (the portal's stored texts write "\" as "~", so a literal
    // "~" in our RTF would come back as a backslash), the rest of Windows-1252 as hex, and
    // everything else as \u with "?" for readers without Unicode. `fontName` also hides ";", which
    // ends a name in the font table.
    static void appendText(QString& out, QStringView text, bool& delimiter, bool fontName) {
        // The backslash of the escape ends an open word, and the two digits have a fixed length,
        // so no delimiter is pending afterwards.
        auto hex = [&out, &delimiter](int byte) {
            out += QLatin1String("\\'");
            out += QLatin1Char(kHex[(byte >> 4) & 0xF]);
            out += QLatin1Char(kHex[byte & 0xF]);
            delimiter = false;
        };
        for (const QChar qc : text) {
            const char16_t c = qc.unicode();
            if (fontName ? unwritableInFontName(c) : unwritableInText(c)) {
                // Control characters and objects have no place in the text.
            } else if (c == u'\\' || c == u'{' || c == u'}') {
                out += u'\\';
                out += qc;
                delimiter = false;
            } else if (c == u'\t') {
                out += QLatin1String("\\tab");
                delimiter = true;
            } else if (c == 0x2028) {
                out += QLatin1String("\\line");
                delimiter = true;
            } else if (c == u'`' || c == u'!' || c == u'~' || (fontName && c == u';')) {
                hex(c);
            } else if (c < 0x80) {
                if (delimiter)
                    out += u' ';
                out += qc;
                delimiter = false;
            } else if (const int byte = windows1252Byte(c); byte >= 0) {
                hex(byte);
            } else {
                out += QLatin1String("\\u");
                out += QString::number(static_cast<int>(static_cast<int16_t>(c)));
                out += u'?';
                delimiter = false;
            }
        }
    }

    // Returns the \f number of a family, adding it at first use. The prefix in the key keeps a
    // text font named Symbol apart from the bullet font of that name, as their charsets differ.
    int fontIndex(const QString& family, bool symbol) {
        const QString key = symbol ? QStringLiteral("\x01") + family : family;
        const auto found = fontIndexes_.constFind(key);
        if (found != fontIndexes_.cend())
            return found.value();
        const int index = static_cast<int>(fonts_.size());
        fonts_.append(family);
        symbolFont_.append(symbol);
        fontIndexes_.insert(key, index);
        return index;
    }

    // Returns the \cf number, counted from 1. Transparency is dropped before the search, so
    // colours that differ in nothing else share an entry.
    int colorIndex(QRgb rgb) {
        rgb = qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
        const qsizetype at = colors_.indexOf(rgb);
        if (at >= 0)
            return static_cast<int>(at) + 1;
        colors_.append(rgb);
        return static_cast<int>(colors_.size());
    }

    CharState stateOf(const QTextCharFormat& f) {
        const ResolvedCharFormat r = resolveCharFormat(f, defaultFont_);
        CharState s;
        s.font = fontIndex(r.family, false);
        // Sizes are rounded to half points: 10.5 points become 21, and 10.25 points also give 21.
        s.halfPoints = std::clamp(static_cast<int>(std::lround(r.points * 2)), 2, kMaxHalfPoints);
        s.bold = r.bold;
        s.italic = r.italic;
        s.underline = r.underline;
        s.strike = r.strike;
        // Without a colour of its own the text keeps number 0, the automatic colour.
        if (r.color)
            s.color = colorIndex(r.color->rgb());
        s.offset = static_cast<int>(std::lround(r.offsetTwips / 10.0));
        s.vAlign = r.verticalAlignment;
        return s;
    }

    ParaState paraOf(const QTextBlock& block) const {
        const QTextBlockFormat f = block.blockFormat();
        ParaState p;
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            p.align = Align::Centre;
        else if (a & Qt::AlignJustify)
            p.align = Align::Justify;
        else if (a & Qt::AlignRight)
            p.align = Align::Right;
        // RTF has one left indent, so margin, block indent and list indent are added up. A margin
        // of 10 and one indent step of 40 make 50 units, written as \li750.
        double left = f.leftMargin() + f.indent() * doc_.indentWidth();
        if (const QTextList* list = block.textList()) {
            p.bullet = true;
            left += list->format().indent() * doc_.indentWidth();
        }
        p.left = std::clamp(unitsToTwips(left), -kMaxIndentTwips, kMaxIndentTwips);
        p.right = std::clamp(unitsToTwips(f.rightMargin()), -kMaxIndentTwips, kMaxIndentTwips);
        p.first = std::clamp(unitsToTwips(f.textIndent()), -kMaxIndentTwips, kMaxIndentTwips);
        return p;
    }

    const QTextDocument& doc_;
    const QFont defaultFont_;
    QString body_;
    // True while body_ ends in a control word that a following plain character would run into.
    bool delimiter_ = false;
    CharState state_;
    ParaState para_;
    bool havePara_ = false;
    QStringList fonts_;
    // Runs parallel to fonts_: both get an entry for each new font, and the shared index is its \f
    // number.
    QList<bool> symbolFont_;
    QHash<QString, int> fontIndexes_;
    QList<QRgb> colors_;
};

} // namespace

QString writeRtf(const QTextDocument& document) {
    return Writer(document).write();
}

} // namespace platform
