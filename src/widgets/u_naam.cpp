/*
 * Asks for a name and closes with 1 only once the name passes the checks for the kind of name that
 * Tag selects. Opening the window collects the names already in use for Tag 0, so Tag must be set
 * before the window is shown. While typing, single keys can be refused; on entering, the whole
 * name is checked, and a refusal shows a message and leaves the window open.
 */
#include "widgets/u_naam.h"

#include "widgets/NameKeys.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include "core/NameRules.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

Tf_naam::Tf_naam(QString onderleggerFolder, WindowServices services, QWidget* parent)
    : QDialog(parent), onderleggerFolder_(std::move(onderleggerFolder)),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("f_naam"));
    setWindowTitle(QStringLiteral("naam opgeven"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 8);

    const WindowCommandBar bar = addWindowCommands(
        this, layout,
        {{QStringLiteral("Naam invoeren"), QStringLiteral("onderlegger_opslaan_menubutton"),
          QStringLiteral("naam invoeren"), services_.imageAt(45, QStringLiteral("save")),
          [this] {
              onderlegger_opslaan_menubuttonClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"), services_.imageAt(16, QStringLiteral("close")), [this] {
              menubutton_scherm_sluitenClick();
          }}});
    MainMenu1 = bar.menuBar;
    Naaminvoeren1 = bar.items[0];
    Schermsluiten1 = bar.items[1];
    onderlegger_opslaan_menubutton = bar.buttons[0];
    menubutton_scherm_sluiten = bar.buttons[1];

    // What the name is for; a caller may say it more precisely.
    Label1 = new QLabel(QStringLiteral("naam"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(300);
    // The palette is changed in a copy and set back, so only the background colour differs from
    // the field's own palette.
    QPalette yellow = Edit1->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    Edit1->setPalette(yellow);
    Edit1->installEventFilter(this);
    Label1->setBuddy(Edit1);
    layout->addWidget(Edit1);

    connect(Edit1, &QLineEdit::returnPressed, this, &Tf_naam::onderlegger_opslaan_menubuttonClick);

    services_.drawMenu(*MainMenu1);
}

void Tf_naam::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!widgets::opensWindow(*event))
        return;
    // FormActivate appends to namenlijst at each run; names listed twice do no harm, as the list
    // is only searched.
    FormActivate();
}

void Tf_naam::FormActivate() {
    if (Tag == 0) {
        const QDir folder(onderleggerFolder_);
        // Hidden files count too, since their names are just as taken. The filter ignores case, so
        // "BRIEF.TXT" is found and kept as "brief.txt"; a folder that does not exist gives an
        // empty list.
        const QStringList files =
            folder.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden);
        for (const QString& file : files)
            namenlijst << file.toLower();
    }
    Edit1->setFocus();
}

bool Tf_naam::eventFilter(QObject* watched, QEvent* event) {
    // Returning true drops the key before Edit1 sees it. Text dropped in with the mouse passes no
    // key press and is checked only when the name is entered.
    if (watched == Edit1 && event->type() == QEvent::KeyPress &&
        refuseNameKey(*static_cast<QKeyEvent*>(event), services_))
        return true;
    return QDialog::eventFilter(watched, event);
}

void Tf_naam::refuse(const QString& message) {
    services_.showInformatie(message);
    Edit1->setFocus();
}

void Tf_naam::onderlegger_opslaan_menubuttonClick() {
    const QString name = Edit1->text();
    if (name.trimmed().isEmpty()) {
        refuse(QStringLiteral("U dient eerst een naam op te geven"));
        return;
    }
    // Templates and projects become files and folders of their own name.
    if (Tag == 0 || Tag == 1) {
        // A refusal carries the message to show; an empty optional lets the name through.
        if (const auto refusal = core::fileNameRefusal(name)) {
            refuse(*refusal);
            return;
        }
    }
    QString key;
    // The key has the form of the list's entries: "Brief" becomes "brief.txt" for Tag 0 and
    // "brief" for Tag 1. With another Tag it stays empty and the search is skipped, so a name that
    // is not blank is enough.
    if (Tag == 0)
        key = (name.toLower() + QStringLiteral(".txt")).trimmed();
    else if (Tag == 1)
        key = name.toLower().trimmed();
    if ((Tag == 0 || Tag == 1) && namenlijst.contains(key, Qt::CaseInsensitive)) {
        refuse(QStringLiteral("deze naam is al aanwezig en kan daarom niet gebruikt worden"));
        return;
    }
    // Edit1 still holds the name as typed; lower case and trimming served only the comparison.
    done(1);
}

void Tf_naam::menubutton_scherm_sluitenClick() {
    done(2);
}

} // namespace widgets
