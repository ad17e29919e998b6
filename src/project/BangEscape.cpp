/*
 * Both list coders share one table, so decoding undoes encoding: "a^b" is stored as "a!94b" and
 * read back.
 */
#include "project/BangEscape.h"

namespace project {

namespace {

const Escape kListEscapes[] = {
    {QLatin1String("126"), u'~'}, {QLatin1String("94"), u'^'}, {QLatin1String("33"), u'!'}};

} // namespace

QString encodeListField(const QString& text) {
    return bangEncode(text, kListEscapes);
}

QString decodeListField(const QString& stored) {
    return bangDecode(stored, kListEscapes);
}

} // namespace project
