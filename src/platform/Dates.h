#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform {

// The one short-date pattern in which dates are shown and typed.
QString shortDatePattern();
QString formatShortDate(const QDate& date);
QString formatShortDateTime(const QDateTime& dateTime);

// The form in which date columns are written: year-month-day without leading
// zeros (5 March 2024 is "2024-3-5").
QString formatStoredDate(const QDate& date);

} // namespace platform
