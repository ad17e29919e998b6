#pragma once

#include "core/AccountFile.h"
#include "platform/Database.h"

#include <QString>
#include <optional>

namespace core {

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

    // Inserts the company and gives its new key. When the server's reply is
    // lost, the company is looked for by its login on a new connection:
    // found, its key; not there, a DatabaseError that says nothing was done;
    // neither known, one that says the outcome is unknown (the login of the
    // account dialog then finds it when the user tries again).
    QString createAccount(const Form& form, const QString& contractorId);
    // Changes the login of an existing company; its other columns stay.
    void updateLogin(const QString& contractorKeyno, const Form& form);
    // The stored login of a company, for the dialog to show.
    std::optional<AccountFile::Login> storedLogin(const QString& contractorKeyno);
    // Everything the dialog shows of a company; none when the key is unknown.
    std::optional<Form> storedForm(const QString& contractorKeyno);
    // Changes a company's login and its details; its id and key stay.
    void updateAccount(const QString& contractorKeyno, const Form& form);

private:
    bool emailTakenByAnother(const QString& email, const QString& ownKeyno);

    platform::Database& db_;
};

} // namespace core
