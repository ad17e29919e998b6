#pragma once

#include "app/AccountStore.h"

#include <QDialog>

class QAction;
class QLineEdit;

namespace platform {
class Database;
}

namespace app {

class Configuration;
class ImageList;
struct Session;

// "account Vorplando": makes the company's account, or changes the login and
// details of the account this installation works under, and writes the
// login into account.dat. Result 1 after a save, 2 after closing.
class Tf_account : public QDialog {
    Q_OBJECT
public:
    Tf_account(Session& session, platform::Database& db, const Configuration& config,
               const ImageList& images, QWidget* parent = nullptr);

    // In the order of their Tags (1 to 9).
    QLineEdit* Edit1; // Vorplando e-mail address (the login)
    QLineEdit* Edit2; // Vorplando password
    QLineEdit* Edit3; // address book e-mail address
    QLineEdit* Edit4; // address book password
    QLineEdit* Edit5; // company name
    QLineEdit* Edit6; // street
    QLineEdit* Edit7; // postcode
    QLineEdit* Edit8; // place
    QLineEdit* Edit9; // telephone

    QAction* menubutton_opslaan;
    QAction* menubutton_scherm_sluiten;

    void Opslaan1Click();

private:
    AccountStore::Form form() const;
    QLineEdit* field(int tag) const;

    Session& session_;
    platform::Database& db_;
    const Configuration& config_;
};

} // namespace app
