/*
 * Builds a read-only dialog with two tabs and fills it from one row of
 * `plivtor_internet_quotations` the first time it is shown. The grid row has to be current before
 * construction, because the constructor decides from it whether the take-in command is offered;
 * the two keys have to be set before showing, because FormActivate queries with them. FormActivate
 * leaves the request text in aanvraag, and showRequest renders it from there when its tab is open.
 */
#include "addressbook/u_oa_i.h"

#include "addressbook/PortalAddForm.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/ContactList.h"
#include "addressbook/ContactsGroup.h"
#include "addressbook/PortalLink.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Rtf.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace addressbook {

using namespace project::layout;

namespace {

// owner becomes the Qt parent and so deletes the field; name becomes its object name, not a
// visible text.
QLineEdit* addField(QFormLayout* form, QWidget* owner, const QString& label, const char* name) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    form->addRow(label, edit);
    return edit;
}

} // namespace

Tf_oa_i::Tf_oa_i(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("f_oa_i"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Onderaannemer opnemen in online adressenbestand"),
          QStringLiteral("menubutton_opnemen"),
          QStringLiteral("onderaannemer in online adressenbestand opnemen"),
          look.imageAt(78, QStringLiteral("contact-new")),
          [this] {
              opnemenClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(2);
          }}});
    // buttons and items follow the order of the list above: 0 is taking in, 1 is closing.
    // Inserting a command there shifts these indexes.
    menubutton_opnemen = bar.buttons[0];
    Opnemen1 = bar.items[0];
    menubutton_sluiten = bar.buttons[1];

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* data = new QWidget(PageControl1);
    auto* dataLayout = new QVBoxLayout(data);
    auto* company = new QGroupBox(QStringLiteral("onderaannemer"), data);
    auto* companyForm = new QFormLayout(company);
    Edit1 = addField(companyForm, company, QStringLiteral("naam"), "Edit1");
    Edit2 = addField(companyForm, company, QStringLiteral("straat"), "Edit2");
    Edit3 = addField(companyForm, company, QStringLiteral("postcode"), "Edit3");
    Edit4 = addField(companyForm, company, QStringLiteral("plaats"), "Edit4");
    dataLayout->addWidget(company);
    auto* contact = new QGroupBox(QStringLiteral("contactpersoon"), data);
    auto* contactForm = new QFormLayout(contact);
    Edit5 = addField(contactForm, contact, QStringLiteral("naam"), "Edit5");
    Edit6 = addField(contactForm, contact, QStringLiteral("telefoon"), "Edit6");
    Edit7 = addField(contactForm, contact, QStringLiteral("e-mailadres"), "Edit7");
    dataLayout->addWidget(contact);
    auto* download = new QGroupBox(QStringLiteral("download"), data);
    auto* downloadForm = new QFormLayout(download);
    Edit8 = addField(downloadForm, download, QStringLiteral("datum"), "Edit8");
    dataLayout->addWidget(download);
    PageControl1->addTab(data, QStringLiteral("gegevens"));
    RichEdit1 = new QTextEdit(PageControl1);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    PageControl1->addTab(RichEdit1, QStringLiteral("aanvraag"));
    PageControl1->setCurrentIndex(0);
    // Connected after the tabs are added, so building them cannot call showRequest. Page 1 is the
    // request tab; its text is rendered only when that tab is open.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            showRequest();
    });
    layout->addWidget(PageControl1);

    // Only a subcontractor the address book does not know yet is taken in.
    const platform::StringGrid* grid = services_.project().tabgrids.get_tempgrid();
    // Without a grid the command stays hidden. The button and the menu item are separate actions,
    // so both are switched here and in opnemenClick.
    const bool unlinked = grid && portal_link::isUnlinked(*grid, grid->currentRow());
    for (QAction* command : {menubutton_opnemen, Opnemen1}) {
        command->setVisible(unlinked);
        command->setEnabled(unlinked);
    }
    look.drawMenu(*bar.menuBar);
    resize(520, 460);
}

void Tf_oa_i::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        // Set before reading, so a later show event, such as after minimising, neither reads again
        // nor repeats the message of a failed read.
        activated_ = true;
        try {
            FormActivate();
        } catch (const std::exception& e) {
            services_.info(QStringLiteral("de gegevens van de onderaannemer konden niet gelezen "
                                          "worden: ") +
                           QString::fromUtf8(e.what()));
        }
    }
}

// Looks the row up by project, work package and row key together and uses the first one found.
// Without a match it returns before touching a field, the title or aanvraag.
void Tf_oa_i::FormActivate() {
    platform::Query query(services_.database());
    query << QStringLiteral("select * from `plivtor_internet_quotations` where `project_keyno`=") +
                 platform::Database::quote(services_.session().open_project_keyno) +
                 QStringLiteral(" and `act_id`=") + platform::Database::quote(gekozen_act_id) +
                 QStringLiteral(" and `keyveld`=") + platform::Database::quote(gekozen_keyveld);
    query.open();
    if (query.isEmpty())
        return;
    const auto field = [&](const char* name) {
        return query.field(QString::fromLatin1(name));
    };
    Edit1->setText(field("subcontractor_name"));
    Edit2->setText(field("street"));
    Edit3->setText(field("zip_code"));
    Edit4->setText(field("city"));
    Edit5->setText(field("contact_person_name"));
    Edit6->setText(field("contact_person_telephone"));
    Edit7->setText(field("contact_person_email"));
    Edit8->setText(field("download_date"));
    // Stored with "~" for every backslash, which the text column cannot hold
    // as such.
    aanvraag = field("invoice");
    // Has to come before showRequest, since RTF control words start with a backslash: a stored
    // `{~rtf1` becomes `{\rtf1`.
    aanvraag.replace(u'~', u'\\');
    setWindowTitle(QStringLiteral("gegevens van onderaannemer ") + Edit1->text());
    // currentChanged fires only on a switch of tab, so a request tab that is already open has to
    // be filled here.
    if (PageControl1->currentIndex() == 1)
        showRequest();
}

// Tries RTF first; text that is not RTF, or for which readRtf returns false, is shown as it
// stands, replacing whatever the document held.
void Tf_oa_i::showRequest() {
    if (platform::isRtf(aanvraag)) {
        if (platform::readRtf(aanvraag, *RichEdit1->document()))
            return;
    }
    RichEdit1->setPlainText(aanvraag);
}

// Works on the row that is current at the moment of the click. When takeInPortalSubcontractor
// returns false both commands stay as they are; after success they disappear, so this window does
// not offer to take the same row in twice.
void Tf_oa_i::opnemenClick() {
    const platform::StringGrid* grid = services_.project().tabgrids.get_tempgrid();
    if (!grid || !takeInPortalSubcontractor(services_, grid->currentRow(), this))
        return;
    for (QAction* command : {menubutton_opnemen, Opnemen1}) {
        command->setVisible(false);
        command->setEnabled(false);
    }
}

} // namespace addressbook
