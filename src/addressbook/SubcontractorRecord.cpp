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

// Person ids quoted and separated by commas.
QString personIdList(const QStringList& ids) {
    QStringList quoted;
    for (const QString& person : ids)
        quoted << q(person);
    return quoted.join(u',');
}

QString personColumn(QString Contact::*member) {
    for (const PersonField& field : kPersonFields)
        if (field.member == member)
            return QString::fromLatin1(field.column);
    return {};
}

// A new person, or one the changes are not counted from: every field is
// written.
RecordWrites::Person wholePerson(const Contact& contact) {
    RecordWrites::Person person{contact.personId, {}, contact.mainContact};
    for (const PersonField& field : kPersonFields)
        person.fields.emplace_back(field.member, contact.*field.member);
    return person;
}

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

// The persons whose memo decides the save, with the first memo this user
// gives them, if any: those whose memo this user changed (a first one, a
// changed one, a cleared one) and those this user removed. A person added by
// this save is not among them: nobody else knows its id.
std::vector<std::pair<QString, std::optional<QString>>> memosThatDecide(const ContactList& opened,
                                                                        const ContactList& edited) {
    std::vector<std::pair<QString, std::optional<QString>>> out;
    for (const Contact& contact : edited.contacts()) {
        if (contact.personId.isEmpty())
            continue;
        const Contact* then = openedPerson(opened, contact.personId);
        const QString memoThen = then ? keptMemo(then->memo) : QString();
        const QString memo = keptMemo(contact.memo);
        if (memo == memoThen)
            continue;
        out.emplace_back(contact.personId,
                         memoThen.isEmpty() ? std::optional(contact.memo) : std::nullopt);
    }
    for (const QString& person : edited.removedIds())
        out.emplace_back(person, std::nullopt);
    return out;
}

// The company's memos of these persons as stored now, by person, each read
// with its row locked to the end of the transaction: a locking read reads
// what is committed now, where a plain read would give the transaction's
// snapshot, perhaps from before this save waited for another's lock. A
// locking read of a row that is not there would lock the gap where it would
// go, in which other users add memos to other subcontractors; so each row is
// made to be there first, which locks it alone: a first memo with its text,
// another with none (NULL), for the check to see and the writes to fill or
// delete. A memo another user stored meanwhile stays as it is.
QHash<QString, QString> lockMemos(Database& db, const QString& own, const QString& id,
                                  std::vector<std::pair<QString, std::optional<QString>>> memos) {
    QHash<QString, QString> stored;
    if (memos.empty())
        return stored;
    // The same order in every save, so that two saves of the same persons
    // wait for each other instead of crosswise.
    std::sort(memos.begin(), memos.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Query query(db);
    QStringList rows;
    QStringList persons;
    for (const auto& [person, first] : memos) {
        if (persons.contains(person))
            continue;
        persons << person;
        rows << u'(' + q(person) + u',' + q(own) + u',' + q(id) + u',' +
                    (first ? QStringLiteral("?)") : QStringLiteral("NULL)"));
        if (first)
            query.bind(*first);
    }
    query << QStringLiteral("INSERT INTO `murvelin_personeelmemos` (`person_id`,`contractor_id`,"
                            "`subcontractor_id`,`memo`) VALUES ") +
                 rows.join(u',') + QStringLiteral(" ON DUPLICATE KEY UPDATE `memo`=`memo`");
    query.execute();
    query.clear();
    query << QStringLiteral("select `person_id`,`memo` from `murvelin_personeelmemos` FORCE INDEX "
                            "(`ux_personeelmemos`) where `person_id` in (") +
                 personIdList(persons) + QStringLiteral(") and `contractor_id`=") + q(own) +
                 QStringLiteral(" and `subcontractor_id`=") + q(id) + QStringLiteral(" for update");
    query.open();
    for (query.first(); !query.eof(); query.next())
        stored.insert(query.field(QStringLiteral("person_id")),
                      query.field(QStringLiteral("memo")));
    return stored;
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
// not go through leaves the window's list as the user made it. What it wrote
// goes into `writes`.
ContactList writeNotes(Database& db, const QString& own, const QString& id,
                       const Judgements& before, const Judgements& after, const ContactList& opened,
                       const ContactList& edited, const QDate& today, RecordWrites& writes) {
    ContactList list = edited;
    Query query(db);
    SubcontractorJudgements(db, own).write(id, before, after, today);
    writes.judgements = JudgementChange{id, before, after};

    // Only the company's own persons are ever deleted or changed, and only
    // its own memos; the subcontractor's persons are shared. The company's
    // rows stay locked to the end, so no other save comes between the
    // check and the writes, and a save that waited for another's lock sees
    // what that one stored. A locking read of the subcontractor's part of
    // the tables would also lock the gaps where rows would go, and two users
    // adding persons to two subcontractors would wait for each other's
    // inserts: so the rows found are locked by their own keys.
    const QString ownRows = QStringLiteral("`contractor_id`=") + q(own) +
                            QStringLiteral(" and `subcontractor_id`=") + q(id);
    QHash<QString, Contact> stored;
    const QString persons = personIdList(platform::readKeys(
        db,
        QStringLiteral("select `person_id` from `murvelin_personeelgegevens` where ") + ownRows));
    if (!persons.isEmpty()) {
        query << QStringLiteral("select * from `murvelin_personeelgegevens` FORCE INDEX "
                                "(`ux_personeelgegevens_person`) where `person_id` in (") +
                     persons + QStringLiteral(") and ") + ownRows + QStringLiteral(" for update");
        query.open();
        for (const Contact& contact : readContacts(query, false))
            stored.insert(contact.personId, contact);
    }
    const QHash<QString, QString> storedMemos =
        lockMemos(db, own, id, memosThatDecide(opened, list));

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
    // Per person the fields this user changed.
    QHash<QString, RecordWrites::Person> assignments;
    for (const Contact& contact : list.contacts()) {
        if (contact.personId.isEmpty())
            continue;
        const Contact* then = openedPerson(opened, contact.personId);
        const auto now = stored.constFind(contact.personId);
        const bool ownPerson = !contact.fromSubcontractor && !contact.name.isEmpty();
        bool mine = false;
        bool both = false;
        if (ownPerson && then) {
            RecordWrites::Person& set = assignments[contact.personId];
            for (const PersonField& field : kPersonFields) {
                const QString& value = contact.*field.member;
                if (value == then->*field.member)
                    continue;
                mine = true;
                if (now != stored.constEnd() && (*now).*field.member != then->*field.member &&
                    (*now).*field.member != value)
                    both = true;
                set.fields.emplace_back(field.member, value);
            }
            if (contact.mainContact != then->mainContact) {
                mine = true;
                set.mainContact = contact.mainContact;
            }
        } else if (ownPerson) {
            // Not among the persons the changes are counted from: every
            // field is this user's.
            assignments[contact.personId] = wholePerson(contact);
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
    // Only rows that are there (and locked) are deleted: a delete that finds
    // no row locks the gap where it would go, as a locking read does.
    QStringList removedPersons;
    QStringList removedMemos;
    for (const QString& person : list.removedIds()) {
        if (stored.contains(person))
            removedPersons << person;
        if (storedMemos.contains(person))
            removedMemos << person;
    }
    writes.personsRemoved = removedPersons;
    if (!removedPersons.isEmpty())
        db.execute(QStringLiteral("delete `murvelin_personeelgegevens` from "
                                  "`murvelin_personeelgegevens` FORCE INDEX "
                                  "(`ux_personeelgegevens_person`) where `person_id` in (") +
                   personIdList(removedPersons) + u')' + ownPersons);
    for (const QString& person : removedMemos)
        writes.memos.insert(person, QString());
    if (!removedMemos.isEmpty())
        db.execute(QStringLiteral("delete `murvelin_personeelmemos` from `murvelin_personeelmemos` "
                                  "FORCE INDEX (`ux_personeelmemos`) where `person_id` in (") +
                   personIdList(removedMemos) + u')' + ownPersons);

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
            writes.persons.push_back(wholePerson(list.at(row)));
        } else {
            const RecordWrites::Person written = assignments.value(contact.personId);
            QStringList set;
            for (const auto& [member, value] : written.fields)
                set << Database::quoteName(personColumn(member)) + u'=' + q(value);
            if (written.mainContact)
                set << QStringLiteral("`contact_person`=") + q(flagText(*written.mainContact));
            if (set.isEmpty())
                continue;
            query << QStringLiteral("UPDATE `murvelin_personeelgegevens` SET ") + set.join(u',')
                  << QStringLiteral(" WHERE `person_id`=") + q(contact.personId) + ownPersons;
            query.execute();
            writes.persons.push_back(written);
            writes.persons.back().personId = contact.personId;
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
        writes.memos.insert(contact.personId, memo);
        if (exists && !memo.isEmpty() && storedMemos.value(contact.personId) == contact.memo)
            continue;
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

SaveRefused gone() {
    return SaveRefused(
        QStringLiteral("deze onderaannemer komt niet meer voor in het adressenbestand; er is niets "
                       "opgeslagen"));
}

// A record that is gone is refused before its row is locked: a locking read
// of a row that is not there locks the gap where it would go, where another
// user's new record may be inserted.
void refuseWhenGone(Database& db, const QString& id) {
    if (platform::readKeys(db,
                           QStringLiteral("select `subcontractor_id` from "
                                          "`murvelin_onderaannemers` where `subcontractor_id`=") +
                               q(id))
            .isEmpty())
        throw gone();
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
    // Asked before the transaction, so that its snapshot is taken after the
    // row's lock, with every save that held it before.
    const std::shared_ptr<const SubcontractorRecord> base = baseOfChanges(db, own, opened);
    refuseWhenGone(db, id);
    platform::Transaction transaction(db);
    Query query(db);

    // The row stays locked to the end: nobody claims or changes it halfway.
    query << QStringLiteral("select * from `murvelin_onderaannemers` where `subcontractor_id`=") +
                 q(id) + QStringLiteral(" for update");
    query.open();
    if (query.isEmpty())
        throw gone();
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
    RecordWrites writes;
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
        writes.company.emplace_back(field.member, mine);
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
    if (claim) {
        assignments << QStringLiteral("`status`=") + q(own);
        writes.claimedBy = own;
    }
    {
        query.clear();
        query << QStringLiteral("UPDATE `murvelin_onderaannemers` SET ") + assignments.join(u',')
              << QStringLiteral("WHERE  `subcontractor_id`=") + q(id);
        query.execute();
    }

    // The activities likewise: the ones this user took away go, the ones
    // added come; what another user changed meanwhile stays. One taken away
    // is made to be there first (another may have taken it away too) and
    // then deleted by its key: a delete that finds no row locks the gap where
    // it would go, as a locking read does, and a plain read that says which
    // are there could answer from an old snapshot.
    const QSet<QString> openedCodes(base->activityCodes.begin(), base->activityCodes.end());
    const QSet<QString> codes(activityCodes.begin(), activityCodes.end());
    for (const QString& code : openedCodes)
        if (!codes.contains(code))
            writes.codesRemoved << code;
    if (!writes.codesRemoved.isEmpty()) {
        writes.codesRemoved.sort();
        QStringList rows;
        QStringList quoted;
        for (const QString& code : writes.codesRemoved) {
            rows << u'(' + q(id) + u',' + q(code) + u')';
            quoted << q(code);
        }
        query.clear();
        query << QStringLiteral("INSERT INTO `murvelin_subcontractor_profession_code`(`"
                                "subcontractor_id`,`murvelin_profession_code`) VALUES ") +
                     rows.join(u',') +
                     QStringLiteral(" ON DUPLICATE KEY UPDATE `murvelin_profession_code`="
                                    "`murvelin_profession_code`");
        query.execute();
        query.clear();
        query << QStringLiteral("DELETE FROM `murvelin_subcontractor_profession_code` WHERE "
                                "`subcontractor_id`=") +
                     q(id) + QStringLiteral(" AND `murvelin_profession_code` in (") +
                     quoted.join(u',') + u')';
        query.execute();
    }
    QSet<QString> written;
    for (const QString& code : activityCodes) {
        if (openedCodes.contains(code) || written.contains(code))
            continue;
        written.insert(code);
        writes.codesAdded << code;
        query.clear();
        // Another user may have added the same one meanwhile.
        query << QStringLiteral("INSERT INTO `murvelin_subcontractor_profession_code`(`"
                                "subcontractor_id`,`murvelin_profession_code`)")
              << QStringLiteral("VALUES (") + q(id) + u',' + q(code) + u')'
              << QStringLiteral("ON DUPLICATE KEY UPDATE `murvelin_profession_code`="
                                "`murvelin_profession_code`");
        query.execute();
    }

    ContactList notes = writeNotes(db, own, id, base->judgements, judgements, base->contacts,
                                   contacts, today, writes);
    commit(transaction, db, own, std::move(notes), std::move(writes));
}

void SubcontractorRecord::saveOwnNotes(Database& db, const QString& own,
                                       const SubcontractorRecord& opened, const QDate& today) {
    const std::shared_ptr<const SubcontractorRecord> base = baseOfChanges(db, own, opened);
    refuseWhenGone(db, subcontractor_id);
    platform::Transaction transaction(db);
    Query query(db);
    // A shared lock: the record is not deleted under the notes.
    query << QStringLiteral("select `subcontractor_id` from `murvelin_onderaannemers` where "
                            "`subcontractor_id`=") +
                 q(subcontractor_id) + QStringLiteral(" lock in share mode");
    query.open();
    if (query.isEmpty())
        throw gone();
    RecordWrites writes;
    ContactList notes = writeNotes(db, own, subcontractor_id, base->judgements, judgements,
                                   base->contacts, contacts, today, writes);
    commit(transaction, db, own, std::move(notes), std::move(writes));
}

ContactList SubcontractorRecord::writeOwnNotes(Database& db, const QString& own,
                                               const SubcontractorRecord& opened,
                                               const QDate& today) const {
    RecordWrites writes;
    return writeNotes(db, own, subcontractor_id, opened.judgements, judgements, opened.contacts,
                      contacts, today, writes);
}

bool RecordWrites::storedIn(Database& db, const QString& own, const QString& id) const {
    const SubcontractorRecord now = SubcontractorRecord::load(db, own, id);
    if (!now.found)
        return false;
    for (const auto& [member, value] : company)
        if (now.company.*member != value)
            return false;
    if (!claimedBy.isEmpty() && now.status != claimedBy)
        return false;
    for (const QString& code : codesAdded)
        if (!now.activityCodes.contains(code))
            return false;
    for (const QString& code : codesRemoved)
        if (now.activityCodes.contains(code))
            return false;
    if (judgements && !SubcontractorJudgements::holds(now.judgements, *judgements))
        return false;

    QHash<QString, const Contact*> ownPersons;
    for (const Contact& contact : now.contacts.contacts())
        if (!contact.fromSubcontractor)
            ownPersons.insert(contact.personId, &contact);
    for (const Person& person : persons) {
        const Contact* stored = ownPersons.value(person.personId);
        if (!stored || (person.mainContact && stored->mainContact != *person.mainContact))
            return false;
        for (const auto& [member, value] : person.fields)
            if (stored->*member != value)
                return false;
    }
    for (const QString& person : personsRemoved)
        if (ownPersons.contains(person))
            return false;
    if (memos.isEmpty())
        return true;
    // The memos as stored, also of a person no longer there.
    Query query(db);
    query << QStringLiteral("select `person_id`,`memo` from `murvelin_personeelmemos` where "
                            "`contractor_id`=") +
                 q(own) + QStringLiteral(" and `subcontractor_id`=") + q(id);
    query.open();
    QHash<QString, QString> storedMemos;
    for (query.first(); !query.eof(); query.next())
        storedMemos.insert(query.field(QStringLiteral("person_id")),
                           keptMemo(query.field(QStringLiteral("memo"))));
    for (auto memo = memos.constBegin(); memo != memos.constEnd(); ++memo)
        if (storedMemos.value(memo.key()) != memo.value())
            return false;
    return true;
}

std::shared_ptr<const SubcontractorRecord>
SubcontractorRecord::baseOfChanges(Database& db, const QString& own,
                                   const SubcontractorRecord& opened) {
    if (ownSave && !ownSave->confirmed) {
        // What that save wrote tells whether it went through: stored as
        // written, it is this user's own save, and changes are counted from
        // the record as it left it, so that what others changed since is
        // theirs.
        if (ownSave->writes.storedIn(db, own, subcontractor_id)) {
            contacts.takeIdsFrom(ownSave->contacts);
            OwnSave confirmed = *ownSave;
            confirmed.confirmed = true;
            ownSave = std::make_shared<const OwnSave>(std::move(confirmed));
        } else {
            ownSave.reset();
        }
    }
    if (ownSave)
        return std::shared_ptr<const SubcontractorRecord>(ownSave, &ownSave->stored);
    return std::shared_ptr<const SubcontractorRecord>(std::shared_ptr<void>(), &opened);
}

void SubcontractorRecord::commit(platform::Transaction& transaction, Database& db,
                                 const QString& own, ContactList written, RecordWrites writes) {
    // The record as this save leaves it: this save's writes and what others
    // committed before it.
    const SubcontractorRecord stored = load(db, own, subcontractor_id);
    // A lost reply: what this save wrote, as it is stored, tells whether it
    // was done.
    platform::commitFindingOut(
        transaction, [&] { return writes.storedIn(db, own, subcontractor_id); },
        [&] {
            ownSave = std::make_shared<const OwnSave>(OwnSave{stored, written, writes, false});
        });
    ownSave = std::make_shared<const OwnSave>(OwnSave{stored, std::move(written), writes, true});
    contacts = ownSave->contacts;
}

} // namespace addressbook
