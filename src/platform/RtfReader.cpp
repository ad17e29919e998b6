/*
 * Turns RTF text into the blocks, character formats and lists of a QTextDocument. readRtf empties
 * the target and runs a Reader over the text in one pass: braces push and pop a State, control
 * words change the top State or its destination, and characters go where that destination sends
 * them. Body text waits in runs_ until a paragraph mark, when endParagraph writes the block, its
 * text and its list membership. Font and colour numbers are looked up at that moment, so the
 * tables must stand before the text that uses them.
 */
#include "platform/Rtf.h"

#include "platform/RtfState.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

using namespace rtfdetail;

// Meant for a single read(): the position, tables and pending runs are not reset afterwards.
class Reader {
public:
    Reader(QStringView rtf, QTextDocument& document)
        : in_(rtf), cursor_(&document),
          fallbackFamily_(document.defaultFont().families().value(0, QStringLiteral("Arial"))) {}

    void read() {
        cursor_.beginEditBlock();
        const qsizetype n = in_.size();
        while (pos_ < n && !done_) {
            const QChar c = in_.at(pos_++);
            switch (c.unicode()) {
            case u'{':
                openGroup();
                break;
            case u'}':
                closeGroup();
                break;
            case u'\\':
                control();
                break;
            // Raw line breaks in the file are mere layout. They are dropped here without counting
            // as one of the fallback characters that skip_ waits for.
            case u'\r':
            case u'\n':
            case 0:
                break;
            default:
                character(c.unicode());
            }
        }
        finish();
        cursor_.endEditBlock();
    }

private:
    enum class Dest { Text, Skip, FontTable, ColorTable, Pn };

    // What a brace group saves and restores. The destination is part of it, so a group switched to
    // Skip or FontTable returns to its parent's destination as soon as it closes.
    struct State {
        Dest dest = Dest::Text;
        CharState chars;
        ParaState para;
        int uc = 1;
        bool pnLevel = false;
    };

    struct Run {
        QString text;
        CharState chars;
    };

    static constexpr std::size_t kMaxDepth = 512;
    static constexpr int kBlocksPerList = 100;

    State& state() { return stack_.back(); }

    // A new group starts with a copy of its parent's state. Beyond kMaxDepth groups are merely
    // counted, which bounds the memory used and still lets the closing braces pair up; their
    // content is dropped by skipping().
    void openGroup() {
        skip_ = 0;
        if (stack_.size() >= kMaxDepth || overflow_ > 0) {
            ++overflow_;
            return;
        }
        if (stack_.empty())
            stack_.push_back(State{});
        else
            stack_.push_back(stack_.back());
        // Not inherited: the flag tells that this very group named a bullet level.
        state().pnLevel = false;
        ignorable_ = false;
    }

    void closeGroup() {
        skip_ = 0;
        ignorable_ = false;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty())
            return;
        if (stack_.size() == 1) {
            done_ = true; // the document's own closing brace
            return;
        }
        // Copied before the pop, since the checks below need both the closed group and the parent
        // that is now on top.
        const State closed = stack_.back();
        stack_.pop_back();
        // Stores a font name that had no closing semicolon. After "Arial;" the name is already
        // stored and empty, so nothing happens here.
        if (closed.dest == Dest::FontTable && !fontName_.isEmpty())
            endFontEntry();
        // The bullet is set on the parent, because the \pn group describes the paragraph around
        // it. It then holds until \pard or \ls0 clears it or an enclosing group closes.
        if (closed.dest == Dest::Pn && closed.pnLevel && state().dest == Dest::Text)
            state().para.bullet = true;
    }

    bool skipping() const {
        return overflow_ > 0 || stack_.empty() || stack_.back().dest == Dest::Skip;
    }

    // Reads one control after its backslash: a word with an optional number, or a single symbol.
    // While skip_ is above zero, a word or a hex byte counts as one fallback character and has no
    // effect.
    void control() {
        const qsizetype n = in_.size();
        if (pos_ >= n)
            return;
        const QChar c = in_.at(pos_);
        if (isAsciiLetter(c)) {
            const qsizetype start = pos_;
            while (pos_ < n && pos_ - start < 32 && isAsciiLetter(in_.at(pos_)))
                ++pos_;
            const QString name = in_.sliced(start, pos_ - start).toString();
            bool hasParam = false;
            bool negative = false;
            long long param = 0;
            if (pos_ < n && in_.at(pos_) == u'-' && pos_ + 1 < n && in_.at(pos_ + 1).isDigit()) {
                negative = true;
                ++pos_;
            }
            int digits = 0;
            while (pos_ < n && in_.at(pos_).unicode() >= u'0' && in_.at(pos_).unicode() <= u'9') {
                // Further digits are consumed but no longer added, so the sum fits a long long
                // before it is clamped: eleven nines are read as 9999999999 and become 2147483647.
                if (digits++ < 10)
                    param = param * 10 + (in_.at(pos_).unicode() - u'0');
                hasParam = true;
                ++pos_;
            }
            // One space belongs to the control word as its delimiter; a second one is text.
            if (pos_ < n && in_.at(pos_) == u' ')
                ++pos_;
            param = std::clamp(negative ? -param : param, -2147483647LL, 2147483647LL);
            if (skip_ > 0) {
                --skip_;
                return;
            }
            controlWord(name, hasParam, static_cast<int>(param));
            return;
        }
        ++pos_;
        switch (c.unicode()) {
        case u'\'': {
            int byte = 0;
            for (int i = 0; i < 2; ++i) {
                const int digit = pos_ < n ? hexValue(in_.at(pos_)) : -1;
                // A malformed escape is dropped without consuming the offending character: in \'4g
                // the 4 is lost and the g is read as text.
                if (digit < 0)
                    return;
                byte = byte * 16 + digit;
                ++pos_;
            }
            if (skip_ > 0) {
                --skip_;
                return;
            }
            // Bytes below 0x20 other than the tab are discarded, but after the skip count above,
            // so that they still use up a fallback position.
            if (byte == 0x09)
                character(u'\t');
            else if (byte >= 0x20)
                character(fromWindows1252(byte));
            return;
        }
        case u'\\':
        case u'{':
        case u'}':
            character(c.unicode());
            return;
        case u'~':
            character(0x00A0);
            return;
        case u'_':
            character(0x2011);
            return;
        case u'*':
            // Only noted here; the next control word decides. A word that controlWord does not
            // know as a table or \pn then turns the whole group to Skip.
            ignorable_ = true;
            return;
        case u'\r':
        case u'\n':
            if (skip_ > 0) {
                --skip_;
                return;
            }
            // A backslash before a line break means the same as \par.
            if (!skipping() && state().dest == Dest::Text)
                endParagraph();
            return;
        default:
            if (skip_ > 0)
                --skip_;
            return; // \-, \|, \: and the like carry nothing we keep
        }
    }

    // Applies a control word to the top state. The order of the tests matters: binary data first,
    // then words that switch the destination, then the words that have a meaning within the
    // current destination.
    void controlWord(const QString& name, bool hasParam, int param) {
        if (overflow_ > 0 || stack_.empty())
            return;
        // Tested ahead of the Skip check, since the raw data of a skipped picture may hold braces
        // that would upset the group count. \bin5 moves five characters on, at most to the end of
        // the input.
        if (name == u"bin") {
            pos_ = std::min(in_.size(), pos_ + std::max(0, param));
            return;
        }
        State& s = state();
        if (s.dest == Dest::Skip)
            return;
        // Taken and cleared at once, so that \* affects the one word after it.
        const bool ignorable = std::exchange(ignorable_, false);

        // These three destinations are tested before the ignorable flag because they are
        // understood even behind \*; the writer itself writes its bullets as {\*\pn.
        if (name == u"fonttbl") {
            s.dest = Dest::FontTable;
            return;
        }
        if (name == u"colortbl") {
            s.dest = Dest::ColorTable;
            return;
        }
        if (name == u"pn") {
            s.dest = Dest::Pn;
            return;
        }
        if (ignorable || skippedDestinations().contains(name)) {
            s.dest = Dest::Skip;
            return;
        }
        // A switch without a number turns on: \b is bold, \b0 is not, and \b1 is bold again.
        const int on = hasParam ? param : 1;

        switch (s.dest) {
        case Dest::FontTable:
            if (name == u"f") {
                // A name still open when the next \f arrives is stored under the old number before
                // that number is replaced.
                if (!fontName_.isEmpty())
                    endFontEntry();
                fontNumber_ = param;
            } else if (name == u"u") {
                // RTF writes the code as a signed 16-bit number: -3 becomes 65533, which is
                // U+FFFD. skip_ is set after the call, as character() would otherwise swallow this
                // very character.
                character(static_cast<char16_t>(param < 0 ? param + 65536 : param));
                skip_ = s.uc;
            }
            return;
        case Dest::ColorTable:
            if (name == u"red" || name == u"green" || name == u"blue") {
                (name == u"red"     ? red_
                 : name == u"green" ? green_
                                    : blue_) = std::clamp(param, 0, 255);
                colorSet_ = true;
            }
            return;
        case Dest::Pn:
            if (name == u"pnlvlblt" || name == u"pnlvlbody")
                s.pnLevel = true;
            else if (name == u"pntxtb" || name == u"pntxta")
                s.dest = Dest::Skip;
            return;
        case Dest::Skip:
            return;
        case Dest::Text:
            break;
        }

        CharState& ch = s.chars;
        ParaState& pa = s.para;
        // A page, section or table row end is kept just as the end of a paragraph, and a cell end
        // as a tab.
        if (name == u"par" || name == u"sect" || name == u"page" || name == u"row") {
            endParagraph();
        } else if (name == u"line") {
            character(0x2028);
        } else if (name == u"tab" || name == u"cell") {
            character(u'\t');
        } else if (name == u"u") {
            character(static_cast<char16_t>(param < 0 ? param + 65536 : param));
            skip_ = s.uc;
        } else if (name == u"uc") {
            s.uc = std::clamp(param, 0, 10);
        } else if (name == u"plain") {
            // The defaults stand for font -1 and size -1, which familyOf and charFormat resolve to
            // the \deff font and 12 points.
            ch = CharState{};
        } else if (name == u"pard") {
            // Also ends the bullet, so a list lasts over several \par until the next \pard.
            pa = ParaState{};
        } else if (name == u"f") {
            ch.font = param;
        } else if (name == u"fs") {
            ch.halfPoints = std::clamp(hasParam ? param : 24, 2, kMaxHalfPoints);
        } else if (name == u"b") {
            ch.bold = on != 0;
        } else if (name == u"i") {
            ch.italic = on != 0;
        } else if (name == u"ul" || name == u"uld" || name == u"uldb" || name == u"ulw" ||
                   name == u"uldash" || name == u"uldashd" || name == u"uldashdd" ||
                   name == u"ulth" || name == u"ulwave" || name == u"ulhwave" ||
                   name == u"ululdbwave") {
            ch.underline = on != 0;
        } else if (name == u"ulnone") {
            ch.underline = false;
        } else if (name == u"strike" || name == u"striked") {
            ch.strike = on != 0;
        } else if (name == u"cf") {
            ch.color = std::max(0, param);
        } else if (name == u"up") {
            ch.offset = std::clamp(hasParam ? param : 6, 0, kMaxHalfPoints);
        } else if (name == u"dn") {
            ch.offset = -std::clamp(hasParam ? param : 6, 0, kMaxHalfPoints);
        } else if (name == u"super") {
            ch.vAlign = 1;
        } else if (name == u"sub") {
            ch.vAlign = 2;
        } else if (name == u"nosupersub") {
            ch.vAlign = 0;
        } else if (name == u"ql") {
            pa.align = Align::Left;
        } else if (name == u"qr") {
            pa.align = Align::Right;
        } else if (name == u"qc") {
            pa.align = Align::Centre;
        } else if (name == u"qj") {
            pa.align = Align::Justify;
        } else if (name == u"li") {
            pa.left = std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips);
        } else if (name == u"ri") {
            pa.right = std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips);
        } else if (name == u"fi") {
            pa.first = std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips);
        } else if (name == u"ls") {
            pa.bullet = param > 0;
        } else if (name == u"deff") {
            defaultFont_ = param;
        } else if (name == u"emdash") {
            character(0x2014);
        } else if (name == u"endash") {
            character(0x2013);
        } else if (name == u"bullet") {
            character(0x2022);
        } else if (name == u"lquote") {
            character(0x2018);
        } else if (name == u"rquote") {
            character(0x2019);
        } else if (name == u"ldblquote") {
            character(0x201C);
        } else if (name == u"rdblquote") {
            character(0x201D);
        } else if (name == u"emspace") {
            character(0x2003);
        } else if (name == u"enspace") {
            character(0x2002);
        }
        // Every other word (\lang, \ltrch, \sb, \nowidctlpar, ...) is left aside.
    }

    // Groups whose content must not reach the body text. \pntext and \listtext hold the bullet as
    // plain characters, which would stand next to the one the list draws; \falt and \panose would
    // run into a font name.
    static const QSet<QString>& skippedDestinations() {
        static const QSet<QString> names = {
            QStringLiteral("stylesheet"), QStringLiteral("info"),
            QStringLiteral("pict"),       QStringLiteral("object"),
            QStringLiteral("header"),     QStringLiteral("headerl"),
            QStringLiteral("headerr"),    QStringLiteral("headerf"),
            QStringLiteral("footer"),     QStringLiteral("footerl"),
            QStringLiteral("footerr"),    QStringLiteral("footerf"),
            QStringLiteral("footnote"),   QStringLiteral("annotation"),
            QStringLiteral("pntext"),     QStringLiteral("pntxta"),
            QStringLiteral("pntxtb"),     QStringLiteral("listtext"),
            QStringLiteral("fldinst"),    QStringLiteral("xe"),
            QStringLiteral("tc"),         QStringLiteral("txe"),
            QStringLiteral("rxe"),        QStringLiteral("bkmkstart"),
            QStringLiteral("bkmkend"),    QStringLiteral("atnid"),
            QStringLiteral("atnauthor"),  QStringLiteral("nonshppict"),
            QStringLiteral("shpinst"),    QStringLiteral("template"),
            QStringLiteral("author"),     QStringLiteral("operator"),
            QStringLiteral("title"),      QStringLiteral("subject"),
            QStringLiteral("keywords"),   QStringLiteral("comment"),
            QStringLiteral("doccomm"),    QStringLiteral("company"),
            QStringLiteral("creatim"),    QStringLiteral("revtim"),
            QStringLiteral("printim"),    QStringLiteral("buptim"),
            QStringLiteral("falt"),       QStringLiteral("panose"),
            QStringLiteral("objdata"),    QStringLiteral("listtable"),
            QStringLiteral("revtbl"),     QStringLiteral("rsidtbl"),
            QStringLiteral("generator"),  QStringLiteral("listoverridetable"),
            QStringLiteral("filetbl"),    QStringLiteral("userprops"),
        };
        return names;
    }

    // Sends one UTF-16 unit to the current destination. Pending fallback is counted off first,
    // even within skipped groups.
    void character(char16_t c) {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if (skipping())
            return;
        switch (state().dest) {
        case Dest::Text:
            if (unwritableInText(c))
                return;
            // A run grows as long as the character state stays equal, so formatting that is
            // switched on and off again with no text between starts no new run.
            if (runs_.empty() || runs_.back().chars != state().chars)
                runs_.push_back(Run{QString(), state().chars});
            runs_.back().text += QChar(c);
            return;
        case Dest::FontTable:
            if (c == u';')
                endFontEntry();
            else if (!unwritableInFontName(c))
                fontName_ += QChar(c);
            return;
        case Dest::ColorTable:
            if (c == u';') {
                // The semicolon completes an entry. One without components becomes an invalid
                // QColor, the automatic colour: ";\red255\green0\blue0;" gives an invalid entry 0
                // and red as entry 1.
                colors_.append(colorSet_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colorSet_ = false;
            }
            return;
        case Dest::Skip:
        case Dest::Pn:
            return;
        }
    }

    void endFontEntry() {
        fonts_.insert(fontNumber_, fontName_.trimmed());
        fontName_.clear();
    }

    // A negative number asks for the default font. An unknown number or an empty name falls back
    // to the default font too, and then to the family of the document.
    QString familyOf(int font) const {
        QString family = fonts_.value(font < 0 ? defaultFont_ : font);
        if (family.isEmpty())
            family = fonts_.value(defaultFont_);
        return family.isEmpty() ? fallbackFamily_ : family;
    }

    // Remembers the last result, as neighbouring runs and paragraph marks often share a state.
    QTextCharFormat charFormat(const CharState& s) {
        if (haveLastFormat_ && s == lastState_)
            return lastFormat_;
        QTextCharFormat f;
        f.setFontFamilies({familyOf(s.font)});
        const int halfPoints = s.halfPoints < 0 ? 24 : s.halfPoints;
        f.setFontPointSize(halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontStrikeOut(s.strike);
        // Colour 0, a number past the table and an invalid entry leave the foreground unset, so
        // the text keeps the automatic colour.
        if (s.color > 0 && s.color < colors_.size() && colors_.at(s.color).isValid())
            f.setForeground(colors_.at(s.color));
        // Half points to twips: 6 becomes 60.
        if (s.offset != 0)
            setCharOffset(f, s.offset * 10, halfPoints / 2.0);
        if (s.vAlign == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (s.vAlign == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        lastState_ = s;
        lastFormat_ = f;
        haveLastFormat_ = true;
        return f;
    }

    // Values equal to the default stay unset. Twips turn into document units, so \li720 gives a
    // margin of 48.
    static QTextBlockFormat blockFormat(const ParaState& p) {
        QTextBlockFormat f;
        if (p.align == Align::Centre)
            f.setAlignment(Qt::AlignHCenter);
        else if (p.align == Align::Right)
            f.setAlignment(Qt::AlignRight);
        else if (p.align == Align::Justify)
            f.setAlignment(Qt::AlignJustify);
        if (p.left != 0)
            f.setLeftMargin(twipsToUnits(p.left));
        if (p.right != 0)
            f.setRightMargin(twipsToUnits(p.right));
        if (p.first != 0)
            f.setTextIndent(twipsToUnits(p.first));
        return f;
    }

    // Writes the pending runs as one paragraph, with the paragraph state in force at the mark, not
    // at the start of the text. Blocks are made at the mark, so the final \par of a document
    // leaves no empty paragraph behind.
    void endParagraph() {
        const State& s = state();
        const QTextBlockFormat bf = blockFormat(s.para);
        const QTextCharFormat cf = charFormat(s.chars);
        // An empty QTextDocument already has one block. The first paragraph takes it over;
        // inserting there would leave a blank line on top.
        if (blocks_ == 0) {
            cursor_.setBlockFormat(bf);
            cursor_.setBlockCharFormat(cf);
        } else {
            cursor_.insertBlock(bf, cf);
        }
        for (const Run& run : runs_)
            cursor_.insertText(run.text, charFormat(run.chars));
        runs_.clear();
        ++blocks_;

        // Qt marks every block of a list changed whenever one joins it, so
        // one long list costs the square of its length to build. A run of
        // bullets is therefore split into lists of a bounded length: bullets
        // are not numbered, so the split shows nowhere and is not written.
        if (!s.para.bullet) {
            list_ = nullptr;
        } else if (list_ && listBlocks_ < kBlocksPerList) {
            // A full list is followed by a new one: 250 bullets in a row give lists of 100, 100
            // and 50 blocks.
            list_->add(cursor_.block());
            ++listBlocks_;
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            // The indent of a bullet is already in its left margin. Qt's default list indent of 1
            // would be added to \li by the writer, and the text would move right with each reading
            // and writing.
            lf.setIndent(0);
            list_ = cursor_.createList(lf);
            listBlocks_ = 1;
        }
    }

    void finish() {
        if (stack_.empty())
            return;
        // Whatever is still in runs_ came after the last paragraph mark.
        const bool text = std::any_of(runs_.cbegin(), runs_.cend(),
                                      [](const Run& r) { return !r.text.isEmpty(); });
        if (text) {
            // Forgive text after the last paragraph mark and a missing brace.
            while (stack_.size() > 1 && state().dest != Dest::Text)
                stack_.pop_back();
            if (state().dest == Dest::Text)
                endParagraph();
        }
        // No paragraph was written, so the one empty block takes the character format of the
        // outermost group and keeps its font and size.
        if (blocks_ == 0)
            cursor_.setBlockCharFormat(charFormat(stack_.front().chars));
    }

    static bool isAsciiLetter(QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    }
    static int hexValue(QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    }

    // A view, not a copy: the text must outlive the Reader.
    QStringView in_;
    qsizetype pos_ = 0;
    bool done_ = false;
    QTextCursor cursor_;
    const QString fallbackFamily_;

    // Empty until the first opening brace. The bottom entry stays after the final closing brace,
    // because finish() still needs it.
    std::vector<State> stack_;
    // Number of open groups beyond kMaxDepth that have no entry in stack_.
    std::size_t overflow_ = 0;
    bool ignorable_ = false;
    int skip_ = 0;

    QHash<int, QString> fonts_;
    int defaultFont_ = 0;
    int fontNumber_ = 0;
    QString fontName_;
    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    std::vector<Run> runs_;
    int blocks_ = 0;
    // The list that the next bullet may join, owned by the document; null after a paragraph
    // without a bullet.
    QTextList* list_ = nullptr;
    int listBlocks_ = 0;

    CharState lastState_;
    QTextCharFormat lastFormat_;
    bool haveLastFormat_ = false;
};

} // namespace

// The check comes before clear(), so a text that is no RTF leaves the document as it was. Undo is
// off while the content is rebuilt, and as Qt empties the undo stack when it is turned off, the
// old content cannot be brought back by undo.
bool readRtf(const QString& rtf, QTextDocument& into) {
    if (!isRtf(rtf))
        return false;
    const bool undo = into.isUndoRedoEnabled();
    into.setUndoRedoEnabled(false);
    into.clear();
    Reader(rtf, into).read();
    into.setUndoRedoEnabled(undo);
    return true;
}

} // namespace platform
