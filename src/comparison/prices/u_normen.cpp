/*
 * Shows the norms as a tree drawn in a flat grid, where NormsTree holds the state and the grid
 * mirrors it. FormActivate has to run after construction: it loads the tree, restores the kept
 * view and fills the cells, and showTree then applies which rows are visible and open. A double
 * click goes to the tree, which answers whether to redraw, choose or do nothing. After a
 * successful choice the window closes with code 1 and chosenNorm and viewText give the caller the
 * norm and the view to keep.
 */
#include "comparison/prices/u_normen.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QVBoxLayout>

namespace comparison {

namespace {
constexpr int kRowHeight = 18;
const QColor kLime(0, 255, 0);
const QColor kPaleGreen(152, 251, 152);
} // namespace

Tf_normen::Tf_normen(widgets::MainWindowServices& services, QString unit, QString view,
                     bool browseOnly, QWidget* parent)
    : QDialog(parent), services_(services), unit_(std::move(unit)), view_(std::move(view)),
      browseOnly_(browseOnly) {
    setWindowTitle(QStringLiteral("normenbestand"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Norm invoeren"), QStringLiteral("norm_invoeren_menubutton"),
          QStringLiteral("norm invoeren"), widgets::WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              Norminvoeren1Click();
          }},
         {QStringLiteral("&Normen sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              Normensluiten1Click();
          }}});
    Norminvoeren1 = bar.items.value(0);
    norm_invoeren_menubutton = bar.buttons.value(0);
    // Both the menu item and the button are taken away when browsing. A double click can still
    // lead to Norminvoeren1Click, which therefore tests browseOnly_ itself.
    if (browseOnly_) {
        for (QAction* a : {Norminvoeren1, norm_invoeren_menubutton}) {
            a->setVisible(false);
            a->setEnabled(false);
        }
    }
    list.setColCount(8);
    list.setRowCount(2);
    list.setFixedRows(1);
    list.setFixedCols(0);
    // The first five columns have width 0 and carry tree data: the hooks below read the level from
    // column 0, and showTree marks open rows in column 4.
    const int widths[8] = {0, 0, 0, 0, 0, 300, 60, 40};
    for (int c = 0; c < 8; ++c)
        list.setColWidth(c, widths[c]);
    list.setCell(5, 0, QStringLiteral("aktiviteiten"));
    list.setCell(6, 0, QStringLiteral("norm"));
    list.setCell(7, 0, QStringLiteral("ehd"));
    grid = new platform::StringGridView(&list, this);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->hooks().doubleClick = [this](int, int row, Qt::KeyboardModifiers) {
        gridDblClick(row);
    };
    // The colour follows the level in column 0: "1" is lime, "2" pale green, and other rows keep
    // the default. The header and the hidden columns are left alone.
    grid->hooks().cellColor = [this](int col, int row) -> std::optional<QColor> {
        if (row < 1 || col < 5)
            return std::nullopt;
        const QString level = list.cell(0, row);
        if (level == QLatin1String("1"))
            return kLime;
        if (level == QLatin1String("2"))
            return kPaleGreen;
        return std::nullopt;
    };
    grid->hooks().cellFont = [this](int col, int row) -> std::optional<platform::CellFont> {
        if (row >= 1 && col >= 5 && list.cell(0, row) == QLatin1String("1")) {
            platform::CellFont f;
            f.bold = true;
            return f;
        }
        return std::nullopt;
    };
    grid->hooks().alignment = [](int col, int row) -> std::optional<Qt::Alignment> {
        if (col == 6 && row > 0)
            return Qt::AlignRight | Qt::AlignVCenter;
        return std::nullopt;
    };
    grid->hooks().mouseMove = [this](int, int row) -> std::optional<Qt::CursorShape> {
        // When browsing, a level 3 row shows the saved cursor instead of the hand, because no norm
        // can be entered then. Level 1 and 2 rows keep the hand.
        if (row >= 1 && browseOnly_ && list.cell(0, row) == QLatin1String("3"))
            return services_.savedCursor().shape();
        return Qt::PointingHandCursor;
    };
    layout->addWidget(grid);
    resize(460, 520);
}

Tf_normen::~Tf_normen() = default;

bool Tf_normen::FormActivate() {
    try {
        // tree_ is assigned only when loading succeeds. After a failure on a fresh window it stays
        // null, and the other methods that can be reached then test for that.
        tree_ = std::make_unique<NormsTree>(NormsTree::load(services_.database()));
    } catch (const platform::DatabaseError& e) {
        services_.info(QStringLiteral("het normenbestand kon niet gelezen worden: ") +
                       QString::fromUtf8(e.what()));
        return false;
    }
    // The view has to be restored before showTree reads the visible and open flags.
    tree_->restore(view_);
    const std::vector<NormsTree::Row>& rows = tree_->rows();
    list.setRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
    for (size_t i = 0; i < rows.size(); ++i) {
        const NormsTree::Row& r = rows[i];
        // Tree index i stands at grid row i + 1 because of the header, so index 0 is row 1. The
        // same shift by one is used in showTree, gridDblClick and Norminvoeren1Click.
        const int row = static_cast<int>(i) + 1;
        const QString cells[8] = {r.kol0, r.kol1,       r.kol2, r.kol3,
                                  r.kol4, r.aktiviteit, r.norm, r.ehd};
        for (int c = 0; c < 8; ++c)
            list.setCell(c, row, cells[c]);
        // Rows of level 1 and 2 let their text run across the norm and unit columns, 5 to 7.
        if (r.kol0 == QLatin1String("1") || r.kol0 == QLatin1String("2"))
            list.mergeCells(5, row, 3, 1);
    }
    showTree();
    return true;
}

// Closed branches are hidden by row height 0 instead of being removed, so the link between tree
// index and grid row holds whatever is open.
void Tf_normen::showTree() {
    const std::vector<NormsTree::Row>& rows = tree_->rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        list.setRowHeight(row, rows[i].visible ? kRowHeight : 0);
        list.setCell(4, row, rows[i].open ? QStringLiteral("o") : QString());
    }
    if (tree_->selected() >= 0)
        list.setCurrentCell(5, tree_->selected() + 1);
}

void Tf_normen::gridDblClick(int row) {
    if (!tree_ || row < 1)
        return;
    switch (tree_->doubleClick(row - 1)) {
    case NormsTree::Click::Toggled:
        showTree();
        break;
    case NormsTree::Click::Choose:
        Norminvoeren1Click();
        break;
    case NormsTree::Click::Nothing:
        break;
    }
}

void Tf_normen::Norminvoeren1Click() {
    if (browseOnly_ || !tree_)
        return;
    // The selection in the grid can have moved without the tree knowing, so it is passed on first.
    // chooseRefusal gets only the unit and judges the row that the tree has selected.
    tree_->select(list.currentRow() - 1);
    const QString refusal = tree_->chooseRefusal(unit_);
    // An empty refusal means the norm may be used; otherwise its text is shown and the window
    // stays open for another choice.
    if (!refusal.isEmpty()) {
        platform::Dialogs::messageBox(refusal, QStringLiteral("informatie"),
                                      platform::BoxIcon::Information, platform::BoxButton::Ok);
        return;
    }
    done(1);
}

QString Tf_normen::chosenNorm() const {
    // A negative index means that nothing is selected, which gives an empty norm, as does a tree
    // that was not loaded.
    if (!tree_ || tree_->selected() < 0)
        return {};
    return tree_->rows()[static_cast<size_t>(tree_->selected())].norm;
}

} // namespace comparison
