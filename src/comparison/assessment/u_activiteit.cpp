/*
 * Searches the loaded codes with the text typed and lists the matches. Taking a match copies its
 * text into the search field and closes with result 1, so the caller reads the choice from that
 * field. The codes are loaded on the first show, before the user can type.
 */
#include "comparison/assessment/u_activiteit.h"

#include "widgets/MainWindowServices.h"
#include "widgets/SuggestionListKeys.h"
#include "widgets/WindowCommands.h"
#include "widgets/WindowServices.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace comparison {

Tf_activiteit::Tf_activiteit(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setWindowTitle(QStringLiteral("activiteit selecteren"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Scherm Sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              // Result 2 is neither Accepted (1) nor Rejected (0, which Escape gives), so a caller
              // must test for 1 and not just for non-zero.
              done(2);
          }}});
    scherm_sluiten_menubutton = bar.buttons.value(0);
    layout->addWidget(new QLabel(QStringLiteral("zoek omschrijving/stabucode"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Edit1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setStyleSheet(
        QStringLiteral("QListWidget { background: white; color: black; }"
                       "QListWidget::item:selected { background: yellow; color: black; }"));
    ListBox1->setMinimumSize(420, 240);
    layout->addWidget(ListBox1);
    // textEdited comes from typing only, so the setText() in pick() does not start a new search.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { pick(); });
    // Enter with no match says so (this window's filter); the list counts as
    // open while it holds a match, as it is always shown.
    Edit1->installEventFilter(this);
    widgets::SuggestionListKeys::Options keys;
    keys.open = [this] {
        return ListBox1->count() > 0;
    };
    new widgets::SuggestionListKeys(
        Edit1, ListBox1, [this] { pick(); }, keys);
}

void Tf_activiteit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again; the flag keeps the codes from being
    // loaded twice.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tf_activiteit::FormActivate() {
    codes.load(services_.database());
    Edit1->setFocus();
}

void Tf_activiteit::Edit1Change() {
    ListBox1->clear();
    ListBox1->addItems(codes.search(Edit1->text()));
    // Making the first row current also selects it, which pick() requires; Enter then takes the
    // first match without an arrow key.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

void Tf_activiteit::pick() {
    QListWidgetItem* item = ListBox1->currentItem();
    // A row can be current without being selected, for instance after a Ctrl+click on it; that
    // does not count as a choice.
    if (!item || !item->isSelected())
        return;
    Edit1->setText(item->text());
    done(1);
}

bool Tf_activiteit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ListBox1->count() == 0) {
            services_.info(QStringLiteral("U dient een activiteit te selecteren"));
            // Swallows the key so that the dialog does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace comparison
