/*
 * Offers the line totals that can be copied to line row_ of the quote at column base k_, and
 * writes the chosen one there. vul_grid asks origins::copySources for the candidates and lists
 * name and total, one per row under the header. selectSource may then move the selection, so it
 * needs a filled list. Entering passes name and total to origins::writeCopy and closes with code
 * 1, while closing without a choice gives 2.
 */
#include "comparison/prices/u_kopieer_prijs.h"

#include "comparison/prices/PriceOrigins.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace comparison {

using namespace sheet;

Tf_kopieer_prijs::Tf_kopieer_prijs(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                                   int k, int row, QWidget* parent)
    : QDialog(parent), services_(services), sheet_(sheet), k_(k), row_(row) {
    setWindowTitle(QStringLiteral("prijs kopieeren"));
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
    Label1 = new QLabel(this);
    layout->addWidget(Label1);
    list.setColCount(3);
    list.setRowCount(2);
    list.setFixedRows(1);
    list.setFixedCols(0);
    list.setCell(0, 0, QStringLiteral("onderaannemer"));
    list.setCell(1, 0, QStringLiteral("bedrag"));
    list.setColWidth(0, 210);
    list.setColWidth(1, 86);
    // Width 0 keeps the third column out of sight; vul_grid puts nothing in it.
    list.setColWidth(2, 0);
    grid = new platform::StringGridView(&list, this);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->hooks().alignment = [](int col, int row) -> std::optional<Qt::Alignment> {
        if (col == 1 && row > 0)
            return Qt::AlignRight | Qt::AlignVCenter;
        return std::nullopt;
    };
    grid->hooks().doubleClick = [this](int, int row, Qt::KeyboardModifiers) {
        // A double click on the header row must not enter the row that happens to be selected.
        if (row > 0)
            invoeren_menubuttonClick();
    };
    layout->addWidget(grid);
    resize(340, 260);
}

Tf_kopieer_prijs::~Tf_kopieer_prijs() = default;

bool Tf_kopieer_prijs::vul_grid() {
    Label1->setText(QStringLiteral("prijs voor: \"") + sheet_.werkgrid.cell(ColDescription, row_) +
                    QStringLiteral("\" kopieren"));
    const std::vector<origins::CopySource> sources = origins::copySources(sheet_, k_, row_);
    // The header takes row 0, so three sources give four rows. Without sources the minimum of two
    // still leaves row 1 for setCurrentCell below, and the return value tells the caller that
    // there is nothing to copy.
    list.setRowCount(std::max<int>(2, static_cast<int>(sources.size()) + 1));
    int r = 1;
    for (const origins::CopySource& s : sources) {
        list.setCell(0, r, s.name);
        list.setCell(1, r, s.total);
        ++r;
    }
    list.setCurrentCell(0, 1);
    return !sources.empty();
}

// The comparison is exact and the first match wins. An unknown name falls back to row 1, the first
// source.
void Tf_kopieer_prijs::selectSource(const QString& name) {
    for (int r = 1; r < list.rowCount(); ++r)
        if (list.cell(0, r) == name) {
            list.setCurrentCell(0, r);
            return;
        }
    list.setCurrentCell(0, 1);
}

void Tf_kopieer_prijs::invoeren_menubuttonClick() {
    const int r = list.currentRow();
    // Row 1 exists even when there are no sources, so a row without a name counts as no choice and
    // the window stays open.
    if (r < 1 || list.cell(0, r).isEmpty())
        return;
    origins::writeCopy(sheet_, k_, row_, list.cell(0, r), list.cell(1, r));
    done(1);
}

} // namespace comparison
