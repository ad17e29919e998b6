// The comparison sheet's commands on subcontractors, lines and quote
// columns: what its menus and tool buttons start.
#include "addressbook/u_oa_e.h"
#include "addressbook/u_oa_i.h"
#include "comparison/estimate/EstimatePanelView.h"
#include "comparison/prices/PriceCommands.h"
#include "comparison/pricing/u_afprijsstaat_inlezen.h"
#include "comparison/sheet/ComparisonTotals.h"
#include "comparison/sheet/QuoteSubcontractorRow.h"
#include "comparison/sheet/SheetEditing.h"
#include "comparison/sheet/u_geselecteerde_oa.h"
#include "comparison/sheet/u_mirror_memo.h"
#include "comparison/sheet/u_nieuw_offerteformulier.h"
#include "comparison/sheet/u_spiegel.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectInfoStore.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowServices.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace comparison {

using namespace sheet;

// The sheet does the switching and answers with a refusal text; an empty text means the switch
// went through. Only then are the totals and the ranking computed again, so a refusal leaves both
// as they were.
void Tf_spiegel::oa_blokkering(int col) {
    const QString refusal = sheet.toggleBlocked(col, std::max(edit_kolom, col));
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    bereken_totalen();
    bereken_resultaat();
    werkgrid->refreshCells();
}

void Tf_spiegel::Onderaannemerblokkerendeblokkeren1Click() {
    if (!quoteColumnSelected()) {
        info(sheet.hasQuotes()
                 ? QStringLiteral("U dient eerst een onderaannemerskolom te selecteren")
                 : QStringLiteral("er zijn geen onderaannemerskolommen aanwezig"));
        return;
    }
    oa_blokkering(currentCol());
}

void Tf_spiegel::memo_procedure(int col) {
    // The result is not tested until the check for quotes is done, so that a sheet without quotes
    // is reported as such and the user is not asked to select a column that cannot exist.
    const std::optional<int> k = sheet.groupStart(col, 3);
    if (sheet.werkgrid.cell(FirstQuoteCol + LineTotal, RowName).isEmpty()) {
        info(QStringLiteral("er zijn geen onderaannemerskolommen aanwezig"));
        return;
    }
    // groupStart must have found a group, and either the editor's column or col must lie beyond
    // ColUnit. After this check k holds a value and may be dereferenced.
    if (!k || std::max(edit_kolom, col) <= ColUnit) {
        info(QStringLiteral("U dient eerst een onderaannemerskolom te selecteren"));
        return;
    }
    if (sheet.isEstimate(*k)) {
        info(QStringLiteral("U kunt geen memo toevoegen aan een begrotingskolom"));
        return;
    }
    Tf_mirror_memo memo(services_, this);
    memo.Tag = 0;
    memo.memo_kolom = *k;
    // The memo window gets a pointer to the sheet's own grid, which outlives this modal dialog.
    // Its result is not looked at: the icon is updated from the sheet however the window was
    // closed.
    memo.targetGrid = &sheet.werkgrid;
    memo.setWindowTitle(QStringLiteral("memo voor: ") + sheet.name(*k).trimmed());
    memo.loadMemo(sheet.werkgrid.cell(*k, RowMemo));
    platform::Dialogs::execModal(memo);
    sheet.updateMemoIcon(*k);
    werkgrid->refreshCells();
}

void Tf_spiegel::Memoopenen1Click() {
    // With no quote column selected the editor's column is passed on, and memo_procedure refuses
    // it while it is ColUnit or lower.
    memo_procedure(quoteColumnSelected() ? currentCol() : edit_kolom);
}

void Tf_spiegel::Regeltussen1Click() {
    tempbox->hide();
    const int row = Edit->isVisible() ? edit_rij : currentRow();
    const QString refusal = sheet.insertLine(row);
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    // edit_rij still holds the same row number after the insertion, so the floating editor is
    // emptied and placed again on that row.
    if (Edit->isVisible()) {
        Edit->clear();
        edit_plaatsen();
    }
}

void Tf_spiegel::Regelverwijderen1Click() {
    tempbox->hide();
    const int row = Edit->isVisible() ? edit_rij : currentRow();
    const QString refusal = sheet.deleteLine(row);
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    // Deleting can leave the editor's row past the end. With 20 rows and the editor on row 19, 19
    // rows remain and edit_rij becomes 18. This is done for a hidden editor too, because edit_rij
    // is kept for its next use.
    edit_rij = std::min(edit_rij, sheet.werkgrid.rowCount() - 1);
    if (Edit->isVisible())
        edit_plaatsen();
    recompute();
}

// Used for a quote named in the dialog and for the estimate column alike. Moving edit_kolom to
// FirstQuoteCol makes later tests for a fixed column fail, and the floating editor is hidden
// because it belongs to the fixed columns.
void Tf_spiegel::offerte_toevoegen(const QString& name) {
    sheet.offerte_toevoegen(name);
    edit_kolom = FirstQuoteCol;
    edit_rij = FirstLineRow;
    editvisible(false);
}

void Tf_spiegel::Offertekolomtoev1Click() {
    Tf_nieuw_offerteformulier dialog(services_, sheet.lowerCaseNames(), this);
    if (platform::Dialogs::execModal(dialog) == 1)
        offerte_toevoegen(dialog.Edit1->text());
}

void Tf_spiegel::Offertekolomverwijderend1Click() {
    const QString refusal = sheet.deleteQuoteColumn(currentCol(), quoteColumnSelected());
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    bereken_resultaat();
    bereken_banden();
}

void Tf_spiegel::Naamwijzigen1Click() {
    const QString refusal = sheet.canRename(currentCol(), quoteColumnSelected());
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    // The dereference relies on canRename: without a refusal the current column must belong to a
    // quote group. A change to canRename has to keep that promise.
    const int k = *sheet.groupStart(currentCol());
    Tf_nieuw_offerteformulier dialog(services_, sheet.lowerCaseNames(), this);
    dialog.Edit1->setText(sheet.name(k));
    if (platform::Dialogs::execModal(dialog) == 1) {
        sheet.werkgrid.setCell(k, RowName, dialog.Edit1->text());
        // A new name changes no amounts, so the result is rebuilt without computing the totals.
        bereken_resultaat();
    }
}

void Tf_spiegel::Sorteren1Click() {
    const QString refusal = sheet.sortQuoteColumns();
    if (!refusal.isEmpty())
        info(refusal);
}

void Tf_spiegel::verwijderen_menubuttonClick() {
    const QString refusal = sheet.deletePrice(currentCol(), currentRow(), quoteColumnSelected());
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    // Only a deletion below RowHeader touches a line's price; one in the heading rows needs no new
    // totals.
    if (currentRow() > RowHeader)
        recompute();
}

void Tf_spiegel::oa_markeren1Click() {
    // An empty first cell in the result grid is taken to mean that there is no ranking yet, hence
    // nothing to mark.
    if (sheet.resultaat.cell(0, 0).isEmpty()) {
        info(QStringLiteral("er zijn nog geen prijzen van onderaannemers ingevoerd"));
        return;
    }
    Tf_geselecteerde_oa dialog(services_, sheet, this);
    platform::Dialogs::execModal(dialog);
    refreshRanking();
}

void Tf_spiegel::oa_markeringverwijderen1Click() {
    // The empty name stands for no marked subcontractor, so this clears the mark without needing a
    // selection.
    sheet.setMarked(QString());
    refreshRanking();
}

} // namespace comparison
