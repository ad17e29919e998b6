/*
 * Asks for a tab name and a way of sending, and adds the tab to the draft it was given by
 * reference. The dialog stays open after each entry, so several tabs can be added in a row; the
 * caller reads the result from the draft, not from the dialog's return value. Typed text is
 * stripped of the template's separators at once, and the draft has the last word on the name when
 * it is entered.
 */
#include "app/u_onderlegger_tabnaam.h"

#include "project/TemplateDraft.h"
#include "widgets/FieldNavigation.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app {

// The draft and `main` are kept as references and have to outlive the dialog.
Tf_onderlegger_tabnaam::Tf_onderlegger_tabnaam(project::TemplateDraft& draft,
                                               widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), draft_(draft), main_(main) {
    setObjectName(QStringLiteral("f_onderlegger_tabnaam"));
    setWindowTitle(QStringLiteral("invoerscherm tabnaam"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("menubutton_invoeren"),
          QStringLiteral("tabnaam invoeren"), look.imageAt(45, QStringLiteral("save")),
          [this] {
              Invoeren1Click();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(2);
          }}});
    // The items come back in the order of the list above, so index 0 is "Invoeren" and 1 is
    // "Scherm sluiten"; reordering that list means changing these too.
    Invoeren1 = bar.items[0];
    Schermsluiten1 = bar.items[1];
    bar.menuBar->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help"), this, [this] {
        main_.showHelp(1402);
    });
    look.drawMenu(*bar.menuBar);

    auto* form = new QFormLayout;
    layout->addLayout(form);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    form->addRow(QStringLiteral("tabnaam"), Edit1);
    RadioGroup1 = new QGroupBox(QStringLiteral("verzendmethode"), this);
    auto* choices = new QVBoxLayout(RadioGroup1);
    RadioButton1 = new QRadioButton(QStringLiteral("iedere bijlage apart versturen"), RadioGroup1);
    RadioButton2 = new QRadioButton(QStringLiteral("tab als één bestand versturen"), RadioGroup1);
    choices->addWidget(RadioButton1);
    choices->addWidget(RadioButton2);
    RadioButton1->setChecked(true);
    layout->addWidget(RadioGroup1);

    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Invoeren1Click(); });
    // "~" and "|" separate the fields of the stored template.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText does not fire textEdited, so putting the cleaned text back does not start this
        // handler again. Typing or pasting "a~b|c" leaves "abc", and the message follows once the
        // field is clean.
        if (const QString refusal = project::templateCharacterRefusal(text); !refusal.isEmpty()) {
            QString clean = text;
            clean.remove(u'~');
            clean.remove(u'|');
            Edit1->setText(clean);
            main_.informatie(refusal);
        }
    });
    widgets::FieldNavigation::highlightOnFocus(Edit1);
    Edit1->setFocus();
    // Wide enough for the caption to show whole in the title bar.
    setMinimumWidth(340);
}

// A refused name stays in the field, with the focus on it, so it can be corrected.
void Tf_onderlegger_tabnaam::Invoeren1Click() {
    const QString name = Edit1->text();
    if (const QString refusal = draft_.addTabRefusal(name); !refusal.isEmpty()) {
        main_.informatie(refusal);
        Edit1->setFocus();
        return;
    }
    // The two buttons exclude each other, so this one flag holds the choice: true for the tab as
    // one file, false for separate attachments. It is read before the reset below.
    draft_.addTab(name, RadioButton2->isChecked());
    // Ready for the next tab.
    Edit1->clear();
    // Back to separate attachments, the same choice the dialog opens with, so the previous tab's
    // method does not carry over.
    RadioButton1->setChecked(true);
    Edit1->setFocus();
}

} // namespace app
