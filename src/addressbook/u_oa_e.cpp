/*
 * Shows one subcontractor's company and contact details in read-only fields. The caller sets
 * gekozen_oa_id, and contacttekst if it has a contact of its own, before the first show, because
 * showEvent() runs FormActivate() only that once. The company data comes from the database row;
 * the contact comes from contacttekst or else from that same row.
 */
#include "addressbook/u_oa_e.h"

#include "platform/Database.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace addressbook {

namespace {

QLineEdit* addField(QFormLayout* form, QWidget* owner, const QString& label, const char* name) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    form->addRow(label, edit);
    return edit;
}

} // namespace

Tf_oa_e::Tf_oa_e(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("f_oa_e"));
    setWindowTitle(QStringLiteral("gegevens van onderaannemer"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(2);
          }}});
    menubutton_sluiten = bar.buttons[0];

    auto* company = new QGroupBox(QStringLiteral("bedrijfsgegevens"), this);
    auto* companyForm = new QFormLayout(company);
    Edit1 = addField(companyForm, company, QStringLiteral("naam"), "Edit1");
    Edit2 = addField(companyForm, company, QStringLiteral("straat"), "Edit2");
    Edit3 = addField(companyForm, company, QStringLiteral("postcode"), "Edit3");
    Edit4 = addField(companyForm, company, QStringLiteral("plaats"), "Edit4");
    layout->addWidget(company);
    auto* contact = new QGroupBox(QStringLiteral("contactgegevens"), this);
    auto* contactForm = new QFormLayout(contact);
    Edit5 = addField(contactForm, contact, QStringLiteral("naam"), "Edit5");
    Edit6 = addField(contactForm, contact, QStringLiteral("telefoon"), "Edit6");
    Edit7 = addField(contactForm, contact, QStringLiteral("e-mail"), "Edit7");
    layout->addWidget(contact);
    look.drawMenu(*bar.menuBar);
    resize(420, 320);
}

void Tf_oa_e::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        // Set before the read, so a failed read gives one message and is not repeated each time
        // the window is shown again.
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

void Tf_oa_e::FormActivate() {
    // Name, phone and e-mail are expected in this order with # between them. "Jan#12" gives "Jan",
    // "12" and, through part(), an empty e-mail; a fourth part is ignored.
    const QStringList parts = contacttekst.split(u'#');
    const auto part = [&](qsizetype i) {
        return i < parts.size() ? parts[i] : QString();
    };

    platform::Query query(services_.database());
    query << QStringLiteral("select * from `murvelin_onderaannemers` where `subcontractor_id`=") +
                 platform::Database::quote(gekozen_oa_id);
    query.open();
    // Without a matching row each field reads as empty text, so the window still opens, with the
    // company data blank.
    const auto field = [&](const char* name) {
        return query.isEmpty() ? QString() : query.field(QString::fromLatin1(name));
    };
    Edit1->setText(field("onderaannemer"));
    Edit2->setText(field("location_adr1"));
    Edit3->setText(field("location_zip"));
    Edit4->setText(field("location_city"));
    // A given contacttekst replaces the stored contact as a whole: with "Jan#12" the e-mail stays
    // blank even if the row has one.
    if (!contacttekst.isEmpty()) {
        Edit5->setText(part(0));
        Edit6->setText(part(1));
        Edit7->setText(part(2));
    } else {
        // Trimmed so that a name of only spaces also becomes "onbekend"; a missing row ends up
        // there too.
        const QString name = field("contact_name").trimmed();
        Edit5->setText(name.isEmpty() ? QStringLiteral("onbekend") : name);
        Edit6->setText(field("contact_phone"));
        Edit7->setText(field("contact_email"));
    }
}

} // namespace addressbook
