/*
 * Turns dates into text and text into dates, in a display pattern, a stored year-month-day form
 * and a fixed day-month-year text. The formatters answer an invalid date with empty text and the
 * parsers answer unreadable text with an invalid date, so neither reports an error otherwise. The
 * last two functions rearrange text directly, without building a date or checking one. One scan
 * for placeholder letters decides both whether a configured pattern is accepted and which typed
 * number is the day, month or year.
 */
#include "platform/Dates.h"

#include <QRegularExpression>

namespace platform {

namespace {

const QString defaultShortDatePattern = QStringLiteral("d-M-yyyy");

// The three parts of a text cut at a separator: before the first, between the
// first and the second, and the rest after the second, each trimmed. Without
// two separators the parts are empty.
struct ThreeParts {
    QString parts[3];
};

// Later separators stay in the last part: "1-2-3-4" cut at "-" gives "1", "2" and "3-4".
ThreeParts cutInThree(const QString& text, QChar separator) {
    ThreeParts result;
    const qsizetype first = text.indexOf(separator);
    const qsizetype second = first < 0 ? -1 : text.indexOf(separator, first + 1);
    if (second < 0)
        return result;
    result.parts[0] = text.left(first).trimmed();
    result.parts[1] = text.mid(first + 1, second - first - 1).trimmed();
    result.parts[2] = text.mid(second + 1).trimmed();
    return result;
}

QString twoDigits(const QString& part) {
    return part.size() == 1 ? QStringLiteral("0") + part : part;
}

// Only a length of two is widened; "5" or an empty year passes through unchanged.
QString fourDigitYear(const QString& year) {
    return year.size() == 2 ? QStringLiteral("20") + year : year;
}

// The order of day, month and year in a pattern, as the letters 'd', 'M' and
// 'y' of its placeholders; empty when it lacks one of them.
QString fieldOrder(const QString& pattern) {
    QString order;
    for (QChar c : pattern) {
        // A repeated letter counts once, so "dd/MM/yy" gives "dMy". Case matters: "m" is not a
        // month here.
        if ((c == u'd' || c == u'M' || c == u'y') && !order.contains(c))
            order += c;
    }
    return order.size() == 3 ? order : QString();
}

// Expects digits only. "5" gives 2005 and "24" gives 2024; three digits give -1, which
// parseShortDate turns into an invalid date.
int yearFromDigits(const QString& digits) {
    if (digits.size() <= 2)
        return 2000 + digits.toInt();
    return digits.size() == 4 ? digits.toInt() : -1;
}

} // namespace

QString shortDatePattern() {
    const QString configured = qEnvironmentVariable("VORPLANDO_SHORT_DATE").trimmed();
    if (!configured.isEmpty() && !fieldOrder(configured).isEmpty())
        return configured;
    return defaultShortDatePattern;
}

QString formatShortDate(const QDate& date, const QString& pattern) {
    if (!date.isValid())
        return {};
    // The usual pattern written out by hand: Qt's pattern formatter costs
    // more than reading the date did, and lists show thousands of dates.
    if (pattern == defaultShortDatePattern && date.year() >= 1000 && date.year() <= 9999) {
        // Ten characters fit the longest result, "31-12-2024". The year limits above keep this
        // true, as put writes exactly the digits asked for and would drop the first digit of
        // 12024.
        QChar text[10];
        qsizetype n = 0;
        const auto put = [&text, &n](int value, int digits) {
            // Fills from the right, since value % 10 yields the last digit first; n moves on only
            // once the whole number stands.
            for (int d = digits - 1; d >= 0; --d) {
                text[n + d] = QChar(u'0' + value % 10);
                value /= 10;
            }
            n += digits;
        };
        put(date.day(), date.day() < 10 ? 1 : 2);
        text[n++] = u'-';
        put(date.month(), date.month() < 10 ? 1 : 2);
        text[n++] = u'-';
        put(date.year(), 4);
        return QString(text, n);
    }
    return date.toString(pattern);
}

QString formatShortDateTime(const QDateTime& dateTime, const QString& pattern) {
    if (!dateTime.isValid())
        return {};
    return dateTime.toString(pattern + QStringLiteral(" H:mm:ss"));
}

QString formatStoredDate(const QDate& date) {
    if (!date.isValid())
        return {};
    // Four digits for the year, as the reader (and a date column) wants them:
    // year 224 is "0224".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month())
        .arg(date.day());
}

QDate parseStoredDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T].*)?$)"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return {};
    // QDate itself rejects impossible days: "2024-2-30" matches the form but gives an invalid
    // date.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QDate parseShortDate(const QString& text, const QString& pattern) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,4})\D{1,3}(\d{1,2})\D{1,3}(\d{1,4})\s*$)"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return {};
    const QString parts[3] = {match.captured(1), match.captured(2), match.captured(3)};
    // Must come before the pattern is consulted, so that "2024-3-5" reads the same under every
    // pattern.
    if (parts[0].size() == 4) // year-month-day, as date columns are written
        return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    QString order = fieldOrder(pattern);
    // Guarantees three letters, which the indexing in the loop below relies on.
    if (order.isEmpty())
        order = fieldOrder(defaultShortDatePattern);
    int day = -1;
    int month = -1;
    int year = -1;
    for (int i = 0; i < 3; ++i) {
        // With "M/d/yy" the order is "Mdy", so "3/5/24" gives month 3, day 5 and year 2024. A day
        // or month of three or more digits becomes -1.
        if (order[i] == u'd')
            day = parts[i].size() <= 2 ? parts[i].toInt() : -1;
        else if (order[i] == u'M')
            month = parts[i].size() <= 2 ? parts[i].toInt() : -1;
        else
            year = yearFromDigits(parts[i]);
    }
    // Zero passes this test, but QDate has no day, month or year 0 and returns an invalid date.
    if (day < 0 || month < 0 || year < 0)
        return {};
    return QDate(year, month, day);
}

QString convert_naar_plivtordatum(const QString& text, const QString& pattern) {
    // The pattern alone picks the separator for both cuts: "5/3/2024" with "d-M-yyyy" is not cut
    // and ends as "--".
    const QChar separator = pattern.contains(u'-') ? u'-' : u'/';
    const ThreeParts input = cutInThree(text, separator);
    const ThreeParts fields = cutInThree(pattern, separator);
    QString day;
    QString month;
    QString year;
    for (int i = 0; i < 3; ++i) {
        const QString& field = fields.parts[i];
        if (field.startsWith(u'd'))
            day = input.parts[i];
        else if (field.startsWith(u'M'))
            month = input.parts[i];
        else
            year = input.parts[i];
    }
    return twoDigits(day) + u'-' + twoDigits(month) + u'-' + fourDigitYear(year);
}

QString converteer_vol_naar_systemdatum(const QString& text, const QString& pattern) {
    // mid gives empty text past the end, so short input needs no length test. The characters
    // between the parts are skipped, whatever they are.
    const QString day = text.mid(0, 2);
    const QString month = text.mid(3, 2);
    const QString year = text.mid(6, 4);
    QString out;
    // The step is at the end of the body: each pass consumes a whole run of one character, so
    // "yyyy" is handled once. "05-03-2024" with "M/d/yy" becomes "03/05/24".
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == u'd')
            out += run >= 2 ? twoDigits(day) : day;
        else if (c == u'M')
            out += run >= 2 ? twoDigits(month) : month;
        else if (c == u'y')
            out += run >= 4 ? fourDigitYear(year) : (year.size() == 4 ? year.mid(2) : year);
        else
            out += QString(run, c);
        i += run;
    }
    return out;
}

} // namespace platform
