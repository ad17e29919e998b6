/*
 * Takes a contact person's details in four text fields and hands them to the ContactList it got by
 * reference. The caller sets staf_rij before the window is used, which decides between adding and
 * changing. The fields are not filled from that row, so for a change the caller puts the present
 * values in them first, as whatever they hold is passed on.
 */
#include "addressbook/u_murvelin_staf.h"

#include "addressbook/ContactList.h"
#include "widgets/FieldNavigation.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace addressbook {

Tf_murvelin_staf::Tf_murvelin_staf(ContactList& contacts, widgets::MainWindowServices& services,
                                   QWidget* parent)
    : QDialog(parent), contacts_(contacts), services_(services) {
    setObjectName(QStringLiteral("f_murvelin_staf"));
    setWindowTitle(QStringLiteral("personeelslid toevoegen"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services_.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("gegevens personeelslid invoeren"),
          look.imageAt(45, QStringLiteral("save")),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Sluiten"), QStringLiteral("menubutton_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              menubutton_sluitenClick();
          }}});
    menubutton_opslaan = bar.buttons[0];
    menubutton_sluiten = bar.buttons[1];
    auto* form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit4->setObjectName(QStringLiteral("Edit4"));
    form->addRow(QStringLiteral("naam"), Edit1);
    form->addRow(QStringLiteral("functie"), Edit2);
    form->addRow(QStringLiteral("telefoon"), Edit3);
    form->addRow(QStringLiteral("e-mail adres"), Edit4);
    layout->addLayout(form);
    new widgets::FieldNavigation({Edit1, Edit2, Edit3, Edit4}, this);
    look.drawMenu(*bar.menuBar);
}

void Tf_murvelin_staf::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show that opensWindow() accepts moves the focus; after any other the cursor stays in
    // the field it was in.
    if (!widgets::opensWindow(*event))
        return;
    Edit1->setFocus();
}

void Tf_murvelin_staf::menubutton_opslaanClick() {
    // The list itself judges the input and gets the row along with the name, phone and e-mail; the
    // function is not passed. On a refusal the typed text stays and the focus returns to the name,
    // whichever field was at fault.
    if (const auto refusal =
            contacts_.refusal(staf_rij, Edit1->text(), Edit3->text(), Edit4->text())) {
        services_.informatie(*refusal);
        Edit1->setFocus();
        return;
    }
    // The default -1 adds; 0 already is a row, so it changes that entry.
    if (staf_rij < 0)
        contacts_.add(Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text());
    else
        contacts_.change(staf_rij, Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text());
    done(1);
}

void Tf_murvelin_staf::menubutton_sluitenClick() {
    done(2);
}

} // namespace addressbook
