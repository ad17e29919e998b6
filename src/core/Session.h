#pragma once

#include <QString>
#include <optional>

namespace core {

// The values of the running program that every window reads: who is logged
// in and which project is open. Owned by the main window and handed to the
// windows that need it; everything starts empty.
struct Session {
    // The logged-in company: its text id (stored in the company column of its
    // rows elsewhere) and its key (which keys its projects). Empty when the
    // account in account.dat matched no company.
    QString login_contractor_id;
    QString login_contractor_keyno;
    // The key found by the account check at the first activation; the
    // download links of request mails carry it.
    QString check_contractor_keyno;
    // The company's login for the subcontractor address book.
    QString login_murvelin_email;
    QString login_murvelin_password;

    // The open project; empty when none is open.
    QString open_project_keyno;
    QString open_begrotingsfile;
    // The version of the project row this user opened or last saved; a save
    // of a row that another user saved since is refused.
    QString open_project_version;
    // The version that this user's last save would have made when its
    // outcome stayed unknown: the server may have stored it, and then the
    // row is this user's own, not another's.
    std::optional<QString> open_project_unconfirmed_version;

    // A mail started by the main window has finished.
    bool mail_klaar = false;
    // The user was told that netnummers.dat cannot be read: once a run is
    // enough, not at every address form.
    bool area_codes_missing_told = false;

    bool loggedIn() const { return !login_contractor_id.isEmpty(); }
    bool projectOpen() const { return !open_project_keyno.isEmpty(); }
};

} // namespace core
