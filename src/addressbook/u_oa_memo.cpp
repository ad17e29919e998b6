/*
 * Shows one memo in a read-only text box, looked up on first showing by the logged-in contractor
 * and oa_id. A caller that brings its own text sets Tag and fills Memo1 after construction and
 * before showing, since the first show event runs FormActivate. A failed read is reported in a
 * message and leaves the window open.
 */
#include "addressbook/u_oa_memo.h"

#include "core/Session.h"
#include "platform/Database.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace addressbook {

Tf_oa_memo::Tf_oa_memo(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("f_oa_memo"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(1);
          }}});
    menubutton_sluiten = bar.buttons[0];
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1);
    look.drawMenu(*bar.menuBar);
    resize(420, 300);
}

void Tf_oa_memo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        // Set before the read, so showing the window again does not repeat it, even after a
        // failure.
        activated_ = true;
        try {
            FormActivate();
        } catch (const std::exception& e) {
            services_.info(QStringLiteral("het memo kon niet gelezen worden: ") +
                           QString::fromUtf8(e.what()));
        }
    }
}

void Tf_oa_memo::FormActivate() {
    // Returning here keeps the caller's text, which the setPlainText below would overwrite.
    if (Tag != 0)
        return;
    platform::Query query(services_.database());
    query << QStringLiteral("select * from `murvelin_onderaannemermemos` where ")
          << QStringLiteral("`aan_keyveld`=") +
                 platform::Database::quote(services_.session().login_contractor_id) +
                 QStringLiteral(" and ")
          << QStringLiteral("`oa_keyveld`=") + platform::Database::quote(oa_id);
    query.open();
    // No row gives an empty box, which also clears text left by an earlier call.
    Memo1->setPlainText(query.isEmpty() ? QString()
                                        : query.field(QStringLiteral("memo")).trimmed());
}

} // namespace addressbook
