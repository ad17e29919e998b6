/*
 * Takes an estimated unit price or an estimated total for one line and writes it into the sheet at
 * group k_ and line row_. The two fields exclude each other: the callback installed on each clears
 * the other, and the arrow keys empty the current field before moving on. Enter and the save
 * command share one path, which writes to the sheet and then ends with 1; the close command ends
 * with 2 and writes nothing. The sheet is held by reference and must outlive the dialog.
 */
#include "comparison/prices/u_prijsinschatting.h"

#include "comparison/prices/FieldKeys.h"
#include "comparison/prices/PriceOrigins.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace comparison {

Tf_prijsinschatting::Tf_prijsinschatting(widgets::MainWindowServices& services,
                                         ComparisonSheet& sheet, int k, int row, int mode,
                                         QWidget* parent)
    : QDialog(parent), mode(mode), services_(services), sheet_(sheet), k_(k), row_(row) {
    setWindowTitle(QStringLiteral("prijsinschatting"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("invoeren_menubutton"),
          QStringLiteral("prijsinschaatting invoeren"),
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
    form->addRow(QStringLiteral("eenheidsprijs"), Edit1);
    form->addRow(QStringLiteral("totaalprijs"), Edit2);
    // The callbacks reach the other field through this when they run, so neither field may be
    // replaced or deleted while the dialog lives.
    fieldkeys::install(Edit1, fieldkeys::signedDecimal, [this] { Edit2->clear(); });
    fieldkeys::install(Edit2, fieldkeys::signedWhole, [this] { Edit1->clear(); });
    // Qt calls the event filter installed last first, so this one sees Enter and the arrows before
    // a filter set on the field earlier.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

void Tf_prijsinschatting::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt also sends show events when a window comes back from being minimised; the focus is set
    // only for an event that opensWindow accepts. Mode 1 starts in the unit price, modes 0 and 2
    // in the total.
    if (!widgets::opensWindow(*event))
        return;
    (mode == 1 ? Edit1 : Edit2)->setFocus();
}

bool Tf_prijsinschatting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == Edit2)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            invoeren_menubuttonClick();
            // Returning true ends the key press here; passed on, Enter would reach QDialog, which
            // presses its default button.
            return true;
        }
        // With two fields, up and down both mean the other one. Typing 12 as unit price and
        // pressing either key drops the 12 and puts the cursor in the total.
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            auto* field = static_cast<QLineEdit*>(watched);
            field->clear();
            (field == Edit1 ? Edit2 : Edit1)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_prijsinschatting::invoeren_menubuttonClick() {
    if (Edit1->text().trimmed().isEmpty() && Edit2->text().trimmed().isEmpty()) {
        services_.info(
            QStringLiteral("U dient een geschatte eenheidsprijs of totaalprijs op te geven"));
        return;
    }
    // The unit price goes first: should both fields hold text, the total is ignored. Trimming
    // serves the test only, and the text is handed on as typed.
    if (!Edit1->text().trimmed().isEmpty())
        origins::writeEstimatedUnitPrice(sheet_, k_, row_, Edit1->text());
    else
        origins::writeEstimatedTotal(sheet_, k_, row_, Edit2->text());
    done(1);
}

} // namespace comparison
