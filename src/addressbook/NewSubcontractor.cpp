/*
 * Writes a new subcontractor with its activities, contacts and judgements in one transaction, and
 * copes with a COMMIT whose outcome stayed unknown. insert() first settles such an earlier
 * attempt, then locks the name and place, looks for a duplicate, draws an id and password, and
 * inserts the rows. The member unconfirmed links one attempt to the next, so a retry needs the
 * same object or a copy of it.
 */
#include "addressbook/NewSubcontractor.h"

#include "addressbook/AddressRules.h"
#include "platform/Database.h"
#include "platform/LostReply.h"
#include "platform/RandomIds.h"

using platform::Database;
using platform::Query;

namespace addressbook {

namespace {

QString q(const QString& value) {
    return Database::quote(value);
}

} // namespace

std::optional<QString> NewSubcontractor::duplicateRefusal(Database& db) const {
    Query query(db);
    // The columns compare without regard to case.
    query << QStringLiteral("select `subcontractor_id` from `murvelin_onderaannemers` where ")
          << QStringLiteral("trim(`onderaannemer`)=") + q(company.onderaannemer.trimmed()) +
                 QStringLiteral(" and")
          << QStringLiteral(" trim(`location_city`)=") + q(company.location_city.trimmed());
    query.open();
    bool duplicate = false;
    // Without an unconfirmed insert, one record found is enough; with one, only a record with
    // another id counts. insert() has emptied unconfirmed by the time it calls this, so the
    // exception matters to calls made before that.
    for (query.first(); !query.eof(); query.next())
        duplicate = duplicate || !unconfirmed ||
                    query.field(QStringLiteral("subcontractor_id")) != unconfirmed->id;
    if (!duplicate)
        return std::nullopt;
    return QStringLiteral("onderaannemer/leverancier ") + company.onderaannemer +
           QStringLiteral(" uit ") + company.location_city +
           QStringLiteral(" is al in het online adressenbestand opgenomen");
}

bool NewSubcontractor::isStored(Database& db, const QString& id) {
    // The id is this insert's own, drawn when no record had it: a record of
    // it is the one the insert made, whatever another user or the portal
    // changed in it since.
    Query query(db);
    query << QStringLiteral("select `subcontractor_id` from `murvelin_onderaannemers` where "
                            "`subcontractor_id`=") +
                 q(id);
    query.open();
    return !query.isEmpty();
}

// Contacts are compared with their draft numbers and ids. An unconfirmed attempt leaves contacts
// without the new ids, so an unchanged retry still matches. Coordinates do not take part.
bool NewSubcontractor::sameEntry(const NewSubcontractor& other) const {
    return company == other.company && activityCodes == other.activityCodes &&
           judgements == other.judgements && contacts.contacts() == other.contacts.contacts();
}

std::optional<QString> NewSubcontractor::unconfirmedStored(Database& db) {
    // This second pointer keeps the earlier insert alive after the member is reset, as its
    // contacts and id are still read below.
    const std::shared_ptr<const UnconfirmedInsert> previous = unconfirmed;
    if (!isStored(db, previous->id)) {
        unconfirmed.reset();
        return std::nullopt;
    }
    // Thrown with unconfirmed still set, so a further try runs the same check again instead of
    // inserting at once.
    if (!sameEntry(previous->entry))
        throw SaveRefused(QStringLiteral(
            "De onderaannemer is bij de vorige poging toch opgeslagen, zonder wat u daarna heeft "
            "gewijzigd. Sluit dit scherm, zoek de onderaannemer op en breng uw wijzigingen daar "
            "aan."));
    unconfirmed.reset();
    contacts = previous->contacts;
    return previous->id;
}

QString NewSubcontractor::insert(Database& db, const QString& own, const QDate& today) {
    // Either the stored id is returned, an exception leaves the method, or unconfirmed is empty
    // from here on.
    if (unconfirmed)
        if (const std::optional<QString> stored = unconfirmedStored(db))
            return *stored;
    platform::Transaction transaction(db);
    // No unique key guards the name in its place: two users who add the
    // same subcontractor at the same moment would both find it new. The
    // second waits here for the first's COMMIT and then finds its record.
    const platform::ValueLock sameSubcontractor(
        db, QStringLiteral("onderaannemer"),
        {company.onderaannemer.trimmed(), company.location_city.trimmed()});
    // Must follow the lock: checked earlier, it could miss the record of the user this save had to
    // wait for.
    if (const auto refusal = duplicateRefusal(db))
        throw SaveRefused(*refusal);

    QString id;
    Query query(db);
    // Draws again until no record has the id; isStored() relies on this when it takes a record
    // with the id for this insert's own.
    do {
        id = platform::makeRandomText(10);
        query.clear();
        query << QStringLiteral("select `subcontractor_id` from `murvelin_onderaannemers` where "
                                "`subcontractor_id`=") +
                     q(id);
        query.open();
    } while (!query.isEmpty());
    QString password;
    do {
        password = platform::makeRandomText(10);
    } while (password == id);

    const CompanyData& c = company;
    QString columns = QStringLiteral(
        "(`onderaannemer`,`location_adr1`,`location_zip`,`location_city`,`location_country`,"
        "`location_country_code`,`mail_adr1`,`mail_zip`,`mail_city`,`mail_country`,"
        "`mail_country_code`,`contact_phone`,`contact_email`,`website`");
    // Values go by position, so each must keep the place of its column above; whatever is appended
    // to one list is appended to the other.
    QStringList values{q(c.onderaannemer),
                       q(c.location_adr1),
                       q(c.location_zip),
                       q(c.location_city),
                       q(c.location_country),
                       q(AddressRules::countryCode(AddressRules::countryIndex(c.location_country))),
                       q(c.mail_adr1),
                       q(c.mail_zip),
                       q(c.mail_city),
                       q(c.mail_country),
                       q(AddressRules::countryCode(AddressRules::countryIndex(c.mail_country))),
                       q(c.contact_phone),
                       q(c.contact_email),
                       q(c.website)};
    if (coordinates) {
        columns += QStringLiteral(",`location_lat`,`location_lng`");
        values << q(coordinates->latitude) << q(coordinates->longitude);
    }
    // Five columns for the five values below, in the same order; own, the company's id, goes into
    // `status`.
    columns +=
        QStringLiteral(",`wachtwoord`,`subcontractor_id`,`passhash`,`mail_same_adr`,`status`)");
    // The portal expects this literal text, not a digest.
    values << q(password) << q(id) << q(QStringLiteral("sha1(") + password + u')')
           << q(QStringLiteral("1")) << q(own);
    query.clear();
    query << QStringLiteral("INSERT INTO `murvelin_onderaannemers`") + columns
          << QStringLiteral("VALUES (") + values.join(u',') + u')';
    query.execute();

    for (const QString& code : activityCodes) {
        query.clear();
        query << QStringLiteral("INSERT INTO `murvelin_subcontractor_profession_code`(`"
                                "subcontractor_id`,`murvelin_profession_code`)")
              << QStringLiteral("VALUES (") + q(id) + u',' + q(code) + u')';
        query.execute();
    }

    // The contacts and judgements are written as an edit of a record that
    // had none.
    SubcontractorRecord record;
    record.subcontractor_id = id;
    record.judgements = judgements;
    record.contacts = contacts;
    SubcontractorRecord opened;
    opened.subcontractor_id = id;
    opened.found = true;
    // Kept in a local, so that when a later step throws, contacts does not hold ids from a
    // transaction that may not have been committed.
    ContactList written = record.writeOwnNotes(db, own, opened, today);
    // A lost reply: the id this insert drew tells whether it was done.
    platform::commitFindingOut(
        transaction, [&] { return isStored(db, id); },
        [&] {
            // Copies *this while contacts lacks the new ids and unconfirmed is empty, so
            // sameEntry() later compares with what was entered, and no chain of older attempts
            // builds up.
            unconfirmed =
                std::make_shared<const UnconfirmedInsert>(UnconfirmedInsert{id, *this, written});
        });
    contacts = std::move(written);
    return id;
}

} // namespace addressbook
