#include "AtTheSameMoment.h"
#include "LostCommitCases.h"
#include "TestEnvironment.h"

#include "addressbook/NewSubcontractor.h"
#include "platform/Database.h"
#include "platform/RandomIds.h"

#include <gtest/gtest.h>

using namespace addressbook;
using platform::Database;
using platform::Query;
using testsupport::TestDatabase;

namespace {

const QString Own = QStringLiteral("DEMO000001");
const QDate Today(2024, 3, 5);

NewSubcontractor sample(const QString& name, const QString& place) {
    NewSubcontractor s;
    s.company.onderaannemer = name;
    s.company.location_adr1 = QStringLiteral("Kade 4");
    s.company.location_zip = QStringLiteral("1011 AB");
    s.company.location_city = place;
    s.company.location_country = QStringLiteral("Nederland");
    s.company.mail_adr1 = QStringLiteral("Postbus 1");
    s.company.mail_zip = QStringLiteral("1000 AA");
    s.company.mail_city = place;
    s.company.mail_country = QStringLiteral("Nederland");
    s.company.contact_phone = QStringLiteral("020-1234567");
    s.company.contact_email = QStringLiteral("info@dak.nl");
    s.activityCodes = {QStringLiteral("11.10.00"), QStringLiteral("22.20.00")};
    s.coordinates = GeoCoordinates{QStringLiteral("52.3731"), QStringLiteral("4.8922")};
    s.judgements.trusted = true;
    s.judgements.rating = 8;
    s.judgements.memo = QStringLiteral("regel 1\nregel \"2\"");
    s.contacts.add(QStringLiteral("Piet"), QStringLiteral("uitvoerder"), QString(), QString());
    s.contacts.toggleMainContact(0);
    s.contacts.setMemo(0, QStringLiteral("bellen na 9"));
    return s;
}

class NewSubcontractorTest : public testing::Test {
protected:
    QString value(const QString& statement, const QString& column) {
        Query query(db.db());
        query << statement;
        query.open();
        return query.isEmpty()
                   ? QStringLiteral("<none>")
                   : (query.isNull(column) ? QStringLiteral("NULL") : query.field(column));
    }
    int rowsOf(const QString& id) {
        int total = 0;
        for (const char* table :
             {"murvelin_onderaannemers", "murvelin_subcontractor_profession_code",
              "murvelin_contractor_subcontractor", "murvelin_subcontractor_ratings_by_contractors",
              "murvelin_personeelgegevens", "murvelin_personeelmemos"})
            total +=
                value(QStringLiteral("select count(*) as n from `") + QString::fromLatin1(table) +
                          QStringLiteral("` where `subcontractor_id`=") + Database::quote(id),
                      QStringLiteral("n"))
                    .toInt();
        total += value(QStringLiteral("select count(*) as n from `murvelin_onderaannemermemos` "
                                      "where `oa_keyveld`=") +
                           Database::quote(id),
                       QStringLiteral("n"))
                     .toInt();
        return total;
    }

    void emptyAddressBook() {
        for (const char* table :
             {"murvelin_onderaannemers", "murvelin_subcontractor_profession_code",
              "murvelin_contractor_subcontractor", "murvelin_subcontractor_ratings_by_contractors",
              "murvelin_onderaannemermemos", "murvelin_personeelgegevens",
              "murvelin_personeelmemos"})
            db.db().execute(QStringLiteral("DELETE FROM `") + QString::fromLatin1(table) + u'`');
    }

    TestDatabase db{TestDatabase::Seed::Yes};
};

TEST_F(NewSubcontractorTest, StoresTheRecordAndEveryLinkRow) {
    NewSubcontractor s = sample(QStringLiteral("Dak \"&\" Gevel"), QStringLiteral("Amsterdam"));
    const QString id = s.insert(db.db(), Own, Today);
    ASSERT_EQ(id.size(), 10);
    const QString row = QStringLiteral("select * from `murvelin_onderaannemers` where "
                                       "`subcontractor_id`=") +
                        Database::quote(id);
    const QString password = value(row, QStringLiteral("wachtwoord"));
    EXPECT_EQ(password.size(), 10);
    EXPECT_NE(password, id);
    for (const QString& text : {id, password})
        for (QChar ch : text) {
            EXPECT_TRUE(platform::idAlphabet().contains(ch)) << text.toStdString();
            EXPECT_FALSE(QStringLiteral("^#@").contains(ch)) << text.toStdString();
        }
    EXPECT_EQ(value(row, QStringLiteral("passhash")), QStringLiteral("sha1(") + password + u')');
    EXPECT_EQ(value(row, QStringLiteral("onderaannemer")), QStringLiteral("Dak \"&\" Gevel"));
    EXPECT_EQ(value(row, QStringLiteral("status")), Own);
    EXPECT_EQ(value(row, QStringLiteral("mail_same_adr")), QStringLiteral("1"));
    EXPECT_EQ(value(row, QStringLiteral("location_lat")), QStringLiteral("52.3731"));
    EXPECT_EQ(value(row, QStringLiteral("location_lng")), QStringLiteral("4.8922"));
    EXPECT_EQ(value(row, QStringLiteral("location_country_code")), QStringLiteral("NL"));
    // Two activities, trust, rating, memo, one person and its memo.
    EXPECT_EQ(rowsOf(id), 1 + 2 + 1 + 1 + 1 + 1 + 1);
    EXPECT_EQ(value(QStringLiteral("select date_format(`rating_date`,'%Y-%m-%d') as d,`rating_int` "
                                   "from `murvelin_subcontractor_ratings_by_contractors`"),
                    QStringLiteral("d")),
              QStringLiteral("2024-03-05"));
    EXPECT_EQ(value(QStringLiteral("select * from `murvelin_personeelgegevens`"),
                    QStringLiteral("contact_person")),
              QStringLiteral("1"));
    EXPECT_FALSE(s.contacts.at(0).personId.isEmpty());

    // Without coordinates, judgements or persons: the record and its activities.
    NewSubcontractor bare = sample(QStringLiteral("Kaal"), QStringLiteral("Zeist"));
    bare.coordinates.reset();
    bare.judgements = {};
    bare.contacts = {};
    const QString bareId = bare.insert(db.db(), Own, Today);
    EXPECT_EQ(rowsOf(bareId), 3);
    EXPECT_EQ(value(QStringLiteral("select * from `murvelin_onderaannemers` where "
                                   "`subcontractor_id`=") +
                        Database::quote(bareId),
                    QStringLiteral("location_lat")),
              QStringLiteral("NULL"));
}

TEST_F(NewSubcontractorTest, ASameNameIsRefusedOnlyInTheSamePlace) {
    sample(QStringLiteral("Dak BV"), QStringLiteral("Amsterdam")).insert(db.db(), Own, Today);
    const struct {
        const char* name;
        const char* place;
        bool refused;
    } cases[] = {{"Dak BV", "Amsterdam", true},
                 {"DAK bv ", "amsterdam", true},
                 {"Dak BV", "Utrecht", false},
                 {"Dak B.V.", "Amsterdam", false}};
    for (const auto& c : cases) {
        NewSubcontractor s = sample(QString::fromUtf8(c.name), QString::fromUtf8(c.place));
        try {
            s.insert(db.db(), Own, Today);
            EXPECT_FALSE(c.refused) << c.name << " " << c.place;
        } catch (const SaveRefused& refused) {
            EXPECT_TRUE(c.refused) << c.name << " " << c.place;
            EXPECT_EQ(refused.message(), QStringLiteral("onderaannemer/leverancier ") +
                                             QString::fromUtf8(c.name) + QStringLiteral(" uit ") +
                                             QString::fromUtf8(c.place) +
                                             QStringLiteral(" is al in het online "
                                                            "adressenbestand opgenomen"));
        }
    }
}

// The duplicate check and the insert are one step for each user: the one
// who comes second sees the first's record, also when both press "Opslaan"
// at the same moment, and a name that differs only in case or outer blanks
// is the same one. Different subcontractors are both stored, neither waits
// long for the other.
TEST_F(NewSubcontractorTest, TwoUsersAddingSubcontractorsAtTheSameMoment) {
    const struct {
        const char* what;
        std::array<const char*, 2> names;
        std::array<const char*, 2> places;
        int refused;
    } cases[] = {
        {"one subcontractor", {"Dak BV", "Dak BV"}, {"Amsterdam", "Amsterdam"}, 1},
        {"one subcontractor, typed differently",
         {"Dak BV", " dak bv"},
         {"Amsterdam", "AMSTERDAM "},
         1},
        {"two names", {"Dak BV", "Gevel BV"}, {"Amsterdam", "Amsterdam"}, 0},
        {"two places", {"Dak BV", "Dak BV"}, {"Amsterdam", "Utrecht"}, 0},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(c.what) + " round " + std::to_string(round));
            emptyAddressBook();
            std::array<QString, 2> told;
            const std::array<std::string, 2> failures =
                testsupport::atTheSameMoment(db.settings(), [&](Database& connection, int user) {
                    connection.execute(QStringLiteral("select 1"));
                    return [&connection, &told, &c, user] {
                        NewSubcontractor s = sample(QString::fromUtf8(c.names[size_t(user)]),
                                                    QString::fromUtf8(c.places[size_t(user)]));
                        try {
                            s.insert(connection, Own, Today);
                        } catch (const SaveRefused& refused) {
                            told[size_t(user)] = refused.message();
                        }
                    };
                });
            int refused = 0;
            for (size_t user = 0; user < 2; ++user) {
                EXPECT_EQ(failures[user], std::string()) << "user " << user;
                if (told[user].isEmpty())
                    continue;
                ++refused;
                EXPECT_EQ(told[user], QStringLiteral("onderaannemer/leverancier ") +
                                          QString::fromUtf8(c.names[user]) +
                                          QStringLiteral(" uit ") +
                                          QString::fromUtf8(c.places[user]) +
                                          QStringLiteral(" is al in het online adressenbestand "
                                                         "opgenomen"));
            }
            EXPECT_EQ(refused, c.refused);
            EXPECT_EQ(value(QStringLiteral("select count(*) as n from murvelin_onderaannemers"),
                            QStringLiteral("n")),
                      QString::number(2 - c.refused));
        }
    }
}

TEST_F(NewSubcontractorTest, AFailingActivityLeavesNoRowOfTheNewId) {
    NewSubcontractor s = sample(QStringLiteral("Half"), QStringLiteral("Ede"));
    // The third code is longer than the column takes: the insert fails there.
    s.activityCodes << QStringLiteral("33.30.00-veel-te-lange-code");
    EXPECT_THROW(s.insert(db.db(), Own, Today), std::exception);
    EXPECT_EQ(value(QStringLiteral("select count(*) as n from `murvelin_onderaannemers`"),
                    QStringLiteral("n")),
              QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) as n from "
                                   "`murvelin_subcontractor_profession_code`"),
                    QStringLiteral("n")),
              QStringLiteral("0"));
    EXPECT_TRUE(s.contacts.at(0).personId.isEmpty());
}

// The new subcontractor stored while the connection fails at its COMMIT, in
// each way of lostcommit::cases; the user then saves again as the window
// allows. What the first save says is what is
// stored, and the retry never stores the subcontractor twice.
TEST_F(NewSubcontractorTest, ARetryAfterAFailedCommitStoresTheSubcontractorOnce) {
    const QString count = QStringLiteral("select count(*) as n from `murvelin_onderaannemers`");
    for (const lostcommit::Case& c : lostcommit::cases) {
        emptyAddressBook();
        lostcommit::Workstation workstation(db.settings(), c);
        workstation.db().execute(QStringLiteral("DO 0"));
        workstation.connected();

        NewSubcontractor s = sample(QStringLiteral("Dak BV"), QStringLiteral("Amsterdam"));
        QString id;
        lostcommit::expectTold(c, [&] { id = s.insert(workstation.db(), Own, Today); });
        EXPECT_EQ(value(count, QStringLiteral("n")), QString::fromLatin1(c.stored ? "1" : "0"))
            << c.what;
        EXPECT_EQ(s.contacts.at(0).personId.isEmpty(), id.isEmpty()) << c.what;
        if (!id.isEmpty())
            continue;

        // Saved again as the window does: the name is checked first.
        EXPECT_EQ(s.duplicateRefusal(workstation.db()), std::nullopt) << c.what;
        id = s.insert(workstation.db(), Own, Today);
        EXPECT_EQ(value(count, QStringLiteral("n")), QStringLiteral("1")) << c.what;
        // Two activities, trust, rating, memo, one person and its memo.
        EXPECT_EQ(rowsOf(id), 1 + 2 + 1 + 1 + 1 + 1 + 1) << c.what;
        EXPECT_EQ(value(QStringLiteral("select `person_id` from `murvelin_personeelgegevens`"),
                        QStringLiteral("person_id")),
                  s.contacts.at(0).personId)
            << c.what;
        // Another record of the name and place is a duplicate still.
        EXPECT_NE(sample(QStringLiteral("Dak BV"), QStringLiteral("Amsterdam"))
                      .duplicateRefusal(workstation.db()),
                  std::nullopt)
            << c.what;
    }
}

// An insert whose outcome could not be found out, and the record then
// changed by others before the user saves again: another user of the company
// renames it, or the portal takes it on. The retry finds the record by the id
// it drew, says it is stored, and stores nothing twice.
TEST_F(NewSubcontractorTest, ARetryFindsTheUnconfirmedRecordWhateverOthersChangedInIt) {
    const lostcommit::Case& lost = lostcommit::cases[2];
    ASSERT_TRUE(lost.stored && lost.findOutFails);
    const QString count = QStringLiteral("select count(*) as n from `murvelin_onderaannemers`");
    const struct {
        const char* what;
        const char* change;
    } changes[] = {
        {"renamed by another user", "`onderaannemer`='Dakwerken BV'"},
        {"registered on the portal",
         "`status`='pending',`registration_expires`='2099-01-01 00:00:00'"},
    };
    for (const auto& change : changes) {
        emptyAddressBook();
        lostcommit::Workstation workstation(db.settings(), lost);
        workstation.db().execute(QStringLiteral("DO 0"));
        workstation.connected();

        NewSubcontractor s = sample(QStringLiteral("Dak BV"), QStringLiteral("Amsterdam"));
        lostcommit::expectTold(lost, [&] { s.insert(workstation.db(), Own, Today); });
        ASSERT_TRUE(s.unconfirmed) << change.what;
        const QString drawn = s.unconfirmed->id;
        db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET ") +
                        QString::fromLatin1(change.change));

        EXPECT_EQ(s.insert(workstation.db(), Own, Today), drawn) << change.what;
        EXPECT_EQ(value(count, QStringLiteral("n")), QStringLiteral("1")) << change.what;
        EXPECT_EQ(rowsOf(drawn), 1 + 2 + 1 + 1 + 1 + 1 + 1) << change.what;
        EXPECT_EQ(value(QStringLiteral("select `person_id` from `murvelin_personeelgegevens`"),
                        QStringLiteral("person_id")),
                  s.contacts.at(0).personId)
            << change.what;
    }
}

} // namespace
