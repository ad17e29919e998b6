// A request text over any bytes: a template file or a stored row text read
// as the send reads it must become a document without crash or hang, and a
// project value of any content placed in a placeholder must come back as
// exactly that text, never as RTF of its own.
#include "core/RichTextCodec.h"
#include "platform/Rtf.h"
#include "platform/TextCodec.h"
#include "requests/RequestText.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

namespace {

// What the document shows of a value: line ends as paragraph breaks, other
// control characters dropped, a no-break space as a space.
QString shown(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n')
            continue;
        if (c == u'\r' || c == u'\n')
            out += u'\n';
        else if (c.unicode() == 0xa0) // the document's plain text gives a no-break space as a space
            out += u' ';
        else if (c == u'\t' || c.unicode() >= 0x20)
            out += c;
    }
    return out;
}

bool plainBmp(const QString& value) {
    for (const QChar c : value)
        if (c.isSurrogate() || c.unicode() == 0xfffe || c.unicode() == 0xffff ||
            c.unicode() == 0x2028 || c.unicode() == 0x2029 || c.unicode() == 0xfeff ||
            c.category() == QChar::Other_Format || c.category() == QChar::Other_NotAssigned ||
            c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "request_text_fuzz";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = platform::decodeTextFile(bytes);

    // The text as a template: read, filled and read again.
    QTextDocument document;
    const QString editorText = core::regel_naar_rtf(text);
    if (!platform::readRtf(editorText, document))
        document.setPlainText(editorText);
    const QHash<QString, QString> values = {{QStringLiteral("project_naam"), text}};
    const QString filled = requests::RequestText::fillRtf(platform::writeRtf(document), values,
                                                          requests::RequestText::rtfEscape(text));
    QTextDocument again;
    (void)platform::readRtf(filled, again);
    (void)requests::RequestText::fillPlain(text, values, text);

    // The text as a value.
    QTextDocument frame;
    frame.setPlainText(QStringLiteral("A[project_naam]B"));
    const QString placed =
        requests::RequestText::fillRtf(platform::writeRtf(frame), values, QString());
    QTextDocument result;
    if (!platform::readRtf(placed, result))
        std::abort();
    if (plainBmp(text)) {
        const QString expected =
            QStringLiteral("A") +
            (shown(text).isEmpty() ? QStringLiteral("onbekend") : shown(text)) +
            QStringLiteral("B");
        if (result.toPlainText() != expected && !text.isEmpty())
            std::abort();
    }
    return 0;
}
