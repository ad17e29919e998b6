#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QObject;
class QMenu;
class QToolBar;

namespace widgets {
class ImageList;
} // namespace widgets

namespace app {

// The main window's menu bar and toolbar: every item and button under the
// name the program knows it by (its object name too), with its caption,
// picture and hint, in the state the window starts in. A submenu is a QMenu;
// its state is that of its menuAction(). Building connects nothing: each
// command is connected by the code that does its work.
class MainMenu {
public:
    MainMenu(QMainWindow& window, const widgets::ImageList& images);

    // The items and buttons that show and work with a project open (true) or
    // without one (false).
    void menus_instellen(bool projectOpen);

    // An item, submenu (its menuAction) or toolbar button by name; nullptr
    // for an unknown name.
    QAction* action(const QString& name) const;
    QStringList names() const;

    // --- commands ------------------------------------------------------------
    // Connects an item or button to its work, for as long as `context` lives.
    void command(QAction* item, QObject* context, std::function<void()> run);
    // A toolbar button that does what a menu item does.
    void forward(QAction* button, QAction* item);
    // Items and submenus whose windows are not part of the program yet. They
    // stay disabled whatever the project state, so that no command silently
    // does nothing; a button that forwards to one is disabled with it.
    void notYetBuilt(const QList<QAction*>& items);
    bool hasCommand(const QAction* item) const;
    bool isBuilt(const QAction* item) const;
    // Enables an item only when it is built.
    void setEnabled(QAction* item, bool enabled);

    // Project
    QMenu* Project1;
    QAction* Nieuw1;
    QAction* Zoeken1;
    QMenu* Onlangsgeopend1;
    QAction* Opslaan1;
    QAction* OpslaanAls1;
    QAction* Projectverwijderen1;
    QAction* Projectsluiten1;
    QAction* Calculatieplanning1;
    QAction* Jaaroverzichten1;
    QAction* Vorplandosluiten1;

    // Projectgegevens
    QMenu* Projectgegevens1;
    QAction* Projectinfo2;
    QMenu* Bijlagentabs1;
    QAction* tabtoevoegen1;
    QAction* tabwijzigen1;
    QAction* tabverwijderen1;
    QMenu* Bijlagen1;
    QAction* bijlagen_nieuw;
    QAction* bijlagen_wijzigen;
    QAction* bijlagen_verwijderen;
    QAction* Vervallen1;
    QAction* Reviesieinvoeren1;
    QAction* Uploaden1;
    QAction* Alleactiviteitenoptab1;
    QMenu* Activiteiten1;
    QAction* Aktiviteittoevoegen1;
    QAction* Aktiviteitwijzigen1;
    QAction* Aktiviteitverwijderen1;
    QAction* sorteeraktiviteitskodes1;
    QMenu* Allebijlagenmarkeren1;
    QAction* Allebijlagenoptab1;
    QAction* Alle_bijlagen_op_alle_tabs1;
    QMenu* Bijlagentonen1;
    QAction* Aan1;
    QAction* Uit1;
    QAction* Vragenlijst1;
    QAction* Aanbestedingsuitslag1;
    QAction* otaaloverzichtoffertes1;

    // Onderaannemers
    QMenu* Onderaannemers1;
    QMenu* Onderaannemersviaemail1;
    QAction* Onderaannemersinvoeren1;
    QAction* onderaannemersuitarchieftoevoegen1;
    QAction* Onderaannemerverwijderen1;
    QMenu* Onderaannemersviainternet1;
    QAction* Algemeen1;
    QAction* Aanvragen1;
    QAction* Checkdownloads1;
    QAction* Onderaannemerverwijderen2;
    QAction* Onderaannemersbeoordelen1;

    // E-mails
    QMenu* Emails1;
    QMenu* Emailtoevoegenzonderbijlagen1;
    QMenu* Emailkoppelenzonderbijlagen1;
    QMenu* Emailkoppelenmetbijlagen1;
    QAction* Emailsverzenden1;
    QAction* Emailmarkerenalsverzonden1;
    QAction* Emailverwijderen1;
    QAction* Emailwijzigen1;
    QAction* Verzendgegevenswijzigen1;
    QAction* Downloadsaktualiseren1;

    // Offertes
    QMenu* Offertes1;
    QAction* Offerteinvoeren1;
    QAction* Offertesbeoordelen1;

    // Selecties
    QMenu* Selecties1;
    QMenu* Onderaannemer1;
    QMenu* Nietontvangenoffertes1;
    QMenu* Ontvangenoffertes1;
    QMenu* Beoordeeldeoffertes1;
    QMenu* Emails2;
    QMenu* Nietgekoppeldeemails1;
    QMenu* Nietverzondenemails1;
    QMenu* Verzondenemails1;
    QMenu* Emailsmetgedownloadebijlagen1;
    QAction* Selectiesverwijderen1;

    // Onderleggers
    QMenu* nderleggers1;
    QAction* Projectonderleggeraanmaken1;
    QAction* Onderleggers1;
    QAction* Autokoppenaanmaken1;
    QAction* Beoordelingsregelsaanmakenaanpassen1;

    // Bestanden
    QMenu* Bestanden1;
    QMenu* Onderaannemers2;
    QAction* Zoeken2;
    QAction* Onderaannemertoevoegenaandatabase2;
    QAction* Prijzenbestand1;
    QAction* Normenbestand1;

    // Account/Instellingen
    QMenu* Account1;
    QAction* Account2;
    QAction* Instellingen1;
    QAction* Monitorseletie1;

    // Help
    QMenu* Help1;
    QAction* Help2;
    QMenu* Demomode1;
    QAction* Emailaanvragenindemomode1;
    QAction* emp2;
    QAction* Info1;
    QAction* Openingsscherm1;

    // Toolbar, left to right
    QToolBar* ToolBar1;
    QAction* nieuw_project_menubutton;
    QAction* zoek_menubutton;
    QAction* opslaan_menubutton;
    QAction* selecties_verwijderen_menubutton;
    QAction* boom_menubutton;
    QAction* adressenbestand_menubutton;
    QAction* archief_menubutton;
    QAction* offertes_beoordelenscherm_menubutton;
    QAction* vragen_menubutton;
    QAction* ToolButton2; // separator
    QAction* vorplando_sluiten;
    QAction* ToolButton3;

private:
    QMenu* addMenu(QMenu* parent, const char* name, const QString& caption);
    QMenu* addBarMenu(QMainWindow& window, const char* name, const QString& caption);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, int image = -1);
    QAction* addButton(const char* name, const QString& hint, int image);
    void setState(QAction* action, bool enabled, bool visible);
    // The item and, for a submenu, everything in it.
    static void disable(QAction* item);
    void build(QMainWindow& window);
    void buildToolBar(QMainWindow& window);

    const widgets::ImageList& images_;
    QHash<QString, QAction*> byName_;
    QSet<const QAction*> commands_;
    QSet<const QAction*> notBuilt_;
    struct Forward {
        QAction* button;
        const QAction* item;
    };
    QList<Forward> forwards_;
};

} // namespace app
