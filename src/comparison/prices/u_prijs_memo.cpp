/*
 * Shows a text in a read-only field under a caption given by the caller; the close command ends
 * the dialog with result 1, and nothing typed or changed flows back.
 */
#include "comparison/prices/u_prijs_memo.h"

#include "widgets/WindowCommands.h"
#include "widgets/WindowServices.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace comparison {

Tf_prijs_memo::Tf_prijs_memo(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    // The command row goes into the layout before the text field, so it is in place when the field
    // is added below it.
    widgets::addWindowCommands(this, layout,
                               {{QStringLiteral("Scherm sluiten"), QStringLiteral("sluiten"),
                                 QStringLiteral("memo sluiten"),
                                 widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
                                     done(1);
                                 }}});
    Memo1 = new QPlainTextEdit(text, this);
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1);
}

} // namespace comparison
