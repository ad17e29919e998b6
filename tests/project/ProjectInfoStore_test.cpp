#include "AtTheSameMoment.h"
#include "DropReplyProxy.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "project/ProjectInfoStore.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::Database;
using platform::Query;
using project::ProjectInfo;
using project::ProjectInfoStore;
using testsupport::TestDatabase;

namespace {

class ProjectInfoStoreTest : public testing::Test {
protected:
    TestDatabase testDb{TestDatabase::Seed::Yes};
    ProjectInfoStore store{testDb.db()};

    QString field(const QString& keyno, const char* name) {
        Query q(testDb.db());
        q << QStringLiteral("select * from plivtor_projects where project_keyno=") +
                 Database::quote(keyno);
        q.open();
        return q.isEmpty() ? QStringLiteral("<none>") : q.field(QString::fromLatin1(name));
    }
};

TEST_F(ProjectInfoStoreTest, ChoiceListsComeFromTheirTables) {
    const std::vector<project::Place> places = store.places();
    ASSERT_GT(places.size(), 10u);
    const auto at = [&](const char* name) {
        for (size_t i = 0; i < places.size(); ++i)
            if (places[i].plaats == QLatin1String(name))
                return int(i);
        return -1;
    };
    ASSERT_GE(at("Alkmaar"), 0);
    EXPECT_LT(at("Alkmaar"), at("Almelo"));
    EXPECT_LT(at("Almelo"), at("Amsterdam"));
    EXPECT_LT(at("Den Haag"), at("Den Helder"));
    const project::Place& alkmaar = places[size_t(at("Alkmaar"))];
    EXPECT_EQ(alkmaar.location_lat, QStringLiteral("52.6324"));
    EXPECT_EQ(alkmaar.location_lng, QStringLiteral("4.7534"));
    EXPECT_TRUE(store.buildingTypes().contains(QStringLiteral("Woningbouw")));
    EXPECT_TRUE(store.tenderTypes().contains(QStringLiteral("Bouwteam")));
}

TEST_F(ProjectInfoStoreTest, TemplatesAreTheCompanysOwn) {
    testDb.db().execute("insert into projectonderleggers (contractor_id, naam) values "
                        "('DEMO000001', 'Woningen & \"rijtjes\"'), ('DEMO000001', 'School'), "
                        "('ANDER00001', 'Kantoor')");
    QStringList names = store.templateNames(QStringLiteral("DEMO000001"));
    names.sort();
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("School"), QStringLiteral("Woningen & \"rijtjes\"")}));
    EXPECT_TRUE(store.templateNames(QStringLiteral("\" or \"\"=\"")).isEmpty());
}

TEST_F(ProjectInfoStoreTest, ANewProjectRowHoldsItsCompanyNameAndDate) {
    const QString name = QStringLiteral("Nieuwbouw \"De Toren\" \\ fase 1");
    const QString keyno = store.insertProject(QStringLiteral("1"), name, QDate(2024, 3, 5));
    ASSERT_FALSE(keyno.isEmpty());
    EXPECT_NE(keyno, QStringLiteral("0"));
    EXPECT_EQ(field(keyno, "contractor_keyno"), QStringLiteral("1"));
    EXPECT_EQ(field(keyno, "project_name"), name);
    EXPECT_EQ(field(keyno, "project_directory"), QStringLiteral("'"));
    Query q(testDb.db());
    q << QStringLiteral("select `date` from plivtor_projects where project_keyno=") +
             Database::quote(keyno);
    q.open();
    EXPECT_EQ(q.dateField(QStringLiteral("date")), QDate(2024, 3, 5));

    // The name is taken for this company (letter case aside), not for another.
    EXPECT_TRUE(store.projectNameTaken(QStringLiteral("1"), name));
    EXPECT_TRUE(store.projectNameTaken(QStringLiteral("1"), name.toUpper()));
    EXPECT_FALSE(store.projectNameTaken(QStringLiteral("2"), name));
    EXPECT_FALSE(store.projectNameTaken(QStringLiteral("1"), QStringLiteral("Ander project")));
    EXPECT_EQ(store.projectNames(QStringLiteral("1")), QStringList{name});

    // A second project gets its own key.
    const QString second =
        store.insertProject(QStringLiteral("1"), QStringLiteral("B"), QDate(2024, 3, 6));
    EXPECT_NE(second, keyno);
}

// The server stored the new project and its reply was lost: the project is
// stored once, not twice, and the row found on a new connection is the one
// the user goes on with. Where the reply is lost before the server committed
// the insert, nothing is stored and the user is told so.
TEST_F(ProjectInfoStoreTest, ANewProjectWhoseReplyWasLostIsStoredOnceAndFound) {
    using testsupport::DropReplyProxy;
    const QString name = QStringLiteral("Nieuwbouw \"De Toren\"");
    const struct {
        const char* what;
        const char* pattern;
        DropReplyProxy::Drop drop;
        bool stored;
    } cases[] = {
        {"COMMIT done", "^COMMIT", DropReplyProxy::Drop::After, true},
        {"COMMIT never arrived", "^COMMIT", DropReplyProxy::Drop::Before, false},
        {"insert done, not committed", "^INSERT INTO `plivtor_projects`",
         DropReplyProxy::Drop::After, false},
        {"insert never arrived", "^INSERT INTO `plivtor_projects`", DropReplyProxy::Drop::Before,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testDb.db().execute(QStringLiteral("delete from plivtor_projects"));
        DropReplyProxy proxy(testDb.settings(), QString::fromLatin1(c.pattern), c.drop);
        Database userConnection(proxy.settings());
        ProjectInfoStore user(userConnection);
        Query rows(testDb.db());
        rows << QStringLiteral("select project_keyno from plivtor_projects");
        if (c.stored) {
            const QString keyno = user.insertProject(QStringLiteral("1"), name, QDate(2024, 3, 5));
            rows.open();
            ASSERT_EQ(rows.recordCount(), 1);
            EXPECT_EQ(rows.field(QStringLiteral("project_keyno")), keyno);
            EXPECT_EQ(field(keyno, "project_name"), name);
        } else {
            try {
                user.insertProject(QStringLiteral("1"), name, QDate(2024, 3, 5));
                ADD_FAILURE() << "an insert that never arrived was taken for a success";
            } catch (const platform::DatabaseError& e) {
                EXPECT_FALSE(e.outcomeUnknown());
                EXPECT_TRUE(e.message().contains(QStringLiteral("niet uitgevoerd")))
                    << e.message().toStdString();
            }
            rows.open();
            EXPECT_EQ(rows.recordCount(), 0);
        }
    }
}

// The server stored the new project and died before its reply came back,
// and was still away when the insert looked: the user was told it is not
// known whether the project was made, and tries again. The row that the
// unconfirmed insert made is this user's own: its name is not taken by it,
// and trying again goes on with that row instead of making a second one.
TEST_F(ProjectInfoStoreTest, ANewProjectTriedAgainAfterAnUnknownOutcomeIsStoredOnce) {
    using testsupport::DropReplyProxy;
    const QString name = QStringLiteral("Nieuwbouw \"De Toren\"");
    DropReplyProxy proxy(testDb.settings(), QStringLiteral("^COMMIT"),
                         DropReplyProxy::Drop::AfterThenDown);
    Database userConnection(proxy.settings());
    ProjectInfoStore user(userConnection);
    try {
        user.insertProject(QStringLiteral("1"), name, QDate(2024, 3, 5));
        ADD_FAILURE() << "an insert whose outcome could not be found out was told done";
    } catch (const platform::DatabaseError& e) {
        EXPECT_TRUE(e.outcomeUnknown()) << e.message().toStdString();
    }
    proxy.up();
    EXPECT_FALSE(user.projectNameTaken(QStringLiteral("1"), name));
    const QString keyno = user.insertProject(QStringLiteral("1"), name, QDate(2024, 3, 5));
    Query rows(testDb.db());
    rows << QStringLiteral("select project_keyno from plivtor_projects");
    rows.open();
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.field(QStringLiteral("project_keyno")), keyno);
    // Made, its name is taken like any other's.
    EXPECT_TRUE(user.projectNameTaken(QStringLiteral("1"), name));
}

// Two users make a new project at the same moment, round after round. Of
// one company under two names, both are made: the name check waits for the
// other's insert on the company's account row, one row and never a gap, so
// neither is refused or deadlocked. Under one name, one is made and the other
// is told so in Dutch. Of two companies, neither waits for the other.
TEST_F(ProjectInfoStoreTest, NewProjectsOfTwoUsersAtTheSameMoment) {
    testDb.db().execute(QStringLiteral("insert into plivtor_contractors (contractor_keyno, "
                                       "contractor_id) values (2, 'COMP000002')"));
    const struct {
        const char* what;
        std::array<const char*, 2> companies;
        std::array<const char*, 2> names;
        int refused;
    } cases[] = {
        {"one company, two names", {"1", "1"}, {"Brug", "Sluis"}, 0},
        {"one company, one name", {"1", "1"}, {"Brug", "Brug"}, 1},
        {"two companies, one name", {"1", "2"}, {"Brug", "Brug"}, 0},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(c.what) + " round " + std::to_string(round));
            testDb.db().execute(QStringLiteral("delete from plivtor_projects"));
            std::array<QString, 2> told;
            const std::array<std::string, 2> failures = testsupport::atTheSameMoment(
                testDb.settings(), [&](Database& connection, int user) {
                    connection.execute(QStringLiteral("select 1"));
                    return [&connection, &told, &c, user] {
                        try {
                            ProjectInfoStore(connection)
                                .insertProject(QString::fromLatin1(c.companies[size_t(user)]),
                                               QString::fromLatin1(c.names[size_t(user)]),
                                               QDate(2024, 3, 5));
                        } catch (const project::ProjectNameTaken& taken) {
                            told[size_t(user)] = QString::fromUtf8(taken.what());
                        }
                    };
                });
            int refused = 0;
            for (size_t user = 0; user < 2; ++user) {
                EXPECT_EQ(failures[user], std::string()) << "user " << user;
                if (!told[user].isEmpty()) {
                    ++refused;
                    EXPECT_EQ(told[user], QStringLiteral("er is al een project aanwezig met deze "
                                                         "naam"));
                }
            }
            EXPECT_EQ(refused, c.refused);
            Query rows(testDb.db());
            rows << QStringLiteral("select project_keyno from plivtor_projects");
            rows.open();
            EXPECT_EQ(rows.recordCount(), 2 - c.refused);
        }
    }
}

TEST_F(ProjectInfoStoreTest, LoadAndDeleteOnlyTouchTheCompanysOwnRow) {
    const QString keyno =
        store.insertProject(QStringLiteral("1"), QStringLiteral("Kantoor"), QDate(2024, 3, 5));
    testDb.db().execute(
        QStringLiteral("update plivtor_projects set projectno='P-12', buildingtype='Woningbouw', "
                       "tendertype='Bouwteam', contact_name='Jan', contact_par='JJ', "
                       "contact_telephone='010', contact_email='jan@bouw.nl', street='Laan 1', "
                       "zip_code='1234 AB', city='Den Haag', client='Gemeente', architect='Arch', "
                       "constructor='Con', quotation_date='2024-3-25', tender_date='2024-3-28' "
                       "where project_keyno=") +
        Database::quote(keyno));
    const auto info = store.load(keyno, QStringLiteral("1"));
    ASSERT_TRUE(info.has_value());
    ProjectInfo expected{
        QStringLiteral("Kantoor"),  QStringLiteral("P-12"),        QStringLiteral("Woningbouw"),
        QStringLiteral("Bouwteam"), QStringLiteral("Jan"),         QStringLiteral("JJ"),
        QStringLiteral("010"),      QStringLiteral("jan@bouw.nl"), QStringLiteral("Laan 1"),
        QStringLiteral("1234 AB"),  QStringLiteral("Den Haag"),    QStringLiteral("Gemeente"),
        QStringLiteral("Arch"),     QStringLiteral("Con"),         QDate(2024, 3, 25),
        QDate(2024, 3, 28)};
    EXPECT_EQ(*info, expected);

    EXPECT_FALSE(store.load(keyno, QStringLiteral("2")).has_value());
    store.deleteProject(keyno, QStringLiteral("2"));
    EXPECT_EQ(field(keyno, "project_name"), QStringLiteral("Kantoor"));
    store.deleteProject(keyno, QStringLiteral("1"));
    EXPECT_EQ(field(keyno, "project_name"), QStringLiteral("<none>"));
}

} // namespace
