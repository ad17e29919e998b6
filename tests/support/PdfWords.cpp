/*
 * Runs the pdftotext program on a PDF and turns its output into values a test can compare.
 * pdfWords picks the bounding-box form apart with one regular expression, while pdfLayoutText
 * returns the laid-out text as it came. Both go through one helper that yields an empty string
 * when the program does not finish, so such a run looks like a PDF without words.
 */
#include "PdfWords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace testsupport {

namespace {

QString pdftotext(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), arguments);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

std::vector<PdfWord> pdfWords(const QString& path) {
    const QString html = pdftotext({QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Matches come in document order, so the number of page tags seen so far is the page of
        // the words that follow.
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // The ampersand goes last: "&amp;lt;" must end as the text "&lt;", and done first it would
        // turn into "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(), page});
    }
    return words;
}

// The result points into `words`, so it lasts only as long as that vector stays unchanged.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

QString pdfLayoutText(const QString& path) {
    return pdftotext({QStringLiteral("-layout"), path, QStringLiteral("-")});
}

} // namespace testsupport
