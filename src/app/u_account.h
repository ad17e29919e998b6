#pragma once

#include "core/AccountStore.h"
#include "widgets/UnsavedWork.h"

#include <QDialog>

class QAction;
class QLineEdit;

namespace platform {
class Database;
}

namespace core {
class Configuration;
struct Session;
} // namespace core

namespace widgets {
class ImageList;
} // namespace widgets

namespace app {

// "account Vorplando": makes the company's account, or changes the login and
// details of the account this installation works under, and writes the
// login into account.dat. Result 1 after a save, 2 after closing.
class Tf_account : public QDialog {
    Q_OBJECT
public:
    Tf_account(core::Session& session, platform::Database& db, const core::Configuration& config,
               const widgets::ImageList& images, QWidget* parent = nullptr);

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
    // Every way out but "Opslaan" asks before typed details go.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::AccountStore::Form form() const;
    QLineEdit* field(int tag) const;

    core::Session& session_;
    platform::Database& db_;
    const core::Configuration& config_;
    widgets::FieldsAsOpened opened_;
};

} // namespace app
