/*
 * Edits the memo of one contact in a plain text editor and writes it back into the caller's
 * ContactList, which is held by reference and must outlive the window. The document's modified
 * flag is the only record of unsaved work. Storing clears that flag, so the save command passes
 * through done() without a question.
 */
#include "addressbook/u_murvelin_memo.h"

#include "addressbook/ContactList.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace addressbook {

Tf_murvelin_memo::Tf_murvelin_memo(ContactList& contacts, int row,
                                   widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), memo_rij(row), contacts_(contacts) {
    setObjectName(QStringLiteral("f_murvelin_memo"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("memo invoeren"), look.imageAt(45, QStringLiteral("save")),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Leegmaken"), QStringLiteral("menubutton_leegmaken"),
          QStringLiteral("memo leegmaken"), look.imageAt(37, QStringLiteral("new")),
          [this] {
              menubutton_leegmakenClick();
          }},
         {QStringLiteral("Sluiten"), QStringLiteral("menubutton_sluiten"),
          QStringLiteral("memo sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              menubutton_sluitenClick();
          }}});
    menubutton_opslaan = bar.buttons[0];
    menubutton_leegmaken = bar.buttons[1];
    menubutton_sluiten = bar.buttons[2];
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1);
    // setPlainText() leaves the document unmodified, so closing an untouched window asks nothing.
    // memo_rij must be a row that exists in the list.
    Memo1->setPlainText(contacts_.at(memo_rij).memo.trimmed());
    look.drawMenu(*bar.menuBar);
}

void Tf_murvelin_memo::menubutton_opslaanClick() {
    storeMemo();
    done(1);
}

// Clears the flag only after the list has the text. There is no failing path, so the callback in
// done() reports success.
bool Tf_murvelin_memo::storeMemo() {
    contacts_.setMemo(memo_rij, Memo1->toPlainText().trimmed());
    Memo1->document()->setModified(false);
    return true;
}

// The emptying must count as a change, otherwise closing afterwards would drop it without asking.
void Tf_murvelin_memo::menubutton_leegmakenClick() {
    widgets::emptyAsAChange(*Memo1);
}

// QDialog's reject() ends here too, so Escape gets the same question as the close command.
void Tf_murvelin_memo::done(int result) {
    if (!widgets::mayCloseAfterAsking(Memo1->document()->isModified(),
                                      [this] { return storeMemo(); }))
        return;
    QDialog::done(result);
}

void Tf_murvelin_memo::menubutton_sluitenClick() {
    done(1);
}

} // namespace addressbook
