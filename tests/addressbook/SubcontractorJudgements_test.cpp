#include "AtTheSameMoment.h"
#include "DropReplyProxy.h"
#include "TestEnvironment.h"

#include "addressbook/SubcontractorJudgements.h"
#include "platform/Database.h"

#include <array>
#include <gtest/gtest.h>

using namespace addressbook;
using platform::Database;
using platform::Query;
using testsupport::DropReplyProxy;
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

// Two users of the company, each at a workstation with its own connection,
// change the judgements of one subcontractor they opened at the same time:
// the second save decides nothing the first changed. Own S1 is rated 6 with a
// memo, S4 has no rating of ours.
TEST_F(JudgementsTest, ARatingTwoUsersChangedIsRefusedAndDifferentFieldsBothStay) {
    const QString ratingRefused =
        s("Een andere gebruiker heeft intussen ook de beoordeling van deze onderaannemer "
          "gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om de opgeslagen "
          "beoordeling te zien.");
    const struct {
        const char* what;
        const char* id;
        std::optional<int> theirRating;
        const char* theirMemo; // nullptr: left as it was
        std::optional<int> myRating;
        const char* myMemo;
        QString refusal; // empty: my save goes through
        std::optional<int> ratingAfter;
        const char* memoAfter;
    } cases[] = {
        {"both the rating", "S1", 7, nullptr, 3, nullptr, ratingRefused, 7, "eerste"},
        {"their rating, my memo", "S1", 7, nullptr, 6, "mijn memo", {}, 7, "mijn memo"},
        {"their memo, my rating", "S1", 6, "hun memo", 3, nullptr, {}, 3, "hun memo"},
        {"both the same rating", "S1", 8, nullptr, 8, nullptr, {}, 8, "eerste"},
        {"their rating cleared, mine changed",
         "S1",
         {},
         nullptr,
         3,
         nullptr,
         ratingRefused,
         {},
         "eerste"},
        {"their rating changed, mine cleared",
         "S1",
         7,
         nullptr,
         {},
         nullptr,
         ratingRefused,
         7,
         "eerste"},
        {"both a first rating", "S4", 5, nullptr, 9, nullptr, ratingRefused, 5, nullptr},
        {"both the same first rating", "S4", 5, nullptr, 5, nullptr, {}, 5, nullptr},
    };
    Database secondConnection(db.settings());
    for (const auto& c : cases) {
        const QString id = s(c.id);
        SubcontractorJudgements mine(db.db(), Own);
        SubcontractorJudgements theirs(secondConnection, Own);
        // Both start from the judgements of the fixture.
        const Judgements original = mine.read(id);
        const Judgements openedByThem = theirs.read(id);
        const Judgements opened = mine.read(id);

        Judgements their = openedByThem;
        their.rating = c.theirRating;
        if (c.theirMemo)
            their.memo = s(c.theirMemo);
        theirs.write(id, openedByThem, their, Today);
        const QStringList between = tables(db.db());

        Judgements my = opened;
        my.rating = c.myRating;
        if (c.myMemo)
            my.memo = s(c.myMemo);
        try {
            mine.write(id, opened, my, Today);
            EXPECT_TRUE(c.refusal.isEmpty()) << c.what << ": their save was overwritten";
        } catch (const SaveRefused& refused) {
            EXPECT_EQ(refused.message(), c.refusal) << c.what;
            EXPECT_EQ(tables(db.db()), between) << c.what; // nothing of mine written
        }
        const Judgements now = mine.read(id);
        EXPECT_EQ(now.rating, c.ratingAfter) << c.what;
        EXPECT_TRUE(now.memo.startsWith(c.memoAfter ? s(c.memoAfter) : QString())) << c.what;
        EXPECT_EQ(now.memo.isEmpty(), c.memoAfter == nullptr) << c.what;

        // Back to the fixture for the next case.
        mine.write(id, now, original, Today);
        ASSERT_EQ(mine.read(id).rating, original.rating) << c.what;
    }

    // Many at once (the quote overview): one stale rating stops the whole
    // batch.
    SubcontractorJudgements mine(db.db(), Own);
    const auto opened = mine.readMany({s("S1"), s("S2")});
    SubcontractorJudgements(secondConnection, Own)
        .write(s("S2"), opened[s("S2")], {false, 4, {}, {}}, Today);
    const QStringList between = tables(db.db());
    try {
        mine.writeMany({{s("S1"), opened[s("S1")], {true, 9, {}, opened[s("S1")].memo}},
                        {s("S2"), opened[s("S2")], {false, 1, {}, {}}}},
                       Today);
        FAIL() << "the other user's rating was overwritten";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(),
                  s("Een andere gebruiker heeft intussen ook de beoordeling van 1 van deze "
                    "onderaannemers gewijzigd; er is niets opgeslagen. Open het scherm opnieuw "
                    "om de opgeslagen beoordelingen te zien."));
    }
    EXPECT_EQ(tables(db.db()), between);
}

// Two users of the company, each at a workstation with its own connection,
// save the judgements of two different subcontractors at the same moment:
// first ones, changed ones, cleared ones. Users of different subcontractors
// never wait for each other, let alone are refused for it; round after round
// both are stored.
TEST_F(JudgementsTest, TwoUsersJudgingTwoSubcontractorsAtTheSameMomentAreBothStored) {
    const struct {
        const char* what;
        bool storedBefore;  // the subcontractors are trusted, rated 3, with a memo
        bool trustedOpened; // the window shows them trusted
        Judgements after;
    } cases[] = {
        {"first ratings", false, false, {false, 7, {}, {}}},
        {"first memos", false, false, {false, {}, {}, s("eerste memo")}},
        {"first of all three", false, false, {true, 4, {}, s("alles")}},
        {"changed ones", true, true, {true, 8, {}, s("nieuw")}},
        {"cleared ones", true, true, {}},
        {"trust another withdrew", false, true, {false, 5, {}, s("zonder")}},
    };
    int caseNo = 0;
    for (const auto& c : cases) {
        ++caseNo;
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            std::array<QString, 2> ids;
            for (int user = 0; user < 2; ++user) {
                ids[size_t(user)] = s("C%1R%2U%3").arg(caseNo).arg(round).arg(user);
                const QString id = q(ids[size_t(user)]);
                if (!c.storedBefore)
                    continue;
                db.db().execute(s("insert into `murvelin_contractor_subcontractor` values (") + id +
                                u',' + q(Own) + u')');
                db.db().execute(
                    s("insert into `murvelin_subcontractor_ratings_by_contractors` values (") +
                    q(Own) + u',' + id + s(",\"3\",\"2021-06-01\")"));
                db.db().execute(s("insert into `murvelin_onderaannemermemos` values (") + q(Own) +
                                u',' + id + s(",\"oud\")"));
            }
            const auto failures = testsupport::atTheSameMoment(
                db.settings(), [&](Database& connection, int user) -> std::function<void()> {
                    const QString& id = ids[size_t(user)];
                    Judgements opened = SubcontractorJudgements(connection, Own).read(id);
                    opened.trusted = c.trustedOpened;
                    return [&connection, id, opened, &c] {
                        SubcontractorJudgements(connection, Own).write(id, opened, c.after, Today);
                    };
                });
            SubcontractorJudgements judgements(db.db(), Own);
            for (int user = 0; user < 2; ++user) {
                EXPECT_EQ(failures[size_t(user)], std::string()) << "user " << user;
                const Judgements now = judgements.read(ids[size_t(user)]);
                EXPECT_EQ(now.trusted, c.after.trusted) << "user " << user;
                EXPECT_EQ(now.rating, c.after.rating) << "user " << user;
                EXPECT_EQ(now.memo, c.after.memo) << "user " << user;
            }
        }
    }
}

// Two users of the company save many judgements at once (the assessment
// screen, the quote overview) at the same moment, each at a workstation with
// its own connection: each a first memo of a subcontractor of its own, and a
// first rating of the same subcontractor, 5 and 9. One is stored whole; the
// other is told so and writes nothing, not even its memo. Never both told
// stored with one rating lost.
TEST_F(JudgementsTest, TwoUsersSavingManyWithOneFirstRatingAtTheSameMoment) {
    const QString refusal =
        s("Een andere gebruiker heeft intussen ook de beoordeling van 1 van deze onderaannemers "
          "gewijzigd; er is niets opgeslagen. Open het scherm opnieuw om de opgeslagen "
          "beoordelingen te zien.");
    const std::array<int, 2> ratings = {5, 9};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const QString shared = s("B%1").arg(round);
        const std::array<QString, 2> memoOf = {s("B%1M0").arg(round), s("B%1M1").arg(round)};
        const auto failures = testsupport::atTheSameMoment(
            db.settings(), [&](Database& connection, int user) -> std::function<void()> {
                const size_t u = size_t(user);
                const std::vector<JudgementChange> changes = {
                    {memoOf[u], {}, {false, {}, {}, s("memo van %1").arg(user)}},
                    {shared, {}, {false, ratings[u], {}, {}}},
                };
                return [&connection, changes] {
                    SubcontractorJudgements(connection, Own).writeMany(changes, Today);
                };
            });
        if (failures[0].empty() == failures[1].empty()) {
            ADD_FAILURE() << "told: \"" << failures[0] << "\" and \"" << failures[1] << '"';
            continue;
        }
        const size_t stays = failures[0].empty() ? 0 : 1;
        EXPECT_EQ(failures[1 - stays], refusal.toStdString());
        SubcontractorJudgements judgements(db.db(), Own);
        EXPECT_EQ(judgements.read(shared).rating, ratings[stays]);
        EXPECT_EQ(judgements.read(memoOf[stays]).memo, s("memo van %1").arg(stays));
        EXPECT_EQ(judgements.read(memoOf[1 - stays]), Judgements{}) << "half of it stored";
    }
}

// The screens that save many judgements at once, with the COMMIT lost on the
// way or its reply lost: what they are told is what is stored, and saving
// the same again goes through.
TEST_F(JudgementsTest, ALostCommitOfManyIsFoundOut) {
    for (const auto drop : {DropReplyProxy::Drop::Before, DropReplyProxy::Drop::After}) {
        const bool committed = drop == DropReplyProxy::Drop::After;
        DropReplyProxy proxy(db.settings(), s("^COMMIT"), drop);
        Database workstation(proxy.settings());
        SubcontractorJudgements judgements(workstation, Own);
        const auto opened = judgements.readMany({s("S1"), s("S2")});
        const QStringList before = tables(db.db());
        const std::vector<JudgementChange> changes = {
            {s("S1"), opened[s("S1")], {false, 2, {}, s("nieuw memo")}},
            {s("S2"), opened[s("S2")], {true, {}, {}, {}}},
        };
        try {
            judgements.writeMany(changes, Today);
            EXPECT_TRUE(committed);
        } catch (const platform::DatabaseError& e) {
            EXPECT_FALSE(committed);
            EXPECT_FALSE(e.outcomeUnknown()) << e.message().toStdString();
            EXPECT_EQ(tables(db.db()), before);
        }
        judgements.writeMany(changes, Today);
        const auto now = judgements.readMany({s("S1"), s("S2")});
        EXPECT_EQ(now[s("S1")].rating, 2);
        EXPECT_EQ(now[s("S1")].memo, s("nieuw memo"));
        EXPECT_TRUE(now[s("S2")].trusted);
        EXPECT_EQ(now[s("S2")].rating, std::nullopt);
        // Back to the fixture for the next round.
        judgements.writeMany(
            {{s("S1"), now[s("S1")], opened[s("S1")]}, {s("S2"), now[s("S2")], opened[s("S2")]}},
            Today);
    }
}

} // namespace
