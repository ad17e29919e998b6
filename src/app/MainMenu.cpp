/*
 * Builds the main window's menu bar and toolbar and decides which of their actions can be used.
 * The constructor makes the actions and files them under their object names for lookup by string.
 * After that, command() and forward() attach the code to run, notYetBuilt() marks actions that
 * must stay off, and menus_instellen() switches between the states with and without an open
 * project. State changes enable actions through setEnabled(), which asks isBuilt(), so they cannot
 * turn on what was marked as not built.
 */
#include "app/MainMenu.h"

#include "widgets/ImageList.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace app {

MainMenu::MainMenu(QMainWindow& window, const widgets::ImageList& images) : images_(images) {
    build(window);
    buildToolBar(window);
}

// A menu is represented by its menuAction(): byName_ holds that action, and enabling, hiding and
// the built test treat it like an item. QMenu shows no tooltips of its entries unless told to.
QMenu* MainMenu::addBarMenu(QMainWindow& window, const char* name, const QString& caption) {
    QMenu* menu = window.menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setToolTipsVisible(true);
    byName_.insert(QString::fromLatin1(name), menu->menuAction());
    return menu;
}

QMenu* MainMenu::addMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setToolTipsVisible(true);
    byName_.insert(QString::fromLatin1(name), menu->menuAction());
    return menu;
}

// The menu becomes the action's parent; isBuilt relies on that to get from an item to the menu it
// sits in.
QAction* MainMenu::addItem(QMenu* menu, const char* name, const QString& caption, int image) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // 0 is a real image index, used by Nieuw1 among others; only a negative value means no icon.
    if (image >= 0)
        action->setIcon(images_.icon(image));
    byName_.insert(QString::fromLatin1(name), action);
    return action;
}

// Needs ToolBar1, so it can be called only after buildToolBar has made the bar. The hint is both
// the action's text and its tooltip. A negative image is not filtered out here as it is in
// addItem.
QAction* MainMenu::addButton(const char* name, const QString& hint, int image) {
    QAction* action = ToolBar1->addAction(images_.icon(image), hint);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    byName_.insert(QString::fromLatin1(name), action);
    return action;
}

// Visibility is set as asked, but enabling only as far as setEnabled allows, so an item that is
// not built can be visible and greyed out.
void MainMenu::setState(QAction* action, bool enabled, bool visible) {
    setEnabled(action, enabled);
    action->setVisible(visible);
}

// The context decides two things: the connection ends when it is destroyed, and its top-level
// window is repainted before the command. A context that is no widget, such as a QAction, gives no
// window, and the command runs at once. Each call adds a connection, so an item given two commands
// runs both.
void MainMenu::command(QAction* item, QObject* context, std::function<void()> run) {
    auto* widget = qobject_cast<QWidget*>(context);
    QWidget* window = widget ? widget->window() : nullptr;
    QObject::connect(item, &QAction::triggered, context, [window, run = std::move(run)] {
        // The clicked menu is closed by now, but the window system shows
        // what lay under it only when the window has answered the exposure;
        // a dialog that the command opens, with the grids' painting held
        // around it, would keep the menu's picture on the screen. So the
        // exposure is fetched and answered first.
        if (window && window->isVisible()) {
            QGuiApplication::sync();
            // User input is kept out of this round, so that another click or key cannot start a
            // second command before this one has run.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        run();
    });
    commands_.insert(item);
}

// The button triggers the item instead of holding a copy of its command, so whatever is connected
// to the item runs for both. trigger() does nothing on an item that was itself disabled.
void MainMenu::forward(QAction* button, QAction* item) {
    command(button, item, [item] { item->trigger(); });
    // isBuilt follows this list from button to item, so forwards must not form a ring: it would
    // recurse without end.
    forwards_.append(Forward{button, item});
    button->setEnabled(button->isEnabled() && isBuilt(item));
}

// Works in three passes: mark and disable the given items, disable menus left with nothing built,
// then disable buttons that forward to something not built. The later passes ask isBuilt, so
// notBuilt_ has to be complete first. Giving tabtoevoegen1, tabwijzigen1 and tabverwijderen1, for
// example, also turns off Bijlagentabs1. Marks add up over calls; nothing here removes one.
void MainMenu::notYetBuilt(const QList<QAction*>& items) {
    for (QAction* item : items) {
        notBuilt_.insert(item);
        disable(item);
    }
    // A menu with nothing built in it goes with them.
    for (QAction* item : std::as_const(byName_))
        if (item->menu() != nullptr && !isBuilt(item))
            disable(item);
    for (const Forward& forward : forwards_)
        if (!isBuilt(forward.item))
            forward.button->setEnabled(false);
}

// Goes down through the submenus too. The inner items are not added to notBuilt_; isBuilt finds
// them through the menu they sit in.
void MainMenu::disable(QAction* item) {
    item->setEnabled(false);
    if (item->menu() != nullptr)
        for (QAction* inner : item->menu()->actions())
            disable(inner);
}

// Tells whether command() or forward() was called for this item, not whether the item is built or
// enabled.
bool MainMenu::hasCommand(const QAction* item) const {
    return commands_.contains(item);
}

// Looks at the item's own mark, the menu it sits in, the entries below it if it is a menu, and the
// item behind it if it is a forwarding button. The enabled flag plays no part, so switching states
// does not change the answer.
bool MainMenu::isBuilt(const QAction* item) const {
    if (notBuilt_.contains(item))
        return false;
    // An item of a submenu that is not built is not built either.
    if (const auto* menu = qobject_cast<const QMenu*>(item->parent()))
        if (menu->menuAction() != item && !isBuilt(menu->menuAction()))
            return false;
    // A submenu of which nothing is built is not built: it would only open
    // onto disabled items. An empty one is filled while the program runs.
    if (const QMenu* menu = item->menu()) {
        // Stays false for a menu that is empty or has only separators, which then counts as built.
        // A menu of three marked items ends with true and counts as not built.
        bool any = false;
        for (const QAction* inner : menu->actions()) {
            if (inner->isSeparator())
                continue;
            // A plain item is looked up in notBuilt_ directly, because isBuilt(inner) would climb
            // back to this menu and never end. A submenu can be asked: the parent of its
            // menuAction() is the submenu itself, and the menuAction() != item test above stops
            // the climb there.
            if (!notBuilt_.contains(inner) && (inner->menu() == nullptr || isBuilt(inner)))
                return true;
            any = true;
        }
        if (any)
            return false;
    }
    for (const Forward& forward : forwards_)
        if (forward.button == item)
            return isBuilt(forward.item);
    return true;
}

// Use this rather than QAction::setEnabled when enabling: an item in notBuilt_ stays off even when
// enabled is true, while false takes effect in any case.
void MainMenu::setEnabled(QAction* item, bool enabled) {
    item->setEnabled(enabled && isBuilt(item));
}

// The name must match exactly, including case. An unknown name gives null, so callers have to test
// the result.
QAction* MainMenu::action(const QString& name) const {
    return byName_.value(name, nullptr);
}

// The list holds more than menu items: menus, toolbar buttons and the separator ToolButton2 are in
// it too.
QStringList MainMenu::names() const {
    return byName_.keys();
}

// Entries appear in the order of these calls, and a menu has to exist before items are added to
// it. The name strings repeat the member names, odd spellings included, and lookups use the
// string, so the two are best changed together.
void MainMenu::build(QMainWindow& window) {
    // The menus of the bar open with Alt and the letter after "&"; in the
    // items below, "&" would make the next letter a shortcut, and their
    // captions are shown as they are written.
    Project1 = addBarMenu(window, "Project1", QStringLiteral("&Project"));
    Nieuw1 = addItem(Project1, "Nieuw1", QStringLiteral("Nieuw project aanmaken"), 0);
    Zoeken1 = addItem(Project1, "Zoeken1", QStringLiteral("Project zoeken"), 1);
    Onlangsgeopend1 =
        addMenu(Project1, "Onlangsgeopend1", QStringLiteral("Onlangs geopende projecten"));
    // addMenu takes no image, so the icon is set on the menu's action.
    Onlangsgeopend1->menuAction()->setIcon(images_.icon(41));
    Opslaan1 = addItem(Project1, "Opslaan1", QStringLiteral("Opslaan"), 2);
    OpslaanAls1 = addItem(Project1, "OpslaanAls1", QStringLiteral("Opslaan als"));
    Projectverwijderen1 =
        addItem(Project1, "Projectverwijderen1", QStringLiteral("Project verwijderen"), 37);
    Projectsluiten1 = addItem(Project1, "Projectsluiten1", QStringLiteral("Project sluiten"));
    Project1->addSeparator();
    Calculatieplanning1 =
        addItem(Project1, "Calculatieplanning1", QStringLiteral("Calculatieplanning"), 75);
    Jaaroverzichten1 = addItem(Project1, "Jaaroverzichten1", QStringLiteral("Jaaroverzichten"));
    Vorplandosluiten1 =
        addItem(Project1, "Vorplandosluiten1", QStringLiteral("Vorplando sluiten"), 16);

    // Project1 already has the P, so Alt+G opens this menu. The ten bar menus use P, G, O, E, F,
    // S, L, B, A and H once each; a new one needs another letter.
    Projectgegevens1 = addBarMenu(window, "Projectgegevens1", QStringLiteral("Project&gegevens"));
    Projectinfo2 = addItem(Projectgegevens1, "Projectinfo2", QStringLiteral("Projectinformatie"));
    Bijlagentabs1 = addMenu(Projectgegevens1, "Bijlagentabs1", QStringLiteral("Bijlagentabs"));
    // Captions such as Toevoegen and Verwijderen return in several submenus, so only the names
    // tell these items apart.
    tabtoevoegen1 = addItem(Bijlagentabs1, "tabtoevoegen1", QStringLiteral("Toevoegen"), 0);
    tabwijzigen1 = addItem(Bijlagentabs1, "tabwijzigen1", QStringLiteral("Aanpassen"), 7);
    tabverwijderen1 = addItem(Bijlagentabs1, "tabverwijderen1", QStringLiteral("Verwijderen"), 37);
    Bijlagen1 = addMenu(Projectgegevens1, "Bijlagen1", QStringLiteral("Bijlagen"));
    bijlagen_nieuw = addItem(Bijlagen1, "bijlagen_nieuw", QStringLiteral("Toevoegen"), 0);
    bijlagen_wijzigen = addItem(Bijlagen1, "bijlagen_wijzigen", QStringLiteral("Aanpassen"), 7);
    bijlagen_verwijderen =
        addItem(Bijlagen1, "bijlagen_verwijderen", QStringLiteral("Verwijderen"), 37);
    Vervallen1 = addItem(Bijlagen1, "Vervallen1", QStringLiteral("Vervallen"));
    Reviesieinvoeren1 = addItem(Bijlagen1, "Reviesieinvoeren1", QStringLiteral("Revisie invoeren"));
    Uploaden1 = addItem(Bijlagen1, "Uploaden1", QStringLiteral("Uploaden"), 17);
    Alleactiviteitenoptab1 = addItem(Bijlagen1, "Alleactiviteitenoptab1",
                                     QStringLiteral("Alle activiteiten op tab markeren (Aan/Uit)"));
    Activiteiten1 = addMenu(Projectgegevens1, "Activiteiten1", QStringLiteral("Activiteiten"));
    Aktiviteittoevoegen1 =
        addItem(Activiteiten1, "Aktiviteittoevoegen1", QStringLiteral("Toevoegen"), 0);
    Aktiviteitwijzigen1 =
        addItem(Activiteiten1, "Aktiviteitwijzigen1", QStringLiteral("Aanpassen"), 7);
    Aktiviteitverwijderen1 =
        addItem(Activiteiten1, "Aktiviteitverwijderen1", QStringLiteral("Verwijderen"), 37);
    sorteeraktiviteitskodes1 = addItem(Activiteiten1, "sorteeraktiviteitskodes1",
                                       QStringLiteral("Sorteer op aktiviteitscodes"));
    Allebijlagenmarkeren1 =
        addMenu(Activiteiten1, "Allebijlagenmarkeren1", QStringLiteral("Alle bijlagen markeren"));
    Allebijlagenoptab1 = addItem(Allebijlagenmarkeren1, "Allebijlagenoptab1",
                                 QStringLiteral("Alle bijlagen op geselecteerde tab (Aan/Uit)"));
    Alle_bijlagen_op_alle_tabs1 = addItem(Allebijlagenmarkeren1, "Alle_bijlagen_op_alle_tabs1",
                                          QStringLiteral("Alle bijlagen op alle tabs (Aan/Uit)"));
    Bijlagentonen1 = addMenu(Projectgegevens1, "Bijlagentonen1", QStringLiteral("Bijlagen tonen"));
    Aan1 = addItem(Bijlagentonen1, "Aan1", QStringLiteral("Aan"));
    Uit1 = addItem(Bijlagentonen1, "Uit1", QStringLiteral("Uit"));
    Vragenlijst1 =
        addItem(Projectgegevens1, "Vragenlijst1", QStringLiteral("Vragenverzamelaar"), 72);
    Aanbestedingsuitslag1 =
        addItem(Projectgegevens1, "Aanbestedingsuitslag1", QStringLiteral("Aanbestedingsuitslag"));
    otaaloverzichtoffertes1 = addItem(Projectgegevens1, "otaaloverzichtoffertes1",
                                      QStringLiteral("Totaaloverzicht project"), 40);

    Onderaannemers1 = addBarMenu(window, "Onderaannemers1", QStringLiteral("&Onderaannemers"));
    Onderaannemersviaemail1 = addMenu(Onderaannemers1, "Onderaannemersviaemail1",
                                      QStringLiteral("Onderaannemers via e-mail"));
    Onderaannemersinvoeren1 =
        addItem(Onderaannemersviaemail1, "Onderaannemersinvoeren1",
                QStringLiteral("Onderaannemers uit adressenbestand toevoegen"), 43);
    onderaannemersuitarchieftoevoegen1 =
        addItem(Onderaannemersviaemail1, "onderaannemersuitarchieftoevoegen1",
                QStringLiteral("Onderaannemers uit archiefbestand toevoegen"), 41);
    Onderaannemerverwijderen1 = addItem(Onderaannemersviaemail1, "Onderaannemerverwijderen1",
                                        QStringLiteral("Onderaannemer verwijderen"), 37);
    Onderaannemersviainternet1 = addMenu(Onderaannemers1, "Onderaannemersviainternet1",
                                         QStringLiteral("Onderaannemers via internet"));
    Algemeen1 = addItem(Onderaannemersviainternet1, "Algemeen1",
                        QStringLiteral("Project op website plaatsen/aanpassen"), 57);
    Aanvragen1 = addItem(Onderaannemersviainternet1, "Aanvragen1",
                         QStringLiteral("Activiteiten op website plaatsen/aanpassen"), 17);
    Checkdownloads1 = addItem(Onderaannemersviainternet1, "Checkdownloads1",
                              QStringLiteral("Check downloads"), 62);
    Onderaannemerverwijderen2 = addItem(Onderaannemersviainternet1, "Onderaannemerverwijderen2",
                                        QStringLiteral("Onderaannemer verwijderen"), 37);
    Onderaannemersbeoordelen1 = addItem(Onderaannemers1, "Onderaannemersbeoordelen1",
                                        QStringLiteral("Onderaannemers beoordelen"), 75);

    Emails1 = addBarMenu(window, "Emails1", QStringLiteral("&E-mails"));
    // This menu and the next two get no items here. isBuilt counts an empty menu as built, so they
    // can be enabled unless they are marked themselves.
    Emailtoevoegenzonderbijlagen1 = addMenu(Emails1, "Emailtoevoegenzonderbijlagen1",
                                            QStringLiteral("E-mail toevoegen (zonder bijlagen)"));
    Emailkoppelenzonderbijlagen1 = addMenu(Emails1, "Emailkoppelenzonderbijlagen1",
                                           QStringLiteral("E-mail koppelen (zonder bijlagen)"));
    Emailkoppelenmetbijlagen1 = addMenu(Emails1, "Emailkoppelenmetbijlagen1",
                                        QStringLiteral("E-mail koppelen (met bijlagen)"));
    Emailsverzenden1 =
        addItem(Emails1, "Emailsverzenden1", QStringLiteral("E-mail(s) verzenden"), 66);
    Emailmarkerenalsverzonden1 = addItem(Emails1, "Emailmarkerenalsverzonden1",
                                         QStringLiteral("E-mail markeren als verzonden"));
    Emailverwijderen1 =
        addItem(Emails1, "Emailverwijderen1", QStringLiteral("E-mail(s) verwijderen"), 37);
    Emailwijzigen1 = addItem(Emails1, "Emailwijzigen1", QStringLiteral("E-mail(s) aanpassen"), 7);
    Verzendgegevenswijzigen1 =
        addItem(Emails1, "Verzendgegevenswijzigen1", QStringLiteral("Verzendgegevens wijzigen"));
    Downloadsaktualiseren1 =
        addItem(Emails1, "Downloadsaktualiseren1", QStringLiteral("Downloads aktualiseren"), 62);

    Offertes1 = addBarMenu(window, "Offertes1", QStringLiteral("O&ffertes"));
    Offerteinvoeren1 =
        addItem(Offertes1, "Offerteinvoeren1", QStringLiteral("Offerte invoeren/verwijderen"), 45);
    Offertesbeoordelen1 =
        addItem(Offertes1, "Offertesbeoordelen1", QStringLiteral("Offertes beoordelen"), 6);

    Selecties1 = addBarMenu(window, "Selecties1", QStringLiteral("&Selecties"));
    Onderaannemer1 = addMenu(Selecties1, "Onderaannemer1", QStringLiteral("Onderaannemers"));
    // The submenus of Onderaannemer1 and Emails2 also start empty and so count as built. Marking
    // Selectiesverwijderen1 alone therefore leaves Selecties1 usable.
    Nietontvangenoffertes1 = addMenu(Onderaannemer1, "Nietontvangenoffertes1",
                                     QStringLiteral("Nog niet ontvangen offertes"));
    Ontvangenoffertes1 =
        addMenu(Onderaannemer1, "Ontvangenoffertes1", QStringLiteral("Ontvangen offertes"));
    Beoordeeldeoffertes1 =
        addMenu(Onderaannemer1, "Beoordeeldeoffertes1", QStringLiteral("Beoordeelde offertes"));
    Emails2 = addMenu(Selecties1, "Emails2", QStringLiteral("E-mails"));
    Nietgekoppeldeemails1 =
        addMenu(Emails2, "Nietgekoppeldeemails1", QStringLiteral("Niet gekoppelde e-mails"));
    Nietverzondenemails1 =
        addMenu(Emails2, "Nietverzondenemails1", QStringLiteral("Niet verzonden e-mails"));
    Verzondenemails1 = addMenu(Emails2, "Verzondenemails1", QStringLiteral("Verzonden e-mails"));
    Emailsmetgedownloadebijlagen1 = addMenu(Emails2, "Emailsmetgedownloadebijlagen1",
                                            QStringLiteral("E-mails met gedownloade bijlagen"));
    Selectiesverwijderen1 =
        addItem(Selecties1, "Selectiesverwijderen1", QStringLiteral("Selecties verwijderen"), 32);

    nderleggers1 = addBarMenu(window, "nderleggers1", QStringLiteral("Onder&leggers"));
    Projectonderleggeraanmaken1 =
        addItem(nderleggers1, "Projectonderleggeraanmaken1", QStringLiteral("Projectonderleggers"));
    Onderleggers1 =
        addItem(nderleggers1, "Onderleggers1", QStringLiteral("E-mail onderleggers"), 66);
    Autokoppenaanmaken1 =
        addItem(nderleggers1, "Autokoppenaanmaken1", QStringLiteral("Autokoppen"));
    Beoordelingsregelsaanmakenaanpassen1 = addItem(
        nderleggers1, "Beoordelingsregelsaanmakenaanpassen1", QStringLiteral("Beoordelingsregels"));

    Bestanden1 = addBarMenu(window, "Bestanden1", QStringLiteral("&Bestanden"));
    Onderaannemers2 = addMenu(Bestanden1, "Onderaannemers2", QStringLiteral("Onderaannemers"));
    Zoeken2 = addItem(Onderaannemers2, "Zoeken2", QStringLiteral("Zoeken"), 29);
    Onderaannemertoevoegenaandatabase2 =
        addItem(Onderaannemers2, "Onderaannemertoevoegenaandatabase2",
                QStringLiteral("Onderaannemer toevoegen aan database"), 0);
    Prijzenbestand1 = addItem(Bestanden1, "Prijzenbestand1", QStringLiteral("Prijzenbestand"), 40);
    Normenbestand1 = addItem(Bestanden1, "Normenbestand1", QStringLiteral("Normenbestand"), 24);

    Account1 = addBarMenu(window, "Account1", QStringLiteral("&Account/Instellingen"));
    Account2 = addItem(Account1, "Account2", QStringLiteral("Account"), 87);
    Instellingen1 = addItem(Account1, "Instellingen1", QStringLiteral("Instellingen"), 7);
    Monitorseletie1 = addItem(Account1, "Monitorseletie1", QStringLiteral("Monitor selectie"));

    Help1 = addBarMenu(window, "Help1", QStringLiteral("&Help"));
    Help2 = addItem(Help1, "Help2", QStringLiteral("Help"), 51);
    Demomode1 = addMenu(Help1, "Demomode1", QStringLiteral("Demo mode"));
    Emailaanvragenindemomode1 = addItem(Demomode1, "Emailaanvragenindemomode1",
                                        QStringLiteral("E-mailaanvragen in demo mode"));
    // A click flips the tick before triggered is emitted, so a command on this item reads the new
    // state from isChecked().
    Emailaanvragenindemomode1->setCheckable(true);
    emp2 = addItem(Demomode1, "emp2", QStringLiteral("Créeer online offerteaanvraag"));
    Info1 = addItem(Help1, "Info1", QStringLiteral("Info"));
    Openingsscherm1 = addItem(Help1, "Openingsscherm1", QStringLiteral("Openingsscherm"));

    // The state the window starts in, before the first menu state is set.
    for (QAction* item : {Opslaan1, OpslaanAls1, Projectverwijderen1, Projectsluiten1,
                          Onderaannemers1->menuAction(), Aanvragen1})
        setState(item, false, true);
    // These start hidden, while the group above is visible but greyed out. menus_instellen(false)
    // hides both groups, apart from Aanvragen1 and Openingsscherm1, which are in neither of its
    // lists.
    for (QAction* item : {Projectgegevens1->menuAction(), Emails1->menuAction(),
                          Offertes1->menuAction(), Selecties1->menuAction(), emp2, Openingsscherm1})
        setState(item, false, false);
    // setChecked emits toggled but not triggered, so setting the tick from code does not run a
    // command attached with command().
    Emailaanvragenindemomode1->setChecked(true);
}

// The buttons get only their looks here; what they do is attached afterwards with command() or
// forward(). A button with a counterpart in the menu uses the same image number, such as 2 for
// opslaan_menubutton and Opslaan1.
void MainMenu::buildToolBar(QMainWindow& window) {
    ToolBar1 = window.addToolBar(QStringLiteral("Werkbalk"));
    // QMainWindow's saveState and restoreState recognise a toolbar by its object name.
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    nieuw_project_menubutton =
        addButton("nieuw_project_menubutton", QStringLiteral("nieuw project"), 0);
    zoek_menubutton = addButton("zoek_menubutton", QStringLiteral("project zoeken"), 1);
    opslaan_menubutton = addButton("opslaan_menubutton", QStringLiteral("project opslaan"), 2);
    selecties_verwijderen_menubutton =
        addButton("selecties_verwijderen_menubutton", QStringLiteral("selecties verwijderen"), 32);
    boom_menubutton = addButton("boom_menubutton", QStringLiteral("uit-/inklappen"), 76);
    ToolBar1->addSeparator();
    adressenbestand_menubutton =
        addButton("adressenbestand_menubutton", QStringLiteral("het adressenbestand openen"), 43);
    archief_menubutton =
        addButton("archief_menubutton", QStringLiteral("het archiefbestand openen"), 41);
    offertes_beoordelenscherm_menubutton =
        addButton("offertes_beoordelenscherm_menubutton",
                  QStringLiteral("offertebeoordelingsscherm openen"), 6);
    vragen_menubutton = addButton("vragen_menubutton", QStringLiteral("vragenscherm openen"), 72);
    // Kept in a member, unlike the separator above, so that menus_instellen can hide it along with
    // the project buttons. It does not go through addButton, so it is entered in byName_ by hand.
    ToolButton2 = ToolBar1->addSeparator();
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    byName_.insert(QStringLiteral("ToolButton2"), ToolButton2);
    vorplando_sluiten = addButton("vorplando_sluiten", QStringLiteral("Vorplando sluiten"), 16);
    // Starts disabled and hidden. menus_instellen leaves it alone, as it does vorplando_sluiten,
    // which therefore stays in both states.
    ToolButton3 = addButton("ToolButton3", QString(), 17);
    setState(ToolButton3, false, false);
}

// Switches two opposite groups: with open true, Nieuw1 becomes disabled and hidden and Opslaan1
// enabled and visible if built; with false it is the reverse. Both groups are set in full on each
// call, so the state before does not matter.
void MainMenu::menus_instellen(bool open) {
    // With no project open this loop enables Onlangsgeopend1 like the rest. The setEnabled call
    // after it has to stay behind the loop, because it takes that back when the menu is empty; the
    // menu is then visible but grey.
    for (QAction* item : {Nieuw1, nieuw_project_menubutton, Zoeken1, zoek_menubutton,
                          Onlangsgeopend1->menuAction(), Onderaannemers2->menuAction()})
        setState(item, !open, !open);
    // Never an empty list of recent projects to open (see maak_projectenmenu).
    setEnabled(Onlangsgeopend1->menuAction(), !open && !Onlangsgeopend1->isEmpty());
    // For a bar menu this switches the menu's own action; the items inside keep their own enabled
    // state.
    for (QAction* item :
         {Opslaan1, opslaan_menubutton, OpslaanAls1, Projectverwijderen1, Projectsluiten1,
          Projectgegevens1->menuAction(), Onderaannemers1->menuAction(), Offertes1->menuAction(),
          Emails1->menuAction(), Selecties1->menuAction(), emp2, selecties_verwijderen_menubutton,
          boom_menubutton, adressenbestand_menubutton, archief_menubutton,
          offertes_beoordelenscherm_menubutton, vragen_menubutton})
        setState(item, open, open);
    // Only the visibility matters here, since a separator cannot be clicked.
    ToolButton2->setVisible(open);
}

} // namespace app
