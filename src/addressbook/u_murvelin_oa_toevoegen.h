#pragma once

#include "addressbook/ContactList.h"
#include "addressbook/NewSubcontractor.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QAction;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QThread;

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

class CompanyDataPanel;
class ContactsGroup;

// The window in which a company adds a subcontractor to the shared address
// book. The save checks the fields and refuses a duplicate of name and
// place, looks up the coordinates of the location postcode (the save command
// waits, disabled, meanwhile; the window stays usable) and stores the record
// with all its rows at once. Result 1: stored, new_subcontractor_id holds its
// id; 2: closed, nothing stored. Every way out but storing asks first when
// the user typed or changed something beyond what the caller filled in.
class Tf_murvelin_oa_toevoegen : public QDialog {
    Q_OBJECT
public:
    explicit Tf_murvelin_oa_toevoegen(widgets::MainWindowServices& services,
                                      QWidget* parent = nullptr);
    ~Tf_murvelin_oa_toevoegen() override;

    CompanyDataPanel* panel = nullptr;
    QSpinBox* SpinEdit6 = nullptr;
    QLineEdit* Edit3 = nullptr; // shown: no rating
    QPushButton* beoordeling_leegmaken_button = nullptr;
    ContactsGroup* contacts = nullptr;
    QAction* menubutton_opslaan = nullptr;
    QAction* menubutton_sluiten = nullptr;
    // The day a first rating is dated; today unless a test sets it.
    QDate today = QDate::currentDate();
    // How long the coordinate lookup may take: long enough for a slow site,
    // short enough that the user is not kept waiting for one that is down.
    int lookupTimeoutMs = 10000;
    // The id of the stored subcontractor, for the caller.
    QString new_subcontractor_id;

    // Reads the place and activity tables (also on the first show).
    void FormCreate();
    // Checks, then starts the lookup; the record is stored when it ends.
    void menubutton_opslaanClick();
    void menubutton_sluitenClick();
    void beoordeling_leegmaken_buttonClick();
    // Whether a lookup is running.
    bool lookingUp() const { return lookup_ != nullptr; }

    ContactList& contactList() { return contacts_; }
    // Whether the fields, activities, judgements or contact persons differ
    // from what the window showed when it opened.
    bool hasUnsavedWork() const;
    // Every way out but storing asks first (see above).
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The judgements as the fields now hold them.
    Judgements shownJudgements() const;
    // The coordinates of the location's place in the place table; nothing
    // for a foreign address or a place without them.
    std::optional<GeoCoordinates> placeCoordinates() const;
    void store(std::optional<GeoCoordinates> coordinates);

    widgets::MainWindowServices& services_;
    ContactList contacts_;
    NewSubcontractor pending_;
    QThread* lookup_ = nullptr;
    bool created_ = false;
    // What the window showed when it opened.
    CompanyData shown_;
    QStringList shownCodes_;
    Judgements shownNotes_;
    std::vector<Contact> shownContacts_;
};

} // namespace addressbook
