#pragma once

#include "platform/StringGrid.h"

#include <QGroupBox>
#include <functional>

class QPushButton;

namespace platform {
class StringGridView;
}

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

class ContactList;

// The "contacten" group of a record window: the persons in grid8 (main
// contact radio, name, function, telephone, e-mail, memo button; hidden:
// person id, origin, memo, main flag) with "toevoegen", "wijzigen" and
// "verwijderen". It edits the window's ContactList; nothing is stored here.
class ContactsGroup : public QGroupBox {
    Q_OBJECT
public:
    // companyName gives the record's name for the refusal of changing the
    // subcontractor's own persons.
    ContactsGroup(ContactList& contacts, std::function<QString()> companyName,
                  widgets::MainWindowServices& services, QWidget* parent = nullptr);

    platform::StringGrid grid8;
    platform::StringGridView* grid8View = nullptr;
    QPushButton* toevoegen_button = nullptr;
    QPushButton* wijzigen_button = nullptr;
    QPushButton* verwijderen_button = nullptr;

    // Runs before a person is added, changed or removed; empty by default.
    std::function<void()> beforeChange;

    // Shows the list again after it changed.
    void showContacts();
    void toevoegen_buttonClick();
    void wijzigen_buttonClick();
    void verwijderen_buttonClick();
    void grid8RadioClick(int row);
    void grid8ButtonClick(int row);

private:
    ContactList& contacts_;
    std::function<QString()> companyName_;
    widgets::MainWindowServices& services_;
};

} // namespace addressbook
