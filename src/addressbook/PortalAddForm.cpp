/*
 * Turns a subcontractor's portal answer into an address-book record. takeInPortalSubcontractor
 * checks the row of the current grid, lets prefillFromPortal copy the stored quote into the add
 * form, and shows that form modally. When the form closes with OK and carries a new id,
 * portal_link::link writes that id to the matching grid rows, after which the grids are refreshed
 * and the project is saved. A database error during the prefill is reported and ends the operation
 * before the form is shown.
 */
#include "addressbook/PortalAddForm.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/ContactsGroup.h"
#include "addressbook/PortalLink.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "widgets/MainWindowServices.h"

#include <QLineEdit>
#include <QListWidget>

namespace addressbook {

void prefillFromPortal(Tf_murvelin_oa_toevoegen& add, widgets::MainWindowServices& services,
                       const platform::StringGrid& grid, int row) {
    using namespace project::layout;
    // The code cell holds one row-code character before the key, so "i123" looks for `keyveld`
    // 123.
    const QString key = grid.cell(ColCode, row).mid(1);
    const int wp = portal_link::workPackageRowOf(grid, row);
    platform::Query query(services.database());
    query << QStringLiteral("select * from `plivtor_internet_quotations` where `keyveld`=") +
                 platform::Database::quote(key) + QStringLiteral(" and `project_keyno`=") +
                 platform::Database::quote(services.session().open_project_keyno);
    query.open();
    // A missing quote is no error: the form stays as constructed and the caller still shows it.
    if (query.isEmpty())
        return;
    const auto field = [&](const char* name) {
        return query.field(QString::fromLatin1(name));
    };
    CompanyDataPanel& panel = *add.panel;
    panel.Edit1->setText(field("subcontractor_name"));
    panel.ListBox5->addItem(grid.cell(ColWpCode, wp));
    panel.ListBox11->addItem(grid.cell(ColName, wp));
    panel.Edit31->setText(field("street"));
    panel.Edit32->setText(field("zip_code"));
    // As free text: a Dutch place must still be taken from the list.
    panel.Edit33->setText(field("city"));
    panel.Edit51->setText(field("contact_person_telephone"));
    panel.Edit52->setText(field("contact_person_email"));
    add.contactList().add(field("contact_person_name").trimmed(), QStringLiteral("onbekend"),
                          field("contact_person_telephone"), field("contact_person_email"));
    add.contacts->showContacts();
}

bool takeInPortalSubcontractor(widgets::MainWindowServices& services, int row, QWidget* parent) {
    project::ProjectGrids& grids = services.project().tabgrids;
    const platform::StringGrid* grid = grids.get_tempgrid();
    // isUnlinked also checks the row's range, so the cell reads for `row` further on stay inside
    // the grid.
    if (!grid || !portal_link::isUnlinked(*grid, row))
        return false;
    Tf_murvelin_oa_toevoegen add(services, parent);
    try {
        prefillFromPortal(add, services, *grid, row);
    } catch (const platform::DatabaseError& e) {
        services.info(QStringLiteral("de gegevens van de onderaannemer konden niet gelezen "
                                     "worden: ") +
                      QString::fromUtf8(e.what()));
        return false;
    }
    // An OK that brought no new id leaves the grids untouched, just like a cancel.
    if (platform::Dialogs::execModal(add) != platform::Dialogs::ResultOk ||
        add.new_subcontractor_id.isEmpty())
        return false;
    // Linking comes first, so that the refresh and the save work on the new keys.
    portal_link::link(grids, *grid, row, add.new_subcontractor_id);
    services.refreshGrids();
    services.Opslaan1Click();
    return true;
}

} // namespace addressbook
