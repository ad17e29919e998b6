// The company's days off and a project's day lists over any text: a damaged
// `vakantiedagen`, `weekends` or `geen_werkdagen` must read as something and
// never crash or hang, also when its dates span many years.
#include "tender/planning/PlanningSettings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto periods = tender::parseVakantiedagen(text);
    (void)tender::daysOffBetween(QDate(2026, 1, 1), QDate(2026, 12, 31), periods);
    const auto again = tender::parseVakantiedagen(tender::serialiseVakantiedagen(periods));
    if (text.contains(u'@') == false && !periods.empty() && periods.front().jaar.size() > 0)
        std::abort(); // a line without "@" has no field
    (void)again;
    const auto days = tender::parseDayList(text);
    if (tender::parseDayList(tender::serialiseDayList(days)) != days)
        std::abort();
    return 0;
}
