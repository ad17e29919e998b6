/*
 * Runs PriceTable against a test database through two tables that share one connection, one for
 * company 100 and one for company 200. The tests store prices, read them back by code with
 * pricesOf, and use the keyveld found in that listing to remove rows, since store is not asked for
 * a key here. Having a second company's rows in the same database shows that listing and removing
 * stay within one company. The last test fills two other tables directly with SQL and looks up
 * subcontractor ids from quote keys.
 */
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "comparison/prices/PriceOrigins.h"
#include "comparison/prices/PriceTable.h"

#include <gtest/gtest.h>

using namespace comparison;

namespace {

class PriceTableTest : public testing::Test {
protected:
    testsupport::TestDatabase database;
    // Declaration order matters: db refers into database, and both tables are built on db, so
    // database must come first.
    platform::Database& db = database.db();
    PriceTable own{db, S("100")};
    PriceTable other{db, S("200")};

    static StoredPrice price(const char* description, const char* unitPrice) {
        StoredPrice p;
        p.stabukode = S("21.10-a");
        p.aktiviteit = S("Metselwerk");
        p.omschrijving = S(description);
        p.hoeveelheid = S("12,5");
        p.eenheid = S("m2");
        p.prijs = S(unitPrice);
        p.datum = QDate(2024, 3, 7);
        p.memo = S("regel 1\r\nregel 2");
        p.oa_id = S("ab12");
        // The blanks at both ends are deliberate: the listing is expected without them, while the
        // quotes and the backslash must survive.
        p.oa_naam = S("  Bouw \"De Toren\" \\ zn ");
        p.project_id = S("17");
        p.project_naam = S("Kantoor 't Hoekje");
        return p;
    }
    QStringList descriptions(PriceTable& t) {
        QStringList out;
        for (const StoredPrice& p : t.pricesOf(S("21.10-a")))
            out << p.omschrijving;
        return out;
    }
};

TEST_F(PriceTableTest, AStoredPriceIsListedAsItWasTypedWithItsDate) {
    own.store(price("gevel, \"schoon\"", "1250,00"));
    const std::vector<StoredPrice> listed = own.pricesOf(S("21.10-a"));
    ASSERT_EQ(listed.size(), 1u);
    const StoredPrice& p = listed[0];
    EXPECT_EQ(p.omschrijving, S("gevel, \"schoon\""));
    EXPECT_EQ(p.prijs, S("1250,00"));
    EXPECT_EQ(p.datum, QDate(2024, 3, 7));
    EXPECT_EQ(p.memo, S("regel 1\r\nregel 2"));
    EXPECT_EQ(p.oa_naam, S("Bouw \"De Toren\" \\ zn")); // trimmed
    EXPECT_EQ(p.project_naam, S("Kantoor 't Hoekje"));
    EXPECT_EQ(p.project_id, S("17"));
    EXPECT_FALSE(p.keyveld.isEmpty());
    // Only the company's own prices of the code.
    EXPECT_TRUE(other.pricesOf(S("21.10-a")).empty());
    EXPECT_TRUE(own.pricesOf(S("21.10-b")).empty());
    // The quote marks in this code must count as plain text, so that it matches no row.
    EXPECT_TRUE(own.pricesOf(S("\" or \"1\"=\"1")).empty());
}

TEST_F(PriceTableTest, TakingOverRaisesOrLowersTheListedPrice) {
    own.store(price("a", "100"));
    own.store(price("b", "1,20"));
    const std::vector<StoredPrice> listed = own.pricesOf(S("21.10-a"));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(origins::raisedPrice(listed[0].prijs, 10), S("110,00"));
    // 1,20 less 40% is 0,72, written without the zero before the comma; 100 plus 10% gives 110,00.
    EXPECT_EQ(origins::raisedPrice(listed[1].prijs, -40), S(",72"));
    EXPECT_EQ(origins::raisedPrice(listed[1].prijs, -50), S(",60"));
}

TEST_F(PriceTableTest, RemovingTouchesOnlyTheCompanysListedPrices) {
    own.store(price("a", "1"));
    own.store(price("b", "2"));
    own.store(price("c", "3"));
    other.store(price("x", "9"));
    std::vector<StoredPrice> listed = own.pricesOf(S("21.10-a"));
    const QString otherKey = other.pricesOf(S("21.10-a")).at(0).keyveld;

    EXPECT_FALSE(own.removeOne(otherKey)); // another company's row stays
    EXPECT_TRUE(own.removeOne(listed[1].keyveld));
    EXPECT_FALSE(own.removeOne(listed[1].keyveld)); // gone already
    EXPECT_EQ(descriptions(own), (QStringList{S("a"), S("c")}));

    // Listed again because the old list still holds the key of "b", which is gone.
    listed = own.pricesOf(S("21.10-a"));
    // Three keys go in but 2 is returned: the other company's key is skipped and does not stop the
    // rest.
    EXPECT_EQ(own.removeAll({listed[0].keyveld, listed[1].keyveld, otherKey}), 2);
    EXPECT_TRUE(own.pricesOf(S("21.10-a")).empty());
    EXPECT_EQ(descriptions(other), QStringList{S("x")});
    EXPECT_EQ(own.removeAll({}), 0);
}

TEST_F(PriceTableTest, TheSubcontractorIdComesFromTheQuoteKey) {
    db.execute(
        S("INSERT INTO `plivtor_internet_quotations` (`keyveld`,`subcontractor_name`,`city`) "
          "VALUES (41,'Stukadoor Jansen','Zwolle'),(42,'Onbekend BV','Ede')"));
    db.execute(S("INSERT INTO `murvelin_onderaannemers` (`subcontractor_id`,`onderaannemer`,"
                 "`location_city`) VALUES ('xy77','Stukadoor Jansen','Zwolle'),"
                 "('zz11','Stukadoor Jansen','Kampen')"));
    // After a leading "e" or "Z" the rest is the id itself. After "i" it is the keyveld of an
    // internet quotation, whose name and city are then looked up: 41 gives Stukadoor Jansen in
    // Zwolle, so xy77 and not his namesake zz11 in Kampen.
    EXPECT_EQ(own.subcontractorIdOfKey(S("eab12")), S("ab12"));
    EXPECT_EQ(own.subcontractorIdOfKey(S("ZZ3")), S("Z3"));
    EXPECT_EQ(own.subcontractorIdOfKey(S("i41")), S("xy77"));
    EXPECT_EQ(own.subcontractorIdOfKey(S("i42")), S("")); // not in the address book
    EXPECT_EQ(own.subcontractorIdOfKey(S("i99")), S(""));
    EXPECT_EQ(own.subcontractorIdOfKey(S("")), S(""));
}

} // namespace
