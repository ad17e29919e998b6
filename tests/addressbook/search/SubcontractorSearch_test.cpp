/*
 * Runs the subcontractor search against a test database and compares the ids found with those each
 * filter should find. One database is filled once for the suite; a test builds a SearchCriteria,
 * run passes it to SubcontractorSearch with a fixed time, and the outcome holds either hits or a
 * refusal. The fixture rows are grouped by the letter of their id and the filter cases name them
 * by id, so a new row must not match a filter that belongs to another group. Sorting and
 * validation are tested through static functions, without a database.
 */
#include "TestEnvironment.h"

#include "addressbook/search/SubcontractorSearch.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>
#include <functional>

using namespace addressbook;
using platform::Database;
using testsupport::TestDatabase;

namespace {

const QString Own = QStringLiteral("OWN0000001");
const QString Other = QStringLiteral("OTHER00001");
// A fixed time between the two expiry times in the fixture: V3, until 18:00, still counts as
// registered, while V6, until 11:00, no longer does.
const QDateTime Now(QDate(2024, 6, 1), QTime(12, 0));

// Utrecht's coordinates; the fixture places subcontractors around them.
const QString UtrechtLat = QStringLiteral("52.0907");
const QString UtrechtLng = QStringLiteral("5.1214");

// One fixture row. SetUpTestSuite pastes extra into the INSERT as it stands, so it has to be valid
// SQL with its own quotes.
struct Sub {
    const char* id;
    const char* name;
    // Further columns of the record, "column=value" SQL pieces.
    const char* extra = "";
};

// About forty subcontractors, each there for one filter or another.
const Sub Fixture[] = {
    // Around Utrecht: 24.9 km and 25.0 km due north, none, empty, at the point
    // (stored with a decimal comma) and far away.
    {"R1", "Radius binnen", "location_lat='52.3146311', location_lng='5.1214'"},
    {"R2", "Radius grens", "location_lat='52.3155305', location_lng='5.1214'"},
    {"R3", "Radius zonder", ""},
    {"R4", "Radius leeg", "location_lat='', location_lng=''"},
    {"R5", "Radius op het punt", "location_lat='52,0907', location_lng='5,1214'"},
    {"R6", "Radius Groningen", "location_lat='53.2194', location_lng='6.5665'"},
    // At a point where the cosine rounds just above 1.
    {"R7", "Op de punt", "location_lat='51.0031', location_lng='5.1'"},
    // Work areas.
    {"G1", "Gebied overal", ""},
    {"G2", "Gebied Utrecht", ""},
    {"G3", "Gebied Gouda", ""},
    // Activities 21.11.11 (A), 22.22.22 (B), 30.10.00 (C).
    {"A1", "Activiteit AB", ""},
    {"A2", "Activiteit A", ""},
    {"A3", "Activiteit B", ""},
    {"A4", "Activiteit ABC", ""},
    // Search words.
    {"W1", "Woord dakdekker lood", ""},
    {"W2", "Woord dakkapel", ""},
    {"W3", "Woord lood", ""},
    {"W4", "Woord stal_bouw", ""},
    {"W5", "Woord stalxbouw", ""},
    {"W6", "Woord quote", ""},
    {"W7", "Woord backslash", ""},
    // Certificates 1 and 2.
    {"C1", "Certificaat 1", ""},
    {"C2", "Certificaat 2", ""},
    {"C3", "Certificaat 1 en 2", ""},
    // Turnover and staff.
    {"T1", "Omzet 9", "omzet=9"},
    {"T2", "Omzet 10", "omzet=10"},
    {"T3", "Omzet 100", "omzet=100"},
    {"P1", "Personeel 9", "aantal_personeelsleden=9"},
    {"P2", "Personeel 10", "aantal_personeelsleden=10"},
    // Ratings: 8 from another company, 3 from the own.
    {"B1", "Beoordeeld door ander", ""},
    {"B2", "Beoordeeld door eigen", ""},
    // Names with characters that mean something to SQL or LIKE.
    {"N1", "Bouw \"Hoek\" BV", ""},
    {"N2", "Back\\slash BV", ""},
    {"N3", "Backslash BV", ""},
    {"N4", "100% Bouw", ""},
    {"N5", "1000 Bouw", ""},
    {"N6", "Bouw_en_Co", ""},
    {"N7", "Bouw en Co", ""},
    // The order: trusted first, then registered, own, another's, nobody's.
    {"V1", "Volgorde aa", ""},
    {"V2", "Volgorde zz", ""},
    {"V3", "Volgorde yy", "status='pending', registration_expires='2024-06-01 18:00:00'"},
    {"V4", "Volgorde xx", "status='OWN0000001'"},
    {"V5", "Volgorde ww", "status='OTHER00001'"},
    {"V6", "Volgorde bb", "status='pending', registration_expires='2024-06-01 11:00:00'"},
    // Three filters: names D*, activity 40.00.00 for D1 and D2, certificate 3
    // for D2 and D3.
    {"D1", "Drie filters A", ""},
    {"D2", "Drie filters B", ""},
    {"D3", "Drie filters C", ""},
};

// The tests share one database and only read from it, so they can run in any order.
class SearchTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TestDatabase();
        Database& d = db->db();
        for (const Sub& s : Fixture) {
            // MySQL's INSERT ... SET form takes column=value pairs, which lets the extra pieces be
            // appended without a matching list of values.
            QString sql =
                QStringLiteral("INSERT INTO murvelin_onderaannemers SET subcontractor_id=") +
                Database::quote(QString::fromLatin1(s.id)) + QStringLiteral(", onderaannemer=") +
                Database::quote(QString::fromUtf8(s.name)) +
                QStringLiteral(", location_city='Plaats', contact_phone='030', "
                               "contact_email='info@x.nl'");
            if (*s.extra)
                sql += QStringLiteral(", ") + QString::fromLatin1(s.extra);
            d.execute(sql);
        }
        // Rows that link to the subcontractors above. De Meern bears Utrecht in its last column,
        // the value that G2 holds as its site, which is how a search at De Meern reaches G2. In
        // the tags, four backslashes here are two in the SQL text and one in the stored word of
        // W7.
        for (const char* sql : {
                 "INSERT INTO murvelin_plaatsen VALUES ('Utrecht','52,0907','5,1214','Utrecht'),"
                 "('De Meern','52,08','5,03','Utrecht'),('Gouda','52,01','4,71','Gouda'),"
                 "('Puntdorp','51.0031','5.1','Puntdorp')",
                 "INSERT INTO murvelin_subcontractor_sites VALUES ('G1','ALL'),('G2','Utrecht'),"
                 "('G3','Gouda')",
                 "INSERT INTO murvelin_subcontractor_profession_code VALUES "
                 "('A1','21.11.11'),('A1','22.22.22'),('A2','21.11.11'),('A3','22.22.22'),"
                 "('A4','21.11.11'),('A4','22.22.22'),('A4','30.10.00'),"
                 "('D1','40.00.00'),('D2','40.00.00')",
                 "INSERT INTO murvelin_subcontractor_tags VALUES ('W1','dakdekker'),('W1','lood'),"
                 "('W2','dakkapel'),('W3','lood'),('W4','stal_bouw'),('W5','stalxbouw'),"
                 "('W6','ral \"9010\"'),('W7','a\\\\b'),('W7','ab')",
                 "INSERT INTO murvelin_subcontractor_certificates VALUES ('C1',1),('C2',2),"
                 "('C3',1),('C3',2),('D2',3),('D3',3)",
                 "INSERT INTO murvelin_subcontractor_ratings_by_contractors VALUES "
                 "('OTHER00001','B1',8,'2024-01-01'),('OWN0000001','B2',3,'2024-01-01')",
                 "INSERT INTO murvelin_contractor_subcontractor VALUES ('V2','OWN0000001'),"
                 "('V1','OTHER00001')",
             })
            d.execute(QString::fromUtf8(sql));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    // Passing Now keeps the registration status independent of the day the tests run. A test can
    // search as another company through own.
    SearchOutcome run(const SearchCriteria& c, const QString& own = Own) {
        return SubcontractorSearch(db->db(), own).run(c, Now);
    }
    // The ids found, in the order found; empty with the refusal's text.
    QStringList ids(const SearchCriteria& c) {
        // A refusal is returned as a list with its message as the one element, so a filter case
        // can expect the nothing-found text in the place of ids.
        const SearchOutcome out = run(c);
        QStringList found;
        if (out.refusal)
            return {out.refusal->message};
        for (const SearchHit& hit : out.hits)
            found << hit.subcontractorId;
        // Sorted by id, so these lists say nothing about the order of the hits;
        // TrustedFirstThenStatusThenName uses run for that.
        found.sort();
        return found;
    }

    static TestDatabase* db;
};

TestDatabase* SearchTest::db = nullptr;

// The coordinates are criteria of their own: the place stays Utrecht even when a case passes
// 51.0031 and 5.1, and the search then finds R7 at that point.
SearchCriteria radius(int km, const QString& lat = UtrechtLat, const QString& lng = UtrechtLng) {
    SearchCriteria c;
    c.area = AreaOption::Radius;
    c.radiusPlace = QStringLiteral("Utrecht");
    c.radiusKm = QString::number(km);
    c.latitude = lat;
    c.longitude = lng;
    return c;
}

SearchCriteria activities(QStringList codes, Join join) {
    SearchCriteria c;
    for (const QString& code : codes)
        c.activities.push_back({code, QStringLiteral("omschrijving ") + code});
    c.activityJoin = join;
    return c;
}

SearchCriteria words(QStringList list, WordMatch match, Join join) {
    SearchCriteria c;
    c.words = list;
    c.wordMatch = match;
    c.wordJoin = join;
    return c;
}

// The key decides what is found; the text beside it is filler made from the key.
SearchCriteria certificates(QStringList keys, Join join) {
    SearchCriteria c;
    for (const QString& key : keys)
        c.certificates.push_back({key, QStringLiteral("certificaat ") + key});
    c.certificateJoin = join;
    return c;
}

SearchCriteria names(QStringList list) {
    SearchCriteria c;
    c.names = list;
    return c;
}

// One filter and the ids it should find. The criteria come from a function so that each row can
// build them with statements in place; expected may be listed in any order.
struct FilterCase {
    const char* what;
    std::function<SearchCriteria()> criteria;
    QStringList expected;
};

TEST_F(SearchTest, EachFilterFindsWhatItPromises) {
    // A search without hits ends in a refusal, so cases that find nobody expect this text instead
    // of an empty list.
    const QString none = searchtexts::nothingFound();
    // The radius is an open limit: R2 lies at 25.0 km, so 25 leaves it out and 50 takes it in. R3
    // and R4 have no usable coordinates and stay out at both.
    const FilterCase cases[] = {
        {"radius 25 km: 24.9 in, 25.0 out, no coordinates out, the point in",
         [] { return radius(25); },
         {"R1", "R5"}},
        {"radius 50 km reaches the 25 km one", [] { return radius(50); }, {"R1", "R2", "R5"}},
        {"radius at a point whose cosine rounds above 1",
         [] { return radius(5, QStringLiteral("51.0031"), QStringLiteral("5.1")); },
         {"R7"}},
        {"work area by a place bearing its municipality's name",
         [] {
             // G2 matches by its site Utrecht and G1 by its site ALL; G3, with Gouda, stays out.
             SearchCriteria c;
             c.area = AreaOption::WorkArea;
             c.workAreaPlace = QStringLiteral("Utrecht");
             return c;
         },
         {"G1", "G2"}},
        {"work area by a place of another municipality's name",
         [] {
             SearchCriteria c;
             c.area = AreaOption::WorkArea;
             c.workAreaPlace = QStringLiteral("De Meern");
             return c;
         },
         {"G1", "G2"}},
        {"work area: ALL whatever the place",
         [] {
             // No site names Puntdorp, which leaves only the ALL of G1.
             SearchCriteria c;
             c.area = AreaOption::WorkArea;
             c.workAreaPlace = QStringLiteral("Puntdorp");
             return c;
         },
         {"G1"}},
        {"activities en",
         [] {
             // Having more than what is asked does no harm: A4 also has 30.10.00.
             return activities({"21.11.11", "22.22.22"}, Join::And);
         },
         {"A1", "A4"}},
        {"activities of",
         [] {
             return activities({"21.11.11", "22.22.22"}, Join::Or);
         },
         {"A1", "A2", "A3", "A4"}},
        {"three activities en",
         [] {
             return activities({"21.11.11", "22.22.22", "30.10.00"}, Join::And);
         },
         {"A4"}},
        {"words ongeveer of",
         [] {
             return words({"dak", "lood"}, WordMatch::Approximate, Join::Or);
         },
         {"W1", "W2", "W3"}},
        {"words ongeveer en",
         [] {
             // The two words may match different tags of one subcontractor: W1 has dakdekker and
             // lood as separate rows.
             return words({"dak", "lood"}, WordMatch::Approximate, Join::And);
         },
         {"W1"}},
        {"a word's beginning: ongeveer finds it",
         [] { return words({"dakdek"}, WordMatch::Approximate, Join::Or); },
         {"W1"}},
        {"a word's beginning: exact does not",
         [] { return words({"dakdek"}, WordMatch::Exact, Join::Or); },
         {none}},
        {"words exact en",
         [] {
             return words({"dakdekker", "lood"}, WordMatch::Exact, Join::And);
         },
         {"W1"}},
        {"words exact of",
         [] {
             return words({"dakkapel", "lood"}, WordMatch::Exact, Join::Or);
         },
         {"W1", "W2", "W3"}},
        {"an underscore in a word is literal",
         [] { return words({"l_b"}, WordMatch::Approximate, Join::Or); },
         {"W4"}},
        {"a double quote in a word",
         [] { return words({"\"9010\""}, WordMatch::Approximate, Join::Or); },
         {"W6"}},
        {"a backslash in a word",
         [] { return words({"a\\b"}, WordMatch::Exact, Join::Or); },
         {"W7"}},
        {"a backslash in a word, ongeveer",
         [] { return words({"\\"}, WordMatch::Approximate, Join::Or); },
         {"W7"}},
        {"certificates en",
         [] {
             // C3 holds the two keys in separate rows, so no single row satisfies both and they
             // have to be gathered per subcontractor.
             return certificates({"1", "2"}, Join::And);
         },
         {"C3"}},
        {"certificates of",
         [] {
             return certificates({"1", "2"}, Join::Or);
         },
         {"C1", "C2", "C3"}},
        {"turnover meer dan 9 is a number, not a text",
         [] {
             // The bound is left at its default, more than. Compared as texts, "10" and "100"
             // would come before "9", and T2 and T3 would be missed.
             SearchCriteria c;
             c.turnover = QStringLiteral("9");
             return c;
         },
         {"T2", "T3"}},
        {"turnover minder dan 10",
         [] {
             SearchCriteria c;
             c.turnover = QStringLiteral("10");
             c.turnoverBound = Bound::LessThan;
             return c;
         },
         {"T1"}},
        {"staff meer dan 9",
         [] {
             SearchCriteria c;
             c.staff = QStringLiteral(" 9 ");
             return c;
         },
         {"P2"}},
        {"rating groter dan 5 counts another company's rating",
         [] {
             // B1 has its 8 from OTHER00001, so a search by the own company is not limited to its
             // own ratings.
             SearchCriteria c;
             c.ratingOn = true;
             c.rating = 5;
             return c;
         },
         {"B1"}},
        {"rating kleiner dan 5",
         [] {
             // The rating keeps its default, which lies above the 3 of B2 but not above the 8 of
             // B1.
             SearchCriteria c;
             c.ratingOn = true;
             c.ratingComparison = RatingComparison::Less;
             return c;
         },
         {"B2"}},
        {"rating gelijk aan 8",
         [] {
             SearchCriteria c;
             c.ratingOn = true;
             c.ratingComparison = RatingComparison::Equal;
             c.rating = 8;
             return c;
         },
         {"B1"}},
        {"names of",
         [] {
             // Names are joined by or and compared without regard to case: Gebied gouda finds
             // Gebied Gouda.
             return names({"Gebied overal", "Gebied gouda"});
         },
         {"G1", "G3"}},
        {"a double quote in a name", [] { return names({"\"Hoek\""}); }, {"N1"}},
        {"a backslash in a name", [] { return names({"k\\s"}); }, {"N2"}},
        {"a percent sign in a name", [] { return names({"100%"}); }, {"N4"}},
        {"an underscore in a name", [] { return names({"w_e"}); }, {"N6"}},
        {"three filters leave what all found",
         [] {
             // The activity gives D1 and D2, the certificate D2 and D3, and the name all three; D2
             // is what they share.
             SearchCriteria c = activities({"40.00.00"}, Join::And);
             c.names = QStringList{QStringLiteral("Drie filters")};
             c.certificates.push_back({QStringLiteral("3"), QStringLiteral("drie")});
             return c;
         },
         {"D2"}},
        {"radius and a name",
         [] {
             SearchCriteria c = radius(50);
             c.names = QStringList{QStringLiteral("grens")};
             return c;
         },
         {"R2"}},
        {"combination of: an activity or a word",
         [] {
             // The activity gives A4 and the word stal gives W4 and W5, through stal_bouw and
             // stalxbouw. With or, the two results are added together.
             SearchCriteria c = activities({"30.10.00"}, Join::And);
             c.words = QStringList{QStringLiteral("stal")};
             c.combination = Combination::Or;
             return c;
         },
         {"A4", "W4", "W5"}},
        {"combination en: an activity and a word",
         [] {
             SearchCriteria c = activities({"30.10.00"}, Join::And);
             c.words = QStringList{QStringLiteral("stal")};
             c.combination = Combination::And;
             return c;
         },
         {none}},
        {"nothing matches", [] { return names({"bestaat niet"}); }, {none}},
    };
    for (const FilterCase& fc : cases) {
        QStringList expected = fc.expected;
        expected.sort();
        EXPECT_EQ(ids(fc.criteria()), expected) << fc.what;
    }
}

TEST_F(SearchTest, TrustedFirstThenStatusThenName) {
    // V2 comes first as the trusted one despite its late name. V3, V4 and V5 follow by status,
    // against the order of their names. V1 and V6 are both nobody's and fall back on the name; the
    // trust in V1 belongs to OTHER00001 and does not count.
    const SearchOutcome out = run(names({"Volgorde"}));
    ASSERT_FALSE(out.refusal);
    QStringList order;
    QStringList keys;
    for (const SearchHit& hit : out.hits) {
        order << hit.subcontractorId;
        keys << hit.sortKey();
    }
    // zz is trusted by the own company; aa only by another company.
    EXPECT_EQ(order, (QStringList{"V2", "V3", "V4", "V5", "V1", "V6"}));
    // The key ends in the name and its leading digits settle the rest: as text, 024 sorts before
    // 119, although zz comes after yy.
    EXPECT_EQ(keys.first(), QStringLiteral("024Volgorde zz"));
    EXPECT_EQ(keys.at(1), QStringLiteral("119Volgorde yy"));
    EXPECT_EQ(out.hits.at(4).city, QStringLiteral("Plaats"));
    EXPECT_EQ(out.hits.at(4).email, QStringLiteral("info@x.nl"));
}

// The order a result sheet must show, written the plain way.
bool listedBefore(const SearchHit& a, const SearchHit& b) {
    if (a.trusted != b.trusted)
        return a.trusted;
    // Relies on the order in which the SubcontractorStatus values are numbered.
    if (a.status != b.status)
        return a.status < b.status;
    // Folded names first, so Aalders and aalders stay next to each other. The comparison goes by
    // character code and not by language: é comes after z, so Émile Bouw is listed behind Zeeman.
    if (const int c = a.name.toCaseFolded().compare(b.name.toCaseFolded()); c != 0)
        return c < 0;
    // Names that differ only in case get a fixed order: De Vries before de Vries, as capitals have
    // the lower codes.
    if (const int c = a.name.compare(b.name); c != 0)
        return c < 0;
    // The id as last resort leaves ties only between hits that are alike in all the compared
    // fields.
    return a.subcontractorId < b.subcontractorId;
}

// Sorts 500 random hits and checks them place by place against a stable sort with listedBefore,
// which takes the fields one by one.
TEST(SearchSort, OrdersLikeThePlainRuleWhateverTheCaseOrAccents) {
    // Pairs that differ only in case, letters outside ASCII and an empty name are values on which
    // two ways of comparing can easily disagree.
    const QStringList names{"de Vries",   "De Vries",   "Aalders", "aalders",
                            "Émile Bouw", "émile bouw", "Zeeman",  "Ökobau",
                            "ZEEMAN",     "Straße",     "",        "b"};
    // The fixed seed makes the hits the same in each run, so a failure can be repeated.
    QRandomGenerator random(7);
    std::vector<SearchHit> hits;
    for (int i = 0; i < 500; ++i) {
        SearchHit hit;
        hit.subcontractorId = QStringLiteral("S%1").arg(random.bounded(1000), 4, 10, QChar(u'0'));
        hit.name = names.at(random.bounded(names.size()));
        hit.trusted = random.bounded(3) == 0;
        // bounded leaves out its upper limit, so this draws 0 to 3, the range of the four
        // statuses.
        hit.status = static_cast<SubcontractorStatus>(random.bounded(4));
        hit.city = hit.subcontractorId + hit.name; // travels with its hit
        hits.push_back(hit);
    }
    std::vector<SearchHit> expected = hits;
    std::stable_sort(expected.begin(), expected.end(), listedBefore);
    SubcontractorSearch::sort(hits);
    ASSERT_EQ(hits.size(), expected.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].subcontractorId, expected[i].subcontractorId) << i;
        EXPECT_EQ(hits[i].name, expected[i].name) << i;
        // The city was built from id and name, so a mismatch shows that the sort moved the fields
        // of a hit apart.
        EXPECT_EQ(hits[i].city, hits[i].subcontractorId + hits[i].name) << i;
    }
    EXPECT_EQ(hits.front().trusted, true);
}

TEST_F(SearchTest, OnlyTheTrustedBoxFindsNothing) {
    SearchCriteria c;
    c.trustedOnly = true;
    // No row makes anyone trusted by NOBODY0001. The box alone passes validation, so the search
    // runs and the refusal comes from its empty result.
    const SearchOutcome out = run(c, QStringLiteral("NOBODY0001"));
    ASSERT_TRUE(out.refusal);
    EXPECT_EQ(out.refusal->message,
              QStringLiteral("Er zijn geen onderaannemers die aan de zoekcriteria voldoen"));
    EXPECT_TRUE(out.hits.empty());
}

// One refusal: set turns default criteria into the rejected ones, and the other fields are the
// expected parts of the refusal, with reset standing for resetCombination.
struct RefusalCase {
    const char* what;
    std::function<void(SearchCriteria&)> set;
    QString message;
    CriteriaField focus;
    bool reset;
    bool ownBox;
};

TEST(SearchValidation, RefusesWithTheScreensTexts) {
    // The rows that lack the word or the activity of a combination are the ones that expect a
    // reset; the row with nothing chosen is the one that expects ownBox. Numbers must be whole and
    // without a minus sign: -3 is refused as staff.
    const RefusalCase cases[] = {
        {"nothing chosen", [](SearchCriteria&) {},
         QStringLiteral("U dient minimaal 1 zoekcriteria op te geven"), CriteriaField::None, false,
         true},
        {"combination en without an activity",
         [](SearchCriteria& c) {
             c.combination = Combination::And;
             c.words = QStringList{QStringLiteral("dak")};
         },
         QStringLiteral("Er dient minimaal één activiteit ingevoerd te zijn voordat u de "
                        "combinatie \"en\" of \"of\" kunt instellen om een combinatie "
                        "activiteiten/zoektermen te kunnen gebruiken"),
         CriteriaField::None, true, false},
        {"combination of with an activity but no word",
         [](SearchCriteria& c) {
             c.combination = Combination::Or;
             c.activities.push_back({QStringLiteral("21.11.11"), QStringLiteral("x")});
         },
         QStringLiteral("Er dient minimaal één zoekterm/woord ingevoerd te zijn voordat u de "
                        "combinatie \"en\" of \"of\" kunt instellen om een combinatie "
                        "activiteiten/zoektermen te kunnen gebruiken"),
         CriteriaField::None, true, false},
        {"radius without a place", [](SearchCriteria& c) { c.area = AreaOption::Radius; },
         QStringLiteral("U heeft de bouwplaats bij optie radius vestigingsplaats "
                        "onderaannemers niet ingevuld"),
         CriteriaField::RadiusPlace, false, false},
        {"work area without a place", [](SearchCriteria& c) { c.area = AreaOption::WorkArea; },
         QStringLiteral("U heeft de bouwplaats niet ingevuld"), CriteriaField::WorkAreaPlace, false,
         false},
        {"radius place typed but not taken",
         [](SearchCriteria& c) {
             // radius(25) is valid by itself, so the refusal comes from the pending flag alone,
             // although the place and its coordinates are filled.
             c = radius(25);
             c.radiusPlacePending = true;
         },
         QStringLiteral("U heeft nog geen plaats geselecteerd bij het werkgebied onderaannemers"),
         CriteriaField::RadiusPlace, false, false},
        {"work area place typed but not taken",
         [](SearchCriteria& c) {
             c.area = AreaOption::WorkArea;
             c.workAreaPlace = QStringLiteral("Utr");
             c.workAreaPlacePending = true;
         },
         QStringLiteral("U heeft nog geen plaats geselecteerd bij het werkgebied onderaannemers"),
         CriteriaField::WorkAreaPlace, false, false},
        {"building site without coordinates",
         [](SearchCriteria& c) {
             c = radius(25, QString(), QString());
             c.radiusPlace = QStringLiteral("Nergenshuizen");
         },
         searchtexts::noCoordinates(QStringLiteral("Nergenshuizen")), CriteriaField::RadiusPlace,
         false, false},
        {"coordinates that are no number",
         [](SearchCriteria& c) { c = radius(25, QStringLiteral("1) OR (1"), UtrechtLng); },
         searchtexts::noCoordinates(QStringLiteral("Utrecht")), CriteriaField::RadiusPlace, false,
         false},
        {"turnover that is no number",
         [](SearchCriteria& c) { c.turnover = QStringLiteral("1 OR 1"); },
         QStringLiteral("Bij omzet kunt u alleen een geheel getal invoeren"),
         CriteriaField::Turnover, false, false},
        {"staff that is no number", [](SearchCriteria& c) { c.staff = QStringLiteral("-3"); },
         QStringLiteral("Bij aantal personeelsleden kunt u alleen een geheel getal invoeren"),
         CriteriaField::Staff, false, false},
    };
    for (const RefusalCase& rc : cases) {
        SearchCriteria c;
        rc.set(c);
        const auto refusal = SubcontractorSearch::validate(c);
        // Stops the test when there is no refusal, as the lines below dereference it.
        ASSERT_TRUE(refusal) << rc.what;
        EXPECT_EQ(refusal->message, rc.message) << rc.what;
        EXPECT_EQ(refusal->focus, rc.focus) << rc.what;
        EXPECT_EQ(refusal->resetCombination, rc.reset) << rc.what;
        EXPECT_EQ(refusal->ownBox, rc.ownBox) << rc.what;
    }
}

TEST(SearchValidation, TheTrustedBoxAloneCountsAsACriterion) {
    SearchCriteria c;
    c.trustedOnly = true;
    // Default criteria are refused as nothing chosen; this box is enough to lift that.
    EXPECT_FALSE(SubcontractorSearch::validate(c));
}

} // namespace
