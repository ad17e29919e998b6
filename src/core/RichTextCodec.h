#pragma once

#include <QString>

namespace core {

// How formatted texts are kept in template files, text columns and grid cells:
// as RTF with a small fixed escaping, so that the stored value holds no
// backslash and no carriage return. The backtick stands for the backslash and
// "!13" for a carriage return.
//
// The short form drops the first four characters of the editor's RTF
// ("{\rt") and its last eleven (the document's closing characters, see
// platform::kRtfDocumentTail); a stored RTF text therefore starts with "f1`".
// The restore puts "{\rt" in front and "\par }" behind. Existing files and
// rows were written with exactly these steps, so they must not change.

// Editor RTF to stored text (short form). Empty gives empty.
QString rtf_naar_regel(const QString& editorText);

// Stored or plain text to what the editor is given: a text that starts with
// "f1`" is restored, any other (plain text, a whole RTF document) is passed
// through unchanged.
QString regel_naar_rtf(const QString& text);

// Stored text to editor RTF, always restored (also an empty text).
QString tekst_naar_rtf(const QString& stored);

// The full form of the question list: the whole editor text, nothing cut, on
// one line, with carriage return as "!13", line feed as "!10" and backslash
// as a backtick.
QString fullFormEncode(const QString& editorText);
QString fullFormDecode(const QString& stored);

} // namespace core
