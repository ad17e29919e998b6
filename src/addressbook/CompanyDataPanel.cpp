/*
 * Lets the user enter and check one company's name, activities, two addresses, communication data
 * and memo. loadTables() must run first, since the place, activity and telephone rules search the
 * tables it fills. The user's edits arrive through signals and eventFilter(); checksPass() then
 * refuses or normalises the fields, and company() reads them as they stand. Both addresses share
 * the same code, chosen by AddressKind, and a read-only place field is the mark of a chosen place.
 * ListBox11 and ListBox5 hold descriptions and codes row for row and have to change together.
 */
#include "addressbook/CompanyDataPanel.h"
#include "addressbook/MemoKeys.h"

#include "addressbook/SubcontractorRecord.h"

#include "core/Configuration.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "widgets/FieldNavigation.h"
#include "widgets/KeyText.h"
#include "widgets/MainWindowServices.h"
#include "widgets/SuggestionListKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace addressbook {

namespace {

// Marks text that is not open to editing or not the user's own: a chosen place and the memo's
// placeholder.
const QColor Silver(0xC0, 0xC0, 0xC0);

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

void paintText(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace

// Builds the widgets, then installs the key handling, then connects the signals. The middle part
// depends on its order: Qt calls the event filter installed last first, so moving one of these
// blocks changes which handler sees a key before the others.
CompanyDataPanel::CompanyDataPanel(widgets::MainWindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* company = new QGroupBox(QStringLiteral("Bedrijf"), this);
    auto* companyLayout = new QGridLayout(company);
    Edit1 = lineEdit(company, "Edit1");
    CheckBox1 = new QCheckBox(QStringLiteral("betrouwbare onderaannemer"), company);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ListBox11 = new QListWidget(company);
    ListBox11->setObjectName(QStringLiteral("ListBox11"));
    // Stays hidden and carries the activity codes, each in the row that its description has in
    // ListBox11.
    ListBox5 = new QListWidget(company);
    ListBox5->setObjectName(QStringLiteral("ListBox5"));
    ListBox5->hide();
    akt_toevoegen_tekstbutton = new QPushButton(QStringLiteral("toevoegen"), company);
    akt_toevoegen_tekstbutton->setObjectName(QStringLiteral("akt_toevoegen_tekstbutton"));
    akt_verwijderen_tekstbutton = new QPushButton(QStringLiteral("verwijderen"), company);
    akt_verwijderen_tekstbutton->setObjectName(QStringLiteral("akt_verwijderen_tekstbutton"));
    companyLayout->addWidget(new QLabel(QStringLiteral("naam *"), company), 0, 0);
    companyLayout->addWidget(Edit1, 0, 1, 1, 2);
    companyLayout->addWidget(CheckBox1, 1, 1, 1, 2);
    companyLayout->addWidget(new QLabel(QStringLiteral("activiteiten *"), company), 2, 0);
    companyLayout->addWidget(ListBox11, 2, 1, 2, 1);
    companyLayout->addWidget(akt_toevoegen_tekstbutton, 2, 2);
    companyLayout->addWidget(akt_verwijderen_tekstbutton, 3, 2);
    layout->addWidget(company);

    Panel4 = new QGroupBox(QStringLiteral("activiteiten invoeren"), this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* panel4Layout = new QGridLayout(Panel4);
    Edit2 = lineEdit(Panel4, "Edit2");
    ListBox4 = new QListWidget(Panel4);
    ListBox4->setObjectName(QStringLiteral("ListBox4"));
    panel4_invoeren_tekstbutton = new QPushButton(QStringLiteral("invoeren"), Panel4);
    sluiten_button4 = new QPushButton(QStringLiteral("sluiten"), Panel4);
    panel4Layout->addWidget(Edit2, 0, 0, 1, 2);
    panel4Layout->addWidget(ListBox4, 1, 0, 1, 2);
    panel4Layout->addWidget(panel4_invoeren_tekstbutton, 2, 0);
    panel4Layout->addWidget(sluiten_button4, 2, 1);
    Panel4->hide();
    layout->addWidget(Panel4);

    // Builds one address box and puts its widgets into the given Address, through which the later
    // code treats both addresses alike. The clear button is handed back separately, because the
    // two buttons get different click handlers further down.
    auto makeAddress = [this](const QString& title, const char* street, const char* zip,
                              const char* place, const char* country, const char* clear,
                              const char* list, Address& a) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        a.street = lineEdit(box, street);
        a.zip = lineEdit(box, zip);
        a.place = lineEdit(box, place);
        a.country = new QComboBox(box);
        a.country->setObjectName(QString::fromLatin1(country));
        a.country->addItems(AddressRules::countries());
        auto* clearButton = new QToolButton(box);
        clearButton->setObjectName(QString::fromLatin1(clear));
        clearButton->setText(QStringLiteral("x"));
        clearButton->setToolTip(QStringLiteral("invoerveld leegmaken"));
        a.list = new QListWidget(box);
        a.list->setObjectName(QString::fromLatin1(list));
        a.list->hide();
        grid->addWidget(new QLabel(QStringLiteral("straat *"), box), 0, 0);
        grid->addWidget(a.street, 0, 1, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("postcode *"), box), 1, 0);
        grid->addWidget(a.zip, 1, 1, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("plaats *"), box), 2, 0);
        grid->addWidget(a.place, 2, 1);
        grid->addWidget(clearButton, 2, 2);
        grid->addWidget(a.list, 3, 1, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("land *"), box), 4, 0);
        grid->addWidget(a.country, 4, 1, 1, 2);
        return std::pair{box, clearButton};
    };
    auto* addresses = new QHBoxLayout;
    auto [locationBox, clear2] =
        makeAddress(QStringLiteral("vestigingsadres"), "Edit31", "Edit32", "Edit33", "ComboBox3",
                    "SpeedButton2", "ListBox2", location_);
    auto [postalBox, clear1] =
        makeAddress(QStringLiteral("postadres"), "Edit41", "Edit42", "Edit43", "ComboBox4",
                    "SpeedButton1", "ListBox3", postal_);
    // These members point to the same widgets as location_ and postal_, so the code may reach a
    // field by either way.
    Edit31 = location_.street;
    Edit32 = location_.zip;
    Edit33 = location_.place;
    ComboBox3 = location_.country;
    ListBox2 = location_.list;
    SpeedButton2 = clear2;
    Edit41 = postal_.street;
    Edit42 = postal_.zip;
    Edit43 = postal_.place;
    ComboBox4 = postal_.country;
    ListBox3 = postal_.list;
    SpeedButton1 = clear1;
    adresgegevens_kopieren_button = new QPushButton(QStringLiteral(">"), this);
    adresgegevens_kopieren_button->setObjectName(QStringLiteral("adresgegevens_kopieren_button"));
    adresgegevens_kopieren_button->setToolTip(QStringLiteral("adresgegevens kopieren"));
    addresses->addWidget(locationBox);
    addresses->addWidget(adresgegevens_kopieren_button);
    addresses->addWidget(postalBox);
    layout->addLayout(addresses);

    auto* communication = new QGroupBox(QStringLiteral("communicatie"), this);
    auto* commLayout = new QGridLayout(communication);
    Edit51 = lineEdit(communication, "Edit51");
    Edit52 = lineEdit(communication, "Edit52");
    Edit53 = lineEdit(communication, "Edit53");
    commLayout->addWidget(new QLabel(QStringLiteral("telefoon *"), communication), 0, 0);
    commLayout->addWidget(Edit51, 0, 1);
    commLayout->addWidget(new QLabel(QStringLiteral("e-mail *"), communication), 1, 0);
    commLayout->addWidget(Edit52, 1, 1);
    commLayout->addWidget(new QLabel(QStringLiteral("website"), communication), 2, 0);
    commLayout->addWidget(Edit53, 2, 1);
    layout->addWidget(communication);

    GroupBox7 = new QGroupBox(QStringLiteral("memo"), this);
    GroupBox7->setObjectName(QStringLiteral("GroupBox7"));
    auto* memoLayout = new QVBoxLayout(GroupBox7);
    Memo7 = new QPlainTextEdit(GroupBox7);
    Memo7->setObjectName(QStringLiteral("Memo7"));
    memoLayout->addWidget(Memo7);
    layout->addWidget(GroupBox7);

    new widgets::FieldNavigation({Edit31, Edit32, Edit33}, this);
    new widgets::FieldNavigation({Edit41, Edit42, Edit43}, this);
    new widgets::FieldNavigation({Edit51, Edit52, Edit53}, this);
    for (QLineEdit* edit : {Edit1, Edit2})
        widgets::FieldNavigation::highlightOnFocus(edit);
    // Installed after the navigation, so these filters see the keys first.
    for (QObject* watched : {static_cast<QObject*>(Edit33), static_cast<QObject*>(Edit43),
                             static_cast<QObject*>(ListBox2), static_cast<QObject*>(ListBox3),
                             static_cast<QObject*>(Edit51), static_cast<QObject*>(Memo7)})
        watched->installEventFilter(this);
    // Some of these widgets have this panel as their filter already. Qt does not call a filter
    // twice for that; installing it again only moves it to the front.
    for (QWidget* entered : std::initializer_list<QWidget*>{Edit1, Edit31, Edit32, Edit33, Edit41,
                                                            Edit42, Edit43, Edit51, Edit52, Edit53,
                                                            Memo7, CheckBox1, ComboBox3, ComboBox4})
        closeAllOnEnter(entered);

    // The suggestion keys go last, so that they see the keys first.
    for (AddressKind kind : {AddressKind::Location, AddressKind::Postal}) {
        Address& a = address(kind);
        widgets::SuggestionListKeys::Options keys;
        // The list counts as open only while a place can still be searched. For a chosen place, a
        // foreign country or a hidden list the keys stay with the other handlers.
        keys.open = [this, kind] {
            const Address& open = address(kind);
            return !open.place->isReadOnly() && isDutch(kind) && !open.list->isHidden();
        };
        keys.downSelectsFirst = true;
        new widgets::SuggestionListKeys(
            a.place, a.list, [this, kind] { takePlace(kind); }, keys);
    }
    widgets::SuggestionListKeys::Options activityKeys;
    // ListBox4 is shown and hidden with its panel and not by itself, so a current entry serves as
    // the sign that there is something to pick.
    activityKeys.open = [this] {
        return ListBox4->currentItem() != nullptr;
    };
    new widgets::SuggestionListKeys(
        Edit2, ListBox4, [this] { panel4_invoeren_tekstbuttonClick(); }, activityKeys);

    for (AddressKind kind : {AddressKind::Location, AddressKind::Postal}) {
        Address& a = address(kind);
        // textEdited comes from the user's typing and not from setText() or clear(), so a place
        // filled in by the program starts no search through this connection.
        connect(a.place, &QLineEdit::textEdited, this, [this, kind] { placeTyped(kind, true); });
        connect(a.list, &QListWidget::itemDoubleClicked, this, [this, kind] { takePlace(kind); });
        // activated comes only from the user's choice. With currentIndexChanged, setCountry() and
        // the copy button would run countryChanged() too and empty the address they are filling.
        connect(a.country, &QComboBox::activated, this, [this, kind] { countryChanged(kind); });
    }
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        close_all();
        clearPlace(AddressKind::Location);
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { clearPlace(AddressKind::Postal); });
    connect(adresgegevens_kopieren_button, &QPushButton::clicked, this,
            &CompanyDataPanel::adresgegevens_kopieren_buttonClick);
    connect(akt_toevoegen_tekstbutton, &QPushButton::clicked, this,
            &CompanyDataPanel::akt_toevoegen_tekstbuttonClick);
    connect(akt_verwijderen_tekstbutton, &QPushButton::clicked, this,
            &CompanyDataPanel::akt_verwijderen_tekstbuttonClick);
    connect(Edit2, &QLineEdit::textEdited, this, &CompanyDataPanel::Edit2Change);
    connect(ListBox4, &QListWidget::itemDoubleClicked, this,
            &CompanyDataPanel::panel4_invoeren_tekstbuttonClick);
    connect(panel4_invoeren_tekstbutton, &QPushButton::clicked, this,
            &CompanyDataPanel::panel4_invoeren_tekstbuttonClick);
    connect(sluiten_button4, &QPushButton::clicked, this, &CompanyDataPanel::sluiten_button4Click);
    connect(Memo7, &QPlainTextEdit::textChanged, this, &CompanyDataPanel::memoChanged);
    // textChanged and not textEdited, because telephoneShown_ has to follow the texts that the
    // program sets as well. telephoneChanged() itself tells the user's edits from those.
    connect(Edit51, &QLineEdit::textChanged, this, &CompanyDataPanel::telephoneChanged);

    // Index 0 is Nederland, so a new panel starts under the Dutch rules for both addresses.
    ComboBox3->setCurrentIndex(0);
    ComboBox4->setCurrentIndex(0);
}

// The flag lives in the session and is held by reference, so one message serves all panels of that
// session. A readable file leaves it unset, and a file that goes missing later is still reported.
void CompanyDataPanel::tellMissingAreaCodes(const QString& programFolder) {
    bool& told = services_.session().area_codes_missing_told;
    if (told ||
        QFileInfo(QDir(programFolder).filePath(QStringLiteral("netnummers.dat"))).isReadable())
        return;
    told = true;
    platform::Dialogs::showMessage(
        QStringLiteral("Het bestand netnummers.dat kan niet gelezen worden: telefoonnummers "
                       "worden niet opgemaakt."));
}

void CompanyDataPanel::loadTables() {
    // netnummers.dat first: a failing table read must not cost the codes.
    const QString folder = services_.configuration().programFolder();
    ListBox1 = AddressRules::loadAreaCodes(folder);
    tellMissingAreaCodes(folder);
    platform::Query query(services_.database());
    query << QStringLiteral("select distinct `plaats`,`location_lat`,`location_lng` from "
                            "`murvelin_plaatsen` order by plaats");
    query.open();
    // The old rows are cleared only after the query has opened, so an exception from open() leaves
    // the previous table usable.
    plaatsgrid.clear();
    for (query.first(); !query.eof(); query.next())
        plaatsgrid << Place{query.field(QStringLiteral("plaats")),
                            query.field(QStringLiteral("location_lat")),
                            query.field(QStringLiteral("location_lng"))};
    query.clear();
    query << QStringLiteral("select * from `murvelin_profession_codes` order by "
                            "murvelin_profession_code");
    query.open();
    grid.clear();
    for (query.first(); !query.eof(); query.next())
        grid << Activity{query.field(QStringLiteral("murvelin_profession_code")),
                         query.field(QStringLiteral("murvelin_profession"))};
}

// Hands out the member itself, so that what is written through the reference, the coordinates for
// instance, reaches location_ or postal_.
CompanyDataPanel::Address& CompanyDataPanel::address(AddressKind kind) {
    return kind == AddressKind::Location ? location_ : postal_;
}

const CompanyDataPanel::Address& CompanyDataPanel::address(AddressKind kind) const {
    return kind == AddressKind::Location ? location_ : postal_;
}

void CompanyDataPanel::info(const QString& text) {
    services_.info(text);
}

// Without a selected country the text is empty, so the address is not treated as Dutch;
// checksPass() refuses the missing country separately.
bool CompanyDataPanel::isDutch(AddressKind kind) const {
    return address(kind).country->currentText() == AddressRules::dutch();
}

QString CompanyDataPanel::country(AddressKind kind) const {
    const QComboBox* box = address(kind).country;
    return box->currentIndex() < 0 ? QString() : box->currentText();
}

// An unknown name gives -1, which leaves the box without a selection. Call this before setPlace(),
// which asks isDutch() whether the place has to be looked up.
void CompanyDataPanel::setCountry(AddressKind kind, const QString& name) {
    address(kind).country->setCurrentIndex(AddressRules::countryIndex(name));
}

// The read-only state is more than a lock: placeTaken() reads it as the proof that the place was
// chosen, and placeRefusal() relies on that. The grey text shows it to the user.
void CompanyDataPanel::setPlaceEditable(AddressKind kind, bool editable) {
    QLineEdit* place = address(kind).place;
    place->setReadOnly(!editable);
    paintText(place, editable ? palette().color(QPalette::Text) : Silver);
}

bool CompanyDataPanel::placeTaken(AddressKind kind) const {
    return address(kind).place->isReadOnly();
}

// Needs the country and the place table beforehand. Under a foreign country the text is simply
// set; with a Dutch country and an empty table, any name counts as unknown and is cleared with a
// message.
void CompanyDataPanel::setPlace(AddressKind kind, const QString& place) {
    Address& a = address(kind);
    a.place->setText(place);
    // May clear the field when no known place contains the name. That is why the code below reads
    // the text from the field again instead of using the argument.
    placeTyped(kind, false);
    // A stored Dutch place was taken from the list when it was entered: as
    // long as the list still holds it, it counts as chosen, so that a record
    // saves without its places being picked again.
    if (!isDutch(kind) || a.place->text().isEmpty())
        return;
    // Only the exact name counts, case included. A stored "Berg" with just "Bergen" in the table
    // passes the search above but is not marked as chosen here.
    for (const Place& known : plaatsgrid) {
        if (known.plaats != a.place->text())
            continue;
        a.lat = AddressRules::coordinateText(known.location_lat);
        a.lng = AddressRules::coordinateText(known.location_lng);
        a.list->hide();
        setPlaceEditable(kind, false);
        return;
    }
}

// Fills the suggestion list from the text in the field. Typing passes showList as true; setPlace()
// and the copy button pass false, as they need the search and its refusal but no open list. A
// place abroad is not searched.
void CompanyDataPanel::placeTyped(AddressKind kind, bool showList) {
    Address& a = address(kind);
    if (!isDutch(kind))
        return;
    a.list->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList matches = AddressRules::matchPlaces(plaatsgrid, a.place->text());
    QApplication::restoreOverrideCursor();
    a.list->addItems(matches);
    // A text that no place contains is removed whole, not just its last character. It is copied
    // first because the message quotes it, and clear() sends no textEdited, so the search does not
    // start itself again.
    if (matches.isEmpty() && !a.place->text().trimmed().isEmpty()) {
        a.list->hide();
        const QString typed = a.place->text();
        a.place->clear();
        info(AddressRules::unknownPlaceMessage(typed));
        a.place->setFocus();
        return;
    }
    // The first match becomes current, so that Enter in the place field can take it without a step
    // into the list.
    if (!matches.isEmpty())
        a.list->setCurrentRow(0);
    if (showList && !a.place->text().isEmpty())
        a.list->show();
    // An empty text matches every place: the list is filled then, but kept out of sight.
    if (a.place->text().isEmpty())
        a.list->hide();
}

// Makes the current suggestion the chosen place: name, coordinates and read-only state are set
// together, and checksPass() accepts a Dutch place only in that state.
void CompanyDataPanel::takePlace(AddressKind kind) {
    Address& a = address(kind);
    if (a.list->count() == 0) {
        info(QStringLiteral("U heeft nog geen plaats geselecteerd"));
        a.place->setFocus();
        return;
    }
    const QListWidgetItem* item = a.list->currentItem() ? a.list->currentItem() : a.list->item(0);
    const QString name = item->text();
    // The list holds names only, so the coordinates are looked up by name. Where a name occurs
    // more than once in the table, its first row supplies them, as the loop stops there.
    for (const Place& place : plaatsgrid) {
        if (place.plaats == name) {
            a.lat = AddressRules::coordinateText(place.location_lat);
            a.lng = AddressRules::coordinateText(place.location_lng);
            break;
        }
    }
    a.place->setText(name);
    a.list->hide();
    setPlaceEditable(kind, false);
    if (kind == AddressKind::Postal)
        a.place->setFocus();
}

// Ends the chosen state, so that the field takes keys again and a new search can begin. The focus
// goes back to the field for that.
void CompanyDataPanel::clearPlace(AddressKind kind) {
    Address& a = address(kind);
    a.place->clear();
    setPlaceEditable(kind, true);
    a.list->clear();
    a.list->hide();
    a.place->setFocus();
}

// Postcode and place follow other rules in another country, and a chosen Dutch place would stay
// locked, so the whole address starts again. Qt sends activated even when the user picks the same
// country once more, so that empties the fields as well.
void CompanyDataPanel::countryChanged(AddressKind kind) {
    Address& a = address(kind);
    a.street->clear();
    a.zip->clear();
    a.place->clear();
    a.list->clear();
    a.list->hide();
    setPlaceEditable(kind, true);
}

// Returns the message and leaves showing it to the caller, but places the focus itself where the
// case calls for it. The first test catches a Dutch place that was typed and not chosen.
std::optional<QString> CompanyDataPanel::placeRefusal(AddressKind kind) {
    Address& a = address(kind);
    const bool location = kind == AddressKind::Location;
    if (!placeTaken(kind) && isDutch(kind)) {
        a.place->setFocus();
        return location ? QStringLiteral("de plaatsnaam van het vestigingsadres is niet correct")
                        : QStringLiteral("de plaatsnaam van het postadres is niet correct");
    }
    // Reached for a chosen or a foreign place whose list is still showing.
    if (!a.list->isHidden()) {
        if (!location)
            a.place->setFocus();
        return location
                   ? QStringLiteral("u dient een correcte plaatsnaam van het vestigingsadres in te "
                                    "voeren")
                   : QStringLiteral(
                         "u dient een correcte plaatsnaam van het postadres in te voeren");
    }
    return std::nullopt;
}

// Copies only a complete location address. The checks stop at the first empty field, so the user
// gets one message at a time with the focus on its field, and the postal address is untouched
// until all of them pass.
void CompanyDataPanel::adresgegevens_kopieren_buttonClick() {
    const struct {
        QLineEdit* field;
        const char* message;
    } checks[] = {{Edit31, "de straatnaam van het vestigingsadres is niet ingevoerd"},
                  {Edit32, "de postcode van het vestigingsadres is niet ingevoerd"},
                  {Edit33, "de plaats van het vestigingsadres is niet ingevoerd"}};
    for (const auto& check : checks) {
        if (check.field->text().trimmed().isEmpty()) {
            info(QString::fromUtf8(check.message));
            check.field->setFocus();
            return;
        }
    }
    if (!placeTaken(AddressKind::Location) && isDutch(AddressKind::Location)) {
        info(QStringLiteral("de plaatsnaam van het vestigingsadres is niet correct"));
        Edit33->setFocus();
        return;
    }
    // The country goes first, because placeTyped() and isDutch() below read the postal box to
    // choose the rules. Setting the index does not send activated, so countryChanged() does not
    // run.
    ComboBox4->setCurrentIndex(ComboBox3->currentIndex());
    Edit41->setText(Edit31->text());
    Edit42->setText(Edit32->text());
    Edit43->setText(Edit33->text());
    placeTyped(AddressKind::Postal, false);
    // Taken over directly instead of looked up again, so that of several places with one name the
    // postal address gets the same coordinates as the location.
    postal_.lat = location_.lat;
    postal_.lng = location_.lng;
    // The Dutch place was chosen on the other side and counts as chosen here too; a foreign one
    // stays open for editing.
    setPlaceEditable(AddressKind::Postal, !isDutch(AddressKind::Postal));
}

// Does more than check: a valid "1234ab" is put back into the field as "1234 AB", the form that
// company() then reads. A foreign postcode passes as typed.
bool CompanyDataPanel::controleer_postcode(AddressKind kind) {
    Address& a = address(kind);
    if (!isDutch(kind))
        return true;
    const std::optional<QString> stored = AddressRules::dutchPostcode(a.zip->text());
    if (!stored) {
        info(AddressRules::postcodeRefusal(kind));
        a.zip->setFocus();
        return false;
    }
    a.zip->setText(*stored);
    return true;
}

// The country of the location address decides, not that of the postal address; abroad the number
// stays as typed. The result is false only when the user declines to keep a number without ten
// digits, and checksPass() then fails.
bool CompanyDataPanel::opmaak_telefoonnummer() {
    if (!isDutch(AddressKind::Location))
        return true;
    const AddressRules::TelephoneResult result =
        AddressRules::formatTelephone(Edit51->text(), ListBox1);
    switch (result.kind) {
    case AddressRules::TelephoneResult::Cleared:
        Edit51->clear();
        return true;
    case AddressRules::TelephoneResult::Formatted:
        // Checking again does no harm: the rule starts from the digits, so "012 - 345 67 89" gives
        // itself once more.
        Edit51->setText(result.text);
        return true;
    case AddressRules::TelephoneResult::AsTyped:
        return true;
    case AddressRules::TelephoneResult::AskToKeep:
        // Every answer other than "yes" empties the field and stops the check.
        if (services_.info_vraag(AddressRules::telephoneQuestion()) == QStringLiteral("yes"))
            return true;
        Edit51->clear();
        Edit51->setFocus();
        return false;
    }
    return false;
}

void CompanyDataPanel::akt_toevoegen_tekstbuttonClick() {
    Edit2->clear();
    ListBox4->clear();
    Panel4->show();
    Edit2->setFocus();
}

void CompanyDataPanel::akt_verwijderen_tekstbuttonClick() {
    const int row = ListBox11->currentRow();
    if (row < 0)
        return;
    // The same row leaves both lists, otherwise the codes below it would belong to the wrong
    // descriptions. takeItem() hands over ownership, hence the delete.
    delete ListBox11->takeItem(row);
    delete ListBox5->takeItem(row);
}

// Each edit starts from an empty list, so the entries on show belong to the present text. A search
// without a match is removed whole from the field, and the message quotes the copy taken before.
void CompanyDataPanel::Edit2Change() {
    ListBox4->clear();
    const QString search = Edit2->text();
    if (search.trimmed().isEmpty())
        return;
    const AddressRules::ActivityMatches matches = AddressRules::matchActivities(grid, search);
    if (matches.entries.isEmpty()) {
        Edit2->clear();
        info(AddressRules::unknownActivityMessage(search));
        return;
    }
    ListBox4->addItems(matches.entries);
    // The exact match, or else the first entry, becomes current. The suggestion keys depend on
    // that: they take the list as open only when it has a current entry.
    ListBox4->setCurrentRow(matches.selected);
}

void CompanyDataPanel::panel4_invoeren_tekstbuttonClick() {
    if (ListBox4->count() == 0 || !ListBox4->currentItem()) {
        info(QStringLiteral("U heeft nog geen activiteit geselecteerd"));
        Edit2->setFocus();
        return;
    }
    const QString entry = ListBox4->currentItem()->text();
    // Reads the entry by position: in "21.11.11 - grondwerk" the code is the first 8 characters, "
    // - " takes the next 3, and the description starts at 11. This holds only for codes of exactly
    // eight characters.
    const QString code = entry.left(8);
    const QString description = entry.mid(11);
    QStringList descriptions;
    for (int i = 0; i < ListBox11->count(); ++i)
        descriptions << ListBox11->item(i)->text();
    // Duplicates are judged by the description without regard to case, so a second code with the
    // same description is refused too.
    if (AddressRules::hasActivity(descriptions, description)) {
        info(AddressRules::duplicateActivityMessage(description));
        Edit2->setFocus();
        return;
    }
    ListBox11->addItem(description);
    ListBox5->addItem(code);
    // The panel stays open with an empty search field, ready for the next activity.
    Edit2->clear();
    ListBox4->clear();
    Edit2->setFocus();
}

void CompanyDataPanel::sluiten_button4Click() {
    Panel4->hide();
}

// Meant for codes that are known already: it looks up the description in the activity table and
// fills both lists in step. A code that is not in the table adds nothing and gives no message, so
// the table has to be loaded first. Duplicates are not checked here.
void CompanyDataPanel::addActivityCode(const QString& code) {
    for (const Activity& activity : grid) {
        if (activity.code == code) {
            ListBox5->addItem(code);
            ListBox11->addItem(activity.description);
            return;
        }
    }
}

QStringList CompanyDataPanel::activityCodes() const {
    QStringList out;
    for (int i = 0; i < ListBox5->count(); ++i)
        out << ListBox5->item(i)->text();
    return out;
}

void CompanyDataPanel::loadMemo(const QString& memo) {
    filling_ = true;
    // An empty memo shows the placeholder in grey and a count of 0. The caption is set here
    // because memoChanged() leaves it alone while the placeholder stands.
    if (memo.isEmpty()) {
        Memo7->setPlainText(AddressRules::memoPlaceholder());
        paintText(Memo7, Silver);
        GroupBox7->setTitle(AddressRules::memoCaption(0));
    } else {
        Memo7->setPlainText(memo);
        paintText(Memo7, Qt::black);
        GroupBox7->setTitle(AddressRules::memoCaption(AddressRules::memoCount(memo)));
    }
    filling_ = false;
}

// No value means that the placeholder still stands. A memo that the user has emptied gives an
// empty string instead, so the caller can tell the two apart.
std::optional<QString> CompanyDataPanel::memo() const {
    const QString text = Memo7->toPlainText();
    if (text == AddressRules::memoPlaceholder())
        return std::nullopt;
    return text;
}

namespace {

// The stretch in which two texts differ: the length of the part before it
// and of the part after it that both share.
std::pair<qsizetype, qsizetype> sharedEnds(const QString& a, const QString& b) {
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype head = 0;
    while (head < shorter && a[head] == b[head])
        ++head;
    // The limit keeps head and tail from overlapping in the shorter text. From "11" to "111" the
    // head is 2 and the tail 0, which leaves one inserted "1"; without the limit the tail would be
    // 2 as well, more than the text holds.
    qsizetype tail = 0;
    while (tail < shorter - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    return {head, tail};
}

} // namespace

void CompanyDataPanel::telephoneChanged(const QString& now) {
    // Done before any return, so that texts set by the program are remembered too. Otherwise the
    // next edit would be compared with an outdated text and the wrong stretch taken as inserted.
    const QString before = std::exchange(telephoneShown_, now);
    // What the program fills in (a stored number, its Dutch form) is taken
    // as it is; the user's edits leave the field modified. An undo (or a redo
    // short of the latest edit) goes back to a text judged when it was made.
    if (keepingTelephone_ || !Edit51->isModified() || Edit51->isRedoAvailable())
        return;
    // A user's edit replaces one stretch of the text: what lies between the
    // part before and after it that stayed is what came in.
    const auto [head, tail] = sharedEnds(before, now);
    // From "012-345" to "012-3a-45" the shared ends are "012-3" and "45", so "a-" came in. Neither
    // character is kept, the dash because there is one already. A plain deletion inserts nothing
    // and always stands.
    const QString inserted = now.mid(head, now.size() - head - tail);
    const QString kept =
        AddressRules::telephoneInsertKept(now.left(head), inserted, now.right(tail));
    if (kept != inserted)
        keepOfTelephoneEdit(now.left(head) + kept + now.right(tail));
}

void CompanyDataPanel::keepOfTelephoneEdit(const QString& kept) {
    // The edit is taken back and what is kept put in as one edit in its place,
    // so that Ctrl+Z goes back to the text before the paste in one step and
    // never brings back what the telephone refused.
    const QScopedValueRollback keeping(keepingTelephone_, true);
    // Changes the text and so calls telephoneChanged() again. With keepingTelephone_ set, that
    // call only brings telephoneShown_ up to date, as does the one from insert() below.
    Edit51->undo();
    const QString undone = Edit51->text();
    if (undone == kept)
        return; // nothing of it was kept: the cursor stays where it was
    // Compared with the text that undo() really gave. Only the stretch that differs is selected,
    // and insert() replaces the selection: from "012-345" to "012-9945" the "3" gives way to "99".
    const auto [head, tail] = sharedEnds(undone, kept);
    Edit51->setSelection(static_cast<int>(head), static_cast<int>(undone.size() - head - tail));
    Edit51->insert(kept.mid(head, kept.size() - head - tail));
}

// True means that the drop is dealt with here and the field must not see it. False leaves it to
// the field's own handling, also when every character may stay.
bool CompanyDataPanel::telephoneDropTrimmed(QDropEvent& drop) {
    if (Edit51->isReadOnly() || !drop.mimeData()->hasText())
        return false;
    const QString dropped = drop.mimeData()->text();
    // The text goes in under the mouse pointer, not at the cursor, so the characters are judged
    // against what stands before and after that point.
    const int at = Edit51->cursorPositionAt(drop.position().toPoint());
    const QString text = Edit51->text();
    const QString kept = AddressRules::telephoneInsertKept(text.left(at), dropped, text.mid(at));
    if (kept == dropped)
        return false; // taken whole, and moved when the source proposes it
    // The source removes what it dragged when the drop is answered as a
    // move: what the telephone leaves out would be lost.
    if (!(drop.possibleActions() & Qt::CopyAction)) {
        drop.setDropAction(Qt::IgnoreAction);
        drop.ignore();
        return true;
    }
    // Moving the cursor also ends a selection, which insert() would otherwise replace.
    Edit51->setCursorPosition(at);
    Edit51->insert(kept);
    // Answered as a copy, so that the source keeps its text, including the characters left out
    // here.
    drop.setDropAction(Qt::CopyAction);
    drop.accept();
    return true;
}

void CompanyDataPanel::memoChanged() {
    const QString text = Memo7->toPlainText();
    // The placeholder is not the user's text, so its 21 characters must not appear in the count.
    if (text != AddressRules::memoPlaceholder())
        GroupBox7->setTitle(AddressRules::memoCaption(AddressRules::memoCount(text)));
}

// Closes the activity picker and both suggestion lists. The place fields keep their text, so a
// Dutch name left without a choice is still there for placeRefusal() to report.
void CompanyDataPanel::close_all() {
    Edit2->clear();
    ListBox4->clear();
    Panel4->hide();
    ListBox2->clear();
    ListBox2->hide();
    ListBox3->clear();
    ListBox3->hide();
}

// Entering the widget from now on runs close_all() through eventFilter(), which looks the widget
// up in closers_. A second call for the same widget does nothing.
void CompanyDataPanel::closeAllOnEnter(QWidget* widget) {
    if (closers_.contains(widget))
        return;
    closers_ << widget;
    widget->installEventFilter(this);
}

// Splits the question in two: with key 0 none of the named keys below fits and the character alone
// decides, and with an empty text only the key or its modifiers can let it pass.
bool CompanyDataPanel::placeKeyAccepted(const QKeyEvent& key) {
    // A key that writes is judged by its character, whatever modifiers bring
    // it (AltGr arrives as Ctrl+Alt); one that writes nothing is a moving or
    // editing key, or a shortcut such as copy or paste.
    if (widgets::keyWritesText(key))
        return placeKeyAccepted(0, key.text());
    return placeKeyAccepted(key.key(), QString()) ||
           (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// The named keys pass whatever text they carry. Otherwise one letter, digit or comma is needed. A
// blank or hyphen is refused, so a name of several words is searched by a part of it: "haag" finds
// "Den Haag".
bool CompanyDataPanel::placeKeyAccepted(int key, const QString& text) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return true;
    default:
        break;
    }
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return c.isLetter() || (c >= u'0' && c <= u'9') || c == u',';
}

// Returning true swallows the event, false passes it on to the next filter and the widget.
// Entering a field is handled first, then drops on the telephone, then keys by the widget they go
// to.
bool CompanyDataPanel::eventFilter(QObject* watched, QEvent* event) {
    // A click counts for combo and check boxes as well, since a box that already has the focus
    // gets no new FocusIn.
    const bool entered = event->type() == QEvent::FocusIn ||
                         (event->type() == QEvent::MouseButtonPress &&
                          (qobject_cast<QComboBox*>(watched) || qobject_cast<QCheckBox*>(watched)));
    if (entered && closers_.contains(watched)) {
        // A place field with its list open keeps it: the focus came back
        // from the list.
        const bool ownListOpen = (watched == Edit33 && !ListBox2->isHidden()) ||
                                 (watched == Edit43 && !ListBox3->isHidden());
        if (!ownListOpen)
            close_all();
        return false;
    }
    if (watched == Edit51 && event->type() == QEvent::Drop)
        return telephoneDropTrimmed(*static_cast<QDropEvent*>(event));
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;

    for (AddressKind kind : {AddressKind::Location, AddressKind::Postal}) {
        Address& a = address(kind);
        if (watched == a.place) {
            if (a.place->isReadOnly() || !isDutch(kind))
                return false; // navigation only
            // Place names are searched by letters and digits; a place
            // abroad is taken as typed, so its field takes every key.
            if (!placeKeyAccepted(*key))
                return true;
            if (k == Qt::Key_Escape) {
                a.list->hide();
                a.place->clear();
                return true;
            }
            // Down and Enter with the list open never come here: the
            // suggestion keys take them first.
            if (enter) {
                // Text without suggestions was left unchosen: close_all() empties the list when
                // another field is entered. Such a text is cleared and reported on Enter.
                if (a.list->count() == 0 && !a.place->text().trimmed().isEmpty()) {
                    a.list->hide();
                    a.place->clear();
                    info(QStringLiteral("dit is geen correcte plaatsnaam"));
                    a.place->setFocus();
                    return true;
                }
                if (a.list->count() > 0) {
                    takePlace(kind);
                    return true;
                }
                // Nothing typed and nothing listed, so Enter is left to the field navigation.
                return false;
            }
            // The arrows do not move the cursor while the list is open.
            if ((k == Qt::Key_Up || k == Qt::Key_Down) && !a.list->isHidden())
                return true;
            return false;
        }
        if (watched == a.list && k == Qt::Key_Escape) {
            a.list->hide();
            a.place->clear();
            a.place->setFocus();
            return true;
        }
    }

    if (watched == Edit51) {
        // Only characters are judged: Tab, Backspace and Enter carry a text
        // too, but write none.
        if (!widgets::keyWritesText(*key))
            return false;
        // Typing is judged here before the character appears; pasted text does not come this way
        // and is trimmed afterwards in telephoneChanged(). front() needs a text that is not empty,
        // which the test above has to ensure.
        return !AddressRules::telephoneKeyAccepted(Edit51->text(), key->text().front());
    }

    // The first key pressed removes the placeholder and turns the text black. That has to happen
    // before memoKeyRefused() judges the key, so that it sees the memo without the placeholder.
    if (watched == Memo7) {
        paintText(Memo7, Qt::black);
        if (Memo7->toPlainText() == AddressRules::memoPlaceholder())
            Memo7->clear();
        return memoKeyRefused(*Memo7, *key);
    }

    return false;
}

// Stops at the first refusal, shows it and moves the focus there. Run it before company(): its
// last step rewrites the postcodes and the telephone number into the form in which they are read.
bool CompanyDataPanel::checksPass() {
    CompanyDataPanel& p = *this;
    // Always returns false, so that a check can report and leave in one statement.
    auto refuse = [this](const QString& text, QWidget* focus) {
        info(text);
        if (focus)
            focus->setFocus();
        return false;
    };
    if (p.Edit1->text().trimmed().isEmpty())
        return refuse(QStringLiteral("u dient de bedrijfsnaam in te voeren"), p.Edit1);
    if (p.ListBox11->count() == 0)
        return refuse(QStringLiteral("u heeft nog geen activiteiten ingevoerd"),
                      p.akt_toevoegen_tekstbutton);
    const struct {
        AddressKind kind;
        QLineEdit* street;
        QLineEdit* zip;
        QLineEdit* place;
        QComboBox* country;
        const char* name; // "vestigingsadres", "postadres"
    } addresses[] = {
        {AddressKind::Location, p.Edit31, p.Edit32, p.Edit33, p.ComboBox3, "vestigingsadres"},
        {AddressKind::Postal, p.Edit41, p.Edit42, p.Edit43, p.ComboBox4, "postadres"}};
    // The location address is checked completely before the postal one, field by field in the
    // order of the window.
    for (const auto& a : addresses) {
        const QString name = QString::fromLatin1(a.name);
        if (a.street->text().trimmed().isEmpty())
            return refuse(QStringLiteral("u dient de straatnaam van het ") + name +
                              QStringLiteral(" in te voeren"),
                          a.street);
        if (a.zip->text().trimmed().isEmpty())
            return refuse(QStringLiteral("u dient de postcode van het ") + name +
                              QStringLiteral(" in te voeren"),
                          a.zip);
        if (a.place->text().trimmed().isEmpty())
            return refuse(QStringLiteral("u dient de plaatsnaam van het ") + name +
                              QStringLiteral(" in te voeren"),
                          a.place);
        // placeRefusal() has already dealt with the focus, so none is passed on.
        if (const auto refusal = p.placeRefusal(a.kind))
            return refuse(*refusal, nullptr);
        if (a.country->currentIndex() < 0)
            return refuse(QStringLiteral("u dient een land voor het ") + name +
                              QStringLiteral(" te selecteren"),
                          a.country);
    }
    if (p.Edit51->text().trimmed().isEmpty())
        return refuse(QStringLiteral("u dient het telefonnnummer in te voeren"), p.Edit51);
    if (p.Edit52->text().trimmed().isEmpty())
        return refuse(QStringLiteral("u dient het emailadres in te voeren"), p.Edit52);
    // These come last because they change fields and may ask a question, which makes sense only
    // once the required fields are filled. A refused postcode ends the chain, and the later fields
    // stay as they were.
    return p.controleer_postcode(AddressKind::Location) &&
           p.controleer_postcode(AddressKind::Postal) && p.opmaak_telefoonnummer();
}

// Takes the texts as they stand, neither trimmed nor checked. Activities and memo are not part of
// the result; activityCodes() and memo() supply those.
CompanyData CompanyDataPanel::company() const {
    CompanyData c;
    c.onderaannemer = Edit1->text();
    c.location_adr1 = Edit31->text();
    c.location_zip = Edit32->text();
    c.location_city = Edit33->text();
    c.location_country = country(AddressKind::Location);
    c.mail_adr1 = Edit41->text();
    c.mail_zip = Edit42->text();
    c.mail_city = Edit43->text();
    c.mail_country = country(AddressKind::Postal);
    c.contact_phone = Edit51->text();
    c.contact_email = Edit52->text();
    c.website = Edit53->text();
    return c;
}

} // namespace addressbook
