/*
 * Edits the list of automatic headings in a table with a tick box and a text per row. The headings
 * are read from the file once, in the constructor; after that the table is their only copy, and
 * saving collects its rows and writes them in that order. The table keeps at least one row, which
 * the constructor, the delete command and the move each preserve. Rows can be moved with the mouse
 * and added with the keyboard through one event filter.
 */
#include "requests/u_autokoppen.h"

#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace requests {

Tf_autokoppen::Tf_autokoppen(widgets::MainWindowServices& main, QString path, QWidget* parent)
    : QDialog(parent), main_(main), path_(std::move(path)) {
    setObjectName(QStringLiteral("f_autokoppen"));
    setWindowTitle(QStringLiteral("koppeninvoerscherm"));
    auto* menu = new QMenuBar(this);
    QMenu* opties = menu->addMenu(QStringLiteral("Opties"));
    auto* tools = new QToolBar(this);
    onderlegger_opslaan = tools->addAction(QStringLiteral("onderlegger opslaan"));
    kop_toevoegen = tools->addAction(QStringLiteral("kop toevoegen"));
    kop_tussenvoegen = tools->addAction(QStringLiteral("kop tussenvoegen"));
    kop_verwijderen = tools->addAction(QStringLiteral("geselecteerde kop verwijderen"));
    scherm_sluiten = tools->addAction(QStringLiteral("scherm sluiten"));
    // The menu does what the buttons do.
    connect(opties->addAction(QStringLiteral("Koppen opslaan")), &QAction::triggered,
            onderlegger_opslaan, &QAction::trigger);
    connect(opties->addAction(QStringLiteral("Kop toevoegen")), &QAction::triggered, kop_toevoegen,
            &QAction::trigger);
    connect(opties->addAction(QStringLiteral("Kop tussenvoegen")), &QAction::triggered,
            kop_tussenvoegen, &QAction::trigger);
    connect(opties->addAction(QStringLiteral("Geselecteerde kop verwijderen")), &QAction::triggered,
            kop_verwijderen, &QAction::trigger);
    connect(opties->addAction(QStringLiteral("Scherm sluiten")), &QAction::triggered,
            scherm_sluiten, &QAction::trigger);
    main_.ProcessMenu(menu);

    grid = new QTableWidget(0, 2, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("koppen")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 24);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Two filters are needed: key presses arrive at the table itself, but mouse events of an item
    // view arrive at its viewport.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(tools);
    layout->addWidget(grid);
    resize(420, 480);

    connect(onderlegger_opslaan, &QAction::triggered, this, [this] { opslaanClick(); });
    connect(kop_toevoegen, &QAction::triggered, this, &Tf_autokoppen::Koptoevoegen1Click);
    connect(kop_tussenvoegen, &QAction::triggered, this, &Tf_autokoppen::Koptussenvoegen1Click);
    connect(kop_verwijderen, &QAction::triggered, this,
            &Tf_autokoppen::Geselecteerdekopverwijderen1Click);
    connect(scherm_sluiten, &QAction::triggered, this, &QDialog::reject);

    const QList<AutoHeading> headings = AutoHeadings::read(path_);
    // An empty list starts with one blank row, so there is something to type in.
    if (headings.isEmpty())
        addRow(0, {});
    for (const AutoHeading& heading : headings)
        addRow(grid->rowCount(), heading);
    grid->setCurrentCell(0, 1);
}

// Puts a row in at the given index; the row count as index appends it. Both cells get an item at
// once, which the delete command relies on when it empties the last row.
void Tf_autokoppen::addRow(int at, const AutoHeading& heading) {
    grid->insertRow(at);
    auto* box = new QTableWidgetItem;
    // The flags leave out ItemIsEditable, so the first column can be ticked but not typed in.
    box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    box->setCheckState(heading.markAll ? Qt::Checked : Qt::Unchecked);
    grid->setItem(at, 0, box);
    grid->setItem(at, 1, new QTableWidgetItem(heading.text));
    grid->setVerticalHeaderItem(at, new QTableWidgetItem(QStringLiteral("kop")));
}

// Reads the table from top to bottom, so the row order is the order of the headings. A cell
// without an item counts as an empty text or an unticked box.
QList<AutoHeading> Tf_autokoppen::rows() const {
    QList<AutoHeading> list;
    for (int row = 0; row < grid->rowCount(); ++row)
        list.append({grid->item(row, 1) ? grid->item(row, 1)->text() : QString(),
                     grid->item(row, 0) && grid->item(row, 0)->checkState() == Qt::Checked});
    return list;
}

void Tf_autokoppen::Koptoevoegen1Click() {
    addRow(grid->rowCount(), {});
    grid->setCurrentCell(grid->rowCount() - 1, 1);
}

void Tf_autokoppen::Koptussenvoegen1Click() {
    // The new row comes above the current one. Without a current row the index is -1, which
    // becomes 0, so the heading goes to the top.
    const int at = std::max(grid->currentRow(), 0);
    addRow(at, {});
    grid->setCurrentCell(at, 1);
}

void Tf_autokoppen::Geselecteerdekopverwijderen1Click() {
    const int row = grid->currentRow();
    if (row < 0)
        return;
    // The last remaining row is emptied and unticked instead of removed, so the table never runs
    // out of rows.
    if (grid->rowCount() == 1) {
        grid->item(0, 1)->setText(QString());
        grid->item(0, 0)->setCheckState(Qt::Unchecked);
        return;
    }
    grid->removeRow(row);
}

// The target counts in rows as they were before the move. With rows A B C D E, moving 1 to 3 gives
// A C B D E, moving 3 to 1 gives A D B C E, and a target of 5 puts the heading last. Moving a row
// onto the one just below it leaves the order as it was.
void Tf_autokoppen::moveRow(int from, int to) {
    if (from < 0 || from >= grid->rowCount() || to == from)
        return;
    // The heading is copied out first, because removing the row deletes its items.
    const AutoHeading moved = rows().at(from);
    grid->removeRow(from);
    int at = to;
    // The row is already gone here, so the count plus one is the count before the removal.
    if (to >= grid->rowCount() + 1)
        at = grid->rowCount(); // past the last row: to the end
    else if (to > from)
        at = to - 1; // on a row below its own: just above that row
    addRow(at, moved);
    grid->setCurrentCell(at, 1);
}

// A refused save keeps the window open and, when the refusal names a row, makes that row current
// so the user can correct it. Only a successful save closes the window.
bool Tf_autokoppen::opslaanClick() {
    const AutoHeadings::Refusal refusal = AutoHeadings::save(path_, rows());
    if (refusal.refused()) {
        main_.info(refusal.message);
        if (refusal.row >= 0)
            grid->setCurrentCell(refusal.row, 1);
        return false;
    }
    accept();
    return true;
}

bool Tf_autokoppen::eventFilter(QObject* watched, QEvent* event) {
    // Dragging a heading: pressed on its row, let go on another.
    if (watched == grid->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A press with another button, or below the last row where rowAt gives -1, leaves no
            // drag pending.
            dragFrom_ = mouse->button() == Qt::LeftButton
                            ? grid->rowAt(mouse->position().toPoint().y())
                            : -1;
        } else if (event->type() == QEvent::MouseButtonRelease && dragFrom_ >= 0) {
            const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            int to = grid->rowAt(y);
            if (to < 0) // below the last row
                to = grid->rowCount();
            // The start row is cleared before the move, so a later release without a new press
            // moves nothing. A release on the same row is a plain click.
            const int from = std::exchange(dragFrom_, -1);
            if (to != from)
                moveRow(from, to);
        }
    }
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // While a cell is edited its editor has the keys, not the grid.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            // On the last row the key adds a heading, elsewhere it goes one row down. With no
            // current row, -1 plus 1 makes the first row current.
            if (grid->currentRow() == grid->rowCount() - 1)
                Koptoevoegen1Click();
            else
                grid->setCurrentCell(grid->currentRow() + 1, 1);
            // The key is used up here; passed on, the table would handle it a second time.
            return true;
        }
    }
    // Mouse events also end up here, so the table still does its own selecting during a drag.
    return QDialog::eventFilter(watched, event);
}

} // namespace requests
