// The rich-text storage codec over any text: stored texts come from template
// files and database rows. Besides never failing, the escapes must hold:
// a stored text has no backslash and no carriage return, and a text without
// the escape characters themselves comes back as it went in.
#include "core/RichTextCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what, const QString& text) {
    if (ok)
        return;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(text));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString stored = core::rtf_naar_regel(text);
    check(!stored.contains(u'\\') && !stored.contains(u'\r'), "short form keeps an escape", text);
    (void)core::regel_naar_rtf(text);
    (void)core::tekst_naar_rtf(text);
    if (!text.startsWith(QLatin1String("f1`")))
        check(core::regel_naar_rtf(text) == text, "plain text changed", text);

    const QString full = core::fullFormEncode(text);
    check(!full.contains(u'\\') && !full.contains(u'\r') && !full.contains(u'\n'),
          "full form keeps a line break", text);
    (void)core::fullFormDecode(text);

    const bool plain = !text.contains(u'`') && !text.contains(QLatin1String("!1"));
    if (plain)
        check(core::fullFormDecode(full) == text, "full form round trip", text);
    if (plain && !text.contains(u'\r')) {
        // An editor document: cut and restored, it ends with "\par }".
        const QString document = QStringLiteral("{\\rt") + text + QStringLiteral("\\par\\pard }");
        check(core::tekst_naar_rtf(core::rtf_naar_regel(document)) ==
                  QStringLiteral("{\\rt") + text + QStringLiteral("\\par }"),
              "short form round trip", text);
    }
    return 0;
}
