#pragma once

#include "addressbook/search/SearchCallers.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace widgets {
class MainWindowServices;
}

namespace requests {

// "internet download simuleren": a portal download of a placed work package
// made by hand, so that the path of portal quotes can be shown without the
// portal. The row always goes to the open project, whatever the project
// field shows.
class Tf_temp : public QDialog {
    Q_OBJECT
public:
    // `upload` runs the upload of the attachments (and saves the project);
    // false when nothing was sent. `search` opens the address-book search in
    // its simulation mode with the receiver it is given.
    using Search = std::function<void(addressbook::SearchCallers)>;
    Tf_temp(widgets::MainWindowServices& main, std::function<bool()> upload, Search search,
            QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;  // project_keyno
    QLineEdit* Edit2 = nullptr;  // act_id
    QLineEdit* Edit3 = nullptr;  // stabukode
    QLineEdit* Edit4 = nullptr;  // naam onderaannemer
    QLineEdit* Edit5 = nullptr;  // straat
    QLineEdit* Edit6 = nullptr;  // postcode
    QLineEdit* Edit7 = nullptr;  // plaats
    QLineEdit* Edit8 = nullptr;  // naam contactpersoon
    QLineEdit* Edit9 = nullptr;  // telefoon contactpersoon
    QLineEdit* Edit10 = nullptr; // email contactpersoon
    QLineEdit* Edit11 = nullptr; // onderaannemer
    QComboBox* ComboBox2 = nullptr;
    QStringList ListBox1; // codes, in the order of ComboBox2
    QStringList ListBox2; // work-package numbers
    QToolButton* zoek_onderaannemer_button = nullptr;
    QAction* simulatie_invoeren_menubutton = nullptr;
    QAction* menubutton_scherm_sluiten = nullptr;

    // "download simuleren": closes with 1 once the row is inserted.
    void simulatie_invoerenClick();
    // "zoek onderaannemer": the subcontractor chosen in the search fills the
    // fields, which stay open to typing.
    void zoek_onderaannemer_buttonClick();

private:
    widgets::MainWindowServices& main_;
    std::function<bool()> upload_;
    Search search_;
};

} // namespace requests
