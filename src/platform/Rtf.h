#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>
#include <QTextFormat>
#include <optional>

class QTextCharFormat;
class QTextDocument;

namespace platform {

// Rich text as RTF, for the documents the rich-text editor produces: font and
// colour tables, face and size, bold, italic, underline, strike-out, colour,
// raised and lowered text, paragraph alignment, left, right and first-line
// indents, bullets, line and paragraph breaks, tabs and every character.
//
// Lengths in a QTextDocument (margins, indents) are in document units of
// 1/96 inch, as Qt's own HTML import uses them; RTF counts in twips.

// Raise (positive) or drop (negative) of a run of text in twips, the RTF
// offset of \up and \dn. Qt has no such property of its own: the value is
// kept here, and shown through the baseline offset (setCharOffset).
inline constexpr int RtfOffsetProperty = QTextFormat::UserProperty + 0x52;

inline constexpr double kTwipsPerUnit = 15.0;
inline double twipsToUnits(int twips) {
    return twips / kTwipsPerUnit;
}
int unitsToTwips(double units);
inline double pointsToUnits(double points) {
    return points * 20.0 / kTwipsPerUnit;
}
inline double unitsToPoints(double units) {
    return units * kTwipsPerUnit / 20.0;
}

// Sets the raise of text in twips (0 clears it), with a baseline offset that
// shows it at the format's size.
void setCharOffset(QTextCharFormat& format, int twips, double pointSize);
int charOffset(const QTextCharFormat& format);

// A character format with everything it leaves open taken from the
// document's default font, as it is shown and as it is written.
struct ResolvedCharFormat {
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<QColor> color; // none: the automatic text colour
    int offsetTwips = 0;
    int verticalAlignment = 0; // 0 normal, 1 superscript, 2 subscript
};
ResolvedCharFormat resolveCharFormat(const QTextCharFormat& format, const QFont& documentFont);

// The characters every RTF document written here ends with. The final
// paragraph mark belongs to them, so that cutting them off and closing the
// document again with "\par }" gives the same document.
inline constexpr char kRtfDocumentTail[] = "\\par\\pard }";
static_assert(sizeof(kRtfDocumentTail) - 1 == 11);

// True for a text that opens as an RTF document ("{\rtf").
bool isRtf(QStringView text);

// The document as RTF in the form a Windows rich edit control writes
// ("{\rtf1\ansi\ansicpg1252\deff0..."). The result is plain ASCII on one line:
// no carriage return or line feed, and the characters "`" and "!" of the text
// written as \'60 and \'21, so that the storage escapes cannot touch it.
QString writeRtf(const QTextDocument& document);

// Replaces the content of `into` by the RTF document. Unknown control words
// and ignorable groups are skipped, a missing closing brace is forgiven.
// Returns false, leaving `into` untouched, when the text is no RTF document.
bool readRtf(const QString& rtf, QTextDocument& into);

} // namespace platform
