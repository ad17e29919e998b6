/*
 * Records the outcome of one subcontractor's quote together with its date. The constructor fills
 * the fields from the two grid rows it was given, and Invoeren1Click checks the date and the
 * chosen option before QuoteReceipt::apply gets them. The same rows serve for reading and for
 * storing, so they must keep pointing at the same activity and subcontractor while the dialog is
 * open. It ends with result 1 after storing and 2 after the close command.
 */
#include "requests/u_offertescherm.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "widgets/DateField.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace requests {

using namespace project::layout;

Tf_offertescherm::Tf_offertescherm(QuoteReceipt& receipt, QuoteReceipt::Rows rows,
                                   widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), receipt_(receipt), rows_(rows), main_(main) {
    setObjectName(QStringLiteral("f_offertescherm"));
    setWindowTitle(QStringLiteral("offertescherm"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("offertbijlage invoeren"), look.imageAt(45, QStringLiteral("save")),
          [this] {
              Invoeren1Click();
          }},
         {QStringLiteral("Invoeren en offertevergelijkingsscherm openen"),
          QStringLiteral("menubutton_vergelijken"),
          QStringLiteral("opslaan en offerte vergelijkingsscherm openen"),
          look.imageAt(6, QStringLiteral("open")),
          [this] {
              Invoerenenvergelijken1Click();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(2);
          }}});
    // The indices follow the order of the command list above: moving a command there means
    // changing them here too.
    Invoeren1 = bar.items[0];
    Invoerenenvergelijken1 = bar.items[1];
    Schermsluiten1 = bar.items[2];
    invoerenButton = bar.buttons[0];
    vergelijkenButton = bar.buttons[1];

    auto* form = new QFormLayout;
    layout->addLayout(form);
    const platform::StringGrid& grid = *receipt_.grids().get_tempgrid();
    Edit1 = new QLineEdit(grid.cell(ColName, rows_.activity), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    form->addRow(QStringLiteral("activiteit"), Edit1);
    // Only the shown text is trimmed; the cell in the grid keeps its blanks.
    Edit2 = new QLineEdit(grid.cell(ColName, rows_.subcontractor).trimmed(), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    form->addRow(QStringLiteral("oa/lev."), Edit2);
    DateTimePicker1 = new widgets::DateField(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDate(QDate::currentDate());
    form->addRow(QStringLiteral("datum"), DateTimePicker1);
    RadioButton1 = new QRadioButton(QStringLiteral("offerte binnen"), this);
    RadioButton2 =
        new QRadioButton(QStringLiteral("onderaannemer/leverancier maakt geen offerte"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("offertemarkering verwijderen"), this);
    // The counter yields the object names RadioButton1 to RadioButton3, in the order of the list
    // in the loop.
    int index = 1;
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3}) {
        button->setObjectName(QStringLiteral("RadioButton%1").arg(index++));
        layout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this] { choiceChanged(); });
    }
    // The option follows the mark already in the quote cell. Every outcome other than NoQuote
    // starts on "offerte binnen", so removing a mark is never preselected and has to be chosen by
    // the user.
    if (QuoteReceipt::preselected(grid.cell(ColQuote, rows_.subcontractor)) ==
        QuoteReceipt::Choice::NoQuote)
        RadioButton2->setChecked(true);
    else
        RadioButton1->setChecked(true);
    choiceChanged();
    look.drawMenu(*bar.menuBar);
}

// Comparing prices is offered only for a received quote, so the menu item and its button switch
// together. Moving from one option to another toggles two buttons and runs this twice; because it
// reads the state afresh, the outcome is the same.
void Tf_offertescherm::choiceChanged() {
    const bool received = RadioButton1->isChecked();
    Invoerenenvergelijken1->setEnabled(received);
    vergelijkenButton->setEnabled(received);
}

void Tf_offertescherm::Invoeren1Click() {
    // A typed date that does not exist has been told; the user types again.
    if (!DateTimePicker1->commitTyped()) {
        DateTimePicker1->setFocus();
        return;
    }
    // The picked day gets the present time because it is compared with a full date and time. Today
    // picked at 14:30 becomes today 14:30, which is not later than the "now" read just after it.
    const QDateTime chosen(DateTimePicker1->date(), QTime::currentTime());
    if (const QString refusal = QuoteReceipt::dateRefusal(chosen, QDateTime::currentDateTime());
        !refusal.isEmpty()) {
        main_.informatie(refusal);
        return;
    }
    QuoteReceipt::Choice choice;
    if (RadioButton1->isChecked())
        choice = QuoteReceipt::Choice::Received;
    else if (RadioButton2->isChecked())
        choice = QuoteReceipt::Choice::NoQuote;
    else if (RadioButton3->isChecked())
        choice = QuoteReceipt::Choice::Removed;
    else {
        // Leaving here also keeps `choice` from reaching apply without a value.
        main_.informatie(QStringLiteral("U heeft nog geen optie geselecteerd"));
        return;
    }
    // Only the date is stored; the time served the check above. The grids are drawn again after
    // apply, so that they show the new mark.
    receipt_.apply(rows_, choice, DateTimePicker1->date());
    main_.refreshGrids();
    done(1);
}

void Tf_offertescherm::Invoerenenvergelijken1Click() {
    vergelijken = 1;
    Invoeren1Click();
}

} // namespace requests
