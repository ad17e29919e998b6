/*
 * Edits the local settings, the mail server and the database connection in a dialog with three
 * tabs. The constructor builds the tabs, connects the commands and then calls load, which fills
 * the fields and keeps the starting values of the menu height and the connection. Saving checks
 * the mail port first, then hands on the local and mail settings in full, but of the connection
 * only what differs from its starting values. Changes in menu height or connection are announced
 * as taking effect after a restart. Closing goes through done, which compares the fields with
 * their state when the window opened.
 */
#include "app/u_instellingen.h"

#include "widgets/WindowCommands.h"

#include "core/Configuration.h"
#include "core/SettingsFile.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "widgets/FieldNavigation.h"
#include "widgets/ImageList.h"
#include "widgets/MenuHeight.h"
#include "widgets/UnsavedWork.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace app {

namespace {

// Saving hands on the position in these lists, not the text, so a new entry belongs at the end:
// put in front, it would change what a stored number selects.
const QStringList kSslMethods = {QStringLiteral("sslvSSLv2"),   QStringLiteral("sslvSSLv23"),
                                 QStringLiteral("sslvSSLv3"),   QStringLiteral("sslvTLSv1"),
                                 QStringLiteral("sslvTLSv1_1"), QStringLiteral("sslvTLSv1_2")};
const QStringList kTlsModes = {QStringLiteral("utNoTLSSupport"), QStringLiteral("utUseImplicitTLS"),
                               QStringLiteral("utUseRequireTLS"),
                               QStringLiteral("utUseExplicitTLS")};
const QStringList kAuthTypes = {QStringLiteral("satNone"), QStringLiteral("satDefault"),
                                QStringLiteral("satSASL")};

// The dialog's own defaults for a list whose stored position is not one of
// its entries.
constexpr int kDefaultSslMethod = 3;
// Counted from 0: this is "utUseRequireTLS", and the 1 below is "satDefault".
constexpr int kDefaultUseTls = 2;
constexpr int kDefaultAuthType = 1;

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(260);
    return edit;
}

QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(minimum, maximum);
    return spin;
}

QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    return combo;
}

// Selects a stored position if the list has it, otherwise the fallback. With the three entries of
// kAuthTypes, 2 is taken as it is, while 3 or -1 gives the fallback.
void selectPosition(QComboBox* combo, int position, int fallback) {
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : fallback);
}

} // namespace

QString Tf_instellingen::menuHeightNotice() {
    return QStringLiteral(
        "U dient Vorplando te herstarten voordat de wijziging in de menuhoogte effect heeft");
}

QString Tf_instellingen::databaseNotice() {
    return QStringLiteral(
        "U dient Vorplando te herstarten voordat de gewijzigde databaseverbinding effect heeft");
}

QString Tf_instellingen::portRefusal() {
    return QStringLiteral("het poortnummer van de SMTP server moet tussen 1 en 65535 liggen");
}

// The height counts only when the standard height is off now. Going from 20 to 24 with the
// standard on gives false; switching the standard off gives true even if the number stays 20.
bool Tf_instellingen::menuHeightChanged(bool wasStandard, int wasHeight, bool isStandard,
                                        int isHeight) {
    return wasStandard != isStandard || (!isStandard && wasHeight != isHeight);
}

// The spin box on the mail tab accepts 0 and numbers up to 100000, so this check is what keeps a
// port outside the TCP range from being saved.
bool Tf_instellingen::isValidSmtpPort(int port) {
    return port >= 1 && port <= 65535;
}

Tf_instellingen::Tf_instellingen(const core::Configuration& config,
                                 const widgets::ImageList& images, QWidget* parent)
    : QDialog(parent), config_(config) {
    setObjectName(QStringLiteral("f_instellingen"));
    setWindowTitle(QStringLiteral("instellingen"));

    // The build functions create the widgets that the rest of the constructor uses, so they come
    // first. The order of the tabs matters too: after a refused port, saving opens index 1, the
    // mail tab.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildGeneralTab(), QStringLiteral("algemeen"));
    PageControl1->addTab(buildMailTab(), QStringLiteral("e-mail instellingen"));
    PageControl1->addTab(buildDatabaseTab(), QStringLiteral("database"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    new widgets::FieldNavigation({Edit1, Edit2, Edit3, Edit4}, this);
    for (QLineEdit* edit : {Edit5, edUserName, edPassword, edSMTPServer, edDatabaseHost,
                            edDatabaseName, edDatabaseUser, edDatabasePassword})
        widgets::FieldNavigation::highlightOnFocus(edit);

    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Opslaan"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("opslaan"), images.icon(2),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"), images.icon(16), [this] {
              done(platform::Dialogs::ResultCancel);
          }}});
    menubutton_opslaan = bar.buttons[0];
    menubutton_scherm_sluiten = bar.buttons[1];
    // Connected before load, so the spin box follows the radio button from the first value on.
    // RadioButton2 needs no connection, because the two exclude each other and switching one
    // toggles the other.
    connect(RadioButton1, &QRadioButton::toggled, this,
            [this](bool standard) { SpinEdit1->setEnabled(!standard); });

    load();
    widgets::applyMenuItemHeight(bar.menuBar, config_.settingsFile());
}

// The page is made without a parent; the tab widget becomes its owner when the page is added. The
// same holds for the other two build functions.
QWidget* Tf_instellingen::buildGeneralTab() {
    auto* page = new QWidget;
    auto* user = new QGroupBox(QStringLiteral("gebruiker gegevens"), page);
    Edit5 = lineEdit(user, "Edit5");
    Edit1 = lineEdit(user, "Edit1");
    Edit2 = lineEdit(user, "Edit2");
    Edit3 = lineEdit(user, "Edit3");
    Edit4 = lineEdit(user, "Edit4");
    auto* userForm = new QFormLayout(user);
    userForm->addRow(QStringLiteral("bedrijfsnaam"), Edit5);
    userForm->addRow(QStringLiteral("gebruiker"), Edit1);
    userForm->addRow(QStringLiteral("paraaf"), Edit2);
    userForm->addRow(QStringLiteral("telefoonnummer"), Edit3);
    userForm->addRow(QStringLiteral("e-mail adres"), Edit4);

    auto* heights = new QGroupBox(QStringLiteral("instelling menu hoogtes"), page);
    // Radio buttons with the same parent exclude each other, so both must stay in this box.
    RadioButton1 = new QRadioButton(QStringLiteral("standaardhoogte"), heights);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("gewenste hoogte"), heights);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // A stored height outside this range is pulled into it: 50 shows as 40.
    SpinEdit1 = spinBox(heights, "SpinEdit1", 15, 40);
    auto* heightLayout = new QVBoxLayout(heights);
    heightLayout->addWidget(RadioButton1);
    heightLayout->addWidget(RadioButton2);
    heightLayout->addWidget(SpinEdit1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(user);
    layout->addWidget(heights);
    return page;
}

QWidget* Tf_instellingen::buildMailTab() {
    auto* page = new QWidget;
    edUserName = lineEdit(page, "edUserName");
    edPassword = lineEdit(page, "edPassword");
    edPassword->setEchoMode(QLineEdit::Password);
    edSMTPServer = lineEdit(page, "edSMTPServer");
    // Wide enough to take a wrong number, which saving then refuses.
    edSMTPServerPort = spinBox(page, "edSMTPServerPort", 0, 100000);
    chbSMTPServerSSL = new QCheckBox(QStringLiteral("Use SSL"), page);
    chbSMTPServerSSL->setObjectName(QStringLiteral("chbSMTPServerSSL"));
    cbSMTPServerSSLMethod = comboBox(page, "cbSMTPServerSSLMethod", kSslMethods);
    cbSMTPServerUseTLS = comboBox(page, "cbSMTPServerUseTLS", kTlsModes);
    cbSMTPServerAuthType = comboBox(page, "cbSMTPServerAuthType", kAuthTypes);
    edMaxAttemptCount = spinBox(page, "edMaxAttemptCount", 1, 10);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("gebruikersnaam"), edUserName);
    form->addRow(QStringLiteral("wahtwoord"), edPassword);
    form->addRow(QStringLiteral("SMTP Server"), edSMTPServer);
    form->addRow(QStringLiteral("Port"), edSMTPServerPort);
    form->addRow(QString(), chbSMTPServerSSL);
    form->addRow(QStringLiteral("Method:"), cbSMTPServerSSLMethod);
    form->addRow(QStringLiteral("Use TLS:"), cbSMTPServerUseTLS);
    form->addRow(QStringLiteral("Auth Type:"), cbSMTPServerAuthType);
    form->addRow(QStringLiteral("Max Attempt Count"), edMaxAttemptCount);
    return page;
}

QWidget* Tf_instellingen::buildDatabaseTab() {
    auto* page = new QWidget;
    edDatabaseHost = lineEdit(page, "edDatabaseHost");
    edDatabasePort = spinBox(page, "edDatabasePort", 1, 65535);
    edDatabaseName = lineEdit(page, "edDatabaseName");
    edDatabaseUser = lineEdit(page, "edDatabaseUser");
    edDatabasePassword = lineEdit(page, "edDatabasePassword");
    edDatabasePassword->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("server"), edDatabaseHost);
    form->addRow(QStringLiteral("poort"), edDatabasePort);
    form->addRow(QStringLiteral("database"), edDatabaseName);
    form->addRow(QStringLiteral("gebruikersnaam"), edDatabaseUser);
    form->addRow(QStringLiteral("wachtwoord"), edDatabasePassword);
    return page;
}

// Fills the fields from the settings file and from the connection in use. The constructor calls
// it, so the loaded values are in place before the window records its fields as opened.
void Tf_instellingen::load() {
    const core::SettingsFile settings(config_.settingsFile());
    const core::LocalSettings local = settings.local();
    Edit5->setText(local.bedrijfsnaam);
    Edit1->setText(local.gebruiker);
    Edit2->setText(local.paraaf);
    Edit3->setText(local.telefoonnummer);
    Edit4->setText(local.emailadres);
    RadioButton1->setChecked(local.standaard);
    RadioButton2->setChecked(!local.standaard);
    SpinEdit1->setValue(local.menuhoogte_getal);
    // Set here too, because toggled is sent only on a change: a new radio button is off, so
    // setChecked(false) sends nothing.
    SpinEdit1->setEnabled(!local.standaard);
    // Read back from the widgets and not from local, so that a height which the spin box limited
    // does not look like a change: with 50 stored, both the old and the new value are 40.
    wasStandard_ = RadioButton1->isChecked();
    wasHeight_ = SpinEdit1->value();

    const core::SmtpSettings smtp = settings.smtp(core::SettingsFile::SmtpDefaults::Dialog);
    edUserName->setText(smtp.userName);
    edPassword->setText(smtp.password);
    edSMTPServer->setText(smtp.server);
    // No port set yet (0, which no server takes): the submission port is
    // proposed, so that the dialog can be saved before mail is set up.
    constexpr int kSubmissionPort = 587;
    edSMTPServerPort->setValue(smtp.port == 0 ? kSubmissionPort : smtp.port);
    chbSMTPServerSSL->setChecked(smtp.useSsl);
    selectPosition(cbSMTPServerSSLMethod, smtp.sslMethod, kDefaultSslMethod);
    selectPosition(cbSMTPServerUseTLS, smtp.useTls, kDefaultUseTls);
    selectPosition(cbSMTPServerAuthType, smtp.authType, kDefaultAuthType);
    edMaxAttemptCount->setValue(smtp.maxAttemptCount);

    // What the program connects with now; a value that the environment sets
    // cannot be changed here.
    database_ = config_.database();
    edDatabaseHost->setText(database_.host);
    edDatabasePort->setValue(database_.port);
    edDatabaseName->setText(database_.name);
    edDatabaseUser->setText(database_.user);
    edDatabasePassword->setText(database_.password);
    const std::pair<QWidget*, const char*> fromEnvironment[] = {
        {edDatabaseHost, "VORPLANDO_DB_HOST"},
        {edDatabasePort, "VORPLANDO_DB_PORT"},
        {edDatabaseName, "VORPLANDO_DB_NAME"},
        {edDatabaseUser, "VORPLANDO_DB_USER"},
        {edDatabasePassword, "VORPLANDO_DB_PASSWORD"}};
    for (const auto& [field, envName] : fromEnvironment) {
        // Disabling has a second effect: saveDatabase passes over disabled fields, so a value from
        // the environment is not copied into the settings file.
        if (config_.setByEnvironment(envName)) {
            field->setEnabled(false);
            field->setToolTip(QStringLiteral("ingesteld met %1").arg(QString::fromLatin1(envName)));
        }
    }
}

void Tf_instellingen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // On false the tab and the focus stay where the user left them. A mail port that load proposed
    // is already in its field at the first showing, so it does not count as typed.
    if (!opened_.rememberWhenOpened(*this, *event))
        return;
    PageControl1->setCurrentIndex(0);
    Edit5->setFocus();
}

void Tf_instellingen::menubutton_opslaanClick() {
    // The check comes before anything is written, so a refusal leaves the file as it was. 70000
    // fits the spin box but is refused here, and the window stays open because done is not
    // reached.
    if (!isValidSmtpPort(edSMTPServerPort->value())) {
        platform::Dialogs::info(portRefusal());
        // The page is brought forward first, so that the field is visible when it gets the focus.
        PageControl1->setCurrentIndex(1);
        edSMTPServerPort->setFocus();
        return;
    }
    if (menuHeightChanged(wasStandard_, wasHeight_, RadioButton1->isChecked(), SpinEdit1->value()))
        platform::Dialogs::info(menuHeightNotice());

    core::SettingsFile settings(config_.settingsFile());
    core::LocalSettings local;
    local.bedrijfsnaam = Edit5->text();
    local.gebruiker = Edit1->text();
    local.paraaf = Edit2->text();
    local.telefoonnummer = Edit3->text();
    local.emailadres = Edit4->text();
    // Both radio states are handed on, though load reads only standaard and derives the other from
    // it.
    local.standaard = RadioButton1->isChecked();
    local.gewenst = RadioButton2->isChecked();
    // Kept even when the standard height is on, so the number is still there when the user
    // switches back.
    local.menuhoogte_getal = SpinEdit1->value();
    settings.writeLocal(local);

    core::SmtpSettings smtp;
    smtp.userName = edUserName->text();
    smtp.password = edPassword->text();
    smtp.server = edSMTPServer->text();
    smtp.port = edSMTPServerPort->value();
    smtp.useSsl = chbSMTPServerSSL->isChecked();
    // These are positions in the lists at the top; load has seen to it that each one is an
    // existing entry.
    smtp.sslMethod = cbSMTPServerSSLMethod->currentIndex();
    smtp.useTls = cbSMTPServerUseTLS->currentIndex();
    smtp.authType = cbSMTPServerAuthType->currentIndex();
    smtp.maxAttemptCount = edMaxAttemptCount->value();
    settings.writeSmtp(smtp);

    saveDatabase();
    done(platform::Dialogs::ResultOk);
}

// Collects the fields that differ from the connection in use and writes only those. With the host
// changed from "db1" to " db2 ", the blanks go and the single pair "host", "db2" is written.
// Values left as they were are not passed on, and without a changed value there is neither a write
// nor a message.
void Tf_instellingen::saveDatabase() {
    QList<QPair<QString, QString>> changed;
    const auto keep = [&](QWidget* field, const char* key, const QString& now, const QString& was) {
        if (field->isEnabled() && now != was)
            changed.append({QString::fromLatin1(key), now});
    };
    keep(edDatabaseHost, "host", edDatabaseHost->text().trimmed(), database_.host);
    keep(edDatabasePort, "port", QString::number(edDatabasePort->value()),
         QString::number(database_.port));
    keep(edDatabaseName, "name", edDatabaseName->text().trimmed(), database_.name);
    keep(edDatabaseUser, "user", edDatabaseUser->text().trimmed(), database_.user);
    // Not trimmed, unlike the other text fields, because blanks can belong to a password.
    keep(edDatabasePassword, "password", edDatabasePassword->text(), database_.password);
    // A password keeps the blanks it was typed with: written quoted, as the
    // SMTP password is, and read back through the same routine.
    for (auto& [key, value] : changed)
        if (key == QStringLiteral("password"))
            value = platform::IniFile::quoted(value);
    if (changed.isEmpty())
        return;
    platform::IniFile(config_.settingsFile(), platform::IniFile::Access::OwnerOnly)
        .writeStrings(QStringLiteral("database"), changed);
    platform::Dialogs::info(databaseNotice());
}

// Escape and the window's close button arrive here too, through QDialog's reject. The callback
// saves by the same method as the button, so its port check also applies to a save made while
// closing.
void Tf_instellingen::done(int result) {
    // "Opslaan" closes with 1 once it stored; Ja does the same, and a refused
    // field keeps the window open.
    if (widgets::mayCloseWith(result, opened_.changedIn(*this),
                              [this] { menubutton_opslaanClick(); }))
        QDialog::done(result);
}

} // namespace app
