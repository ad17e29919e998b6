#include "addressbook/u_murvelin_unregistered_subcontractor.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/u_murvelin_memo.h"
#include "addressbook/u_murvelin_staf.h"
#include "addressbook/u_oa_statistieken.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
    Opslaan1 = bar.items[0];
    menubutton_opslaan = bar.buttons[0];
    opslaan_met_vergrendeling_menubutton = bar.buttons[1];
    prestaties_menubutton = bar.buttons[2];
    memubutton_sluiten = bar.buttons[3];
    menubutton_opslaan->setText(QStringLiteral("opslaan in Murvelin zonder vergrendeling"));
    opslaan_met_vergrendeling_menubutton->setText(
        QStringLiteral("Opslaan in Murvelin met vergrendeling"));
    bar.toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    Panel1 = new QLabel(QStringLiteral("ZELF"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("background: yellow; padding: 4px"));
    Panel1->hide();
    layout->addWidget(Panel1);

    panel = new CompanyDataPanel(services, this);
    layout->addWidget(panel);

    auto* rating = new QGroupBox(QStringLiteral("beoordeling"), this);
    auto* ratingLayout = new QHBoxLayout(rating);
    SpinEdit6 = new QSpinBox(rating);
    SpinEdit6->setObjectName(QStringLiteral("SpinEdit6"));
    SpinEdit6->setRange(0, 10);
    Edit3 = new QLineEdit(rating);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    Edit3->setFrame(false);
    beoordeling_leegmaken_button = new QPushButton(QStringLiteral("x"), rating);
    beoordeling_leegmaken_button->setToolTip(QStringLiteral("beoordeling verwijderen"));
    ratingLayout->addWidget(SpinEdit6);
    ratingLayout->addWidget(Edit3);
    ratingLayout->addWidget(beoordeling_leegmaken_button);
    layout->addWidget(rating);
    connect(SpinEdit6, &QSpinBox::valueChanged, this, [this] { Edit3->hide(); });
    connect(beoordeling_leegmaken_button, &QPushButton::clicked, this,
            &Tf_murvelin_unregistered_subcontractor::beoordeling_leegmaken_buttonClick);

    auto* contacts = new QGroupBox(QStringLiteral("contacten"), this);
    auto* contactsLayout = new QVBoxLayout(contacts);
    grid8.setColCount(10);
    grid8.setRowCount(2);
    grid8.setFixedRows(1);
    const QStringList headers{QString(),
                              QStringLiteral("naam"),
                              QStringLiteral("functie"),
                              QStringLiteral("telefoon"),
                              QStringLiteral("e-mail adres"),
                              QStringLiteral("memo")};
    for (int col = 0; col < headers.size(); ++col)
        grid8.setCell(col, 0, headers.at(col));
    grid8.setColWidth(0, 24);
    grid8.setColWidth(4, 293);
    for (int col = 6; col <= 9; ++col)
        grid8.setColWidth(col, 0);
    grid8View = new platform::StringGridView(&grid8, contacts);
    grid8View->setObjectName(QStringLiteral("grid8"));
    grid8View->setSelectionColor(Qt::yellow);
    platform::StringGridHooks hooks;
    hooks.radioClick = [this](int, int row) {
        grid8RadioClick(row);
    };
    hooks.click = [this](int col, int row, Qt::KeyboardModifiers) {
        if (col == 5)
            grid8ButtonClick(row);
    };
    hooks.cellColor = [this](int col, int row) -> std::optional<QColor> {
        if (row >= 1 && col <= 4 && grid8.cell(7, row) == QStringLiteral("X"))
            return palette().color(QPalette::Light);
        return std::nullopt;
    };
    grid8View->hooks() = hooks;
    contactsLayout->addWidget(grid8View);
    auto* buttons = new QHBoxLayout;
    toevoegen_button = new QPushButton(QStringLiteral("toevoegen"), contacts);
    wijzigen_button = new QPushButton(QStringLiteral("wijzigen"), contacts);
    verwijderen_button = new QPushButton(QStringLiteral("verwijderen"), contacts);
    buttons->addWidget(toevoegen_button);
    buttons->addWidget(wijzigen_button);
    buttons->addWidget(verwijderen_button);
    contactsLayout->addLayout(buttons);
    layout->addWidget(contacts);
    connect(toevoegen_button, &QPushButton::clicked, this,
            &Tf_murvelin_unregistered_subcontractor::toevoegen_buttonClick);
    connect(wijzigen_button, &QPushButton::clicked, this,
            &Tf_murvelin_unregistered_subcontractor::wijzigen_buttonClick);
    connect(verwijderen_button, &QPushButton::clicked, this,
            &Tf_murvelin_unregistered_subcontractor::verwijderen_buttonClick);
    layout->addWidget(new QLabel(QStringLiteral("* verplichte velden"), this));

    look.drawMenu(*bar.menuBar);
    showContacts();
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
    panel->Edit41->setText(c.mail_adr1);
    panel->Edit42->setText(c.mail_zip);
    panel->setPlace(AddressKind::Postal, c.mail_city);
    if (panel->Edit41->text().isEmpty())
        panel->Edit41->setText(panel->Edit31->text());
    if (panel->Edit42->text().isEmpty())
        panel->Edit42->setText(panel->Edit32->text());
    if (panel->Edit43->text().isEmpty())
        panel->Edit43->setText(panel->Edit33->text());
    if (panel->Edit43->text() == panel->Edit33->text())
        panel->ComboBox4->setCurrentIndex(panel->ComboBox3->currentIndex());
    panel->Edit51->setText(c.contact_phone);
    panel->Edit52->setText(c.contact_email);
    panel->Edit53->setText(c.website);

    panel->CheckBox1->setChecked(opened_.judgements.trusted);
    for (const QString& code : opened_.activityCodes)
        panel->addActivityCode(code);
    if (opened_.judgements.rating) {
        SpinEdit6->setValue(*opened_.judgements.rating);
        Edit3->hide();
    } else {
        Edit3->show();
    }
    panel->loadMemo(opened_.judgements.memo);
    showContacts();
    loaded_ = opened_.found;
    applyTag();
    panel->Edit1->setFocus();
}

void Tf_murvelin_unregistered_subcontractor::applyTag() {
    Panel1->setVisible(Tag == 1);
}

bool Tf_murvelin_unregistered_subcontractor::checksPass() {
    return panel->checksPass();
}

void Tf_murvelin_unregistered_subcontractor::save(bool claim) {
    panel->close_all();
    if (!loaded_) {
        services_.info(LoadFailed);
        return;
    }
    if (!checksPass())
        return;
    const CompanyDataPanel& p = *panel;
    CompanyData& c = edited_.company;
    c.onderaannemer = p.Edit1->text();
    c.location_adr1 = p.Edit31->text();
    c.location_zip = p.Edit32->text();
    c.location_city = p.Edit33->text();
    c.location_country = p.country(AddressKind::Location);
    c.mail_adr1 = p.Edit41->text();
    c.mail_zip = p.Edit42->text();
    c.mail_city = p.Edit43->text();
    c.mail_country = p.country(AddressKind::Postal);
    c.contact_phone = p.Edit51->text();
    c.contact_email = p.Edit52->text();
    c.website = p.Edit53->text();
    edited_.activityCodes = p.activityCodes();
    Judgements& j = edited_.judgements;
    j.trusted = p.CheckBox1->isChecked();
    if (Edit3->isHidden())
        j.rating = SpinEdit6->value();
    else
        j.rating.reset();
    j.memo = p.memo().value_or(opened_.judgements.memo);
    try {
        edited_.save(services_.database(), services_.session().login_contractor_id, opened_, claim,
                     today);
    } catch (const SaveRefused& refused) {
        services_.info(refused.message());
        return;
    } catch (const std::exception& failure) {
        platform::Dialogs::showMessage(QString::fromUtf8(failure.what()));
        showContacts();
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
    Tf_oa_statistieken statistics(services_, this);
    statistics.gekozen_oa_id = subcontractor_id_keuze;
    statistics.setWindowTitle(QStringLiteral("statistieken van \"") + panel->Edit1->text() + u'"');
    platform::Dialogs::execModal(statistics);
}

void Tf_murvelin_unregistered_subcontractor::memubutton_sluitenClick() {
    panel->close_all();
    done(2);
}

void Tf_murvelin_unregistered_subcontractor::beoordeling_leegmaken_buttonClick() {
    SpinEdit6->setValue(0);
    Edit3->show();
}

void Tf_murvelin_unregistered_subcontractor::showContacts() {
    ContactList& list = edited_.contacts;
    grid8.setRowCount(std::max(2, list.size() + 1));
    grid8.clearRows(1, grid8.rowCount() - 1);
    for (int i = 0; i < list.size(); ++i) {
        const Contact& c = list.at(i);
        const int row = i + 1;
        grid8.setCell(1, row, c.name);
        grid8.setCell(2, row, c.function);
        grid8.setCell(3, row, c.telephone);
        grid8.setCell(4, row, c.email);
        grid8.setCell(5, row,
                      c.memo.trimmed().isEmpty() ? QStringLiteral("schrijf memo")
                                                 : QStringLiteral("open memo"));
        grid8.setCell(6, row, c.personId);
        grid8.setCell(7, row, c.fromSubcontractor ? QStringLiteral("X") : QString());
        grid8.setCell(8, row, c.memo);
        grid8.setCell(9, row, c.mainContact ? QStringLiteral("1") : QStringLiteral("0"));
        grid8.removeRadio(0, row);
        grid8.addRadio(0, row, c.mainContact);
        grid8.showRow(row);
        grid8.setRowHeight(row, grid8.defaultRowHeight());
    }
    if (list.size() == 0) {
        grid8.removeRadio(0, 1);
        grid8.setRowHeight(1, 0);
    }
    const bool any = list.size() > 0;
    wijzigen_button->setEnabled(any);
    verwijderen_button->setEnabled(any);
}

void Tf_murvelin_unregistered_subcontractor::grid8RadioClick(int row) {
    if (row < 1 || row > edited_.contacts.size())
        return;
    edited_.contacts.toggleMainContact(row - 1);
    showContacts();
}

void Tf_murvelin_unregistered_subcontractor::grid8ButtonClick(int row) {
    if (row < 1 || row > edited_.contacts.size())
        return;
    Tf_murvelin_memo memo(edited_.contacts, row - 1, services_, this);
    memo.setWindowTitle(QStringLiteral("memo behorende bij ") + edited_.contacts.at(row - 1).name);
    platform::Dialogs::execModal(memo);
    showContacts();
}

void Tf_murvelin_unregistered_subcontractor::toevoegen_buttonClick() {
    panel->close_all();
    Tf_murvelin_staf staf(edited_.contacts, services_, this);
    staf.staf_rij = -1;
    platform::Dialogs::execModal(staf);
    showContacts();
}

void Tf_murvelin_unregistered_subcontractor::wijzigen_buttonClick() {
    panel->close_all();
    const int row = grid8.currentRow() - 1;
    if (row < 0 || row >= edited_.contacts.size())
        return;
    if (const auto refusal = edited_.contacts.editRefusal(row, panel->Edit1->text())) {
        services_.info(*refusal);
        return;
    }
    const Contact& c = edited_.contacts.at(row);
    Tf_murvelin_staf staf(edited_.contacts, services_, this);
    staf.staf_rij = row;
    staf.Edit1->setText(c.name);
    staf.Edit2->setText(c.function);
    staf.Edit3->setText(c.telephone);
    staf.Edit4->setText(c.email);
    staf.setWindowTitle(QStringLiteral("gegevens van ") + c.name + QStringLiteral(" wijzigen"));
    platform::Dialogs::execModal(staf);
    showContacts();
}

void Tf_murvelin_unregistered_subcontractor::verwijderen_buttonClick() {
    panel->close_all();
    const int row = grid8.currentRow() - 1;
    if (row < 0 || row >= edited_.contacts.size())
        return;
    // The subcontractor's own persons are shared by every company.
    if (const auto refusal = edited_.contacts.editRefusal(row, panel->Edit1->text())) {
        services_.info(*refusal);
        return;
    }
    edited_.contacts.remove(row);
    showContacts();
}

} // namespace addressbook
