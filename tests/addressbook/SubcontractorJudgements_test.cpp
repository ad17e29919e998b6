#include "TestEnvironment.h"

#include "addressbook/SubcontractorJudgements.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

using namespace addressbook;
using platform::Database;
using platform::Query;
using testsupport::TestDatabase;

namespace {

const QString Own = QStringLiteral("OWN0000001");
const QString Other = QStringLiteral("OTHER00001");
const QDate Today(2024, 3, 7);

QString q(const QString& v) {
    return Database::quote(v);
}

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The three tables as sorted lines "table|company|subcontractor|value".
QStringList tables(Database& db) {
    QStringList out;
    Query query(db);
    query << s(
        "select `contractor_id`,`subcontractor_id` from `murvelin_contractor_subcontractor`");
    query.open();
    for (query.first(); !query.eof(); query.next())
        out << s("trusted|") + query.field(s("contractor_id")) + u'|' +
                   query.field(s("subcontractor_id"));
    query.clear();
    query << s("select `contractor_id`,`subcontractor_id`,`rating_int`,`rating_date` from "
               "`murvelin_subcontractor_ratings_by_contractors`");
    query.open();
    for (query.first(); !query.eof(); query.next())
        out << s("rating|") + query.field(s("contractor_id")) + u'|' +
                   query.field(s("subcontractor_id")) + u'|' + query.field(s("rating_int")) + u'|' +
                   query.dateField(s("rating_date")).toString(Qt::ISODate);
    query.clear();
    query << s("select `aan_keyveld`,`oa_keyveld`,`memo` from `murvelin_onderaannemermemos`");
    query.open();
    for (query.first(); !query.eof(); query.next())
        out << s("memo|") + query.field(s("aan_keyveld")) + u'|' + query.field(s("oa_keyveld")) +
                   u'|' + query.field(s("memo"));
    out.sort();
    return out;
}

class JudgementsTest : public testing::Test {
protected:
    TestDatabase db;

    void SetUp() override {
        for (const char* id : {"S1", "S2", "S3", "S4"}) {
            db.db().execute(s("insert into `murvelin_contractor_subcontractor` values (") +
                            q(s(id)) + u',' + q(Other) + u')');
            db.db().execute(
                s("insert into `murvelin_subcontractor_ratings_by_contractors` values (") +
                q(Other) + u',' + q(s(id)) + s(",\"2\",\"2020-01-01\")"));
            db.db().execute(s("insert into `murvelin_onderaannemermemos` values (") + q(Other) +
                            u',' + q(s(id)) + s(",\"van een ander\")"));
        }
        // Our own: S1 trusted, rated 6, with a memo; S2 rated 3; S3 a memo.
        db.db().execute(s("insert into `murvelin_contractor_subcontractor` values (\"S1\",") +
                        q(Own) + u')');
        db.db().execute(s("insert into `murvelin_subcontractor_ratings_by_contractors` values (") +
                        q(Own) + s(",\"S1\",\"6\",\"2023-05-01\"),(") + q(Own) +
                        s(",\"S2\",\"3\",\"2022-02-02\")"));
        db.db().execute(s("insert into `murvelin_onderaannemermemos` values (") + q(Own) +
                        s(",\"S1\",\"eerste\nregel \\\"twee\\\"\"),(") + q(Own) +
                        s(",\"S3\",\"oud\")"));
    }
};

TEST_F(JudgementsTest, ManyAreReadAtOnceAndOnlyTheCompanysOwn) {
    SubcontractorJudgements judgements(db.db(), Own);
    const auto read = judgements.readMany({s("S1"), s("S2"), s("S1"), QString(), s("S3"), s("S4")});
    ASSERT_EQ(read.size(), 3) << "S4 has no judgement of ours";
    EXPECT_EQ(read[s("S1")], (Judgements{true, 6, QDate(2023, 5, 1), s("eerste\nregel \"twee\"")}));
    EXPECT_EQ(read[s("S2")], (Judgements{false, 3, QDate(2022, 2, 2), {}}));
    EXPECT_EQ(read[s("S3")], (Judgements{false, {}, {}, s("oud")}));
    EXPECT_EQ(read, (QHash<QString, Judgements>{{s("S1"), judgements.read(s("S1"))},
                                                {s("S2"), judgements.read(s("S2"))},
                                                {s("S3"), judgements.read(s("S3"))}}));
    EXPECT_TRUE(judgements.readMany({}).isEmpty());
    EXPECT_TRUE(judgements.readMany({QString()}).isEmpty());
}

TEST_F(JudgementsTest, TheDifferenceIsWrittenAndNothingElse) {
    SubcontractorJudgements judgements(db.db(), Own);
    const auto at = judgements.readMany({s("S1"), s("S2"), s("S3"), s("S4")});
    const Judgements s1 = at[s("S1")];
    const Judgements s2 = at[s("S2")];
    const Judgements s3 = at[s("S3")];
    const QStringList before = tables(db.db());

    std::vector<JudgementChange> changes = {
        // Trust withdrawn, rating 6 to 8, memo cleared.
        {s("S1"), s1, {false, 8, {}, {}}},
        // Rating cleared, first memo.
        {s("S2"), s2, {false, {}, {}, s("nieuw \"1\"")}},
        // Trusted, first rating, memo changed.
        {s("S3"), s3, {true, 9, {}, s("anders")}},
        // A second row of S3 with other values is the same subcontractor:
        // its first row counts.
        {s("S3"), s3, {false, 1, {}, {}}},
        // Nothing changed; a memo of blanks is no memo.
        {s("S4"), {}, {false, {}, {}, s("   ")}},
    };
    judgements.writeMany(changes, Today);

    QStringList expected = before;
    expected.removeAll(s("trusted|OWN0000001|S1"));
    expected.removeAll(s("rating|OWN0000001|S1|6|2023-05-01"));
    expected.removeAll(s("rating|OWN0000001|S2|3|2022-02-02"));
    expected.removeAll(s("memo|OWN0000001|S1|eerste\nregel \"twee\""));
    expected.removeAll(s("memo|OWN0000001|S3|oud"));
    expected << s("rating|OWN0000001|S1|8|2023-05-01") << s("memo|OWN0000001|S2|nieuw \"1\"")
             << s("trusted|OWN0000001|S3") << s("rating|OWN0000001|S3|9|2024-03-07")
             << s("memo|OWN0000001|S3|anders");
    expected.sort();
    EXPECT_EQ(tables(db.db()), expected);

    // Writing the same difference again, as a second save from values read
    // before the first would, adds no second row.
    judgements.writeMany({{s("S3"), s3, {true, 9, {}, s("anders")}}}, Today);
    EXPECT_EQ(tables(db.db()), expected);
    // No change, no statement, no transaction left open.
    judgements.writeMany({{s("S4"), {}, {}}}, Today);
    EXPECT_FALSE(db.db().inTransaction());
}

TEST_F(JudgementsTest, AFailureMidwayLeavesEveryTableAsItWas) {
    SubcontractorJudgements judgements(db.db(), Own);
    const auto at = judgements.readMany({s("S1"), s("S2"), s("S3")});
    const QStringList before = tables(db.db());
    // The memos go first; the rating does not fit its column and fails.
    std::vector<JudgementChange> changes = {
        {s("S1"), at[s("S1")], {false, 6, {}, s("gewijzigd")}},
        {s("S2"), at[s("S2")], {true, 300, {}, s("nieuw")}},
    };
    EXPECT_THROW(judgements.writeMany(changes, Today), platform::DatabaseError);
    EXPECT_EQ(tables(db.db()), before);
    EXPECT_FALSE(db.db().inTransaction());

    // Inside the caller's transaction the caller decides.
    {
        platform::Transaction t(db.db());
        judgements.writeMany({{s("S4"), {}, {true, {}, {}, {}}}}, Today);
    }
    EXPECT_EQ(tables(db.db()), before);
}

} // namespace
