/*
 * Edits one subcontractor's record through two copies: opened_ stays as loaded, edited_ takes the
 * changes. FormActivate() fills the fields from opened_ and then keeps what they show in shown_,
 * shownCodes_ and shownNotes_, against which hasUnsavedWork() compares. Contact persons are edited
 * directly in edited_, while the other fields are gathered into it only by save(). A successful
 * save and the close command both end in done(), which decides with the unsaved work in mind
 * whether the window may go. Tag and subcontractor_id_keuze must be set before the first show,
 * because the record is loaded then.
 */
#include "addressbook/u_murvelin_unregistered_subcontractor.h"

#include "addressbook/ContactsGroup.h"
#include "addressbook/RatingGroup.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/u_murvelin_memo.h"
#include "addressbook/u_murvelin_staf.h"
#include "addressbook/u_oa_statistieken.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"
#include "widgets/ScrollingBody.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace addressbook {

namespace {

const QString LoadFailed = QStringLiteral(
    "de gegevens van deze onderaannemer konden niet volledig worden gelezen; opslaan is "
    "daarom niet mogelijk");

} // namespace

Tf_murvelin_unregistered_subcontractor::Tf_murvelin_unregistered_subcontractor(
    widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("f_murvelin_unregistered_subcontractor"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Opslaan in Murvelin zonder vergrendeling"),
          QStringLiteral("menubutton_opslaan"),
          QStringLiteral("opslaan in Murvelin zonder vergrendeling"),
          look.imageAt(2, QStringLiteral("save")),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Opslaan in Murvelin met vergrendeling"),
          QStringLiteral("opslaan_met_vergrendeling_menubutton"),
          QStringLiteral("gegevens opslaan opslaan"), look.imageAt(68, QStringLiteral("save")),
          [this] {
              opslaan_met_vergrendeling_menubuttonClick();
          }},
         {QStringLiteral("Prestaties onderaannemer"), QStringLiteral("prestaties_menubutton"),
          QStringLiteral("prestaties van de onderaannemer tonen"),
          look.imageAt(75, QStringLiteral("new")),
          [this] {
              prestaties_menubuttonClick();
          }},
         {QStringLiteral("Sluiten"), QStringLiteral("memubutton_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              memubutton_sluitenClick();
          }}});
    // The indexes follow the order of the command list above, so a command inserted before another
    // shifts those after it. items[0] and buttons[0] both belong to the plain save.
    Opslaan1 = bar.items[0];
    menubutton_opslaan = bar.buttons[0];
    opslaan_met_vergrendeling_menubutton = bar.buttons[1];
    prestaties_menubutton = bar.buttons[2];
    memubutton_sluiten = bar.buttons[3];
    menubutton_opslaan->setText(QStringLiteral("opslaan in Murvelin zonder vergrendeling"));
    opslaan_met_vergrendeling_menubutton->setText(
        QStringLiteral("Opslaan in Murvelin met vergrendeling"));
    bar.toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    QVBoxLayout* body = widgets::addScrollingBody(this, layout);
    Panel1 = new QLabel(QStringLiteral("ZELF"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("background: yellow; padding: 4px"));
    Panel1->hide();
    body->addWidget(Panel1);

    panel = new CompanyDataPanel(services, this);
    body->addWidget(panel);

    const RatingGroup rating = makeRatingGroup(this, QStringLiteral("beoordeling verwijderen"));
    SpinEdit6 = rating.SpinEdit6;
    Edit3 = rating.Edit3;
    beoordeling_leegmaken_button = rating.beoordeling_leegmaken_button;
    body->addWidget(rating.group);
    connect(beoordeling_leegmaken_button, &QPushButton::clicked, this,
            &Tf_murvelin_unregistered_subcontractor::beoordeling_leegmaken_buttonClick);

    // The group works on edited_.contacts itself, so once FormActivate() has assigned the loaded
    // record to edited_, showContacts() is enough to show its persons. The company name comes
    // through a function, which reads Edit1 when it is called and not at construction.
    contacts = new ContactsGroup(
        edited_.contacts, [this] { return panel->Edit1->text(); }, services, this);
    // The open place and activity lists close before a person is edited.
    contacts->beforeChange = [this] {
        panel->close_all();
    };
    body->addWidget(contacts);
    body->addWidget(new QLabel(QStringLiteral("* verplichte velden"), this));

    // Opening the menu or entering the rating and the persons' buttons
    // closes the open lists, as the panel's own fields do.
    for (QAction* menu : bar.menuBar->actions())
        if (menu->menu())
            connect(menu->menu(), &QMenu::aboutToShow, this, [this] { panel->close_all(); });
    for (QWidget* entered :
         std::initializer_list<QWidget*>{Edit3, contacts->toevoegen_button,
                                         contacts->wijzigen_button, contacts->verwijderen_button})
        panel->closeAllOnEnter(entered);
    look.drawMenu(*bar.menuBar);
    contacts->showContacts();
}

Tf_murvelin_unregistered_subcontractor::~Tf_murvelin_unregistered_subcontractor() = default;

void Tf_murvelin_unregistered_subcontractor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_)
        FormActivate();
}

void Tf_murvelin_unregistered_subcontractor::FormActivate() {
    if (activated_)
        return;
    // Set before the load, so a load that fails is not tried again at the next show; loaded_ then
    // stays false and save() refuses.
    activated_ = true;
    const QString own = services_.session().login_contractor_id;
    try {
        panel->loadTables();
        opened_ = SubcontractorRecord::load(services_.database(), own, subcontractor_id_keuze);
    } catch (const std::exception& failure) {
        platform::Dialogs::showMessage(QString::fromUtf8(failure.what()));
        applyTag();
        return;
    }
    edited_ = opened_;
    const CompanyData& c = opened_.company;
    panel->Edit1->setText(c.onderaannemer);
    // A record stored without a country name keeps the default "Nederland".
    if (!c.location_country.isEmpty())
        panel->setCountry(AddressKind::Location, c.location_country);
    panel->Edit31->setText(c.location_adr1);
    panel->Edit32->setText(c.location_zip);
    panel->setPlace(AddressKind::Location, c.location_city);
    panel->Edit33->setToolTip(c.location_city);
    if (!c.mail_country.isEmpty())
        panel->setCountry(AddressKind::Postal, c.mail_country);
    // Each empty postal field falls back on its own to the location field, which is why Edit31 and
    // Edit32 are filled first. With mail_adr1 empty and mail_zip "1234 AB" the window shows the
    // location's street beside 1234 AB.
    panel->Edit41->setText(c.mail_adr1.isEmpty() ? panel->Edit31->text() : c.mail_adr1);
    panel->Edit42->setText(c.mail_zip.isEmpty() ? panel->Edit32->text() : c.mail_zip);
    // An empty postal place is the location's, in the location's country;
    // the place is then looked up in that country's list.
    const QString mailCity = c.mail_city.isEmpty() ? panel->Edit33->text() : c.mail_city;
    if (mailCity == panel->Edit33->text())
        panel->ComboBox4->setCurrentIndex(panel->ComboBox3->currentIndex());
    panel->setPlace(AddressKind::Postal, mailCity);
    panel->Edit51->setText(c.contact_phone);
    panel->Edit52->setText(c.contact_email);
    panel->Edit53->setText(c.website);

    panel->CheckBox1->setChecked(opened_.judgements.trusted);
    for (const QString& code : opened_.activityCodes)
        panel->addActivityCode(code);
    // Whether there is a rating is kept in the visibility of Edit3, not in the number: a stored 0
    // gives SpinEdit6 0 with Edit3 hidden, no rating gives Edit3 shown.
    if (opened_.judgements.rating) {
        SpinEdit6->setValue(*opened_.judgements.rating);
        Edit3->hide();
    } else {
        Edit3->show();
    }
    panel->loadMemo(opened_.judgements.memo);
    contacts->showContacts();
    // What the window filled in by itself is not the user's change.
    shown_ = panel->company();
    // These snapshots need the fields filled first. With an empty mail_adr1 the postal field shows
    // the location's street; compared with opened_ that would count as a change, compared with
    // shown_ it does not.
    shownCodes_ = panel->activityCodes();
    shownNotes_ = shownJudgements();
    // A read that succeeds but finds no record also leaves loaded_ false: the window opens, but
    // save() shows LoadFailed and hasUnsavedWork() reports nothing.
    loaded_ = opened_.found;
    applyTag();
    panel->Edit1->setFocus();
}

// Runs after a failed load as well, so "ZELF" does not depend on the record being read. A change
// to Tag after that has no effect on the panel.
void Tf_murvelin_unregistered_subcontractor::applyTag() {
    Panel1->setVisible(Tag == 1);
}

bool Tf_murvelin_unregistered_subcontractor::checksPass() {
    return panel->checksPass();
}

// Both save commands and the question in done() come through here, and claim goes unchanged to the
// record's save(). Each way out before done(1) leaves the window open with what was typed: a
// record not loaded, a failed field check, a refusal or an error.
void Tf_murvelin_unregistered_subcontractor::save(bool claim) {
    panel->close_all();
    if (!loaded_) {
        services_.info(LoadFailed);
        return;
    }
    if (!checksPass())
        return;
    // Only the panel's and the rating's values are collected here; the contact persons need no
    // step, since the group has already changed them in edited_.
    const CompanyDataPanel& p = *panel;
    edited_.company = p.company();
    edited_.activityCodes = p.activityCodes();
    edited_.judgements = shownJudgements();
    try {
        edited_.save(services_.database(), services_.session().login_contractor_id, opened_, shown_,
                     claim, today);
    } catch (const SaveRefused& refused) {
        services_.info(refused.message());
        return;
    } catch (const std::exception& failure) {
        platform::Dialogs::showMessage(QString::fromUtf8(failure.what()));
        contacts->showContacts();
        return;
    }
    done(1);
}

void Tf_murvelin_unregistered_subcontractor::menubutton_opslaanClick() {
    save(false);
}

void Tf_murvelin_unregistered_subcontractor::opslaan_met_vergrendeling_menubuttonClick() {
    save(true);
}

void Tf_murvelin_unregistered_subcontractor::prestaties_menubuttonClick() {
    panel->close_all();
    // The query only decides whether there is anything to show for the logged-in company and this
    // subcontractor; without a row the statistics window is not opened.
    platform::Query query(services_.database());
    query << QStringLiteral("select `oa_id`,`volgno`,`datum` from `oa_data` where `aan_id`=") +
                 platform::Database::quote(services_.session().login_contractor_id) +
                 QStringLiteral(" and (`oa_id`=") +
                 platform::Database::quote(subcontractor_id_keuze) + QStringLiteral(")");
    query.open();
    if (query.isEmpty()) {
        services_.info(QStringLiteral("er zijn geen statistieken bekend van deze onderaannemer"));
        return;
    }
    // Lives on the stack, so it exists only until execModal() returns. The title takes the name as
    // it now stands in Edit1, saved or not.
    Tf_oa_statistieken statistics(services_, this);
    statistics.gekozen_oa_id = subcontractor_id_keuze;
    statistics.setWindowTitle(QStringLiteral("statistieken van \"") + panel->Edit1->text() + u'"');
    platform::Dialogs::execModal(statistics);
}

void Tf_murvelin_unregistered_subcontractor::memubutton_sluitenClick() {
    panel->close_all();
    done(2);
}

Judgements Tf_murvelin_unregistered_subcontractor::shownJudgements() const {
    Judgements j = edited_.judgements;
    j.trusted = panel->CheckBox1->isChecked();
    // isHidden() tells whether Edit3 itself was hidden. isVisible() would be false for any field
    // while the window is not yet shown, and a missing rating would then be read as the number in
    // SpinEdit6.
    if (Edit3->isHidden())
        j.rating = SpinEdit6->value();
    else
        j.rating.reset();
    // When the panel gives no memo, the loaded text stands in for it, so a save passes on the old
    // memo and not an empty one.
    j.memo = panel->memo().value_or(opened_.judgements.memo);
    return j;
}

bool Tf_murvelin_unregistered_subcontractor::hasUnsavedWork() const {
    // A record that could not be read holds nothing that could be stored.
    if (!loaded_)
        return false;
    // The persons are compared with opened_ because the window fills in nothing there by itself.
    // removedIds() is asked separately, so a removal counts even where the two lists compare
    // equal.
    return panel->company() != shown_ || panel->activityCodes() != shownCodes_ ||
           shownJudgements() != shownNotes_ ||
           edited_.contacts.contacts() != opened_.contacts.contacts() ||
           !edited_.contacts.removedIds().isEmpty();
}

// Escape and the title bar's close button arrive here as well, since QDialog::reject() calls
// done(). In Qt a hidden action is also disabled, so when the caller hides the plain save, Ja runs
// save(true); left visible and enabled, it runs save(false).
void Tf_murvelin_unregistered_subcontractor::done(int result) {
    // A save closes with 1 once it went through; Ja saves as the window's
    // own save command does (the plain one where the caller left it) and
    // leaves the window open when the save is refused.
    if (widgets::mayCloseWith(result, hasUnsavedWork(),
                              [this] { save(!menubutton_opslaan->isEnabled()); }))
        QDialog::done(result);
}

// Showing Edit3 is what removes the rating; with the 0 alone shownJudgements() would return a
// rating of 0. Nothing is stored until a save.
void Tf_murvelin_unregistered_subcontractor::beoordeling_leegmaken_buttonClick() {
    SpinEdit6->setValue(0);
    Edit3->show();
}

} // namespace addressbook
