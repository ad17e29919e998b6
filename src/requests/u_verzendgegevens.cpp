/*
 * Shows the name, telephone number and e-mail address of one grid row and writes them back on
 * request. The constructor reads them from the temp grid through EmailRows, and the save action
 * hands the edited texts to the same class. The grids are held by reference and the row by number,
 * so the grids must outlive the dialog and the row must keep its place while it is open.
 */
#include "requests/u_verzendgegevens.h"

#include "project/ProjectGrids.h"
#include "requests/EmailRows.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace requests {

Tf_verzendgegevens::Tf_verzendgegevens(project::ProjectGrids& grids, int row,
                                       widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), grids_(grids), row_(row) {
    setObjectName(QStringLiteral("f_verzendgegevens"));
    setWindowTitle(QStringLiteral("verzendgegevens aanpassen"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Gegevens invoeren"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("gegevens_invoeren"), look.imageAt(45, QStringLiteral("save")),
          [this] {
              Gegevensinvoeren1Click();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("memo sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(2);
          }}});
    // The items follow the order of the commands above: 0 saves, 1 closes.
    Gegevensinvoeren1 = bar.items[0];
    Schermsluiten1 = bar.items[1];
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // A temp grid must exist before the dialog is made, and the list needs at least three entries,
    // as parts[2] is read below.
    const QStringList parts = EmailRows::addressee(*grids_.get_tempgrid(), row_);
    const auto field = [&](const char* name, const QString& label, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(label, edit);
        return edit;
    };
    Edit1 = field("Edit1", QStringLiteral("geadresseerde"), parts[0]);
    Edit2 = field("Edit2", QStringLiteral("telefoonnummer"), parts[1]);
    Edit3 = field("Edit3", QStringLiteral("e-mail adres"), parts[2]);
    look.drawMenu(*bar.menuBar);
}

void Tf_verzendgegevens::Gegevensinvoeren1Click() {
    EmailRows(grids_).setAddressee(row_, Edit1->text(), Edit2->text(), Edit3->text());
    done(1);
}

} // namespace requests
