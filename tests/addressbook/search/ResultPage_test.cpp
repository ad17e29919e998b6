#include "TestEnvironment.h"

#include "addressbook/search/ResultPage.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

using namespace addressbook;
using platform::Database;
using testsupport::TestDatabase;

namespace {

const QString Own = QStringLiteral("OWN0000001");

// 41 subcontractors "Pagina 01" to "Pagina 41" with ids P01 to P41.
class ResultPageTest : public testing::Test {
protected:
    void SetUp() override {
        Database& d = db.db();
        QStringList values;
        for (int i = 1; i <= 41; ++i)
            values << QStringLiteral("('P%1','Pagina %1','Delft','015-1','bedrijf%1@x.nl')")
                          .arg(i, 2, 10, QLatin1Char('0'));
        d.execute(QStringLiteral("INSERT INTO murvelin_onderaannemers (subcontractor_id,"
                                 "onderaannemer,location_city,contact_phone,contact_email) "
                                 "VALUES ") +
                  values.join(u','));
        for (const char* sql : {
                 // The 20th row: a memo and a rating of the own company, and
                 // another company's that must not show.
                 "INSERT INTO murvelin_onderaannemermemos VALUES ('OWN0000001','P20','let op'),"
                 "('OTHER00001','P19','niet zichtbaar')",
                 "INSERT INTO murvelin_subcontractor_ratings_by_contractors VALUES "
                 "('OWN0000001','P20',7,'2024-01-01'),('OTHER00001','P19',9,'2024-01-01')",
                 "INSERT INTO oa_data (aan_id,oa_id,project_id,volgno,datum) VALUES "
                 "('OWN0000001','P02','1','1','2023-05-01'),('OWN0000001','P02','2','3',"
                 "'2024-02-01'),('OTHER00001','P03','1','1','2023-05-01')",
                 // P01: none. P02: a main person of its own and one of the own
                 // company, not main. P03: persons but no main one. P04: only a
                 // person with "onbekend". P05: another company's person.
                 "INSERT INTO murvelin_personeelgegevens (person_id,subcontractor_id,"
                 "contractor_id,name,telephone,email,contact_person) VALUES "
                 "('p1','P02',NULL,'Zus','06-1','zus@x.nl','1'),"
                 "('p2','P02','OWN0000001','Anna','06-2','anna@x.nl','0'),"
                 "('p3','P03',NULL,'Bert','06-3','bert@x.nl','0'),"
                 "('p4','P04',NULL,'Kees','06-4',' onbekend ','1'),"
                 "('p5','P05','OTHER00001','Geheim','06-5','geheim@x.nl','1')",
             })
            d.execute(QString::fromUtf8(sql));
    }

    std::vector<SearchHit> hits() {
        SearchCriteria c;
        c.names = QStringList{QStringLiteral("Pagina")};
        return SubcontractorSearch(db.db(), Own).run(c).hits;
    }

    TestDatabase db;
};

TEST(ResultPages, CountsAndRanges) {
    struct Case {
        int hits, pages, page, first, count;
    } cases[] = {
        {41, 3, 3, 40, 1}, {41, 3, 1, 0, 20},
        {20, 1, 1, 0, 20}, {20, 1, 2, 0, 20}, // past the end: the last page
        {21, 2, 2, 20, 1}, {1, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResultPages::pageCount(c.hits), c.pages) << c.hits;
        EXPECT_EQ(ResultPages::pageRange(c.page, c.hits), std::make_pair(c.first, c.count))
            << c.hits << " " << c.page;
    }
}

TEST_F(ResultPageTest, TheTwentiethRowGetsItsMemoAndRating) {
    const auto all = hits();
    ASSERT_EQ(all.size(), 41u);
    ResultPages pages(db.db(), Own);
    const auto page1 = pages.load(all, 1);
    ASSERT_EQ(page1.size(), 20u);
    EXPECT_EQ(page1.at(19).hit.subcontractorId, QStringLiteral("P20"));
    EXPECT_TRUE(page1.at(19).memo);
    EXPECT_EQ(page1.at(19).rating, 7);
    EXPECT_FALSE(page1.at(18).memo);
    EXPECT_FALSE(page1.at(18).rating);
    EXPECT_TRUE(page1.at(1).pastQuotes);
    EXPECT_FALSE(page1.at(2).pastQuotes);
    EXPECT_EQ(pages.pastQuotes().size(), 2u);
    const auto page3 = pages.load(all, 3);
    ASSERT_EQ(page3.size(), 1u);
    EXPECT_EQ(page3.at(0).hit.subcontractorId, QStringLiteral("P41"));
}

TEST_F(ResultPageTest, ContactDefaults) {
    ResultPages pages(db.db(), Own);
    const auto page = pages.load(hits(), 1);
    const auto shown = [&](int row) {
        const ResultRow& r = page.at(static_cast<size_t>(row));
        const ResultContact c = r.shownContact(r.defaultContact);
        return QStringList{c.name, c.telephone, c.email};
    };
    // Nobody: the company's own telephone and e-mail.
    EXPECT_TRUE(page.at(0).contacts.empty());
    EXPECT_EQ(shown(0), (QStringList{"calculatie afdeling", "015-1", "bedrijf01@x.nl"}));
    // The main person, and the own company's person beside it, by name.
    ASSERT_EQ(page.at(1).contacts.size(), 2u);
    EXPECT_EQ(page.at(1).contacts.at(0).name, QStringLiteral("Anna"));
    EXPECT_EQ(shown(1), (QStringList{"Zus", "06-1", "zus@x.nl"}));
    // Persons without a main one: the company department.
    EXPECT_EQ(page.at(2).contacts.size(), 1u);
    EXPECT_EQ(shown(2), (QStringList{"calculatie afdeling", "015-1", "bedrijf03@x.nl"}));
    // "onbekend" counts as no person; another company's persons do not show.
    EXPECT_TRUE(page.at(3).contacts.empty());
    EXPECT_TRUE(page.at(4).contacts.empty());
    // Going back to the department after a person.
    EXPECT_EQ(page.at(1).shownContact(std::nullopt).email, QStringLiteral("bedrijf02@x.nl"));
}

TEST(ResultRows, RecordKindFollowsTheStatus) {
    const std::pair<SubcontractorStatus, const char*> cases[] = {
        {SubcontractorStatus::Registered, "0"},
        {SubcontractorStatus::Own, "22"},
        {SubcontractorStatus::OtherCompany, "23"},
        {SubcontractorStatus::Unmanaged, "1"},
    };
    for (const auto& [status, kind] : cases) {
        ResultRow row;
        row.hit.status = status;
        EXPECT_EQ(row.recordKind(), QString::fromLatin1(kind));
    }
}

} // namespace
