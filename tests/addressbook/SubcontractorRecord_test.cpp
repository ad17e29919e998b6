/*
 * Checks that a subcontractor's record can be loaded, edited and saved without losing what other
 * users or companies stored in the meantime. The tests share one pattern: load a record as
 * `opened`, edit a copy as a window would, and pass both to the save, which needs the untouched
 * `opened` to tell the user's own changes from somebody else's. Results are read back through a
 * new load or plain SQL, and snapshots of whole tables show that a refused or failed save wrote
 * nothing. RecordTest supplies the starting rows, among them another company's judgements and
 * persons that must survive. Later tests add connections, threads and held locks to bring about
 * lost COMMIT replies, simultaneous saves and saves that wait.
 */
#include "AnotherUsersLock.h"
#include "AtTheSameMoment.h"
#include "LostCommitCases.h"
#include "TestEnvironment.h"

#include "addressbook/SubcontractorJudgements.h"
#include "addressbook/SubcontractorRecord.h"
#include "platform/Database.h"

#include <array>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <optional>
#include <thread>

using namespace addressbook;
using platform::Database;
using platform::Query;
using testsupport::TestDatabase;

namespace {

// The company that the fixture loads as and most saves run for. The same ten characters also land
// in the record's `status` when this company claims it, so the id serves as both key and expected
// value.
const QString Own = QStringLiteral("OWN0000001");
const QString Other = QStringLiteral("OTHER00001");
const QString Sub = QStringLiteral("SUB0000001");
// A fixed day handed to every save in place of the clock, so that a rating given during a test has
// a date that can be compared.
const QDate Today(2024, 3, 7);

QString q(const QString& v) {
    return Database::quote(v);
}

// Every row of a table that the condition selects, as one text.
QString dump(Database& db, const QString& table, const QString& condition) {
    // The table name and the condition go into the SQL as they stand; a caller has to quote the
    // values inside the condition with q() first. When nothing is selected the result is an empty
    // text, which one test relies on to show that no row is left.
    Query query(db);
    query << QStringLiteral("select * from `") + table + QStringLiteral("` where ") + condition;
    query.open();
    QStringList rows;
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        // Each cell carries its column name, and NULL is written out, so that a column going from
        // NULL to an empty text shows up as a difference between two snapshots.
        for (const QString& name : query.fieldNames())
            cells << name + u'=' +
                         (query.isNull(name) ? QStringLiteral("NULL") : query.field(name));
        rows << cells.join(u'|');
    }
    // SQL promises no order without an ORDER BY. Sorting here keeps two snapshots of the same rows
    // equal even when the server returns them in another order.
    rows.sort();
    return rows.join(u'\n');
}

// What other companies keep about the subcontractor, and its shared persons.
QString othersRows(Database& db) {
    // In SQL a comparison with NULL is never true, so this condition alone drops rows whose
    // `contractor_id` is NULL. The persons below therefore ask for IS NULL as well: those are the
    // subcontractor's own persons, such as Xander. The company memo table keeps the company in
    // `aan_keyveld`, so it gets a condition of its own.
    const QString other = QStringLiteral("`contractor_id`<>") + q(Own);
    return dump(db, QStringLiteral("murvelin_contractor_subcontractor"), other) + u'\n' +
           dump(db, QStringLiteral("murvelin_subcontractor_ratings_by_contractors"), other) +
           u'\n' +
           dump(db, QStringLiteral("murvelin_onderaannemermemos"),
                QStringLiteral("`aan_keyveld`<>") + q(Own)) +
           u'\n' +
           dump(db, QStringLiteral("murvelin_personeelgegevens"),
                QStringLiteral("`contractor_id` IS NULL OR ") + other) +
           u'\n' + dump(db, QStringLiteral("murvelin_personeelmemos"), other);
}

// A snapshot of the seven tables the saves are checked against. Taken before and after a save, two
// equal texts mean that no row there was added, changed or removed; the condition `1` selects
// every row, other companies' included.
QString everything(Database& db) {
    QString out;
    for (const char* table :
         {"murvelin_onderaannemers", "murvelin_subcontractor_profession_code",
          "murvelin_contractor_subcontractor", "murvelin_subcontractor_ratings_by_contractors",
          "murvelin_onderaannemermemos", "murvelin_personeelgegevens", "murvelin_personeelmemos"})
        out += dump(db, QString::fromLatin1(table), QStringLiteral("1")) + u'\n';
    return out;
}

// The edit of the saves whose COMMIT fails below: a field, a first rating,
// Anna added and Piet (the second person, after Xander) removed.
void firstEdit(SubcontractorRecord& window) {
    // Expects the list Xander, Piet and no rating of the company yet. Anna is appended as row 2,
    // so Piet is still row 1 when he is removed, and Anna then moves up to row 1. The callers
    // count on that: they look for her at contacts.at(1).
    window.company.contact_phone = QStringLiteral("030 - 111 11 11");
    window.judgements.rating = 6;
    window.contacts.add(QStringLiteral("Anna"), {}, {}, {});
    window.contacts.remove(1); // Piet
}

// GoogleTest builds a new object of this class for each test and calls SetUp before the test body.
// Tests that loop over several cases stay within one object, so they have to put changed rows back
// themselves, for which the helpers below exist.
class RecordTest : public testing::Test {
protected:
    void SetUp() override {
        Database& d = db.db();
        // Later tests lean on these values: the empty `status` means nobody has claimed the
        // record, the coordinates 52.09 and 5.12 must go or stay with the address, and the country
        // code NL belongs to Nederland.
        d.execute(QStringLiteral(
            "INSERT INTO `murvelin_onderaannemers` (`subcontractor_id`,`onderaannemer`,"
            "`location_adr1`,`location_zip`,`location_city`,`location_country`,"
            "`location_country_code`,`mail_adr1`,`mail_zip`,`mail_city`,`mail_country`,"
            "`contact_phone`,`contact_email`,`website`,`location_lat`,`location_lng`,`status`) "
            "VALUES ('SUB0000001','Bouw BV','Straat 1','3511 AA','Utrecht','Nederland','NL',"
            "'Postbus 1','3500 AA','Utrecht','Nederland','030 - 123 45 67','info@bouw.nl',"
            "'bouw.nl','52.09','5.12','')"));
        d.execute(QStringLiteral("INSERT INTO `murvelin_subcontractor_profession_code` VALUES "
                                 "('SUB0000001','11.10.00')"));
        // Another company's judgements and persons, and the subcontractor's own person.
        d.execute(QStringLiteral("INSERT INTO `murvelin_contractor_subcontractor` VALUES "
                                 "('SUB0000001','OTHER00001')"));
        // These inserts name no columns, so the values follow the table's own column order. It
        // differs between tables: here the company comes first and the subcontractor second, while
        // the trust table above has them the other way round.
        d.execute(QStringLiteral("INSERT INTO `murvelin_subcontractor_ratings_by_contractors` "
                                 "VALUES ('OTHER00001','SUB0000001',4,'2020-1-2')"));
        d.execute(QStringLiteral("INSERT INTO `murvelin_onderaannemermemos` VALUES "
                                 "('OTHER00001','SUB0000001','hun memo')"));
        // The `contractor_id` decides whose person a row is. Xander has NULL and belongs to the
        // subcontractor, so every company sees him; Olga carries the other company's id and must
        // not appear in this company's list.
        d.execute(QStringLiteral(
            "INSERT INTO `murvelin_personeelgegevens` (`oa_keyveld`,`aan_keyveld`,`person_id`,"
            "`contact_person`,`showing`,`origin`,`contractor_id`,`subcontractor_id`,`name`,"
            "`function`,`telephone`,`email`) VALUES "
            "('','','XPERSON001','1','show','X',NULL,'SUB0000001','Xander','directeur','06','x@b'),"
            "('','','OPERSON001','0','show','aan','OTHER00001','SUB0000001','Olga','inkoop','',''"
            ")"));
        // One of these memos hangs on the shared person Xander, so a load that looked for memos by
        // person alone would show another company's text to this one.
        d.execute(QStringLiteral("INSERT INTO `murvelin_personeelmemos` VALUES "
                                 "('XPERSON001','OTHER00001','SUB0000001','hun memo op Xander'),"
                                 "('OPERSON001','OTHER00001','SUB0000001','hun memo op Olga')"));
    }

    // Reads on the fixture's connection. After a save made through another connection it therefore
    // gives what that save committed, not what the other window still holds in memory.
    SubcontractorRecord load() { return SubcontractorRecord::load(db.db(), Own, Sub); }

    // The company's own persons and memos: only Piet, without a memo.
    void onlyPietOfOurOwn() {
        // The deletes come first so that the helper can run again for each case of a loop,
        // whatever persons the case before added or removed. Memos sit in a table of their own and
        // would otherwise outlive their person.
        db.db().execute(QStringLiteral("DELETE FROM `murvelin_personeelgegevens` WHERE "
                                       "`contractor_id`='OWN0000001'"));
        db.db().execute(QStringLiteral("DELETE FROM `murvelin_personeelmemos` WHERE "
                                       "`contractor_id`='OWN0000001'"));
        db.db().execute(QStringLiteral(
            "INSERT INTO `murvelin_personeelgegevens` (`oa_keyveld`,`aan_keyveld`,`person_id`,"
            "`contact_person`,`showing`,`origin`,`contractor_id`,`subcontractor_id`,`name`,"
            "`function`,`telephone`,`email`) VALUES ('','','PIET000001','0','show','aan',"
            "'OWN0000001','SUB0000001','Piet','uitvoerder','06 1','piet@b')"));
    }

    // Only Piet of our own, the fixture's company data and Xander, and no
    // rating of ours: where the others' changes below start from.
    void beforeOthersChange() {
        // Undoes both the first edit and each of the others' changes: telephone, website, status
        // and registration in the record, Xander's number, and the rating. Without it a second
        // case would start from the first one's leftovers, and a rating already at 6 would no
        // longer be a first one.
        onlyPietOfOurOwn();
        db.db().execute(
            QStringLiteral("UPDATE `murvelin_onderaannemers` SET `contact_phone`='030 - 123 45 67',"
                           "`website`='bouw.nl',`status`='',`registration_expires`=NULL"));
        db.db().execute(QStringLiteral("UPDATE `murvelin_personeelgegevens` SET `telephone`='06' "
                                       "WHERE `person_id`='XPERSON001'"));
        db.db().execute(
            QStringLiteral("DELETE FROM `murvelin_subcontractor_ratings_by_contractors` "
                           "WHERE `contractor_id`='OWN0000001'"));
    }

    // Built before SetUp runs, since members are initialised with the fixture object. Tests pass
    // its settings() to further Database objects to get separate connections to the same data.
    TestDatabase db{TestDatabase::Seed::Yes};
};

// What others change in the record that a save of ours does not write.
struct OthersChange {
    // Names the case in a failure's trace.
    const char* what;
    // One complete SQL statement. The lost-reply test searches this text for the record's table
    // name to choose the connection that runs it, so the table has to be spelled out in it.
    const char* change;
    // Website and status joined by a bar, for example "bouw.nl|pending". An empty status leaves
    // the bar at the end, as in "bouw.nl|".
    const char* websiteAndStatus; // afterwards
};

// Each change stays clear of what firstEdit writes, which is the telephone number, the rating,
// Anna and Piet. That is what makes them fit to show that a save is recognised by its own writes
// and not by the record as a whole.
const OthersChange othersChanges[] = {
    {"another company's website", "UPDATE `murvelin_onderaannemers` SET `website`='www.ander.nl'",
     "www.ander.nl|"},
    {"the portal's status and registration",
     "UPDATE `murvelin_onderaannemers` SET `status`='pending',"
     "`registration_expires`='2099-01-01 00:00:00'",
     "bouw.nl|pending"},
    {"the subcontractor's own person",
     "UPDATE `murvelin_personeelgegevens` SET `telephone`='06 99' WHERE "
     "`person_id`='XPERSON001'",
     "bouw.nl|"},
};

// Shows where the line between companies runs when a record is read: shared data comes through,
// other companies' judgements, persons and memos do not.
TEST_F(RecordTest, LoadsWhatTheCompanySees) {
    const SubcontractorRecord r = load();
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.company.onderaannemer, QStringLiteral("Bouw BV"));
    EXPECT_EQ(r.company.location_country, QStringLiteral("Nederland"));
    EXPECT_EQ(r.activityCodes, QStringList{"11.10.00"});
    EXPECT_EQ(r.judgements, Judgements{}); // another company's judgements are not ours
    // One person out of the two stored: Olga is left out because she belongs to the other company.
    ASSERT_EQ(r.contacts.size(), 1);
    EXPECT_EQ(r.contacts.at(0).name, QStringLiteral("Xander"));
    EXPECT_TRUE(r.contacts.at(0).fromSubcontractor);
    // The other company has a memo on Xander, "hun memo op Xander", so an empty text here shows
    // that memos are chosen by company as well as by person.
    EXPECT_TRUE(r.contacts.at(0).memo.isEmpty());
    // An id that no record has gives an object with `found` false instead of an exception, so
    // callers have to test it before using the rest.
    EXPECT_FALSE(SubcontractorRecord::load(db.db(), Own, QStringLiteral("NOBODY0001")).found);
}

// Looks at the stored columns directly as well as through a second load, because a load could hide
// a fault in the writing by repeating it in the reading, and values such as the coordinates are
// checked only in the table.
TEST_F(RecordTest, SaveWritesEveryValueExactlyAndKeepsTheCountry) {
    const SubcontractorRecord opened = load();
    SubcontractorRecord r = opened;
    // Characters that are easily damaged on the way into SQL and back: both kinds of quotes, a
    // backslash, a percent sign, a line break, a euro sign outside Latin-1 and an invisible soft
    // hyphen.
    const QString odd = QStringLiteral("a\"b\\c'd%e\nf€g\u00ADh");
    r.company.onderaannemer = odd;
    r.company.location_adr1 = QStringLiteral("Rue 5");
    r.company.location_zip = QStringLiteral("75001");
    r.company.location_city = QStringLiteral("Paris");
    r.company.location_country = QStringLiteral("Frankrijk");
    r.company.mail_country = QStringLiteral("Belgie");
    r.company.website = odd;
    // Neither code was in the record and 11.10.00 is no longer listed, so the save has to insert
    // two rows and delete one.
    r.activityCodes = {QStringLiteral("05.20.00"), QStringLiteral("10.10.00")};
    r.save(db.db(), Own, opened, false, Today);

    Query query(db.db());
    query << QStringLiteral("select * from `murvelin_onderaannemers` where `subcontractor_id`=") +
                 q(Sub);
    query.open();
    EXPECT_EQ(query.field(QStringLiteral("onderaannemer")), odd);
    EXPECT_EQ(query.field(QStringLiteral("website")), odd);
    EXPECT_EQ(query.field(QStringLiteral("location_country")), QStringLiteral("Frankrijk"));
    // The old code NL must not stay beside the new country. For Frankrijk the code is expected to
    // be empty, while Belgie below gets BE. Qt treats a null and an empty QString as equal, so the
    // check accepts both.
    EXPECT_EQ(query.field(QStringLiteral("location_country_code")), QString());
    EXPECT_EQ(query.field(QStringLiteral("mail_country")), QStringLiteral("Belgie"));
    EXPECT_EQ(query.field(QStringLiteral("mail_country_code")), QStringLiteral("BE"));
    EXPECT_TRUE(query.isNull(QStringLiteral("location_lat"))); // moved: no old coordinates
    EXPECT_TRUE(query.isNull(QStringLiteral("location_lng")));
    EXPECT_EQ(query.field(QStringLiteral("status")), QString());
    // The whole table is compared, not only the new codes, so a leftover row for 11.10.00 would
    // fail here too.
    EXPECT_EQ(dump(db.db(), QStringLiteral("murvelin_subcontractor_profession_code"),
                   QStringLiteral("1")),
              QStringLiteral("subcontractor_id=SUB0000001|murvelin_profession_code=05.20.00\n"
                             "subcontractor_id=SUB0000001|murvelin_profession_code=10.10.00"));

    // Covers the company fields that were not looked at one by one: what a new window would show
    // has to equal what this one held when it saved.
    const SubcontractorRecord again = load();
    EXPECT_EQ(again.company, r.company);
}

// Two companies at two workstations, each with its own connection.
TEST_F(RecordTest, TwoUsersChangingDifferentFieldsKeepBothChanges) {
    // A connection of its own, as a second workstation would have. The other company loads through
    // it before the first save below, so its copy is out of date by the time it saves.
    Database secondConnection(db.settings());
    const SubcontractorRecord openedByOther =
        SubcontractorRecord::load(secondConnection, Other, Sub);

    // The first company changes the telephone number and adds an activity.
    const SubcontractorRecord opened = load();
    SubcontractorRecord mine = opened;
    mine.company.contact_phone = QStringLiteral("030 - 765 43 21");
    mine.activityCodes << QStringLiteral("05.20.00");
    mine.save(db.db(), Own, opened, false, Today);

    // The second changes the website in the record it opened before that,
    // and adds an activity of its own.
    SubcontractorRecord theirs = openedByOther;
    // This copy still holds the old number 030 - 123 45 67. It equals the number in openedByOther,
    // so it counts as untouched and the save leaves the newer 030 - 765 43 21 alone.
    theirs.company.website = QStringLiteral("www.bouw.nl");
    theirs.activityCodes << QStringLiteral("22.10.00");
    theirs.save(secondConnection, Other, openedByOther, false, Today);

    const SubcontractorRecord now = load();
    EXPECT_EQ(now.company.contact_phone, QStringLiteral("030 - 765 43 21"));
    EXPECT_EQ(now.company.website, QStringLiteral("www.bouw.nl"));
    EXPECT_EQ(now.company.onderaannemer, QStringLiteral("Bouw BV"));
    // Codes are merged as a set: 11.10.00 was there, 05.20.00 came from the first save and
    // 22.10.00 from the second, although neither window ever held all three. The expected list is
    // in ascending order.
    EXPECT_EQ(now.activityCodes,
              (QStringList{QStringLiteral("05.20.00"), QStringLiteral("11.10.00"),
                           QStringLiteral("22.10.00")}));
    // Nobody moved it: the coordinates stay.
    Query query(db.db());
    // No WHERE is needed while the table holds the fixture's single record.
    query << QStringLiteral("select `location_lat`, `location_country_code` from "
                            "`murvelin_onderaannemers`");
    query.open();
    EXPECT_EQ(query.field(QStringLiteral("location_lat")), QStringLiteral("52.09"));
    EXPECT_EQ(query.field(QStringLiteral("location_country_code")), QStringLiteral("NL"));

    // An activity one of them took away goes; the other's stay.
    const SubcontractorRecord reopened = load();
    SubcontractorRecord fewer = reopened;
    // Only the difference with `reopened` counts. Of 05.20.00, 11.10.00 and 22.10.00 the middle
    // one goes, and the code that the other company added is not touched.
    fewer.activityCodes.removeAll(QStringLiteral("11.10.00"));
    fewer.save(db.db(), Own, reopened, false, Today);
    EXPECT_EQ(load().activityCodes,
              (QStringList{QStringLiteral("05.20.00"), QStringLiteral("22.10.00")}));
}

// A field is in dispute when three values differ: the one both opened, the one now stored and the
// one being saved. One disputed field stops the entire save, and setting it to the stored value
// lifts the refusal.
TEST_F(RecordTest, TheSameFieldChangedByAnotherUserMeanwhileIsRefusedAndSaid) {
    Database secondConnection(db.settings());
    const SubcontractorRecord openedByOther =
        SubcontractorRecord::load(secondConnection, Other, Sub);
    const SubcontractorRecord opened = load();
    SubcontractorRecord mine = opened;
    mine.company.contact_phone = QStringLiteral("030 - 111 11 11");
    // Not disputed in the first attempt, since the other window leaves the city alone there. It
    // becomes the second disputed field further down.
    mine.company.location_city = QStringLiteral("Zeist");
    mine.save(db.db(), Own, opened, false, Today);
    const QString before = everything(db.db());

    SubcontractorRecord theirs = openedByOther;
    // Opened as 030 - 123 45 67, stored by now as 030 - 111 11 11, typed as 030 - 222 22 22: three
    // different values, so the save has to refuse.
    theirs.company.contact_phone = QStringLiteral("030 - 222 22 22");
    // This website, the activity and the trust are disputed by nobody. They are in the same save
    // to show that they are held back together with the telephone number.
    theirs.company.website = QStringLiteral("www.bouw.nl");
    theirs.activityCodes << QStringLiteral("22.10.00");
    theirs.judgements.trusted = true;
    try {
        theirs.save(secondConnection, Other, openedByOther, false, Today);
        FAIL() << "the first company's telephone number was overwritten";
    } catch (const SaveRefused& refused) {
        // The whole text is compared because it is what the user reads: it names the field by its
        // label on the screen, says that nothing was stored, and tells how to go on.
        EXPECT_EQ(refused.message(),
                  QStringLiteral("Een andere gebruiker heeft intussen ook het veld \"telefoon\" "
                                 "van deze onderaannemer gewijzigd; er is niets opgeslagen. Open "
                                 "de onderaannemer opnieuw om de opgeslagen gegevens te zien."));
    }
    EXPECT_EQ(everything(db.db()), before); // nothing of it written

    // With the city disputed too, Utrecht against Zeist and Ede, the message has to change to the
    // plural and name both fields, the city before the telephone number.
    theirs.company.location_city = QStringLiteral("Ede");
    try {
        theirs.save(secondConnection, Other, openedByOther, false, Today);
        FAIL() << "no refusal";
    } catch (const SaveRefused& refused) {
        EXPECT_TRUE(refused.message().contains(QStringLiteral(
            "de velden \"plaats (vestigingsadres)\" en \"telefoon\" van deze onderaannemer")))
            << refused.message().toStdString();
    }

    // The same new value on both sides is no dispute.
    theirs.company.contact_phone = QStringLiteral("030 - 111 11 11");
    theirs.company.location_city = QStringLiteral("Zeist");
    // Still the same outdated openedByOther. City and telephone number differ from it but now
    // equal what is stored, so there is nothing to decide, and the website and the activity that
    // were held back before go in.
    theirs.save(secondConnection, Other, openedByOther, false, Today);
    const SubcontractorRecord now = load();
    EXPECT_EQ(now.company.contact_phone, QStringLiteral("030 - 111 11 11"));
    EXPECT_EQ(now.company.website, QStringLiteral("www.bouw.nl"));
    EXPECT_TRUE(now.activityCodes.contains(QStringLiteral("22.10.00")));
}

// The counterpart of the move to Paris above, which emptied the coordinates.
TEST_F(RecordTest, CoordinatesStayWhileThePlaceStays) {
    const SubcontractorRecord opened = load();
    SubcontractorRecord r = opened;
    // Only the street line changes, from "Straat 1" to "Straat 2"; postcode, city and country stay
    // as they were. The coordinates are kept in that case.
    r.company.location_adr1 = QStringLiteral("Straat 2");
    r.save(db.db(), Own, opened, false, Today);
    Query query(db.db());
    query << QStringLiteral("select `location_lat` from `murvelin_onderaannemers`");
    query.open();
    EXPECT_EQ(query.field(QStringLiteral("location_lat")), QStringLiteral("52.09"));
}

// Runs the judgements on their own, without a record window, and checks after each case that the
// rows of other companies did not change.
TEST_F(RecordTest, JudgementsWriteTheirDifference) {
    // The four values of a Judgements are trust, rating, rating date and memo, in that order. The
    // date follows the rating: 7 given for the first time gets Today, while 7 dated 2023-01-02
    // changed to 8 without a date keeps 2023-01-02. A memo of two blanks counts as no memo, so the
    // expected state is empty.
    const struct {
        const char* what;
        Judgements before; // stored first
        Judgements after;
        Judgements expected; // read back
    } cases[] = {
        {"trust given", {}, {true, {}, {}, {}}, {true, {}, {}, {}}},
        {"trust withdrawn", {true, {}, {}, {}}, {}, {}},
        {"rating given: today's date", {}, {false, 7, {}, {}}, {false, 7, Today, {}}},
        {"rating changed: date kept",
         {false, 7, QDate(2023, 1, 2), {}},
         {false, 8, {}, {}},
         {false, 8, QDate(2023, 1, 2), {}}},
        {"rating cleared", {false, 7, QDate(2023, 1, 2), {}}, {}, {}},
        {"memo written",
         {},
         {false, {}, {}, QStringLiteral("regel 1\nregel \"2\"")},
         {false, {}, {}, QStringLiteral("regel 1\nregel \"2\"")}},
        {"memo changed",
         {false, {}, {}, QStringLiteral("oud")},
         {false, {}, {}, QStringLiteral("nieuw")},
         {false, {}, {}, QStringLiteral("nieuw")}},
        {"memo of blanks deletes",
         {false, {}, {}, QStringLiteral("oud")},
         {false, {}, {}, QStringLiteral("  ")},
         {}},
        {"nothing changed",
         {true, 3, QDate(2022, 5, 6), QStringLiteral("m")},
         {true, 3, QDate(2022, 5, 6), QStringLiteral("m")},
         {true, 3, QDate(2022, 5, 6), QStringLiteral("m")}},
    };
    SubcontractorJudgements judgements(db.db(), Own);
    // Taken once, before the first case. No case may change these rows, so the same text is valid
    // for the whole loop.
    const QString others = othersRows(db.db());
    for (const auto& c : cases) {
        // Store the "before" state by writing it over an empty one.
        judgements.write(Sub, judgements.read(Sub), Judgements{}, Today);
        // write() dates a new rating with the day it is given, so a rating of 2023-01-02 cannot be
        // set up through it. The row goes in by SQL instead.
        if (c.before.rating) {
            db.db().execute(
                QStringLiteral("INSERT INTO `murvelin_subcontractor_ratings_by_contractors` "
                               "VALUES (") +
                q(Own) + u',' + q(Sub) + u',' + q(QString::number(*c.before.rating)) + u',' +
                q(c.before.ratingDate.toString(Qt::ISODate)) + u')');
        }
        // Trust and memo still go in through write(). With the rating taken out, before and after
        // both have none, so the row that was just inserted is left as it is.
        Judgements withoutRating = c.before;
        withoutRating.rating.reset();
        judgements.write(Sub, Judgements{}, withoutRating, Today);
        const Judgements stored = judgements.read(Sub);
        // A check on the preparation: if the starting rating were wrong, the result below would
        // say nothing, so the test stops here.
        ASSERT_EQ(stored.rating, c.before.rating) << c.what;

        // The state read from the database serves as the "before", as a window would have loaded
        // it; the write stores only where `after` differs from it.
        judgements.write(Sub, stored, c.after, Today);
        EXPECT_EQ(judgements.read(Sub), c.expected) << c.what;
        EXPECT_EQ(othersRows(db.db()), others) << c.what;
    }
}

// Follows the company's own persons through adding and removing, next to a person it may annotate
// but not delete.
TEST_F(RecordTest, ContactsOfTheSubcontractorAndOfOthersSurvive) {
    SubcontractorRecord opened = load();
    SubcontractorRecord r = opened;
    // The list itself declines this removal: Xander stays at row 0, which the memo on the next
    // line and the three persons counted after the save depend on.
    r.contacts.remove(0); // the subcontractor's own person: refused
    r.contacts.setMemo(0, QStringLiteral("onze memo op Xander"));
    r.contacts.add(QStringLiteral("Anna"), {}, {}, {});
    r.contacts.add(QStringLiteral("Bert"), {}, {}, {});
    // New persons are appended, so Anna is row 1 and Bert row 2. Rows are used here because
    // neither has an id before the save.
    r.contacts.setMemo(2, QStringLiteral("memo op Bert"));
    r.contacts.toggleMainContact(1);
    const QString others = othersRows(db.db());
    // On success the save writes the ids it made into r's list. That is why r is not const and why
    // the ids can be read from it below.
    r.save(db.db(), Own, opened, false, Today);

    ASSERT_EQ(r.contacts.size(), 3);
    const QString anna = r.contacts.at(1).personId;
    const QString bert = r.contacts.at(2).personId;
    EXPECT_EQ(anna.size(), 10);
    EXPECT_NE(anna, bert); // two persons of one save, two ids
    EXPECT_EQ(othersRows(db.db()), others);

    SubcontractorRecord reopened = load();
    ASSERT_EQ(reopened.contacts.size(), 3);
    EXPECT_EQ(reopened.contacts.at(0).memo, QStringLiteral("onze memo op Xander"));
    EXPECT_EQ(reopened.contacts.at(1).name, QStringLiteral("Anna"));
    EXPECT_TRUE(reopened.contacts.at(1).mainContact);
    // Anna was added without a function; what is stored for her is "onbekend", not an empty text.
    EXPECT_EQ(reopened.contacts.at(1).function, QStringLiteral("onbekend"));
    EXPECT_EQ(reopened.contacts.at(2).memo, QStringLiteral("memo op Bert"));

    // Removing our persons deletes them and our memos only.
    SubcontractorRecord after = reopened;
    // From the bottom up. Removing row 1 first would move Bert up from row 2 to row 1, and the
    // second call would then miss him.
    after.contacts.remove(2);
    after.contacts.remove(1);
    after.contacts.setMemo(0, QString());
    after.save(db.db(), Own, reopened, false, Today);
    EXPECT_EQ(othersRows(db.db()), others);
    const SubcontractorRecord last = load();
    ASSERT_EQ(last.contacts.size(), 1);
    EXPECT_EQ(last.contacts.at(0).name, QStringLiteral("Xander"));
    // An emptied memo has to delete its row. A row with an empty text would still give a line in
    // the dump, so an empty dump shows that there is none.
    EXPECT_EQ(dump(db.db(), QStringLiteral("murvelin_personeelmemos"),
                   QStringLiteral("`contractor_id`=") + q(Own)),
              QString());
}

// A save spans several tables, and a statement that fails halfway must take back all of them and
// leave the window as the user had it.
TEST_F(RecordTest, AFailingStatementLeavesEveryTableAsItWas) {
    // The trigger turns away one name only, so the other persons can be inserted and the save
    // fails with part of its work done. SQLSTATE 45000 is the general code for an error raised by
    // SQL itself.
    db.db().execute(QStringLiteral(
        "CREATE TRIGGER `third_contact` BEFORE INSERT ON `murvelin_personeelgegevens` FOR EACH "
        "ROW BEGIN IF NEW.`name`='Derde' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='derde "
        "contact geweigerd'; END IF; END"));
    const SubcontractorRecord opened = load();
    SubcontractorRecord r = opened;
    r.company.onderaannemer = QStringLiteral("Nieuwe naam");
    // With the new name, the judgements, the persons and the claim in one save, the tables
    // concerned all have something that could be left behind.
    r.judgements = {true, 9, {}, QStringLiteral("memo")};
    r.contacts.add(QStringLiteral("Eerste"), {}, {}, {});
    r.contacts.add(QStringLiteral("Tweede"), {}, {}, {});
    r.contacts.add(QStringLiteral("Derde"), {}, {}, {});
    const QString before = everything(db.db());
    try {
        r.save(db.db(), Own, opened, true, Today);
        FAIL() << "the save went through";
    } catch (const platform::DatabaseError& e) {
        // The database's own message has to reach the caller; it shows that the trigger ended the
        // save and not something earlier.
        EXPECT_TRUE(e.message().contains(QStringLiteral("derde contact geweigerd")));
    }
    EXPECT_EQ(everything(db.db()), before);
    // Ids belong in the list only after a save that is stored. One left here would name a row that
    // was taken back, and the user's next attempt starts from this same list.
    for (const Contact& c : r.contacts.contacts()) {
        if (!c.fromSubcontractor) {
            EXPECT_TRUE(c.personId.isEmpty()) << c.name.toStdString();
        }
    }
}

// The `status` column tells who holds a record. Empty, "pending" and the company's own id can be
// claimed; the id of another company blocks the save even when no claim is asked for.
TEST_F(RecordTest, ClaimOnlyWhatNobodyElseHolds) {
    const struct {
        const char* status;
        bool claimed;
    } cases[] = {{"", true}, {"pending", true}, {"OWN0000001", true}, {"OTHER00001", false}};
    for (const auto& c : cases) {
        db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET `status`=") +
                        q(QString::fromLatin1(c.status)));
        // Loaded again for each case, so that `opened` holds the status just set and the outcome
        // does not come from an outdated copy.
        const SubcontractorRecord opened = load();
        SubcontractorRecord r = opened;
        // From the second case on this name is already stored, so the record has no changed field
        // any more and the status alone decides whether the save goes through.
        r.company.onderaannemer = QStringLiteral("Geclaimd");
        const QString before = everything(db.db());
        if (c.claimed) {
            r.save(db.db(), Own, opened, true, Today);
            EXPECT_EQ(load().status, Own) << c.status;
        } else {
            // Both forms are tried because the other company's hold bars every save of the shared
            // record, not only the attempt to take it over.
            EXPECT_THROW(r.save(db.db(), Own, opened, true, Today), SaveRefused) << c.status;
            EXPECT_THROW(r.save(db.db(), Own, opened, false, Today), SaveRefused) << c.status;
            EXPECT_EQ(everything(db.db()), before);
        }
    }
}

// Two users of one company, each at a workstation with its own connection,
// change the company's own person Piet (or its memo) in records they opened
// at the same time; the second save decides nothing the first changed.
TEST_F(RecordTest, APersonTwoUsersChangedIsRefusedAndDifferentChangesBothStay) {
    using Change = std::function<void(ContactList&)>;
    // Makes an edit of Piet in row 1. A null pointer means "keep his value", so field(nullptr, "06
    // 2", nullptr) changes the telephone number alone. The pointers are captured by value and
    // point to string literals, which outlive the edit.
    const auto field = [](const char* function, const char* telephone, const char* email) {
        return [=](ContactList& list) {
            const Contact& piet = list.at(1);
            list.change(1, piet.name, function ? QString::fromUtf8(function) : piet.function,
                        telephone ? QString::fromUtf8(telephone) : piet.telephone,
                        email ? QString::fromUtf8(email) : piet.email);
        };
    };
    const auto memo = [](const char* text) {
        return [=](ContactList& list) {
            list.setMemo(1, QString::fromUtf8(text));
        };
    };
    // Removal goes through the list like the other edits; which of the two users does it, and what
    // the other one did, decides between the two messages below.
    const Change remove = [](ContactList& list) {
        list.remove(1);
    };
    const Change mainContact = [](ContactList& list) {
        list.toggleMainContact(1);
    };
    // For a person whom both changed, and also for one whom this user removes after the other
    // changed him: the person is still stored and worth looking at again.
    const QString changedByBoth = QStringLiteral(
        "Een andere gebruiker heeft intussen ook de contactpersoon \"Piet\" van deze "
        "onderaannemer gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om de "
        "opgeslagen gegevens te zien.");
    // For a person who is no longer stored when this user's change to him arrives.
    const QString removedMeanwhile = QStringLiteral(
        "Een andere gebruiker heeft intussen de contactpersoon \"Piet\" van deze onderaannemer "
        "verwijderd; er is niets opgeslagen. Open de onderaannemer opnieuw om de opgeslagen "
        "gegevens te zien.");
    // Persons are compared field by field. Starting from "uitvoerder|06 1|piet@b|0|memo op Piet",
    // 06 2 from one user and p@c from the other give "uitvoerder|06 2|p@c|0|memo op Piet". Removal
    // concerns the whole person: against any change by the other user it is refused, but two
    // removals agree.
    const struct {
        const char* what;
        Change theirs;
        Change mine;
        QString refusal; // empty: my save goes through
        // Piet afterwards as "function|telephone|email|main|memo"; empty: gone.
        const char* piet;
    } cases[] = {
        {"the same telephone field", field(nullptr, "06 2", nullptr),
         field(nullptr, "06 3", nullptr), changedByBoth, "uitvoerder|06 2|piet@b|0|memo op Piet"},
        {"different fields",
         field(nullptr, "06 2", nullptr),
         field(nullptr, nullptr, "p@c"),
         {},
         "uitvoerder|06 2|p@c|0|memo op Piet"},
        {"both the same value",
         field("baas", nullptr, nullptr),
         field("baas", nullptr, nullptr),
         {},
         "baas|06 1|piet@b|0|memo op Piet"},
        {"the memo", memo("hun memo"), memo("mijn memo"), changedByBoth,
         "uitvoerder|06 1|piet@b|0|hun memo"},
        {"the memo and a field",
         memo("hun memo"),
         field(nullptr, "06 3", nullptr),
         {},
         "uitvoerder|06 3|piet@b|0|hun memo"},
        {"a field and the main contact",
         field(nullptr, "06 2", nullptr),
         mainContact,
         {},
         "uitvoerder|06 2|piet@b|1|memo op Piet"},
        {"removed by them, changed by me", remove, field(nullptr, "06 3", nullptr),
         removedMeanwhile, ""},
        {"changed by them, removed by me", field(nullptr, "06 2", nullptr), remove, changedByBoth,
         "uitvoerder|06 2|piet@b|0|memo op Piet"},
        {"removed by both", remove, remove, {}, ""},
    };
    Database secondConnection(db.settings());
    for (const auto& c : cases) {
        onlyPietOfOurOwn();
        // onlyPietOfOurOwn leaves Piet without a memo; the memo cases need an old text that both
        // users start from.
        db.db().execute(QStringLiteral("INSERT INTO `murvelin_personeelmemos` VALUES "
                                       "('PIET000001','OWN0000001','SUB0000001','memo op Piet')"));
        // Both windows load before either saves, which makes the second save work from an outdated
        // copy in every case.
        const SubcontractorRecord openedByThem =
            SubcontractorRecord::load(secondConnection, Own, Sub);
        const SubcontractorRecord opened = load();
        // The edits above address row 1 without looking, so the case has no meaning unless Piet is
        // there.
        ASSERT_EQ(opened.contacts.at(1).name, QStringLiteral("Piet")) << c.what;

        SubcontractorRecord theirs = openedByThem;
        c.theirs(theirs.contacts);
        theirs.save(secondConnection, Own, openedByThem, false, Today);
        // The state after their save and before mine. A refused save has to leave exactly this, so
        // it is compared with this text and not with the state at the start.
        const QString between = everything(db.db());

        SubcontractorRecord mine = opened;
        c.mine(mine.contacts);
        // A copy of the edited list. A save can change the window's list, for instance by giving
        // ids, and after a refusal it must still equal this.
        const std::vector<Contact> myList = mine.contacts.contacts();
        try {
            mine.save(db.db(), Own, opened, false, Today);
            // Reached only when the save did not throw, so a case that expects a refusal fails
            // here.
            EXPECT_TRUE(c.refusal.isEmpty()) << c.what;
        } catch (const SaveRefused& refused) {
            EXPECT_EQ(refused.message(), c.refusal) << c.what;
            EXPECT_EQ(everything(db.db()), between) << c.what; // nothing of mine written
            // The window's list keeps what this user entered.
            ASSERT_EQ(mine.contacts.size(), static_cast<int>(myList.size())) << c.what;
            for (int row = 0; row < mine.contacts.size(); ++row) {
                EXPECT_EQ(mine.contacts.at(row).telephone, myList[size_t(row)].telephone);
                EXPECT_EQ(mine.contacts.at(row).memo, myList[size_t(row)].memo);
            }
        }

        // Stays empty when nobody called Piet is loaded, which matches the empty text of the cases
        // where he is gone.
        QString piet;
        const SubcontractorRecord now = load();
        for (const Contact& person : now.contacts.contacts())
            if (person.name == QStringLiteral("Piet"))
                piet = QStringList{person.function, person.telephone, person.email,
                                   person.mainContact ? QStringLiteral("1") : QStringLiteral("0"),
                                   person.memo}
                           .join(u'|');
        EXPECT_EQ(piet, QString::fromUtf8(c.piet)) << c.what;
    }
}

// The company's memo on the subcontractor, changed by two users of the
// company: in the record window and in the screens that save many at once.
TEST_F(RecordTest, AMemoTwoUsersChangedIsRefusedAndOtherJudgementsStillSave) {
    Database secondConnection(db.settings());
    // Stores the memo "oud" that both windows then open with; it is written from an empty state,
    // so no earlier memo is in play.
    SubcontractorJudgements(db.db(), Own)
        .write(Sub, {}, {false, {}, {}, QStringLiteral("oud")}, Today);
    const SubcontractorRecord openedByThem = SubcontractorRecord::load(secondConnection, Own, Sub);
    const SubcontractorRecord opened = load();
    SubcontractorRecord theirs = openedByThem;
    theirs.judgements.memo = QStringLiteral("hun memo");
    theirs.save(secondConnection, Own, openedByThem, false, Today);
    const QString between = everything(db.db());

    SubcontractorRecord mine = opened;
    // Opened as "oud", stored as "hun memo", typed as "mijn memo": a dispute. The trust and the
    // website that follow are not disputed, yet they have to wait with it.
    mine.judgements.memo = QStringLiteral("mijn memo");
    mine.judgements.trusted = true;
    mine.company.website = QStringLiteral("www.bouw.nl");
    try {
        mine.save(db.db(), Own, opened, false, Today);
        FAIL() << "the other user's memo was overwritten";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(),
                  QStringLiteral("Een andere gebruiker heeft intussen ook het memo bij deze "
                                 "onderaannemer gewijzigd; er is niets opgeslagen. Open de "
                                 "onderaannemer opnieuw om het opgeslagen memo te zien."));
    }
    EXPECT_EQ(everything(db.db()), between);
    // The refusal must not take the user's text away; it is still in the window to be copied or
    // changed.
    EXPECT_EQ(mine.judgements.memo, QStringLiteral("mijn memo"));
    // The own-notes save of a registered subcontractor refuses it too.
    EXPECT_THROW(mine.saveOwnNotes(db.db(), Own, opened, Today), SaveRefused);
    EXPECT_EQ(everything(db.db()), between);

    // Without the memo the rest goes in and the other's memo stays.
    mine.judgements.memo = opened.judgements.memo;
    // The memo is back at "oud", the text it was opened with. It differs from the stored "hun
    // memo", but for the save it is unchanged, so it is not written and the other user's text
    // stays while trust and website go in.
    mine.save(db.db(), Own, opened, false, Today);
    const Judgements now = SubcontractorJudgements(db.db(), Own).read(Sub);
    EXPECT_EQ(now.memo, QStringLiteral("hun memo"));
    EXPECT_TRUE(now.trusted);

    // Many at once (the quote overview): one stale memo stops the whole
    // batch; a memo nobody else touched and the same text on both sides pass.
    const QString second = QStringLiteral("SUB0000002");
    // Each entry gives the subcontractor, the judgements as the screen opened them, and as they
    // are now. The acceptable entry comes first on purpose of the check: had it been written
    // before the outdated one was noticed, it would show in the snapshot afterwards.
    const std::vector<JudgementChange> batch = {
        {second, {}, {false, 7, {}, QStringLiteral("nieuw")}},
        {Sub, {true, {}, {}, QStringLiteral("oud")}, {true, {}, {}, QStringLiteral("ander")}},
    };
    const QString beforeBatch = everything(db.db());
    try {
        SubcontractorJudgements(db.db(), Own).writeMany(batch, Today);
        FAIL() << "the other user's memo was overwritten";
    } catch (const platform::DatabaseError& refused) {
        // A batch has no single record to name, so the message gives the number of disputed memos,
        // here 1 of the two entries.
        EXPECT_EQ(refused.message(),
                  QStringLiteral("Een andere gebruiker heeft intussen ook het memo bij 1 van "
                                 "deze onderaannemers gewijzigd; er is niets opgeslagen. Open "
                                 "het scherm opnieuw om de opgeslagen memo's te zien."));
    }
    EXPECT_EQ(everything(db.db()), beforeBatch);
    // The second entry still says it opened with "oud", but its new text equals the stored "hun
    // memo". As in the record window, the same value on both sides passes.
    SubcontractorJudgements(db.db(), Own)
        .writeMany({batch[0], {Sub, batch[1].before, {true, {}, {}, QStringLiteral("hun memo")}}},
                   Today);
    EXPECT_EQ(SubcontractorJudgements(db.db(), Own).read(second).memo, QStringLiteral("nieuw"));
    EXPECT_EQ(SubcontractorJudgements(db.db(), Own).read(Sub).memo, QStringLiteral("hun memo"));
}

// The record saved while the connection fails at its COMMIT, in each way of
// lostcommit::cases. The user changes a field, adds Anna
// and removes Piet; what the save says must be what is stored, and the same
// window's next save, with a further change, must go through and store every
// person once.
TEST_F(RecordTest, AFailedCommitIsFoundOutOrRememberedAndTheNextSaveOfTheWindowGoesThrough) {
    for (const lostcommit::Case& c : lostcommit::cases) {
        onlyPietOfOurOwn();
        // Puts back the fields that the previous case changed; the persons were reset just above
        // and the rating is deleted at the end of the loop. Each case has to begin with the same
        // three differences.
        db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET "
                                       "`contact_phone`='030 - 123 45 67',`website`='bouw.nl'"));
        const QString before = everything(db.db());

        // A workstation has its own connection, on which the COMMIT fails in the way of this case.
        // The checks use the fixture's connection, which the failure does not concern.
        lostcommit::Workstation workstation(db.settings(), c);
        const SubcontractorRecord opened = SubcontractorRecord::load(workstation.db(), Own, Sub);
        // Comes after the load and before the save wherever a Workstation is used here. Keep that
        // order: the failure under test is that of the save's COMMIT.
        workstation.connected();

        SubcontractorRecord window = opened;
        firstEdit(window);
        // What the user is told depends on the case, so the comparison is left to the helper; the
        // lines after it check whether the tables agree with what was said.
        lostcommit::expectTold(c,
                               [&] { window.save(workstation.db(), Own, opened, false, Today); });
        const SubcontractorRecord afterFirst = load();
        if (c.stored) {
            EXPECT_EQ(afterFirst.company.contact_phone, QStringLiteral("030 - 111 11 11"))
                << c.what;
        } else {
            EXPECT_EQ(everything(db.db()), before) << c.what;
        }
        // The window's list changed only with a save known to be stored.
        const bool known = c.stored && !c.findOutFails;
        // Anna has an id exactly when the outcome is known. Otherwise she still counts as new for
        // the window, even where her row is already stored.
        EXPECT_EQ(window.contacts.at(1).personId.isEmpty(), !known) << c.what;
        // The same for Piet: his id stays on the list of removals until a save is known to have
        // stored it.
        EXPECT_EQ(window.contacts.removedIds().isEmpty(), known) << c.what;

        // The same window saves again with a further change.
        window.company.contact_phone = QStringLiteral("030 - 222 22 22");
        window.company.website = QStringLiteral("www.bouw.nl");
        window.contacts.setMemo(1, QStringLiteral("memo op Anna"));
        // The same `opened` as the first time, though the tables may have moved on. If the first
        // save was stored, the telephone number was opened as 123 45 67, is stored as 111 11 11
        // and is now 222 22 22, which would look like another user's change unless the window
        // remembers its own earlier write.
        EXPECT_NO_THROW(window.save(workstation.db(), Own, opened, false, Today)) << c.what;

        const SubcontractorRecord now = load();
        EXPECT_EQ(now.company.contact_phone, QStringLiteral("030 - 222 22 22")) << c.what;
        EXPECT_EQ(now.company.website, QStringLiteral("www.bouw.nl")) << c.what;
        EXPECT_EQ(now.judgements.rating, 6) << c.what;
        // Name and memo of each person in list order. A second Anna from a repeated insert, or a
        // Piet who was not removed, would make the list longer.
        QStringList persons;
        for (const Contact& person : now.contacts.contacts())
            persons << person.name + u'|' + person.memo;
        EXPECT_EQ(persons,
                  (QStringList{QStringLiteral("Xander|"), QStringLiteral("Anna|memo op Anna")}))
            << c.what;
        ASSERT_EQ(window.contacts.size(), 2) << c.what;
        // The window has to end up with the id of the row that is really stored, since later
        // changes to Anna are written by it.
        EXPECT_EQ(window.contacts.at(1).personId, now.contacts.at(1).personId) << c.what;
        EXPECT_TRUE(window.contacts.removedIds().isEmpty()) << c.what;

        // Back to the fixture's rating for the next case.
        db.db().execute(
            QStringLiteral("DELETE FROM `murvelin_subcontractor_ratings_by_contractors` "
                           "WHERE `contractor_id`='OWN0000001'"));
    }
}

// The record saved with its COMMIT's reply lost and the outcome not found
// out. Before the same window saves again, others change what this save did
// not write: another company a company field, the portal the status and
// registration, the subcontractor its own contact person. The next save finds
// out by what the first wrote that it was stored: it goes through, counts
// from what the first stored, and stores Anna once.
TEST_F(RecordTest, AnUnconfirmedSaveIsFoundOutByWhatItWroteWhateverOthersChangedSince) {
    const lostcommit::Case& lost = lostcommit::cases[2];
    // The case is picked by its position. This stops the test with a clear failure if the list is
    // ever put in another order and position 2 means something else.
    ASSERT_TRUE(lost.stored && lost.findOutFails);
    for (const OthersChange& change : othersChanges) {
        SCOPED_TRACE(change.what);
        beforeOthersChange();

        lostcommit::Workstation workstation(db.settings(), lost);
        const SubcontractorRecord opened = SubcontractorRecord::load(workstation.db(), Own, Sub);
        workstation.connected();
        SubcontractorRecord window = opened;
        firstEdit(window);
        lostcommit::expectTold(lost,
                               [&] { window.save(workstation.db(), Own, opened, false, Today); });
        // Confirms the starting point: Anna is stored, but the window has no id for her because
        // the outcome stayed unknown.
        ASSERT_TRUE(window.contacts.at(1).personId.isEmpty());

        db.db().execute(QString::fromLatin1(change.change));
        // Taken after the others' change, so that it contains the change and shows whether the
        // next save undoes it. Xander is in here as a person without a company; website and status
        // are not and are read separately below.
        const QString othersBefore = othersRows(db.db());
        window.company.contact_phone = QStringLiteral("030 - 222 22 22");
        window.contacts.setMemo(1, QStringLiteral("memo op Anna"));
        // Comparing the whole record with what the first save left would fail here, as somebody
        // else changed part of it. Only the values the first save wrote can tell that it was
        // stored.
        EXPECT_NO_THROW(window.save(workstation.db(), Own, opened, false, Today));

        const SubcontractorRecord now = load();
        EXPECT_EQ(now.company.contact_phone, QStringLiteral("030 - 222 22 22"));
        EXPECT_EQ(now.judgements.rating, 6);
        QStringList persons;
        for (const Contact& person : now.contacts.contacts())
            persons << person.name + u'|' + person.memo;
        EXPECT_EQ(persons,
                  (QStringList{QStringLiteral("Xander|"), QStringLiteral("Anna|memo op Anna")}));
        ASSERT_EQ(window.contacts.size(), 2);
        EXPECT_EQ(window.contacts.at(1).personId, now.contacts.at(1).personId);
        // What the others changed stays.
        EXPECT_EQ(othersRows(db.db()), othersBefore);
        Query query(db.db());
        query << QStringLiteral("select `website`,`status` from `murvelin_onderaannemers`");
        query.open();
        EXPECT_EQ(query.field(QStringLiteral("website")) + u'|' +
                      query.field(QStringLiteral("status")),
                  QString::fromLatin1(change.websiteAndStatus));
    }
}

// Waits until `select` (of one value, on the server) gives `expected`.
void waitFor(Database& monitor, const QString& select, const QString& expected) {
    // At most 2000 looks with 5 milliseconds between them, so it gives up after some ten seconds.
    // It then adds a failure that does not end the test, so the caller still lets go of its lock
    // and joins its threads.
    for (int attempt = 0; attempt < 2000; ++attempt) {
        Query query(monitor);
        query << select;
        query.open();
        // No row is possible too, for example while a connection is not listed, so the field is
        // read only when there is one.
        if (!query.isEmpty() && query.field(0) == expected)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "never " << expected.toStdString() << ": " << select.toStdString();
}

// The record saved with its COMMIT's reply lost, and others changing what
// this save did not write right after the COMMIT, before the save finds out
// on its new connection what became of it: that the save is stored, and so
// it says, and the window's next save stores Anna once. The others' change
// waits for the save's COMMIT and holds the record's table until it is made,
// so that the find-out reads it.
TEST_F(RecordTest, ALostCommitReplyIsFoundOutByWhatTheSaveWroteWhateverOthersChangeMeanwhile) {
    const lostcommit::Case& lost = lostcommit::cases[1];
    // Position 1 has to be the case where the COMMIT is stored, its reply is lost and the save can
    // still find out; otherwise the expectations below do not apply.
    ASSERT_TRUE(lost.stored && !lost.findOutFails);
    Database monitor(db.settings());
    for (const OthersChange& change : othersChanges) {
        SCOPED_TRACE(change.what);
        beforeOthersChange();
        // A row has to exist before it can be held. firstEdit changes this 4 into 6, so the save
        // needs the row and stops at it.
        db.db().execute(
            QStringLiteral("INSERT INTO `murvelin_subcontractor_ratings_by_contractors` VALUES "
                           "('OWN0000001','SUB0000001',4,'2020-1-2')"));

        // Another user of the company holds the rating, so that the save
        // waits there, halfway, with the record's row written.
        Database holder(db.settings());
        // In an optional, so that the test can end the transaction, and with it the lock, at a
        // chosen moment by calling reset(). It is declared after `holder`, so it is also destroyed
        // before the connection it uses.
        std::optional<platform::Transaction> holding(std::in_place, holder);
        Query held(holder);
        held << QStringLiteral(
            "select * from `murvelin_subcontractor_ratings_by_contractors` where "
            "`contractor_id`='OWN0000001' and `subcontractor_id`='SUB0000001' for update");
        held.open();

        // Written by the saver thread before it counts down the latch and read here after the
        // wait, so the latch orders the two and no mutex is needed.
        QString saving;
        std::latch connected(1);
        // The messages of the first and the second save; empty means that nothing was thrown. They
        // are read after join(), when the thread has finished with them.
        QString told, toldNext;
        QStringList persons;
        QString annaInWindow;
        std::thread saver([&] {
            lostcommit::Workstation workstation(db.settings(), lost);
            std::optional<SubcontractorRecord> loaded;
            // An exception that leaves a thread's function ends the whole program, so failures are
            // kept as text here and judged after the join.
            try {
                loaded = SubcontractorRecord::load(workstation.db(), Own, Sub);
                saving = testsupport::connectionId(workstation.db());
            } catch (const platform::DatabaseError& e) {
                told = e.message();
            }
            workstation.connected();
            // Outside the try block, so that it is reached after a failed load as well. Otherwise
            // the main thread would wait for it without end.
            connected.count_down();
            if (!loaded)
                return;
            const SubcontractorRecord& opened = *loaded;
            SubcontractorRecord window = opened;
            firstEdit(window);
            try {
                // Stops at the held rating row until the main thread lets go, then commits, loses
                // the reply and finds out on a new connection what became of it.
                window.save(workstation.db(), Own, opened, false, Today);
            } catch (const platform::DatabaseError& e) {
                told = e.message();
            }
            // Read between the two saves: an id here shows that the first save itself learned it
            // was stored, not that the second one made up for it.
            annaInWindow = window.contacts.at(1).personId;
            window.company.contact_phone = QStringLiteral("030 - 222 22 22");
            window.contacts.setMemo(1, QStringLiteral("memo op Anna"));
            try {
                window.save(workstation.db(), Own, opened, false, Today);
            } catch (const platform::DatabaseError& e) {
                toldNext = e.message();
            }
        });
        connected.wait();
        // The save is at the rating's row, which it waits for.
        waitFor(monitor,
                QStringLiteral("select `info` like '%ratings_by_contractors%' from "
                               "`information_schema`.`processlist` where `id`=") +
                    saving,
                QStringLiteral("1"));

        // The other change: it takes the record's table once the save's
        // COMMIT let go of it, and holds it until its change is made.
        QString changing;
        // Tells the main thread that the second connection's id is known, so that it can be
        // watched in the process list.
        std::latch started(1);
        std::string otherFailed;
        std::thread other([&] {
            // The table's holder changes the record itself; a person, in a
            // table it does not hold, another connection changes.
            Database table(db.settings());
            // While a session holds LOCK TABLES it may use only the tables it locked. The change
            // to a person therefore needs this second connection, while the first keeps the
            // record's table closed.
            Database changer(db.settings());
            try {
                changing = testsupport::connectionId(table);
            } catch (const std::exception& e) {
                otherFailed = e.what();
            }
            started.count_down();
            try {
                // Waits as long as the save's transaction is open, because that transaction has
                // used the table. Once granted, it keeps other connections from reading the table
                // until UNLOCK TABLES, so the save's finding out comes after the change.
                table.execute(QStringLiteral("LOCK TABLES `murvelin_onderaannemers` WRITE"));
                const QString statement = QString::fromLatin1(change.change);
                (statement.contains(QStringLiteral("murvelin_onderaannemers")) ? table : changer)
                    .execute(statement);
                table.execute(QStringLiteral("UNLOCK TABLES"));
            } catch (const std::exception& e) {
                otherFailed = e.what();
            }
        });
        started.wait();
        // The lock request has to be waiting before the save may go on. If the save were let go
        // earlier, it could commit and find out before the others' change was made, and the test
        // would pass without testing it.
        waitFor(monitor,
                QStringLiteral("select `state` from `information_schema`.`processlist` where "
                               "`id`=") +
                    changing,
                QStringLiteral("Waiting for table metadata lock"));
        // Sets the chain going: the save gets its row and commits, the other connection gets the
        // table, makes its change and unlocks it, and only then can the save read the table to
        // find out.
        holding.reset();
        saver.join();
        other.join();

        // A failed lock or update would mean that nothing was changed in between, so this is
        // checked before the results are given any meaning.
        EXPECT_EQ(otherFailed, std::string());
        EXPECT_EQ(told.toStdString(), std::string());
        EXPECT_FALSE(annaInWindow.isEmpty());
        EXPECT_EQ(toldNext.toStdString(), std::string());
        const SubcontractorRecord now = load();
        EXPECT_EQ(now.company.contact_phone, QStringLiteral("030 - 222 22 22"));
        EXPECT_EQ(now.judgements.rating, 6);
        for (const Contact& person : now.contacts.contacts())
            persons << person.name + u'|' + person.memo;
        EXPECT_EQ(persons,
                  (QStringList{QStringLiteral("Xander|"), QStringLiteral("Anna|memo op Anna")}));
        EXPECT_EQ(now.contacts.at(1).personId, annaInWindow);
    }
}

// Two users of the company save the records of two different subcontractors
// at the same moment, each at a workstation with its own connection: their
// first persons, memos and ratings, changes to persons they had, removals.
// Users of different subcontractors never wait for each other, let alone are
// refused for it; round after round both are stored.
TEST_F(RecordTest, TwoUsersSavingTwoRecordsAtTheSameMomentAreBothStored) {
    // First starts from a record without persons or activities. Change and Remove start from Piet
    // with a memo and one activity.
    enum class Edit { First, Change, Remove };
    const struct {
        const char* what;
        Edit edit;
        bool ownNotesOnly; // the window may not change the shared record
    } cases[] = {
        {"first persons, memos and ratings", Edit::First, false},
        {"first notes of a record of another", Edit::First, true},
        {"changed persons and their memos", Edit::Change, false},
        {"removed persons and activities", Edit::Remove, false},
    };
    int caseNo = 0;
    for (const auto& c : cases) {
        ++caseNo;
        // Whether two saves really meet depends on timing, so one round proves little; twenty give
        // the overlap more chances.
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            std::array<QString, 2> ids;
            for (int user = 0; user < 2; ++user) {
                // The ids are new in every round, for instance C1R0U0 and C1R0U1 for the first
                // one, so no round sees rows of an earlier one and the two users never share a
                // subcontractor.
                const QString id = QStringLiteral("C%1R%2U%3").arg(caseNo).arg(round).arg(user);
                ids[size_t(user)] = id;
                db.db().execute(QStringLiteral("INSERT INTO `murvelin_onderaannemers` "
                                               "(`subcontractor_id`,`onderaannemer`,`status`) "
                                               "VALUES (") +
                                q(id) + QStringLiteral(",'Bouw ") + id + QStringLiteral("','')"));
                if (c.edit == Edit::First)
                    continue;
                db.db().execute(
                    QStringLiteral(
                        "INSERT INTO `murvelin_subcontractor_profession_code` VALUES (") +
                    q(id) + QStringLiteral(",'11.10.00')"));
                // The person belongs to the company itself, which is why the window may change and
                // remove him. His id is the subcontractor's with a P in front, so it is unique as
                // well.
                db.db().execute(
                    QStringLiteral("INSERT INTO `murvelin_personeelgegevens` (`person_id`,"
                                   "`contact_person`,`contractor_id`,`subcontractor_id`,`name`,"
                                   "`function`,`telephone`,`email`) VALUES (") +
                    q(u'P' + id) + QStringLiteral(",'0','OWN0000001',") + q(id) +
                    QStringLiteral(",'Piet','uitvoerder','06 1','piet@b')"));
                db.db().execute(QStringLiteral("INSERT INTO `murvelin_personeelmemos` VALUES (") +
                                q(u'P' + id) + QStringLiteral(",'OWN0000001',") + q(id) +
                                QStringLiteral(",'oud')"));
            }
            // The callback runs once for each user: it loads and edits on that user's connection
            // and returns only the save. That leaves the saves as the part that is run at the same
            // moment. The result has one message for each user, empty where nothing was thrown.
            const auto failures = testsupport::atTheSameMoment(
                db.settings(), [&](Database& connection, int user) -> std::function<void()> {
                    const QString& id = ids[size_t(user)];
                    const SubcontractorRecord opened =
                        SubcontractorRecord::load(connection, Own, id);
                    SubcontractorRecord window = opened;
                    if (c.edit == Edit::First) {
                        window.contacts.add(QStringLiteral("Anna"), {}, {}, {});
                        // Row 0, because these new records have no person of the subcontractor's
                        // own before Anna.
                        window.contacts.setMemo(0, QStringLiteral("memo op Anna"));
                        window.judgements.rating = 7;
                        window.judgements.memo = QStringLiteral("eerste memo");
                    } else if (c.edit == Edit::Change) {
                        window.contacts.change(0, QStringLiteral("Piet"),
                                               QStringLiteral("directeur"), QStringLiteral("06 2"),
                                               QStringLiteral("p@b"));
                        window.contacts.setMemo(0, QStringLiteral("nieuw"));
                    } else {
                        window.contacts.remove(0);
                        window.activityCodes.clear();
                    }
                    // `opened` and `window` are captured by value since they end with the
                    // callback, before the save runs. The lambda is mutable because a save changes
                    // the window it is called on.
                    return [&connection, opened, window, &c]() mutable {
                        if (c.ownNotesOnly)
                            window.saveOwnNotes(connection, Own, opened, Today);
                        else
                            window.save(connection, Own, opened, false, Today);
                    };
                });
            for (int user = 0; user < 2; ++user) {
                EXPECT_EQ(failures[size_t(user)], std::string()) << "user " << user;
                const SubcontractorRecord now =
                    SubcontractorRecord::load(db.db(), Own, ids[size_t(user)]);
                QStringList persons;
                for (const Contact& person : now.contacts.contacts())
                    persons << person.name + u'|' + person.function + u'|' + person.memo;
                const QStringList expected =
                    c.edit == Edit::First
                        ? QStringList{QStringLiteral("Anna|onbekend|memo op Anna")}
                    : c.edit == Edit::Change ? QStringList{QStringLiteral("Piet|directeur|nieuw")}
                                             : QStringList{};
                EXPECT_EQ(persons, expected) << "user " << user;
                // Activities remain only in the Change case, which leaves 11.10.00 alone. First
                // never had one and Remove cleared it.
                EXPECT_EQ(now.activityCodes.isEmpty(), c.edit != Edit::Change) << "user " << user;
                if (c.edit == Edit::First) {
                    EXPECT_EQ(now.judgements.rating, 7) << "user " << user;
                    EXPECT_EQ(now.judgements.memo, QStringLiteral("eerste memo"))
                        << "user " << user;
                }
            }
        }
    }
}

// What the same-subcontractor tests below give a subcontractor of its own:
// its record, and Piet, a contact person of the company without a memo.
void recordWithPiet(Database& db, const QString& id) {
    // The id is also joined into the name between the SQL quotes, so it has to consist of plain
    // letters and digits, as the ids made by the tests do.
    db.execute(QStringLiteral("INSERT INTO `murvelin_onderaannemers` (`subcontractor_id`,"
                              "`onderaannemer`,`status`) VALUES (") +
               q(id) + QStringLiteral(",'Bouw ") + id + QStringLiteral("','')"));
    db.execute(QStringLiteral("INSERT INTO `murvelin_personeelgegevens` (`person_id`,"
                              "`contact_person`,`contractor_id`,`subcontractor_id`,`name`,"
                              "`function`,`telephone`,`email`) VALUES (") +
               q(u'P' + id) + QStringLiteral(",'0','OWN0000001',") + q(id) +
               QStringLiteral(",'Piet','uitvoerder','06 1','piet@b')"));
}

// These texts have to match the save's messages to the letter, as they are compared whole. All of
// them say that nothing was stored, which the tests then confirm in the tables.
const QString RatingRefused = QStringLiteral(
    "Een andere gebruiker heeft intussen ook de beoordeling van deze onderaannemer gewijzigd; er "
    "is niets opgeslagen. Open de onderaannemer opnieuw om de opgeslagen beoordeling te zien.");
const QString MemoRefused = QStringLiteral(
    "Een andere gebruiker heeft intussen ook het memo bij deze onderaannemer gewijzigd; er is "
    "niets opgeslagen. Open de onderaannemer opnieuw om het opgeslagen memo te zien.");
const QString PietRefused = QStringLiteral(
    "Een andere gebruiker heeft intussen ook de contactpersoon \"Piet\" van deze onderaannemer "
    "gewijzigd; er is niets opgeslagen. Open de onderaannemer opnieuw om de opgeslagen gegevens "
    "te zien.");

// A first value the company had none of: the edit a user makes and what of
// it is stored, as one text.
struct FirstValue {
    const char* what;
    // Takes every value as text, so one loop can drive ratings and memos alike; the rating turns
    // "5" into 5. Plain function pointers are enough because the lambdas capture nothing.
    void (*edit)(SubcontractorRecord& window, const QString& value);
    // Gives the stored value in the same form as it was typed, so that the two can be compared
    // directly.
    QString (*stored)(const SubcontractorRecord& now);
    QString refusal;
};

const FirstValue firstValues[] = {
    {"first ratings",
     [](SubcontractorRecord& w, const QString& v) { w.judgements.rating = v.toInt(); },
     [](const SubcontractorRecord& now) {
         // No rating becomes an empty text, which differs from every rating typed in the tests.
         return now.judgements.rating ? QString::number(*now.judgements.rating) : QString();
     },
     RatingRefused},
    {"first memos", [](SubcontractorRecord& w, const QString& v) { w.judgements.memo = v; },
     [](const SubcontractorRecord& now) { return now.judgements.memo; }, MemoRefused},
    {"first memos of a contact person",
     [](SubcontractorRecord& w, const QString& v) {
         // Finds Piet by name, so the edit does not depend on which persons are listed before him.
         for (int row = 0; row < w.contacts.size(); ++row)
             if (w.contacts.at(row).name == QStringLiteral("Piet"))
                 w.contacts.setMemo(row, v);
     },
     [](const SubcontractorRecord& now) {
         for (const Contact& person : now.contacts.contacts())
             if (person.name == QStringLiteral("Piet"))
                 return person.memo;
         // A text that no test types: it keeps a person who has gone apart from one who is there
         // without a memo.
         return QStringLiteral("Piet is weg");
     },
     PietRefused},
};

// Two users of the company give the same subcontractor, which had none of
// them, a first rating, memo or contact person's memo at the same moment,
// each at a workstation with its own connection, in the record window or in
// the window of a record another company keeps up. One is stored; the other
// is told so and writes nothing, unless both wrote the same. Never both told
// stored with one value lost.
TEST_F(RecordTest, TwoUsersGivingOneSubcontractorAFirstValueAtTheSameMoment) {
    const struct {
        const FirstValue& value;
        // The values are equal in just one case, "7" and "7". Both saves must pass then, since
        // there is nothing to lose.
        std::array<const char*, 2> typed; // by user 0 and user 1
        bool ownNotesOnly;
    } cases[] = {
        {firstValues[0], {"5", "9"}, false},
        {firstValues[0], {"7", "7"}, false},
        {firstValues[0], {"5", "9"}, true},
        {firstValues[1], {"memo van de een", "memo van de ander"}, false},
        {firstValues[1], {"memo van de een", "memo van de ander"}, true},
        {firstValues[2], {"memo van de een", "memo van de ander"}, false},
        {firstValues[2], {"memo van de een", "memo van de ander"}, true},
    };
    int caseNo = 0;
    for (const auto& c : cases) {
        ++caseNo;
        // Compared as texts. Comparing the pointers would be wrong, as two equal string literals
        // need not share one address.
        const bool same = QString::fromUtf8(c.typed[0]) == QString::fromUtf8(c.typed[1]);
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(testing::Message()
                         << c.value.what << (c.ownNotesOnly ? " (notes)" : "") << " " << c.typed[0]
                         << "/" << c.typed[1] << ", round " << round);
            const QString id = QStringLiteral("F%1R%2").arg(caseNo).arg(round);
            recordWithPiet(db.db(), id);
            const auto failures = testsupport::atTheSameMoment(
                db.settings(), [&](Database& connection, int user) -> std::function<void()> {
                    const SubcontractorRecord opened =
                        SubcontractorRecord::load(connection, Own, id);
                    SubcontractorRecord window = opened;
                    // Both users load before either save runs, so both windows start without the
                    // value and each takes its own to be the first.
                    c.value.edit(window, QString::fromUtf8(c.typed[size_t(user)]));
                    return [&connection, opened, window, &c]() mutable {
                        if (c.ownNotesOnly)
                            window.saveOwnNotes(connection, Own, opened, Today);
                        else
                            window.save(connection, Own, opened, false, Today);
                    };
                });
            const QString stored = c.value.stored(SubcontractorRecord::load(db.db(), Own, id));
            if (same) {
                EXPECT_EQ(failures, (std::array<std::string, 2>{}));
                EXPECT_EQ(stored, QString::fromUtf8(c.typed[0]));
                continue;
            }
            // True when both saves passed or both were refused. Either breaks the rule that
            // exactly one is stored, and the lines below could not name a winner, so both messages
            // are reported and the round ends.
            if (failures[0].empty() == failures[1].empty()) {
                ADD_FAILURE() << "told: \"" << failures[0] << "\" and \"" << failures[1] << '"';
                continue;
            }
            // The number of the user whose save went through. With failures of "" and a refusal it
            // is 0, and 1 - 0 picks user 1 as the one who must have been told.
            const size_t stays = failures[0].empty() ? 0 : 1;
            EXPECT_EQ(failures[1 - stays], c.value.refusal.toStdString());
            EXPECT_EQ(stored, QString::fromUtf8(c.typed[stays]));
        }
    }
}

// Another user's first rating, memo or contact person's memo is written and
// not yet committed when this user's save of another first one comes; the
// save waits for it, and then sees it: refused, nothing of it written. The
// save of many judgements at once (the quote overview, the assessment
// screen) likewise, with a first memo of another subcontractor before it.
TEST_F(RecordTest, ASaveThatWaitedForAnothersFirstValueIsRefused) {
    // The counted form of the refusal: the batch holds two subcontractors and only the rating of
    // one of them is in dispute.
    const QString batchRefused = QStringLiteral(
        "Een andere gebruiker heeft intussen ook de beoordeling van 1 van deze onderaannemers "
        "gewijzigd; er is niets opgeslagen. Open het scherm opnieuw om de opgeslagen "
        "beoordelingen te zien.");
    enum class Save { Record, OwnNotes, Many };
    const struct {
        // Refers to an entry of firstValues, which lasts as long as the program, so nothing is
        // copied and the reference stays valid.
        const FirstValue& value;
        Save save;
        QString refusal;
    } cases[] = {
        {firstValues[0], Save::Record, RatingRefused},
        {firstValues[0], Save::OwnNotes, RatingRefused},
        {firstValues[0], Save::Many, batchRefused},
        {firstValues[1], Save::Record, MemoRefused},
        {firstValues[2], Save::Record, PietRefused},
        {firstValues[2], Save::OwnNotes, PietRefused},
    };
    int caseNo = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value.what << ", save " << int(c.save));
        const QString id = QStringLiteral("W%1").arg(++caseNo);
        // A second subcontractor for the batch. Its first memo meets no dispute and has to
        // disappear again when the other entry is refused.
        const QString second = id + QStringLiteral("M");
        recordWithPiet(db.db(), id);
        const auto theirs = [&](Database& connection) {
            // Written as a save does, in the transaction left open.
            const SubcontractorRecord opened = SubcontractorRecord::load(connection, Own, id);
            SubcontractorRecord window = opened;
            // One value does for every case: it is a rating of 5 as well as a memo with the text
            // "5".
            c.value.edit(window, QStringLiteral("5"));
            // Uses writeOwnNotes and not saveOwnNotes, since the rows must stay uncommitted and
            // locked until the other save has run into them.
            window.writeOwnNotes(connection, Own, opened, Today);
        };
        const auto mine = [&](Database& connection) {
            // Has to find the value still empty. Had this load seen the 5, then 9 would be an
            // ordinary change of it and no refusal would follow.
            const SubcontractorRecord opened = SubcontractorRecord::load(connection, Own, id);
            SubcontractorRecord window = opened;
            c.value.edit(window, QStringLiteral("9"));
            if (c.save == Save::Record)
                window.save(connection, Own, opened, false, Today);
            else if (c.save == Save::OwnNotes)
                window.saveOwnNotes(connection, Own, opened, Today);
            else
                SubcontractorJudgements(connection, Own)
                    .writeMany({{second, {}, {false, {}, {}, QStringLiteral("eerste memo")}},
                                {id, opened.judgements, window.judgements}},
                               Today);
        };
        const testsupport::SavedAfterWaiting told =
            testsupport::saveWaitingForAnother(db.settings(), theirs, mine);
        // Without this the refusal could come from a save that ran after the other had committed,
        // which is an easier case than the one meant here.
        EXPECT_TRUE(told.waited);
        EXPECT_EQ(told.saved, c.refusal.toStdString());
        // Theirs alone is stored.
        EXPECT_EQ(c.value.stored(SubcontractorRecord::load(db.db(), Own, id)), QStringLiteral("5"));
        // Nobody else wrote a memo for this subcontractor, so an empty text shows that the refused
        // batch took its first entry back. In the other cases nothing was written for it at all.
        EXPECT_EQ(SubcontractorJudgements(db.db(), Own).read(second).memo, QString());
    }
}

// This user removes an activity, or withdraws the company's trust, from a
// record that had it when the window opened. Meanwhile another user took it
// away and is now saving it back, the record's row locked: this save waits
// for that one and then takes away what it finds, as the user asked.
TEST_F(RecordTest, ARemovalIsStoredThoughAnotherUndidItWhileThisSaveWaited) {
    // A removal has no competing value, so unlike a changed field it is not refused; what counts
    // is that the thing is gone afterwards.
    const struct {
        const char* what;
        const char* table; // where the other user puts it back
        // The parentheses are part of the text, so that it serves both as the column list of an
        // INSERT and as the left side of a row comparison in the DELETE, as in (a,b) IN ((1,2)).
        const char* columns;
        const char* row;
        void (*edit)(SubcontractorRecord& window);
        // Whether the thing to be removed is still in a loaded record: it has to be true before
        // the edit and false after the save.
        bool (*stays)(const SubcontractorRecord& now);
    } cases[] = {
        {"an activity", "murvelin_subcontractor_profession_code",
         "(`subcontractor_id`,`murvelin_profession_code`)", "('SUB0000001','11.10.00')",
         [](SubcontractorRecord& w) { w.activityCodes.clear(); },
         [](const SubcontractorRecord& now) {
             return !now.activityCodes.isEmpty();
         }},
        {"the trust", "murvelin_contractor_subcontractor", "(`subcontractor_id`,`contractor_id`)",
         "('SUB0000001','OWN0000001')",
         [](SubcontractorRecord& w) { w.judgements.trusted = false; },
         [](const SubcontractorRecord& now) {
             return now.judgements.trusted;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The activity is already there from SetUp and the trust is not. IGNORE lets one statement
        // serve both, as a row that exists is passed over.
        db.db().execute(QStringLiteral("INSERT IGNORE INTO `") + QString::fromLatin1(c.table) +
                        QStringLiteral("` ") + QString::fromLatin1(c.columns) +
                        QStringLiteral(" VALUES ") + QString::fromLatin1(c.row));
        const SubcontractorRecord opened = load();
        // If the record did not have it when opened, the edit would change nothing and the save
        // would have no removal to carry out.
        ASSERT_TRUE(c.stays(opened));
        // Taken away by another user, who is now saving it back.
        db.db().execute(QStringLiteral("DELETE FROM `") + QString::fromLatin1(c.table) +
                        QStringLiteral("` WHERE ") + QString::fromLatin1(c.columns) +
                        QStringLiteral(" IN (") + QString::fromLatin1(c.row) + u')');
        const auto theirs = [&](Database& connection) {
            Query lock(connection);
            // Takes the record's own row, so the save below stops there before it looks at the
            // activities or the trust.
            lock << QStringLiteral("select 1 from `murvelin_onderaannemers` where "
                                   "`subcontractor_id`='SUB0000001' for update");
            lock.open();
            // Not committed yet when the other save arrives. A save that looked for the row before
            // waiting would find nothing to delete, and this row would then stay although the user
            // had removed it.
            connection.execute(QStringLiteral("INSERT INTO `") + QString::fromLatin1(c.table) +
                               QStringLiteral("` ") + QString::fromLatin1(c.columns) +
                               QStringLiteral(" VALUES ") + QString::fromLatin1(c.row));
        };
        const auto mine = [&](Database& connection) {
            // Starts from `opened`, loaded while the row was still there, and not from a new load:
            // the window was open during everything the other user did.
            SubcontractorRecord window = opened;
            c.edit(window);
            window.save(connection, Own, opened, false, Today);
        };
        const testsupport::SavedAfterWaiting told =
            testsupport::saveWaitingForAnother(db.settings(), theirs, mine);
        EXPECT_TRUE(told.waited);
        // No message at all: the user asked for the removal and gets it, whatever was taken away
        // and put back in between.
        EXPECT_EQ(told.saved, std::string());
        EXPECT_FALSE(c.stays(load()));
    }
}

} // namespace
