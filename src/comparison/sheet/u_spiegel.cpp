/*
 * Runs the window of the comparison sheet: it loads the sheet on first show, passes keys, clicks
 * and drags to it, recomputes after a change and stores the result. Input goes through two
 * editors: the floating `Edit` for the description columns, and the grid's own editor for the
 * quote columns. `edit_kolom` and `edit_rij` hold the cell last worked on and are shared by nearly
 * all handlers, so they must be set before a handler recomputes or places the editor. Text still
 * open in a price editor has to be committed before storing or closing.
 */
#include "comparison/sheet/u_spiegel.h"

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
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectInfoStore.h"
#include "widgets/KeyText.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowServices.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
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

namespace {

const QColor kBtnFace(0xF0, 0xF0, 0xF0);
const QColor kActiveBorder(0xB4, 0xB4, 0xB4);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// A Delphi TColor ($00BBGGRR) as a colour.
QColor tcolor(quint32 bgr) {
    // The lowest byte is red, so 0x007A96E9 becomes red E9, green 96 and blue 7A.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// How the grid shows where a price comes from: the tooltip and the cell colour, the latter as a
// TColor for tcolor.
struct OriginLook {
    const char* hint;
    quint32 colour;
};
// Indexed by the origin code minus one: code "4" is entry 3, "gekopieerde prijs". The order
// therefore has to follow the codes.
const OriginLook kOrigins[6] = {
    {"geschatte eenheidsprijs", 0x007A96E9},   {"geschatte totaalprijs", 0x007A96E9},
    {"hoeveelheid onderaannemer", 0x00C0DCC0}, {"gekopieerde prijs", 0x00FFFFC1},
    {"eigen loonkosten", 0x00A09E5F},          {"prijs uit prijzenbestand", 0x0085EBB0},
};

// The key as the sheet's cells move by it: Tab goes on as Right does and
// Shift+Tab back as Left, from cell to cell, never through the dialog's
// fields (with Ctrl or Alt it is no cell move).
int navigationKey(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return event->key();
    // Shift+Tab usually arrives as Key_Backtab, but Tab with the Shift modifier is taken as well.
    if (event->key() == Qt::Key_Backtab ||
        (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier)))
        return Qt::Key_Left;
    if (event->key() == Qt::Key_Tab)
        return Qt::Key_Right;
    return event->key();
}

// The view shows a grid that stays owned by the sheet, while the view itself belongs to `parent`.
platform::StringGridView* smallGrid(platform::StringGrid& grid, QWidget* parent) {
    auto* view = new platform::StringGridView(&grid, parent);
    view->setMaximumHeight(110);
    return view;
}

} // namespace

Tf_spiegel::Tf_spiegel(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services), store_(sheet, services.project()) {
    setObjectName(QStringLiteral("f_spiegel"));
    // Must exist before buildMenus, which lets `prices` add its menus. `pricing` comes after it,
    // because its own menu goes into the MainMenu1 that buildMenus creates.
    prices = std::make_unique<PriceCommands>(*this);
    auto* layout = new QVBoxLayout(this);
    buildMenus(layout);
    pricing = std::make_unique<PricingCommands>(*this, services);
    pricing->addMenu(MainMenu1);

    auto* top = new QHBoxLayout;
    auto* fields = new QVBoxLayout;
    kodeveld = new QLineEdit(this);
    kodeveld->setReadOnly(true);
    aktiviteitsveld = new QLineEdit(this);
    aktiviteitsveld->setEnabled(false);
    calculatorveld = new QLineEdit(this);
    for (QLineEdit* e : {kodeveld, aktiviteitsveld, calculatorveld})
        fields->addWidget(e);
    top->addLayout(fields);
    beggrid = smallGrid(sheet.beggrid, this);
    resultaat = smallGrid(sheet.resultaat, this);
    percentages = smallGrid(sheet.percentages, this);
    const QString percentHints[3] = {
        QStringLiteral("percentage van het totaal dat door onderaannemer opgegeven is"),
        QStringLiteral("percentage van het totaal dat zelf afgeprijsd is"),
        QStringLiteral("percentage van het totaal dat gekopieerd is van door derden opgegeven "
                       "prijs")};
    auto* ranking = new QVBoxLayout;
    auto* labels = new QHBoxLayout;
    for (const char* l : {"no", "naam", "bedrag", "verschil", "%"})
        labels->addWidget(new QLabel(QString::fromLatin1(l), this));
    const char* percentLabels[3] = {"oa%", "ep%", "kp%"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromLatin1(percentLabels[i]), this);
        label->setToolTip(percentHints[i]);
        labels->addWidget(label);
    }
    ranking->addLayout(labels);
    auto* grids = new QHBoxLayout;
    grids->addWidget(resultaat, 3);
    grids->addWidget(percentages, 1);
    ranking->addWidget(beggrid);
    ranking->addLayout(grids);
    top->addLayout(ranking, 1);
    layout->addLayout(top);

    werkgrid = new platform::StringGridView(&sheet.werkgrid, this);
    tempbox = new QListWidget(this);
    tempbox->setObjectName(QStringLiteral("tempbox"));
    tempbox->hide();
    werkgrid->setObjectName(QStringLiteral("werkgrid"));
    werkgrid->setImages({widgets::WindowServices::builtIn(QStringLiteral("close")),
                         widgets::WindowServices::builtIn(QStringLiteral("edit"))});
    werkgrid->setSelectionColor(Qt::yellow);
    layout->addWidget(werkgrid, 1);

    // The editor is a child of the grid's viewport, so the rectangles from cellRect can be used
    // for its geometry as they are. Being such a child, it also has to be told apart from the
    // grid's own editors in eventFilter.
    Edit = new QLineEdit(werkgrid->viewport());
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setFrame(false);
    Edit->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; font-weight: bold; }"));
    Edit->hide();
    Edit->installEventFilter(this);
    connect(Edit, &QLineEdit::textChanged, this, [this](const QString& t) { EditChange(t); });

    // The estimate panel is laid out here; what it shows comes with the
    // estimate import.
    begpanel = new QFrame(this);
    begpanel->setObjectName(QStringLiteral("begpanel"));
    begpanel->setFrameShape(QFrame::Panel);
    begpanel->hide();
    buildEstimatePanel();

    // Comes after the grids, `Edit` and the estimate panel have been made, since the hooks and the
    // event filter use them all.
    hookGrid();
    services_.ProcessMenu(MainMenu1);
}

// Defaulted here, where the types held by the unique pointers are complete, which deleting them
// requires.
Tf_spiegel::~Tf_spiegel() = default;

void Tf_spiegel::buildMenus(QLayout* layout) {
    MainMenu1 = new QMenuBar(this);
    ToolBar1 = new QToolBar(this);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(ToolBar1);
    // Adds a menu entry and, when a hint is given, a toolbar button that runs the same action.
    // Entries without a hint appear in the menu alone.
    const auto item = [this](QMenu* menu, const QString& caption, auto run,
                             const QString& hint = {}, const QString& icon = {}) {
        QAction* a = menu->addAction(caption, this, run);
        if (!hint.isEmpty()) {
            QAction* b =
                ToolBar1->addAction(widgets::WindowServices::builtIn(icon), hint, this, run);
            b->setToolTip(hint);
        }
        return a;
    };
    QMenu* opties = MainMenu1->addMenu(QStringLiteral("Opties"));
    item(
        opties, QStringLiteral("Offertespiegel invoeren en scherm sluiten"),
        [this] { storeAndClose(); }, QStringLiteral("offertespiegel invoeren en scherm sluiten"),
        QStringLiteral("save"));
    item(
        opties, QStringLiteral("Project opslaan"), [this] { Projectopslaan1Click(); },
        QStringLiteral("project opslaan"), QStringLiteral("save"));
    item(
        opties, QStringLiteral("Scherm sluiten"), [this] { Sluiten1Click(); },
        QStringLiteral("scherm sluiten"), QStringLiteral("close"));
    QMenu* scherm = MainMenu1->addMenu(QStringLiteral("&Scherm"));
    item(
        scherm, QStringLiteral("Regel &tussenvoegen"), [this] { Regeltussen1Click(); },
        QStringLiteral("regel tussenvoegen"), QStringLiteral("new"));
    item(
        scherm, QStringLiteral("Regel &verwijderen"), [this] { Regelverwijderen1Click(); },
        QStringLiteral("regel verwijderen"), QStringLiteral("delete"));
    QMenu* kolommen = MainMenu1->addMenu(QStringLiteral("Offertekolommen"));
    item(kolommen, QStringLiteral("Offertekolom toevoegen"), [this] { Offertekolomtoev1Click(); });
    item(kolommen, QStringLiteral("Offertekolom verwijderen"),
         [this] { Offertekolomverwijderend1Click(); });
    item(kolommen, QStringLiteral("Naam wijzigen"), [this] { Naamwijzigen1Click(); });
    item(kolommen, QStringLiteral("Sorteren"), [this] { Sorteren1Click(); });
    item(
        kolommen, QStringLiteral("Prijs verwijderen"), [this] { verwijderen_menubuttonClick(); },
        QStringLiteral("prijsinvoer verwijderen"), QStringLiteral("delete"));
    QMenu* geselecteerd = kolommen->addMenu(QStringLiteral("Geselecteerde oa"));
    item(geselecteerd, QStringLiteral("Markeren"), [this] { oa_markeren1Click(); });
    item(geselecteerd, QStringLiteral("Markering verwijderen"),
         [this] { oa_markeringverwijderen1Click(); });
    item(
        kolommen, QStringLiteral("Memo aanmaken/wijzigen"), [this] { Memoopenen1Click(); },
        QStringLiteral("memo openen/aanpassen"), QStringLiteral("edit"));
    item(
        kolommen, QStringLiteral("Onderaannemer blokkeren/deblokkeren"),
        [this] { Onderaannemerblokkerendeblokkeren1Click(); },
        QStringLiteral("onderaannemer blokkeren"), QStringLiteral("close"));
    buildLineMenus();
    prices->addMenus(kolommen, MainMenu1, ToolBar1);
    QMenu* help = MainMenu1->addMenu(QStringLiteral("Help"));
    item(help, QStringLiteral("Help"), [this] { services_.showHelp(500); });
}

void Tf_spiegel::info(const QString& text) {
    services_.info(text);
}

int Tf_spiegel::currentCol() const {
    return sheet.werkgrid.currentCol();
}
int Tf_spiegel::currentRow() const {
    return sheet.werkgrid.currentRow();
}

bool Tf_spiegel::quoteColumnSelected() const {
    // While `Edit` is visible the user is working in the description columns, so no quote column
    // counts as selected.
    return !Edit->isVisible() && edit_kolom > ColUnit;
}

// --- load and store ----------------------------------------------------------------

void Tf_spiegel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Copies what the window shows into the store, which does not read the widgets itself. It has to
// run before each load, save or test for unsaved work, or the store would go by older texts.
void Tf_spiegel::syncStoreFields() {
    store_.mirror_rij = mirror_rij;
    store_.kodeveld = kodeveld->text();
    store_.aktiviteitsveld = aktiviteitsveld->text();
    store_.calculatorveld = calculatorveld->text();
    // Before loading, the panel's field does not hold the stored value yet. It is copied only once
    // load has run and FormActivate has filled the field from the store.
    if (estimatePanel && store_.loaded())
        store_.begroting_veld = estimatePanel->begroting_veld->text();
}

void Tf_spiegel::FormActivate() {
    // The window can be shown more than once, and storing calls this method too. Loading a second
    // time would put stored data over the user's changes.
    if (store_.loaded())
        return;
    syncStoreFields();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen a height of 800 is assumed. With rows of 20 pixels, for example, load gets
    // 800 / 20 + 30 = 70 as its first argument.
    const int height = screen ? screen->availableGeometry().height() : 800;
    // A new sheet takes the estimator of the project details.
    store_.load(height / sheet.werkgrid.defaultRowHeight() + 30,
                services_.projectInfo().contact_name);
    calculatorveld->setText(store_.calculatorveld);
    estimatePanel->begroting_veld->setText(store_.begroting_veld);
    setWindowTitle(QStringLiteral("offertevergelijkingsformulier voor ") + aktiviteitsveld->text());
    edit_kolom = ColDescription;
    edit_rij = FirstLineRow;
    sheet.werkgrid.setCurrentCell(edit_kolom, edit_rij);
    refreshRanking();
    // When the sheet is stored without having been shown, the editor stays hidden and takes no
    // focus.
    if (isVisible())
        edit_plaatsen();
}

// Stores the sheet, also when the window was not shown before. The order matters: load if needed,
// hand over an open price, copy the fields, and only then write. A price committed after the write
// would be left out of it.
void Tf_spiegel::offerteformulier_invoeren() {
    FormActivate();
    commitPriceEdit();
    syncStoreFields();
    store_.offerteformulier_invoeren();
}

void Tf_spiegel::Offerteschermbewarenenschermsluiten1Click() {
    tempbox->hide();
    offerteformulier_invoeren();
    store_.beoordeeld_markeren();
}

void Tf_spiegel::Projectopslaan1Click() {
    Offerteschermbewarenenschermsluiten1Click();
    services_.Opslaan1Click();
}

// Closes through done and not through reject, so the question about unsaved work is not asked
// after storing.
void Tf_spiegel::storeAndClose() {
    Offerteschermbewarenenschermsluiten1Click();
    done(1);
}

void Tf_spiegel::Sluiten1Click() {
    tempbox->hide();
    if (mayClose())
        done(2);
}

void Tf_spiegel::commitPriceEdit() {
    // Without an open editor on the current cell there is nothing to hand over, and the current
    // cell need not move.
    if (!werkgrid->indexWidget(werkgrid->currentIndex()))
        return;
    // Moving the current cell off the edited one hands the editor's text to
    // the grid, as a click elsewhere would.
    const int col = sheet.werkgrid.currentCol();
    const int row = sheet.werkgrid.currentRow();
    // Goes to the description and back, so the user finds the same cell current afterwards. Both
    // coordinates were read beforehand, as the first move changes them.
    sheet.werkgrid.setCurrentCell(ColDescription, row);
    sheet.werkgrid.setCurrentCell(col, row);
}

bool Tf_spiegel::mayClose() {
    // An open price must reach the sheet first and the fields must reach the store; otherwise
    // hasUnsavedWork would judge without the latest input and the window could close on it
    // unasked.
    commitPriceEdit();
    syncStoreFields();
    return widgets::mayCloseAfterAsking(store_.hasUnsavedWork(), [this] {
        // The answer to store runs the full save, and the true that follows lets the closing go
        // on.
        Offerteschermbewarenenschermsluiten1Click();
        return true;
    });
}

// The window's close box ends up here and so gets the same question as the menu command. Escape
// does not, as keyPressEvent stops it before QDialog can act on it.
void Tf_spiegel::reject() {
    tempbox->hide();
    if (mayClose())
        QDialog::reject();
}

void Tf_spiegel::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Escape and close the sheet. Here the key just hides the list of
    // names.
    if (event->key() == Qt::Key_Escape) {
        tempbox->hide();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- recomputing ------------------------------------------------------------------

void Tf_spiegel::bereken_totalen() {
    totals::bereken_totalen(sheet);
}
void Tf_spiegel::bereken_banden() {
    totals::bereken_banden(sheet);
}
void Tf_spiegel::bereken_resultaat() {
    totals::bereken_resultaat(sheet);
    refreshRanking();
}
void Tf_spiegel::recompute() {
    bereken_banden();
    bereken_totalen();
    bereken_resultaat();
}
void Tf_spiegel::refreshRanking() {
    // Amounts show whole, as on paper.
    for (int c : {2, 3, 4})
        resultaat->fitColumnToText(c);
    beggrid->fitColumnToText(2);
    for (int c : {0, 1, 2})
        percentages->fitColumnToText(c);
    resultaat->refreshCells();
    percentages->refreshCells();
}

// --- the floating editor ------------------------------------------------------------

void Tf_spiegel::editvisible(bool show) {
    // The grid takes the focus first: a focused editor that hides hands the
    // focus on, and a grid given the focus that way moves its current cell
    // as a Tab would.
    if (!show && Edit->hasFocus())
        werkgrid->setFocus();
    // While the yellow `Edit` marks the place, the grid's own selection turns white, so that a
    // single cell stands out as the active one.
    Edit->setVisible(show);
    werkgrid->setSelectionColor(show ? QColor(Qt::white) : QColor(Qt::yellow));
}

void Tf_spiegel::edit_plaatsen() {
    // The floating editor serves the columns from code to unit on data rows alone. For other
    // positions the call does nothing and leaves the editor as it was.
    if (edit_kolom < ColCode || edit_kolom > ColUnit || edit_rij < FirstLineRow)
        return;
    placing_ = true;
    const QRect r = werkgrid->cellRect(edit_kolom, edit_rij);
    // On a subtotal row the editor covers all columns from code to unit as one wide field.
    if (sheet.isSubtotalRow(edit_rij)) {
        const QRect first = werkgrid->cellRect(ColCode, edit_rij);
        const QRect last = werkgrid->cellRect(ColUnit, edit_rij);
        Edit->setGeometry(first.united(last));
    } else {
        Edit->setGeometry(r);
    }
    const QString text = sheet.werkgrid.cell(edit_kolom, edit_rij);
    // Kept for Escape, which puts this text back. It is taken afresh on each placement, so Escape
    // undoes changes to the present cell and not to the one before it.
    editOriginal_ = text;
    // Lowered before setText, because EditChange ignores changes while `placing_` is set and the
    // recomputation on arrival would not take place.
    placing_ = false;
    if (Edit->text() != text)
        Edit->setText(text); // moving onto a line recomputes it
    editorHint();
    Edit->setCursorPosition(0);
    Edit->raise();
    editvisible(true);
    Edit->setFocus();
    werkgrid->refreshCells();
}

void Tf_spiegel::EditChange(const QString& text) {
    if (placing_ || edit_rij < FirstLineRow || edit_kolom < ColCode || edit_kolom > ColUnit)
        return;
    // Placing the editor sets it to the cell's own text, and that stops here without work. The
    // quantity column is the exception: there the line is computed again even though the cell
    // stays the same.
    if (sheet.werkgrid.cell(edit_kolom, edit_rij) == text && edit_kolom != ColQuantity)
        return;
    // The text goes into the sheet with each change, because the line's recomputation reads the
    // cells and not the editor.
    sheet.werkgrid.setCell(edit_kolom, edit_rij, text);
    editorHint();
    totals::recomputeLineFromEditor(sheet, edit_rij);
    bereken_totalen();
    bereken_resultaat();
    bereken_banden();
}

void Tf_spiegel::editorHint() {
    // A description wider than the editor shows whole as its hint.
    const QString text = Edit->text();
    // The extra "d" leaves a margin of one letter, so the hint appears slightly before the text is
    // really cut off.
    const bool wide = edit_kolom == ColDescription && Edit->fontMetrics().horizontalAdvance(
                                                          text + QLatin1Char('d')) >= Edit->width();
    Edit->setToolTip(wide ? text : QString());
}

// Must run before `edit_kolom` or `edit_rij` moves on, since it writes to the cell these two point
// at. Called later, it would put the old text into the new cell.
void Tf_spiegel::writeBack() {
    sheet.werkgrid.setCell(edit_kolom, edit_rij, Edit->text());
}

void Tf_spiegel::leaveEditor() {
    editvisible(false);
    int col = FirstQuoteCol;
    // Columns of width 0 are hidden and skipped, so the current cell lands on a quote the user can
    // see. When all are hidden, the first quote column is used after all.
    while (col < sheet.werkgrid.colCount() && sheet.werkgrid.colWidth(col) == 0)
        ++col;
    if (col >= sheet.werkgrid.colCount())
        col = FirstQuoteCol;
    sheet.werkgrid.setCurrentCell(col, edit_rij);
    edit_kolom = col;
    werkgrid->setFocus();
}

// Handles a key in the floating editor before the editor sees it. True means the key is used up,
// false lets the line edit treat it as usual. Moves write the text back, shift the position and
// place the editor again, in that order.
bool Tf_spiegel::EditKeyDown(QKeyEvent* event) {
    // The decimal key of the keypad counts as a comma, whether the keyboard layout sends a point
    // or a comma. "X" remembers that for the check on typed characters further down.
    decimaal_modus = (event->modifiers() & Qt::KeypadModifier) &&
                             (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma)
                         ? QStringLiteral("X")
                         : QStringLiteral("Y");
    switch (navigationKey(event)) {
    case Qt::Key_Escape:
        // Takes back what was typed into this cell; the sheet stays open.
        if (Edit->text() != editOriginal_)
            Edit->setText(editOriginal_);
        return true;
    // Left changes cell wherever the caret stands. In the code column there is no cell before it,
    // so the key is used up without effect.
    case Qt::Key_Left:
        if (edit_kolom == ColCode)
            return true;
        writeBack();
        --edit_kolom;
        edit_plaatsen();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The unit is the last column of this editor, and a subtotal row has one wide field, so
        // from both the move goes on to the quotes.
        if (sheet.isSubtotalRow(edit_rij) || edit_kolom == ColUnit) {
            writeBack();
            leaveEditor();
            return true;
        }
        writeBack();
        ++edit_kolom;
        edit_plaatsen();
        return true;
    case Qt::Key_Down:
        // On the last row a line is added first, so that the row below exists when `edit_rij` is
        // raised.
        if (edit_rij >= sheet.werkgrid.rowCount() - 1)
            sheet.appendLine();
        writeBack();
        ++edit_rij;
        sheet.werkgrid.setCurrentCell(sheet.werkgrid.currentCol(), edit_rij);
        edit_plaatsen();
        return true;
    case Qt::Key_Up:
        if (edit_rij <= FirstLineRow)
            return true;
        writeBack();
        --edit_rij;
        sheet.werkgrid.setCurrentCell(sheet.werkgrid.currentCol(), edit_rij);
        edit_plaatsen();
        return true;
    default:
        break;
    }
    const QString typed = event->text();
    if (!widgets::keyWritesText(*event))
        return false; // backspace, delete and the like edit as usual
    QChar c = typed[0];
    if (sheet.isSubtotalRow(edit_rij))
        return true;
    if (decimaal_modus == QLatin1String("X"))
        c = editing::kDecimal;
    if (!editing::editorAccepts(sheet, edit_kolom, edit_rij, Edit->text(), c))
        return true;
    // The event still carries the original character, so the replaced one is inserted by hand and
    // the event dropped. Keypad "." after "1" in the quantity gives "1,".
    if (c != typed[0]) {
        Edit->insert(QString(c));
        return true;
    }
    return false;
}

bool Tf_spiegel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit && event->type() == QEvent::KeyPress)
        return EditKeyDown(static_cast<QKeyEvent*>(event));
    if (watched->property("priceEditor").toBool()) {
        // Cast only for a key: the editor's own destructor sends it events
        // when it is a QLineEdit no longer.
        if (event->type() == QEvent::KeyPress)
            return priceEditorKey(static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event));
        // The refusal's message takes the focus for a moment; the editor
        // stays open with what was typed.
        if (event->type() == QEvent::FocusOut && refusingKey_)
            return true;
        return false;
    }
    // The grid makes its price editor when needed, so it is caught here as a new child of the
    // viewport. At ChildPolished the child is fully constructed and can be recognised as a
    // QLineEdit. `Edit` lives in the same viewport and is left out, and the property keeps an
    // editor from being hooked twice.
    if (watched == werkgrid->viewport() && event->type() == QEvent::ChildPolished) {
        auto* editor = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(event)->child());
        if (editor && editor != Edit && !editor->property("priceEditor").toBool())
            watchPriceEditor(editor);
    }
    // A click on the editor beside the estimate shows the line's estimate row.
    if (watched == Edit && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && begpanel->isVisible())
        estimatePanel->showMatchingRow(edit_rij);
    if (watched->property("werkgridViewport").toBool() && lineDrag(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- the grid -------------------------------------------------------------------------

const char* const kLineMime = "application/x-vorplando-sheet-line";

bool Tf_spiegel::lineDrag(QObject* watched, QEvent* event) {
    auto* viewport = static_cast<QWidget*>(watched);
    // Gives the row at a height within one viewport, or -1. Fixed and scrolling columns have
    // separate viewports, so one column of each is tried and counts only if its cell lies in the
    // viewport that sent the event.
    const auto rowAt = [this, viewport](const QPoint& pos) {
        for (int r = 0; r < sheet.werkgrid.rowCount(); ++r)
            for (int c : {ColDescription, FirstQuoteCol})
                if (werkgrid->cellViewport(c, r) == viewport &&
                    werkgrid->cellRect(c, r).top() <= pos.y() &&
                    pos.y() <= werkgrid->cellRect(c, r).bottom())
                    return r;
        return -1;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        dragStart_ = e->button() == Qt::LeftButton ? e->position().toPoint() : QPoint(-1, -1);
        dragRow_ = rowAt(dragStart_);
        // The press is noted but passed on, because the grid must still treat it as a click. That
        // click sets `edit_kolom`, which the test for a drag relies on.
        return false;
    }
    case QEvent::MouseMove: {
        // Dragging starts on a line's fixed columns.
        auto* e = static_cast<QMouseEvent*>(event);
        // Four things must hold: the left button is down, the press was on a data row, the clicked
        // column is not a quote column, and the mouse has moved far enough to tell a drag from a
        // click.
        if (!(e->buttons() & Qt::LeftButton) || dragRow_ < FirstLineRow ||
            edit_kolom >= FirstQuoteCol ||
            (e->position().toPoint() - dragStart_).manhattanLength() <
                QApplication::startDragDistance())
            return false;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kLineMime), QByteArray::number(dragRow_));
        drag->setMimeData(mime);
        // Cleared before exec, which runs its own event loop until the drop: a mouse move handled
        // in the meantime must not start a second drag. Qt deletes the drag object afterwards, and
        // the mime data with it.
        dragRow_ = -1;
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        // Two kinds of load are welcome: a line of this sheet and a row of the estimate panel.
        // Anything else falls through to the usual handling.
        if (!e->mimeData()->hasFormat(QString::fromLatin1(kLineMime)) &&
            !e->mimeData()->hasFormat(QString::fromLatin1(EstimatePanelView::kRowMime)))
            return false;
        e->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QByteArray estimateRow =
            e->mimeData()->data(QString::fromLatin1(EstimatePanelView::kRowMime));
        // An estimate row is tried first, and data() gives an empty array when the drop carries
        // none. The target row passed on may be -1 when the drop is beside all rows.
        if (!estimateRow.isEmpty()) {
            e->acceptProposedAction();
            estimatePanel->dropOnSheet(estimateRow.toInt(), rowAt(e->position().toPoint()));
            return true;
        }
        if (!e->mimeData()->hasFormat(QString::fromLatin1(kLineMime)))
            return false;
        e->acceptProposedAction();
        bool ok = false;
        const int from = e->mimeData()->data(QString::fromLatin1(kLineMime)).toInt(&ok);
        const int to = rowAt(e->position().toPoint());
        // `ok` guards against data that is no number. moveLine judges the two rows, a target of -1
        // included, and the editor follows the line to its new row only when the move was made.
        if (ok && sheet.moveLine(from, to)) {
            edit_rij = to;
            edit_plaatsen();
            recompute();
        }
        return true;
    }
    default:
        return false;
    }
}

void Tf_spiegel::hookGrid() {
    // Lines are dragged by their fixed columns and dropped on any line. The
    // fixed columns have a viewport of their own, which shows only once the
    // window does: every viewport of the grid is watched from the start.
    QList<QWidget*> viewports{werkgrid->viewport()};
    for (QAbstractItemView* pane : werkgrid->findChildren<QAbstractItemView*>())
        viewports << pane->viewport();
    for (QWidget* viewport : viewports) {
        if (viewport && !viewport->property("werkgridViewport").toBool()) {
            // The property has two uses: it stops a viewport from being hooked twice, and
            // eventFilter knows by it which events to pass to lineDrag.
            viewport->setProperty("werkgridViewport", true);
            viewport->setAcceptDrops(true);
            viewport->installEventFilter(this);
        }
    }
    platform::StringGridHooks& h = werkgrid->hooks();
    // Quote columns are typed into through the grid's own editor: a key
    // replaces the cell's text, Escape gives it back, Enter hands it over.
    h.canEdit = [this](int col, int row) {
        return editing::canEditCell(sheet, col, row);
    };
    h.edited = [this](int col, int row, const QString& text) {
        priceEdited(col, row, text);
    };
    h.keyPress = [this](QKeyEvent* e, int col, int row) {
        return werkgridKeyPress(e, col, row);
    };
    h.mouseDown = [this](int col, int row, Qt::MouseButton b, Qt::KeyboardModifiers) {
        werkgridMouseDown(col, row, b);
    };
    h.doubleClick = [this](int col, int row, Qt::KeyboardModifiers) {
        werkgridDblClickCell(col, row);
    };
    // `Edit` has a fixed place in the viewport and would cover the wrong cell after scrolling, so
    // it is hidden.
    h.topLeftChanged = [this](int, int) {
        editvisible(false);
    };
    // The order of the tests sets the priority: header rows, subtotal rows, the description
    // columns and then the quotes. Within a quote the origin's colour comes before the column's
    // own.
    h.cellColor = [this](int col, int row) -> std::optional<QColor> {
        const platform::StringGrid& g = sheet.werkgrid;
        if (row == RowName || row == RowHeader)
            return kActiveBorder;
        if (row < FirstLineRow)
            return std::nullopt;
        if (sheet.isSubtotalRow(row))
            return (col <= ColUnit && Edit->isVisible() && edit_rij == row) ? QColor(Qt::yellow)
                                                                            : QColor(Qt::green);
        if (col < FirstQuoteCol)
            return (Edit->isVisible() && col == edit_kolom && row == edit_rij) ? QColor(Qt::yellow)
                                                                               : kBtnFace;
        const std::optional<int> k = sheet.groupStart(col, 3);
        if (!k)
            return std::nullopt;
        const QString origin = g.cell(*k + OriginCode, row);
        // originShownOn tells which column of the group shows the origin. The index on the next
        // line needs a code from "1" to "6", so a match for an empty or other code would read
        // outside kOrigins.
        if (originShownOn(origin) == col - *k)
            return tcolor(kOrigins[origin[0].unicode() - '1'].colour);
        // One colour for each column of the group, picked by its distance from the group's start,
        // which therefore has to lie from 0 to 2.
        static const quint32 kinds[3] = {0x008CF2ED, 0x00A4DCA3, 0x00CCD0AE};
        return tcolor(kinds[col - *k]);
    };
    h.fontColor = [this](int col, int row) -> std::optional<QColor> {
        if (row >= FirstLineRow && col >= FirstQuoteCol &&
            sheet.werkgrid.cell(col, row).trimmed() == QLatin1String("?"))
            return QColor(Qt::red);
        return std::nullopt;
    };
    h.alignment = [this](int col, int row) -> std::optional<Qt::Alignment> {
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        if (row == RowName)
            return Qt::AlignCenter;
        const std::optional<int> k = sheet.groupStart(col, 3);
        if (row == RowHeader) {
            if (!k)
                return left;
            return col - *k == LineTotal ? right : Qt::AlignCenter;
        }
        if (row < FirstLineRow)
            return std::nullopt;
        if (col == ColQuantity || (k && sheet.isSubtotalRow(row)))
            return right;
        if (!k)
            return std::nullopt;
        const QString text = sheet.werkgrid.cell(col, row).trimmed();
        if (col - *k == Remarks)
            return left;
        if (text == QLatin1String("?"))
            return Qt::AlignCenter;
        bool number = false;
        text.toLongLong(&number);
        return text.isEmpty() || number ? right : left;
    };
    h.hint = [this](int col, int row) -> QString {
        const std::optional<int> k = sheet.groupStart(col, 3);
        if (!k)
            return {};
        const QString name = sheet.name(*k).trimmed();
        if (row == RowHeader && !sheet.isEstimate(*k)) {
            if (col == *k)
                return sheet.isBlocked(*k) ? QStringLiteral("dubbelklik om blokkade ") + name +
                                                 QStringLiteral(" op te heffen")
                                           : QStringLiteral("dubbelklik om ") + name +
                                                 QStringLiteral(" te blokkeren");
            if (col == *k + Remarks)
                return QStringLiteral("dubbelklik om memo voor ") + name +
                       QStringLiteral(" te openen of te wijzigen");
        }
        if (row >= FirstLineRow) {
            const QString origin = sheet.werkgrid.cell(*k + OriginCode, row);
            // The origin's hint goes before the cell's own text, so a long text in that column is
            // not shown as a hint while a priced origin is.
            if (originShownOn(origin) == col - *k)
                return QString::fromLatin1(kOrigins[origin[0].unicode() - '1'].hint);
            // A text wider than its column shows whole as the hint.
            const QString text = sheet.werkgrid.cell(col, row);
            if ((col == *k + Remarks || edit_kolom == ColDescription) &&
                werkgrid->fontMetrics().horizontalAdvance(text + QLatin1Char('d')) >=
                    sheet.werkgrid.colWidth(col))
                return text;
        }
        return {};
    };
    // Shows the hand where a double-click does something: names, the headers that block a quote or
    // open its memo, and cells that show their origin. Elsewhere the saved cursor's shape returns.
    // A change in werkgridDblClickCell should be followed here.
    h.mouseMove = [this](int col, int row) -> std::optional<Qt::CursorShape> {
        const std::optional<int> k = sheet.groupStart(col, 3);
        bool hand = false;
        if (k && row == RowName)
            hand = true;
        else if (k && row == RowHeader && !sheet.isEstimate(*k))
            hand = col == *k || col == *k + Remarks;
        else if (k && row >= FirstLineRow)
            hand = originShownOn(sheet.werkgrid.cell(*k + OriginCode, row)) == col - *k;
        return hand ? Qt::PointingHandCursor : services_.savedCursor().shape();
    };
    resultaat->hooks().mouseDown = [this](int, int row, Qt::MouseButton b, Qt::KeyboardModifiers) {
        if (b != Qt::RightButton)
            return;
        // Column 5 of the ranking holds the quote's key, the same value that markedRow compares
        // with the sheet's mark.
        sheet.setMarked(sheet.resultaat.cell(5, row));
        refreshRanking();
    };
    // Serves both small grids but looks up the key in `resultaat`, so row n of the percentages has
    // to belong to the same quote as row n of the ranking. The test for an empty mark keeps rows
    // without a key from turning silver.
    const auto markedRow = [this](int, int row) -> std::optional<QColor> {
        if (!sheet.marked().isEmpty() && sheet.resultaat.cell(5, row) == sheet.marked())
            return kSilver;
        return std::nullopt;
    };
    resultaat->hooks().cellColor = markedRow;
    percentages->hooks().cellColor = markedRow;
}

bool Tf_spiegel::werkgridKeyPress(QKeyEvent* event, int col, int row) {
    // From the first quote column Left returns to the floating editor at the unit, which is the
    // way back from leaveEditor.
    if (navigationKey(event) == Qt::Key_Left && col == FirstQuoteCol) {
        edit_kolom = ColUnit;
        edit_rij = row;
        edit_plaatsen();
        return true;
    }
    // The line is added first and the key is then left to the grid, whose own Down finds the new
    // row.
    if (event->key() == Qt::Key_Down && row == sheet.werkgrid.rowCount() - 1) {
        sheet.appendLine();
        return false;
    }
    const bool erase = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    const QString typed = event->text();
    if (!erase && !widgets::keyWritesText(*event))
        return false;
    edit_kolom = col;
    edit_rij = row;
    const std::optional<int> k = sheet.groupStart(col, 3);
    // Keys outside the editable quote cells are used up here. Left of the quotes and on data rows
    // werkgridKeyUp is called to explain why; in the header rows of a quote nothing happens.
    if (col < FirstQuoteCol || row < FirstLineRow || !k) {
        if (col < FirstQuoteCol || row >= FirstLineRow)
            werkgridKeyUp(col, row);
        return true;
    }
    // The cell takes no typing, for instance because a dialog set its price. werkgridKeyUp then
    // shows the message that belongs to the line's origin, if there is one.
    if (!editing::canEditCell(sheet, col, row)) {
        werkgridKeyUp(col, row);
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        // Delete empties the cell at once.
        sheet.werkgrid.setCell(col, row, QString());
        werkgridKeyUp(col, row);
        return true;
    }
    // The cell's editor opens and takes the key (Backspace included) in
    // place of the cell's text.
    return false;
}

void Tf_spiegel::watchPriceEditor(QLineEdit* editor) {
    editor->setProperty("priceEditor", true);
    editor->installEventFilter(this);
    // The text at opening, which priceEdited compares with the text handed back to see whether
    // anything changed.
    priceOriginal_ = editor->text();
}

bool Tf_spiegel::priceEditorKey(QLineEdit* editor, QKeyEvent* event) {
    const int col = sheet.werkgrid.currentCol();
    if (col == FirstQuoteCol && event->key() != Qt::Key_Left &&
        navigationKey(event) == Qt::Key_Left) {
        // Shift+Tab hands the price over and goes back to the unit, as Left
        // does from the grid (Left itself moves the caret in the price).
        const int row = sheet.werkgrid.currentRow();
        commitPriceEdit();
        edit_kolom = ColUnit;
        edit_rij = row;
        edit_plaatsen();
        return true;
    }
    const std::optional<int> k = sheet.groupStart(col, 3);
    // The key filter is for unit prices. Line totals and remarks are typed without it.
    if (!k || col != *k + UnitPrice)
        return false;
    const QString typed = event->text();
    if (!widgets::keyWritesText(*event))
        return false; // Backspace, Delete, arrows, Enter and Escape edit as usual
    QChar c = typed[0];
    if ((event->modifiers() & Qt::KeypadModifier) && (c == u'.' || c == u','))
        c = editing::kDecimal;
    // What stays of the price when the key is taken: the typed key replaces
    // a selection.
    QString rest = editor->text();
    // Without this, a selected price of nine characters would refuse each new digit as too long,
    // although the digit replaces it: "123456,78" fully selected leaves an empty rest, and "5"
    // passes.
    if (editor->hasSelectedText())
        rest.remove(editor->selectionStart(), editor->selectedText().size());
    const QString refusal = editing::unitPriceRefusal(rest, c);
    // Two refusals come with a message. The others, a misplaced "-" or a second comma, drop the
    // key without a word.
    if (refusal == editing::kPriceTooLong || refusal == editing::kPriceNotANumber) {
        // Raised around the message alone: while it is set, eventFilter holds back the FocusOut
        // that would otherwise close the editor and end the input.
        refusingKey_ = true;
        info(refusal);
        refusingKey_ = false;
        return true;
    }
    if (!refusal.isEmpty())
        return true;
    if (c != typed[0]) {
        editor->insert(QString(c));
        return true;
    }
    return false;
}

void Tf_spiegel::priceEdited(int col, int row, const QString& text) {
    // An editor closed without a change (Enter on the price as it stood, a
    // click elsewhere) changes nothing: a line total handed back unchanged
    // keeps its unit price.
    if (text == priceOriginal_)
        return;
    // Remembered so that the same text handed over again is not treated as another change.
    priceOriginal_ = text;
    edit_kolom = col;
    edit_rij = row;
    werkgridKeyUp(col, row);
}

void Tf_spiegel::werkgridKeyUp(int col, int row) {
    const std::optional<int> k = sheet.groupStart(col, 3);
    // 1 is the unit price, 2 the line total, 3 the remarks, and 0 a column outside the quotes. A
    // change in the remarks passes both branches and only recomputes the sheet.
    const int kind = k ? col - *k + 1 : 0;
    // Columns up to the unit come here for the message alone: unitPriceMessage has one for each of
    // them, so the computation below is not reached.
    if (kind == 1 || col <= ColUnit) {
        const QString message = editing::unitPriceMessage(sheet, col, row);
        if (!message.isEmpty()) {
            info(message);
            return;
        }
        if (!k)
            return;
        totals::recomputeLineFromPrice(sheet, *k, row);
    } else if (kind == 2) {
        const QString message = editing::lineTotalMessage(sheet, col, row);
        if (!message.isEmpty()) {
            info(message);
            return;
        }
        // A line total entered by hand stands on its own, so the unit price beside it is emptied.
        // This is why priceEdited ignores a total handed back unchanged, which would otherwise
        // cost the line its unit price.
        sheet.werkgrid.setCell(*k, row, QString());
    }
    recompute();
}

void Tf_spiegel::werkgridMouseDown(int col, int row, Qt::MouseButton button) {
    tempbox->hide();
    if (row >= FirstLineRow) {
        edit_rij = row;
        edit_kolom = col;
    } else if (col >= FirstQuoteCol) {
        edit_rij = row;
        edit_kolom = col;
    } else {
        // A click above the lines and left of the quotes changes the column but keeps the row, so
        // the editor stays on the line it was on.
        edit_kolom = col;
    }
    if (edit_kolom < FirstQuoteCol) {
        if (edit_rij >= FirstLineRow && edit_kolom >= ColCode) {
            // The grid's current cell goes to the first quote column of the line, while the
            // floating editor covers the description cell that was clicked.
            sheet.werkgrid.setCurrentCell(FirstQuoteCol, edit_rij);
            edit_plaatsen();
        }
    } else {
        editvisible(false);
    }
    // A click on the remarks header of a quote with a memo shows the memo.
    if (edit_rij == RowHeader && col >= FirstQuoteCol && button == Qt::LeftButton) {
        const std::optional<int> k = sheet.groupStart(col, 3);
        // A single click opens a memo that exists. For a quote without one it takes a
        // double-click, handled in werkgridDblClickCell.
        if (k && col == *k + Remarks && !sheet.werkgrid.cell(*k, RowMemo).isEmpty())
            memo_procedure(col);
    }
    if (button == Qt::RightButton && row == RowName && col >= FirstQuoteCol) {
        const std::optional<int> k = sheet.groupStart(col);
        if (k)
            oa_gegevens_tonen(sheet.key(*k));
    }
}

void Tf_spiegel::oa_gegevens_tonen(const QString& key) {
    // The first letter of the key selects the details window, "e" or "i", and the remainder is the
    // id: "e12" looks up "12". Other keys belong to columns the user added, which have no company
    // data.
    if (!key.startsWith(u'e') && !key.startsWith(u'i')) {
        services_.informatie(QStringLiteral("dit is een zelf toegevoegde offertekolom, daarom "
                                            "zijn er geen bedrijfsgegevens aanwezig"));
        return;
    }
    // The quote's row in the project grid gives the contact it was asked of
    // and the work package a portal quote belongs to.
    using namespace project::layout;
    const platform::StringGrid* grid = services_.project().tabgrids.get_tempgrid();
    const int row = grid ? quoteSubcontractorRow(*grid, aktiviteitsveld->text(), key) : -1;
    const auto cell = [&](int col) {
        // With no grid or no matching row the fields stay empty, and the window still opens by its
        // id alone.
        return row >= 0 ? grid->cell(col, row) : QString();
    };
    if (key.startsWith(u'e')) {
        addressbook::Tf_oa_e details(services_, this);
        details.gekozen_oa_id = key.mid(1);
        details.contacttekst = cell(ColAddressee);
        platform::Dialogs::execModal(details);
    } else {
        addressbook::Tf_oa_i details(services_, this);
        details.gekozen_keyveld = key.mid(1);
        details.gekozen_act_id = cell(ColGroup);
        platform::Dialogs::execModal(details);
    }
}

void Tf_spiegel::nameRowDoubleClick(int col) {
    const std::optional<int> k = sheet.groupStart(col);
    if (!k)
        return;
    if (sheet.werkgrid.colCount() == MinCols) {
        info(QStringLiteral("er is maar een offerte aanwezig en die kan niet verplaatst worden"));
        return;
    }
    // A second double-click hides the list again instead of filling it anew.
    if (tempbox->isVisible()) {
        tempbox->hide();
        return;
    }
    // The other quotes' names, each once; choosing one changes nothing.
    tempbox->clear();
    QStringList names;
    for (int g : sheet.groups()) {
        const QString name = sheet.name(g).trimmed();
        if (g != *k && !names.contains(name))
            names << name;
    }
    tempbox->addItems(names);
    const QRect first = werkgrid->cellRect(*k, RowName);
    // cellRect counts from the cell's viewport, while the list is a child of the window, so the
    // point is mapped. The list then hangs directly below the name.
    const QPoint topLeft = werkgrid->cellViewport(*k, RowName)
                               ->mapTo(this, first.topLeft() + QPoint(-1, first.height() - 1));
    int width = 0;
    for (int i = 0; i <= Remarks; ++i)
        width += sheet.werkgrid.colWidth(*k + i);
    // Allows 13 pixels for each name and 13 extra: three names give a height of 52.
    tempbox->setGeometry(topLeft.x(), topLeft.y(), width, 13 * static_cast<int>(names.size()) + 13);
    tempbox->show();
    tempbox->raise();
}

void Tf_spiegel::werkgridDblClickCell(int col, int row) {
    if (row == RowName && col >= FirstQuoteCol) {
        nameRowDoubleClick(col);
        return;
    }
    // On a data row the price dialogs come first. When they do not take the double-click, the
    // header test below ends the matter, as a data row is no header row.
    if (row >= FirstLineRow && prices->reopenByDoubleClick(col, row))
        return;
    const std::optional<int> k = sheet.groupStart(col, 3);
    if (row != RowHeader || !k)
        return;
    if (col == *k) {
        if (sheet.isEstimate(*k))
            info(QStringLiteral("u kunt een begrotingskolom niet blokkeren"));
        else
            oa_blokkering(col);
    } else if (col == *k + Remarks) {
        if (sheet.isEstimate(*k))
            info(QStringLiteral("u kunt geen memo aan een begotingskolom toevoegen"));
        else
            memo_procedure(col);
    }
}

} // namespace comparison
