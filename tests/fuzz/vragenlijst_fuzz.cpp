// The stored question list over any text: a damaged or foreign `vragenlijst`
// must load as consistent sheets and tabs (each tab one sheet), never crash,
// hang or grow without bound; what loads stores and loads again the same,
// the lines it could not read included.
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
    // Lines that could not be read are stored as they were, and are the
    // only ones that cannot be read the second time.
    const QString stored = tender::storeQuestionList(list);
    tender::QuestionList again;
    if (tender::loadQuestionList(again, stored) != list.unreadLines.size() ||
        tender::storeQuestionList(again) != stored)
        std::abort();
    return 0;
}
