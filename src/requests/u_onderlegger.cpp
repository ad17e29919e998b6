/*
 * Edits e-mail templates in the shared editor window and keeps the template menus in step with the
 * stored files. What a store does depends on huidig_bestand: filled, that file is overwritten;
 * empty, a name is asked and a new template is written. Choosing a template in a menu fills it,
 * and starting a new one clears it. After each successful store the main window reads its lists
 * again and both menus are rebuilt from them.
 */
#include "requests/u_onderlegger.h"

#include "widgets/MainWindowServices.h"
#include "widgets/uFrameRTFEditor.h"

#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QToolButton>

namespace requests {

Tf_onderlegger::Tf_onderlegger(widgets::MainWindowServices& main, QWidget* parent)
    : RequestEditorWindow(main, parent) {
    setObjectName(QStringLiteral("f_onderlegger"));
    setWindowTitle(QStringLiteral("e-mail onderlegger aanmaken of wijzigen"));
    frame->setToolButtonVisible(frame->ToolButton5, false);
    frame->FontColor->hide();
    frame->Subscript->hide();
    frame->Superscript->hide();
    frame->ToolButton4->setToolTip(QStringLiteral("e-mail opslaan als e-mail onderlegger"));
    connect(frame->ToolButton4, &QToolButton::clicked, this,
            [this] { Onderleggeropslaan1Click(); });
    connect(frame->ToolButton3, &QToolButton::clicked, this, [this] { done(2); });
    // Gives the base window the same store routine as the menu; its false reports that nothing was
    // written.
    storeBeforeLeaving = [this] {
        return Onderleggeropslaan1Click();
    };

    Nieuweonderlegger1 = Opties1->addAction(QStringLiteral("Nieuwe onderlegger"), this,
                                            [this] { Nieuweonderlegger1Click(); });
    QMenu* open = Opties1->addMenu(QStringLiteral("Bestaande onderlegger openen"));
    Metbijlagen1 = open->addMenu(QStringLiteral("Met bijlagen"));
    Zonderbijlagen1 = open->addMenu(QStringLiteral("Zonder bijlagen"));
    Onderleggeropslaan1 = Opties1->addAction(QStringLiteral("Onderlegger opslaan"), this,
                                             [this] { Onderleggeropslaan1Click(); });
    OnderleggeropslaanAls1 = Opties1->addAction(QStringLiteral("Onderlegger opslaan Als"), this,
                                                [this] { OnderleggeropslaanAls1Click(); });
    Bladwijzerschermopenen1 = Opties1->addAction(QStringLiteral("Bladwijzerscherm openen"), this,
                                                 [this] { frame->ToolButton2Click(); });
    Schermsluiten1 =
        Opties1->addAction(QStringLiteral("Scherm sluiten"), this, [this] { done(2); });
    QMenu* help = MainMenu1->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("Help"), this, [this] { main_.showHelp(802); });
    // The submenus must exist before they are filled, and the main menu is drawn once all its
    // items are there.
    rebuildMenus();
    main.windowServices().drawMenu(*MainMenu1);
}

void Tf_onderlegger::rebuildMenus() {
    fillTemplateMenu(Metbijlagen1, main_.templatesWithAttachments());
    fillTemplateMenu(Zonderbijlagen1, main_.templatesWithoutAttachments());
    // Choosing a template makes it the current file.
    for (QMenu* menu : {Metbijlagen1, Zonderbijlagen1})
        for (QAction* item : menu->actions()) {
            // The tooltip carries the name that later goes to writeFile. The handler keeps its own
            // copy, so it does not depend on the item's tooltip afterwards.
            const QString name = item->toolTip();
            connect(item, &QAction::triggered, this, [this, name] { huidig_bestand = name; });
        }
}

// Opens a template by triggering its menu item, so it takes the same path as a click by the user.
// The menu with attachments is searched first and the first match wins; an unknown name does
// nothing.
void Tf_onderlegger::openTemplate(const QString& name) {
    for (QMenu* menu : {Metbijlagen1, Zonderbijlagen1})
        for (QAction* item : menu->actions())
            if (item->toolTip() == name) {
                item->trigger();
                return;
            }
}

void Tf_onderlegger::Nieuweonderlegger1Click() {
    frame->setText(QString());
    // Without this the next store would overwrite the template that was open before.
    huidig_bestand.clear();
}

bool Tf_onderlegger::Onderleggeropslaan1Click() {
    if (frame->plainText().isEmpty()) {
        main_.informatie(QStringLiteral("U heeft nog geen tekst ingevoerd"));
        return false;
    }
    try {
        if (huidig_bestand.isEmpty()) {
            const QString name = askName(0);
            if (name.isEmpty())
                return false;
            // The name is kept only when write returns. If it throws, huidig_bestand stays empty
            // and the next attempt asks for a name again.
            huidig_bestand = templates_.write(name, frame->rtf());
        } else {
            templates_.writeFile(huidig_bestand, frame->rtf());
        }
    } catch (const TemplateError& e) {
        main_.informatie(e.message());
        return false;
    }
    // Reached only after a successful write, so a failed one leaves the modified mark as it was.
    // The lists must be read before the menus are rebuilt, because rebuildMenus takes its names
    // from them.
    frame->setModified(false);
    main_.lees_onderleggers_in();
    rebuildMenus();
    return true;
}

bool Tf_onderlegger::OnderleggeropslaanAls1Click() {
    // An empty file name sends the store down the path that asks for a name, so the opened
    // template is not overwritten.
    huidig_bestand.clear();
    return Onderleggeropslaan1Click();
}

} // namespace requests
