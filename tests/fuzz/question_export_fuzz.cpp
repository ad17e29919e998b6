// The question list's Word export over any stored list: whatever a damaged
// `vragenlijst` loads as (odd sheet names, control characters, broken RTF in
// the questions), the print model holds its heading and one title per sheet
// with a checked question, and the Word document's main part is well-formed
// XML with one table row per model row below the heading.
#include "tender/questions/QuestionExport.h"
#include "tender/questions/QuestionList.h"

#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tender::QuestionList list;
    tender::loadQuestionList(list, text);
    const tender::QuestionHeading heading{text.left(40), text.mid(40, 40), QStringLiteral("1-1")};
    const tender::QuestionPrintModel model = tender::printgrid_initieren(list, heading);
    if (model.rows.size() < 4)
        std::abort();
    const QByteArray xml = tender::questionDocx(model, heading).documentXml();
    QXmlStreamReader reader(xml);
    int rows = 0;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"tr")
            ++rows;
    if (reader.hasError() || rows != static_cast<int>(model.rows.size()) - 3)
        std::abort();
    return 0;
}
