/*
 * Runs the commands that put a price, quantity or calculated value into a line of the comparison
 * sheet, reopen it or take it away. A command takes a snapshot of the current cell, asks the
 * origins functions for a refusal text, and goes on only when that text is empty. It then looks up
 * the quote group, runs a modal dialog on the group and row, and has the window recalculate its
 * results after a change. The window's sheet is the shared state: the origin code and data written
 * by one command decide what later ones may do. The geometry calculator works from the editor
 * position instead.
 */
#include "comparison/prices/PriceCommands.h"

#include "comparison/prices/u_arbeid.h"
#include "comparison/prices/u_calculator.h"
#include "comparison/prices/u_kopieer_prijs.h"
#include "comparison/prices/u_oa_hoeveelheid.h"
#include "comparison/prices/u_prijs_definitief.h"
#include "comparison/prices/u_prijs_inlezen.h"
#include "comparison/prices/u_prijs_opslaan.h"
#include "comparison/prices/u_prijsinschatting.h"
#include "comparison/prices/u_speciaal.h"
#include "comparison/sheet/ComparisonTotals.h"
#include "comparison/sheet/u_spiegel.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "project/ProjectInfoStore.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowServices.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace comparison {

using namespace sheet;
using origins::Entry;
using origins::Origin;

// Besides reading the position this hides tempbox, so calling it has a visible effect although it
// is const; w_ is a reference, which const does not protect. Callers take the cursor once and keep
// using that copy, so the check, the dialog and the write all concern the same cell.
origins::Cursor PriceCommands::cursor() const {
    w_.tempbox->hide();
    return {w_.currentCol(), w_.currentRow(), w_.quoteColumnSelected()};
}

// An empty text means permission. Otherwise the text is shown to the user and true tells the
// caller to stop, which keeps each command's check to a single if.
bool PriceCommands::refused(const QString& refusal) {
    if (refusal.isEmpty())
        return false;
    w_.services().info(refusal);
    return true;
}

// The actions capture this, so the PriceCommands object must live as long as the menus and the
// toolbar that hold them.
void PriceCommands::addMenus(QMenu* kolommen, QMenuBar* menuBar, QToolBar* toolBar) {
    kolommen->addSeparator();
    QMenu* prijzen = kolommen->addMenu(QStringLiteral("Prijzenbestand"));
    prijzen->addAction(QStringLiteral("Prijs invoeren uit prijzenbestand"),
                       [this] { Prijzeninlezen1Click(); });
    prijzen->addAction(QStringLiteral("Ingevoerde prijs vanuit prijzenbestand openen"),
                       [this] { Prijsinvoeropenen1Click(); });
    prijzen->addAction(QStringLiteral("Ingevoerde prijs verwijderen"),
                       [this] { Prijsinvoerverwijderen1Click(); });
    prijzen->addAction(QStringLiteral("Prijs exporteren naar prijzenbestand"),
                       [this] { prijs_opslaanclickClick(); });
    QMenu* kopieren = kolommen->addMenu(QStringLiteral("Prijs kopieren"));
    kopieren->addAction(QStringLiteral("Prijs kopieren"), [this] { Prijs_kopierenClick(); });
    kopieren->addAction(QStringLiteral("Gekopieerde prijs openen"),
                        [this] { Prijsopenen1Click(); });
    kopieren->addAction(QStringLiteral("Kopieerprijs verwijderen"),
                        [this] { Prijsinvoerverwijderen2Click(); });
    QMenu* inschatting = kolommen->addMenu(QStringLiteral("Prijsinschatting"));
    inschatting->addAction(QStringLiteral("Prijsinschatting invoeren"),
                           [this] { prijsinschatting_invoerenClick(); });
    inschatting->addAction(QStringLiteral("Prijsinschatting openen"), [this] { Openen1Click(); });
    inschatting->addAction(QStringLiteral("Prijsinschatting verwijderen"),
                           [this] { Prijsinschattingverwijderen1Click(); });
    QMenu* eigen = kolommen->addMenu(QStringLiteral("Eigen calculatie"));
    eigen->addAction(QStringLiteral("Calculatie invoeren"), [this] { eigen_loonkostenClick(); });
    eigen->addAction(QStringLiteral("Calculatie openen"), [this] { Loonkostenopenen1Click(); });
    eigen->addAction(QStringLiteral("Calculatie verwijderen"),
                     [this] { Loonkostenverwijderen1Click(); });
    kolommen->addSeparator();
    QMenu* oa = kolommen->addMenu(QStringLiteral("Oa hoeveelheid"));
    oa->addAction(QStringLiteral("Oa hoeveelheid invoeren"), [this] { oa_hoeveelheidClick(); });
    oa->addAction(QStringLiteral("Oa hoeveelheid openen"),
                  [this] { Oahoeveelheidaanpassen1Click(); });
    oa->addAction(QStringLiteral("Oa hoeveelheid verwijderen"),
                  [this] { Oahoeveelheidverwijderen1Click(); });
    QMenu* rekenen = menuBar->addMenu(QStringLiteral("Hulpmiddelen"));
    rekenen->addAction(QStringLiteral("Calculator"), [this] { Calculator1Click(); });
    rekenen->addAction(QStringLiteral("Meetkundige figuren berekening"),
                       [this] { Meetkundigefigurenberekening1Click(); });
    // The hint serves as action text, tooltip and object name, so rewording it also changes the
    // name under which the action can be looked up.
    const auto button = [toolBar](const QString& hint, const char* icon, auto run) {
        QAction* b = toolBar->addAction(widgets::WindowServices::builtIn(QString::fromLatin1(icon)),
                                        hint, run);
        b->setObjectName(hint);
        b->setToolTip(hint);
    };
    button(QStringLiteral("prijs invoeren vanuit prijzen bestand"), "bookmarks",
           [this] { Prijzeninlezen1Click(); });
    button(QStringLiteral("prijs opnemen in prijzenbestand"), "save",
           [this] { prijs_opslaanclickClick(); });
    button(QStringLiteral("calculator"), "edit", [this] { Calculator1Click(); });
}

// The origin is worked out from the col and row given here, but the handler called next reads
// cursor() afresh and checks again. The clicked cell must therefore already be the window's
// current cell, or the handler judges a different one.
bool PriceCommands::reopenByDoubleClick(int col, int row) {
    const std::optional<Origin> o = origins::reopenedByDoubleClick(w_.sheet, col, row);
    if (!o)
        return false;
    switch (*o) {
    case Origin::Estimate:
        Openen1Click();
        break;
    case Origin::Copy:
        Prijsopenen1Click();
        break;
    case Origin::Labour:
        Loonkostenopenen1Click();
        break;
    case Origin::Quantity:
        Oahoeveelheidaanpassen1Click();
        break;
    case Origin::PriceTable:
        Prijsinvoeropenen1Click();
        break;
    }
    // True means that the double-click was used up, also when the user cancelled the dialog that
    // it opened.
    return true;
}

// The origin only decides whether removal is allowed, so that "remove copied price" cannot clear
// an estimate. The clearing itself is the window's general delete command, which is told neither
// the origin nor the cell.
void PriceCommands::remove(Origin origin) {
    if (refused(origins::removeRefusal(w_.sheet, origin, cursor())))
        return;
    w_.verwijderen_menubuttonClick();
}

// --- estimates ---------------------------------------------------------------------

void PriceCommands::openEstimate(int k, int row, int mode, const QString& unitPrice,
                                 const QString& total) {
    // The dialog is handed the sheet with group and row. Both fields are filled before it is
    // shown: empty for a new estimate, one of them filled for a reopened one.
    Tf_prijsinschatting dialog(w_.services(), w_.sheet, k, row, mode, &w_);
    dialog.Edit1->setText(unitPrice);
    dialog.Edit2->setText(total);
    // 1 is the value of QDialog::Accepted; after a cancel the results are left as they were.
    if (platform::Dialogs::execModal(dialog) == 1)
        w_.bereken_resultaat();
}

void PriceCommands::prijsinschatting_invoerenClick() {
    const origins::Cursor at = cursor();
    if (refused(origins::entryRefusal(w_.sheet, Entry::Estimate, at)))
        return;
    // groupOf gives an optional, which may be dereferenced here because entryRefusal has already
    // refused a cell outside the quote groups. The other entry commands lean on the same order.
    openEstimate(*origins::groupOf(w_.sheet, at), at.row, origins::estimateMode(w_.sheet, at), {},
                 {});
}

void PriceCommands::Openen1Click() {
    const origins::Cursor at = cursor();
    if (refused(origins::reopenRefusal(w_.sheet, Origin::Estimate, at)))
        return;
    const int k = *origins::groupOf(w_.sheet, at);
    // The refusal above lets through two codes, kCode1 for an estimated unit price and kCode2 for
    // an estimated total, so "not kCode1" means a total. Only the amount the user once typed is
    // put back; the other field stays empty, since a total shown beside a unit price was
    // calculated from it.
    const bool unit = w_.sheet.werkgrid.cell(k + OriginCode, at.row) == origins::kCode1;
    openEstimate(k, at.row, origins::estimateMode(w_.sheet, at),
                 unit ? w_.sheet.werkgrid.cell(k + UnitPrice, at.row) : QString(),
                 unit ? QString() : w_.sheet.werkgrid.cell(k + LineTotal, at.row));
}

void PriceCommands::Prijsinschattingverwijderen1Click() {
    remove(Origin::Estimate);
}

// --- copied prices -------------------------------------------------------------------

void PriceCommands::openCopy(int k, int row, bool reopen) {
    Tf_kopieer_prijs dialog(w_.services(), w_.sheet, k, row, &w_);
    // The grid is filled before the dialog is shown, so a line without prices to copy gives a
    // message instead of an empty list. It must also come before selectSource, which needs rows to
    // select from.
    if (!dialog.vul_grid()) {
        w_.services().info(QStringLiteral("deze regel bevat geen prijzen om te kopieren"));
        return;
    }
    // writeCopy keeps the name of the source column in Remarks, and that name is how the earlier
    // choice is found again.
    if (reopen)
        dialog.selectSource(w_.sheet.werkgrid.cell(k + Remarks, row));
    if (platform::Dialogs::execModal(dialog) == 1)
        w_.bereken_resultaat();
}

void PriceCommands::Prijs_kopierenClick() {
    const origins::Cursor at = cursor();
    if (refused(origins::entryRefusal(w_.sheet, Entry::Copy, at)))
        return;
    openCopy(*origins::groupOf(w_.sheet, at), at.row, false);
}

void PriceCommands::Prijsopenen1Click() {
    const origins::Cursor at = cursor();
    if (refused(origins::reopenRefusal(w_.sheet, Origin::Copy, at)))
        return;
    openCopy(*origins::groupOf(w_.sheet, at), at.row, true);
}

void PriceCommands::Prijsinvoerverwijderen2Click() {
    remove(Origin::Copy);
}

// --- own labour ------------------------------------------------------------------------

void PriceCommands::openLabour(int k, int row, bool reopen) {
    // This dialog is given the row but not the group k, so writing the result into the quote group
    // falls to this method.
    Tf_arbeid dialog(w_.services(), w_.sheet, row, &w_);
    // OriginData holds the text made by Labour::toData; it has to be loaded before the dialog is
    // shown.
    if (reopen)
        dialog.reopenFill(w_.sheet.werkgrid.cell(k + OriginData, row));
    if (platform::Dialogs::execModal(dialog) != 1)
        return;
    // The total is taken as it stands in Edit8 and stored beside the labour fields. The line is
    // written before bereken_resultaat, so that the results include it.
    origins::writeLabour(w_.sheet, k, row, dialog.labour(), dialog.Edit8->text());
    w_.bereken_resultaat();
}

void PriceCommands::eigen_loonkostenClick() {
    const origins::Cursor at = cursor();
    if (refused(origins::entryRefusal(w_.sheet, Entry::Labour, at)))
        return;
    openLabour(*origins::groupOf(w_.sheet, at), at.row, false);
}

void PriceCommands::Loonkostenopenen1Click() {
    const origins::Cursor at = cursor();
    if (refused(origins::reopenRefusal(w_.sheet, Origin::Labour, at)))
        return;
    openLabour(*origins::groupOf(w_.sheet, at), at.row, true);
}

void PriceCommands::Loonkostenverwijderen1Click() {
    remove(Origin::Labour);
}

// --- the subcontractor's own quantity -----------------------------------------------------

void PriceCommands::openQuantity(int k, int row) {
    // Entry and reopening share this method without a flag; the dialog receives the sheet, group
    // and row in both cases.
    Tf_oa_hoeveelheid dialog(w_.services(), w_.sheet, k, row, &w_);
    if (platform::Dialogs::execModal(dialog) == 1)
        w_.bereken_resultaat();
}

void PriceCommands::oa_hoeveelheidClick() {
    const origins::Cursor at = cursor();
    if (refused(origins::entryRefusal(w_.sheet, Entry::Quantity, at)))
        return;
    openQuantity(*origins::groupOf(w_.sheet, at), at.row);
}

void PriceCommands::Oahoeveelheidaanpassen1Click() {
    const origins::Cursor at = cursor();
    if (refused(origins::reopenRefusal(w_.sheet, Origin::Quantity, at)))
        return;
    openQuantity(*origins::groupOf(w_.sheet, at), at.row);
}

void PriceCommands::Oahoeveelheidverwijderen1Click() {
    remove(Origin::Quantity);
}

// --- the price table --------------------------------------------------------------------

void PriceCommands::Prijzeninlezen1Click() {
    const origins::Cursor at = cursor();
    if (refused(origins::priceTableRefusal(w_.sheet, at)))
        return;
    // Declared outside the try block because the list is used after it. A database error is shown
    // as a message and ends the command before the sheet is touched.
    std::vector<StoredPrice> prices;
    try {
        prices = PriceTable(w_.services().database(), w_.services().session().login_contractor_id)
                     .pricesOf(w_.kodeveld->text());
    } catch (const platform::DatabaseError& e) {
        w_.services().info(QString::fromUtf8(e.what()));
        return;
    }
    if (prices.empty()) {
        w_.services().info(QStringLiteral("er zijn geen prijzen aanwezig voor: \"") +
                           w_.aktiviteitsveld->text() + u'"');
        return;
    }
    // The list dialog is given the sheet with the target group and row, next to the prices found
    // for the code in kodeveld.
    Tf_prijs_inlezen list(w_.services(), w_.aktiviteitsveld->text(), prices, &w_.sheet,
                          *origins::groupOf(w_.sheet, at), at.row, &w_);
    platform::Dialogs::execModal(list);
    // The result of the list dialog is not looked at: the recalculation runs however the list was
    // closed.
    w_.bereken_resultaat();
}

void PriceCommands::Prijsinvoeropenen1Click() {
    const origins::Cursor at = cursor();
    if (refused(origins::reopenRefusal(w_.sheet, Origin::PriceTable, at)))
        return;
    const int k = *origins::groupOf(w_.sheet, at);
    // The stored text is unpacked first, so the dialog starts from the price, percentage and
    // description choice that were kept with the line.
    const origins::TakenPrice p =
        origins::TakenPrice::fromData(w_.sheet.werkgrid.cell(k + OriginData, at.row));
    Tf_prijs_definitief dialog(w_.services(), w_.sheet, k, at.row, p, &w_);
    dialog.setWindowTitle(QStringLiteral("prijs invoeren"));
    if (platform::Dialogs::execModal(dialog) == 1)
        w_.bereken_resultaat();
}

void PriceCommands::Prijsinvoerverwijderen1Click() {
    remove(Origin::PriceTable);
}

void PriceCommands::prijs_opslaanclickClick() {
    const origins::Cursor at = cursor();
    // The editor's visibility is passed along because exportRefusal uses it, and not
    // quoteColumnSelected, to tell that no quote column is selected.
    if (refused(origins::exportRefusal(w_.sheet, at, w_.Edit->isVisible())))
        return;
    const int k = *origins::groupOf(w_.sheet, at);
    const platform::StringGrid& g = w_.sheet.werkgrid;
    StoredPrice p;
    p.stabukode = w_.kodeveld->text();
    p.aktiviteit = w_.aktiviteitsveld->text();
    p.omschrijving = g.cell(ColDescription, at.row);
    p.hoeveelheid = g.cell(ColQuantity, at.row);
    p.eenheid = g.cell(ColUnit, at.row);
    // A line priced by its total alone has no unit price, so one is derived: a total of 250 for a
    // quantity of 4 gives 62.5. With a quantity of 0 the price stays empty.
    p.prijs = g.cell(k + UnitPrice, at.row).trimmed().isEmpty()
                  ? origins::defaultUnitPrice(g.cell(k + LineTotal, at.row), p.hoeveelheid)
                  : g.cell(k + UnitPrice, at.row);
    p.oa_naam = w_.sheet.name(k).trimmed();
    p.project_id = w_.services().session().open_project_keyno;
    p.project_naam = w_.services().projectInfo().project_name;
    // The dialog gets the collected price and the key of the quote group, not the sheet. Exporting
    // leaves the line alone, so no recalculation follows.
    Tf_prijs_opslaan dialog(w_.services(), p, w_.sheet.key(k), &w_);
    platform::Dialogs::execModal(dialog);
}

// --- the calculators ------------------------------------------------------------------------

void PriceCommands::Calculator1Click() {
    const origins::Cursor at = cursor();
    if (refused(origins::calculatorRefusal(w_.sheet, at)))
        return;
    Tf_calculator dialog(w_.services(), &w_);
    if (platform::Dialogs::execModal(dialog) != 1)
        return;
    // The result goes to the cell noted before the dialog opened; handBack picks what to write
    // from the kind of that column and ignores a result that is not finite.
    origins::handBack(w_.sheet, at, dialog.resultaat);
    w_.bereken_resultaat();
}

void PriceCommands::Meetkundigefigurenberekening1Click() {
    // The target is the cell being edited, not cursor(), because the quantity column lies outside
    // the quote groups.
    if (w_.edit_kolom != ColQuantity) {
        w_.services().info(
            QStringLiteral("U kunt deze optie alleen in de hoeveelhedenkolom gebruiken"));
        return;
    }
    const int row = w_.edit_rij;
    // An empty quantity is filled without asking. For a filled one any answer but "yes" leaves the
    // line unchanged, and this is settled before the user starts calculating.
    if (!w_.sheet.werkgrid.cell(ColQuantity, row).isEmpty() &&
        w_.services().info_vraag(QStringLiteral("er is al een heoveelheid aanwezig\n\rmoet deze "
                                                "overschreven worden?")) != QLatin1String("yes"))
        return;
    Tf_speciaal dialog(w_.services(), &w_);
    if (platform::Dialogs::execModal(dialog) != 1)
        return;
    // The value goes into the quantity, the line follows, and the editor
    // moves on to the unit.
    w_.Edit->setText(dialog.taken);
    w_.sheet.werkgrid.setCell(ColQuantity, row, dialog.taken);
    // This call gets the sheet and the row, not the new value, so the quantity must be in its cell
    // first. The wider recalculations come after the line they build on.
    totals::recomputeLineFromEditor(w_.sheet, row);
    w_.bereken_banden();
    w_.bereken_totalen();
    w_.bereken_resultaat();
    // edit_plaatsen takes no position, so the new column has to be set before the call.
    w_.edit_kolom = ColUnit;
    w_.edit_plaatsen();
}

} // namespace comparison
