/*
 * Brings a returned pricing workbook into the open comparison in two stages. PricingCommands lets
 * the user pick a workbook and refuses it when it cannot be read, does not fit the open project
 * and comparison, or leads to no subcontractor. Only then does the review dialog open, read the
 * workbook into its own grid and mark it against the comparison's sheet. Prices reach the
 * subcontractor's group through writeLine, for one line or for all, and both ways end in
 * recompute. Extra grid columns hold the check codes and marks that drive the colours and hints.
 */
#include "comparison/pricing/u_afprijsstaat_inlezen.h"

#include "comparison/pricing/PricingReadBack.h"
#include "comparison/pricing/PricingSheet.h"
#include "comparison/pricing/u_afprijsstaat.h"
#include "comparison/sheet/u_spiegel.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace comparison {

namespace grid = project::layout;
using namespace comparison::review;

namespace {

const QColor kWheat(245, 222, 179);

} // namespace

// Builds the window only; the workbook is not read until the first show. Both references are kept
// for the dialog's whole life, so the main window services and the comparison must outlive it.
Tf_afprijsstaat_inlezen::Tf_afprijsstaat_inlezen(widgets::MainWindowServices& main,
                                                 Tf_spiegel& spiegel, QString fileName, QString key,
                                                 QWidget* parent)
    : QDialog(parent), main_(main), spiegel_(spiegel), fileName_(std::move(fileName)),
      key_(std::move(key)) {
    setObjectName(QStringLiteral("f_afprijsstaat_inlezen"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Gegevens in het offertevergelijkingsscherm invoeren"),
          QStringLiteral("data_naar_mirror_menubutton"),
          QStringLiteral("gegevens in het offertevergelijkingsscherm invoeren"),
          look.imageAt(45, QStringLiteral("save")),
          [this] {
              data_naar_mirror_menubuttonClick();
          }},
         {QStringLiteral("Regel invoeren in het offertevergelijkingsscherm"),
          QStringLiteral("regel_invoeren_menubutton"),
          QStringLiteral("regel invoeren in het offertevergelijkingsscherm"),
          look.imageAt(0, QStringLiteral("edit")),
          [this] {
              Regelinvoerenhetoffertevergelijkingsscherm1Click();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("sluiten_button"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              sluiten_buttonClick();
          }}});
    MainMenu1 = bar.menuBar;
    // Items and buttons are picked by position in the command list above: 0 takes everything, 1
    // takes one line, 2 closes. Reordering that list means changing these indexes too.
    Gegevensinvoeren1 = bar.items[0];
    Regelinvoeren1 = bar.items[1];
    data_naar_mirror_menubutton = bar.buttons[0];
    regel_invoeren_menubutton = bar.buttons[1];
    sluiten_button = bar.buttons[2];
    MainMenu1->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help"), this, [this] {
        main_.showHelp(507);
    });
    // The taking commands stay off until FormActivate has read the workbook without error. Closing
    // and help work throughout.
    for (QAction* a : {data_naar_mirror_menubutton, Gegevensinvoeren1, Regelinvoeren1})
        a->setEnabled(false);

    grid.setColCount(Columns);
    grid.setRowCount(FirstLine);
    gridView = new platform::StringGridView(&grid, this);
    gridView->setObjectName(QStringLiteral("grid"));
    gridView->hide();
    platform::StringGridHooks& hooks = gridView->hooks();
    hooks.cellColor = [this](int col, int row) -> std::optional<QColor> {
        // The last row's total is coloured only when its description is the total caption, so a
        // sheet that ends in an ordinary line keeps that line's normal colours.
        if (row == 4 || (col == Total && row == grid.rowCount() - 1 &&
                         grid.cell(Description, row) == PricingReadBack::TotalCaption))
            return QApplication::palette().color(QPalette::Button);
        if (row < FirstLine)
            return std::nullopt;
        // Each column from Code to Unit has a partner the same distance past SheetCode: column
        // Code + 1 looks at SheetCode + 1. A filled partner colours the cell, until Taken in
        // SheetCode switches the colour off for the whole row.
        if (col >= Code && col <= Unit && !grid.cell(SheetCode + col - Code, row).isEmpty() &&
            grid.cell(SheetCode, row) != PricingReadBack::Taken)
            return kWheat;
        if (col == Total && !grid.cell(CheckCode, row).isEmpty())
            return QColor(Qt::red);
        return std::nullopt;
    };
    hooks.alignment = [](int col, int row) -> std::optional<Qt::Alignment> {
        if (row >= FirstLine && (col == Quantity || col == UnitPrice || col == Total))
            return Qt::AlignRight | Qt::AlignVCenter;
        return std::nullopt;
    };
    hooks.hint = [this](int col, int row) -> QString {
        if (row < FirstLine)
            return {};
        // The hint shows the partner column's text, so the user can read the other value behind a
        // coloured cell.
        if (col >= Code && col <= Unit)
            return grid.cell(SheetCode + col - Code, row);
        if (col != Total)
            return {};
        const QString code = grid.cell(CheckCode, row);
        if (code == PricingReadBack::NoQuantity)
            return QStringLiteral("eenheidsprijs zonder eenheid");
        if (code == PricingReadBack::BadPrice)
            return QStringLiteral("geen correcte eenheidsprijs");
        if (code == PricingReadBack::BadTotal)
            return QStringLiteral("berekening regeltotaal niet correct");
        return {};
    };
    hooks.mouseMove = [this](int, int row) -> std::optional<Qt::CursorShape> {
        // Off the lines the pointer goes back to the shape the main window has saved, not to a
        // fixed arrow.
        return row >= FirstLine ? Qt::PointingHandCursor : main_.savedCursor().shape();
    };
    hooks.doubleClick = [this](int, int, Qt::KeyboardModifiers) {
        Regelinvoerenhetoffertevergelijkingsscherm1Click();
    };
    hooks.canEdit = [](int col, int row) {
        return col == Code && row >= FirstLine;
    };
    layout->addWidget(gridView, 1);
    main_.ProcessMenu(MainMenu1);
    resize(900, 600);
}

// Finds the first data row whose sequence equals the key and whose code is filled. A matching row
// without a code is passed over and the search goes on, so an empty result always means there is
// no usable subcontractor. The name is written only on a match, and trimmed; the code is returned
// as it stands.
QString Tf_afprijsstaat_inlezen::codeOfKey(const platform::StringGrid& g, const QString& key,
                                           QString* name) {
    // Without this an empty key would match a row whose sequence cell is empty.
    if (key.isEmpty())
        return {};
    for (int row = grid::FirstDataRow; row < g.rowCount(); ++row)
        if (g.cell(grid::ColSequence, row) == key && !g.cell(grid::ColCode, row).isEmpty()) {
            if (name)
                *name = g.cell(grid::ColName, row).trimmed();
            return g.cell(grid::ColCode, row);
        }
    return {};
}

void Tf_afprijsstaat_inlezen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can get more than one show event. Reading again would overwrite the grid, and with
    // it the marks on lines already taken.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tf_afprijsstaat_inlezen::FormActivate() {
    QString name;
    if (const platform::StringGrid* g = main_.project().get_tempgrid())
        if (!codeOfKey(*g, key_, &name).isEmpty())
            setWindowTitle(QStringLiteral("afprijsstaat van ") + name + QStringLiteral(" inlezen"));
    // On an error the grid stays hidden and the taking commands stay off, so nothing from a failed
    // read can reach the comparison.
    const QString error = PricingReadBack::read(fileName_, grid);
    if (!error.isEmpty()) {
        main_.info(error);
        return;
    }
    // The comparison with the sheet works on the cells as normalise leaves them, so this order
    // matters.
    PricingReadBack::normalise(grid);
    PricingReadBack::compare(grid, spiegel_.sheet);
    for (int row = 0; row < 4; ++row)
        grid.mergeCells(1, row, 8, 1);
    // Zero width hides a column but keeps its cells, which the colour and hint hooks still read.
    grid.setColWidth(Id, 0);
    grid.setColWidth(Remark, 200);
    for (int col = CheckCode; col < Columns; ++col)
        grid.setColWidth(col, 0);
    // Figures show whole, as on paper.
    for (int col : {Quantity, UnitPrice, Total})
        gridView->fitColumnToText(col);
    gridView->show();
    for (QAction* a : {data_naar_mirror_menubutton, Gegevensinvoeren1, Regelinvoeren1})
        a->setEnabled(true);
}

// Gives the index of this subcontractor's group in the comparison, or -1. Without create it only
// looks and changes nothing. With create, -1 is left for a key that no longer leads to a code in
// the project grid, or for a group that could not be made.
int Tf_afprijsstaat_inlezen::group(bool create) {
    const platform::StringGrid* g = main_.project().get_tempgrid();
    QString name;
    const QString code = g ? codeOfKey(*g, key_, &name) : QString();
    if (code.isEmpty())
        return -1;
    int k = PricingReadBack::findGroup(spiegel_.sheet, code);
    if (k < 0 && create) {
        k = PricingReadBack::createGroup(spiegel_.sheet, code, name);
        // A new group changes the sheet, so its layout is applied again, and the edit position
        // returns to the first quote cell with the editor hidden.
        spiegel_.sheet.applyGroupLayout();
        spiegel_.edit_kolom = sheet::FirstQuoteCol;
        spiegel_.edit_rij = sheet::FirstLineRow;
        spiegel_.editvisible(false);
    }
    return k;
}

// Runs once after the writing is done, not per line, so a full transfer costs one recalculation.
void Tf_afprijsstaat_inlezen::recompute() {
    spiegel_.bereken_banden();
    spiegel_.bereken_totalen();
    spiegel_.bereken_resultaat();
}

void Tf_afprijsstaat_inlezen::Regelinvoerenhetoffertevergelijkingsscherm1Click() {
    const int row = grid.currentRow();
    // A double click anywhere in the grid ends up here, headings included, so this test decides
    // whether the row may be taken at all.
    if (!PricingReadBack::canTake(grid, row))
        return;
    // Look first without creating: when there is no group yet, there is no input to replace and no
    // question to ask. The group is made only once the line is known to be takeable.
    int k = group(false);
    if (k >= 0 && PricingReadBack::hasInput(spiegel_.sheet, k, grid, row) &&
        main_.informatie_vraag(QStringLiteral("er is al invoer aanwezig\n\rwilt u deze "
                                              "vervangen?")) != QLatin1String("yes"))
        return;
    if (k < 0)
        k = group(true);
    if (k < 0 || !PricingReadBack::writeLine(spiegel_.sheet, k, grid, row))
        return;
    recompute();
    // Set only after the line was written; it removes the row's colour.
    grid.setCell(SheetCode, row, PricingReadBack::Taken);
}

void Tf_afprijsstaat_inlezen::data_naar_mirror_menubuttonClick() {
    // One failed check anywhere blocks the whole transfer, whereas the single-line command can
    // still take other lines.
    if (PricingReadBack::hasCheckCodes(grid)) {
        main_.informatie(QStringLiteral("er zijn fouten in de excel afprijsstaat\r\nu kunt deze "
                                        "corrigeren in de excel afprijsstaat zelf of contact "
                                        "opnemen met de verzender"));
        return;
    }
    int k = group(true);
    if (k < 0)
        return;
    bool input = false;
    // Stops at the first line that already has input, because one question covers the whole sheet.
    // If the second line has input, the third is not looked at.
    for (int row = FirstLine; row < grid.rowCount() && !input; ++row)
        input = PricingReadBack::isLine(grid, row) &&
                PricingReadBack::hasInput(spiegel_.sheet, k, grid, row);
    if (input && main_.informatie_vraag(QStringLiteral("er is al invoer aanwezig\n\rwilt u deze "
                                                       "vervangen?")) != QLatin1String("yes")) {
        // Declining closes the review with nothing written, under a result different from the 1 of
        // a finished transfer.
        done(2);
        return;
    }
    for (int row = FirstLine; row < grid.rowCount(); ++row)
        if (PricingReadBack::isLine(grid, row))
            PricingReadBack::writeLine(spiegel_.sheet, k, grid, row);
    recompute();
    done(1);
}

void Tf_afprijsstaat_inlezen::sluiten_buttonClick() {
    done(1);
}

// --- the sheet's commands ---------------------------------------------------------

void PricingCommands::addMenu(QMenuBar* menuBar) {
    QMenu* menu = new QMenu(QStringLiteral("Afprijsstaten"), menuBar);
    // Before "Help", the last menu.
    const QList<QAction*> menus = menuBar->actions();
    // With an empty menu bar the null position makes Qt append the menu at the end.
    menuBar->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);
    Afprijsstaatverzenden1 = menu->addAction(QStringLiteral("Afprijsstaat verzenden"));
    Afprijsstaatinlezen1 = menu->addAction(QStringLiteral("Afprijsstaat inlezen"));
    // The menu bar is the connection's context, so the link ends with it. The lambda holds this
    // object's pointer, so the object must live as long as the menu can be used.
    QObject::connect(Afprijsstaatverzenden1, &QAction::triggered, menuBar,
                     [this] { Afprijsstaatverzenden1Click(); });
    QObject::connect(Afprijsstaatinlezen1, &QAction::triggered, menuBar,
                     [this] { Afprijsstaatinlezen1Click(); });
}

void PricingCommands::Afprijsstaatverzenden1Click() {
    if (!PricingSheet::hasLines(spiegel_.sheet)) {
        main_.info(QStringLiteral("er zijn geen omschrijvingsregels aanwezig\n\rU kunt deze optie "
                                  "daarom niet uitvoeren"));
        return;
    }
    Tf_afprijsstaat window(main_, spiegel_, &spiegel_);
    platform::Dialogs::execModal(window);
}

void PricingCommands::Afprijsstaatinlezen1Click() {
    QFileDialog open(&spiegel_, QStringLiteral("Afprijsstaat inlezen"), QString(),
                     QStringLiteral("Excel werkmap (*.xlsx)"));
    open.setObjectName(QStringLiteral("OpenDialog2"));
    open.setFileMode(QFileDialog::ExistingFile);
    open.setOption(QFileDialog::DontUseNativeDialog);
    if (platform::Dialogs::execModal(open) != QDialog::Accepted || open.selectedFiles().isEmpty())
        return;
    const QString path = open.selectedFiles().constFirst();
    // A scratch grid for the checks; the review reads the file again into its own grid.
    platform::StringGrid check;
    const QString error = PricingReadBack::read(path, check);
    if (!error.isEmpty()) {
        main_.info(error);
        return;
    }
    const QString refusal =
        PricingReadBack::identityRefusal(check, main_.project().keyno(), spiegel_.kodeveld->text());
    if (!refusal.isEmpty()) {
        main_.info(refusal);
        return;
    }
    // Without a subcontractor to take them, the prices have nowhere to go.
    const QString key = PricingSheet::keyOfFile(path);
    const platform::StringGrid* g = main_.project().get_tempgrid();
    // A missing project grid is refused in the same way as an unknown key.
    if (!g || Tf_afprijsstaat_inlezen::codeOfKey(*g, key).isEmpty()) {
        main_.info(QStringLiteral("deze afprijslijst hoort bij geen onderaannemer van dit "
                                  "project"));
        return;
    }
    // The review gets the key, not the code, and looks the subcontractor up again whenever it
    // needs the group.
    Tf_afprijsstaat_inlezen review(main_, spiegel_, path, key, &spiegel_);
    platform::Dialogs::execModal(review);
}

} // namespace comparison
