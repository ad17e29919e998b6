/*
 * Holds a window's contact persons in memory and applies the user's edits by zero-based row.
 * Callers ask refusal() or editRefusal() first, since add() and change() store whatever name they
 * get. A new person carries a draft number by which takeIdsFrom() later finds the stored id, while
 * ids of removed persons gather in a second list.
 */
#include "addressbook/ContactList.h"

namespace addressbook {

namespace {

// Blank means empty or only white space; other values keep their outer blanks.
QString orUnknown(const QString& value) {
    return value.trimmed().isEmpty() ? QStringLiteral("onbekend") : value;
}

QString nameKey(const QString& name) {
    return name.trimmed().toUpper();
}

} // namespace

void ContactList::load(std::vector<Contact> contacts) {
    contacts_ = std::move(contacts);
    removed_.clear();
}

std::optional<QString> ContactList::refusal(int row, const QString& name, const QString& telephone,
                                            const QString& email) const {
    const QString key = nameKey(name);
    // A negative row equals no index, so a new person is compared with everyone, while an edited
    // one skips itself. With "Jan" stored, " jan " gives the key "JAN" and is refused.
    for (int i = 0; i < size(); ++i) {
        if (i != row && nameKey(at(i).name) == key && !key.isEmpty())
            return QStringLiteral("de naam ") + at(i).name + QStringLiteral(" is al aanwezig");
    }
    if (key.isEmpty())
        return row < 0 ? QStringLiteral("U dient een naam op te geven")
                       : QStringLiteral("U dient de naam van het personeelslid op te geven");
    if (name.contains(u'#') || telephone.contains(u'#') || email.contains(u'#'))
        return QStringLiteral(
            "het teken \"#\" kan niet gebruikt worden in de naam, het telefoonnummer of het "
            "e-mailadres");
    return std::nullopt;
}

void ContactList::add(const QString& name, const QString& function, const QString& telephone,
                      const QString& email) {
    Contact contact;
    contact.name = name;
    contact.function = orUnknown(function);
    contact.telephone = orUnknown(telephone);
    contact.email = orUnknown(email);
    // Counts from 1, as 0 marks a loaded person. load() leaves the counter alone, so a list does
    // not hand out a number twice.
    contact.draft = ++drafts_;
    contacts_.push_back(contact);
}

void ContactList::change(int row, const QString& name, const QString& function,
                         const QString& telephone, const QString& email) {
    Contact& contact = contacts_.at(static_cast<size_t>(row));
    contact.name = name;
    contact.function = orUnknown(function);
    contact.telephone = orUnknown(telephone);
    contact.email = orUnknown(email);
}

std::optional<QString> ContactList::editRefusal(int row, const QString& companyName) const {
    const Contact& contact = at(row);
    if (!contact.fromSubcontractor)
        return std::nullopt;
    return contact.name + QStringLiteral(" is ingevoerd door ") + companyName +
           QStringLiteral(" zelf\n\rU kunt alleen de selectie en het memo wijzigen");
}

void ContactList::remove(int row) {
    const Contact& contact = at(row);
    if (contact.fromSubcontractor)
        return;
    // A person without an id leaves nothing to delete at save. The id is copied here because
    // erase() invalidates the reference.
    if (!contact.personId.isEmpty())
        removed_ << contact.personId;
    contacts_.erase(contacts_.begin() + row);
}

void ContactList::toggleMainContact(int row) {
    // Read before the loop clears the flags, or a second click could not switch the main contact
    // off.
    const bool wasMain = at(row).mainContact;
    for (Contact& contact : contacts_)
        contact.mainContact = false;
    contacts_.at(static_cast<size_t>(row)).mainContact = !wasMain;
}

void ContactList::setMemo(int row, const QString& memo) {
    contacts_.at(static_cast<size_t>(row)).memo = memo;
}

void ContactList::setPersonId(int row, const QString& personId) {
    contacts_.at(static_cast<size_t>(row)).personId = personId;
}

void ContactList::takeIdsFrom(const ContactList& stored) {
    for (Contact& contact : contacts_) {
        // Loaded persons share draft 0 and would match each other, so they are passed over, as are
        // persons that have an id.
        if (!contact.personId.isEmpty() || contact.draft == 0)
            continue;
        for (const Contact& then : stored.contacts())
            if (then.draft == contact.draft)
                contact.personId = then.personId;
    }
}

} // namespace addressbook
