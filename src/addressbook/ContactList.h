#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace addressbook {

// A contact person of a subcontractor as a company sees it.
struct Contact {
    QString name;
    QString function;
    QString telephone;
    QString email;
    QString personId;               // empty until stored
    bool fromSubcontractor = false; // entered by the subcontractor itself: read-only
    QString memo;                   // this company's memo on the person
    bool mainContact = false;
    // A person added in the window, until it is stored: which one, so that
    // the id a save gave it finds its row even when that save's outcome
    // becomes known only at a later save. 0 for a person loaded.
    int draft = 0;

    friend bool operator==(const Contact&, const Contact&) = default;
};

// The contact persons of one subcontractor in a record window, with what the
// user changed since opening: added and changed persons, removed stored
// persons, memos and the main contact. Nothing reaches the database before
// the window's save (SubcontractorRecord).
class ContactList {
public:
    const std::vector<Contact>& contacts() const { return contacts_; }
    int size() const { return static_cast<int>(contacts_.size()); }
    const Contact& at(int row) const { return contacts_.at(static_cast<size_t>(row)); }
    // The person ids of stored persons removed since opening.
    const QStringList& removedIds() const { return removed_; }

    // Loading: the subcontractor's own persons first, then the company's.
    void load(std::vector<Contact> contacts);

    // Why the person cannot be added (row < 0) or row changed to these
    // values; nothing when it can. Refused: an empty name, a name that
    // another row already has (without regard to case and outer blanks), a
    // "#" in name, telephone or e-mail (the project grid keeps a contact as
    // "name#telephone#e-mail#").
    std::optional<QString> refusal(int row, const QString& name, const QString& telephone,
                                   const QString& email) const;
    // Adds or changes a person; an empty function, telephone or e-mail
    // becomes "onbekend". Call refusal() first.
    void add(const QString& name, const QString& function, const QString& telephone,
             const QString& email);
    void change(int row, const QString& name, const QString& function, const QString& telephone,
                const QString& email);

    // Why this company cannot change or remove the person: the subcontractor
    // entered it itself. Nothing when it can.
    std::optional<QString> editRefusal(int row, const QString& companyName) const;
    // Removes a person (editRefusal() first); a stored one is deleted at save.
    void remove(int row);

    // A click on a person's radio: it becomes the main contact, or, when it
    // was, there is no main contact any more.
    void toggleMainContact(int row);
    void setMemo(int row, const QString& memo);
    // Gives a stored id to a person added in this window (after its save).
    void setPersonId(int row, const QString& personId);
    void clearRemoved() { removed_.clear(); }
    // Gives the persons added in the window the ids that `stored`, this
    // list as a save that went through left it, holds for them.
    void takeIdsFrom(const ContactList& stored);

private:
    std::vector<Contact> contacts_;
    QStringList removed_;
    int drafts_ = 0;
};

} // namespace addressbook
