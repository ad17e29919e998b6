#pragma once

#include <QDialog>

class QLineEdit;
class QAction;

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

class ContactList;

// Adds a contact person to a record window's list (staf_rij -1) or changes
// one (staf_rij its row). "Invoeren" gives 1 when the list took the person,
// "Sluiten" 2.
class Tf_murvelin_staf : public QDialog {
    Q_OBJECT
public:
    Tf_murvelin_staf(ContactList& contacts, widgets::MainWindowServices& services,
                     QWidget* parent = nullptr);

    int staf_rij = -1;
    QLineEdit* Edit1 = nullptr; // naam
    QLineEdit* Edit2 = nullptr; // functie
    QLineEdit* Edit3 = nullptr; // telefoon
    QLineEdit* Edit4 = nullptr; // e-mail adres
    QAction* menubutton_opslaan = nullptr;
    QAction* menubutton_sluiten = nullptr;

    void menubutton_opslaanClick();
    void menubutton_sluitenClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ContactList& contacts_;
    widgets::MainWindowServices& services_;
};

} // namespace addressbook
