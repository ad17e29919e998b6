// The stored question list over any text: a damaged or foreign `vragenlijst`
// must load as consistent sheets and tabs (each tab one sheet), never crash,
// hang or grow without bound; what loads stores and loads again the same.
#include "tender/questions/QuestionList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tender::QuestionList list;
    tender::loadQuestionList(list, text);
    if (list.tabs().size() != list.sheetCount())
        std::abort();
    for (int i = 0; i < list.sheetCount(); ++i)
        if (list.tabs().count(list.sheetName(i)) != 1)
            std::abort();
    const QString stored = tender::storeQuestionList(list);
    tender::QuestionList again;
    if (tender::loadQuestionList(again, stored) != 0 || tender::storeQuestionList(again) != stored)
        std::abort();
    return 0;
}
