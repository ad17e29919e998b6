/*
 * Turns the editor's RTF into one-line stored text and back, in a cut short form and an uncut full
 * form. Each decoder undoes the replacements of its encoder, so a change to one side needs the
 * other.
 */
#include "core/RichTextCodec.h"

namespace core {

namespace {

constexpr qsizetype kCutFront = 4; // "{\rt"
constexpr qsizetype kCutBack = 11; // the closing characters of the editor's document

QString restore(const QString& stored) {
    QString text = QStringLiteral("{\\rt") + stored + QStringLiteral("\\par }");
    text.replace(QLatin1String("!13"), QLatin1String("\r"));
    // Example: "f1`b x" becomes "{\rtf1\b x\par }".
    text.replace(u'`', u'\\');
    return text;
}

} // namespace

QString rtf_naar_regel(const QString& editorText) {
    if (editorText.isEmpty())
        return {};
    QString text = editorText.mid(kCutFront);
    text.replace(QLatin1String("\r"), QLatin1String("!13"));
    text.replace(u'\\', u'`');
    // Cut after the escaping, so the eleven are counted in escaped characters: a carriage return
    // among them counts as three. A shorter remainder stays whole.
    if (text.size() >= kCutBack)
        text.chop(kCutBack);
    return text;
}

QString regel_naar_rtf(const QString& text) {
    if (!text.startsWith(QLatin1String("f1`")))
        return text;
    return restore(text);
}

QString tekst_naar_rtf(const QString& stored) {
    return restore(stored);
}

QString fullFormEncode(const QString& editorText) {
    QString text = editorText;
    text.replace(QLatin1String("\r"), QLatin1String("!13"));
    text.replace(QLatin1String("\n"), QLatin1String("!10"));
    text.replace(u'\\', u'`');
    return text;
}

QString fullFormDecode(const QString& stored) {
    QString text = stored;
    text.replace(QLatin1String("!13"), QLatin1String("\r"));
    text.replace(QLatin1String("!10"), QLatin1String("\n"));
    text.replace(u'`', u'\\');
    return text;
}

} // namespace core
