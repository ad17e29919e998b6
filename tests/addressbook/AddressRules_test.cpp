/*
 * Runs the address book's rules on values in memory, with no window and no database; the area code
 * test also reads a file from the source tree. Most tests walk a table of inputs and expected
 * results and print the input on a mismatch, so one failing row does not hide the next. The tests
 * share no state and can run in any order. Within the contact list test the order does matter,
 * because each step works on the rows the earlier ones left.
 */
#include "TestEnvironment.h"

#include "addressbook/AddressRules.h"
#include "addressbook/ContactList.h"
#include "addressbook/PositionCount.h"
#include "addressbook/SubcontractorStatus.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace addressbook;
namespace rules = addressbook::AddressRules;

namespace {

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. A file that does not
// open therefore yields no bytes, hence no codes, and the caller's ASSERT on the number of codes
// ends the test.
QByteArray shippedAreaCodes() {
    QFile file(testsupport::sourcePath(QStringLiteral("src/addressbook/netnummers.dat")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(SubcontractorStatusTest, FollowsTheOneRuleInOrder) {
    // The moment is passed in rather than read from the clock, so the cases around noon give the
    // same result on any day.
    const QDateTime now(QDate(2024, 5, 10), QTime(12, 0));
    const QString own = QStringLiteral("OWN0000001");
    struct Case {
        const char* what;
        QDateTime expires;
        QString status;
        SubcontractorStatus expected;
    };
    // An expiry after now wins over whatever the status says; only then is the status read. With
    // now at 12:00, an expiry at 13:00 gives Registered even with another company's id, while
    // 11:59 on the same day falls through to the status and gives Own. So the time counts, not
    // just the date. Blanks count as an empty status, and a trailing blank does not turn an own id
    // into another company's.
    const Case cases[] = {
        {"registered later today", now.addSecs(60), own, SubcontractorStatus::Registered},
        {"registered later, other's status", now.addSecs(3600), QStringLiteral("OTHER00001"),
         SubcontractorStatus::Registered},
        {"registration ended earlier today", now.addSecs(-60), own, SubcontractorStatus::Own},
        {"no registration", {}, QStringLiteral("pending"), SubcontractorStatus::Unmanaged},
        {"empty status", {}, QString(), SubcontractorStatus::Unmanaged},
        {"blanks only", {}, QStringLiteral("   "), SubcontractorStatus::Unmanaged},
        {"own id", {}, own, SubcontractorStatus::Own},
        {"own id with a trailing blank", {}, own + u' ', SubcontractorStatus::Own},
        {"another company's id",
         {},
         QStringLiteral("OTHER00001"),
         SubcontractorStatus::OtherCompany},
        {"pending after a registration ended", now.addDays(-1), QStringLiteral("pending"),
         SubcontractorStatus::Unmanaged},
    };
    for (const Case& c : cases)
        EXPECT_EQ(subcontractorStatus(c.expires, c.status, own, now), c.expected) << c.what;

    // This check gets no expiry, so it judges the status alone: a subcontractor that nobody
    // manages, or that is already the company's own, can be claimed.
    EXPECT_TRUE(isClaimableBy(QString(), own));
    EXPECT_TRUE(isClaimableBy(QStringLiteral("pending"), own));
    EXPECT_TRUE(isClaimableBy(own + u' ', own));
    EXPECT_FALSE(isClaimableBy(QStringLiteral("OTHER00001"), own));
}

TEST(AddressRulesTest, CountriesWithTheirCodes) {
    const QStringList& list = rules::countries();
    ASSERT_EQ(list.size(), 50);
    EXPECT_EQ(list.at(14), QStringLiteral("Frankrijk"));
    // The list holds soft hyphens (U+00AD), which are usually invisible on screen but are part of
    // the text that is compared.
    EXPECT_EQ(list.at(6), QStringLiteral("Azerbeid\u00ADzjan"));
    EXPECT_EQ(rules::countryIndex(QStringLiteral("nederland")), 0);
    // Case is ignored but the soft hyphen is not: the same name without it is not found and gives
    // -1. A lookup must use the name exactly as the list spells it.
    EXPECT_EQ(rules::countryIndex(QStringLiteral("DENEMARK\u00ADEN")), 11);
    EXPECT_EQ(rules::countryIndex(QStringLiteral("Denemarken")), -1);
    EXPECT_EQ(rules::countryCode(0), QStringLiteral("NL"));
    EXPECT_EQ(rules::countryCode(1), QStringLiteral("BE"));
    EXPECT_EQ(rules::countryCode(2), QStringLiteral("DE"));
    // A country without a code gives an empty text, and so does -1, so the result of countryIndex
    // can be passed on without a check first.
    EXPECT_EQ(rules::countryCode(14), QString());
    EXPECT_EQ(rules::countryCode(-1), QString());
}

TEST(AddressRulesTest, PlacesMatchAnywhereWithoutRegardToCase) {
    const QList<Place> places{{QStringLiteral("Amsterdam"), {}, {}},
                              {QStringLiteral("Damwoude"), {}, {}},
                              {QStringLiteral("Édam"), {}, {}},
                              {QStringLiteral("Rotterdam"), {}, {}}};
    // The text may stand anywhere in the name, and the matches keep the order of the table.
    EXPECT_EQ(rules::matchPlaces(places, QStringLiteral("dam")),
              (QStringList{"Amsterdam", "Damwoude", "Édam", "Rotterdam"}));
    // An accented letter must have the right case: "édam" does not find "Édam", although "dam"
    // finds it through the plain letters.
    EXPECT_EQ(rules::matchPlaces(places, QStringLiteral("édam")), QStringList());
    EXPECT_EQ(rules::matchPlaces(places, QStringLiteral("Édam")), QStringList{"Édam"});
    EXPECT_EQ(rules::unknownPlaceMessage(QStringLiteral("Xq")),
              QStringLiteral("\"Xq\" is geen (gedeeltelijke) correcte plaatsnaam"));
    // Only the first comma becomes a point; the second stays as it is.
    EXPECT_EQ(rules::coordinateText(QStringLiteral("52,37,1")), QStringLiteral("52.37,1"));
}

TEST(AddressRulesTest, DutchPostcodes) {
    // Blanks are dropped wherever they stand and the letters become capitals, so "12 34 a b" is
    // stored as "1234 AB". The last two rows hold characters that Unicode counts as a letter and
    // as digits: a check with QChar::isLetter or isDigit would let them through, but the rule
    // takes plain A to Z and 0 to 9. An empty field is refused too.
    const struct {
        const char* typed;
        const char* stored; // nullptr: refused
    } cases[] = {
        {" 1234ab ", "1234 AB"}, {"1234 AB", "1234 AB"}, {"12 34 a b", "1234 AB"},
        {"12345a", nullptr},     {"1234a", nullptr},     {"1234 A1", nullptr},
        {"", nullptr},           {"1234 ÄB", nullptr},   {"１２３４AB", nullptr},
    };
    for (const auto& c : cases) {
        const auto result = rules::dutchPostcode(QString::fromUtf8(c.typed));
        if (c.stored)
            EXPECT_EQ(result, std::optional<QString>(QString::fromUtf8(c.stored))) << c.typed;
        else
            EXPECT_FALSE(result) << c.typed;
    }
    EXPECT_EQ(rules::postcodeRefusal(AddressKind::Location),
              QStringLiteral("de ingevoerde postcode van de vestigingsplaats is niet correct"));
    EXPECT_EQ(rules::postcodeRefusal(AddressKind::Postal),
              QStringLiteral("de ingevoerde postcode van het postadres is niet correct"));
}

TEST(AddressRulesTest, TelephoneNumbersWithTheirAreaCodes) {
    // The empty code and "0" both begin any number with a leading zero. They must not count as a
    // match, or "02-12345678" would be split instead of coming back as typed.
    const QStringList codes{QStringLiteral("06"),
                            QStringLiteral("010"),
                            QStringLiteral("0111"),
                            QStringLiteral("09123"),
                            QString(),
                            QStringLiteral("0")};
    using R = rules::TelephoneResult;
    // The digits are counted first: 5 or 12 of them lead to the question, none at all clears the
    // field. With ten, the area code is split off and the rest is grouped by its length: 8 digits
    // as 3-3-2, 7 as 3-2-2, 6 as 2-2-2, 5 as 2-2-1. So "0912345678" loses 09123 and leaves 45678,
    // written "45 67 8". Ten digits without a known code keep the typed text, hyphen included.
    const struct {
        const char* typed;
        R::Kind kind;
        const char* text;
    } cases[] = {
        {"0612345678", R::Formatted, "06 - 123 456 78"},
        {"010-1234567", R::Formatted, "010 - 123 45 67"},
        {" 0111 12 34 56 ", R::Formatted, "0111 - 12 34 56"},
        {"0912345678", R::Formatted, "09123 - 45 67 8"},
        {"0612345678x", R::Formatted, "06 - 123 456 78"},
        {"02-12345678", R::AsTyped, "02-12345678"},
        {"12345", R::AskToKeep, "12345"},
        {"061234567890", R::AskToKeep, "061234567890"},
        {"  - -  ", R::Cleared, ""},
        {"   ", R::Cleared, ""},
    };
    for (const auto& c : cases) {
        const R result = rules::formatTelephone(QString::fromUtf8(c.typed), codes);
        EXPECT_EQ(result.kind, c.kind) << c.typed;
        EXPECT_EQ(result.text, QString::fromUtf8(c.text)) << c.typed;
    }
    EXPECT_EQ(rules::telephoneQuestion(),
              QStringLiteral("het telefoonnummer bevat meer/minder dan 10 cijfers\n\rmoet het "
                             "gehandhaaft worden?"));
}

TEST(AddressRulesTest, TelephoneKeys) {
    EXPECT_TRUE(rules::telephoneKeyAccepted(QString(), u'0'));
    EXPECT_TRUE(rules::telephoneKeyAccepted(QString(), u' '));
    // Backspace arrives as a character here and must pass, or the user could not correct the
    // number.
    EXPECT_TRUE(rules::telephoneKeyAccepted(QStringLiteral("06"), u'\b'));
    // The first argument is the text already in the field: a hyphen needs something before it and
    // may not follow an earlier one.
    EXPECT_FALSE(rules::telephoneKeyAccepted(QString(), u'-'));
    EXPECT_TRUE(rules::telephoneKeyAccepted(QStringLiteral("010"), u'-'));
    EXPECT_FALSE(rules::telephoneKeyAccepted(QStringLiteral("010-1"), u'-'));
    EXPECT_FALSE(rules::telephoneKeyAccepted(QStringLiteral("010"), u'a'));
    EXPECT_FALSE(rules::telephoneKeyAccepted(QStringLiteral("010"), u'+'));
}

// A pasted text keeps what typing its characters one by one would keep, the
// text around it counted: a "-" only after something and only once.
TEST(AddressRulesTest, APastedTelephoneKeepsWhatTypingKeeps) {
    // The result is what remains of the inserted part, without the text around it. In the fourth
    // row "06-" loses its hyphen because the text after it already has one. In the last row the
    // backspace is dropped like the letters; it does not erase the character before it.
    const struct {
        const char* before;
        const char* inserted;
        const char* after;
        const char* kept;
    } cases[] = {
        {"", "+31 (0)20-123", "", "31 020-123"},
        {"", "-06", "", "06"},
        {"010-", "12-34", "", "1234"},
        {"", "06-", "-12", "06"},
        {"06", "ab\b7", "", "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::telephoneInsertKept(QString::fromUtf8(c.before),
                                             QString::fromUtf8(c.inserted),
                                             QString::fromUtf8(c.after)),
                  QString::fromUtf8(c.kept))
            << c.inserted;
}

TEST(AddressRulesTest, ShippedAreaCodesArePrefixFreeAndReadTheSameIn1252) {
    const QByteArray bytes = shippedAreaCodes();
    const QStringList codes = rules::readAreaCodes(bytes);
    // Ends the test on an empty or cut-off list, on which the loops below would pass without
    // checking much.
    ASSERT_GT(codes.size(), 100);
    EXPECT_TRUE(codes.contains(QStringLiteral("06")));
    EXPECT_TRUE(codes.contains(QStringLiteral("020")));
    EXPECT_TRUE(codes.contains(QStringLiteral("0111")));
    // When no code is the start of another, at most one can fit a number, so the order of the file
    // cannot change how a number is split. The lower bound of 2 also rules out empty lines in the
    // shipped file. A code listed twice passes, since equal texts are excused.
    for (const QString& a : codes) {
        EXPECT_GE(a.size(), 2) << a.toStdString();
        EXPECT_LE(a.size(), 5) << a.toStdString();
        for (const QString& b : codes)
            EXPECT_TRUE(a == b || !b.startsWith(a)) << a.toStdString() << " " << b.toStdString();
    }
    // A copy in Windows-1252 with a remark of its own reads the same codes.
    QByteArray ansi = bytes;
    // In Windows-1252 the byte E9 is "é"; followed by a carriage return it is not valid UTF-8,
    // which the ASSERT below confirms before the reading is judged. The remark is not skipped but
    // comes back as one more entry. It becomes a separate entry only if the shipped file ends with
    // a line end.
    ansi.append("caf\xe9\r\n");
    ASSERT_FALSE(platform::isValidUtf8(ansi));
    QStringList expected = codes;
    expected << QStringLiteral("café");
    EXPECT_EQ(rules::readAreaCodes(ansi), expected);
    // Bare line feeds end lines too; empty lines are kept and never match.
    EXPECT_EQ(rules::readAreaCodes("06\n\n010\r\n"), (QStringList{"06", "", "010"}));
    // No bytes give no entries rather than one empty entry, and a file that cannot be read gives
    // the same empty list.
    EXPECT_EQ(rules::readAreaCodes(""), QStringList());
    EXPECT_EQ(rules::loadAreaCodes(QStringLiteral("/nonexistent")), QStringList());
    EXPECT_EQ(rules::formatTelephone(QStringLiteral("0201234567"), codes).text,
              QStringLiteral("020 - 123 45 67"));
}

TEST(AddressRulesTest, ActivityPicker) {
    const QList<Activity> table{{QStringLiteral("21.11.11"), QStringLiteral("Grondwerk")},
                                {QStringLiteral("22.11.11"), QStringLiteral("Heiwerk")},
                                {QStringLiteral("30.10.10"), QStringLiteral("grondverbetering")}};
    // Case counts in this search: "Grond" finds Grondwerk but not "grondverbetering".
    auto m = rules::matchActivities(table, QStringLiteral("Grond"));
    EXPECT_EQ(m.entries, QStringList{"21.11.11 - Grondwerk"});
    m = rules::matchActivities(table, QStringLiteral("1.1"));
    EXPECT_EQ(m.entries.size(), 2);
    EXPECT_EQ(m.selected, 0);
    // The search also finds code and description written together without the " - " of the
    // entries. The expected 0 is a row among the matches; in the table Heiwerk stands at 1.
    m = rules::matchActivities(table, QStringLiteral("22.11.11Heiwerk"));
    EXPECT_EQ(m.selected, 0);
    m = rules::matchActivities(table, QStringLiteral("werk"));
    EXPECT_EQ(m.entries.size(), 2);
    EXPECT_TRUE(rules::matchActivities(table, QStringLiteral("  ")).entries.isEmpty());
    // Unlike the search, the check for an activity already chosen ignores case.
    EXPECT_TRUE(rules::hasActivity({QStringLiteral("Grondwerk")}, QStringLiteral("GRONDWERK")));
    EXPECT_EQ(rules::unknownActivityMessage(QStringLiteral("xx")),
              QStringLiteral("\" xx\" is geen (gedeeltelijke) toegestande code of omschrijving"));
    EXPECT_EQ(rules::duplicateActivityMessage(QStringLiteral("Heiwerk")),
              QStringLiteral("De activiteit \"Heiwerk\" is al geselecteerd"));
}

TEST(AddressRulesTest, MemoCounter) {
    // Characters are counted, not bytes, and line breaks are left out in either form: "ab\r\ncd"
    // is 6 characters long but counts 4, and "€ é" takes 6 bytes in UTF-8 but counts 3.
    const struct {
        const char* text;
        int count;
    } cases[] = {{"", 0}, {"abc", 3}, {"ab\r\ncd", 4}, {"ab\ncd", 4}, {"€ é", 3}, {"\n\n", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(rules::memoCount(QString::fromUtf8(c.text)), c.count) << c.text;
    EXPECT_EQ(rules::memoCaption(4), QStringLiteral("memo   4/1200 tekens"));
}

TEST(PositionCountTest, PositionsAndYears) {
    const QDate today(2024, 2, 29);
    // Whole calendar years count, the current one and the four before it: 1 January 2020 is in
    // although it is more than four years before today, 31 December 2019 is out. Positions 0 and 7
    // share column 6, and the negative ones follow it, -1 in column 7 up to -4 in column 10.
    const std::vector<PositionCount::Quote> quotes{
        {QStringLiteral("1"), QDate(2024, 1, 5)},   {QStringLiteral("1"), QDate(2024, 2, 1)},
        {QStringLiteral("5"), QDate(2020, 1, 1)},   {QStringLiteral("0"), QDate(2023, 6, 1)},
        {QStringLiteral("7"), QDate(2023, 6, 1)},   {QStringLiteral("-1"), QDate(2022, 1, 1)},
        {QStringLiteral("-4"), QDate(2021, 1, 1)},  {QStringLiteral("-5"), QDate(2021, 1, 1)},
        {QStringLiteral("2"), QDate(2019, 12, 31)}, {QStringLiteral("2"), QDate(2025, 1, 1)},
        {QStringLiteral("x"), QDate(2024, 1, 1)},   {QStringLiteral("3"), QDate()},
    };
    const PositionCount count = PositionCount::of(quotes, today);
    EXPECT_EQ(count.firstYear, 2020);
    EXPECT_EQ(count.count(2024, 1), 2);
    EXPECT_EQ(count.count(2020, 5), 1);
    EXPECT_EQ(count.count(2023, 6), 2);
    EXPECT_EQ(count.count(2022, 7), 1);
    EXPECT_EQ(count.count(2021, 10), 1);
    // The sum catches a quote that lands in a cell not looked at above: of the 12 quotes, 5 must
    // be left out.
    int total = 0;
    for (const auto& row : count.cells)
        for (int n : row)
            total += n;
    EXPECT_EQ(total, 7); // below -4, other years, no number, no date: left out
}

TEST(ContactListTest, AddChangeAndRefusals) {
    ContactList list;
    // Both persons have a stored id, which the removals below rely on. Piet was entered by the
    // subcontractor itself, Jan was not.
    list.load({Contact{QStringLiteral("Piet"), {}, {}, {}, QStringLiteral("P1"), true, {}, true},
               Contact{QStringLiteral("Jan de Vries"),
                       QStringLiteral("uitvoerder"),
                       {},
                       {},
                       QStringLiteral("P2"),
                       false,
                       {},
                       false}});
    // Row -1 stands for a new person, any other value for the row being changed; the message for
    // an empty name differs between the two. A changed row is not compared with itself, so Jan may
    // keep his name, while a new "  jan DE vries " is refused after trimming and without regard to
    // case. The message quotes the stored name, not the typed one.
    const struct {
        int row;
        const char* name;
        const char* phone;
        const char* mail;
        const char* refusal; // nullptr: accepted
    } cases[] = {
        {-1, "  jan DE vries ", "", "", "de naam Jan de Vries is al aanwezig"},
        {-1, "   ", "", "", "U dient een naam op te geven"},
        {1, "", "", "", "U dient de naam van het personeelslid op te geven"},
        {1, "PIET", "", "", "de naam Piet is al aanwezig"},
        {1, "Jan de Vries", "", "", nullptr},
        {-1, "Kees#1", "", "",
         "het teken \"#\" kan niet gebruikt worden in de naam, het "
         "telefoonnummer of het e-mailadres"},
        {-1, "Kees", "06#1", "",
         "het teken \"#\" kan niet gebruikt worden in de naam, het "
         "telefoonnummer of het e-mailadres"},
        {-1, "Kees", "", "k#@x.nl",
         "het teken \"#\" kan niet gebruikt worden in de naam, het "
         "telefoonnummer of het e-mailadres"},
        {-1, "Kees", "", "", nullptr},
    };
    for (const auto& c : cases) {
        const auto refusal = list.refusal(c.row, QString::fromUtf8(c.name),
                                          QString::fromUtf8(c.phone), QString::fromUtf8(c.mail));
        if (c.refusal)
            EXPECT_EQ(refusal, std::optional<QString>(QString::fromUtf8(c.refusal))) << c.name;
        else
            EXPECT_FALSE(refusal) << c.name;
    }
    // Asking for a refusal added nothing, so Kees lands at row 2. An empty function and a blank
    // telephone are both stored as "onbekend".
    list.add(QStringLiteral("Kees"), QString(), QStringLiteral(" "), QStringLiteral("k@x.nl"));
    EXPECT_EQ(list.at(2).function, QStringLiteral("onbekend"));
    EXPECT_EQ(list.at(2).telephone, QStringLiteral("onbekend"));
    EXPECT_EQ(list.at(2).email, QStringLiteral("k@x.nl"));

    // The subcontractor's own person stays; the company's goes at save.
    EXPECT_EQ(list.editRefusal(0, QStringLiteral("Bouw BV")),
              std::optional<QString>(QStringLiteral("Piet is ingevoerd door Bouw BV zelf\n\rU "
                                                    "kunt alleen de selectie en het memo "
                                                    "wijzigen")));
    list.remove(0);
    EXPECT_EQ(list.size(), 3);
    EXPECT_FALSE(list.editRefusal(1, QStringLiteral("Bouw BV")));
    // Jan leaves the list and his id is kept for deletion. Kees moves up to row 1, so the next
    // call with the same row removes him; he has no stored id and adds nothing to the list of ids.
    list.remove(1);
    EXPECT_EQ(list.removedIds(), QStringList{"P2"});
    list.remove(1); // not stored yet: nothing to delete
    EXPECT_EQ(list.removedIds(), QStringList{"P2"});

    // The main contact: a click chooses, a second click clears.
    list.add(QStringLiteral("Anna"), {}, {}, {});
    // Anna is at row 1 because only Piet was left before her.
    list.toggleMainContact(1);
    EXPECT_FALSE(list.at(0).mainContact);
    EXPECT_TRUE(list.at(1).mainContact);
    list.toggleMainContact(1);
    EXPECT_FALSE(list.at(1).mainContact);
}

} // namespace
