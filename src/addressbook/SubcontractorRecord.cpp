#include "addressbook/SubcontractorRecord.h"

#include "addressbook/AddressRules.h"
#include "addressbook/SubcontractorStatus.h"
#include "platform/Database.h"
#include "platform/LostReply.h"
#include "platform/RandomIds.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <tuple>

using platform::Database;
using platform::Query;

namespace addressbook {

namespace {

QString q(const QString& value) {
    return Database::quote(value);
}

// The shared fields of the record: their column, the name the window gives
// them, and where the record keeps them.
struct SharedField {
    const char* column;
    const char* label;
    QString CompanyData::*member;
};

const SharedField kSharedFields[] = {
    {"onderaannemer", "naam", &CompanyData::onderaannemer},
    {"location_adr1", "straat (vestigingsadres)", &CompanyData::location_adr1},
    {"location_zip", "postcode (vestigingsadres)", &CompanyData::location_zip},
    {"location_city", "plaats (vestigingsadres)", &CompanyData::location_city},
    {"location_country", "land (vestigingsadres)", &CompanyData::location_country},
    {"mail_adr1", "straat (postadres)", &CompanyData::mail_adr1},
    {"mail_zip", "postcode (postadres)", &CompanyData::mail_zip},
    {"mail_city", "plaats (postadres)", &CompanyData::mail_city},
    {"mail_country", "land (postadres)", &CompanyData::mail_country},
    {"contact_phone", "telefoon", &CompanyData::contact_phone},
    {"contact_email", "e-mail", &CompanyData::contact_email},
    {"website", "website", &CompanyData::website},
};

QString namesInDutch(const QStringList& names) {
    if (names.size() == 1)
        return QStringLiteral("het veld \"") + names.first() + u'"';
    QStringList quoted;
    for (const QString& name : names)
        quoted << u'"' + name + u'"';
    const QString last = quoted.takeLast();
    return QStringLiteral("de velden ") + quoted.join(QStringLiteral(", ")) +
           QStringLiteral(" en ") + last;
}

std::vector<Contact> readContacts(Query& query, bool fromSubcontractor) {
    std::vector<Contact> out;
    for (query.first(); !query.eof(); query.next()) {
        Contact c;
        c.name = query.field(QStringLiteral("name"));
        c.function = query.field(QStringLiteral("function"));
        c.telephone = query.field(QStringLiteral("telephone"));
        c.email = query.field(QStringLiteral("email"));
        c.personId = query.field(QStringLiteral("person_id"));
        c.mainContact = query.field(QStringLiteral("contact_person")) == QStringLiteral("1");
        c.fromSubcontractor = fromSubcontractor;
        out.push_back(c);
    }
    return out;
}

// The fields of a person that the company keeps up, by column.
struct PersonField {
    const char* column;
    QString Contact::*member;
};

const PersonField kPersonFields[] = {
    {"name", &Contact::name},
    {"function", &Contact::function},
    {"telephone", &Contact::telephone},
    {"email", &Contact::email},
};

QString flagText(bool mainContact) {
    return mainContact ? QStringLiteral("1") : QStringLiteral("0");
}

// The person with this id as the window opened it; nothing for one that was
// not stored then.
const Contact* openedPerson(const ContactList& opened, const QString& personId) {
    for (const Contact& contact : opened.contacts())
        if (contact.personId == personId)
            return &contact;
    return nullptr;
}

QString personNames(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << u'"' + name + u'"';
    if (quoted.size() == 1)
        return QStringLiteral("de contactpersoon ") + quoted.first();
    const QString last = quoted.takeLast();
    return QStringLiteral("de contactpersonen ") + quoted.join(QStringLiteral(", ")) +
           QStringLiteral(" en ") + last;
}

// Writes what changed in the company's judgements and in its contact persons
// and their memos since the window opened them, inside the caller's
// transaction. Only the fields this user changed are written, so that what
// another user of the company saved meanwhile in other fields stays; a field
// or memo both changed, or a person this one changed and the other removed,
// refuses the save (SaveRefused) before anything of the persons is written.
// Gives back the list as it stands once the caller's transaction is
// committed: new persons with the fresh ids they were stored under, no
// removals left. `edited` itself is left as it is, so that a save that does
// not go through leaves the window's list as the user made it.
ContactList writeNotes(Database& db, const QString& own, const QString& id,
                       const Judgements& before, const Judgements& after, const ContactList& opened,
                       const ContactList& edited, const QDate& today) {
    ContactList list = edited;
    Query query(db);
    SubcontractorJudgements(db, own).write(id, before, after, today);

    // Only the company's own persons are ever deleted or changed, and only
    // its own memos; the subcontractor's persons are shared. The company's
    // rows stay locked to the end, so no other save comes between the
    // check and the writes.
    const QString ownRows = QStringLiteral("`contractor_id`=") + q(own) +
                            QStringLiteral(" and `subcontractor_id`=") + q(id);
    QHash<QString, Contact> stored;
    query << QStringLiteral("select * from `murvelin_personeelgegevens` where ") + ownRows +
                 QStringLiteral(" for update");
    query.open();
    for (const Contact& contact : readContacts(query, false))
        stored.insert(contact.personId, contact);
    QHash<QString, QString> storedMemos;
    query.clear();
    query << QStringLiteral("select `person_id`,`memo` from `murvelin_personeelmemos` where ") +
                 ownRows + QStringLiteral(" for update");
    query.open();
    for (query.first(); !query.eof(); query.next())
        storedMemos.insert(query.field(QStringLiteral("person_id")),
                           query.field(QStringLiteral("memo")));

    QStringList changedByBoth;
    QStringList removedMeanwhile;
    // A person this user removed whom another changed meanwhile is kept.
    for (const QString& person : list.removedIds()) {
        const Contact* then = openedPerson(opened, person);
        const auto now = stored.constFind(person);
        if (!then || now == stored.constEnd())
            continue;
        bool changed = now->mainContact != then->mainContact ||
                       keptMemo(storedMemos.value(person)) != keptMemo(then->memo);
        for (const PersonField& field : kPersonFields)
            changed = changed || (*now).*field.member != then->*field.member;
        if (changed)
            changedByBoth << then->name;
    }
    // Per person the assignments of the fields this user changed.
    QHash<QString, QStringList> assignments;
    for (const Contact& contact : list.contacts()) {
        if (contact.personId.isEmpty())
            continue;
        const Contact* then = openedPerson(opened, contact.personId);
        const auto now = stored.constFind(contact.personId);
        const bool ownPerson = !contact.fromSubcontractor && !contact.name.isEmpty();
        bool mine = false;
        bool both = false;
        if (ownPerson && then) {
            QStringList& set = assignments[contact.personId];
            for (const PersonField& field : kPersonFields) {
                const QString& value = contact.*field.member;
                if (value == then->*field.member)
                    continue;
                mine = true;
                if (now != stored.constEnd() && (*now).*field.member != then->*field.member &&
                    (*now).*field.member != value)
                    both = true;
                set << Database::quoteName(QString::fromLatin1(field.column)) + u'=' + q(value);
            }
            if (contact.mainContact != then->mainContact) {
                mine = true;
                set << QStringLiteral("`contact_person`=") + q(flagText(contact.mainContact));
            }
        } else if (ownPerson) {
            // Not among the persons the changes are counted from: every
            // field is this user's.
            QStringList& set = assignments[contact.personId];
            for (const PersonField& field : kPersonFields)
                set << Database::quoteName(QString::fromLatin1(field.column)) + u'=' +
                           q(contact.*field.member);
            set << QStringLiteral("`contact_person`=") + q(flagText(contact.mainContact));
            mine = true;
        }
        const QString memoThen = then ? keptMemo(then->memo) : QString();
        const QString memoNow = keptMemo(storedMemos.value(contact.personId));
        if (keptMemo(contact.memo) != memoThen) {
            mine = true;
            if (memoNow != memoThen && memoNow != keptMemo(contact.memo))
                both = true;
        }
        if (mine && !contact.fromSubcontractor && now == stored.constEnd())
            removedMeanwhile << contact.name;
        else if (both)
            changedByBoth << contact.name;
    }
    if (!changedByBoth.isEmpty())
        throw SaveRefused(QStringLiteral("Een andere gebruiker heeft intussen ook ") +
                          personNames(changedByBoth) +
                          QStringLiteral(" van deze onderaannemer gewijzigd; er is niets "
                                         "opgeslagen. Open de onderaannemer opnieuw om de "
                                         "opgeslagen gegevens te zien."));
    if (!removedMeanwhile.isEmpty())
        throw SaveRefused(QStringLiteral("Een andere gebruiker heeft intussen ") +
                          personNames(removedMeanwhile) +
                          QStringLiteral(" van deze onderaannemer verwijderd; er is niets "
                                         "opgeslagen. Open de onderaannemer opnieuw om de "
                                         "opgeslagen gegevens te zien."));

    const QString ownPersons = QStringLiteral(" and ") + ownRows;
    const QStringList removed = list.removedIds();
    if (!removed.isEmpty()) {
        QStringList ids;
        for (const QString& person : removed)
            ids << QStringLiteral("`person_id`=") + q(person);
        const QString which = QStringLiteral("(") + ids.join(QStringLiteral(" or ")) + u')';
        query.clear();
        query << QStringLiteral("delete from `murvelin_personeelgegevens` where ") + which +
                     ownPersons;
        query.execute();
        query.clear();
        query << QStringLiteral("delete from `murvelin_personeelmemos` where ") + which +
                     ownPersons;
        query.execute();
    }

    QSet<QString> usedIds;
    for (const Contact& contact : list.contacts())
        usedIds.insert(contact.personId);
    std::vector<int> added;
    for (int row = 0; row < list.size(); ++row) {
        const Contact& contact = list.at(row);
        if (contact.fromSubcontractor || contact.name.isEmpty())
            continue;
        query.clear();
        if (contact.personId.isEmpty()) {
            QString person;
            do {
                person = platform::makeRandomText(10);
            } while (usedIds.contains(person));
            usedIds.insert(person);
            query << QStringLiteral("INSERT INTO `murvelin_personeelgegevens` ")
                  << QStringLiteral("(`oa_keyveld`,`aan_keyveld`,`person_id`,`contact_person`,"
                                    "`showing`,`origin`,`contractor_id`, `subcontractor_id`,`name`,"
                                    "`function`,`telephone`,`email`)")
                  << QStringLiteral(" VALUES (\"\",\"\",") + q(person) + u',' +
                         q(flagText(contact.mainContact)) + QStringLiteral(",\"show\",\"aan\",") +
                         q(own) + u',' + q(id) + u',' + q(contact.name) + u',' +
                         q(contact.function) + u',' + q(contact.telephone) + u',' +
                         q(contact.email) + u')';
            query.execute();
            list.setPersonId(row, person);
            added.push_back(row);
        } else {
            const QStringList set = assignments.value(contact.personId);
            if (set.isEmpty())
                continue;
            query << QStringLiteral("UPDATE `murvelin_personeelgegevens` SET ") + set.join(u',')
                  << QStringLiteral(" WHERE `person_id`=") + q(contact.personId) + ownPersons;
            query.execute();
        }
    }

    for (int row = 0; row < list.size(); ++row) {
        const Contact& contact = list.at(row);
        if (contact.personId.isEmpty())
            continue;
        const Contact* then = openedPerson(opened, contact.personId);
        const QString memo = keptMemo(contact.memo);
        const bool isNew = std::find(added.begin(), added.end(), row) != added.end();
        if (!isNew && then && memo == keptMemo(then->memo))
            continue;
        const QString keys = QStringLiteral("`person_id`=") + q(contact.personId) + ownPersons;
        const bool exists = storedMemos.contains(contact.personId);
        // The memo text goes beside its statement, not quoted into it.
        query.clear();
        if (!exists && !memo.isEmpty())
            query << QStringLiteral("INSERT INTO `murvelin_personeelmemos` ")
                  << QStringLiteral("(`person_id`,`contractor_id`, `subcontractor_id`,`memo`)")
                  << QStringLiteral(" VALUES (") + q(contact.personId) + u',' + q(own) + u',' +
                         q(id) + QStringLiteral(",?)");
        else if (exists && !memo.isEmpty())
            query << QStringLiteral("UPDATE `murvelin_personeelmemos` SET `memo`=? where ") + keys;
        else if (exists)
            query << QStringLiteral("delete from `murvelin_personeelmemos` where ") + keys;
        else
            continue;
        if (!memo.isEmpty())
            query.bind(contact.memo);
        query.execute();
    }
    list.clearRemoved();
    return list;
}

} // namespace

SubcontractorRecord SubcontractorRecord::load(Database& db, const QString& own, const QString& id) {
    SubcontractorRecord r;
    r.subcontractor_id = id;
    Query query(db);
    query << QStringLiteral("select * from `murvelin_onderaannemers` where ")
          << QStringLiteral("`subcontractor_id`=") + q(id);
    query.open();
    r.found = !query.isEmpty();
    if (r.found) {
        CompanyData& c = r.company;
        c.onderaannemer = query.field(QStringLiteral("onderaannemer"));
        c.location_adr1 = query.field(QStringLiteral("location_adr1"));
        c.location_zip = query.field(QStringLiteral("location_zip"));
        c.location_city = query.field(QStringLiteral("location_city"));
        c.location_country = query.field(QStringLiteral("location_country"));
        c.mail_adr1 = query.field(QStringLiteral("mail_adr1"));
        c.mail_zip = query.field(QStringLiteral("mail_zip"));
        c.mail_city = query.field(QStringLiteral("mail_city"));
        c.mail_country = query.field(QStringLiteral("mail_country"));
        c.contact_phone = query.field(QStringLiteral("contact_phone"));
        c.contact_email = query.field(QStringLiteral("contact_email"));
        c.website = query.field(QStringLiteral("website"));
        r.status = query.field(QStringLiteral("status"));
        r.registrationExpires = query.dateTimeField(QStringLiteral("registration_expires"));
    }

    query.clear();
    query << QStringLiteral("select * from `murvelin_subcontractor_profession_code` where ")
          << QStringLiteral("`subcontractor_id`=") + q(id)
          << QStringLiteral(" order by `murvelin_profession_code`");
    query.open();
    for (query.first(); !query.eof(); query.next())
        r.activityCodes << query.field(QStringLiteral("murvelin_profession_code"));

    r.judgements = SubcontractorJudgements(db, own).read(id);

    query.clear();
    query << QStringLiteral("select * from `murvelin_personeelgegevens` where ")
          << QStringLiteral("`subcontractor_id`=") + q(id) + QStringLiteral(" and ")
          << QStringLiteral("`contractor_id` IS NULL") << QStringLiteral(" order by `name`");
    query.open();
    std::vector<Contact> contacts = readContacts(query, true);
    query.clear();
    query << QStringLiteral("select * from `murvelin_personeelgegevens` where ")
          << QStringLiteral("`subcontractor_id`=") + q(id) + QStringLiteral(" and ")
          << QStringLiteral("`contractor_id`=") + q(own) << QStringLiteral(" order by `name`");
    query.open();
    for (Contact& c : readContacts(query, false))
        contacts.push_back(c);

    query.clear();
    query << QStringLiteral("select * from `murvelin_personeelmemos` where ")
          << QStringLiteral("`subcontractor_id`=") + q(id) + QStringLiteral(" and ")
          << QStringLiteral("`contractor_id`=") + q(own);
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const QString person = query.field(QStringLiteral("person_id"));
        for (Contact& c : contacts) {
            if (c.personId == person)
                c.memo = query.field(QStringLiteral("memo"));
        }
    }
    r.contacts.load(std::move(contacts));
    return r;
}

void SubcontractorRecord::save(Database& db, const QString& own, const SubcontractorRecord& opened,
                               bool claim, const QDate& today) {
    save(db, own, opened, opened.company, claim, today);
}

void SubcontractorRecord::save(Database& db, const QString& own, const SubcontractorRecord& opened,
                               const CompanyData& shown, bool claim, const QDate& today) {
    const QString& id = subcontractor_id;
    platform::Transaction transaction(db);
    const std::shared_ptr<const SubcontractorRecord> base = baseOfChanges(db, own, opened);
    Query query(db);

    // The row stays locked to the end: nobody claims or changes it halfway.
    query << QStringLiteral("select * from `murvelin_onderaannemers` where `subcontractor_id`=") +
                 q(id) + QStringLiteral(" for update");
    query.open();
    if (query.isEmpty())
        throw SaveRefused(QStringLiteral(
            "deze onderaannemer komt niet meer voor in het adressenbestand; er is niets "
            "opgeslagen"));
    const QString currentStatus = query.field(QStringLiteral("status"));
    // A record another company claimed meanwhile is theirs to keep up.
    if (!isClaimableBy(currentStatus, own))
        throw SaveRefused(
            QStringLiteral("deze onderaannemer is inmiddels door een andere aannemer in beheer "
                           "genomen; er is niets opgeslagen"));

    // Only what this user changed since opening is written, so that what
    // another user saved meanwhile in other fields stays. What the user
    // changed is told by what the window showed; what another changed, by
    // what was stored. The same field changed by both is not decided here:
    // the user is told.
    QStringList assignments;
    QStringList changedByBoth;
    for (const SharedField& field : kSharedFields) {
        const QString& mine = company.*field.member;
        if (mine == shown.*field.member)
            continue;
        const QString& before = base->company.*field.member;
        const QString stored = query.field(QString::fromLatin1(field.column));
        if (stored != before && stored != mine) {
            changedByBoth << QString::fromLatin1(field.label);
            continue;
        }
        assignments << Database::quoteName(QString::fromLatin1(field.column)) + u'=' + q(mine);
    }
    if (!changedByBoth.isEmpty())
        throw SaveRefused(QStringLiteral("Een andere gebruiker heeft intussen ook ") +
                          namesInDutch(changedByBoth) +
                          QStringLiteral(" van deze onderaannemer gewijzigd; er is niets "
                                         "opgeslagen. Open de onderaannemer opnieuw om de "
                                         "opgeslagen gegevens te zien."));

    // The country codes follow the countries the row will hold, whoever
    // chose them.
    const CompanyData& c = company;
    for (const auto& [country, column, member] :
         {std::tuple{"location_country", "location_country_code", &CompanyData::location_country},
          std::tuple{"mail_country", "mail_country_code", &CompanyData::mail_country}}) {
        const QString kept =
            c.*member != shown.*member ? c.*member : query.field(QString::fromLatin1(country));
        assignments << Database::quoteName(QString::fromLatin1(column)) + u'=' +
                           q(AddressRules::countryCode(AddressRules::countryIndex(kept)));
    }
    // A subcontractor that moved must not be found at its old place.
    if (c.location_zip != shown.location_zip || c.location_city != shown.location_city)
        assignments << QStringLiteral("`location_lat`=NULL,`location_lng`=NULL");
    if (claim)
        assignments << QStringLiteral("`status`=") + q(own);
    {
        query.clear();
        query << QStringLiteral("UPDATE `murvelin_onderaannemers` SET ") + assignments.join(u',')
              << QStringLiteral("WHERE  `subcontractor_id`=") + q(id);
        query.execute();
    }

    // The activities likewise: the ones this user took away go, the ones
    // added come; what another user changed meanwhile stays.
    const QSet<QString> openedCodes(base->activityCodes.begin(), base->activityCodes.end());
    const QSet<QString> codes(activityCodes.begin(), activityCodes.end());
    for (const QString& code : openedCodes) {
        if (codes.contains(code))
            continue;
        query.clear();
        query << QStringLiteral("DELETE FROM `murvelin_subcontractor_profession_code` WHERE "
                                "`subcontractor_id`=") +
                     q(id) + QStringLiteral(" AND `murvelin_profession_code`=") + q(code);
        query.execute();
    }
    QSet<QString> written;
    for (const QString& code : activityCodes) {
        if (openedCodes.contains(code) || written.contains(code))
            continue;
        written.insert(code);
        query.clear();
        // Another user may have added the same one meanwhile.
        query << QStringLiteral("INSERT INTO `murvelin_subcontractor_profession_code`(`"
                                "subcontractor_id`,`murvelin_profession_code`)")
              << QStringLiteral("VALUES (") + q(id) + u',' + q(code) + u')'
              << QStringLiteral("ON DUPLICATE KEY UPDATE `murvelin_profession_code`="
                                "`murvelin_profession_code`");
        query.execute();
    }

    commit(transaction, db, own,
           writeNotes(db, own, id, base->judgements, judgements, base->contacts, contacts, today));
}

void SubcontractorRecord::saveOwnNotes(Database& db, const QString& own,
                                       const SubcontractorRecord& opened, const QDate& today) {
    platform::Transaction transaction(db);
    const std::shared_ptr<const SubcontractorRecord> base = baseOfChanges(db, own, opened);
    Query query(db);
    // A shared lock: the record is not deleted under the notes.
    query << QStringLiteral("select `subcontractor_id` from `murvelin_onderaannemers` where "
                            "`subcontractor_id`=") +
                 q(subcontractor_id) + QStringLiteral(" lock in share mode");
    query.open();
    if (query.isEmpty())
        throw SaveRefused(QStringLiteral(
            "deze onderaannemer komt niet meer voor in het adressenbestand; er is niets "
            "opgeslagen"));
    commit(transaction, db, own, writeOwnNotes(db, own, *base, today));
}

ContactList SubcontractorRecord::writeOwnNotes(Database& db, const QString& own,
                                               const SubcontractorRecord& opened,
                                               const QDate& today) const {
    return writeNotes(db, own, subcontractor_id, opened.judgements, judgements, opened.contacts,
                      contacts, today);
}

bool SubcontractorRecord::sameStored(const SubcontractorRecord& a, const SubcontractorRecord& b) {
    return a.found == b.found && a.company == b.company && a.status == b.status &&
           a.registrationExpires == b.registrationExpires && a.activityCodes == b.activityCodes &&
           a.judgements == b.judgements && a.contacts.contacts() == b.contacts.contacts();
}

std::shared_ptr<const SubcontractorRecord>
SubcontractorRecord::baseOfChanges(Database& db, const QString& own,
                                   const SubcontractorRecord& opened) {
    if (ownSave && !ownSave->confirmed) {
        // The record as stored tells whether that save went through: as it
        // would have left it, it is this user's own save.
        const SubcontractorRecord now = load(db, own, subcontractor_id);
        if (sameStored(now, ownSave->stored)) {
            contacts.takeIdsFrom(ownSave->contacts);
            ownSave = std::make_shared<const OwnSave>(OwnSave{now, ownSave->contacts, true});
        } else {
            ownSave.reset();
        }
    }
    if (ownSave)
        return std::shared_ptr<const SubcontractorRecord>(ownSave, &ownSave->stored);
    return std::shared_ptr<const SubcontractorRecord>(std::shared_ptr<void>(), &opened);
}

void SubcontractorRecord::commit(platform::Transaction& transaction, Database& db,
                                 const QString& own, ContactList written) {
    // The record as this save leaves it: this save's writes and what others
    // committed before it.
    const SubcontractorRecord stored = load(db, own, subcontractor_id);
    // A lost reply: the record as it is stored tells whether it was done.
    platform::commitFindingOut(
        transaction, [&] { return sameStored(load(db, own, subcontractor_id), stored); },
        [&] {
            ownSave = std::make_shared<const OwnSave>(OwnSave{stored, written, false});
        });
    ownSave = std::make_shared<const OwnSave>(OwnSave{stored, written, true});
    contacts = std::move(written);
}

} // namespace addressbook
