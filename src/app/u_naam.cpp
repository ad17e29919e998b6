/*
 * Asks for one name and closes with 1 once it passes, or with 2 through the close commands. Tag,
 * which must be set before the window is shown, picks the rules: 0 and 1 check the name as a file
 * name and against namenlijst, while other values only ask that it is not blank. Refused
 * characters are stopped while typing, and the button, the menu item and Enter all lead to the
 * same final check. The accepted name stays in Edit1 as typed.
 */
#include "app/u_naam.h"

#include "app/NameRules.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

Tf_naam::Tf_naam(QString onderleggerFolder, WindowServices services, QWidget* parent)
    : QDialog(parent), onderleggerFolder_(std::move(onderleggerFolder)),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("f_naam"));
    setWindowTitle(QStringLiteral("naam opgeven"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 8);

    MainMenu1 = new QMenuBar(this);
    QMenu* opties = MainMenu1->addMenu(QStringLiteral("Opties"));
    Naaminvoeren1 = opties->addAction(QStringLiteral("Naam invoeren"));
    Schermsluiten1 = opties->addAction(QStringLiteral("Scherm sluiten"));
    layout->setMenuBar(MainMenu1);

    auto* toolbar = new QToolBar(this);
    toolbar->setIconSize(QSize(16, 16));
    onderlegger_opslaan_menubutton = new QToolButton(toolbar);
    onderlegger_opslaan_menubutton->setObjectName(QStringLiteral("onderlegger_opslaan_menubutton"));
    onderlegger_opslaan_menubutton->setToolTip(QStringLiteral("naam invoeren"));
    onderlegger_opslaan_menubutton->setIcon(services_.imageAt(45, QStringLiteral("save")));
    onderlegger_opslaan_menubutton->setAutoRaise(true);
    toolbar->addWidget(onderlegger_opslaan_menubutton);
    menubutton_scherm_sluiten = new QToolButton(toolbar);
    menubutton_scherm_sluiten->setObjectName(QStringLiteral("menubutton_scherm_sluiten"));
    menubutton_scherm_sluiten->setToolTip(QStringLiteral("scherm sluiten"));
    menubutton_scherm_sluiten->setIcon(services_.imageAt(16, QStringLiteral("close")));
    menubutton_scherm_sluiten->setAutoRaise(true);
    toolbar->addWidget(menubutton_scherm_sluiten);
    layout->addWidget(toolbar);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(300);
    QPalette yellow = Edit1->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    Edit1->setPalette(yellow);
    // The dialog sees a key before the field does, which lets eventFilter hold a character back.
    Edit1->installEventFilter(this);
    layout->addWidget(Edit1);

    connect(onderlegger_opslaan_menubutton, &QToolButton::clicked, this,
            &Tf_naam::onderlegger_opslaan_menubuttonClick);
    connect(Naaminvoeren1, &QAction::triggered, this,
            &Tf_naam::onderlegger_opslaan_menubuttonClick);
    connect(menubutton_scherm_sluiten, &QToolButton::clicked, this,
            &Tf_naam::menubutton_scherm_sluitenClick);
    connect(Schermsluiten1, &QAction::triggered, this, &Tf_naam::menubutton_scherm_sluitenClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tf_naam::onderlegger_opslaan_menubuttonClick);

    services_.drawMenu(*MainMenu1);
}

void Tf_naam::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Only Tag 0 reads the folder, hidden files included, so that their names count as taken too; a
// folder that does not exist yields no names. For Tag 1 namenlijst is used as it stands, so the
// names in use must already be in it.
void Tf_naam::FormActivate() {
    if (Tag == 0) {
        const QDir folder(onderleggerFolder_);
        const QStringList files =
            folder.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden);
        for (const QString& file : files)
            namenlijst << file.toLower();
    }
    Edit1->setFocus();
}

bool Tf_naam::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        // Keys without text, such as the arrows, pass on to the field. Returning true drops the
        // character after the message, and the text typed so far is untouched.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && isRefusedNameCharacter(typed.at(0))) {
            services_.showInformatie(refusedCharacterMessage(typed.at(0)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Leaves the dialog open with the text in place, so that the user can correct it.
void Tf_naam::refuse(const QString& message) {
    services_.showInformatie(message);
    Edit1->setFocus();
}

// The checks run from blank to file name to duplicate, and the first that fails ends the attempt
// with its own message.
void Tf_naam::onderlegger_opslaan_menubuttonClick() {
    const QString name = Edit1->text();
    if (name.trimmed().isEmpty()) {
        refuse(QStringLiteral("U dient eerst een naam op te geven"));
        return;
    }
    // Templates and projects become files and folders of their own name.
    if (Tag == 0 || Tag == 1) {
        if (const auto refusal = fileNameRefusal(name)) {
            refuse(*refusal);
            return;
        }
    }
    // The key has the form of the entries in namenlijst: for Tag 0 "Plan A" becomes "plan a.txt",
    // matching the lower-case file names that FormActivate collects, and for Tag 1 it becomes
    // "plan a". With other Tags the key stays empty and is not looked up.
    QString key;
    if (Tag == 0)
        key = (name.toLower() + QStringLiteral(".txt")).trimmed();
    else if (Tag == 1)
        key = name.toLower().trimmed();
    if ((Tag == 0 || Tag == 1) && namenlijst.contains(key, Qt::CaseInsensitive)) {
        refuse(QStringLiteral("deze naam is al aanwezig en kan daarom niet gebruikt worden"));
        return;
    }
    done(1);
}

void Tf_naam::menubutton_scherm_sluitenClick() {
    done(2);
}

} // namespace app
