/*
 * Asks for the four texts of one rule and closes with result 1 only when the description is filled
 * in. It stores nothing itself: the public line edits carry the texts in and out.
 */
#include "comparison/assessment/u_mirrorvragen_invoerscherm.h"

#include "widgets/FieldNavigation.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"
#include "widgets/WindowServices.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace comparison {

Tf_mirrorvragen_invoerscherm::Tf_mirrorvragen_invoerscherm(widgets::MainWindowServices& services,
                                                           QWidget* parent)
    : QDialog(parent), services_(services) {
    setWindowTitle(QStringLiteral("nieuwe vraag invoeren"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Vraag invoeren"), QStringLiteral("vraag_invoeren_menubutton"),
          QStringLiteral("vraag invoeren"),
          widgets::WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              vraag_invoeren_menubuttonClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              // Result 2 differs from both Accepted (1) and Rejected (0), so only 1 means that a
              // rule was entered.
              done(2);
          }}});
    vraag_invoeren_menubutton = bar.buttons.value(0);
    scherm_sluiten_menubutton = bar.buttons.value(1);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Holds the addresses of the member pointers, so that the loop sets the members themselves.
    // The labels must keep the same order: i = 1 creates Edit2, names it "Edit2" and labels it
    // "omschrijving".
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    const char* labels[] = {"kode", "omschrijving", "hoeveelheid", "eenheid"};
    QList<QWidget*> order;
    for (int i = 0; i < 4; ++i) {
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        form->addRow(QString::fromLatin1(labels[i]), *edits[i]);
        order << *edits[i];
    }
    new widgets::FieldNavigation(order, this);
}

void Tf_mirrorvragen_invoerscherm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events that opensWindow() turns down leave the focus in the field where the user was.
    if (!widgets::opensWindow(*event))
        return;
    Edit1->setFocus();
}

void Tf_mirrorvragen_invoerscherm::vraag_invoeren_menubuttonClick() {
    // Trimming is for the test only: a description of just spaces is refused, but accepted text
    // stays in the field as typed. The other three fields may be empty.
    if (Edit2->text().trimmed().isEmpty()) {
        services_.informatie(QStringLiteral("U dient de tekst van de vraag nog in te voeren"));
        Edit2->setFocus();
        return;
    }
    done(1);
}

} // namespace comparison
