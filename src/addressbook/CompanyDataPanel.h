#pragma once

#include "addressbook/AddressRules.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QDropEvent;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace platform {
class Database;
}

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

struct CompanyData;

// The company data of a subcontractor as the record windows enter it: name,
// trust mark and activities, the location and postal address, telephone,
// e-mail and website, and the memo; with the entry aids and checks for Dutch
// addresses (the place list, the postcode, the telephone number with its
// area code) and the activity picker. One panel serves every window that
// edits a record.
class CompanyDataPanel : public QWidget {
    Q_OBJECT
public:
    explicit CompanyDataPanel(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    // Reads the place and activity tables and netnummers.dat (a missing file
    // leaves telephone numbers as typed). Throws platform::DatabaseError.
    void loadTables();
    // A missing or unreadable area-code file leaves telephone numbers as
    // typed; the user is told so once in a run.
    void tellMissingAreaCodes(const QString& programFolder);

    // "Bedrijf"
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QListWidget* ListBox11 = nullptr; // descriptions
    QListWidget* ListBox5 = nullptr;  // codes, hidden
    QPushButton* akt_toevoegen_tekstbutton = nullptr;
    QPushButton* akt_verwijderen_tekstbutton = nullptr;
    // "vestigingsadres"
    QLineEdit* Edit31 = nullptr;
    QLineEdit* Edit32 = nullptr;
    QLineEdit* Edit33 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QPushButton* adresgegevens_kopieren_button = nullptr;
    // "postadres"
    QLineEdit* Edit41 = nullptr;
    QLineEdit* Edit42 = nullptr;
    QLineEdit* Edit43 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QListWidget* ListBox3 = nullptr;
    // "communicatie"
    QLineEdit* Edit51 = nullptr;
    QLineEdit* Edit52 = nullptr;
    QLineEdit* Edit53 = nullptr;
    // "memo"
    QGroupBox* GroupBox7 = nullptr;
    QPlainTextEdit* Memo7 = nullptr;
    // "activiteiten invoeren"
    QWidget* Panel4 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QListWidget* ListBox4 = nullptr;
    QPushButton* panel4_invoeren_tekstbutton = nullptr;
    QPushButton* sluiten_button4 = nullptr;

    // The tables the rules work with.
    QList<Place> plaatsgrid;
    QList<Activity> grid;
    QStringList ListBox1; // the area codes

    // --- places ---------------------------------------------------------------
    // Puts a stored place into an address's field, as typing it would; a
    // Dutch place the list holds counts as chosen from it.
    void setPlace(AddressKind kind, const QString& place);
    // The typing step: fills the address's pick list from the typed text.
    void placeTyped(AddressKind kind, bool showList);
    // Takes the pick list's selected entry (ListBox2DblClick, ListBox3DblClick).
    void takePlace(AddressKind kind);
    // The clear button (SpeedButton2, SpeedButton1).
    void clearPlace(AddressKind kind);
    // The user chose another country for an address.
    void countryChanged(AddressKind kind);
    // A Dutch place counts as correct only when taken from the list.
    bool placeTaken(AddressKind kind) const;
    bool isDutch(AddressKind kind) const;
    QString country(AddressKind kind) const;
    // The company fields as the panel shows them now.
    CompanyData company() const;
    void setCountry(AddressKind kind, const QString& name);
    // The place part of the save's mandatory-field check: the message, or
    // nothing. The focus has moved to the field concerned.
    std::optional<QString> placeRefusal(AddressKind kind);

    // Copies the location address into the postal address.
    void adresgegevens_kopieren_buttonClick();

    // --- checks at save ---------------------------------------------------------
    // The mandatory fields in their order, then the postcodes and the
    // telephone number (formatted in place): false after the first refusal,
    // which was shown with the focus on its field.
    bool checksPass();
    bool controleer_postcode(AddressKind kind);
    bool opmaak_telefoonnummer();

    // --- activities --------------------------------------------------------------
    void akt_toevoegen_tekstbuttonClick();
    void akt_verwijderen_tekstbuttonClick();
    void Edit2Change();
    void panel4_invoeren_tekstbuttonClick();
    void sluiten_button4Click();
    void addActivityCode(const QString& code); // loading; unknown codes are skipped
    QStringList activityCodes() const;

    // --- memo --------------------------------------------------------------------
    void loadMemo(const QString& memo);
    // The memo as typed, or nothing while the placeholder stands.
    std::optional<QString> memo() const;

    // Hides the activity panel and both pick lists.
    void close_all();
    // Entering the widget (focus, or a click on a box or check box) closes the
    // open lists first, as entering the panel's own fields does.
    void closeAllOnEnter(QWidget* widget);
    // The key filter of a Dutch place field: letters, digits, the comma and
    // the editing and moving keys pass; every other key is dropped.
    static bool placeKeyAccepted(const QKeyEvent& key);
    // The same for a key code and the text it writes (0 for a character).
    static bool placeKeyAccepted(int key, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QObject*> closers_;
    struct Address {
        QLineEdit* street;
        QLineEdit* zip;
        QLineEdit* place;
        QComboBox* country;
        QListWidget* list;
        QString lat;
        QString lng;
    };
    Address& address(AddressKind kind);
    const Address& address(AddressKind kind) const;
    void setPlaceEditable(AddressKind kind, bool editable);
    void info(const QString& text);
    void memoChanged();
    // Judges what a paste or a drop put into the telephone as typing is
    // judged; the key filter judges the keys.
    void telephoneChanged(const QString& now);
    // Puts the telephone's text that the user's latest edit gave, less what
    // the telephone refuses of it, in place of that edit.
    void keepOfTelephoneEdit(const QString& kept);
    // A drop onto the telephone that it will not keep whole; false leaves
    // the drop to the field.
    bool telephoneDropTrimmed(QDropEvent& drop);

    widgets::MainWindowServices& services_;
    Address location_{};
    Address postal_{};
    bool filling_ = false;
    QString telephoneShown_; // the telephone before its latest change
    bool keepingTelephone_ = false; // while keepOfTelephoneEdit edits it
};

} // namespace addressbook
