#pragma once

// What the RTF writer and reader share; not for use outside them.

#include <QtGlobal>

namespace platform::rtfdetail {

enum class Align { Left, Right, Centre, Justify };

// The character formatting RTF can say, as the writer resolves it and the
// reader collects it. Sizes are in half points, the raise in half points.
struct CharState {
    int font = -1;
    int halfPoints = -1;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int offset = 0;
    int vAlign = 0; // 0 normal, 1 superscript, 2 subscript
    bool operator==(const CharState&) const = default;
};

// Paragraph formatting; indents in twips.
struct ParaState {
    Align align = Align::Left;
    int left = 0;
    int right = 0;
    int first = 0;
    bool bullet = false;
    bool operator==(const ParaState&) const = default;
};

constexpr int kMaxIndentTwips = 31680; // 22 inches, the widest page RTF knows
constexpr int kMaxHalfPoints = 3276;   // 1638 points, the rich edit limit

// Characters that have no place in a paragraph's text: control characters
// other than the tab, object and frame marks, and the paragraph separator
// (a paragraph ends with \par). The writer leaves them out and the reader
// drops them, so that reading and writing again changes nothing.
constexpr bool unwritableInText(char16_t c) {
    return (c < 0x20 && c != u'\t') || c == 0x7F || c == 0x2029 || c == 0xFFFC || c == 0xFDD0 ||
           c == 0xFDD1;
}
// A font name also has no tab or line break: those are control words, which
// the font table does not read.
constexpr bool unwritableInFontName(char16_t c) {
    return unwritableInText(c) || c == u'\t' || c == 0x2028;
}

// Windows-1252 byte for a character, or -1 when the code page lacks it.
int windows1252Byte(char16_t c);
char16_t fromWindows1252(int byte);

} // namespace platform::rtfdetail
