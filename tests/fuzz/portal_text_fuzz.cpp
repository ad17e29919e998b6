// A portal text over any bytes: a stored description (`memo`) or request
// text read back, with its bookmarks filled, must never crash or hang; a text
// without bookmarks comes back unchanged; and a value of any content placed in
// a bookmark never brings a "~" into the RTF, which would read back as a
// backslash once stored.
#include "requests/PortalProjectDescription.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <cstdlib>

using requests::PortalProjectDescription;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The stored text as a description read back.
    const QString rtf = PortalProjectDescription::decode(text);
    QHash<QString, QString> values;
    for (const QString& name : PortalProjectDescription::bookmarkNames())
        values.insert(name, text.left(40));
    const QString filled = PortalProjectDescription::fill(rtf, values, text.right(40));
    if (!rtf.contains(u'[') && filled != rtf)
        std::abort();

    // The text as a value: no "~" of its own reaches the RTF.
    QHash<QString, QString> asValue{{QStringLiteral("project_naam"), text}};
    const QString placed = PortalProjectDescription::fill(
        QStringLiteral("{\\rtf1 [project_naam][bijlagen]}"), asValue, text);
    if (placed.contains(u'~'))
        std::abort();

    // Storing and reading back gives the text, a "~" as its hex form.
    QString expected = text;
    expected.replace(u'~', QStringLiteral("\\'7e"));
    if (PortalProjectDescription::decode(PortalProjectDescription::encode(text)) != expected)
        std::abort();
    return 0;
}
