/*
 * Runs core::AccountStore against a seeded test database: logging in, the checks before a save,
 * creating and changing company rows, and what is left in the table when two connections save
 * together or a server reply is lost. Each test gets its own fixture, so its own TestDatabase
 * object with a store on that database's connection. The concurrent and lost-reply tests open
 * further connections from the same settings and keep the fixture's connection for clearing rows
 * beforehand and counting them afterwards. A save normally follows the path of the dialog:
 * validate gives a refusal or nothing, then createAccount or updateAccount writes the row and can
 * still refuse.
 */
#include "AtTheSameMoment.h"
#include "DropReplyProxy.h"
#include "TestEnvironment.h"

#include "core/AccountStore.h"

#include <gtest/gtest.h>

using core::AccountStore;
using platform::Database;
using testsupport::DropReplyProxy;
using testsupport::TestDatabase;

namespace {

// The order of the two members matters: they are built in the order of declaration and destroyed
// in reverse. The store takes its connection from testDb, so testDb has to stand first and outlive
// it.
class AccountStoreTest : public testing::Test {
protected:
    TestDatabase testDb{TestDatabase::Seed::Yes};
    AccountStore store{testDb.db()};

    // Only the e-mail and the password vary. Name and street are fixed texts with double quotes
    // and a single backslash, so that a save made through this helper also has to escape those
    // characters; two tests read them back. The other fields keep the defaults of Form.
    static AccountStore::Form form(const char* email, const char* password) {
        AccountStore::Form f;
        f.email = QString::fromUtf8(email);
        f.password = QString::fromUtf8(password);
        f.name = QStringLiteral("Bouwbedrijf \"De Toren\" B.V.");
        f.street = QStringLiteral("Kerkstraat 1\\2");
        return f;
    }
};

TEST_F(AccountStoreTest, TheDemoCompanyLogsInAndAWrongPasswordDoesNot) {
    const auto company =
        store.login({QStringLiteral("demo@vorplando.test"), QStringLiteral("demo")});
    // An ASSERT, because the lines below dereference the optional and must not run when it is
    // empty.
    ASSERT_TRUE(company.has_value());
    EXPECT_EQ(company->contractor_id, QStringLiteral("DEMO000001"));
    EXPECT_EQ(company->contractor_keyno, QStringLiteral("1"));
    // checkKeyno answers with an optional as well. An empty one compares unequal to the text, so
    // this line covers both the presence and the value of the key.
    EXPECT_EQ(store.checkKeyno({QStringLiteral("demo@vorplando.test"), QStringLiteral("demo")}),
              QStringLiteral("1"));

    EXPECT_FALSE(store.login({QStringLiteral("demo@vorplando.test"), QStringLiteral("x")}));
    // A password is compared exactly: case and trailing blanks count.
    EXPECT_FALSE(store.login({QStringLiteral("demo@vorplando.test"), QStringLiteral("DEMO")}));
    // SQL columns often compare without regard to case and pad blanks at the end, which would make
    // "DEMO" and "demo " equal to "demo". These lines fail as soon as the password is left to such
    // a comparison.
    EXPECT_FALSE(store.login({QStringLiteral("demo@vorplando.test"), QStringLiteral("demo ")}));
    EXPECT_FALSE(store.checkKeyno({QStringLiteral("demo@vorplando.test"), QStringLiteral("Demo")}));
    // Two null strings must be refused like an unknown login; they may not drop out of the
    // condition and let the first row through.
    EXPECT_FALSE(store.login({QString(), QString()}));
    // A quote in the login is data, not SQL.
    EXPECT_FALSE(store.login({QStringLiteral("\" or \"\"=\""), QStringLiteral("\" or \"\"=\"")}));
}

// Every case hands one form and one key to validate, which answers with nothing for an accepted
// form, or with a message and the number of the field it is about. validate looks at the existing
// rows too, so the cases depend on the demo company and the one created here.
TEST_F(AccountStoreTest, ChecksBeforeSavingInTheirOrder) {
    const QString demoKeyno = QStringLiteral("1");
    // A second company is needed for the case in which an existing account tries to take the demo
    // login. Its key comes from the store, so the test does not assume how keys are numbered.
    const QString otherKeyno =
        store.createAccount(form("ander@bouw.nl", "x"), QStringLiteral("X1"));
    // Blanks alone count as nothing filled in: two spaces as e-mail are refused like an empty one,
    // and three spaces as password are refused too. Blanks around a real password, as in " nieuw
    // ", are accepted.
    struct Case {
        AccountStore::Form form;
        QString ownKeyno;    // empty: a new account
        const char* message; // nullptr: accepted
        // 1 goes with the messages about the e-mail and 2 with the one about the password. The 0
        // of an accepted case is not compared with anything.
        int field;
    } cases[] = {
        {form("", "x"), QString(), "u dient een e-mail adres op te geven", 1},
        {form("  ", "x"), demoKeyno, "u dient een e-mail adres op te geven", 1},
        {form("a@b.nl", "   "), QString(), "u dient een wachtwoord op te geven", 2},
        {form("demo@vorplando.test", "nieuw"), QString(), "dit e-mailadres is al in gebruik", 1},
        // A changed account may not take another company's login either.
        {form("demo@vorplando.test", "y"), otherKeyno, "dit e-mailadres is al in gebruik", 1},
        // It keeps its own, and a password another company uses says nothing.
        {form("demo@vorplando.test", "x"), demoKeyno, nullptr, 0},
        {form("nieuw@bouw.nl", "demo"), QString(), nullptr, 0},
        {form("nieuw@bouw.nl", " nieuw "), QString(), nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto refusal = store.validate(c.form, c.ownKeyno);
        // The e-mail is streamed along because it is what tells one accepted case from another in
        // the output.
        if (c.message == nullptr) {
            EXPECT_FALSE(refusal.has_value()) << c.form.email.toStdString();
        } else {
            // Ends the whole test and not just this case, since the refusal is dereferenced next.
            ASSERT_TRUE(refusal.has_value()) << c.message;
            EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
            EXPECT_EQ(refusal->field, c.field);
        }
    }
}

// The caller chooses the contractor_id and the store returns the key. The password goes in with
// blanks on both sides and must be given with the same blanks to log in, so nothing on the way may
// trim it.
TEST_F(AccountStoreTest, ANewAccountIsStoredAsTypedAndItsLoginCanBeChanged) {
    const QString keyno =
        store.createAccount(form("nieuw@bouw.nl", " met spaties "), QStringLiteral("aB3$()+<>?"));
    // An empty key would make the comparison with the login's key and the query further down
    // meaningless, so the test stops here.
    ASSERT_FALSE(keyno.isEmpty());
    const auto company =
        store.login({QStringLiteral("nieuw@bouw.nl"), QStringLiteral(" met spaties ")});
    ASSERT_TRUE(company.has_value());
    EXPECT_EQ(company->contractor_keyno, keyno);
    EXPECT_EQ(company->contractor_id, QStringLiteral("aB3$()+<>?"));

    // This form carries the same name and street as the one the account was made with. The row
    // read below therefore holds these two values whichever of the fields updateLogin writes.
    store.updateLogin(keyno, form("ander@bouw.nl", "anders"));
    EXPECT_EQ(store.storedLogin(keyno)->email, QStringLiteral("ander@bouw.nl"));
    // The row is read with a plain query instead of through the store, so that an error that
    // escapes and unescapes in the same wrong way inside the store cannot hide. The street is kept
    // in the column adres.
    platform::Query q(testDb.db());
    q << QStringLiteral("select name, adres from plivtor_contractors where contractor_keyno=") +
             platform::Database::quote(keyno);
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("name")), QStringLiteral("Bouwbedrijf \"De Toren\" B.V."));
    EXPECT_EQ(q.field(QStringLiteral("adres")), QStringLiteral("Kerkstraat 1\\2"));
}

// Writes a full form, reads it back through storedForm and compares field by field. A field added
// to the form needs its own line here, because nothing compares the two forms as a whole.
TEST_F(AccountStoreTest, EveryDetailOfAnAccountIsShownAndChangedButNotItsId) {
    // An unknown key gives an empty optional, which a caller can tell from an account whose fields
    // are blank.
    EXPECT_FALSE(store.storedForm(QStringLiteral("999")).has_value());
    // The login stays that of the demo company, so that the login at the end of the test still
    // finds the same row.
    AccountStore::Form changed = form("demo@vorplando.test", "demo");
    changed.murvelinEmail = QStringLiteral("boek@demo.nl");
    // A backtick and one backslash; the city below starts with an apostrophe. Each of these has a
    // meaning in SQL text and must come back as plain data.
    changed.murvelinPassword = QStringLiteral("b`\\oek");
    changed.postcode = QStringLiteral("3542 AD");
    changed.city = QStringLiteral("'s-Hertogenbosch");
    changed.telephone = QStringLiteral("073 - 1");
    store.updateAccount(QStringLiteral("1"), changed);

    const auto stored = store.storedForm(QStringLiteral("1"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->email, changed.email);
    EXPECT_EQ(stored->password, changed.password);
    EXPECT_EQ(stored->murvelinEmail, changed.murvelinEmail);
    EXPECT_EQ(stored->murvelinPassword, changed.murvelinPassword);
    EXPECT_EQ(stored->name, changed.name);
    EXPECT_EQ(stored->street, changed.street);
    EXPECT_EQ(stored->postcode, changed.postcode);
    EXPECT_EQ(stored->city, changed.city);
    EXPECT_EQ(stored->telephone, changed.telephone);
    // The id is read through the login result. It must still be the seeded one after an update
    // that wrote all the details above.
    EXPECT_EQ(store.login({changed.email, changed.password})->contractor_id,
              QStringLiteral("DEMO000001"));
}

// Two workstations that store a login at the same moment, as the account
// dialog does (its checks, then the save): one login e-mail ends up with
// one company, whether it is made new or changed to, and an address that
// differs only in case or in blanks at its end, of any kind the column
// pads (a no-break space pasted along, an ideographic one), is the same
// login. The other is told that the address is taken and nothing of it is
// stored.
TEST_F(AccountStoreTest, TwoUsersStoringALoginAtTheSameMoment) {
    const QString taken = QStringLiteral("dit e-mailadres is al in gebruik");
    // Element 0 of emails and changes belongs to the first user and element 1 to the second. With
    // changes {true, false} the first user changes an existing company while the second makes a
    // new one. The last number says how many of the two must be told that the address is taken.
    const struct {
        const char* what;
        std::array<const char*, 2> emails;
        std::array<bool, 2> changes; // false: a new account
        int refused;
    } cases[] = {
        {"two new accounts, one e-mail", {"nieuw@bouw.nl", "nieuw@bouw.nl"}, {false, false}, 1},
        {"one e-mail typed differently", {"nieuw@bouw.nl", "Nieuw@Bouw.NL "}, {false, false}, 1},
        {"one e-mail and a trailing no-break space",
         {"nieuw@bouw.nl", "nieuw@bouw.nl\u00A0"},
         {false, false},
         1},
        {"one e-mail and a trailing ideographic space",
         {"nieuw@bouw.nl", "nieuw@bouw.nl\u3000"},
         {false, false},
         1},
        {"two new accounts, two e-mails", {"een@bouw.nl", "twee@bouw.nl"}, {false, false}, 0},
        {"two companies change to one e-mail", {"nieuw@bouw.nl", "nieuw@bouw.nl"}, {true, true}, 1},
        {"a change and a new account", {"nieuw@bouw.nl", "nieuw@bouw.nl"}, {true, false}, 1},
        {"a change and a new account, trailing blanks apart",
         {"nieuw@bouw.nl \u2002", "nieuw@bouw.nl\u00A0"},
         {true, false},
         1},
        {"two companies change to two e-mails", {"een@bouw.nl", "twee@bouw.nl"}, {true, true}, 0},
    };
    for (const auto& c : cases) {
        // How the two threads interleave differs from run to run. A single round could happen to
        // run them one after the other, which would leave the race untested.
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(c.what) + " round " + std::to_string(round));
            // Back to the demo company alone; otherwise the addresses stored in the round before
            // would be taken already and both users would be refused.
            testDb.db().execute(
                QStringLiteral("delete from plivtor_contractors where contractor_keyno<>1"));
            // Made in every round, also when the case changes neither. Their own addresses occur
            // in none of the cases, so they cannot cause a refusal.
            const std::array<QString, 2> companies{
                store.createAccount(form("eerste@bouw.nl", "a"), QStringLiteral("EERST00001")),
                store.createAccount(form("tweede@bouw.nl", "b"), QStringLiteral("TWEED00001"))};
            // Each thread writes only the element of its own user, so no lock is needed; the array
            // is read after both have finished.
            std::array<QString, 2> told;
            // The outer lambda prepares one user's connection and returns the action that has to
            // coincide with the other's. What comes back is a text per user, empty when the action
            // ended without an unexpected error.
            const std::array<std::string, 2> failures = testsupport::atTheSameMoment(
                testDb.settings(), [&](Database& connection, int user) {
                    // Work that a connection does at its first statement happens here, outside the
                    // returned action, so it does not pull the two saves apart.
                    connection.execute(QStringLiteral("select 1"));
                    // user is captured by value because it is a parameter of the outer lambda,
                    // which has returned by the time this action runs. The other captures refer to
                    // objects that live outside that lambda.
                    return [&connection, &told, &c, &companies, user] {
                        AccountStore account(connection);
                        const AccountStore::Form f = form(c.emails[size_t(user)], "geheim");
                        const QString own =
                            c.changes[size_t(user)] ? companies[size_t(user)] : QString();
                        // Both users can pass validate before either has saved, so the check alone
                        // cannot keep the address unique. The save then has to refuse the later
                        // one with LoginTaken. Either way the refusal ends up in told, and the
                        // test accepts both.
                        try {
                            if (const auto refusal = account.validate(f, own))
                                told[size_t(user)] = refusal->message;
                            else if (own.isEmpty())
                                account.createAccount(f, QStringLiteral("NIEUW0000") +
                                                             QString::number(user));
                            else
                                account.updateAccount(own, f);
                        } catch (const core::LoginTaken& refused) {
                            told[size_t(user)] = refused.message();
                        }
                    };
                });
            int refused = 0;
            for (size_t user = 0; user < 2; ++user) {
                // LoginTaken is caught inside the action, so this has to be empty for the refused
                // user as well. A deadlock or another database error handed to the user would show
                // up here.
                EXPECT_EQ(failures[user], std::string()) << "user " << user;
                // No message means that this user's save was accepted.
                if (told[user].isEmpty())
                    continue;
                ++refused;
                EXPECT_EQ(told[user], taken);
            }
            EXPECT_EQ(refused, c.refused);
            for (const char* email : c.emails) {
                platform::Query q(testDb.db());
                q << QStringLiteral("select count(*) as n from plivtor_contractors where "
                                    "account_email=") +
                         Database::quote(QString::fromUtf8(email));
                q.open();
                EXPECT_EQ(q.field(QStringLiteral("n")), QStringLiteral("1")) << email;
            }
        }
    }
}

// A new company whose COMMIT lost its reply: the server may have stored it
// or not. Its login, unique to it, finds it out on a new connection, so that
// it is stored once and the user is told the truth: stored (its key), or
// not stored (nothing to find, and trying again stores it once). A reply
// lost before the COMMIT took the transaction with it: nothing is stored,
// and the user is told so.
TEST_F(AccountStoreTest, ANewAccountWhoseReplyWasLostIsFoundOutByItsLogin) {
    // Reads over the fixture's own connection, which does not pass through the proxy, so the lost
    // reply cannot affect what is seen. It returns the keys and not a count: one comparison then
    // proves both that there is one row and that it is the row whose key was told.
    const auto rows = [&] {
        platform::Query q(testDb.db());
        q << QStringLiteral("select contractor_keyno from plivtor_contractors where "
                            "account_email='nieuw@bouw.nl'");
        q.open();
        QStringList keys;
        for (q.first(); !q.eof(); q.next())
            keys << q.field(QStringLiteral("contractor_keyno"));
        return keys;
    };
    // Both patterns are anchored at the start, so they match the statement itself and not a text
    // that merely mentions it.
    const QString insert = QStringLiteral("^INSERT INTO `plivtor_contractors`");
    const QString commit = QStringLiteral("^COMMIT");
    const struct {
        const char* what;
        QString pattern;
        DropReplyProxy::Drop drop;
        // Whether the row exists after the first call. It is true in one case only: the COMMIT was
        // carried out and just its reply went missing.
        bool stored;
    } cases[] = {
        {"commit done, reply lost", commit, DropReplyProxy::Drop::After, true},
        {"commit never arrived", commit, DropReplyProxy::Drop::Before, false},
        {"insert done, reply lost", insert, DropReplyProxy::Drop::After, false},
        {"insert never arrived", insert, DropReplyProxy::Drop::Before, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before leaves its row behind, and the same address is used again.
        testDb.db().execute(
            QStringLiteral("delete from plivtor_contractors where account_email='nieuw@bouw.nl'"));
        // Only this user's connection goes through the proxy. The proxy is declared before the
        // connection, so the connection is closed first at the end of each round.
        DropReplyProxy proxy(testDb.settings(), c.pattern, c.drop);
        platform::Database connection(proxy.settings());
        AccountStore user(connection);
        // The lost reply must stay hidden from the caller here: createAccount returns the key it
        // found again, and an exception would fail the test.
        if (c.stored) {
            const QString keyno =
                user.createAccount(form("nieuw@bouw.nl", "geheim"), QStringLiteral("NIEUW00001"));
            EXPECT_EQ(rows(), QStringList{keyno});
            continue;
        }
        try {
            // ADD_FAILURE records the failure without leaving the test, so the rows are still
            // compared below.
            user.createAccount(form("nieuw@bouw.nl", "geheim"), QStringLiteral("NIEUW00002"));
            ADD_FAILURE() << "an account that was never stored was told stored";
        } catch (const platform::DatabaseError& e) {
            // The store may not pass the doubt on to the user. Even when the COMMIT got no answer
            // it has to look the login up first and then report a plain "not stored".
            EXPECT_FALSE(e.outcomeUnknown()) << e.message().toStdString();
        }
        EXPECT_EQ(rows(), QStringList());
        // The same store and connection object must be usable again after the loss, and the second
        // attempt may leave one row only.
        const QString keyno =
            user.createAccount(form("nieuw@bouw.nl", "geheim"), QStringLiteral("NIEUW00002"));
        EXPECT_EQ(rows(), QStringList{keyno});
    }
}

} // namespace
