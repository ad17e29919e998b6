/*
 * Runs a dialog that prices a line from labour: quantity, norm and hourly wage give the wage
 * amount, and material and equipment are added for the total. Description, quantity and unit come
 * from the sheet's row when the window opens; the other figures are typed, restored by reopenFill
 * or, for the norm, chosen in Tf_normen. Edits pass through EditChange, which recomputes with the
 * origins functions unless filling_ is set. The sheet is only read here: the dialog ends with 1 on
 * entry, and labour() hands out the values.
 */
#include "comparison/prices/u_arbeid.h"

#include "comparison/prices/FieldKeys.h"
#include "comparison/prices/u_normen.h"
#include "platform/Dialogs.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace comparison {

using namespace sheet;

// The sheet is held by reference and must outlive the dialog. The row is fixed for the dialog's
// whole life.
Tf_arbeid::Tf_arbeid(widgets::MainWindowServices& services, const ComparisonSheet& sheet, int row,
                     QWidget* parent)
    : QDialog(parent), services_(services), sheet_(sheet), row_(row) {
    setWindowTitle(QStringLiteral("afprijsscherm"));
    auto* layout = new QVBoxLayout(this);
    widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("invoeren_menubutton"),
          QStringLiteral("markering invoeren"),
          widgets::WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              invoeren_menubuttonClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              scherm_sluiten_menubuttonClick();
          }}});
    Label1 = new QLabel(this);
    layout->addWidget(Label1);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto field = [this](bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(readOnly);
        return e;
    };
    Edit1 = field(true);
    Edit2 = field(true);
    Edit3 = field(false);
    Edit4 = field(false);
    Edit5 = field(true);
    Edit6 = field(false);
    Edit7 = field(false);
    Edit8 = field(true);
    auto* quantity = new QHBoxLayout;
    quantity->addWidget(Edit1);
    quantity->addWidget(Edit2);
    form->addRow(QStringLiteral("hoeveelheid"), quantity);
    auto* norm = new QHBoxLayout;
    norm->addWidget(Edit3);
    normen_button = new QToolButton(this);
    normen_button->setToolTip(QStringLiteral("normenbestand openen"));
    norm->addWidget(normen_button);
    form->addRow(QStringLiteral("norm"), norm);
    form->addRow(QStringLiteral("uurloon"), Edit4);
    form->addRow(QStringLiteral("loon"), Edit5);
    form->addRow(QStringLiteral("materiaal"), Edit6);
    form->addRow(QStringLiteral("materieel"), Edit7);
    form->addRow(QStringLiteral("totaal"), Edit8);
    // Set before the signals are connected below, so these defaults do not run EditChange.
    Edit6->setText(QStringLiteral("0"));
    Edit7->setText(QStringLiteral("0"));
    const auto decimal = [](const QString& t, QChar c) {
        return fieldkeys::decimal(t, c, true);
    };
    fieldkeys::install(Edit3, decimal);
    fieldkeys::install(Edit4, decimal);
    fieldkeys::install(Edit6, fieldkeys::wholeAmount);
    fieldkeys::install(Edit7, fieldkeys::wholeAmount);
    fieldkeys::ring({Edit3, Edit4, Edit6, Edit7});
    // Edit5 and Edit8 are left out because EditChange writes them itself.
    for (QLineEdit* e : {Edit3, Edit4, Edit6, Edit7})
        connect(e, &QLineEdit::textChanged, this, [this] { EditChange(); });
    connect(normen_button, &QToolButton::clicked, this, [this] { normen_buttonClick(); });
    showNormsPicture();
}

void Tf_arbeid::showNormsPicture() {
    // A full list while a view of the norms is kept, an empty one otherwise.
    normen_button->setIcon(style()->standardIcon(
        normtotaal.isEmpty() ? QStyle::SP_FileDialogListView : QStyle::SP_FileDialogDetailedView));
}

void Tf_arbeid::reopenFill(const QString& data) {
    const origins::Labour l = origins::Labour::fromData(data);
    // Without the flag, each setText that changes a field could start a recomputation from
    // half-filled fields.
    filling_ = true;
    Edit2->setText(l.unit);
    Edit3->setText(l.norm);
    Edit4->setText(l.wage);
    Edit6->setText(l.material);
    Edit7->setText(l.equipment);
    normtotaal = l.view;
    // Read from the sheet and not from Edit1, which FormActivate fills only when the window opens.
    // The amounts thus follow the present quantity, not the one at the time of the entry.
    const QString q = sheet_.werkgrid.cell(ColQuantity, row_);
    Edit5->setText(origins::labourAmount(q, l.norm, l.wage));
    Edit8->setText(origins::labourTotal(q, l));
    filling_ = false;
    showNormsPicture();
}

void Tf_arbeid::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event that does not open the window must not refill the fields or move the focus.
    if (!widgets::opensWindow(*event))
        return;
    FormActivate();
}

void Tf_arbeid::FormActivate() {
    filling_ = true;
    // After a reopenFill, the unit it restored is replaced by the one now on the row, while the
    // norm, the wage and the amounts stay.
    Label1->setText(sheet_.werkgrid.cell(ColDescription, row_));
    Edit1->setText(sheet_.werkgrid.cell(ColQuantity, row_));
    Edit2->setText(sheet_.werkgrid.cell(ColUnit, row_));
    filling_ = false;
    Edit3->setFocus();
}

void Tf_arbeid::EditChange() {
    if (filling_)
        return;
    // Material and equipment are not tested here, as labourTotal reads them leniently; an empty
    // one does not block the total.
    if (Edit1->text().isEmpty() || Edit3->text().isEmpty() || Edit4->text().isEmpty()) {
        Edit5->clear();
        Edit8->clear();
        return;
    }
    // Quantity 10, norm 0,5 and wage 40 give a wage amount of 200; material 50 and equipment 25
    // make the total 275.
    Edit5->setText(origins::labourAmount(Edit1->text(), Edit3->text(), Edit4->text()));
    Edit8->setText(origins::labourTotal(Edit1->text(), labour()));
    // A changed figure no longer matches the norm chosen from the list.
    normtotaal.clear();
    showNormsPicture();
}

void Tf_arbeid::normen_buttonClick() {
    Tf_normen normen(services_, Edit2->text(), normtotaal, false, this);
    // A false result means the list is not to be shown, and the norm and its view stay as they
    // were.
    if (!normen.FormActivate())
        return;
    if (platform::Dialogs::execModal(normen) != 1)
        return;
    // The order matters: setText can run EditChange, which clears normtotaal, so the new view is
    // stored only afterwards. The picture is then refreshed because EditChange may have drawn the
    // empty list.
    Edit3->setText(normen.chosenNorm());
    normtotaal = normen.viewText();
    showNormsPicture();
    Edit4->setFocus();
}

void Tf_arbeid::invoeren_menubuttonClick() {
    // The total is empty as long as quantity, norm or wage is missing or is no number, so this one
    // test covers all three.
    if (Edit8->text().trimmed().isEmpty()) {
        services_.info(QStringLiteral("U heeft nog geen totaalprijs omdat u nog niet alle "
                                      "benodigde gegevens ingevuld heeft"));
        return;
    }
    // The result 1 tells the caller that the values may be taken; nothing is written to the sheet
    // here.
    done(1);
}

origins::Labour Tf_arbeid::labour() const {
    // The values must follow the field order of Labour. All six are strings, so a swapped pair
    // would still compile and end up in the wrong field.
    return {Edit2->text(), Edit3->text(), Edit4->text(), Edit6->text(), Edit7->text(), normtotaal};
}

} // namespace comparison
