// Writing and reading RTF for documents of 1 to 50 pages of formatted text;
// the reported complexity shows whether the cost grows linearly with the
// length. Also the mail HTML of the same documents, and reading one long
// bulleted list (5,000 and 20,000 items), where the cost once grew with the
// square of the list's length.
#include "platform/RichTextHtml.h"
#include "platform/Rtf.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// About one A4 page: 40 paragraphs of mixed formatting, some bullets,
// accented characters and a centred heading.
std::unique_ptr<QTextDocument> makeDocument(int pages) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor c(doc.get());
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat coloured;
    coloured.setForeground(QColor(0, 0, 160));
    coloured.setFontItalic(true);
    QTextCharFormat heading;
    heading.setFontPointSize(16);
    heading.setFontWeight(QFont::Bold);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat item;
    item.setLeftMargin(platform::pointsToUnits(10));
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(0);
    bool first = true;
    for (int page = 0; page < pages; ++page) {
        for (int line = 0; line < 40; ++line) {
            const bool isHeading = line == 0;
            const bool isItem = line % 10 >= 6 && line % 10 <= 8;
            const QTextBlockFormat bf = isHeading ? centre : isItem ? item : QTextBlockFormat();
            if (first)
                c.setBlockFormat(bf);
            else
                c.insertBlock(bf, plain);
            first = false;
            if (isItem && line % 10 == 6)
                c.createList(bullets);
            else if (isItem)
                c.block().previous().textList()->add(c.block());
            if (isHeading) {
                c.insertText(QStringLiteral("Hoofdstuk %1: aanvraag van de offerte").arg(page + 1),
                             heading);
                continue;
            }
            c.insertText(
                QStringLiteral("Regel %1 van pagina %2 met gewone tekst, ").arg(line).arg(page),
                plain);
            c.insertText(QStringLiteral("vetgedrukt"), bold);
            c.insertText(QStringLiteral(" en een café à € 1.234,50 "), plain);
            c.insertText(QStringLiteral("in blauw schuin"), coloured);
            c.insertText(QStringLiteral(" tot het einde van de regel.\tKlaar."), plain);
        }
    }
    return doc;
}

void BM_WriteRtf(benchmark::State& state) {
    const auto doc = makeDocument(static_cast<int>(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QString rtf = platform::writeRtf(*doc);
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.SetComplexityN(state.range(0));
    state.counters["rtf_chars"] = static_cast<double>(bytes);
}

void BM_ReadRtf(benchmark::State& state) {
    const QString rtf = platform::writeRtf(*makeDocument(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        QTextDocument doc;
        platform::readRtf(rtf, doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_MailHtml(benchmark::State& state) {
    const auto doc = makeDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QString html = platform::richTextToHtml(*doc);
        benchmark::DoNotOptimize(html.constData());
    }
    state.SetComplexityN(state.range(0));
}

// One bulleted list of `items` short paragraphs, written as the editor
// writes it (built as text: a document of that many bullets takes as long
// to build through QTextList as the reading once did).
QString bulletedList(int items) {
    QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1043{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}}\\viewkind4\\uc1\\pard{\\pntext\\f1\\'b7\\tab}"
        "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\li200\\f0\\fs20 ");
    for (int i = 0; i < items; ++i) {
        if (i > 0)
            rtf += QStringLiteral("\\par{\\pntext\\f1\\'b7\\tab}");
        rtf += QStringLiteral("punt %1").arg(i);
    }
    rtf += QLatin1String(platform::kRtfDocumentTail);
    return rtf;
}

void BM_ReadBullets(benchmark::State& state) {
    const QString rtf = bulletedList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        platform::readRtf(rtf, doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetComplexityN(state.range(0));
    state.counters["rtf_chars"] = static_cast<double>(rtf.size());
}

} // namespace

// Every measurement runs over the same document lengths, in pages.
void pageCounts(benchmark::internal::Benchmark* b) {
    for (int pages : {1, 5, 10, 25, 50})
        b->Arg(pages);
    b->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WriteRtf)->Apply(pageCounts);
BENCHMARK(BM_ReadRtf)->Apply(pageCounts);
BENCHMARK(BM_MailHtml)->Apply(pageCounts);
BENCHMARK(BM_ReadBullets)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
