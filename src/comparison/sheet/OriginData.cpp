/*
 * Joins the fields of one entry into a single string and splits such a string again. join looks at
 * all fields first to choose between plain and marked form, and split decides from the start of
 * the data alone, so both must build the mark and separator alike.
 */
#include "comparison/sheet/OriginData.h"

#include "project/BangEscape.h"

namespace comparison::origindata {

namespace {

const QString kMark = QStringLiteral("!v2");

QString encodeField(const QString& field, const Separator& s) {
    const project::Escape table[] = {{s.code, s.character}, {QLatin1String("33"), u'!'}};
    return project::bangEncode(field, table);
}

QString decodeField(QStringView field, const Separator& s) {
    const project::Escape table[] = {{s.code, s.character}, {QLatin1String("33"), u'!'}};
    return project::bangDecode(field, table);
}

} // namespace

QString join(const QStringList& fields, const Separator& separator) {
    bool versioned = !fields.isEmpty() && fields.front().startsWith(kMark);
    // One field that needs escaping puts the whole list in marked form, because split decodes
    // either every field or none.
    for (const QString& f : fields)
        versioned = versioned || f.contains(separator.character) || f.contains(u'!');
    QString out;
    if (versioned)
        out = kMark + separator.text;
    for (const QString& f : fields)
        out += (versioned ? encodeField(f, separator) : f) + separator.text;
    return out;
}

QStringList split(const QString& data, const Separator& separator, int count) {
    const QString markAndSeparator = kMark + separator.text;
    QStringList fields;
    if (data.startsWith(markAndSeparator)) {
        for (const QStringView f : QStringView(data)
                                       .mid(markAndSeparator.size())
                                       .split(QString(separator.text), Qt::KeepEmptyParts))
            fields << decodeField(f, separator);
    } else {
        fields = data.split(QString(separator.text));
    }
    // Pads short data but cuts nothing: "a|b|" already splits into "a", "b" and an empty third
    // field.
    while (fields.size() < count)
        fields << QString();
    return fields;
}

} // namespace comparison::origindata
