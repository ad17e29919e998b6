// The year overview over any stored tender results: a damaged `uitslag` must
// give some overview, never a crash or a hang.
#include "tender/year/YearOverview.h"

#include <QString>
#include <QStringList>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Projects are parted by a form feed; each project's first line gives its
    // year, building type and tender type, parted by "|"; the rest is its
    // stored result.
    std::vector<tender::year::YearProject> projects;
    for (const QString& part : text.split(u'\f')) {
        tender::year::YearProject p;
        const qsizetype nl = part.indexOf(u'\n');
        const QStringList head = (nl < 0 ? part : part.left(nl)).split(u'|');
        const int year = head.value(0).toInt();
        if (year > 0 && year < 10000)
            p.tenderDate = QDate(year, 6, 1);
        p.buildingType = head.value(1);
        p.tenderType = head.value(2);
        p.name = head.value(3);
        p.result = nl < 0 ? QString() : part.mid(nl + 1);
        (void)tender::year::parseTenderResult(p.result).hasBids();
        projects.push_back(p);
    }
    tender::year::YearOverview overview(2026);
    overview.build(projects);
    return 0;
}
