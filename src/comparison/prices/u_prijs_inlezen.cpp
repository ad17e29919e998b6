/*
 * Lists stored prices for one activity and lets the user take one over into the sheet, delete
 * prices, or look up the memo, project and subcontractor behind a price. The constructor fills the
 * grid through fillPriceList, and the commands work on the selected row, reading what they need
 * from hidden columns. An empty list still has one data row, of height 0, and hasPrices guards the
 * commands against it. Deletions go to the PriceTable first and reach the grid only when they
 * succeed. Without a sheet the window serves for viewing and deleting only.
 */
#include "comparison/prices/u_prijs_inlezen.h"

#include "addressbook/u_oa_e.h"
#include "comparison/prices/PriceOrigins.h"
#include "comparison/prices/u_prijs_definitief.h"
#include "comparison/prices/u_prijs_memo.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/LostReply.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"
#include "widgets/ProjectDetailsLink.h"
#include "widgets/WindowCommands.h"

#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace comparison {

namespace {
// The order is shared with the headers and widths in the constructor and the cells in
// fillPriceList, so a new column has to be added at the same place in all of them. CMemo and the
// columns after it have width 0 and hold data for the commands.
enum Col {
    CDescription = 0,
    CQuantity,
    CUnit,
    CPrice,
    CDate,
    CName,
    CProject,
    CNoteIcon,
    CMemo,
    COaId,
    CProjectId,
    CKey,
    CCount
};
constexpr int kRowHeight = 18;
// Serves both as the number of the service image and as its index in the grid's image list.
constexpr int kNoteImage = 35;
} // namespace

Tf_prijs_inlezen::Tf_prijs_inlezen(widgets::MainWindowServices& services, const QString& activity,
                                   const std::vector<StoredPrice>& prices, ComparisonSheet* sheet,
                                   int k, int row, QWidget* parent)
    : QDialog(parent), services_(services), sheet_(sheet), k_(k), row_(row) {
    setWindowTitle(QStringLiteral("prijzen voor \"") + activity + u'"');
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Prijs invoeren"), QStringLiteral("invoeren_menubutton"),
          QStringLiteral("prijs invoeren"),
          widgets::WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              Opslaan1Click();
          }},
         {QStringLiteral("Prijs verwijderen"), QStringLiteral("prijs_verwijderen_menubutton"),
          QStringLiteral("prijs verwijderen"),
          widgets::WindowServices::builtIn(QStringLiteral("delete")),
          [this] {
              Prijsverwijderen1Click();
          }},
         {QStringLiteral("Scherm Sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              SchermSluiten1Click();
          }}});
    Opslaan1 = bar.items.value(0);
    invoeren_menubutton = bar.buttons.value(0);
    // A null sheet means there is no line to enter a price into, so the menu item and the button
    // both go. Opslaan1Click repeats the test before it uses the sheet.
    if (!sheet_) {
        for (QAction* a : {Opslaan1, invoeren_menubutton}) {
            a->setVisible(false);
            a->setEnabled(false);
        }
    }
    // The extra command joins the first menu of the bar when there is one; otherwise a new menu is
    // made for it.
    QMenu* opties = bar.menuBar->actions().value(0)
                        ? bar.menuBar->actions().value(0)->menu()
                        : bar.menuBar->addMenu(QStringLiteral("Opties"));
    opties->addAction(QStringLiteral("Alle prijzen verwijderen"), this,
                      [this] { Alleprijzenverwijderen1Click(); });
    QMenu* informatie = bar.menuBar->addMenu(QStringLiteral("Informatie"));
    informatie->addAction(QStringLiteral("Memo"), this, [this] { Memo1Click(); });
    informatie->addAction(QStringLiteral("Onderaannemer"), this, [this] { Onderaannemer1Click(); });
    Project1 = informatie->addAction(QStringLiteral("Project"), this, [this] { Project1Click(); });
    // The state is taken once, when the window is built. Project1Click tests again, because a
    // double click in the project column does not pass through this action.
    Project1->setEnabled(static_cast<bool>(widgets::projectDetailsWindow()));
    bar.menuBar->addAction(QStringLiteral("Help"), this, [this] { services_.showHelp(504); });
    services_.ProcessMenu(bar.menuBar);

    list.setColCount(CCount);
    list.setFixedRows(1);
    list.setFixedCols(0);
    const char* headers[CCount] = {"omschrijving", "hoeveelheid",   "ehd",        "ehp prijs",
                                   "datum",        "onderaannemer", "project",    "",
                                   "memotext",     "oa_id",         "project_id", "prijs_keyveld"};
    const int widths[CCount] = {224, 64, 38, 56, 63, 186, 180, 22, 0, 0, 0, 0};
    for (int c = 0; c < CCount; ++c) {
        list.setCell(c, 0, QString::fromUtf8(headers[c]));
        list.setColWidth(c, widths[c]);
    }
    grid = new platform::StringGridView(&list, this);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setImages({});
    // Cells refer to images by position, so empty icons fill 0 to 34 to bring the note image to
    // index 35.
    QList<QIcon> images;
    for (int i = 0; i <= kNoteImage; ++i)
        images << (i == kNoteImage ? services_.image(kNoteImage) : QIcon());
    grid->setImages(images);
    grid->hooks().alignment = [](int col, int row) -> std::optional<Qt::Alignment> {
        if (row > 0 && (col == CQuantity || col == CPrice))
            return Qt::AlignRight | Qt::AlignVCenter;
        if (col == CNoteIcon)
            return Qt::AlignCenter;
        return std::nullopt;
    };
    grid->hooks().doubleClick = [this](int col, int row, Qt::KeyboardModifiers) {
        if (row < 1)
            return;
        // The column decides the command: description up to date enters the price, and the name,
        // project and note columns open their details. Without a sheet a double click in the first
        // five columns does nothing.
        if (col <= CDate && sheet_)
            Opslaan1Click();
        else if (col == CName)
            Onderaannemer1Click();
        else if (col == CProject)
            Project1Click();
        else if (col == CNoteIcon)
            Memo1Click();
    };
    grid->hooks().mouseMove = [this](int col, int row) -> std::optional<Qt::CursorShape> {
        // The hand appears only where a click has something to offer, so the price column needs a
        // sheet and the note column needs a memo in that row.
        if (row >= 1 && ((col == CPrice && sheet_) || col == CName || col == CProject ||
                         (col == CNoteIcon && !list.cell(CMemo, row).isEmpty())))
            return Qt::PointingHandCursor;
        return std::nullopt;
    };
    layout->addWidget(grid);
    fillPriceList(list, prices);
    resize(880, 420);
}

Tf_prijs_inlezen::~Tf_prijs_inlezen() = default;

// Works on a grid passed in, so it widens the grid itself when there are too few columns. Two
// prices give three rows, header included.
void fillPriceList(platform::StringGrid& list, const std::vector<StoredPrice>& prices) {
    const int n = static_cast<int>(prices.size());
    if (list.colCount() < CCount)
        list.setColCount(CCount);
    list.setRowCount(std::max(2, n + 1));
    for (int i = 0; i < n; ++i) {
        const StoredPrice& p = prices[static_cast<size_t>(i)];
        const int r = i + 1;
        // The height is set for each row because row 1 may still have height 0 from an empty list,
        // and hasPrices would then report no prices.
        list.setRowHeight(r, kRowHeight);
        // The order follows the column enum. An invalid date becomes empty text, and the note
        // column has no text because it shows an image.
        const QString cells[CCount] = {
            p.omschrijving,
            p.hoeveelheid,
            p.eenheid,
            p.prijs,
            p.datum.isValid() ? p.datum.toString(QStringLiteral("dd-MM-yyyy")) : QString(),
            p.oa_naam,
            p.project_naam,
            QString(),
            p.memo,
            p.oa_id,
            p.project_id,
            p.keyveld};
        for (int c = 0; c < CCount; ++c)
            list.setCell(c, r, cells[c]);
        // The value -1 stands for no image, so only prices with a memo show the note.
        list.setImage(CNoteIcon, r, p.memo.isEmpty() ? -1 : kNoteImage);
    }
    // Without prices row 1 remains, so its old contents are wiped and its height is set to 0, the
    // sign that hasPrices looks for.
    if (n == 0) {
        for (int c = 0; c < CCount; ++c)
            list.setCell(c, 1, QString());
        list.setImage(CNoteIcon, 1, -1);
        list.setRowHeight(1, 0);
    }
    list.setCurrentCell(0, 1);
}

// Brings the grid to the same state that fillPriceList leaves for no prices: a header and one
// blank row of height 0.
void Tf_prijs_inlezen::emptyList() {
    list.setRowCount(2);
    for (int c = 0; c < CCount; ++c)
        list.setCell(c, 1, QString());
    list.setImage(CNoteIcon, 1, -1);
    list.setRowHeight(1, 0);
}

bool Tf_prijs_inlezen::hasPrices() const {
    // The row count cannot tell, since it is 2 both for one price and for none. The height of row
    // 1 is what differs.
    return list.rowHeight(1) > 0;
}

void Tf_prijs_inlezen::Opslaan1Click() {
    if (!sheet_ || !hasPrices())
        return;
    // When the current row is the header or there is none, the first price is taken. The other
    // commands on a single price do the same.
    const int r = std::max(1, list.currentRow());
    // A price per unit makes sense only for a line in the same unit. Outer spaces are ignored but
    // case counts: "m2 " matches "m2", while "M2" does not.
    if (list.cell(CUnit, r).trimmed() != sheet_->werkgrid.cell(sheet::ColUnit, row_).trimmed()) {
        services_.info(QStringLiteral("de eenheden in het offertevergelijkingsscherm en bij de "
                                      "geselecteerde prijs komen niet overeen"));
        return;
    }
    const QString price = list.cell(CPrice, r);
    // The price is passed both as original and as price to enter, with 0 percent and the
    // description not taken along, so entering without changes takes over the stored price.
    Tf_prijs_definitief dialog(services_, *sheet_, k_, row_,
                               {list.cell(CDescription, r), price, 0, price, false}, this);
    platform::Dialogs::execModal(dialog);
    done(1);
}

void Tf_prijs_inlezen::Prijsverwijderen1Click() {
    if (!hasPrices())
        return;
    const int r = std::max(1, list.currentRow());
    try {
        // The key in the hidden column identifies the price. The row leaves the grid only after
        // the table has removed it, so a failure keeps it in view.
        PriceTable(services_.database(), services_.session().login_contractor_id)
            .removeOne(list.cell(CKey, r));
    } catch (const platform::DatabaseError& e) {
        services_.info(
            platform::failureMessage(QStringLiteral("de prijs kon niet verwijderd worden: "), e));
        return;
    }
    // Two rows mean the header and the last price. That row is blanked and hidden instead of
    // removed, because the grid keeps one data row; with three or more rows the selected one can
    // go.
    if (list.rowCount() <= 2)
        emptyList();
    else
        list.removeRows(r);
}

void Tf_prijs_inlezen::Alleprijzenverwijderen1Click() {
    if (!hasPrices())
        return;
    // The keys come from the grid, so the prices listed here are deleted and not the whole table.
    // The guard above keeps the blank key of an empty list out.
    QStringList keys;
    for (int r = 1; r < list.rowCount(); ++r)
        keys << list.cell(CKey, r);
    try {
        PriceTable(services_.database(), services_.session().login_contractor_id).removeAll(keys);
    } catch (const platform::DatabaseError& e) {
        services_.info(QStringLiteral("de prijzen konden niet verwijderd worden: ") +
                       QString::fromUtf8(e.what()));
        return;
    }
    emptyList();
}

void Tf_prijs_inlezen::Memo1Click() {
    if (!hasPrices())
        return;
    const int r = std::max(1, list.currentRow());
    // The menu item can be chosen for a price without a memo, so the user gets a message instead
    // of an empty window.
    if (list.cell(CMemo, r).isEmpty()) {
        services_.info(QStringLiteral("aan deze prijs is geen memo verbonden"));
        return;
    }
    Tf_prijs_memo memo(QStringLiteral("memo behorende bij de prijs voor \"") +
                           list.cell(CDescription, r) + u'"',
                       list.cell(CMemo, r), this);
    platform::Dialogs::execModal(memo);
}

void Tf_prijs_inlezen::Project1Click() {
    const widgets::ProjectDetailsWindow& open = widgets::projectDetailsWindow();
    // The project window is a callable that may not be set, and calling it empty would fail.
    if (!hasPrices() || !open)
        return;
    const int r = std::max(1, list.currentRow());
    open(services_, {list.cell(CProjectId, r)}, this);
}

void Tf_prijs_inlezen::Onderaannemer1Click() {
    if (!hasPrices())
        return;
    const int r = std::max(1, list.currentRow());
    // A price can carry a subcontractor's name without an id. There is then no address book entry
    // to open, and the message uses the name.
    if (list.cell(COaId, r).isEmpty()) {
        services_.info(QStringLiteral("er zijn geen nadere gegevens bekend van \"") +
                       list.cell(CName, r) + u'"');
        return;
    }
    // No contact given: the address book's own contact is shown.
    addressbook::Tf_oa_e details(services_, this);
    // The id has to be set before the window runs, as execModal returns only after it has closed.
    details.gekozen_oa_id = list.cell(COaId, r);
    platform::Dialogs::execModal(details);
}

} // namespace comparison
