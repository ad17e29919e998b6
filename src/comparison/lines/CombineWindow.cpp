/*
 * Builds the window in which a new price column is put together from the quotes' prices. The two
 * views show grids owned by the Combining member, and their hooks pass typing and double clicks on
 * to it, so the window itself holds no prices. The first show fills the grids; after that, typed,
 * chosen or automatic prices change the left grid and its total, until storing writes the result
 * into the sheet. A refused store leaves the window open with the entries intact.
 */
#include "comparison/lines/CombineWindow.h"

#include "comparison/lines/u_sub_combineren.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace comparison {

using platform::StringGridView;

CombineWindow::CombineWindow(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                             Combining::Level level, QWidget* parent)
    : QDialog(parent), combining(sheet, level), services_(services) {
    setWindowTitle(QStringLiteral("regels combineren"));
    layout_ = new QVBoxLayout(this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout_,
        {{QStringLiteral("Invoeren"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("combinatie invoeren"),
          widgets::WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")),
          [this] {
              done(2);
          }},
         {QStringLiteral("Help"), QStringLiteral("help_menubutton"), QStringLiteral("help"),
          QIcon(), [this] {
              services_.showHelp(506);
          }}});
    // The indexes follow the order of the command list above, so a command inserted before these
    // two shifts them.
    menubutton_opslaan = bar.buttons.value(0);
    menubutton_scherm_sluiten = bar.buttons.value(1);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("naam combinatie"), this));
    naambox = new QLineEdit(this);
    naambox->setObjectName(QStringLiteral("naambox"));
    nameRow->addWidget(naambox, 1);
    autocombi_button = new QPushButton(QStringLiteral("&Automatisch combineren"), this);
    autocombi_button->setObjectName(QStringLiteral("autocombi_button"));
    nameRow->addWidget(autocombi_button);
    layout_->addLayout(nameRow);
    connect(autocombi_button, &QPushButton::clicked, this, [this] { autocombi_buttonClick(); });

    auto* grids = new QHBoxLayout;
    combi = new StringGridView(&combining.combi, this);
    combi->setObjectName(QStringLiteral("combi"));
    opslag = new StringGridView(&combining.opslag, this);
    opslag->setObjectName(QStringLiteral("opslag"));
    for (StringGridView* v : {combi, opslag}) {
        v->setSelectionColor(Qt::yellow);
        v->setMinimumSize(360, 300);
        grids->addWidget(v, 1);
    }
    layout_->addLayout(grids, 1);

    // Only the amount can be typed; the total follows every key.
    combi->hooks().canEdit = [](int col, int row) {
        return col == 1 && row >= 1;
    };
    combi->hooks().edited = [this](int col, int row, const QString& text) {
        // What the key filter lets through: the longest start of the text
        // that could have been typed key by key.
        QString kept;
        // Each character is judged against what was kept before it, and the first one refused ends
        // the text. Pasting "x12" therefore leaves nothing, because a text must start with a digit
        // or a minus sign.
        for (QChar c : text) {
            if (!Combining::acceptsKey(kept, c))
                break;
            kept += c;
        }
        // The cell is written back only when something was cut off. The total must come after
        // this, since it reads the cells of the grid and not the text passed in.
        if (kept != text)
            combining.combi.setCell(col, row, kept);
        combining.computeTotal();
    };
    combi->hooks().alignment = [](int col, int row) -> std::optional<Qt::Alignment> {
        if (col == 1 && row >= 1)
            return Qt::AlignRight | Qt::AlignVCenter;
        return std::nullopt;
    };
    // The lowest price of a row stands out.
    opslag->hooks().cellColor = [this](int col, int row) -> std::optional<QColor> {
        // Column 0 of this grid is hidden and holds the row's minimum as text, put there by
        // Combining::fill(). The match is on text and can hit several cells in a row when quotes
        // share the lowest price. Rows without a minimum have no highlight, as empty cells are
        // ruled out first.
        const QString text = combining.opslag.cell(col, row);
        if (row >= 1 && col >= 1 && !text.isEmpty() && text == combining.opslag.cell(0, row))
            return QColor(0, 255, 0);
        return std::nullopt;
    };
    opslag->hooks().cellFont = [this](int col, int row) -> std::optional<platform::CellFont> {
        const QString text = combining.opslag.cell(col, row);
        // Same test as for the colour above; change both together, or the italics and the green
        // will mark different cells.
        if (row >= 1 && col >= 1 && !text.isEmpty() && text == combining.opslag.cell(0, row)) {
            platform::CellFont f;
            f.italic = true;
            return f;
        }
        return std::nullopt;
    };
    opslag->hooks().alignment = [this](int col, int row) -> std::optional<Qt::Alignment> {
        if (row < 1)
            return std::nullopt;
        bool number = false;
        combining.opslag.cell(col, row).toDouble(&number);
        return number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    };
    opslag->hooks().doubleClick = [this](int col, int row, Qt::KeyboardModifiers) {
        // The header row and the hidden column need no check here, because choose() ignores a cell
        // outside the price area.
        combining.choose(col, row);
    };
    // Both grids scroll together.
    combi->hooks().topLeftChanged = [this](int top, int) {
        // Setting the top row of one grid can fire the hook of the other. The comparison ends that
        // exchange as soon as both have the same top row.
        if (opslag->topRow() != top)
            opslag->setTopRow(top);
    };
    opslag->hooks().topLeftChanged = [this](int top, int) {
        if (combi->topRow() != top)
            combi->setTopRow(top);
    };
}

void CombineWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once. Filling again would wipe the amounts already entered,
    // so only the first show does it.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void CombineWindow::FormActivate() {
    combining.fill();
}

void CombineWindow::autocombi_buttonClick() {
    combining.autoCombine();
}

// On success the dialog closes with 1, by which time the sheet already holds the new column and
// its totals.
void CombineWindow::menubutton_opslaanClick() {
    const QString refusal = combining.store(naambox->text());
    if (!refusal.isEmpty()) {
        services_.informatie(refusal);
        return;
    }
    done(1);
}

Tf_regels_combineren::Tf_regels_combineren(widgets::MainWindowServices& services,
                                           ComparisonSheet& sheet, QWidget* parent)
    : CombineWindow(services, sheet, Combining::Level::Lines, parent) {
    // The base constructor has already filled the layout, so the hint ends up below the grids.
    layout_->addWidget(new QLabel(
        QStringLiteral("dubbelklik op een prijs om deze in te voeren in linker tabel"), this));
}

Tf_sub_combineren::Tf_sub_combineren(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                                     QWidget* parent)
    : CombineWindow(services, sheet, Combining::Level::Subtotals, parent) {}

} // namespace comparison
