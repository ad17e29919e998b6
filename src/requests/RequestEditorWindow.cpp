/*
 * Builds the rich-text editor dialog that the request windows derive from and guards the way out
 * of it. Text enters the editor through showText(), from a template or a row, and leaves through
 * storedText(), each converting between the stored form and the editor's. A derived window sets
 * storeBeforeLeaving if closing should ask about unsaved work.
 */
#include "requests/RequestEditorWindow.h"

#include "core/Configuration.h"
#include "core/RichTextCodec.h"
#include "platform/Dialogs.h"
#include "widgets/MainWindowServices.h"
#include "widgets/MenuCaption.h"
#include "widgets/UnsavedWork.h"
#include "widgets/uFrameRTFEditor.h"
#include "widgets/u_naam.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace requests {

RequestEditorWindow::RequestEditorWindow(widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), main_(main),
      templates_(main.configuration().subfolder(QStringLiteral("onderleggers"))) {
    auto* layout = new QVBoxLayout(this);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(MainMenu1);
    Opties1 = MainMenu1->addMenu(QStringLiteral("Opties"));
    Opties1->setObjectName(QStringLiteral("Opties1"));
    gbRTF = new QGroupBox(this);
    gbRTF->setObjectName(QStringLiteral("gbRTF"));
    auto* inner = new QVBoxLayout(gbRTF);
    inner->setContentsMargins(0, 0, 0, 0);
    frame = new widgets::TfrmRTFEditor(gbRTF);
    inner->addWidget(frame);
    layout->addWidget(gbRTF, 1);
    resize(800, 600);
}

QString RequestEditorWindow::storedText() const {
    return core::rtf_naar_regel(frame->rtf());
}

// Only dialog result 1 yields the typed text. Since an empty entry comes back just like Cancel,
// callers cannot tell the two apart.
QString RequestEditorWindow::askName(int tag) {
    widgets::Tf_naam naam(templates_.folder(), main_.windowServices(), this);
    naam.Tag = tag;
    if (platform::Dialogs::execModal(naam) != 1)
        return {};
    return naam.Edit1->text();
}

void RequestEditorWindow::fillTemplateMenu(QMenu* menu, const QStringList& list) {
    menu->clear();
    for (qsizetype i = 1; i < list.size(); ++i) {
        const QString name = list[i];
        QAction* item = menu->addAction(widgets::captionOf(name));
        item->setToolTip(name);
        // The name is captured by value because the action outlives this loop. The template is
        // read at the click, so a file that has gone by then ends in a message.
        connect(item, &QAction::triggered, this, [this, name] {
            try {
                showText(templates_.readRaw(name));
            } catch (const TemplateError& e) {
                main_.informatie(e.message());
            }
        });
    }
}

void RequestEditorWindow::showText(const QString& text) {
    frame->setText(core::regel_naar_rtf(text));
}

bool RequestEditorWindow::accepted(const QString& refusal) {
    if (refusal.isEmpty())
        return true;
    main_.informatie(refusal);
    frame->RTFControl->setFocus();
    return false;
}

bool RequestEditorWindow::hasUnsavedWork() const {
    return frame->isModified();
}

// ResultOk skips the question. A store function may therefore close the window itself with that
// result: the nested call goes straight through, and returning false then keeps the outer call
// from closing it a second time.
void RequestEditorWindow::done(int result) {
    if (result != platform::Dialogs::ResultOk && storeBeforeLeaving &&
        !widgets::mayCloseAfterAsking(hasUnsavedWork(), storeBeforeLeaving))
        return;
    QDialog::done(result);
}

} // namespace requests
