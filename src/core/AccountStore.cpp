/*
 * Looks up and stores the companies' accounts in one database table. The lookups return an empty
 * optional when no row matches. Creating and updating go through storeLogin, which opens a
 * transaction, locks the e-mail address, checks that it is free and then runs the caller's write,
 * which has to commit. validate makes the same check earlier, without the lock, to give a form its
 * message; it does not replace the one in storeLogin, because another workstation can take the
 * address in between.
 */
#include "core/AccountStore.h"

#include "platform/LostReply.h"

using platform::Database;
using platform::Query;

namespace core {

namespace {

const QString kEmailTaken = QStringLiteral("dit e-mailadres is al in gebruik");

} // namespace

// Carries the same text as validate's refusal, so the user reads one message whether the clash
// shows up before storing or during it.
LoginTaken::LoginTaken() : platform::DatabaseError(kEmailTaken, 0, QString()) {}

// Both values must match in the same row. The database compares them, so the columns' collation
// decides whether upper and lower case differ.
std::optional<AccountStore::Company> AccountStore::login(const AccountFile::Login& login) {
    Query q(db_);
    q << QStringLiteral("select contractor_keyno,contractor_id,murvelin_email,murvelin_password "
                        "from plivtor_contractors where `account_email`=") +
             Database::quote(login.email) + QStringLiteral(" and `account_password`=") +
             Database::quote(login.password);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Company{
        q.field(QStringLiteral("contractor_keyno")), q.field(QStringLiteral("contractor_id")),
        q.field(QStringLiteral("murvelin_email")), q.field(QStringLiteral("murvelin_password"))};
}

std::optional<QString> AccountStore::checkKeyno(const AccountFile::Login& login) {
    Query q(db_);
    // These pieces have no spaces at their joins, so the statement relies on Query to separate
    // what is passed with <<. Text joined with + must bring its own space, as " and" does in
    // login.
    q << QStringLiteral("select * from plivtor_contractors")
      << QStringLiteral("where account_email=") + Database::quote(login.email)
      << QStringLiteral("and account_password=") + Database::quote(login.password);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.field(QStringLiteral("contractor_keyno"));
}

bool AccountStore::emailTakenByAnother(const QString& email, const QString& ownKeyno) {
    Query q(db_);
    q << QStringLiteral("select contractor_keyno from plivtor_contractors where account_email=") +
             Database::quote(email);
    // Without a key every row with this address counts, which suits a new account. With key 7 the
    // company's own row is left out, so saving its unchanged address is not taken for a clash.
    if (!ownKeyno.isEmpty())
        q << QStringLiteral("and contractor_keyno<>") + Database::quote(ownKeyno);
    q.open();
    return !q.isEmpty();
}

// The order matters: the lock comes before the check, or two workstations could both pass it. When
// the address is taken, the exception leaves before write has run, so nothing has been changed.
void AccountStore::storeLogin(const QString& email, const QString& ownKeyno,
                              const std::function<void(platform::Transaction&)>& write) {
    platform::Transaction transaction(db_);
    // No unique key guards the login: two workstations that store one at
    // the same moment would both find it free. The second waits here for
    // the first's COMMIT and then finds it taken.
    const platform::ValueLock login(db_, QStringLiteral("login"), {email});
    if (emailTakenByAnother(email, ownKeyno))
        throw LoginTaken();
    // write must commit the transaction itself, since nothing after it does. The lock object is
    // still in scope at that point, so a waiting workstation gets its turn only after the commit.
    write(transaction);
}

// Returns the first problem only, with a number for the field concerned: 1 for the e-mail address,
// 2 for the password. The blank tests come first, so an incomplete form costs no query. Trimming
// serves only these tests; the form keeps its spaces.
std::optional<AccountStore::Refusal> AccountStore::validate(const Form& form,
                                                            const QString& ownKeyno) {
    if (form.email.trimmed().isEmpty())
        return Refusal{QStringLiteral("u dient een e-mail adres op te geven"), 1};
    if (form.password.trimmed().isEmpty())
        return Refusal{QStringLiteral("u dient een wachtwoord op te geven"), 2};
    if (emailTakenByAnother(form.email, ownKeyno))
        return Refusal{kEmailTaken, 1};
    return std::nullopt;
}

QString AccountStore::createAccount(const Form& form, const QString& contractorId) {
    // Filled inside the callback and returned after storeLogin has ended normally; an exception on
    // the way means that no key is returned.
    QString keyno;
    storeLogin(form.email, QString(), [&](platform::Transaction& transaction) {
        Query insert(db_);
        // The ten values are matched to the ten columns by position alone, so a new column needs
        // its value at the same place in the list.
        insert << QStringLiteral(
                      "INSERT INTO `plivtor_contractors`(`contractor_id`, `name`, `adres`, "
                      "`postal_code`, `city`, `telefoon contactpersoon`, `account_email`, "
                      "`account_password`, `murvelin_email`, `murvelin_password`) VALUES (") +
                      QStringList{Database::quote(contractorId),
                                  Database::quote(form.name),
                                  Database::quote(form.street),
                                  Database::quote(form.postcode),
                                  Database::quote(form.city),
                                  Database::quote(form.telephone),
                                  Database::quote(form.email),
                                  Database::quote(form.password),
                                  Database::quote(form.murvelinEmail),
                                  Database::quote(form.murvelinPassword)}
                          .join(QLatin1Char(',')) +
                      QLatin1Char(')');
        insert.execute();
        // The id is read before the commit because the check for a lost reply compares against it.
        keyno = QString::number(insert.lastInsertId());
        // A lost COMMIT reply: the login is the company's alone, and the id is
        // this insert's own, so a row that has both is the one it made.
        platform::commitFindingOut(transaction, [&] {
            // The commit counts as done only if exactly this one key comes back; an empty list or
            // a different key compares unequal.
            return platform::readKeys(
                       db_,
                       QStringLiteral("select contractor_keyno from plivtor_contractors where "
                                      "account_email=") +
                           Database::quote(form.email) + QStringLiteral(" and account_password=") +
                           Database::quote(form.password) + QStringLiteral(" and contractor_id=") +
                           Database::quote(contractorId)) == QStringList{keyno};
        });
    });
    return keyno;
}

void AccountStore::updateLogin(const QString& contractorKeyno, const Form& form) {
    // The company's own key is passed, so it can change just its password and keep its address.
    storeLogin(form.email, contractorKeyno, [&](platform::Transaction& transaction) {
        Query update(db_);
        update << QStringLiteral("update `plivtor_contractors` set `account_email`=") +
                      Database::quote(form.email)
               << QStringLiteral(",`account_password`=") + Database::quote(form.password)
               << QStringLiteral("where `contractor_keyno`=") + Database::quote(contractorKeyno);
        // The number of changed rows is not looked at: a key that matches no row changes nothing,
        // and the commit follows all the same.
        update.execute();
        transaction.commit();
    });
}

// Finds the login by key instead of by credentials, in the type that AccountFile::writeLogin
// accepts.
std::optional<AccountFile::Login> AccountStore::storedLogin(const QString& contractorKeyno) {
    Query q(db_);
    q << QStringLiteral("select account_email, account_password from plivtor_contractors "
                        "where contractor_keyno=") +
             Database::quote(contractorKeyno);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return AccountFile::Login{q.field(QStringLiteral("account_email")),
                              q.field(QStringLiteral("account_password"))};
}

std::optional<AccountStore::Form> AccountStore::storedForm(const QString& contractorKeyno) {
    Query q(db_);
    q << QStringLiteral("select * from plivtor_contractors where contractor_keyno=") +
             Database::quote(contractorKeyno);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // These nine fields are the ones updateAccount writes back. A field added to the form belongs
    // in both, or it would be lost between loading and saving.
    Form form;
    form.email = q.field(QStringLiteral("account_email"));
    form.password = q.field(QStringLiteral("account_password"));
    form.murvelinEmail = q.field(QStringLiteral("murvelin_email"));
    form.murvelinPassword = q.field(QStringLiteral("murvelin_password"));
    form.name = q.field(QStringLiteral("name"));
    form.street = q.field(QStringLiteral("adres"));
    form.postcode = q.field(QStringLiteral("postal_code"));
    form.city = q.field(QStringLiteral("city"));
    // The column name contains a space: it needs backticks inside SQL but is given bare when a
    // field is read.
    form.telephone = q.field(QStringLiteral("telefoon contactpersoon"));
    return form;
}

void AccountStore::updateAccount(const QString& contractorKeyno, const Form& form) {
    // Every form column is overwritten, so an empty field is stored as empty; start from
    // storedForm to keep the values that are not being edited. contractor_id is not part of the
    // form and stays as createAccount stored it.
    storeLogin(form.email, contractorKeyno, [&](platform::Transaction& transaction) {
        Query update(db_);
        update << QStringLiteral("update `plivtor_contractors` set `account_email`=") +
                      Database::quote(form.email)
               << QStringLiteral(",`account_password`=") + Database::quote(form.password)
               << QStringLiteral(",`murvelin_email`=") + Database::quote(form.murvelinEmail)
               << QStringLiteral(",`murvelin_password`=") + Database::quote(form.murvelinPassword)
               << QStringLiteral(",`name`=") + Database::quote(form.name)
               << QStringLiteral(",`adres`=") + Database::quote(form.street)
               << QStringLiteral(",`postal_code`=") + Database::quote(form.postcode)
               << QStringLiteral(",`city`=") + Database::quote(form.city)
               << QStringLiteral(",`telefoon contactpersoon`=") + Database::quote(form.telephone)
               << QStringLiteral("where `contractor_keyno`=") + Database::quote(contractorKeyno);
        update.execute();
        transaction.commit();
    });
}

} // namespace core
