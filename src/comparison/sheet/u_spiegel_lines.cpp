// The comparison window's commands for subtotals, combining, assessment
// rules and the contractor's estimate: the work is done by the plain classes
// of lines/, assessment/ and estimate/; this binds them to the window.
#include "comparison/assessment/u_standaardvragen.h"
#include "comparison/estimate/EstimatePanel.h"
#include "comparison/estimate/EstimatePanelView.h"
#include "comparison/lines/CombineWindow.h"
#include "comparison/lines/Subtotals.h"
#include "comparison/lines/u_sub_combineren.h"
#include "comparison/sheet/u_spiegel.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowServices.h"
#include "widgets/u_naam.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace comparison {

using namespace sheet;

// The subtotal commands and the estimate panel's currentRow hook both ask here, so they agree on
// the line even when the floating editor and the grid's current cell are on different rows.
int Tf_spiegel::lineRow() const {
    return Edit->isVisible() ? edit_rij : currentRow();
}

// MainMenu1 and ToolBar1 must exist before this runs. Each action has the window as its context
// object, so Qt drops the connection when the window is destroyed. The tool buttons start the same
// methods as their menu entries.
void Tf_spiegel::buildLineMenus() {
    QMenu* sub = MainMenu1->addMenu(QStringLiteral("Subtotalen"));
    sub->addAction(QStringLiteral("Nieuw subtotaal"), this, [this] { Nieuwsubtotaal1Click(); });
    sub->addAction(QStringLiteral("Tekst subtotaal wijzigen"), this,
                   [this] { tekstsubtotaalwijzigen1Click(); });
    sub->addAction(QStringLiteral("Subtotaal verwijderen"), this,
                   [this] { Subtotaalverwijderen1Click(); });
    sub->addAction(QStringLiteral("&Alle subtotalen verwijderen"), this,
                   [this] { Allesubtotalenverwijderen1Click(); });
    QMenu* combine = MainMenu1->addMenu(QStringLiteral("Combineren"));
    combine->addAction(QStringLiteral("&Regelniveau"), this, [this] { regel_combinerenClick(); });
    combine->addAction(QStringLiteral("&Subtotaalniveau"), this,
                       [this] { subtotaalniveauClick(); });
    QMenu* rules = MainMenu1->addMenu(QStringLiteral("Beoordelingsregels"));
    rules->addAction(QStringLiteral("Beoordelingsregels invoeren"), this,
                     [this] { Beoordelingsregelsinvoeren1Click(); });
    QAction* questions =
        ToolBar1->addAction(widgets::WindowServices::builtIn(QStringLiteral("edit")),
                            QStringLiteral("vragenknop"), this,
                            [this] { Beoordelingsregelsinvoeren1Click(); });
    // The object name lets the action be found with findChild; the tooltip is a separate property
    // and does not serve for that.
    questions->setObjectName(QStringLiteral("vragenknop"));
    questions->setToolTip(QStringLiteral("vragenknop"));
    QMenu* estimate = MainMenu1->addMenu(QStringLiteral("Begroting"));
    estimate->addAction(QStringLiteral("Begroting openen"), this,
                        [this] { Begrotinginlezen1Click(); });
    estimate->addAction(QStringLiteral("Begrotingskolom aanmaken"), this,
                        [this] { Begrotingskolomaanmaken1Click(); });
    QAction* open = ToolBar1->addAction(
        widgets::WindowServices::builtIn(QStringLiteral("bookmarks")),
        QStringLiteral("begroting openen"), this, [this] { Begrotinginlezen1Click(); });
    open->setToolTip(QStringLiteral("begroting openen"));
}

void Tf_spiegel::buildEstimatePanel() {
    // The estimate panel reaches back into this window through these hooks alone. They capture
    // this, so they may be called only while the window exists.
    EstimatePanelView::SheetHooks hooks;
    hooks.currentRow = [this] {
        return lineRow();
    };
    hooks.setCurrentRow = [this](int row) {
        // Both positions are set because lineRow reads edit_rij while the editor shows and the
        // grid's cell otherwise. A negative current column becomes 0, so that a row can be chosen
        // before a cell is current.
        edit_rij = row;
        sheet.werkgrid.setCurrentCell(std::max(currentCol(), 0), row);
        // The floating editor serves only the fixed columns, so it follows the new row just when
        // it is up in one of those.
        if (Edit->isVisible() && edit_kolom < FirstQuoteCol)
            edit_plaatsen();
    };
    hooks.recompute = [this] {
        recompute();
    };
    hooks.hideEditor = [this] {
        editvisible(false);
    };
    hooks.columnAdded = [this] {
        sheet.applyGroupLayout();
    };
    auto* layout = new QVBoxLayout(begpanel);
    layout->setContentsMargins(0, 0, 0, 0);
    estimatePanel = new EstimatePanelView(services_, sheet, std::move(hooks), begpanel);
    layout->addWidget(estimatePanel);
    // Begrotinginlezen1Click centres the panel by its width and height, so the size must be
    // settled after the view is in the layout.
    begpanel->adjustSize();
}

void Tf_spiegel::Begrotinginlezen1Click() {
    // The panel is centred only when it is about to appear; one already on screen keeps its place.
    // In a window 1200 wide a panel of 800 goes to x = 200. In one of 700 the sum gives -50, which
    // is raised to 0 so that the panel's left edge stays in view.
    if (!begpanel->isVisible())
        begpanel->move(std::max(0, (width() - begpanel->width()) / 2),
                       std::max(0, (height() - begpanel->height()) / 2));
    estimatePanel->Begrotinginlezen1Click();
}

void Tf_spiegel::Begrotingskolomaanmaken1Click() {
    // A column number of 0 or higher means that an estimate column was found by its name, and a
    // second one is refused.
    if (EstimatePanel::estimateColumnByName(sheet) >= 0) {
        info(QStringLiteral("Er is al een begrotingskolom aanwezig"));
        return;
    }
    offerte_toevoegen(Estimate);
    sheet.applyGroupLayout();
}

// --- subtotals ----------------------------------------------------------------------

void Tf_spiegel::Nieuwsubtotaal1Click() {
    // The row is taken once, before the name dialog opens, so the check and the insertion concern
    // the same line. Checking first spares the user from typing a name for a place that is
    // refused.
    const int row = lineRow();
    const QString refusal = subtotals::checkNew(sheet, row);
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    widgets::Tf_naam f_naam(QString(), services_.windowServices(), this);
    // Tag tells the shared name dialog its use: 2 here for a new subtotal, 1 when an existing one
    // is renamed.
    f_naam.Tag = 2;
    if (platform::Dialogs::execModal(f_naam) != 1)
        return;
    // The insertion can still fail after checkNew passed, so its own message is shown and the
    // editor is left alone.
    const QString failed = subtotals::insert(sheet, row, f_naam.Edit1->text());
    if (!failed.isEmpty()) {
        info(failed);
        return;
    }
    // In this order the editor is first put at its place and ends up hidden.
    edit_plaatsen();
    editvisible(false);
}

void Tf_spiegel::tekstsubtotaalwijzigen1Click() {
    const int row = lineRow();
    const QString refusal = subtotals::checkIsSubtotal(sheet, row);
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    widgets::Tf_naam f_naam(QString(), services_.windowServices(), this);
    f_naam.Tag = 1;
    // The rename dialog gets the existing subtotal names and starts with the current one. Only the
    // text changes, so no ranking is refreshed afterwards.
    f_naam.namenlijst = subtotals::names(sheet);
    f_naam.Edit1->setText(subtotals::nameOf(sheet, row));
    if (platform::Dialogs::execModal(f_naam) == 1)
        subtotals::rename(sheet, row, f_naam.Edit1->text());
}

void Tf_spiegel::Subtotaalverwijderen1Click() {
    // The check and the removal are one call here: a refusal text means that nothing further has
    // to be refreshed.
    const QString refusal = subtotals::remove(sheet, lineRow());
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    refreshRanking();
    if (edit_kolom < FirstQuoteCol)
        werkgrid->setSelectionColor(Qt::white);
}

void Tf_spiegel::Allesubtotalenverwijderen1Click() {
    // There is no refusal to handle, so the ranking is refreshed even when the sheet had no
    // subtotals.
    subtotals::removeAll(sheet);
    refreshRanking();
    if (edit_kolom < FirstQuoteCol)
        werkgrid->setSelectionColor(Qt::white);
}

// --- combining and assessment rules -------------------------------------------------

void Tf_spiegel::regel_combinerenClick() {
    // A refusal ends the command, while a note is only shown and the combining window still opens
    // after it.
    QString note;
    const QString refusal =
        Combining::checkLines(sheet, Edit->isVisible() ? edit_kolom : currentCol(), &note);
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    if (!note.isEmpty())
        info(note);
    Tf_regels_combineren dialog(services_, sheet, this);
    if (platform::Dialogs::execModal(dialog) == 1) {
        sheet.applyGroupLayout();
        refreshRanking();
    }
}

void Tf_spiegel::subtotaalniveauClick() {
    // There are three outcomes: a refusal is told, silent ends the command without a message, and
    // with neither the window opens. The refusal is tested first, so it is shown even if silent is
    // set as well.
    bool silent = false;
    const QString refusal = Combining::checkSubtotals(sheet, &silent);
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    if (silent)
        return;
    Tf_sub_combineren dialog(services_, sheet, this);
    if (platform::Dialogs::execModal(dialog) == 1) {
        // Combining can change the quote columns, so their layout is applied before the ranking is
        // refreshed; a cancelled window skips both.
        sheet.applyGroupLayout();
        refreshRanking();
    }
}

void Tf_spiegel::Beoordelingsregelsinvoeren1Click() {
    // kodeveld and aktiviteitsveld start as null and are read here without a test, so the caller
    // must have set them before this command can run.
    Tf_standaardvragen dialog(services_, sheet, kodeveld->text(), aktiviteitsveld->text(), this);
    platform::Dialogs::execModal(dialog);
}

} // namespace comparison
