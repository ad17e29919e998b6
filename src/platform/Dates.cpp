#include "platform/Dates.h"

namespace platform {

QString shortDatePattern() {
    return QStringLiteral("d-M-yyyy");
}

QString formatShortDate(const QDate& date) {
    return date.isValid() ? date.toString(shortDatePattern()) : QString();
}

QString formatShortDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return {};
    return dateTime.toString(shortDatePattern() + QStringLiteral(" H:mm:ss"));
}

QString formatStoredDate(const QDate& date) {
    if (!date.isValid())
        return {};
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace platform
