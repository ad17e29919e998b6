#pragma once

#include "core/AccountFile.h"
#include "platform/Database.h"

#include <QString>
#include <functional>
#include <optional>

namespace core {

// A login e-mail that another company took while this one was being stored:
// what() is the dialog's own refusal. Nothing was stored.
class LoginTaken : public platform::DatabaseError {
public:
    LoginTaken();
};

// The company rows of plivtor_contractors: the login at start-up, the check
// at the first activation, and what the account dialog creates or changes.
class AccountStore {
public:
    explicit AccountStore(platform::Database& db) : db_(db) {}

    struct Company {
        QString contractor_keyno;
        QString contractor_id;
        QString murvelin_email;
        QString murvelin_password;
    };
    // The first company whose login matches; none when no row matches.
    std::optional<Company> login(const AccountFile::Login& login);
    // The key of the first company whose login matches; none when no row matches.
    std::optional<QString> checkKeyno(const AccountFile::Login& login);

    // What the account dialog holds.
    struct Form {
        QString email;
        QString password;
        QString murvelinEmail;
        QString murvelinPassword;
        QString name;
        QString street;
        QString postcode;
        QString city;
        QString telephone;
    };
    struct Refusal {
        QString message;
        int field; // the Tag of the field that gets the focus, 1 to 9
    };
    // The checks before saving, in their order. The e-mail address is the
    // login and must belong to one company only, for a new account and for a
    // changed one alike; passwords are never compared with other companies'
    // (a refusal would tell a newcomer that some company uses it).
    // ownKeyno: the company being changed; empty for a new account.
    std::optional<Refusal> validate(const Form& form, const QString& ownKeyno);

    // Inserts the company and gives its new key; throws LoginTaken when
    // another company has its login e-mail by then (validate's check, made
    // again where it cannot be overtaken). When the COMMIT's reply is lost,
    // the company is looked for by its login on a new connection: found,
    // its key; not there, a DatabaseError that says nothing was done;
    // neither known, one that says the outcome is unknown (the login of the
    // account dialog then finds it when the user tries again). A reply lost
    // before the COMMIT leaves nothing stored, and says so.
    QString createAccount(const Form& form, const QString& contractorId);
    // Changes the login of an existing company; its other columns stay.
    // Throws LoginTaken as createAccount does.
    void updateLogin(const QString& contractorKeyno, const Form& form);
    // The stored login of a company, for the dialog to show.
    std::optional<AccountFile::Login> storedLogin(const QString& contractorKeyno);
    // Everything the dialog shows of a company; none when the key is unknown.
    std::optional<Form> storedForm(const QString& contractorKeyno);
    // Changes a company's login and its details; its id and key stay.
    // Throws LoginTaken as createAccount does.
    void updateAccount(const QString& contractorKeyno, const Form& form);

private:
    // Runs `write`, which stores the login e-mail and commits, in a
    // transaction that holds the lock of the e-mail; throws LoginTaken,
    // writing nothing, when another company has it by then.
    void storeLogin(const QString& email, const QString& ownKeyno,
                    const std::function<void(platform::Transaction&)>& write);
    bool emailTakenByAnother(const QString& email, const QString& ownKeyno);

    platform::Database& db_;
};

} // namespace core
