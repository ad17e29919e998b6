/*
 * Lets a company sign in, register or change its details through one form. The constructor fills
 * the nine fields from the database when the session has a company; showEvent then records them,
 * so that done can tell whether something was typed. Saving reads the fields once and takes one of
 * three paths: join an existing account, create one, or update the current one. Each path brings
 * the shared session up to date and writes the login to the account file before it closes the
 * dialog.
 */
#include "app/u_account.h"

#include "widgets/WindowCommands.h"

#include "core/AccountFile.h"
#include "core/Configuration.h"
#include "core/Session.h"
#include "platform/Dialogs.h"
#include "platform/RandomIds.h"
#include "widgets/FieldNavigation.h"
#include "widgets/ImageList.h"
#include "widgets/MenuHeight.h"
#include "widgets/UnsavedWork.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace app {

namespace {

constexpr int kContractorIdLength = 10;

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(260);
    return edit;
}

} // namespace

Tf_account::Tf_account(core::Session& session, platform::Database& db,
                       const core::Configuration& config, const widgets::ImageList& images,
                       QWidget* parent)
    : QDialog(parent), session_(session), db_(db), config_(config) {
    setObjectName(QStringLiteral("f_account"));
    setWindowTitle(QStringLiteral("account Vorplando"));

    auto* vorplando = new QGroupBox(QStringLiteral("account gegevens voor Vorplando"), this);
    Edit1 = lineEdit(vorplando, "Edit1");
    Edit2 = lineEdit(vorplando, "Edit2");
    Edit2->setEchoMode(QLineEdit::Password);
    auto* vorplandoForm = new QFormLayout(vorplando);
    vorplandoForm->addRow(QStringLiteral("e-mail adres"), Edit1);
    vorplandoForm->addRow(QStringLiteral("wachtwoord"), Edit2);

    auto* murvelin = new QGroupBox(QStringLiteral("account gegevens voor Murvelin"), this);
    Edit3 = lineEdit(murvelin, "Edit3");
    Edit4 = lineEdit(murvelin, "Edit4");
    Edit4->setEchoMode(QLineEdit::Password);
    auto* murvelinForm = new QFormLayout(murvelin);
    murvelinForm->addRow(QStringLiteral("e-mail adres"), Edit3);
    murvelinForm->addRow(QStringLiteral("wachtwoord"), Edit4);

    auto* company = new QGroupBox(QStringLiteral("bedrijfsgegevens"), this);
    Edit5 = lineEdit(company, "Edit5");
    Edit6 = lineEdit(company, "Edit6");
    Edit7 = lineEdit(company, "Edit7");
    Edit8 = lineEdit(company, "Edit8");
    Edit9 = lineEdit(company, "Edit9");
    auto* companyForm = new QFormLayout(company);
    companyForm->addRow(QStringLiteral("naam"), Edit5);
    companyForm->addRow(QStringLiteral("straat"), Edit6);
    companyForm->addRow(QStringLiteral("postcode"), Edit7);
    companyForm->addRow(QStringLiteral("plaats"), Edit8);
    companyForm->addRow(QStringLiteral("telefoon"), Edit9);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vorplando);
    layout->addWidget(murvelin);
    layout->addWidget(company);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    new widgets::FieldNavigation({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9},
                                 this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Opslaan"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("opslaan"), images.icon(2),
          [this] {
              Opslaan1Click();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"), images.icon(16), [this] {
              done(platform::Dialogs::ResultCancel);
          }}});
    // The indexes follow the order of the command list above; a command put in between would shift
    // them.
    menubutton_opslaan = bar.buttons[0];
    menubutton_scherm_sluiten = bar.buttons[1];

    // A company that is logged in sees what it stored, so that saving keeps
    // its details.
    if (session_.loggedIn()) {
        // Without a stored form the fields stay empty, as they do when no company is logged in.
        if (const auto stored =
                core::AccountStore(db_).storedForm(session_.login_contractor_keyno)) {
            Edit1->setText(stored->email);
            Edit2->setText(stored->password);
            Edit3->setText(stored->murvelinEmail);
            Edit4->setText(stored->murvelinPassword);
            Edit5->setText(stored->name);
            Edit6->setText(stored->street);
            Edit7->setText(stored->postcode);
            Edit8->setText(stored->city);
            Edit9->setText(stored->telephone);
        }
    }
    widgets::applyMenuItemHeight(bar.menuBar, config_.settingsFile());
}

// Turns the field number of a refusal into its edit, counting from 1: 3 gives Edit3. Numbers
// outside the range are bound to it, so 0 gives Edit1 and 12 gives Edit9, and the array is not
// read past its ends.
QLineEdit* Tf_account::field(int tag) const {
    const QLineEdit* const fields[] = {Edit1, Edit2, Edit3, Edit4, Edit5,
                                       Edit6, Edit7, Edit8, Edit9};
    // The cast removes a const that only the local array adds; the members point to changeable
    // edits.
    return const_cast<QLineEdit*>(fields[qBound(1, tag, 9) - 1]);
}

core::AccountStore::Form Tf_account::form() const {
    core::AccountStore::Form f;
    f.email = Edit1->text();
    f.password = Edit2->text();
    f.murvelinEmail = Edit3->text();
    f.murvelinPassword = Edit4->text();
    f.name = Edit5->text();
    f.street = Edit6->text();
    f.postcode = Edit7->text();
    f.city = Edit8->text();
    f.telephone = Edit9->text();
    return f;
}

void Tf_account::Opslaan1Click() {
    // One copy serves the check, the storing and the session, so all three work with the same
    // values.
    const core::AccountStore::Form f = form();
    core::AccountStore store(db_);
    // The login of an account that exists already: this workstation joins
    // it instead of being told that the address is taken.
    if (session_.login_contractor_keyno.isEmpty() && !f.email.trimmed().isEmpty() &&
        !f.password.trimmed().isEmpty()) {
        // Tried before the validation, and only without a current company. If the login finds no
        // account, the code goes on to the validation and a new account. If it finds one, the
        // session takes over the stored account, and the company details typed in the form are not
        // written.
        if (const auto company = store.login({f.email, f.password})) {
            session_.login_contractor_keyno = company->contractor_keyno;
            session_.login_contractor_id = company->contractor_id;
            session_.check_contractor_keyno = company->contractor_keyno;
            session_.login_murvelin_email = company->murvelin_email;
            session_.login_murvelin_password = company->murvelin_password;
            core::AccountFile(config_.accountFile()).writeLogin({f.email, f.password});
            done(platform::Dialogs::ResultOk);
            return;
        }
    }
    // A refusal leaves the dialog open with the focus in the field concerned; nothing has been
    // stored at this point. The key is empty for a new company.
    if (const auto refusal = store.validate(f, session_.login_contractor_keyno)) {
        platform::Dialogs::info(refusal->message);
        field(refusal->field)->setFocus();
        return;
    }
    if (session_.login_contractor_keyno.isEmpty()) {
        const QString contractorId = platform::makeRandomKey(kContractorIdLength);
        // The session gets its keys only after this call, so an exception from it leaves the
        // session without a company.
        const QString keyno = store.createAccount(f, contractorId);
        // The new company works from now on, not only after the next start.
        session_.login_contractor_keyno = keyno;
        session_.login_contractor_id = contractorId;
        session_.check_contractor_keyno = keyno;
    } else {
        store.updateAccount(session_.login_contractor_keyno, f);
    }
    // Creating and updating both end here: the session and the account file get the values just
    // stored.
    session_.login_murvelin_email = f.murvelinEmail;
    session_.login_murvelin_password = f.murvelinPassword;
    core::AccountFile(config_.accountFile()).writeLogin({f.email, f.password});
    done(platform::Dialogs::ResultOk);
}

void Tf_account::showEvent(QShowEvent* event) {
    // The constructor has filled the fields by now, so loaded values belong to the starting state
    // and do not count as typed.
    QDialog::showEvent(event);
    opened_.rememberWhenOpened(*this, *event);
}

// Overridden because QDialog sends Escape and the window's close button here as well, through
// reject. If the save callback runs and succeeds, it calls done again with ResultOk from inside
// this call.
void Tf_account::done(int result) {
    // "Opslaan" closes with 1 once it stored; Ja does the same, and a refused
    // field keeps the window open.
    if (widgets::mayCloseWith(result, opened_.changedIn(*this), [this] { Opslaan1Click(); }))
        QDialog::done(result);
}

} // namespace app
