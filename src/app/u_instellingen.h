#pragma once

#include "platform/Database.h"
#include "widgets/UnsavedWork.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace core {
class Configuration;
} // namespace core

namespace widgets {
class ImageList;
} // namespace widgets

namespace app {

// "instellingen": the user's and the company's details, the menu item
// height, the SMTP account of every mail and the database connection, kept
// in instellingen.dat. Result 1 after saving, 2 after closing.
class Tf_instellingen : public QDialog {
    Q_OBJECT
public:
    Tf_instellingen(const core::Configuration& config, const widgets::ImageList& images,
                    QWidget* parent = nullptr);

    static QString menuHeightNotice();
    static QString databaseNotice();
    static QString portRefusal();
    // Whether the menu height the user leaves differs from the one found.
    static bool menuHeightChanged(bool wasStandard, int wasHeight, bool isStandard, int isHeight);
    // An SMTP port lies in 1 to 65535, also while no server is given yet.
    static bool isValidSmtpPort(int port);

    QTabWidget* PageControl1;
    // algemeen
    QLineEdit* Edit5;           // bedrijfsnaam
    QLineEdit* Edit1;           // gebruiker
    QLineEdit* Edit2;           // paraaf
    QLineEdit* Edit3;           // telefoonnummer
    QLineEdit* Edit4;           // e-mail adres
    QRadioButton* RadioButton1; // standard height
    QRadioButton* RadioButton2; // chosen height
    QSpinBox* SpinEdit1;
    // e-mail instellingen
    QLineEdit* edUserName;
    QLineEdit* edPassword;
    QLineEdit* edSMTPServer;
    QSpinBox* edSMTPServerPort;
    QCheckBox* chbSMTPServerSSL;
    QComboBox* cbSMTPServerSSLMethod;
    QComboBox* cbSMTPServerUseTLS;
    QComboBox* cbSMTPServerAuthType;
    QSpinBox* edMaxAttemptCount;
    // database
    QLineEdit* edDatabaseHost;
    QSpinBox* edDatabasePort;
    QLineEdit* edDatabaseName;
    QLineEdit* edDatabaseUser;
    QLineEdit* edDatabasePassword;

    QAction* menubutton_opslaan;
    QAction* menubutton_scherm_sluiten;

    void menubutton_opslaanClick();

    // Every way out but "Opslaan" asks before changed settings go: typed,
    // ticked, chosen or stepped.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGeneralTab();
    QWidget* buildMailTab();
    QWidget* buildDatabaseTab();
    void load();
    void saveDatabase();

    const core::Configuration& config_;
    bool wasStandard_ = true;
    int wasHeight_ = 22;
    platform::DatabaseSettings database_;
    widgets::FieldsAsOpened opened_;
};

} // namespace app
