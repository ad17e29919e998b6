#include "AnotherUsersLock.h"
#include "AtTheSameMoment.h"
#include "DropReplyProxy.h"
#include "PrivateServer.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "project/ProjectInfoStore.h"
#include "project/ProjectStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace project;
using platform::Database;
using platform::Query;
using testsupport::DropReplyProxy;
using testsupport::TestDatabase;

namespace {

// Two companies, each with a project; the store works for the first.
class ProjectStoreTest : public testing::Test {
protected:
    TestDatabase testDb;
    Database& db = testDb.db();
    ProjectStore store{db, S("COMP000001"), S("1")};
    QString own;
    QString other;

    QString insertProject(const char* contractorKeyno, const char* name) {
        Query q(db);
        q << S("insert into plivtor_projects (contractor_keyno, project_name, grids) values (") +
                 Database::quote(S(contractorKeyno)) + u',' + Database::quote(S(name)) +
                 S(", \"stored grids\")");
        q.execute();
        return QString::number(q.lastInsertId());
    }

    // One field of one row.
    QString value(const QString& statement, const char* field) {
        Query q(db);
        q << statement;
        q.open();
        return q.isEmpty() ? S("<no row>") : q.field(S(field));
    }
    int count(const QString& statement) {
        Query q(db);
        q << statement;
        q.open();
        return q.recordCount();
    }

    ProjectSave sample(const QString& key) {
        ProjectSave p;
        p.projectKeyno = key;
        p.info.project_name = S("Brug \"De Hoop\"");
        p.info.projectno = S("P-12");
        p.info.buildingtype = S("Woningbouw");
        p.info.tendertype = S("Bouwteam");
        p.info.contact_name = S("Jan Jansen");
        p.info.contact_par = S("JJ");
        p.info.contact_telephone = S("030-1234567");
        p.info.contact_email = S("jan@bouw.nl");
        p.info.street = S("Dorpsstraat 1");
        p.info.zip_code = S("3811 AB");
        p.info.city = S("Amersfoort");
        p.info.client = S("Gemeente");
        p.info.architect = S("Architect & Co");
        p.info.constructor = S("Constructeur\\Partners");
        p.info.quotation_date = QDate(2024, 3, 27);
        p.info.tender_date = QDate(2024, 4, 1);
        p.grids = S("#v2\r\ng0-bestek-26-24\r\ng0-1-3-bestek\r\n");
        p.mirror = S("#v2`0~0~22.10.00`");
        p.begrotingsfile = S("/home/jan/ramingen/brug.xtbf");
        p.emailonderlegger = S("aanvraag.txt");
        // Saved over the row as it is now, as a user who just opened it.
        p.version = store.version(key).value_or(QString());
        p.planning = {QDate(2024, 3, 7), QDate(2024, 3, 27), QDate(2024, 4, 1),
                      S("#datum binnenkomst~7-3-2024~#uiterste datum offertes~27-3-2024~"
                        "#datum aanbesteding~1-4-2024~")};
        p.archive = std::vector<QuoteArchiveRow>{
            {S("AB12cd34EF"), S("22.10.00"), S("1"), S("Stenen BV"), S("12.500"), S("0"), S("0 "),
             S("100"), S("95"), S("90")},
            {S("QW12er34TY"), S("22.10.00"), S("-4"), S("Kalk - Ede"), {}, {}, {}, {}, {}, {}}};
        return p;
    }

    void SetUp() override {
        own = insertProject("1", "Brug");
        other = insertProject("2", "Tunnel");
        // The other company's planning and archive of the same key.
        db.execute(S("insert into cp_data (aannemer_id, project_keyveld, data) values "
                     "(\"COMP000002\", ") +
                   own + S(", \"theirs\")"));
        db.execute(S("insert into oa_data (aan_id, oa_id, project_id) values (\"COMP000002\", "
                     "\"X\", \"") +
                   own + S("\")"));
    }
};

TEST_F(ProjectStoreTest, ASaveWritesTheRowThePlanningAndTheArchive) {
    store.save(sample(own));
    const QString row = S("select * from plivtor_projects where project_keyno=") + own;
    EXPECT_EQ(value(row, "project_name"), S("Brug \"De Hoop\""));
    EXPECT_EQ(value(row, "constructor"), S("Constructeur\\Partners"));
    EXPECT_EQ(value(row, "architect"), S("Architect & Co"));
    EXPECT_EQ(value(row, "grids"), S("#v2\r\ng0-bestek-26-24\r\ng0-1-3-bestek\r\n"));
    EXPECT_EQ(value(row, "mirror"), S("#v2`0~0~22.10.00`"));
    EXPECT_EQ(value(row, "begrotingsfile"), S("|home|jan|ramingen|brug.xtbf"));
    EXPECT_EQ(value(row, "emailonderlegger"), S("aanvraag.txt"));
    EXPECT_EQ(value(S("select date_format(quotation_date, '%Y-%m-%d') d from plivtor_projects "
                      "where project_keyno=") +
                        own,
                    "d"),
              S("2024-03-27"));

    const QString planning =
        S("select *, date_format(datum_binnen, '%Y-%m-%d') binnen from cp_data where "
          "aannemer_id=\"COMP000001\" and project_keyveld=") +
        own;
    EXPECT_EQ(value(planning, "binnen"), S("2024-03-07"));
    EXPECT_EQ(value(planning, "projectnaam"), S("Brug \"De Hoop\""));
    EXPECT_EQ(value(planning, "calculator"), S("Jan Jansen"));
    EXPECT_TRUE(value(planning, "data").startsWith(S("#datum binnenkomst~7-3-2024~")));

    const QString archive =
        S("select * from oa_data where aan_id=\"COMP000001\" and project_id=\"") + own + u'"';
    EXPECT_EQ(count(archive), 2);
    EXPECT_EQ(value(archive + S(" and volgno=\"1\""), "verschil€"), S("0"));
    EXPECT_EQ(value(archive + S(" and volgno=\"1\""), "kpp"), S("90"));
    EXPECT_EQ(value(S("select date_format(datum, '%Y-%m-%d') d from oa_data where "
                      "aan_id=\"COMP000001\" and volgno=\"-4\""),
                    "d"),
              S("2024-04-01"));

    // A second save updates the planning row and replaces the archive; a
    // save without comparisons leaves the archive alone.
    ProjectSave second = sample(own);
    second.planning.data = S("#datum binnenkomst~8-3-2024~");
    second.archive = std::vector<QuoteArchiveRow>{
        {S("AB12cd34EF"), S("22.10.00"), S("-1"), S("Stenen BV"), S("12.000"), {}, {}, {}, {}, {}}};
    second.version = store.save(second);
    EXPECT_EQ(count(S("select * from cp_data where aannemer_id=\"COMP000001\"")), 1);
    EXPECT_EQ(value(planning, "data"), S("#datum binnenkomst~8-3-2024~"));
    EXPECT_EQ(count(archive), 1);
    second.archive.reset();
    second.version = store.save(second);
    EXPECT_EQ(count(archive), 1);
    // An empty archive empties it; no row without a subcontractor is written.
    second.archive = std::vector<QuoteArchiveRow>{};
    store.save(second);
    EXPECT_EQ(count(archive), 0);

    // The other company's rows of the same key were never touched.
    EXPECT_EQ(value(S("select data from cp_data where aannemer_id=\"COMP000002\""), "data"),
              S("theirs"));
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000002\"")), 1);
}

const QString kSavedMeanwhile = S("Dit project is intussen door een ander opgeslagen; sla het op "
                                  "onder een andere naam of open het opnieuw");

TEST_F(ProjectStoreTest, ASaveOverWhatAnotherUserSavedSinceIsRefusedAndWritesNothing) {
    store.save(sample(own));
    // Two estimators of the company open the project, each at his own
    // workstation with his own connection.
    Database secondConnection(testDb.settings());
    ProjectStore second(secondConnection, S("COMP000001"), S("1"));
    const std::optional<StoredProject> mine = store.load(own);
    const std::optional<StoredProject> theirs = second.load(own);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->version, theirs->version);

    // The second one saves first.
    ProjectSave theirSave = sample(own);
    theirSave.version = theirs->version;
    theirSave.grids = S("their grids");
    theirSave.planning.data = S("their planning");
    const QString theirVersion = second.save(theirSave);
    EXPECT_NE(theirVersion, mine->version);

    // The first one saves the copy he opened before that.
    ProjectSave mySave = sample(own);
    mySave.version = mine->version;
    mySave.grids = S("my grids");
    mySave.info.projectno = S("P-13");
    mySave.archive = std::vector<QuoteArchiveRow>{};
    try {
        store.save(mySave);
        FAIL() << "the other one's save was overwritten";
    } catch (const ProjectSavedMeanwhile& refused) {
        EXPECT_EQ(QString::fromUtf8(refused.what()), kSavedMeanwhile);
    }
    const QString row = S("select * from plivtor_projects where project_keyno=") + own;
    EXPECT_EQ(value(row, "grids"), S("their grids"));
    EXPECT_EQ(value(row, "projectno"), S("P-12"));
    EXPECT_EQ(value(S("select data from cp_data where aannemer_id=\"COMP000001\""), "data"),
              S("their planning"));
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000001\"")), 2);

    // Opened again, his save goes through; what a save gives back lets the
    // same user save again, and the other one is refused in turn.
    mySave.version = store.load(own)->version;
    EXPECT_EQ(mySave.version, theirVersion);
    mySave.version = store.save(mySave);
    mySave.grids = S("my grids, later");
    store.save(mySave);
    EXPECT_EQ(value(row, "grids"), S("my grids, later"));
    theirSave.version = theirVersion;
    EXPECT_THROW(second.save(theirSave), ProjectSavedMeanwhile);
    EXPECT_EQ(value(row, "grids"), S("my grids, later"));
}

TEST_F(ProjectStoreTest, EveryTextASaveWritesCountsAndNoOtherDoes) {
    store.save(sample(own));
    Database otherUser(testDb.settings());
    const QString thisRow = S(" where project_keyno=") + own;
    const QString thisPlanning = S(" where aannemer_id=\"COMP000001\" and project_keyveld=") + own;
    const struct {
        QString change; // what another user (or another window) wrote meanwhile
        bool refused;
    } cases[] = {
        {S("update plivtor_projects set grids=concat(grids, 'x')") + thisRow, true},
        // The same length: the content counts, not only the size.
        {S("update plivtor_projects set grids=replace(grids, 'bestek', 'BESTEK')") + thisRow, true},
        {S("update plivtor_projects set mirror='#v2`1~0~22.10.00`'") + thisRow, true},
        {S("update plivtor_projects set contact_par='PJ'") + thisRow, true},
        {S("update plivtor_projects set tender_date='2024-05-01'") + thisRow, true},
        {S("update plivtor_projects set begrotingsfile=NULL") + thisRow, true},
        {S("update cp_data set data='anders'") + thisPlanning, true},
        {S("update cp_data set datum_binnen='2024-03-08'") + thisPlanning, true},
        // Texts that a project save does not write have savers of their own.
        {S("update plivtor_projects set memo='{~rtf1 x}'") + thisRow, false},
        {S("update plivtor_projects set vragenlijst='v', uitslag='u'") + thisRow, false},
        {S("update cp_data set weekends='1-1-2024;'") + thisPlanning, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.toStdString());
        const ProjectSave opened = sample(own);
        otherUser.execute(c.change);
        if (c.refused)
            EXPECT_THROW(store.save(opened), ProjectSavedMeanwhile);
        else
            EXPECT_NO_THROW(store.save(opened));
    }
}

// Every field of the project information is written by a save, read back
// by an open, and counts in the version: another user's change of any one
// of them refuses a save over it.
TEST_F(ProjectStoreTest, EveryFieldOfTheProjectInformationIsWrittenReadAndVersioned) {
    ProjectSave p = sample(own);
    store.save(p);
    EXPECT_EQ(store.load(own)->info, p.info);
    Database otherUser(testDb.settings());
    const QString thisRow = S(" where project_keyno=") + own;
    QStringList columns;
    for (const ProjectInfoText& column : kProjectInfoTexts)
        columns << QString::fromLatin1(column.column);
    for (const ProjectInfoDate& column : kProjectInfoDates)
        columns << QString::fromLatin1(column.column);
    ASSERT_EQ(columns.size(), 16);
    for (const QString& column : columns) {
        SCOPED_TRACE(column.toStdString());
        const ProjectSave opened = sample(own);
        otherUser.execute(S("update plivtor_projects set `") + column +
                          (column.endsWith(S("_date")) ? S("`='2025-01-02'") : S("`='anders'")) +
                          thisRow);
        EXPECT_THROW(store.save(opened), ProjectSavedMeanwhile);
    }
}

// The server committed the save and the reply to the COMMIT was lost on its
// way back: the stored version, read on a new connection, is the one this
// save wrote, so the save is told saved and gives that version, and the
// same user's next save goes through.
TEST_F(ProjectStoreTest, ASaveWhoseCommitReplyWasLostIsFoundSavedAndTheNextSavePasses) {
    DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), DropReplyProxy::Drop::After);
    Database userConnection(proxy.settings());
    ProjectStore user(userConnection, S("COMP000001"), S("1"));
    ProjectSave p = sample(own);
    p.grids = S("na de verloren bevestiging");
    const QString saved = user.save(p);
    EXPECT_TRUE(user.savedAfterLostReply());
    EXPECT_EQ(store.version(own), saved);
    EXPECT_EQ(store.load(own)->grids, S("na de verloren bevestiging"));

    p.version = saved;
    p.grids = S("de volgende keer");
    EXPECT_NO_THROW(p.version = user.save(p));
    EXPECT_FALSE(user.savedAfterLostReply());
    EXPECT_EQ(store.load(own)->grids, S("de volgende keer"));
}

// The server committed the save and died before its reply came back, and
// was still away when the save looked: the outcome is unknown, and the save
// gives the version it would have made. With that version remembered, the
// same user's next save goes through; a save of another user in between is
// still refused.
TEST_F(ProjectStoreTest, AfterAnUnknownOutcomeTheSameUsersNextSavePassesAndAnothersIsRefused) {
    // A save over `opened` whose outcome stays unknown; gives the version it
    // would have made.
    const auto saveUnconfirmed = [&](const QString& opened, const QString& grids) {
        DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), DropReplyProxy::Drop::AfterThenDown);
        Database userConnection(proxy.settings());
        ProjectSave p = sample(own);
        p.version = opened;
        p.grids = grids;
        try {
            ProjectStore(userConnection, S("COMP000001"), S("1")).save(p);
            ADD_FAILURE() << "a save whose outcome could not be found out was told saved";
        } catch (const ProjectSaveUnconfirmed& e) {
            EXPECT_TRUE(e.outcomeUnknown());
            return e.version();
        }
        return QString();
    };

    const QString opened = store.save(sample(own));
    const QString unconfirmed = saveUnconfirmed(opened, S("niet bevestigd"));
    EXPECT_EQ(store.version(own), unconfirmed); // the server did store it
    ProjectSave next = sample(own);
    next.version = opened;
    next.unconfirmedVersion = unconfirmed;
    next.grids = S("de volgende keer");
    QString saved;
    EXPECT_NO_THROW(saved = store.save(next));
    EXPECT_EQ(store.load(own)->grids, S("de volgende keer"));

    const QString again = saveUnconfirmed(saved, S("weer niet bevestigd"));
    ProjectSave theirs = sample(own);
    theirs.version = again;
    theirs.grids = S("hun werk");
    Database otherUser(testDb.settings());
    ProjectStore(otherUser, S("COMP000001"), S("1")).save(theirs);
    next.version = saved;
    next.unconfirmedVersion = again;
    EXPECT_THROW(store.save(next), ProjectSavedMeanwhile);
    EXPECT_EQ(store.load(own)->grids, S("hun werk"));
}

// The COMMIT never reached the server: the stored version is still the
// opened one, so the save is told not saved, nothing of it is stored, and
// trying again goes through.
TEST_F(ProjectStoreTest, ASaveWhoseCommitNeverArrivedIsToldNotSavedAndLeavesTheRowAsItWas) {
    const QString before = store.save(sample(own));
    DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), DropReplyProxy::Drop::Before);
    Database userConnection(proxy.settings());
    ProjectStore user(userConnection, S("COMP000001"), S("1"));
    ProjectSave p = sample(own);
    p.grids = S("niet vastgelegd");
    p.planning.data = S("niet vastgelegd");
    p.archive = std::vector<QuoteArchiveRow>{};
    try {
        user.save(p);
        FAIL() << "a save whose COMMIT never arrived was told saved";
    } catch (const platform::DatabaseError& e) {
        EXPECT_FALSE(e.outcomeUnknown());
        EXPECT_TRUE(e.message().startsWith(
            S("De verbinding met de database is verbroken; de opdracht is niet uitgevoerd en er "
              "is niets half opgeslagen.")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(user.savedAfterLostReply());
    EXPECT_EQ(store.version(own), before);
    EXPECT_EQ(value(S("select grids from plivtor_projects where project_keyno=") + own, "grids"),
              sample(own).grids);
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000001\"")), 2);

    EXPECT_NO_THROW(user.save(p));
    EXPECT_EQ(store.load(own)->grids, S("niet vastgelegd"));
}

// User A's save holds the project row and changes only the planning; user
// B's save of an older copy waits for A's lock and must then see A's
// planning: refused, and A's planning stays.
TEST_F(ProjectStoreTest, ASaveThatWaitedForAnotherUsersLockSeesTheirPlanningAndIsRefused) {
    const QString opened = store.save(sample(own));
    Database a(testDb.settings());
    const QString thisRow = S(" from plivtor_projects where project_keyno=") + own;
    platform::Transaction holding(a);
    a.execute(S("select project_keyno") + thisRow + S(" for update"));
    a.execute(S("update cp_data set data='planning van A' where aannemer_id=\"COMP000001\" and "
                "project_keyveld=") +
              own);

    ProjectSave stale = sample(own);
    stale.version = opened;
    stale.planning.data = S("planning van B");
    std::atomic<bool> refused = false;
    std::atomic<bool> done = false;
    std::string failure;
    std::thread b([&] {
        // A connection is used on the thread that made it.
        try {
            Database connection(testDb.settings());
            ProjectStore store(connection, S("COMP000001"), S("1"));
            store.save(stale);
        } catch (const ProjectSavedMeanwhile&) {
            refused = true;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        done = true;
    });
    // B waits on A's lock, as the server's list of lock waits shows.
    const auto waiting = [&] {
        Query q(db);
        q << S("select count(*) as n from information_schema.innodb_lock_waits");
        q.open();
        return q.field(S("n")).toInt() > 0;
    };
    for (int n = 0; n < 200 && !waiting() && !done; ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_FALSE(done) << "B's save did not wait for A's lock";
    holding.commit();
    b.join();
    EXPECT_EQ(failure, std::string());
    EXPECT_TRUE(refused) << "B's stale save was accepted over A's planning";
    EXPECT_EQ(value(S("select data from cp_data where aannemer_id=\"COMP000001\" and "
                      "project_keyveld=") +
                        own,
                    "data"),
              S("planning van A"));
}

using testsupport::PrivateServer;

// A project of the first company on a private server; gives its key.
QString insertBrug(Database& db) {
    Query q(db);
    q << S("insert into plivtor_projects (contractor_keyno, project_name) values (\"1\", "
           "\"Brug\")");
    q.execute();
    return QString::number(q.lastInsertId());
}

TEST(ProjectStoreServer, AServerRestartedBetweenTwoSavesCostsNothing) {
    PrivateServer server;
    Database db(server.settings());
    const QString key = insertBrug(db);
    ProjectStore store(db, S("COMP000001"), S("1"));
    ProjectSave p;
    p.projectKeyno = key;
    p.info.project_name = S("Brug");
    p.grids = S("eerste");
    p.version = store.version(key).value_or(QString());
    p.version = store.save(p);

    // Within a few seconds, far less than any idle time-out: the program's
    // connection looks open but the server behind it is a new one.
    server.restart();
    p.grids = S("tweede");
    ASSERT_NO_THROW(p.version = store.save(p));
    EXPECT_EQ(store.load(key)->grids, S("tweede"));
    EXPECT_EQ(store.load(key)->version, p.version);
}

// A project stored while the server took it, and the server's limit lowered
// below its size afterwards (a server moved, a stock configuration). The
// project is opened whole, or, where the server withholds the grids, not at
// all with a message that names the server's setting: never as empty, which
// the next save would store. A save
// over the limit, sent in pieces or quoted into its statement, is refused
// with a sentence that names the setting and does not ask to try again; the
// stored row keeps every byte and the connection goes on working.
TEST(ProjectStoreServer, AProjectOverTheServersLimitIsNeitherOpenedEmptyNorSavedOver) {
    PrivateServer server;
    Database admin(server.settings());
    const QString keyno = insertBrug(admin);
    ProjectStore stored(admin, S("COMP000001"), S("1"));
    ProjectSave p;
    p.projectKeyno = keyno;
    p.info.project_name = S("Brug");
    p.grids = S("#v2\r\ng0-bestek-26-24\r\n") +
              S("g0-6-10-regel met \u20ac en caf\u00e9\r\n").repeated(100'000); // 3.3 MB
    p.mirror = S("#v2`0~0~22.10.00`");
    p.version = stored.version(keyno).value_or(QString());
    p.version = stored.save(p);
    const auto digest = [&](Database& db) {
        Query q(db);
        q << S("select concat(length(grids), '/', sha2(grids, 256), '/', length(mirror)) as d "
               "from plivtor_projects where project_keyno=") +
                 keyno;
        q.open();
        return q.field(S("d"));
    };
    const QString before = digest(admin);
    admin.execute(S("SET GLOBAL max_allowed_packet = 1048576"));

    // A connection made after the change has the server's new limit.
    Database userDb(server.settings());
    ProjectStore user(userDb, S("COMP000001"), S("1"));
    for (const auto grids :
         {ProjectStore::Grids::AsUtf8, ProjectStore::Grids::AsText, ProjectStore::Grids::Parsed}) {
        try {
            const std::optional<StoredProject> opened = user.load(keyno, grids);
            ASSERT_TRUE(opened);
            if (grids == ProjectStore::Grids::Parsed) {
                ASSERT_EQ(opened->parsedGrids.size(), 1u);
                EXPECT_EQ(opened->parsedGrids[0].cells.size(), 100'000u);
            } else {
                EXPECT_EQ(grids == ProjectStore::Grids::AsUtf8
                              ? QString::fromUtf8(opened->gridsUtf8)
                              : opened->grids,
                          p.grids);
            }
            EXPECT_EQ(opened->version, p.version);
        } catch (const ProjectTooLarge& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(S("max_allowed_packet"))) << e.what();
        }
    }

    ProjectSave larger = p;
    larger.version = user.version(keyno).value_or(QString());
    larger.grids = p.grids + S("g0-6-11-nog een regel\r\n");
    const std::function<void()> overTheLimit[] = {
        [&] { user.save(larger); },
        [&] {
            userDb.execute(S("update plivtor_projects set mirror=") +
                           Database::quote(larger.grids) + S(" where project_keyno=") + keyno);
        },
    };
    for (const auto& write : overTheLimit) {
        try {
            write();
            ADD_FAILURE() << "a value over the server's limit was taken";
        } catch (const platform::DatabaseError& e) {
            EXPECT_FALSE(e.outcomeUnknown());
            EXPECT_TRUE(e.message().contains(S("max_allowed_packet"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(S("Probeer het opnieuw")))
                << e.message().toStdString();
        }
        EXPECT_EQ(digest(userDb), before);
    }
    // The connection works: a save within the limit goes through.
    ProjectSave small = p;
    small.version = user.version(keyno).value_or(QString());
    small.grids = S("#v2\r\ng0-bestek-26-24\r\n");
    EXPECT_NO_THROW(user.save(small));
    EXPECT_EQ(user.load(keyno)->grids, small.grids);
}

TEST_F(ProjectStoreTest, AProjectOfAnotherCompanyIsNeitherSavedNorRead) {
    EXPECT_THROW(store.save(sample(other)), ProjectNotFound);
    EXPECT_EQ(value(S("select project_name from plivtor_projects where project_keyno=") + other,
                    "project_name"),
              S("Tunnel"));
    EXPECT_EQ(count(S("select * from cp_data where aannemer_id=\"COMP000001\"")), 0);
    EXPECT_FALSE(store.load(other).has_value());
    EXPECT_FALSE(store.load(S("99999")).has_value());
    EXPECT_FALSE(store.remove(other));
    EXPECT_EQ(count(S("select * from plivtor_projects")), 2);
    // The key of the other company's planning row gives nothing either.
    EXPECT_FALSE(ProjectStore(db, S("COMP000001"), S("2")).loadPlanning(own).has_value());
}

TEST_F(ProjectStoreTest, AFailingStatementLeavesThePreviousSave) {
    store.save(sample(own));
    ProjectSave broken = sample(own);
    broken.info.project_name = S("Brug, later");
    broken.grids = S("new grids");
    // The archive's rank is too long for its column: the last statement of
    // the save fails.
    broken.archive->front().volgno = S("12345678901");
    EXPECT_THROW(store.save(broken), platform::DatabaseError);
    const QString row = S("select * from plivtor_projects where project_keyno=") + own;
    EXPECT_EQ(value(row, "project_name"), S("Brug \"De Hoop\""));
    EXPECT_EQ(value(row, "grids"), S("#v2\r\ng0-bestek-26-24\r\ng0-1-3-bestek\r\n"));
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000001\"")), 2);
    // The connection goes on working.
    store.save(sample(own));
}

TEST_F(ProjectStoreTest, LoadingGivesBackWhatWasSaved) {
    const ProjectSave saved = sample(own);
    store.save(saved);
    const std::optional<StoredProject> p = store.load(own);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->info, saved.info);
    EXPECT_EQ(p->grids, saved.grids);
    EXPECT_EQ(p->mirror, saved.mirror);
    EXPECT_EQ(p->begrotingsfile, saved.begrotingsfile);
    EXPECT_EQ(p->emailonderlegger, saved.emailonderlegger);
    const std::optional<StoredPlanning> planning = store.loadPlanning(own);
    ASSERT_TRUE(planning.has_value());
    EXPECT_EQ(planning->datum_binnen, QDate(2024, 3, 7));
    EXPECT_EQ(planning->offertedatum, QDate(2024, 3, 27));
    EXPECT_EQ(planning->datum_aanbesteding, QDate(2024, 4, 1));
    EXPECT_EQ(planning->data, saved.planning.data);

    EXPECT_FALSE(store.hasPortalDescription(own));
    db.execute(S("update plivtor_projects set memo=\"{~rtf1 x}\" where project_keyno=") + own);
    EXPECT_TRUE(store.hasPortalDescription(own));
    EXPECT_FALSE(store.hasPortalDescription(other));
}

// The grids text comes back character for character, whatever its
// characters: those of several bytes, one outside the basic plane, and none.
TEST_F(ProjectStoreTest, TheGridsComeBackInEveryCharacter) {
    const QString texts[] = {
        S("#v2\r\ng0-bestek-26-24\r\ng0-6-10-\u20ac 1.234,50 caf\u00e9 stra\u00dfe \U0001F3D7\r\n"),
        QString()};
    for (const QString& grids : texts) {
        ProjectSave saved = sample(own);
        saved.grids = grids;
        store.save(saved);
        const std::optional<StoredProject> p = store.load(own);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->grids, grids);
        EXPECT_EQ(p->info, saved.info);
        // As opening asks for them: the bytes of the same text.
        const std::optional<StoredProject> bytes = store.load(own, ProjectStore::Grids::AsUtf8);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->gridsUtf8, grids.toUtf8());
        EXPECT_TRUE(bytes->grids.isEmpty());
        EXPECT_EQ(bytes->mirror, saved.mirror);
        // As the main window opens them: read into their cells, with the
        // version the save gave.
        const std::optional<StoredProject> parsed = store.load(own, ProjectStore::Grids::Parsed);
        ASSERT_TRUE(parsed.has_value());
        const std::vector<project::StoredGrid> expected = parseProjectGridsUtf8(grids.toUtf8());
        ASSERT_EQ(parsed->parsedGrids.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(parsed->parsedGrids[i].tabKey, expected[i].tabKey);
            EXPECT_EQ(parsed->parsedGrids[i].cells, expected[i].cells);
        }
        EXPECT_TRUE(parsed->gridsUtf8.isEmpty());
        EXPECT_EQ(parsed->version, store.version(own));
        EXPECT_EQ(parsed->info, saved.info);
    }
}

// The main window hands the grids over as the row's bytes: they are stored
// as they are, the same row a save of their text makes.
TEST_F(ProjectStoreTest, GridsGivenAsBytesAreStoredAsTheirText) {
    const QString text =
        S("#v2\r\ng0-bestek-26-24\r\ng0-6-10-\u20ac 1.234,50 caf\u00e9 \U0001F3D7\r\n");
    ProjectSave asText = sample(own);
    asText.grids = text;
    const QString textVersion = store.save(asText);

    ProjectSave asBytes = sample(own);
    asBytes.grids.clear();
    asBytes.gridsUtf8 = text.toUtf8();
    asBytes.version = textVersion;
    EXPECT_EQ(store.save(asBytes), textVersion);
    EXPECT_EQ(store.load(own)->grids, text);
    EXPECT_EQ(store.load(own, ProjectStore::Grids::AsUtf8)->gridsUtf8, text.toUtf8());
    EXPECT_EQ(
        value(S("select length(grids) as n from plivtor_projects where project_keyno=") + own, "n"),
        QString::number(text.toUtf8().size()));
}

// The main window hands over the grids themselves, written while they are
// sent: the row gets the bytes of their text exactly, whether the text is a
// few lines or more than the pieces it travels in.
TEST_F(ProjectStoreTest, GridsGivenAsSuchAreStoredAsTheBytesOfTheirText) {
    const QChar high(0xd83d);
    const QChar low(0xde00);
    platform::StringGrid small(30, 20);
    small.setCell(1, 3, S("bestek \u20ac"));
    small.setCell(6, 11, S("caf\u00e9 \U0001F3D7 ") + QString(high) + S("!13\r\n"));
    small.setCell(7, 12, S("x") + QString(low) + S("~\\") + QString(low) + QString(high));
    small.setCell(3, 5, S("/home/jan/brug.xtbf"));
    platform::StringGrid second(4, 3);
    second.setCell(1, 3, S("tweede"));
    // Columns of a few bytes a line beside one column of far more than a
    // piece, of characters of two, three and four bytes.
    platform::StringGrid large(30, 3'000);
    large.setCell(1, 3, S("groot"));
    for (int row = 10; row < large.rowCount(); ++row) {
        large.setCell(2, row, QString::number(row));
        large.setCell(6, row, S("\u00e9\u20ac\U0001F3D7 ").repeated(20) + QString::number(row));
        large.setCell(9, row, S("r"));
    }
    const struct {
        const char* name;
        std::vector<const platform::StringGrid*> grids;
    } cases[] = {
        {"a few lines", {&small, &second}},
        {"more than a piece", {&small, &large, &second}},
    };
    const QString row = S("select length(grids) as n, sha2(grids, 256) as h from "
                          "plivtor_projects where project_keyno=") +
                        own;
    QString version = store.version(own).value_or(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray expected = serialiseProjectGridsUtf8(c.grids);
        ProjectSave saved = sample(own);
        saved.grids.clear();
        saved.gridsToWrite = c.grids;
        saved.version = version;
        version = store.save(std::move(saved));
        EXPECT_EQ(value(row, "n"), QString::number(expected.size()));
        EXPECT_EQ(value(row, "h"),
                  QString::fromLatin1(
                      QCryptographicHash::hash(expected, QCryptographicHash::Sha256).toHex()));
        EXPECT_EQ(store.load(own, ProjectStore::Grids::AsUtf8)->gridsUtf8, expected);
        // The same row, and the same version, as a save of the text makes.
        ProjectSave asText = sample(own);
        asText.grids = serialiseProjectGrids(c.grids);
        asText.version = version;
        EXPECT_EQ(store.save(asText), version);
    }

    // A save that fails after the grids went leaves the row as it was.
    const QString before = value(row, "h");
    ProjectSave broken = sample(own);
    broken.grids.clear();
    broken.gridsToWrite = {&second};
    broken.version = version;
    broken.archive->front().volgno = S("12345678901");
    EXPECT_THROW(store.save(broken), platform::DatabaseError);
    EXPECT_EQ(value(row, "h"), before);
}

// Everything of the company's project a save writes: the project row, its
// planning row and its archive, field by field.
QStringList storedProject(Database& db, const QString& key) {
    QStringList stored;
    for (const QString& statement :
         {S("select * from plivtor_projects where project_keyno=") + key,
          S("select * from cp_data where aannemer_id=\"COMP000001\" and project_keyveld=") + key,
          S("select * from oa_data where aan_id=\"COMP000001\" and project_id=") + key}) {
        Query q(db);
        q << statement;
        q.open();
        stored << S("%1 rijen").arg(q.recordCount());
        for (q.first(); !q.eof(); q.next())
            for (const QString& field : q.fieldNames())
                stored << field + u'=' + q.field(field);
    }
    return stored;
}

// A project that opening would refuse is never stored: it would stay out of
// reach for good. The save is refused before anything is written, with what
// to remove; a project of exactly the most cells is stored and opens again.
TEST_F(ProjectStoreTest, AProjectThatWouldNotOpenAgainIsNotSavedAndNothingIsWritten) {
    const QString tooManyCells =
        S("Het project heeft meer dan 20 miljoen cellen (de regels maal de kolommen van alle tabs "
          "samen) en zou opgeslagen niet meer geopend kunnen worden. Verwijder tabs, regels of "
          "bijlagekolommen en sla het daarna op.");
    const QString tooManyTabs = S("Het project heeft meer dan 1.000 bijlagentabs en zou opgeslagen "
                                  "niet meer geopend kunnen worden. Verwijder tabs en sla het "
                                  "daarna op.");
    const QString tooEmpty =
        S("De tabellen van het project zijn veel groter dan wat erin staat en zouden opgeslagen "
          "niet meer geopend kunnen worden. Verwijder lege regels of bijlagekolommen en sla het "
          "daarna op.");
    // 64 columns by 312,498 rows and 128 for the grid: 20,000,000 cells, a
    // text in each row.
    platform::StringGrid most(64, 312'498);
    most.setCell(1, 3, S("bestek"));
    for (int row = 10; row < most.rowCount(); ++row)
        most.setCell(0, row, S("x"));
    platform::StringGrid oneRowMore(64, 312'499);
    oneRowMore.setCell(1, 3, S("bestek"));
    for (int row = 10; row < oneRowMore.rowCount(); ++row)
        oneRowMore.setCell(0, row, S("x"));
    std::vector<std::unique_ptr<platform::StringGrid>> tabs;
    std::vector<const platform::StringGrid*> tooManyTabGrids;
    for (int i = 0; i <= 1000; ++i) {
        tabs.push_back(std::make_unique<platform::StringGrid>(46, 55));
        tabs.back()->setCell(1, 3, S("tab %1").arg(i));
        tooManyTabGrids.push_back(tabs.back().get());
    }
    // Two million cells and a few texts.
    platform::StringGrid empty(2'000, 1'000);
    empty.setCell(1, 3, S("leeg"));

    store.save(sample(own));
    const struct {
        const char* what;
        std::vector<const platform::StringGrid*> grids;
        QString text;
        QString refusal;
    } cases[] = {
        {"20.000.064 cellen", {&oneRowMore}, {}, tooManyCells},
        {"1.001 tabs", tooManyTabGrids, {}, tooManyTabs},
        {"leeg en groot", {&empty}, {}, tooEmpty},
        {"als tekst: 50 miljoen cellen",
         {},
         S("#v2\r\ng0-a-5000-10000\r\ng0-1-3-a\r\n"),
         tooManyCells},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = storedProject(db, own);
        ProjectSave p = sample(own);
        p.grids = c.text;
        p.gridsToWrite = c.grids;
        p.info.projectno = S("P-99");
        p.planning.data = S("nieuwe planning");
        p.archive = std::vector<QuoteArchiveRow>{};
        try {
            store.save(std::move(p));
            ADD_FAILURE() << "saved";
        } catch (const ProjectTooBigToSave& refused) {
            EXPECT_EQ(QString::fromUtf8(refused.what()), c.refusal);
        }
        EXPECT_EQ(storedProject(db, own), before);
    }

    // The most cells a project may have: saved, and opened again.
    ProjectSave p = sample(own);
    p.grids.clear();
    p.gridsToWrite = {&most};
    store.save(std::move(p));
    std::optional<StoredProject> opened = store.load(own, ProjectStore::Grids::Parsed);
    ASSERT_TRUE(opened);
    EXPECT_EQ(cellsToOpen(opened->parsedGrids), kMaxProjectCells);
    project::ProjectGrids grids(QSize(1920, 1080));
    EXPECT_NO_THROW(openStoredGrids(grids, std::move(opened->parsedGrids)));
    ASSERT_EQ(grids.count(), 1);
    EXPECT_EQ(grids.first().rowCount(), 312'498);
}

TEST_F(ProjectStoreTest, RemovingTakesTheProjectAndItsPlanningButKeepsItsQuotes) {
    store.save(sample(own));
    const QString third = insertProject("1", "Sluis");
    ProjectSave sluis = sample(third);
    sluis.info.project_name = S("Sluis");
    store.save(sluis);
    EXPECT_TRUE(store.remove(own));
    EXPECT_EQ(count(S("select * from plivtor_projects where project_keyno=") + own), 0);
    EXPECT_EQ(count(S("select * from cp_data where aannemer_id=\"COMP000001\" and "
                      "project_keyveld=") +
                    own),
              0);
    // The quote archive is the address book's history: it stays.
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000001\" and project_id=\"") + own +
                    u'"'),
              2);
    // The company's other project, and the other company, keep theirs.
    EXPECT_EQ(count(S("select * from cp_data where project_keyveld=") + third), 1);
    EXPECT_EQ(count(S("select * from oa_data where project_id=\"") + third + u'"'), 2);
    EXPECT_EQ(count(S("select * from cp_data where aannemer_id=\"COMP000002\"")), 1);
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000002\"")), 1);
    EXPECT_EQ(store.projectNames(), QStringList{S("Sluis")});
}

// Two users of a company of a few large projects, each at work on another
// one: a write of one project's row touches that row alone, and never
// waits for the other user's save (which holds its project's row until it
// ends).
TEST_F(ProjectStoreTest, WritingOneProjectNeverWaitsForAnotherUsersSaveOfAnother) {
    const QString busy = insertProject("1", "Sluis");
    testsupport::addLargeProjects(db, S("1"), 3);
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"save",
         [&] {
             store.save(sample(own));
         }},
        {"remove",
         [&] {
             EXPECT_TRUE(store.remove(insertProject("1", "Weg")));
         }},
        {"delete a new one",
         [&] {
             ProjectInfoStore projects(db);
             projects.deleteProject(projects.insertProject(S("1"), S("Nieuw"), QDate(2024, 3, 1)),
                                    S("1"));
         }},
    };
    testsupport::waitBrieflyForLocks(db);
    const testsupport::AnotherUsersLock savingBusy(testDb.settings(), busy);
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(write());
    }
    EXPECT_EQ(value(S("select project_name from plivtor_projects where project_keyno=") + own,
                    "project_name"),
              sample(own).info.project_name);
    EXPECT_EQ(count(S("select * from plivtor_projects where contractor_keyno=1")), 5);
}

// Two users of the company each make a new project ("Nieuw") and save it
// for the first time at the same moment: neither project has a planning row
// or archive rows yet. Users of different projects never wait for each
// other, let alone are refused for it; round after round both are stored.
TEST_F(ProjectStoreTest, FirstSavesOfTwoNewProjectsAtTheSameMomentAreBothStored) {
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        std::array<ProjectSave, 2> saves;
        for (int user = 0; user < 2; ++user) {
            const QString key = ProjectInfoStore(db).insertProject(
                S("1"), S("Nieuw %1-%2").arg(round).arg(user), QDate(2024, 3, 1));
            saves[size_t(user)] = sample(key);
            saves[size_t(user)].planning.data = S("planning van gebruiker %1").arg(user);
        }
        const std::array<std::string, 2> failures =
            testsupport::atTheSameMoment(testDb.settings(), [&](Database& connection, int user) {
                auto store = std::make_shared<ProjectStore>(connection, S("COMP000001"), S("1"));
                connection.execute(S("select 1"));
                return [store, &saves, user] {
                    store->save(saves[size_t(user)]);
                };
            });
        for (int user = 0; user < 2; ++user) {
            const QString key = saves[size_t(user)].projectKeyno;
            EXPECT_EQ(failures[size_t(user)], std::string()) << "user " << user;
            EXPECT_EQ(value(S("select data from cp_data where aannemer_id=\"COMP000001\" and "
                              "project_keyveld=") +
                                key,
                            "data"),
                      S("planning van gebruiker %1").arg(user));
            EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000001\" and "
                              "project_id=\"") +
                            key + u'"'),
                      2);
        }
    }
}

// A save of a project that is gone (another user deleted it) is refused
// without locking the place where its row was: such a lock would keep other
// users' new projects waiting for as long as the refused save's session
// lasts.
TEST_F(ProjectStoreTest, ASaveOfAProjectThatIsGoneKeepsNoNewProjectWaiting) {
    ProjectSave gone = sample(own);
    gone.projectKeyno = S("999999");
    const testsupport::NewProjectBeside told =
        testsupport::newProjectBeside(testDb.settings(), [&](Database& connection) {
            ProjectStore(connection, S("COMP000001"), S("1")).save(gone);
        });
    EXPECT_EQ(told.written, std::string(ProjectNotFound().what()));
    EXPECT_EQ(told.newProject, std::string());
}

TEST_F(ProjectStoreTest, SubcontractorsAsTheAddressBookHasThem) {
    db.execute(S("insert into murvelin_onderaannemers (subcontractor_id, onderaannemer, "
                 "location_city, contact_phone, contact_email) values "
                 "(\"AB12cd34EF\", \"Stenen BV\", \"Utrecht\", \"030-1\", \"info@stenen.nl\"), "
                 "(\"ab12CD34ef\", \"Ander\", \"Ede\", \"0318-2\", \"info@ander.nl\"), "
                 "(\"QW12er34TY\", \"Kalk\", \"Zeist\", \"030-9\", \"kalk@kalk.nl\")"));
    const QHash<QString, QString> names =
        store.currentNames({S("AB12cd34EF"), S("QW12er34TY"), S("GONE000001")});
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names.value(S("AB12cd34EF")), S("Stenen BV - Utrecht"));
    EXPECT_EQ(names.value(S("QW12er34TY")), S("Kalk - Zeist"));
    EXPECT_TRUE(store.currentNames({}).isEmpty());

    // The addressee: the last designated contact, of the subcontractor's own
    // persons and then the company's; else the estimating department.
    db.execute(S("insert into murvelin_personeelgegevens (person_id, subcontractor_id, "
                 "contractor_id, name, telephone, email, contact_person) values "
                 "(\"P1\", \"AB12cd34EF\", NULL, \"Piet\", \"06-1\", \"piet@stenen.nl\", \"1\"), "
                 "(\"P2\", \"AB12cd34EF\", \"COMP000001\", \"Klaas\", \"06-2\", "
                 "\"klaas@stenen.nl\", \"1\"), "
                 "(\"P3\", \"AB12cd34EF\", \"COMP000002\", \"Joop\", \"06-3\", \"j@s.nl\", \"1\"), "
                 "(\"P4\", \"QW12er34TY\", NULL, \"Kees\", \"06-4\", \"kees@kalk.nl\", \"0\")"));
    const TemplateSubcontractor stenen = store.templateSubcontractor(S("AB12cd34EF"));
    EXPECT_TRUE(stenen.found);
    EXPECT_EQ(stenen.name, S("Stenen BV"));
    EXPECT_EQ(stenen.city, S("Utrecht"));
    EXPECT_EQ(stenen.addressee, S("Klaas#06-2#klaas@stenen.nl#"));
    EXPECT_EQ(store.templateSubcontractor(S("QW12er34TY")).addressee,
              S("calculatie afdeling#030-9#kalk@kalk.nl#"));
    EXPECT_FALSE(store.templateSubcontractor(S("GONE000001")).found);

    db.execute(S("insert into projectonderleggers (contractor_id, naam, tabs, email, grid) values "
                 "(\"COMP000001\", \"Woning\", \"t\", \"e\", \"g\"), "
                 "(\"COMP000002\", \"Kantoor\", \"t2\", \"e2\", \"g2\")"));
    ASSERT_TRUE(store.loadTemplate(S("Woning")).has_value());
    EXPECT_EQ(store.loadTemplate(S("Woning"))->grid, S("g"));
    EXPECT_FALSE(store.loadTemplate(S("Kantoor")).has_value());
}

} // namespace
