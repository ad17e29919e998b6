/*
 * Looks up a row in the estimate grid from the text typed in four fields. The texts go to
 * EstimatePanel, which checks them first and then searches. A hit becomes the grid's current row
 * and closes the dialog with 1, while a refusal or a miss shows a message and leaves the dialog
 * open for another try. The grid is held by reference and changed in place, so it must outlive the
 * dialog.
 */
#include "comparison/estimate/u_begrotingzoekscherm.h"

#include "comparison/estimate/EstimatePanel.h"
#include "platform/StringGrid.h"
#include "widgets/FieldNavigation.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"
#include "widgets/WindowServices.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace comparison {

Tf_begrotingzoekscherm::Tf_begrotingzoekscherm(widgets::MainWindowServices& services,
                                               platform::StringGrid& estimate, QWidget* parent)
    : QDialog(parent, Qt::Tool), services_(services), estimate_(estimate) {
    setWindowTitle(QStringLiteral("begrotingzoekscherm"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Begrotingsregel zoeken"), QStringLiteral("zoeken_menubutton"),
          QStringLiteral("begrotingsregel zoeken"), QIcon(),
          [this] {
              zoekenClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              // Result 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0), so the caller
              // can tell this command from a hit.
              done(2);
          }}});
    zoeken_menubutton = bar.buttons.value(0);
    scherm_sluiten_menubutton = bar.buttons.value(1);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Pointers to the members let one loop create the fields; edits and labels must keep the same
    // order, which is also the order criteria() returns.
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    const char* labels[] = {"kode", "omschrijving", "hoeveelheid", "eenheid"};
    QList<QWidget*> order;
    for (int i = 0; i < 4; ++i) {
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        form->addRow(QString::fromLatin1(labels[i]), *edits[i]);
        order << *edits[i];
    }
    new widgets::FieldNavigation(order, this);
}

void Tf_begrotingzoekscherm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!widgets::opensWindow(*event))
        return;
    Edit1->setFocus();
}

std::array<QString, 4> Tf_begrotingzoekscherm::criteria() const {
    return {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()};
}

void Tf_begrotingzoekscherm::zoekenClick() {
    int field = -1;
    const QString refusal = EstimatePanel::checkCriteria(criteria(), field);
    if (!refusal.isEmpty()) {
        services_.informatie(refusal);
        Edit1->setFocus();
        return;
    }
    const int row = EstimatePanel::findRow(estimate_, criteria(), 1);
    if (row < 0) {
        services_.info(QStringLiteral("De zoekaktie heeft geen resultaat opgelevert"));
        return;
    }
    // Keeps the column the user was in; the max covers a negative current column, which becomes 0.
    estimate_.setCurrentCell(std::max(estimate_.currentCol(), 0), row);
    done(1);
}

} // namespace comparison
