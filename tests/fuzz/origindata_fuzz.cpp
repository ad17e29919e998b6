// The stored data of priced lines read back from a comparison row: the
// take-over data of a table price, the labour data with its kept view of the
// norms list, and that view given back to the list. Whatever a damaged row
// holds, reading must end without a crash, keep the percentage within its
// range, write fields that read back to themselves and give a view text that
// reads back to itself.
#include "comparison/prices/NormsTree.h"
#include "comparison/prices/PriceOrigins.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::vector<comparison::NormsTree::Row> sampleRows() {
    using Row = comparison::NormsTree::Row;
    std::vector<Row> rows;
    const auto add = [&rows](const char* level, const char* main, const char* sub,
                             const char* under) {
        Row r;
        r.kol0 = QString::fromLatin1(level);
        r.kol1 = QString::fromLatin1(main);
        r.kol2 = QString::fromLatin1(sub);
        r.kol3 = QString::fromLatin1(under);
        r.ehd = QStringLiteral("m2");
        r.norm = QStringLiteral("0,5");
        rows.push_back(r);
    };
    add("1", "1", "", "");
    add("2", "1", "1.1", "1.1");
    add("3", "1", "", "1.1");
    add("3", "1", "", "1.1");
    add("1", "2", "", "");
    add("2", "2", "2.1", "2.1");
    add("3", "2", "", "2.1");
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const comparison::origins::TakenPrice p = comparison::origins::TakenPrice::fromData(text);
    if (p.percent < -100 || p.percent > 100)
        std::abort();
    comparison::origins::raisedPrice(p.start, p.percent);

    // Written again, the fields read back as they were: no field holds
    // another's text, whatever separators and escapes it contains.
    const comparison::origins::TakenPrice p2 =
        comparison::origins::TakenPrice::fromData(p.toData());
    if (p2.description != p.description || p2.start != p.start || p2.percent != p.percent ||
        p2.entered != p.entered || p2.withDescription != p.withDescription) {
        std::fprintf(stderr, "taken price not read back: %s\n", qPrintable(p.toData()));
        std::abort();
    }

    const comparison::origins::Labour l = comparison::origins::Labour::fromData(text);
    comparison::origins::labourTotal(QStringLiteral("12,5"), l);
    const comparison::origins::Labour l2 = comparison::origins::Labour::fromData(l.toData());
    if (l2.unit != l.unit || l2.norm != l.norm || l2.wage != l.wage ||
        l2.material != l.material || l2.equipment != l.equipment || l2.view != l.view) {
        std::fprintf(stderr, "labour not read back: %s\n", qPrintable(l.toData()));
        std::abort();
    }

    comparison::NormsTree tree(sampleRows());
    tree.restore(text);
    const QString view = tree.viewText();
    comparison::NormsTree again(sampleRows());
    again.restore(view);
    if (again.viewText() != view) {
        std::fprintf(stderr, "view not read back: %s\n", qPrintable(view));
        std::abort();
    }
    for (int i = -1; i < 8; ++i)
        tree.doubleClick(i);
    return 0;
}
