#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace comparison::origindata {

// The origin data of a priced line holds the fields of its dialog joined by a
// separator, each field followed by it: "|" for an own labour calculation
// ("unit|norm|wage|material|equipment|view|"), "@@@" for a price from the
// price table ("description@@@start@@@percent@@@entered@@@-1 or 0@@@").
//
// Earlier versions wrote the fields as they were, so that a unit such as
// "m|2" or a description holding "@" shifted every field after it. When a
// field holds a character of its separator (or a "!"), this program writes
// "!v2" and the separator first and then every field with that character as
// "!" and its code ("!124" for "|", "!64" for "@") and a "!" that would read
// as a code as "!33". Data without the mark reads as it always did.
struct Separator {
    QLatin1String text;
    QChar character; // the character that makes up the separator
    QLatin1String code;
};
inline constexpr Separator kLabour{QLatin1String("|"), u'|', QLatin1String("124")};
inline constexpr Separator kPriceTable{QLatin1String("@@@"), u'@', QLatin1String("64")};

QString join(const QStringList& fields, const Separator& separator);
// The fields of `data`; a field missing at the end reads as empty, so the
// list always has at least `count` fields.
QStringList split(const QString& data, const Separator& separator, int count);

} // namespace comparison::origindata
