/*
 * Shows the ranked quotes in a list and marks the chosen one in the sheet. The list is filled
 * once, in the constructor, and a choice is traced back to its quote by row number. The dialog
 * ends with 1 after marking and with 2 when closed by its button.
 */
#include "comparison/sheet/u_geselecteerde_oa.h"

#include "comparison/sheet/ComparisonSheet.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace comparison {

Tf_geselecteerde_oa::Tf_geselecteerde_oa(widgets::MainWindowServices& services,
                                         ComparisonSheet& sheet, QWidget* parent)
    : QDialog(parent), services_(services), sheet_(sheet) {
    setWindowTitle(QStringLiteral("geselecteerde onderaannemer markeren"));
    auto* layout = new QVBoxLayout(this);
    widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("invoeren_menubutton"),
          QStringLiteral("markering invoeren"),
          widgets::WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              invoerenClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              done(2);
          }}});
    layout->addWidget(new QLabel(QStringLiteral("overzicht onderaannemers"), this));
    ListBox1 = new QListWidget(this);
    ListBox1->setStyleSheet(
        QStringLiteral("QListWidget::item:selected { background: yellow; color: black; }"));
    // List row i must stay row i of `resultaat`, since invoerenClick uses the list's row to look
    // up the key there. Sorting or filtering the list would mark another quote.
    for (int i = 0; i < sheet_.resultaat.rowCount(); ++i)
        ListBox1->addItem(sheet_.resultaat.cell(1, i));
    layout->addWidget(ListBox1);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { invoerenClick(); });
}

void Tf_geselecteerde_oa::invoerenClick() {
    const int row = ListBox1->currentRow();
    // A list can have a current row that is not selected, so the selection is tested as well.
    if (row < 0 || !ListBox1->currentItem() || !ListBox1->currentItem()->isSelected()) {
        services_.info(QStringLiteral("U heeft nog geen onderaannemer geselecteerd"));
        return;
    }
    sheet_.setMarked(sheet_.resultaat.cell(5, row));
    done(1);
}

} // namespace comparison
