/*
 * Edits the quantity, unit and price that a subcontractor gave for one line, working directly on
 * the comparison sheet. Opening the window runs FormActivate, which reads the line's cells at
 * column base k_ into the fields. Entering checks quantity and unit, lets
 * origins::writeOwnQuantity store the four texts and closes with code 1. Closing without entering
 * gives 2 and leaves the sheet unchanged.
 */
#include "comparison/prices/u_oa_hoeveelheid.h"

#include "comparison/prices/FieldKeys.h"
#include "comparison/prices/PriceOrigins.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace comparison {

using namespace sheet;

Tf_oa_hoeveelheid::Tf_oa_hoeveelheid(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                                     int k, int row, QWidget* parent)
    : QDialog(parent), services_(services), sheet_(sheet), k_(k), row_(row) {
    setWindowTitle(QStringLiteral("oa_hoeveelheid"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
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
    bar.menuBar->addAction(QStringLiteral("Help"), this, [this] { services_.showHelp(504); });
    auto* form = new QFormLayout;
    layout->addLayout(form);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    form->addRow(QStringLiteral("hoeveelheid"), Edit1);
    form->addRow(QStringLiteral("eenheid"), Edit2);
    form->addRow(QStringLiteral("eenheidsprijs"), Edit3);
    form->addRow(QStringLiteral("totaalprijs"), Edit4);
    const auto decimal = [](const QString& t, QChar c) {
        return fieldkeys::decimal(t, c, false);
    };
    fieldkeys::install(Edit1, decimal);
    fieldkeys::install(Edit2, [](const QString&, QChar) { return true; });
    // Unit price and total price exclude each other: editing one clears the other, so a new unit
    // price is not stored beside a total that belonged to the old one.
    fieldkeys::install(Edit3, decimal, [this] { Edit4->clear(); });
    fieldkeys::install(Edit4, fieldkeys::digitsOnly, [this] { Edit3->clear(); });
    fieldkeys::ring({Edit1, Edit2, Edit3, Edit4});
}

void Tf_oa_hoeveelheid::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Filling on show events that do not open the window would overwrite what the user has typed.
    if (!widgets::opensWindow(*event))
        return;
    FormActivate();
}

void Tf_oa_hoeveelheid::FormActivate() {
    const platform::StringGrid& g = sheet_.werkgrid;
    // The origin data has this window's layout only under code 3. For another origin the quantity
    // and unit fields are not filled from it.
    if (g.cell(k_ + OriginCode, row_) == origins::kCode3) {
        const QString data = g.cell(k_ + OriginData, row_);
        // Quantity and unit are stored as one text with a # between them: "12#m2" gives "12" and
        // "m2". The first # divides, so a later one stays in the unit. Without a # the whole text
        // is the quantity and the unit is empty.
        const qsizetype hash = data.indexOf(u'#');
        Edit1->setText(hash < 0 ? data : data.left(hash));
        Edit2->setText(hash < 0 ? QString() : data.mid(hash + 1));
    }
    // Prices come from the sheet whatever the origin of the line, so an existing price is the
    // starting point here.
    Edit3->setText(g.cell(k_ + UnitPrice, row_));
    Edit4->setText(g.cell(k_ + LineTotal, row_));
    Edit1->setFocus();
}

void Tf_oa_hoeveelheid::invoeren_menubuttonClick() {
    // Trimming serves the test only: a field with nothing but spaces counts as empty, while the
    // text is handed on as typed.
    if (Edit1->text().trimmed().isEmpty()) {
        services_.info(QStringLiteral("U dient eerst een hoeveelheid op te geven"));
        return;
    }
    if (Edit2->text().trimmed().isEmpty()) {
        services_.info(QStringLiteral("U dient eerst de eenheid op te geven"));
        return;
    }
    origins::writeOwnQuantity(sheet_, k_, row_, Edit1->text(), Edit2->text(), Edit3->text(),
                              Edit4->text());
    done(1);
}

} // namespace comparison
