/*
 * Pins down how dates are written and read in three text forms: the user's short form, the stored
 * year-month-day form and the padded dd-MM-yyyy form. Calls without a pattern follow an
 * environment variable, so tests that depend on it hold a scoped guard while they run; the others
 * pass the pattern as an argument. Most tests walk a table of inputs and name the failing one. The
 * last test chains the conversions and expects the original date back.
 */
#include "platform/Dates.h"

#include <gtest/gtest.h>

using namespace platform;

// Readable dates in failure messages.
void PrintTo(const QDate& date, std::ostream* os) {
    *os << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : "invalid date");
}

namespace {

// Sets VORPLANDO_SHORT_DATE for one test and restores it afterwards.
class ShortDateSetting {
public:
    // The initializers save the old state before the body overwrites the variable, so the saving
    // cannot move below qputenv.
    explicit ShortDateSetting(const char* value)
        : had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    // qgetenv returns an empty array both for an unset and for an empty variable; had_ tells them
    // apart, so that an unset one is removed again and not left behind empty.
    ~ShortDateSetting() {
        if (had_)
            qputenv(name, old_);
        else
            qunsetenv(name);
    }
    // A copy would restore the variable when it is destroyed, ending the setting while the first
    // object is still in use.
    ShortDateSetting(const ShortDateSetting&) = delete;
    ShortDateSetting& operator=(const ShortDateSetting&) = delete;

private:
    static constexpr const char* name = "VORPLANDO_SHORT_DATE";
    bool had_;
    QByteArray old_;
};

TEST(Dates, ShortDatePatternIsDayMonthYearUnlessConfigured) {
    {
        // An empty value counts as not configured. Each block ends before the next guard is made,
        // so the settings never nest.
        ShortDateSetting unset("");
        EXPECT_EQ(shortDatePattern(), QStringLiteral("d-M-yyyy"));
        EXPECT_EQ(formatShortDate(QDate(2024, 3, 5)), QStringLiteral("5-3-2024"));
        // The hour has no leading zero, but minutes and seconds keep two digits.
        EXPECT_EQ(formatShortDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2))),
                  QStringLiteral("5-3-2024 9:07:02"));
    }
    {
        ShortDateSetting configured("dd/MM/yy");
        EXPECT_EQ(shortDatePattern(), QStringLiteral("dd/MM/yy"));
        EXPECT_EQ(formatShortDate(QDate(2024, 3, 5)), QStringLiteral("05/03/24"));
        // Without a pattern argument both readers use the configured order, so 05/03/24 is 5 March
        // and the two-digit year becomes 2024.
        EXPECT_EQ(parseShortDate(QStringLiteral("05/03/24")), QDate(2024, 3, 5));
        EXPECT_EQ(convert_naar_plivtordatum(QStringLiteral("05/03/24")),
                  QStringLiteral("05-03-2024"));
    }
    {
        // A value without day, month and year parts is ignored in favour of the default.
        ShortDateSetting nonsense("hh:mm");
        EXPECT_EQ(shortDatePattern(), QStringLiteral("d-M-yyyy"));
    }
    // No guard is alive here: an invalid date must give empty text whatever the surrounding
    // environment holds.
    EXPECT_EQ(formatShortDate(QDate()), QString());
}

TEST(Dates, TheUsualPatternWritesWhatQtsFormatterWrites) {
    // The expected text below is built with a fixed d-M-yyyy, so a pattern set on the machine must
    // not leak in.
    ShortDateSetting unset("");
    // One- and two-digit days and months, the ends of a month and of the
    // four-digit years, and years outside them that Qt writes its own way.
    const QDate dates[] = {QDate(2024, 3, 5), QDate(2024, 12, 31), QDate(2024, 2, 29),
                           QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(2000, 10, 9),
                           QDate(999, 7, 14), QDate(10000, 1, 2),  QDate(-44, 3, 15),
                           QDate(1, 1, 1)};
    for (const QDate& date : dates)
        EXPECT_EQ(formatShortDate(date), date.toString(QStringLiteral("d-M-yyyy")))
            << qPrintable(date.toString(Qt::ISODate));
}

TEST(Dates, StoredFormHasNoLeadingZerosAndReadsBack) {
    EXPECT_EQ(formatStoredDate(QDate(2024, 3, 5)), QStringLiteral("2024-3-5"));
    EXPECT_EQ(formatStoredDate(QDate(2024, 12, 31)), QStringLiteral("2024-12-31"));
    EXPECT_EQ(formatStoredDate(QDate()), QString());
    // A year below 1000 keeps four digits, so that it reads back.
    EXPECT_EQ(formatStoredDate(QDate(224, 3, 5)), QStringLiteral("0224-3-5"));
    EXPECT_EQ(parseStoredDate(formatStoredDate(QDate(224, 3, 5))), QDate(224, 3, 5));

    // A time may follow the day after a space or a T, but other trailing text makes the whole
    // invalid. The year must come first with four digits, and days that do not exist, such as 30
    // February, are refused rather than rolled over.
    struct Case {
        const char* text;
        QDate expected;
    } cases[] = {
        {"2024-3-5", QDate(2024, 3, 5)},
        {"2024-03-05", QDate(2024, 3, 5)},
        {"2024-03-05 14:30:00", QDate(2024, 3, 5)},
        {"2024-03-05T14:30:00", QDate(2024, 3, 5)},
        {"2024-2-30", QDate()},
        {"0000-00-00", QDate()},
        {"5-3-2024", QDate()},
        {"24-3-5", QDate()},
        {"", QDate()},
        {"2024-3-5x", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseStoredDate(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(Dates, ReadsTypedShortDatesLeniently) {
    // The pattern sets the order of the parts, not the separator: 5/3/2024 and 5.3.2024 both read
    // under d-M-yyyy. A leading four-digit year overrides that order. Years have two or four
    // digits, so 202 fails, and 5-13-2024 is not retried as month-day.
    struct Case {
        const char* text;
        const char* pattern;
        QDate expected;
    } cases[] = {
        {"5-3-2024", "d-M-yyyy", QDate(2024, 3, 5)},
        {"05-03-2024", "d-M-yyyy", QDate(2024, 3, 5)},
        {" 5-3-24 ", "d-M-yyyy", QDate(2024, 3, 5)},
        {"5/3/2024", "d-M-yyyy", QDate(2024, 3, 5)},
        {"5.3.2024", "d-M-yyyy", QDate(2024, 3, 5)},
        {"3/5/24", "M/d/yy", QDate(2024, 3, 5)},
        {"05/03/24", "dd/MM/yy", QDate(2024, 3, 5)},
        {"2024-3-5", "d-M-yyyy", QDate(2024, 3, 5)},
        {"29-2-2023", "d-M-yyyy", QDate()},
        {"31-4-2024", "d-M-yyyy", QDate()},
        {"5-13-2024", "d-M-yyyy", QDate()},
        {"5-3", "d-M-yyyy", QDate()},
        {"5-3-202", "d-M-yyyy", QDate()},
        {"vijf maart", "d-M-yyyy", QDate()},
        {"", "d-M-yyyy", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseShortDate(QString::fromLatin1(c.text), QString::fromLatin1(c.pattern)),
                  c.expected)
            << c.text << " as " << c.pattern;
}

TEST(Dates, ShortDateToDayMonthYear) {
    // This works on text, not on dates: parts are trimmed, reordered by the pattern, and day and
    // month padded to two characters, which turns a into 0a. Fewer than two separators empty all
    // three parts, while anything after the second stays with the last part, giving 2024-x.
    struct Case {
        const char* text;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"5-3-2024", "d-M-yyyy", "05-03-2024"},
        {"3/5/24", "M/d/yy", "05-03-2024"},
        {"05/03/24", "dd/MM/yy", "05-03-2024"},
        {"2024-3-5", "yyyy-M-d", "05-03-2024"},
        {" 5 - 3 - 2024 ", "d-M-yyyy", "05-03-2024"},
        {"15-11-2024", "d-M-yyyy", "15-11-2024"},
        // Input is not checked: missing separators give empty parts.
        {"", "d-M-yyyy", "--"},
        {"5032024", "d-M-yyyy", "--"},
        {"5-3", "d-M-yyyy", "--"},
        {"a-b-c", "d-M-yyyy", "0a-0b-c"},
        {"5-3-2024-x", "d-M-yyyy", "05-03-2024-x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            convert_naar_plivtordatum(QString::fromLatin1(c.text), QString::fromLatin1(c.pattern)),
            QString::fromLatin1(c.expected))
            << c.text << " as " << c.pattern;
}

TEST(Dates, DayMonthYearToShortDate) {
    // The pattern decides order, separator and year length, but day and month stay padded even
    // under d-M-yyyy. The year is cut or extended to fit: 2024 becomes 24 under yy, and 24 becomes
    // 2024 under yyyy.
    struct Case {
        const char* text;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"05-03-2024", "d-M-yyyy", "05-03-2024"},
        {"05-03-2024", "dd/MM/yy", "05/03/24"},
        {"05-03-2024", "M/d/yy", "03/05/24"},
        {"05-03-2024", "yyyy-MM-dd", "2024-03-05"},
        {"05-03-24", "dd-MM-yyyy", "05-03-2024"},
        {"05-03-24", "dd-MM-yy", "05-03-24"},
        {"5", "dd-MM-yyyy", "05--"},
        {"", "d-M-yyyy", "--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converteer_vol_naar_systemdatum(QString::fromLatin1(c.text),
                                                  QString::fromLatin1(c.pattern)),
                  QString::fromLatin1(c.expected))
            << c.text << " as " << c.pattern;
}

TEST(Dates, ConversionsRoundTripUnderEachPattern) {
    const char* patterns[] = {"d-M-yyyy", "dd-MM-yyyy", "M/d/yy", "dd/MM/yy", "yyyy-MM-dd"};
    // Patterns with yy drop the century, so these dates stay in years whose two digits read back
    // as 20xx.
    const QDate dates[] = {QDate(2024, 3, 5), QDate(2031, 12, 31), QDate(2000, 1, 1)};
    for (const char* p : patterns)
        for (const QDate& d : dates) {
            const QString pattern = QString::fromLatin1(p);
            const QString shown = d.toString(pattern);
            const QString stored = convert_naar_plivtordatum(shown, pattern);
            EXPECT_EQ(stored, d.toString(QStringLiteral("dd-MM-yyyy"))) << p;
            // Compared as a date because the text may differ: 5-3-2024 comes back as 05-03-2024.
            EXPECT_EQ(parseShortDate(converteer_vol_naar_systemdatum(stored, pattern), pattern), d)
                << p;
        }
}

} // namespace
