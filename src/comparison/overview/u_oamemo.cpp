/*
 * Builds a small dialog with a command bar above one plain-text editor and decides when it may
 * close. The bar's buttons lead to the click methods, and both closing commands end in done(),
 * which looks at the document's modified flag before it lets the result through.
 */
#include "comparison/overview/u_oamemo.h"

#include "platform/Dialogs.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace comparison {

Tf_oamemo::Tf_oamemo(widgets::MainWindowServices& services, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_oamemo"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    // The order of these entries fixes the indexes by which bar.buttons is read below; move an
    // entry and its index together.
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("memo invoeren"), look.imageAt(45, QStringLiteral("enter")),
          [this] {
              Opslaan1Click();
          }},
         {QStringLiteral("Memo leegmaken"), QStringLiteral("menubutton_leegmaken"),
          QStringLiteral("memo leegmaken"), look.imageAt(37, QStringLiteral("clear")),
          [this] {
              menubutton_leegmakenClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              menubutton_sluitenClick();
          }}});
    menubutton_opslaan = bar.buttons[0];
    menubutton_leegmaken = bar.buttons[1];
    menubutton_sluiten = bar.buttons[2];
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1);
    look.drawMenu(*bar.menuBar);
    resize(254, 211);
}

// done() judges by isModified(), so the clearing has to count as a change; setPlainText() would
// reset that flag.
void Tf_oamemo::menubutton_leegmakenClick() {
    widgets::emptyAsAChange(*Memo1);
}

// QDialog's own reject() also ends here. Opslaan1Click calls done(1), so running the callback
// enters this method a second time.
void Tf_oamemo::done(int result) {
    // "Invoeren" hands the text to the caller, which takes it on result 1;
    // Ja does the same.
    if (widgets::mayCloseWith(result, Memo1->document()->isModified(), [this] { Opslaan1Click(); }))
        QDialog::done(result);
}

} // namespace comparison
