/*
 * Shows a registered subcontractor with its company data disabled, and lets the logged-in company
 * change its own notes: the trusted mark, the rating, the memo and the contact persons. The first
 * show runs FormActivate(), which loads the record into opened_, copies it to edited_ and fills
 * the fields, so the caller must set subcontractor_id_keuze and Tag before showing the window. A
 * save puts the fields into edited_ and hands over opened_ as the state it started from. loaded_
 * guards this: as long as it is false nothing can be stored and closing does not ask.
 */
#include "addressbook/u_murvelin_registered_subcontractor.h"

#include "addressbook/AddressRules.h"
#include "addressbook/ContactsGroup.h"
#include "addressbook/MemoKeys.h"
#include "addressbook/RatingGroup.h"
#include "addressbook/SubcontractorProfile.h"
#include "addressbook/u_oa_statistieken.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "widgets/MainWindowServices.h"
#include "widgets/ScrollingBody.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace addressbook {

namespace {

// The answer to a save while loaded_ is false; saving fields that were never filled would replace
// the stored notes with blanks.
const QString LoadFailed = QStringLiteral(
    "de gegevens van deze onderaannemer konden niet volledig worden gelezen; opslaan is "
    "daarom niet mogelijk");
// Only for display, in fields and lists that are not read back for saving.
const QString Unknown = QStringLiteral("onbekend");

// Changes the text colour alone; the other palette roles, such as the background, stay as they
// were.
void paintText(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The edit is made without a parent: the form's widget takes ownership when the row is laid out.
// Disabling it, rather than making it read-only, also keeps the keyboard focus away.
QLineEdit* readOnlyField(QFormLayout* form, const QString& label, const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEnabled(false);
    form->addRow(label, edit);
    return edit;
}

QListWidget* readOnlyList(QLayout* layout, const char* name) {
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setEnabled(false);
    layout->addWidget(list);
    return list;
}

// A group box does not paint its own background by default, so the role has no effect without the
// automatic fill.
QGroupBox* readOnlyGroup(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setAutoFillBackground(true);
    group->setBackgroundRole(QPalette::Midlight);
    return group;
}

// An empty list shows the single line "onbekend", so that missing data does not look like a list
// that failed to fill.
void fillList(QListWidget* list, const QStringList& entries) {
    list->clear();
    list->addItems(entries.isEmpty() ? QStringList{Unknown} : entries);
}

} // namespace

// Builds the window with empty fields; nothing is read from the database until the first show.
Tf_murvelin_registered_subcontractor::Tf_murvelin_registered_subcontractor(
    widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("f_murvelin_registered_subcontractor"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Opslaan"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("opslaan"), look.imageAt(2, QStringLiteral("save")),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Prestaties onderaannemer"), QStringLiteral("prestaties_menubutton"),
          QStringLiteral("prestaties van de onderaannemer"),
          look.imageAt(75, QStringLiteral("new")),
          [this] {
              prestaties_menubuttonClick();
          }},
         {QStringLiteral("Sluiten"), QStringLiteral("memubutton_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              memubutton_sluitenClick();
          }}});
    menubutton_opslaan = bar.buttons[0];
    prestaties_menubutton = bar.buttons[1];
    memubutton_sluiten = bar.buttons[2];
    // Hides the menu item only. The button of the same command, kept in prestaties_menubutton,
    // stays.
    bar.items[1]->setVisible(false);

    QVBoxLayout* body = widgets::addScrollingBody(this, layout);
    Panel1 = new QLabel(QStringLiteral("BESCHERMD"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("background: yellow; padding: 4px"));
    body->addWidget(Panel1, 0, Qt::AlignRight);

    auto* columns = new QGridLayout;
    body->addLayout(columns);

    auto* company = new QGroupBox(QStringLiteral("Bedrijf"), this);
    auto* companyLayout = new QVBoxLayout(company);
    auto* companyForm = new QFormLayout;
    companyLayout->addLayout(companyForm);
    Edit1 = readOnlyField(companyForm, QStringLiteral("naam"), "Edit1");
    CheckBox1 = new QCheckBox(QStringLiteral("betrouwbare onderaannemer"), company);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    companyLayout->addWidget(CheckBox1);
    companyLayout->addWidget(new QLabel(QStringLiteral("activiteiten"), company));
    ListBox11 = readOnlyList(companyLayout, "ListBox11");
    companyLayout->addWidget(new QLabel(QStringLiteral("zoektermen"), company));
    ListBox12 = readOnlyList(companyLayout, "ListBox12");
    columns->addWidget(company, 0, 0);

    auto* details = readOnlyGroup(QStringLiteral("bedrijfsdetails"), this);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->addWidget(new QLabel(QStringLiteral("uitvoeringsgemeentes"), details));
    ListBox21 = readOnlyList(detailsLayout, "ListBox21");
    detailsLayout->addWidget(new QLabel(QStringLiteral("certificaten"), details));
    ListBox22 = readOnlyList(detailsLayout, "ListBox22");
    auto* detailsForm = new QFormLayout;
    detailsLayout->addLayout(detailsForm);
    Edit21 = readOnlyField(detailsForm, QStringLiteral("omzet"), "Edit21");
    Edit22 = readOnlyField(detailsForm, QStringLiteral("aantal personeelsleden"), "Edit22");
    columns->addWidget(details, 0, 1);

    // Makes one address group and hands its four fields back through the caller's array, in the
    // order of the labels. Both arrays must therefore hold four entries: for the location, index 1
    // is the postcode and becomes Edit32.
    const auto address = [this](const QString& title, QLineEdit** fields,
                                const char* const* names) {
        auto* group = readOnlyGroup(title, this);
        auto* form = new QFormLayout(group);
        const QStringList labels{QStringLiteral("adres"), QStringLiteral("postcode"),
                                 QStringLiteral("plaats"), QStringLiteral("land")};
        for (int i = 0; i < 4; ++i)
            fields[i] = readOnlyField(form, labels.at(i), names[i]);
        return group;
    };
    QLineEdit* location[4];
    const char* const locationNames[] = {"Edit31", "Edit32", "Edit33", "Edit34"};
    columns->addWidget(address(QStringLiteral("vestigingsadres"), location, locationNames), 1, 0);
    Edit31 = location[0];
    Edit32 = location[1];
    Edit33 = location[2];
    Edit34 = location[3];
    QLineEdit* postal[4];
    const char* const postalNames[] = {"Edit41", "Edit42", "Edit43", "Edit44"};
    columns->addWidget(address(QStringLiteral("postadres"), postal, postalNames), 1, 1);
    Edit41 = postal[0];
    Edit42 = postal[1];
    Edit43 = postal[2];
    Edit44 = postal[3];

    auto* communication = readOnlyGroup(QStringLiteral("communicatie"), this);
    auto* communicationForm = new QFormLayout(communication);
    Edit51 = readOnlyField(communicationForm, QStringLiteral("telefoon"), "Edit51");
    Edit52 = readOnlyField(communicationForm, QStringLiteral("email adres"), "Edit52");
    Edit53 = readOnlyField(communicationForm, QStringLiteral("website"), "Edit53");
    columns->addWidget(communication, 2, 0);

    const RatingGroup rating = makeRatingGroup(this, QStringLiteral("beoordeling verwijderen"));
    SpinEdit6 = rating.SpinEdit6;
    // Hidden until the record is read, so that its initial value is not taken for a rating. After
    // a failed load it stays hidden.
    SpinEdit6->hide();
    Edit3 = rating.Edit3;
    beoordeling_leegmaken_button = rating.beoordeling_leegmaken_button;
    columns->addWidget(rating.group, 2, 1);
    connect(beoordeling_leegmaken_button, &QPushButton::clicked, this,
            &Tf_murvelin_registered_subcontractor::beoordeling_leegmaken_buttonClick);

    GroupBox7 = new QGroupBox(QStringLiteral("memo"), this);
    auto* memoLayout = new QVBoxLayout(GroupBox7);
    Memo7 = new QPlainTextEdit(GroupBox7);
    Memo7->setObjectName(QStringLiteral("Memo7"));
    // Lets eventFilter() see each key before the editor does, which the placeholder handling
    // depends on.
    Memo7->installEventFilter(this);
    memoLayout->addWidget(Memo7);
    body->addWidget(GroupBox7);
    connect(Memo7, &QPlainTextEdit::textChanged, this,
            &Tf_murvelin_registered_subcontractor::memoChanged);

    // The group gets the contact list inside edited_, the same one that is saved and compared with
    // opened_. The name is fetched when needed, because Edit1 is still empty here.
    contacts = new ContactsGroup(
        edited_.contacts, [this] { return Edit1->text(); }, services, this);
    body->addWidget(contacts);

    look.drawMenu(*bar.menuBar);
}

Tf_murvelin_registered_subcontractor::~Tf_murvelin_registered_subcontractor() = default;

// The window may be shown more than once; only the first show loads, so changes made in it are not
// overwritten.
void Tf_murvelin_registered_subcontractor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_)
        FormActivate();
}

// activated_ is set before loading, so a failed load is not repeated at the next show.
void Tf_murvelin_registered_subcontractor::FormActivate() {
    if (activated_)
        return;
    activated_ = true;
    SubcontractorProfile profile;
    // Both reads come before any field is filled. If either one throws, the fields stay empty and
    // loaded_ stays false, even when opened_ has already been read.
    try {
        opened_ = SubcontractorRecord::load(
            services_.database(), services_.session().login_contractor_id, subcontractor_id_keuze);
        profile = SubcontractorProfile::load(services_.database(), subcontractor_id_keuze);
    } catch (const std::exception& failure) {
        platform::Dialogs::showMessage(QString::fromUtf8(failure.what()));
        applyTag();
        return;
    }
    edited_ = opened_;
    const CompanyData& c = opened_.company;
    Edit1->setText(c.onderaannemer);
    // A missing turnover and a turnover of zero differ: only the missing one shows "onbekend".
    Edit21->setText(profile.turnover ? turnoverText(*profile.turnover) : Unknown);
    Edit22->setText(profile.staff.isEmpty() ? Unknown : profile.staff);
    Edit31->setText(c.location_adr1);
    Edit32->setText(c.location_zip);
    Edit33->setText(c.location_city);
    Edit34->setText(c.location_country);
    // A record without postal data is reached at its location.
    const auto postal = [](const QString& value, const QString& fallback) {
        return value.isEmpty() ? fallback : value;
    };
    // The fallback works per field: a record with only mail_city filled shows that city together
    // with the location's address, postcode and country.
    Edit41->setText(postal(c.mail_adr1, c.location_adr1));
    Edit42->setText(postal(c.mail_zip, c.location_zip));
    Edit43->setText(postal(c.mail_city, c.location_city));
    Edit44->setText(postal(c.mail_country, c.location_country));
    Edit51->setText(c.contact_phone);
    Edit52->setText(c.contact_email);
    Edit53->setText(c.website);

    CheckBox1->setChecked(opened_.judgements.trusted);
    ListBox11->addItems(profile.activities);
    fillList(ListBox12, profile.searchWords);
    fillList(ListBox21, profile.municipalities);
    fillList(ListBox22, profile.certificates);
    // Tests whether a rating exists, not its value: a stored 0 hides Edit3 and shows as 0, while
    // no rating leaves Edit3 showing.
    if (opened_.judgements.rating) {
        SpinEdit6->setValue(*opened_.judgements.rating);
        Edit3->hide();
    } else {
        Edit3->show();
    }
    SpinEdit6->show();
    const QString& memo = opened_.judgements.memo;
    // The placeholder is real text in the editor, only painted grey. The code that reads Memo7
    // therefore has to compare with it, as memoChanged(), eventFilter() and shownJudgements() do.
    if (memo.isEmpty()) {
        Memo7->setPlainText(AddressRules::memoPlaceholder());
        paintText(Memo7, QColor(0xC0, 0xC0, 0xC0));
    } else {
        Memo7->setPlainText(memo);
    }
    // Counts the stored memo and not the editor's text, so a placeholder counts as an empty memo.
    GroupBox7->setTitle(AddressRules::memoCaption(AddressRules::memoCount(memo)));
    // edited_ was replaced after the group was built, so its rows have to be drawn again.
    contacts->showContacts();
    // What the window filled in by itself is not the user's change.
    shownNotes_ = shownJudgements();
    // Follows found and not just the absence of an exception: without a found record the window
    // shows, but a save is refused.
    loaded_ = opened_.found;
    applyTag();
}

// Any Tag other than 0 or 1, such as 2, gives the last label, which is also the one the
// constructor sets.
void Tf_murvelin_registered_subcontractor::applyTag() {
    Panel1->setText(Tag == 0   ? QStringLiteral("GEREGISTREERD")
                    : Tag == 1 ? QStringLiteral("DERDEN")
                               : QStringLiteral("BESCHERMD"));
}

// Runs for text set by the program as well as for typing. The placeholder is skipped, or its own
// length would appear in the caption as if it were a memo.
void Tf_murvelin_registered_subcontractor::memoChanged() {
    const QString text = Memo7->toPlainText();
    if (text != AddressRules::memoPlaceholder())
        GroupBox7->setTitle(AddressRules::memoCaption(AddressRules::memoCount(text)));
}

// The first key press removes the placeholder before the editor handles the key, so typing "a"
// leaves just "a". An arrow key clears it too, which is no change: the emptied text equals the
// empty memo in the snapshot. Returning true withholds a refused key from the editor.
bool Tf_murvelin_registered_subcontractor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo7 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        paintText(Memo7, Qt::black);
        if (Memo7->toPlainText() == AddressRules::memoPlaceholder())
            Memo7->clear();
        return memoKeyRefused(*Memo7, *key);
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the trusted mark, rating and memo from the fields; the contact persons are already in
// edited_. A refusal or failure returns before done(), so the window stays open with what the user
// entered.
void Tf_murvelin_registered_subcontractor::menubutton_opslaanClick() {
    if (!loaded_) {
        services_.info(LoadFailed);
        return;
    }
    edited_.judgements = shownJudgements();
    try {
        edited_.saveOwnNotes(services_.database(), services_.session().login_contractor_id, opened_,
                             today);
    } catch (const SaveRefused& refused) {
        services_.info(refused.message());
        return;
    } catch (const std::exception& failure) {
        platform::Dialogs::showMessage(QString::fromUtf8(failure.what()));
        // The failed save worked on edited_, so the rows are drawn again from what it now holds.
        contacts->showContacts();
        return;
    }
    done(1);
}

// The query only finds out whether there are rows for this company and this subcontractor; the
// values are not read here. Without rows the user gets a message instead of an empty statistics
// window.
void Tf_murvelin_registered_subcontractor::prestaties_menubuttonClick() {
    platform::Query query(services_.database());
    query << QStringLiteral("select `oa_id`,`volgno`,`datum` from `oa_data` where `aan_id`=") +
                 platform::Database::quote(services_.session().login_contractor_id) +
                 QStringLiteral(" and `oa_id`=") +
                 platform::Database::quote(subcontractor_id_keuze);
    query.open();
    if (query.isEmpty()) {
        services_.informatie(
            QStringLiteral("er zijn geen statistieken bekend van deze onderaannemer"));
        return;
    }
    Tf_oa_statistieken statistics(services_, this);
    statistics.gekozen_oa_id = subcontractor_id_keuze;
    statistics.setWindowTitle(QStringLiteral("statistieken van \"") + Edit1->text() + u'"');
    platform::Dialogs::execModal(statistics);
}

void Tf_murvelin_registered_subcontractor::memubutton_sluitenClick() {
    done(2);
}

// Starts from edited_.judgements so that parts without a field on the window keep their value. For
// the same reason the rating must be reset explicitly when Edit3 shows, or the old one would
// remain. The placeholder is never returned as a memo; the stored memo takes its place.
Judgements Tf_murvelin_registered_subcontractor::shownJudgements() const {
    Judgements j = edited_.judgements;
    j.trusted = CheckBox1->isChecked();
    if (Edit3->isHidden())
        j.rating = SpinEdit6->value();
    else
        j.rating.reset();
    const QString memo = Memo7->toPlainText();
    j.memo = memo == AddressRules::memoPlaceholder() ? opened_.judgements.memo : memo;
    return j;
}

// The notes are compared with the snapshot of the fields, the contact persons with the loaded
// record. Values count and not keystrokes: a rating that is changed and put back is no unsaved
// work. Removed contacts are kept as separate ids and are therefore tested as well.
bool Tf_murvelin_registered_subcontractor::hasUnsavedWork() const {
    // A record that could not be read holds nothing that could be stored.
    if (!loaded_)
        return false;
    return shownJudgements() != shownNotes_ ||
           edited_.contacts.contacts() != opened_.contacts.contacts() ||
           !edited_.contacts.removedIds().isEmpty();
}

// QDialog's reject() comes through here too, so Escape also asks. A save started from the question
// calls done(1) itself when it succeeds, so this method must bear being entered again from within.
void Tf_murvelin_registered_subcontractor::done(int result) {
    // "Opslaan" closes with 1 once the notes are stored; Ja does the same and
    // leaves the window open when the save is refused.
    if (widgets::mayCloseWith(result, hasUnsavedWork(), [this] { menubutton_opslaanClick(); }))
        QDialog::done(result);
}

// Showing Edit3 is what removes the rating, since shownJudgements() ignores SpinEdit6 while Edit3
// shows. Nothing is stored until the save.
void Tf_murvelin_registered_subcontractor::beoordeling_leegmaken_buttonClick() {
    SpinEdit6->setValue(0);
    Edit3->show();
}

} // namespace addressbook
