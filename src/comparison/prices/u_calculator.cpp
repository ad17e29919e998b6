/*
 * Evaluates one typed formula and leaves the number in resultaat for whoever opened the window.
 * Enter in the yellow field and the save command both run Voerresultaatin1Click, which hands the
 * text to formula::bereken_formule. The window closes with code 1 when a value was stored and with
 * 2 when it was closed without one, so resultaat counts only after code 1.
 */
#include "comparison/prices/u_calculator.h"

#include "comparison/prices/FieldKeys.h"
#include "comparison/prices/FormulaCalculator.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace comparison {

Tf_calculator::Tf_calculator(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setWindowTitle(QStringLiteral("formule calculator"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Voer resultaat in"), QStringLiteral("invoeren_menubutton"),
          QStringLiteral("voer resultaat in"),
          widgets::WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              Voerresultaatin1Click();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              Schermsluiten1Click();
          }}});
    bar.menuBar->addAction(QStringLiteral("Help"), this, [this] { services_.showHelp(508); });
    layout->addWidget(new QLabel(QStringLiteral("formule invoer"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    layout->addWidget(Edit1);
    // The filter looks at the typed character alone, not at the text already there. Whether the
    // characters together form a correct formula is decided on entry.
    fieldkeys::install(Edit1, [](const QString&, QChar c) { return formula::acceptsKey(c); });
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Voerresultaatin1Click(); });
}

void Tf_calculator::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events that do not open the window leave the focus where it is.
    if (!widgets::opensWindow(*event))
        return;
    Edit1->setFocus();
}

void Tf_calculator::Voerresultaatin1Click() {
    if (Edit1->text().isEmpty()) {
        services_.info(QStringLiteral("U dient eerst een getal of formule in te voeren"));
        Edit1->setFocus();
        return;
    }
    const formula::Result r = formula::bereken_formule(Edit1->text());
    // An incorrect formula keeps the window open with its text in place for correction, and
    // resultaat is assigned only after this test.
    if (!r.ok()) {
        services_.info(QStringLiteral("De ingevoerde formule is niet correct"));
        Edit1->setFocus();
        return;
    }
    resultaat = r.value;
    done(1);
}

} // namespace comparison
