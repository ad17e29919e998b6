/*
 * Shows the estimate grid with its buttons and turns clicks, double-clicks and drags into calls on
 * `panel`, which does the work on the grid and the sheet. The path in begroting_veld doubles as
 * the sign that a file was chosen, and begroting_openen reads that file into `estimate`. The
 * handlers that can make the estimate column look for it before and after the call and report a
 * new one through hooks_.columnAdded. They then have the sheet recomputed through the hooks, which
 * also give and set the sheet's current row.
 */
#include "comparison/estimate/EstimatePanelView.h"

#include "comparison/estimate/EstimateImport.h"
#include "comparison/estimate/u_begrotingzoekscherm.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace comparison {

using namespace estimate;

EstimatePanelView::EstimatePanelView(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                                     SheetHooks hooks, QWidget* parent)
    : QWidget(parent), panel(estimate, sheet), services_(services), sheet_(sheet),
      hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("begpanel_inhoud"));
    // Has to come before the grid view is sized, as the minimum width below is added up from the
    // columns laid out here.
    EstimateImport::layOut(estimate);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* title = new QHBoxLayout;
    toppanel = new QLabel(QStringLiteral("begrotingsscherm"), this);
    toppanel->setObjectName(QStringLiteral("toppanel"));
    toppanel->setStyleSheet(QStringLiteral("QLabel { background: blue; color: white; }"));
    toppanel->installEventFilter(this);
    title->addWidget(toppanel, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("begscherm_sluiten_button"));
    close->setToolTip(QStringLiteral("begrotingsscherm sluiten"));
    close->setText(QStringLiteral("X"));
    // Hides the surrounding frame, so this widget needs a parent. The path stays in its field, and
    // Begrotinginlezen1Click reads that file again.
    connect(close, &QToolButton::clicked, this, [this] { parentWidget()->hide(); });
    title->addWidget(close);
    layout->addLayout(title);

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("begroting"), this));
    begroting_veld = new QLineEdit(this);
    begroting_veld->setObjectName(QStringLiteral("begroting_veld"));
    // Read-only, because other methods take any text in this field as the path of the chosen
    // estimate.
    begroting_veld->setReadOnly(true);
    file->addWidget(begroting_veld, 1);
    begroting_openen_button = new QToolButton(this);
    begroting_openen_button->setObjectName(QStringLiteral("begroting_openen_button"));
    begroting_openen_button->setToolTip(QStringLiteral("begrotingsbestand openen"));
    begroting_openen_button->setText(QStringLiteral("..."));
    connect(begroting_openen_button, &QToolButton::clicked, this,
            [this] { begroting_openen_buttonClick(); });
    file->addWidget(begroting_openen_button);
    refresh_button = new QToolButton(this);
    refresh_button->setObjectName(QStringLiteral("refresh_button"));
    refresh_button->setToolTip(QStringLiteral("begroting opnieuw laden"));
    refresh_button->setText(QStringLiteral("R"));
    refresh_button->setEnabled(false);
    connect(refresh_button, &QToolButton::clicked, this, [this] { begroting_openen(); });
    file->addWidget(refresh_button);
    layout->addLayout(file);

    StringGrid1 = new platform::StringGridView(&estimate, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The only image gets index 0, the one EstimatePanel puts in a header cell to mark an amount
    // column as selected.
    StringGrid1->setImages({widgets::WindowServices::builtIn(QStringLiteral("bookmarks"))});
    StringGrid1->setSelectionColor(Qt::yellow);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    int width = 6 + estimate.colCount();
    for (int c = 0; c < estimate.colCount(); ++c)
        width += estimate.colWidth(c);
    StringGrid1->setMinimumSize(width, 300);
    // Right-aligns quantities and amounts; the unit column between them and the header row get no
    // alignment from here.
    StringGrid1->hooks().alignment = [](int col, int row) -> std::optional<Qt::Alignment> {
        if (row >= 1 && (col == ColQuantity || col >= ColLabour))
            return Qt::AlignRight | Qt::AlignVCenter;
        return std::nullopt;
    };
    StringGrid1->hooks().doubleClick = [this](int col, int row, Qt::KeyboardModifiers) {
        StringGrid1DblClickCell(col, row);
    };
    StringGrid1->hooks().mouseDown = [this](int, int row, Qt::MouseButton button,
                                            Qt::KeyboardModifiers) {
        // Row 1 has height 0 until an import has run to its end, and again after a failed one, so
        // a hidden row 1 means that there is no estimate to take from.
        if (row < 0 || estimate.rowCount() < 2 || estimate.rowHeight(1) == 0) {
            showMessage(QStringLiteral("er is nog geen begroting geopend"));
            return;
        }
        // Remembered for eventFilter, which needs the row when the press turns into a drag.
        // Another button clears it, so only a left press can start one.
        pressedRow_ = button == Qt::LeftButton ? row : -1;
        if (button == Qt::RightButton && row >= 1)
            takeBlock(row);
    };
    // Any left press on a row may become a drag of it onto the sheet.
    for (int c : {ColCode, ColDescription})
        if (QWidget* viewport = StringGrid1->cellViewport(c, 1))
            viewport->installEventFilter(this);
    layout->addWidget(StringGrid1, 1);

    auto* tools = new QToolBar(this);
    auto add = [&](const char* hint, auto run) {
        QAction* a = tools->addAction(QString::fromLatin1(hint), this, run);
        a->setToolTip(QString::fromLatin1(hint));
        return a;
    };
    begrotingsregel_zoeken_menubutton =
        add("begrotingsregel zoeken", [this] { begrotingsregel_zoeken_menubuttonClick(); });
    begrotingsregel_opnieuw_zoeken_menubutton = add("begrotingsregel opnieuw zoeken", [this] {
        begrotingsregel_opnieuw_zoeken_menubuttonClick();
    });
    begrotingsregel_invoeren_menubutton =
        add("begrotingsregel_invoeren", [this] { begrotingsregel_invoeren_menubuttonClick(); });
    begrotingsbedrag_invoeren_menubutton =
        add("begrotingsbedragen invoeren", [this] { begrotingsbedrag_invoeren_menubuttonClick(); });
    scherm_sluiten_menubutton = add("scherm sluiten", [this] { parentWidget()->hide(); });
    layout->addWidget(tools);
    // Can only run once the actions exist, since setButtons uses their pointers.
    setButtons(false);
    begrotingsregel_opnieuw_zoeken_menubutton->setEnabled(false);
}

void EstimatePanelView::showMessage(const QString& text) {
    services_.info(text);
}

// Leaves out the button for searching again: that one depends on an earlier successful search, not
// on a loaded file.
void EstimatePanelView::setButtons(bool loaded) {
    begrotingsregel_zoeken_menubutton->setEnabled(loaded);
    begrotingsregel_invoeren_menubutton->setEnabled(loaded);
    begrotingsbedrag_invoeren_menubutton->setEnabled(loaded);
}

void EstimatePanelView::Begrotinginlezen1Click() {
    QWidget* frame = parentWidget();
    frame->show();
    frame->raise();
    // A file chosen earlier is read again, so the panel shows its present contents.
    if (!begroting_veld->text().isEmpty()) {
        setButtons(false);
        begrotingsregel_opnieuw_zoeken_menubutton->setEnabled(false);
        begroting_openen();
    }
    begroting_openen_button->setEnabled(true);
}

void EstimatePanelView::begroting_openen_buttonClick() {
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("Ibis-Trad begrotingen (*.xtbf *.XTBF)"));
    if (path.isEmpty())
        return;
    // The path must be in the field first, as begroting_openen reads it from there. A cancelled
    // dialog has returned above and leaves the current estimate alone.
    begroting_veld->setText(path);
    begroting_openen();
}

void EstimatePanelView::begroting_openen() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setButtons(false);
    // The earlier search belongs to the rows about to be replaced, so it cannot be continued until
    // a new one has succeeded.
    begrotingsregel_opnieuw_zoeken_menubutton->setEnabled(false);
    const QString message = EstimateImport::read(begroting_veld->text(), estimate);
    // Amounts show whole, as on paper.
    for (int c = ColLabour; c <= ColTotal; ++c)
        StringGrid1->fitColumnToText(c);
    StringGrid1->fitColumnToText(ColQuantity);
    setButtons(!begroting_veld->text().isEmpty());
    QGuiApplication::restoreOverrideCursor();
    // Enabled after a failed read too, so that the same path can be tried again.
    refresh_button->setEnabled(true);
    // Shown only after the wait cursor is gone, as the override would otherwise cover the message
    // as well.
    if (!message.isEmpty())
        showMessage(message);
}

void EstimatePanelView::begrotingsregel_zoeken_menubuttonClick() {
    if (begroting_veld->text().trimmed().isEmpty()) {
        services_.informatie(EstimatePanel::kNoEstimate);
        return;
    }
    // Stays disabled when the dialog is cancelled; only a result of 1 stores new criteria and
    // enables it again.
    begrotingsregel_opnieuw_zoeken_menubutton->setEnabled(false);
    Tf_begrotingzoekscherm dialog(services_, estimate, this);
    if (platform::Dialogs::execModal(dialog) == 1) {
        zoek = dialog.criteria();
        begrotingsregel_opnieuw_zoeken_menubutton->setEnabled(true);
        // The dialog works on the same grid, and its current row is taken as the row found.
        StringGrid1->setTopRow(estimate.currentRow());
    }
    StringGrid1->setFocus();
}

void EstimatePanelView::begrotingsregel_opnieuw_zoeken_menubuttonClick() {
    // Starts one below the current row, so the last hit is not found again. The search does not
    // wrap round; with current row 4 it tries row 5 to the end.
    const int row = EstimatePanel::findRow(estimate, zoek, estimate.currentRow() + 1);
    if (row < 0) {
        services_.informatie(QStringLiteral("Er zijn verder geen records die voldoen"));
        return;
    }
    estimate.setCurrentCell(std::max(0, estimate.currentCol()), row);
    StringGrid1->setTopRow(row);
}

void EstimatePanelView::begrotingsregel_invoeren_menubuttonClick() {
    // Comes before the insertion, which shifts the sheet's rows under an open editor.
    hooks_.hideEditor();
    const int estimateRow = estimate.currentRow();
    // Looked up by group, as takeLine does; the other handlers look by name, as their calls on
    // `panel` do. The lookup has to come before the call, or a column made by it could not be told
    // from an old one.
    const int hadColumn = EstimatePanel::estimateGroup(sheet_);
    const EstimatePanel::Taken taken = panel.takeLine(estimateRow, hooks_.currentRow());
    if (!taken.message.isEmpty())
        showMessage(taken.message);
    if (!taken.taken)
        return;
    if (hadColumn < 0 && EstimatePanel::estimateGroup(sheet_) >= 0)
        hooks_.columnAdded();
    hooks_.recompute();
    // The sheet's current row passes over a subtotal: a line taken at row 12 with a subtotal in
    // row 13 leads to row 14, or to the last row if there is none.
    int next = taken.sheetRow + 1;
    if (sheet_.isSubtotalRow(next))
        ++next;
    // The estimate moves on as well, so repeated clicks work down its rows; at the end it stays on
    // the last row.
    estimate.setCurrentCell(
        std::max(0, estimate.currentCol()),
        std::min(estimate.rowCount() - 1,
                 estimateRow + (sheet_.isSubtotalRow(taken.sheetRow + 1) ? 2 : 1)));
    hooks_.setCurrentRow(std::min(next, sheet_.werkgrid.rowCount() - 1));
}

void EstimatePanelView::StringGrid1DblClickCell(int col, int row) {
    // The header row is not a line: a double-click there switches an amount column on or off and
    // leaves the sheet as it is.
    if (row == 0) {
        EstimatePanel::toggleAmountColumn(estimate, col);
        return;
    }
    if (row < 1)
        return;
    const int hadColumn = EstimatePanel::estimateColumnByName(sheet_);
    const EstimatePanel::Taken taken = panel.takeLineByDoubleClick(row, hooks_.currentRow());
    if (!taken.message.isEmpty())
        showMessage(taken.message);
    if (!taken.taken)
        return;
    if (hadColumn < 0 && EstimatePanel::estimateColumnByName(sheet_) >= 0)
        hooks_.columnAdded();
    hooks_.setCurrentRow(std::min(taken.sheetRow + 1, sheet_.werkgrid.rowCount() - 1));
    hooks_.recompute();
}

void EstimatePanelView::takeBlock(int row) {
    const auto [first, last] = EstimatePanel::blockOf(estimate, row, estimate.selection());
    const int hadColumn = EstimatePanel::estimateColumnByName(sheet_);
    const EstimatePanel::BlockTaken taken = panel.takeBlock(first, last, hooks_.currentRow());
    // The message about the new column comes before the one about refused codes, in the order in
    // which takeBlock met them.
    if (!taken.columnMessage.isEmpty())
        showMessage(taken.columnMessage);
    if (hadColumn < 0 && EstimatePanel::estimateColumnByName(sheet_) >= 0)
        hooks_.columnAdded();
    // Puts the sheet's current row below the block, so a next block follows this one. With no line
    // taken it stays where it was.
    if (taken.lines > 0)
        hooks_.setCurrentRow(std::min(taken.nextSheetRow, sheet_.werkgrid.rowCount() - 1));
    if (!taken.refusedMessage.isEmpty())
        showMessage(taken.refusedMessage);
    hooks_.recompute();
}

void EstimatePanelView::begrotingsbedrag_invoeren_menubuttonClick() {
    const int hadColumn = EstimatePanel::estimateColumnByName(sheet_);
    const QString refusal = panel.takeAmounts(!begroting_veld->text().isEmpty());
    // Checked whatever the refusal says, because takeAmounts can make the column and still refuse
    // for want of a selected amount column.
    if (hadColumn < 0 && EstimatePanel::estimateColumnByName(sheet_) >= 0)
        hooks_.columnAdded();
    if (!refusal.isEmpty())
        showMessage(refusal);
    hooks_.recompute();
}

void EstimatePanelView::dropOnSheet(int estimateRow, int sheetRow) {
    const int hadColumn = EstimatePanel::estimateColumnByName(sheet_);
    // The result is not used, since a drop stopped by a question may already have made the column.
    // Any answer but "yes" stops the drop.
    panel.dropLine(
        estimateRow, sheetRow, [this](const QString& text) { showMessage(text); },
        [this](const QString& text) { return services_.info_vraag(text) == QLatin1String("yes"); });
    if (hadColumn < 0 && EstimatePanel::estimateColumnByName(sheet_) >= 0)
        hooks_.columnAdded();
    hooks_.recompute();
}

void EstimatePanelView::showMatchingRow(int sheetRow) {
    begroting_regel = panel.matchingRow(sheetRow);
    // White keeps the row selected earlier from standing out as if it were the match; the next
    // match sets yellow again.
    if (begroting_regel < 0) {
        StringGrid1->setSelectionColor(Qt::white);
        showMessage(EstimatePanel::kNoMatchingRow);
        return;
    }
    StringGrid1->setSelectionColor(Qt::yellow);
    estimate.setCurrentCell(std::max(0, estimate.currentCol()), begroting_regel);
    StringGrid1->setTopRow(begroting_regel);
}

// Serves two kinds of watched widget: the grid's viewports, where a left press and a move start a
// drag of the estimate row, and the title label, by which the frame is moved. Events go on to
// their widget, except the move that started a row drag.
bool EstimatePanelView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != toppanel) {
        // The estimate grid's viewports: a left press and a move drag the row.
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            // The point (-1, -1) stands for no left press; the test for x >= 0 below relies on it.
            rowPress_ = e->button() == Qt::LeftButton ? e->position().toPoint() : QPoint(-1, -1);
        } else if (event->type() == QEvent::MouseMove && pressedRow_ >= 1 && rowPress_.x() >= 0) {
            auto* e = static_cast<QMouseEvent*>(event);
            // Only a move as long as the platform's drag distance counts, so a slightly unsteady
            // click or double-click does not become a drag.
            if ((e->buttons() & Qt::LeftButton) &&
                (e->position().toPoint() - rowPress_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                // Neither object is deleted here: the drag owns its mime data, and Qt disposes of
                // the drag once it is over.
                auto* drag = new QDrag(this);
                auto* mime = new QMimeData;
                // The row travels as decimal text, so row 12 is sent as "12".
                mime->setData(QString::fromLatin1(kRowMime), QByteArray::number(pressedRow_));
                drag->setMimeData(mime);
                // Cleared before exec, which returns only when the drag has ended, so later moves
                // cannot start a second drag from the same press.
                pressedRow_ = -1;
                rowPress_ = QPoint(-1, -1);
                drag->exec(Qt::CopyAction);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == toppanel) {
        QWidget* frame = parentWidget();
        if (event->type() == QEvent::MouseButtonPress) {
            moving_ = true;
            // Global positions are needed because the label moves along with the frame, which
            // would shift local ones.
            dragStart_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove && moving_) {
            const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            frame->move(frame->pos() + (now - dragStart_));
            // Each move counts from the previous one: from (100, 100) to (110, 105) the frame
            // shifts by (10, 5), and the next step starts at (110, 105).
            dragStart_ = now;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            moving_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace comparison
