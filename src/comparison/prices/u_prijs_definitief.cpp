/*
 * Lets the user adjust a price by a percentage or by hand before it is written to line row_ of the
 * quote at column base k_. The original price is read-only and is the base for each percentage
 * change, which fills the price to enter. Entering gathers the fields into an origins::TakenPrice
 * again and closes with code 1 once origins::writeTakenPrice accepts it; closing gives 2.
 */
#include "comparison/prices/u_prijs_definitief.h"

#include "comparison/prices/FieldKeys.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace comparison {

Tf_prijs_definitief::Tf_prijs_definitief(widgets::MainWindowServices& services,
                                         ComparisonSheet& sheet, int k, int row,
                                         const origins::TakenPrice& price, QWidget* parent)
    : QDialog(parent), services_(services), sheet_(sheet), k_(k), row_(row) {
    setWindowTitle(QStringLiteral("prijs invoeren"));
    auto* layout = new QVBoxLayout(this);
    widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Prijs invoeren"), QStringLiteral("menubutton_invoeren"),
          QStringLiteral("prijs invoeren in het offertevergelijkingsscherm"),
          widgets::WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              Invoeren1Click();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_sluiten"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              menubutton_sluitenClick();
          }}});
    Label1 = new QLabel(price.description, this);
    layout->addWidget(Label1);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    Edit1 = new QLineEdit(price.start, this);
    Edit1->setReadOnly(true);
    form->addRow(QStringLiteral("oorspronkelijke prijs €"), Edit1);
    SpinEdit1 = new QSpinBox(this);
    // The range has to be set before the value, since a spin box starts with 0 to 99 and would
    // turn -10 into 0.
    SpinEdit1->setRange(-100, 100);
    SpinEdit1->setValue(price.percent);
    SpinEdit1->setSuffix(QStringLiteral(" %"));
    form->addRow(QStringLiteral("ophogen/verlagen"), SpinEdit1);
    Edit2 = new QLineEdit(price.entered, this);
    form->addRow(QStringLiteral("in te voeren prijs €"), Edit2);
    fieldkeys::install(Edit2,
                       [](const QString& t, QChar c) { return fieldkeys::decimal(t, c, true); });
    CheckBox1 = new QCheckBox(QStringLiteral("omschrijving mee invoeren"), this);
    CheckBox1->setChecked(price.withDescription);
    layout->addWidget(CheckBox1);
    // Connecting after the start values are in place keeps price.entered as given; an earlier
    // connection would let setValue recalculate it, before Edit2 exists.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
    Edit2->setFocus();
}

// The sum starts from the original price each time, so percentages do not pile up: 10 followed by
// 20 gives the original raised by 20. A price typed by hand is replaced.
void Tf_prijs_definitief::SpinEdit1Change() {
    Edit2->setText(origins::raisedPrice(Edit1->text(), SpinEdit1->value()));
}

void Tf_prijs_definitief::Invoeren1Click() {
    const origins::TakenPrice p{Label1->text(), Edit1->text(), SpinEdit1->value(), Edit2->text(),
                                CheckBox1->isChecked()};
    // A refused price leaves the window open, so the user can correct it.
    if (!origins::writeTakenPrice(sheet_, k_, row_, p)) {
        services_.info(QStringLiteral("de in te voeren prijs is geen getal"));
        return;
    }
    done(1);
}

} // namespace comparison
