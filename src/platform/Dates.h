#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform {

// The one short-date pattern in which dates are shown and typed, in Qt's date
// syntax: "d-M-yyyy" unless the environment variable VORPLANDO_SHORT_DATE gives
// another (for example "dd/MM/yy"); a value without a day, month and year
// placeholder ("d", "M", "y") is ignored. Read on every call, so that a test can
// change it.
QString shortDatePattern();
// A reader of many dates passes the pattern it looked up once: reading the
// environment per date costs more than the formatting itself.
QString formatShortDate(const QDate& date, const QString& pattern = shortDatePattern());
QString formatShortDateTime(const QDateTime& dateTime, const QString& pattern = shortDatePattern());

// The form in which date columns are written: year-month-day without leading
// zeros (5 March 2024 is "2024-3-5").
QString formatStoredDate(const QDate& date);

// Reads that form back ("2024-3-5", also with leading zeros, and with a time
// after a blank or "T" that is ignored); an invalid date for anything else.
QDate parseStoredDate(const QString& text);

// Reads a date typed in the short-date form, leniently: the day, month and
// year are the three runs of digits in the order the pattern names them, with
// any separator between them ("5-3-2024", "05-03-2024", "5/3/24"); a year of
// one or two digits lies in 2000-2099. A text whose first run has four digits
// is read as year-month-day. An invalid date for anything else.
QDate parseShortDate(const QString& text, const QString& pattern = shortDatePattern());

// A date in the short-date form to the day-month-year text with two-digit day
// and month and a four-digit year that other windows store ("5-3-2024" ->
// "05-03-2024"; with the pattern "M/d/yy", "3/5/24" -> "05-03-2024"). The
// separator is "-" when the pattern holds one, else "/"; text and pattern are
// cut at it into three parts, and the first letter of each pattern part says
// what the text part is ("d" day, "M" month, anything else the year). A day or
// month of one digit gets a leading "0", a year of two digits "20" in front.
// The text is not checked: without two separators the parts are empty and the
// result is "--". Never fails.
QString convert_naar_plivtordatum(const QString& text, const QString& pattern = shortDatePattern());

// The reverse: a day-month-year text read at fixed positions (day = characters
// 1-2, month = 4-5, year = 7-10) written in the short-date pattern: "dd" takes
// the day with a leading "0" when it has one digit, a lone "d" the day as it
// stands; "MM" and "M" the month likewise; "yyyy" the year ("20" put in front of
// a two-digit year), "yy" the last two digits of a four-digit year. Other
// characters of the pattern stand as they are. The text is not checked: a short
// or empty text gives empty parts between the separators. Never fails.
QString converteer_vol_naar_systemdatum(const QString& text,
                                        const QString& pattern = shortDatePattern());

} // namespace platform
