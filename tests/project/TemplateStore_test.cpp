#include "AtTheSameMoment.h"
#include "DropReplyProxy.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "project/ProjectStore.h"
#include "project/TemplateStore.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

using namespace project;
using platform::Database;
using platform::Query;
using testsupport::TestDatabase;

namespace project {
void PrintTo(const StoredTemplate& stored, std::ostream* out) {
    *out << '{' << stored.tabs.toStdString() << " | " << stored.email.toStdString() << " | "
         << stored.grid.toStdString() << '}';
}
} // namespace project

namespace {

// Two companies; the store works for the first.
class TemplateStoreTest : public testing::Test {
protected:
    TestDatabase testDb;
    Database& db = testDb.db();
    TemplateStore store{db, S("COMP000001")};
    TemplateStore other{db, S("COMP000002")};

    int rows(const QString& where) {
        Query q(db);
        q << S("select count(*) as n from projectonderleggers where ") + where;
        q.open();
        return q.field(S("n")).toInt();
    }
};

// Texts with what a statement could stumble on.
const StoredTemplate kWoning{S("a \"b\" ~0~a \"b\"\r\n"), S("o'ffer\\te.txt"),
                             S("1 - x~~~akt~~1~x~~~\r\n")};

TEST_F(TemplateStoreTest, SavedLoadedRenamedAndDeletedForTheCompanyOnly) {
    ASSERT_EQ(store.save({}, S("Woning"), kWoning), TemplateStore::Saved::Yes);
    ASSERT_EQ(other.save({}, S("Woning"), {S("x~0~x\r\n"), S("x.txt"), {}}),
              TemplateStore::Saved::Yes);
    EXPECT_EQ(store.names(), QStringList{S("Woning")});
    std::optional<StoredTemplate> loaded = store.load(S("Woning"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->tabs, kWoning.tabs);
    EXPECT_EQ(loaded->email, kWoning.email);
    EXPECT_EQ(loaded->grid, kWoning.grid);
    // The new project reads the same row.
    ProjectStore projects(db, S("COMP000001"), S("1"));
    EXPECT_EQ(projects.loadTemplate(S("Woning"))->grid, kWoning.grid);

    // Saving the loaded template under its own name updates it; under a new
    // name renames it.
    StoredTemplate changed = kWoning;
    changed.grid += S("2 - y~~~akt~~2~y~~~\r\n");
    ASSERT_EQ(store.save(S("Woning"), S("Woning"), changed), TemplateStore::Saved::Yes);
    EXPECT_EQ(store.load(S("Woning"))->grid, changed.grid);
    ASSERT_EQ(store.save(S("Woning"), S("Woning 2"), changed), TemplateStore::Saved::Yes);
    EXPECT_EQ(store.names(), QStringList{S("Woning 2")});
    EXPECT_EQ(rows(S("contractor_id=\"COMP000001\"")), 1);

    // The other company's template is untouched throughout.
    EXPECT_EQ(other.load(S("Woning"))->tabs, S("x~0~x\r\n"));
    EXPECT_EQ(rows(S("contractor_id=\"COMP000002\"")), 1);

    EXPECT_FALSE(store.remove(S("Woning")));
    EXPECT_TRUE(store.remove(S("Woning 2")));
    EXPECT_TRUE(store.names().isEmpty());
    EXPECT_EQ(other.names(), QStringList{S("Woning")});
}

TEST_F(TemplateStoreTest, ANameOfAnotherTemplateIsRefusedExactly) {
    ASSERT_EQ(store.save({}, S("Woning"), kWoning), TemplateStore::Saved::Yes);
    ASSERT_EQ(store.save({}, S("Kantoor"), kWoning), TemplateStore::Saved::Yes);
    const struct {
        const char* loaded;
        const char* name;
        bool taken;
    } cases[] = {
        {"", "Woning", true},  {"Kantoor", "Woning", true},   {"Woning", "Woning", false},
        {"", "woning", false}, {"", "Woning ", true},         {"", " Woning", true},
        {"", "Elders", false}, {"Kantoor", "Kantoor", false}, {"Woning ", "Woning", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.nameTaken(S(c.name), S(c.loaded), {}), c.taken)
            << c.loaded << "/" << c.name;
    EXPECT_EQ(store.save(S("Kantoor"), S("Woning"), {}), TemplateStore::Saved::NameTaken);
    EXPECT_EQ(store.load(S("Kantoor"))->grid, kWoning.grid);
    // Another company's name is free.
    EXPECT_FALSE(other.nameTaken(S("Woning"), {}, {}));
}

// Names the server takes for one are one name: a second template under such a
// name is refused, so a save or delete of one never reaches the other. Tried
// with the schema's binary collation and with a case-blind one, which an
// installation may have.
TEST_F(TemplateStoreTest, NamesTheServerTakesForOneCannotBeTwoTemplates) {
    const struct {
        const char* collation;
        const char* second;
        bool refused;
    } cases[] = {
        {"utf8mb4_bin", "Woning  ", true},
        {"utf8mb4_bin", "woning", false},
        {"utf8mb4_unicode_ci", "Woning  ", true},
        {"utf8mb4_unicode_ci", "WONING", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.collation) + " / " + c.second);
        db.execute(S("delete from projectonderleggers"));
        db.execute(S("alter table projectonderleggers modify `naam` VARCHAR(255) CHARACTER SET "
                     "utf8mb4 COLLATE %1 NOT NULL")
                       .arg(QString::fromLatin1(c.collation)));
        ASSERT_EQ(store.save({}, S("Woning"), kWoning), TemplateStore::Saved::Yes);
        const StoredTemplate second{S("x~0~x\r\n"), S("x.txt"), S("2 - y\r\n")};
        EXPECT_EQ(store.save({}, S(c.second), second),
                  c.refused ? TemplateStore::Saved::NameTaken : TemplateStore::Saved::Yes);
        EXPECT_EQ(rows(S("contractor_id=\"COMP000001\"")), c.refused ? 1 : 2);
        // The first one is as it was saved.
        Query first(db);
        first << S("select grid from projectonderleggers where binary naam = 'Woning'");
        first.open();
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first.field(S("grid")), kWoning.grid);
    }
    // A name is stored without the blanks around it.
    db.execute(S("delete from projectonderleggers"));
    ASSERT_EQ(store.save({}, S("  Kantoor "), kWoning), TemplateStore::Saved::Yes);
    EXPECT_EQ(store.names(), QStringList{S("Kantoor")});
    EXPECT_TRUE(store.remove(S("Kantoor ")));
}

TEST_F(TemplateStoreTest, ALoadedTemplateDeletedMeanwhileIsSavedAsNew) {
    ASSERT_EQ(store.save({}, S("Woning"), kWoning), TemplateStore::Saved::Yes);
    ASSERT_TRUE(store.remove(S("Woning")));
    ASSERT_EQ(store.save(S("Woning"), S("Woning"), kWoning), TemplateStore::Saved::Yes);
    EXPECT_EQ(store.load(S("Woning"))->email, kWoning.email);
}

} // namespace

// A save whose COMMIT reply was lost: found out as stored or not on a new
// connection; when that cannot be asked either, the user is told it is not
// known, and saving the same template again is this user's own save, not a
// name another template took.
TEST_F(TemplateStoreTest, ASaveWhoseCommitReplyWasLostIsFoundOutOrItsRetryIsItsOwn) {
    using testsupport::DropReplyProxy;
    const struct {
        const char* what;
        DropReplyProxy::Drop drop;
        bool toldUnknown;
        bool toldNotDone;
    } cases[] = {
        {"reply lost after the server committed", DropReplyProxy::Drop::After, false, false},
        {"COMMIT never reached the server", DropReplyProxy::Drop::Before, false, true},
        {"committed, then the server was gone", DropReplyProxy::Drop::AfterThenDown, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.execute(S("delete from projectonderleggers"));
        DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), c.drop);
        Database userConnection(proxy.settings());
        TemplateStore user(userConnection, S("COMP000001"));
        QString told;
        bool unknown = false;
        try {
            EXPECT_EQ(user.save({}, S("Woning"), kWoning), TemplateStore::Saved::Yes);
        } catch (const platform::DatabaseError& e) {
            told = e.message();
            unknown = e.outcomeUnknown();
        }
        EXPECT_EQ(unknown, c.toldUnknown) << told.toStdString();
        EXPECT_EQ(!told.isEmpty() && !unknown, c.toldNotDone) << told.toStdString();
        if (c.drop == DropReplyProxy::Drop::AfterThenDown)
            proxy.up();
        // The window still holds the template as new: saving again stores
        // it, once, and its name is not another's.
        EXPECT_FALSE(user.nameTaken(S("Woning"), {}, kWoning));
        EXPECT_EQ(user.save({}, S("Woning"), kWoning), TemplateStore::Saved::Yes);
        EXPECT_EQ(rows(S("contractor_id=\"COMP000001\"")), 1);
        EXPECT_EQ(store.load(S("Woning"))->grid, kWoning.grid);
    }
    // Another template of the name is still refused.
    StoredTemplate changed = kWoning;
    changed.grid += S("2 - y~~~akt~~2~y~~~\r\n");
    EXPECT_EQ(store.save({}, S("Woning"), changed), TemplateStore::Saved::NameTaken);
    EXPECT_TRUE(store.nameTaken(S("Woning"), {}, changed));
}

// A save whose outcome stayed unknown (the server committed it and was gone
// before that could be found out); the user then adds a line and saves again
// under the same name. What that save may have stored is this user's own,
// also when it renamed the loaded template: the changed template is stored
// over it, once, and never refused as another's name.
TEST_F(TemplateStoreTest, AfterAnUnknownOutcomeAChangedTemplateIsStoredOverItsOwn) {
    using testsupport::DropReplyProxy;
    StoredTemplate changed = kWoning;
    changed.grid += S("2 - y~~~akt~~2~y~~~\r\n");
    const struct {
        const char* what;
        const char* loaded;
    } cases[] = {
        {"a new template", ""},
        {"the loaded template renamed", "Oud"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.execute(S("delete from projectonderleggers"));
        if (*c.loaded) {
            ASSERT_EQ(store.save({}, S(c.loaded), kWoning), TemplateStore::Saved::Yes);
        }
        DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), DropReplyProxy::Drop::AfterThenDown);
        Database userConnection(proxy.settings());
        TemplateStore user(userConnection, S("COMP000001"));
        try {
            user.save(S(c.loaded), S("Woning"), kWoning);
            ADD_FAILURE() << "a save whose outcome could not be found out was told done";
        } catch (const platform::DatabaseError& e) {
            EXPECT_TRUE(e.outcomeUnknown()) << e.message().toStdString();
        }
        proxy.up();
        EXPECT_FALSE(user.nameTaken(S("Woning"), S(c.loaded), changed));
        EXPECT_EQ(user.save(S(c.loaded), S("Woning"), changed), TemplateStore::Saved::Yes);
        EXPECT_EQ(store.names(), QStringList{S("Woning")});
        EXPECT_EQ(store.load(S("Woning"))->grid, changed.grid);
    }
    // Another user's new template of the name is still refused.
    TemplateStore another(db, S("COMP000001"));
    EXPECT_EQ(another.save({}, S("Woning"), kWoning), TemplateStore::Saved::NameTaken);
    EXPECT_EQ(store.load(S("Woning"))->grid, changed.grid);
}

// A save of "Woning" whose outcome stayed unknown (the server committed it
// and was gone before that could be found out); the window then holds
// another template. What that save stored belongs to "Woning" alone: a new
// template is stored beside it, and an opened one under its own name.
TEST_F(TemplateStoreTest, AfterAnUnknownOutcomeAnotherTemplateHeldIsStoredAsItself) {
    using testsupport::DropReplyProxy;
    const StoredTemplate next{S("k~0~k\r\n"), S("k.txt"), S("3 - z~~~akt~~3~z~~~\r\n")};
    const struct {
        const char* what;
        const char* loaded;
        const char* name;
    } cases[] = {
        {"a new template", "", "Kantoor"},
        {"another template opened", "Bestaand", "Bestaand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.execute(S("delete from projectonderleggers"));
        ASSERT_EQ(store.save({}, S("Bestaand"), kWoning), TemplateStore::Saved::Yes);
        DropReplyProxy proxy(testDb.settings(), S("^COMMIT"), DropReplyProxy::Drop::AfterThenDown);
        Database userConnection(proxy.settings());
        TemplateStore user(userConnection, S("COMP000001"));
        EXPECT_THROW(user.save({}, S("Woning"), kWoning), platform::DatabaseError);
        proxy.up();
        user.otherTemplateHeld();
        EXPECT_FALSE(user.nameTaken(S(c.name), S(c.loaded), next));
        EXPECT_EQ(user.save(S(c.loaded), S(c.name), next), TemplateStore::Saved::Yes);
        EXPECT_EQ(store.load(S("Woning")), kWoning);
        EXPECT_EQ(store.load(S(c.name)), next);
        EXPECT_EQ(rows(S("contractor_id=\"COMP000001\"")), *c.loaded ? 2 : 3);
    }
}

// Two users store a new template at the same moment: of one company under one
// name, one is stored and the other refused as a taken name, never two
// templates of the name; two names, or two companies, are both stored.
TEST_F(TemplateStoreTest, NewTemplatesOfTwoUsersAtTheSameMoment) {
    db.execute(S("insert into plivtor_contractors (contractor_keyno, contractor_id) values "
                 "(1, 'COMP000001'), (2, 'COMP000002')"));
    const struct {
        const char* what;
        std::array<const char*, 2> companies;
        std::array<const char*, 2> names;
        int refused;
    } cases[] = {
        {"one company, two names", {"COMP000001", "COMP000001"}, {"Woning", "Kantoor"}, 0},
        {"one company, one name", {"COMP000001", "COMP000001"}, {"Woning", "Woning"}, 1},
        {"two companies, one name", {"COMP000001", "COMP000002"}, {"Woning", "Woning"}, 0},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(c.what) + " round " + std::to_string(round));
            db.execute(S("delete from projectonderleggers"));
            std::array<TemplateStore::Saved, 2> saved{};
            const std::array<std::string, 2> failures = testsupport::atTheSameMoment(
                testDb.settings(), [&](Database& connection, int user) {
                    connection.execute(S("select 1"));
                    return [&connection, &saved, &c, user] {
                        // Each its own template: one the same as stored is
                        // stored already, and told so.
                        const StoredTemplate own{kWoning.tabs, kWoning.email,
                                                 kWoning.grid + QString::number(user)};
                        saved[size_t(user)] =
                            TemplateStore(connection,
                                          QString::fromLatin1(c.companies[size_t(user)]))
                                .save({}, QString::fromLatin1(c.names[size_t(user)]), own);
                    };
                });
            int refused = 0;
            for (size_t user = 0; user < 2; ++user) {
                EXPECT_EQ(failures[user], std::string()) << "user " << user;
                refused += saved[user] == TemplateStore::Saved::NameTaken;
            }
            EXPECT_EQ(refused, c.refused);
            EXPECT_EQ(rows(S("true")), 2 - c.refused);
        }
    }
}

// A template renamed by one user while another deletes it: the rename is
// stored under its new name, whichever comes first, and never told stored
// into a template that was gone.
TEST_F(TemplateStoreTest, ATemplateRenamedWhileAnotherDeletesItIsStored) {
    db.execute(S("insert into plivtor_contractors (contractor_keyno, contractor_id) values "
                 "(1, 'COMP000001')"));
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        db.execute(S("delete from projectonderleggers"));
        ASSERT_EQ(store.save({}, S("Woning"), kWoning), TemplateStore::Saved::Yes);
        TemplateStore::Saved saved{};
        const std::array<std::string, 2> failures =
            testsupport::atTheSameMoment(testDb.settings(), [&](Database& connection, int user) {
                connection.execute(S("select 1"));
                return [&connection, &saved, user] {
                    TemplateStore company(connection, S("COMP000001"));
                    if (user == 0)
                        saved = company.save(S("Woning"), S("Kantoor"), kWoning);
                    else
                        company.remove(S("Woning"));
                };
            });
        EXPECT_EQ(failures[0], std::string());
        EXPECT_EQ(failures[1], std::string());
        EXPECT_EQ(saved, TemplateStore::Saved::Yes);
        EXPECT_EQ(store.load(S("Kantoor")), kWoning);
        EXPECT_EQ(rows(S("true")), 1);
    }
}
