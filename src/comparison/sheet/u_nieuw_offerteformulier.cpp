/*
 * Asks for a column name and stays open until the name passes the sheet's check. The dialog does
 * not add the column itself: it closes with 1 and leaves the accepted name in the edit field, or
 * closes with 2 when left by its button.
 */
#include "comparison/sheet/u_nieuw_offerteformulier.h"

#include "comparison/sheet/ComparisonSheet.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace comparison {

Tf_nieuw_offerteformulier::Tf_nieuw_offerteformulier(widgets::MainWindowServices& services,
                                                     QStringList names, QWidget* parent)
    : QDialog(parent), services_(services), names_(std::move(names)) {
    setWindowTitle(QStringLiteral("offertekolom toevoegen"));
    auto* layout = new QVBoxLayout(this);
    widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("invoeren_menubutton"),
          QStringLiteral("invoeren"), widgets::WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              invoerenClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              schermsluitenClick();
          }}});
    layout->addWidget(new QLabel(QStringLiteral("naam offertekolom"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Edit1);
    // The list is not shown to the user. It only holds the lower-case names for invoerenClick.
    ListBox1 = new QListWidget(this);
    ListBox1->hide();
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { invoerenClick(); });
    Edit1->setFocus();
}

void Tf_nieuw_offerteformulier::invoerenClick() {
    // Each attempt fills the list anew; without the clear, a second attempt after a refusal would
    // add all names again.
    ListBox1->clear();
    for (const QString& n : names_)
        ListBox1->addItem(n.toLower());
    QStringList lower;
    for (int i = 0; i < ListBox1->count(); ++i)
        lower << ListBox1->item(i)->text();
    // The typed name goes in as it stands, while the existing names are in lower case. A non-empty
    // answer is the reason for refusal, and the dialog then keeps the typed text for correction.
    const QString refusal = ComparisonSheet::checkNewName(Edit1->text(), lower);
    if (!refusal.isEmpty()) {
        services_.info(refusal);
        return;
    }
    done(1);
}

} // namespace comparison
