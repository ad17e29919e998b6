/*
 * Reads each text file of a folder once and puts its name in one of two lists by a marker in the
 * decoded text. The fixed entries go in last, before the sort that gives both lists their order.
 */
#include "core/TemplateLists.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace core {

// Names that differ only in case keep the order they came in.
void sortTemplateNames(QStringList& names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

TemplateLists TemplateLists::read(const QString& folder) {
    TemplateLists lists;
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : files) {
        QFile file(info.absoluteFilePath());
        // A file that cannot be opened appears in neither list.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = platform::decodeTextFile(file.readAll());
        const QString name = info.fileName().toLower();
        if (text.contains(QLatin1String("[bijlagen]")))
            lists.bijlagen << name;
        else
            lists.geen_bijlagen << name;
    }
    // The leading blank sorts before letters and digits, which brings this entry forward.
    lists.bijlagen << QString::fromLatin1(kNoTemplateWith);
    lists.geen_bijlagen << QString::fromLatin1(kNoTemplateWithout);
    sortTemplateNames(lists.bijlagen);
    sortTemplateNames(lists.geen_bijlagen);
    return lists;
}

} // namespace core
