/*
 * Holds the helpers that the RTF reader and writer share: unit conversion, the raise of text, the
 * filling in of open character formatting, and the Windows-1252 mapping in both directions. The
 * raise is kept twice in a format, as exact twips in a private property and as a percentage that
 * Qt draws; charOffset reads back the twips, so no rounding comes in through the percentage. The
 * two Windows-1252 functions build their tables on first use from decodeWindows1252.
 */
#include "platform/Rtf.h"

#include "platform/RtfState.h"
#include "platform/TextCodec.h"

#include <QHash>
#include <QTextFormat>
#include <cmath>

namespace platform {

int unitsToTwips(double units) {
    return static_cast<int>(std::lround(units * kTwipsPerUnit));
}

void setCharOffset(QTextCharFormat& format, int twips, double pointSize) {
    // Zero is set, not cleared, so that merging the format into a selection
    // takes an earlier raise away.
    format.setProperty(RtfOffsetProperty, twips);
    const double points = pointSize > 0 ? pointSize : 12.0;
    // Qt takes the offset as a percentage of the font size, so 60 twips are 3 points, which at 12
    // points gives 25.
    format.setBaselineOffset(twips == 0 ? 0.0 : twips / 20.0 / points * 100.0);
}

int charOffset(const QTextCharFormat& format) {
    return format.intProperty(RtfOffsetProperty);
}

ResolvedCharFormat resolveCharFormat(const QTextCharFormat& f, const QFont& font) {
    ResolvedCharFormat r;
    r.family = f.property(QTextFormat::FontFamilies).toStringList().value(0);
    if (r.family.isEmpty())
        r.family = f.property(QTextFormat::FontFamily).toString();
    if (r.family.isEmpty())
        r.family = font.families().value(0, font.family());
    if (r.family.isEmpty())
        r.family = QStringLiteral("Arial");

    // A size set on the format wins over the document font. Pixels count as 1/96 inch, so 16
    // pixels become 12 points.
    if (f.hasProperty(QTextFormat::FontPointSize))
        r.points = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize))
        r.points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    else if (font.pointSizeF() > 0)
        r.points = font.pointSizeF();
    else if (font.pixelSize() > 0)
        r.points = font.pixelSize() * 0.75;
    if (r.points <= 0)
        r.points = 12;

    r.bold =
        f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : font.bold();
    r.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : font.italic();
    r.underline =
        f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
            ? f.fontUnderline()
            : font.underline();
    r.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : font.strikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        r.color = f.foreground().color();
    r.offsetTwips = charOffset(f);
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        r.verticalAlignment = 1;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        r.verticalAlignment = 2;
    return r;
}

bool isRtf(QStringView text) {
    return text.startsWith(u"{\\rtf");
}

namespace rtfdetail {

int windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // Inverts the decoder for the bytes 0x80 to 0x9F, where byte and character code differ;
    // outside that range the code is the byte itself.
    static const QHash<char16_t, int> high = [] {
        QHash<char16_t, int> map;
        for (int b = 0x80; b <= 0x9F; ++b) {
            const QString s = decodeWindows1252(QByteArray(1, static_cast<char>(b)));
            map.insert(s.at(0).unicode(), b);
        }
        return map;
    }();
    return high.value(c, -1);
}

char16_t fromWindows1252(int byte) {
    static const QString table = [] {
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        return decodeWindows1252(all);
    }();
    // The mask keeps the index within 0 to 255, which relies on the decoder giving one character
    // per byte.
    return table.at(byte & 0xFF).unicode();
}

} // namespace rtfdetail

} // namespace platform
