/*
 * Builds the small dialog that renames a tab whose attachments are sent separately. The new name
 * goes from Edit1 through a check in DocumentTabs to the rename of the grid's tab, after which the
 * window closes.
 */
#include "requests/u_bijlagentab_meer.h"

#include "requests/u_bijlagentab.h"
#include "widgets/MainWindowServices.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace requests {

Tf_bijlagentab_meer::Tf_bijlagentab_meer(widgets::MainWindowServices& main, DocumentTabs& tabs,
                                         platform::StringGrid& grid, QWidget* parent)
    : QDialog(parent), main_(main), tabs_(tabs), grid_(grid) {
    setObjectName(QStringLiteral("f_bijlagentab_meer"));
    setWindowTitle(QStringLiteral("bijlagentab aanpassen"));
    auto* menu = new QMenuBar(this);
    QMenu* opties = menu->addMenu(QStringLiteral("Opties"));
    Tabaanpassen1 = opties->addAction(QStringLiteral("Tab aanpassen"));
    Tabaanpassen1->setToolTip(QStringLiteral("tabnaam aanpassen"));
    Schermsluiten1 = opties->addAction(QStringLiteral("Scherm sluiten"));
    main_.ProcessMenu(menu);
    Edit1 = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("tabnaam"), Edit1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(form);
    refuseSeparators(Edit1, main_);
    // The menu command and the Return key run the same method; its result is of use to direct
    // callers and is dropped here.
    connect(Tabaanpassen1, &QAction::triggered, this, [this] { Tabaanpassen1Click(); });
    connect(Schermsluiten1, &QAction::triggered, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Tabaanpassen1Click(); });
    Edit1->setFocus();
}

// Returns true after the rename. On a refusal the window stays open with the typed name, and
// nothing has been renamed.
bool Tf_bijlagentab_meer::Tabaanpassen1Click() {
    if (const QString refusal = tabs_.checkRename(Edit1->text()); !refusal.isEmpty()) {
        main_.info(refusal);
        Edit1->setFocus();
        return false;
    }
    // The same unaltered text that passed the check is stored, so any trimming is left to
    // DocumentTabs.
    tabs_.rename(grid_, Edit1->text());
    accept();
    return true;
}

} // namespace requests
