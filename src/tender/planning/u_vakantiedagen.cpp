/*
 * Asks for the description and the first and last day of a period, and closes with an accepted
 * result only when checkPeriod raises no objection. The mode given to the constructor sets the
 * title and stays in Tag, from which Invoeren1Click hands it to the check. The caller passes the
 * year's descriptions through setShownPeriods before the user confirms, and reads the input fields
 * after acceptance; nothing is stored here. An "@" is stopped at two points: eventFilter refuses
 * the key, and the textEdited handler strips what arrives another way.
 */
#include "tender/planning/u_vakantiedagen.h"

#include "widgets/KeyText.h"
#include "widgets/WindowServices.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tender {

namespace {

// New leaves the switch for the last return, which also gives a title for a value outside the
// enumeration. Without a default label, a compiler can warn when a mode is added and not handled
// here.
QString captionOf(PeriodDialogMode mode) {
    switch (mode) {
    case PeriodDialogMode::Carnival:
        return QStringLiteral("carnaval invoeren");
    case PeriodDialogMode::Change:
        return QStringLiteral("vakantie- vrije dag(en) wijzigen");
    case PeriodDialogMode::New:
        break;
    }
    return QStringLiteral("vakantie- vrije dag(en) invoeren");
}

} // namespace

// Tag is const and comes from the same mode as the title, so the title and the check agree for as
// long as the window lives.
Tf_vakantiedagen::Tf_vakantiedagen(widgets::MainWindowServices& main, PeriodDialogMode mode,
                                   QWidget* parent)
    : QDialog(parent), Tag(static_cast<int>(mode)), main_(main) {
    setObjectName(QStringLiteral("f_vakantiedagen"));
    setWindowTitle(captionOf(mode));

    auto* layout = new QVBoxLayout(this);
    MainMenu1 = new QMenuBar(this);
    QMenu* project = MainMenu1->addMenu(QStringLiteral("Project"));
    Invoeren1 = project->addAction(QStringLiteral("Invoeren"));
    Schermsluiten1 = project->addAction(QStringLiteral("Scherm sluiten"));
    layout->setMenuBar(MainMenu1);

    auto* toolbar = new QToolBar(this);
    const auto button = [toolbar](const char* name, const QString& hint, const QString& icon) {
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(widgets::WindowServices::builtIn(icon));
        b->setAutoRaise(true);
        toolbar->addWidget(b);
        return b;
    };
    invoeren_menubutton = button("invoeren_menubutton", QStringLiteral("vrije dagen invieren"),
                                 QStringLiteral("save"));
    sluiten_menubutton =
        button("sluiten_menubutton", QStringLiteral("scherm sluiten"), QStringLiteral("close"));
    layout->addWidget(toolbar);

    auto* form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->installEventFilter(this);
    DateTimePicker1 = new widgets::DateField(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new widgets::DateField(this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    form->addRow(QStringLiteral("omschrijving"), Edit1);
    form->addRow(QStringLiteral("startdatum"), DateTimePicker1);
    form->addRow(QStringLiteral("einddatum"), DateTimePicker2);
    layout->addLayout(form);

    // textEdited follows the user's edits and not setText, so putting the cleaned text back does
    // not call this handler again. Pasting "a@b" leaves "ab".
    connect(Edit1, &QLineEdit::textEdited, this, [this](QString text) {
        if (text.contains(u'@'))
            Edit1->setText(text.remove(u'@'));
    });
    connect(Invoeren1, &QAction::triggered, this, &Tf_vakantiedagen::Invoeren1Click);
    connect(invoeren_menubutton, &QToolButton::clicked, this, &Tf_vakantiedagen::Invoeren1Click);
    connect(Schermsluiten1, &QAction::triggered, this, &QDialog::reject);
    connect(sluiten_menubutton, &QToolButton::clicked, this, &QDialog::reject);
    main_.ProcessMenu(MainMenu1);
}

// Both values are only kept here and go to checkPeriod when the user confirms; -1 stands for no
// selected period.
void Tf_vakantiedagen::setShownPeriods(const QStringList& descriptions, int selected) {
    shown_ = descriptions;
    selected_ = selected;
}

// Both dates are committed before checkPeriod reads them. The test stops at the first date that
// cannot be committed, and the window stays open.
void Tf_vakantiedagen::Invoeren1Click() {
    // A date typed but not yet left counts as typed.
    if (!DateTimePicker1->commitTyped() || !DateTimePicker2->commitTyped())
        return;
    const auto refusal =
        checkPeriod(static_cast<PeriodDialogMode>(Tag), Edit1->text(), DateTimePicker1->date(),
                    DateTimePicker2->date(), shown_, selected_);
    // An empty result means that the period is accepted. A refusal about the description puts the
    // focus there, any other one on the end date, and the window stays open for a correction.
    if (refusal) {
        main_.informatie(refusal->message);
        if (refusal->field == PeriodField::Description)
            Edit1->setFocus();
        else
            DateTimePicker2->setFocus();
        return;
    }
    accept();
}

bool Tf_vakantiedagen::eventFilter(QObject* watched, QEvent* event) {
    // "@" separates the stored fields, so it never enters a description;
    // pasted text is cleaned as well.
    if (watched == Edit1 && event->type() == QEvent::KeyPress &&
        widgets::keyWritesText(*static_cast<QKeyEvent*>(event)) &&
        static_cast<QKeyEvent*>(event)->text().contains(u'@')) {
        main_.informatie(QStringLiteral("het teken @ is niet toegestaan"));
        // Edit1 does not receive the key, so its text and caret stay as they were.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tender
