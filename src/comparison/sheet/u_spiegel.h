#pragma once

#include "comparison/sheet/ComparisonSheet.h"
#include "comparison/sheet/ComparisonStore.h"

#include <QDialog>
#include <QPoint>
#include <QString>
#include <memory>

class QAction;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QToolBar;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
}

namespace comparison {

class PricingCommands;
class EstimatePanelView;
class PriceCommands;

// The comparison sheet of one work package ("offertevergelijkingsformulier"):
// the quotes side by side, line by line, with their totals and ranking. The
// caller sets `mirror_rij`, `kodeveld` and `aktiviteitsveld` and shows it;
// it loads once per opening. The work is done by ComparisonSheet,
// ComparisonTotals and ComparisonStore; this window binds them.
class Tf_spiegel : public QDialog {
    Q_OBJECT
public:
    explicit Tf_spiegel(widgets::MainWindowServices& services, QWidget* parent = nullptr);
    ~Tf_spiegel() override;

    int mirror_rij = -1;
    QLineEdit* kodeveld = nullptr;
    QLineEdit* aktiviteitsveld = nullptr;
    QLineEdit* calculatorveld = nullptr;

    ComparisonSheet sheet;
    platform::StringGridView* werkgrid = nullptr;
    platform::StringGridView* resultaat = nullptr;
    platform::StringGridView* percentages = nullptr;
    platform::StringGridView* beggrid = nullptr;
    // The floating editor of the fixed columns 10-13.
    QLineEdit* Edit = nullptr;
    // The other quotes' names under a quote's name row.
    QListWidget* tempbox = nullptr;
    // The estimate panel's place.
    QFrame* begpanel = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    // "Afprijsstaten": sending the lines as pricing sheets, reading them back.
    std::unique_ptr<PricingCommands> pricing;
    // The commands that price lines from elsewhere (estimates, copies, own
    // labour, the price table, the calculators).
    std::unique_ptr<PriceCommands> prices;

    int edit_kolom = sheet::ColDescription;
    int edit_rij = sheet::FirstLineRow;
    bool grid_betreden = false;
    QString decimaal_modus = QStringLiteral("Y");

    // --- load and store --------------------------------------------------------
    // Loads the sheet from its row of `mirror`; only the first call of an
    // opening loads, so that work since then is kept.
    void FormActivate();
    void offerteformulier_invoeren();
    // Stores the sheet (and marks its quotes assessed); the window stays open.
    void Offerteschermbewarenenschermsluiten1Click();
    void Projectopslaan1Click();
    // "Offertespiegel invoeren en scherm sluiten": stores and closes, without
    // a question: the command says what it does.
    void storeAndClose();
    // "Scherm sluiten": closes without storing, after the close box's
    // question while the sheet holds unstored work.
    void Sluiten1Click();
    // Hands an edit still open in a quote column's cell to the sheet.
    void commitPriceEdit();

    // --- lines and quote columns ----------------------------------------------
    void Regeltussen1Click();
    void Regelverwijderen1Click();
    void Offertekolomtoev1Click();
    void offerte_toevoegen(const QString& name);
    void Offertekolomverwijderend1Click();
    void Naamwijzigen1Click();
    void Sorteren1Click();
    void verwijderen_menubuttonClick();
    void oa_markeren1Click();
    void oa_markeringverwijderen1Click();
    void Onderaannemerblokkerendeblokkeren1Click();
    void Memoopenen1Click();

    // --- the sheet's operations ------------------------------------------------
    void oa_blokkering(int col);
    // What the address book or the portal knows of the quote with `key`
    // (right-click on its name).
    void oa_gegevens_tonen(const QString& key);
    void memo_procedure(int col);
    QString uniek_rownummer() { return sheet.uniek_rownummer(); }
    void editvisible(bool show);
    void edit_plaatsen();
    void bereken_totalen();
    void bereken_banden();
    void bereken_resultaat();

    // The grid's current cell.
    int currentCol() const;
    int currentRow() const;
    // A quote column is the editing cell (the floating editor is not up).
    bool quoteColumnSelected() const;
    widgets::MainWindowServices& services() { return services_; }

    // --- subtotals, combining, assessment rules, estimate (u_spiegel_lines.cpp) ---
    void Nieuwsubtotaal1Click();
    void tekstsubtotaalwijzigen1Click();
    void Subtotaalverwijderen1Click();
    void Allesubtotalenverwijderen1Click();
    void regel_combinerenClick();
    void subtotaalniveauClick();
    void Beoordelingsregelsinvoeren1Click();
    void Begrotinginlezen1Click();
    void Begrotingskolomaanmaken1Click();
    EstimatePanelView* estimatePanel = nullptr;

    // The close box and every other way out but "Scherm sluiten": asks
    // "wijzigingen opslaan?" while the sheet holds work not stored yet.
    void reject() override;
    // Whether the sheet may close now: nothing unstored, or the user chose.
    bool mayClose();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape never closes the sheet: it only takes back the open cell edit.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus(QLayout* layout);
    void buildLineMenus();
    void buildEstimatePanel();
    // The line the commands work on: the editor's row while it shows.
    int lineRow() const;
    void hookGrid();
    void recompute();
    void refreshRanking();
    // A key on a quote column's cell while no editor is open; true when the
    // key was taken. Any other key opens the cell's editor, which takes the
    // key in place of the cell's text.
    bool werkgridKeyPress(QKeyEvent* event, int col, int row);
    // The editor of a quote column's cell came up: it gets the unit price's
    // key rules.
    void watchPriceEditor(QLineEdit* editor);
    // A key in that editor; true when it was refused.
    bool priceEditorKey(QLineEdit* editor, QKeyEvent* event);
    // The editor's text was handed to the cell.
    void priceEdited(int col, int row, const QString& text);
    void werkgridKeyUp(int col, int row);
    void werkgridMouseDown(int col, int row, Qt::MouseButton button);
    void werkgridDblClickCell(int col, int row);
    void nameRowDoubleClick(int col);
    // Dragging a line by its fixed columns and dropping it on another.
    bool lineDrag(QObject* watched, QEvent* event);
    bool EditKeyDown(QKeyEvent* event);
    void EditChange(const QString& text);
    void writeBack();
    void editorHint();
    void leaveEditor();
    void syncStoreFields();
    void info(const QString& text);

    widgets::MainWindowServices& services_;
    ComparisonStore store_;
    bool placing_ = false;
    // The text of the editor's cell when the editor came onto it.
    QString editOriginal_;
    // The same for the editor of a quote column's cell.
    QString priceOriginal_;
    // A refusal is being told: the editor keeps its edit while the message
    // has the focus.
    bool refusingKey_ = false;
    QPoint dragStart_{-1, -1};
    int dragRow_ = -1;
};

} // namespace comparison
