/*
 * Shows a project's planning date as two labels and a formatted memo that can be read and copied
 * but not changed. The constructor builds the window with empty labels and an empty memo; the
 * caller fills the labels directly and the memo through setMemo. Key presses pass through
 * eventFilter before the text field sees them, and an editing key is answered there with a
 * message. The menu item and the toolbar button both end in reject.
 */
#include "tender/planning/u_planningsdatum.h"

#include "platform/Rtf.h"
#include "widgets/KeyText.h"
#include "widgets/WindowServices.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tender {

Tf_planningsdatum::Tf_planningsdatum(widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("f_planningsdatum"));
    setWindowTitle(QStringLiteral("planningsdatum"));
    auto* layout = new QVBoxLayout(this);
    MainMenu1 = new QMenuBar(this);
    Schermsluiten1 =
        MainMenu1->addMenu(QStringLiteral("Opties"))->addAction(QStringLiteral("Scherm sluiten"));
    layout->setMenuBar(MainMenu1);
    auto* toolbar = new QToolBar(this);
    sluiten_menubutton = new QToolButton(toolbar);
    sluiten_menubutton->setObjectName(QStringLiteral("sluiten_menubutton"));
    sluiten_menubutton->setToolTip(QStringLiteral("planningsdatum invoeren"));
    sluiten_menubutton->setIcon(widgets::WindowServices::builtIn(QStringLiteral("close")));
    sluiten_menubutton->setAutoRaise(true);
    toolbar->addWidget(sluiten_menubutton);
    layout->addWidget(toolbar);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    RichEdit2 = new QTextEdit(this);
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    RichEdit2->setMinimumSize(420, 200);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    RichEdit2->document()->setDefaultFont(font);
    // Read only by refusing keys, so that the caret and selection still work
    // and the user is told where the text is changed.
    RichEdit2->installEventFilter(this);
    // Stops what does not come in as a key press, such as a drop. The filter is asked before the
    // field itself, so the message still appears for a key that a read-only field would ignore in
    // silence.
    RichEdit2->setReadOnly(true);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(RichEdit2, 1);

    connect(Schermsluiten1, &QAction::triggered, this, &QDialog::reject);
    connect(sluiten_menubutton, &QToolButton::clicked, this, &QDialog::reject);
    main_.ProcessMenu(MainMenu1);
}

void Tf_planningsdatum::setMemo(const QString& rtf) {
    // The text is read straight into the field's own document. When that fails the field is
    // cleared, so that a memo set earlier does not stay on view beside new labels.
    if (!platform::readRtf(rtf, *RichEdit2->document()))
        RichEdit2->clear();
}

bool Tf_planningsdatum::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast below, because only a key event may be treated as a
    // QKeyEvent.
    if (watched == RichEdit2 && event->type() == QEvent::KeyPress) {
        // Only a key that would change the text is told; moving, scrolling,
        // selecting and copying work as in any text.
        if (widgets::keyEditsText(*static_cast<QKeyEvent*>(event), widgets::TextTarget::Lines)) {
            main_.informatie(QStringLiteral("u kunt tekst alleen invoeren/uitvoeren binnen een "
                                            "geopend project (in het projectinformatiescherm)"));
            // True ends the event here; the text field does not receive the key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tender
