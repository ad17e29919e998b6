/*
 * Puts a code field with a drop-down list of matches above the rule grid of the base class and
 * remembers whose rules the grid shows. Typing fills the list, picking an entry reads the rules of
 * its code, and saving stores the grid under the code in the field and closes the window. The
 * remembered entry and code change on a pick, a save or a clear, not while typing, so the owner of
 * the rules shown stays known during a search.
 */
#include "comparison/assessment/u_beoordelingsregels.h"

#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"
#include "widgets/WindowServices.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace comparison {

Tf_beoordelingsregels::Tf_beoordelingsregels(widgets::MainWindowServices& services, QWidget* parent)
    : RulesWindow(
          services,
          {{QStringLiteral("&Opslaan"), QStringLiteral("beoordelingsregels_opslaan_menubutton"),
            QStringLiteral("beoordelingsregels opslaan"),
            widgets::WindowServices::builtIn(QStringLiteral("save")),
            [this] {
                opslaanClick();
            }}},
          804, parent) {
    // The buttons come in the order of the command list passed to the base class, which has one
    // entry here.
    beoordelingsregels_opslaan_menubutton = ownButtons_.value(0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("activiteit"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    row->addWidget(Edit1, 1);
    invoer_verwijderen = new QToolButton(this);
    invoer_verwijderen->setObjectName(QStringLiteral("invoer_verwijderen"));
    invoer_verwijderen->setToolTip(QStringLiteral("invoer verwijderen"));
    invoer_verwijderen->setText(QStringLiteral("X"));
    row->addWidget(invoer_verwijderen);
    layout_->insertLayout(1, row);
    // The pick list lies over the rules, right under the code field.
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setStyleSheet(
        QStringLiteral("QListWidget { background: white; color: black; }"
                       "QListWidget::item:selected { background: yellow; color: black; }"));
    // The list is in no layout, so Edit1Change() has to place it. Without the explicit hide, Qt
    // would show it together with the window.
    ListBox1->hide();
    connect(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { pick(); });
    connect(invoer_verwijderen, &QToolButton::clicked, this, [this] { invoer_verwijderenClick(); });
    Edit1->installEventFilter(this);
    ListBox1->installEventFilter(this);
}

void Tf_beoordelingsregels::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show loads the codes; showing the window again must not repeat it.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tf_beoordelingsregels::FormActivate() {
    setWindowTitle(QStringLiteral("beoordelingsregels invoeren"));
    codes.load(services_.database());
    Edit1->setFocus();
}

// Runs on typing only, as textEdited is not sent for setText(); filling the field in pick()
// therefore does not reopen the list.
void Tf_beoordelingsregels::Edit1Change() {
    ListBox1->clear();
    ListBox1->addItems(codes.search(Edit1->text()));
    if (ListBox1->count() == 0) {
        ListBox1->hide();
        return;
    }
    ListBox1->setCurrentRow(0);
    // The list is a child of the window, so the bottom left corner of the field is converted to
    // window coordinates. The list is at least 420 wide: a field of 300 gives 420, a field of 600
    // gives 600.
    const QPoint below = Edit1->mapTo(this, QPoint(0, Edit1->height()));
    ListBox1->setGeometry(below.x(), below.y(), std::max(Edit1->width(), 420), 200);
    ListBox1->show();
    // Siblings are drawn in stacking order; raising keeps the list above the grid.
    ListBox1->raise();
}

// Reads the field as it stands, so during a search it can differ from shownCode_.
QString Tf_beoordelingsregels::code() const {
    return CodePicker::codeOfEntry(Edit1->text());
}

void Tf_beoordelingsregels::pick() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item)
        return;
    const QString entry = item->text();
    ListBox1->hide();
    if (shownCode_.isEmpty() && hasUnsavedWork()) {
        // Rules typed before any code was picked are for the picked code:
        // they stay, and the code's stored rules come below them.
        Edit1->setText(entry);
        shownEntry_ = entry;
        // code() reads the field, so the field must be filled before this line.
        shownCode_ = code();
        addStoredRules(shownCode_);
        return;
    }
    // The picked code's rules replace those shown; changes to those are
    // stored or dropped as the user says, or the pick is taken back.
    if (!mayDropRules()) {
        // The field held search text by now; putting the old entry back makes it match the rules
        // still shown.
        Edit1->setText(shownEntry_);
        return;
    }
    Edit1->setText(entry);
    shownEntry_ = entry;
    shownCode_ = code();
    readRules(shownCode_);
}

// Clearing the field by code sends no textEdited, so the list is emptied and hidden here as well.
void Tf_beoordelingsregels::invoer_verwijderenClick() {
    Edit1->clear();
    ListBox1->clear();
    ListBox1->hide();
    assessment::clearGrid(grid);
    stored = false;
    // Cleared on purpose: nothing shown is left to store under a code.
    shownEntry_.clear();
    shownCode_.clear();
    // An empty grid against an empty clean_ leaves no difference, so the next pick or close has no
    // changes to ask about.
    clean_.clear();
    Edit1->setFocus();
}

// Stores under shownCode_ and not code(). When the rules of code A are shown and the user picks B,
// the field holds the search text for B at the moment of the question, and code() would file A's
// rules in the wrong place. With no code picked it returns false, which keeps the window open.
bool Tf_beoordelingsregels::storeForClosing() {
    if (shownCode_.isEmpty()) {
        services_.info(QStringLiteral("U dient een activiteit te selecteren"));
        return false;
    }
    return storeRules(shownCode_);
}

void Tf_beoordelingsregels::opslaanClick() {
    if (code().isEmpty()) {
        services_.info(QStringLiteral("U dient een activiteit te selecteren"));
        return;
    }
    if (storeRules(code())) {
        // Set before done(), because the base class may ask about unstored changes there and then
        // store under shownCode_.
        shownEntry_ = Edit1->text();
        shownCode_ = code();
        done(1);
    }
}

// Handles Down and Enter for the drop-down list. The base class has a filter of its own, so
// whatever is not used here must be passed on to it.
bool Tf_beoordelingsregels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return RulesWindow::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == Edit1 && ListBox1->isVisible()) {
        // Down moves the focus into the list, where the arrow keys then change the row and Enter
        // picks it.
        if (key == Qt::Key_Down) {
            ListBox1->setFocus();
            return true;
        }
        if (enter) {
            pick();
            return true;
        }
    } else if (watched == ListBox1 && enter) {
        pick();
        return true;
    }
    return RulesWindow::eventFilter(watched, event);
}

} // namespace comparison
