#pragma once

#include "app/u_offertebeheer_onderlegger.h"
#include "project/TemplateDraft.h"
#include "project/TemplateStore.h"

#include <QDialog>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
}

namespace app {

// "projectonderlegger aanmaken/aanpassen": the company's project templates,
// made by hand or from the open project, opened, saved, renamed and deleted.
// It closes with 1 once a template was saved or deleted.
class Tf_onderlegger_offertebeheer : public QDialog {
    Q_OBJECT
public:
    Tf_onderlegger_offertebeheer(widgets::MainWindowServices& main,
                                 TemplateSubcontractorSearch search, QWidget* parent = nullptr);
    ~Tf_onderlegger_offertebeheer() override;

    project::TemplateDraft& draft() { return draft_; }

    QLineEdit* Edit1 = nullptr;     // naam onderlegger
    QComboBox* ComboBox1 = nullptr; // e-mail onderlegger
    QListWidget* tabbox = nullptr;  // the tabs' display texts
    platform::StringGridView* grid = nullptr;
    QMenu* Openen1 = nullptr;
    QAction* Huidigeprojectalsbasisgebruiken1 = nullptr;
    QAction* Opslaan1 = nullptr;
    QAction* Verwijderen1 = nullptr;
    QAction* Schermleegmaken1 = nullptr;
    QAction* Sluiten1 = nullptr;
    QAction* opslaan_button = nullptr;
    QAction* maak_scherm_leeg_menubutton = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;
    QPushButton* tab_toevoegen_button = nullptr;
    QPushButton* tab_verwijderen_button = nullptr;
    QPushButton* activiteit_toevoegen_button = nullptr;
    QPushButton* activiteit_aanpassen_button = nullptr;
    QPushButton* activiteit_verwijderen_button = nullptr;
    QPushButton* sorteren_button = nullptr;

    void FormActivate();
    // Rebuilds the "Openen" submenu from the company's templates.
    void maak_openenmenu();
    // An item of "Openen", "Scherm leegmaken" and "Huidige project als
    // basis gebruiken": each asks "wijzigingen opslaan?" first when the
    // template held changed.
    void openen(const QString& name);
    void Schermleegmaken1Click();
    void Huidigeprojectalsbasisgebruiken1Click();
    void Opslaan1Click();
    void Verwijderen1Click();
    void tab_toevoegenClick();
    void tab_verwijderenClick();
    void activiteit_toevoegenClick();
    void activiteit_aanpassenClick();
    void activiteit_verwijderenClick();
    void sorterenClick();

    // Every way out asks "wijzigingen opslaan?" when the template differs
    // from the one opened, stored or emptied; "Opslaan" and "Verwijderen"
    // close with 1 once done.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The template as "Opslaan" would store it, with the name it would
    // store it under.
    struct Held {
        QString name;
        project::StoredTemplate stored;
        friend bool operator==(const Held&, const Held&) = default;
    };
    Held held() const;
    // The template now shown is the one stored or to be made: closing it as
    // it is loses nothing.
    void holdAsUnchanged();
    bool changed() const;
    // Before another template or an empty screen replaces the one held:
    // whether it may go, asking "wijzigingen opslaan?" when it changed.
    bool mayLetHeldGo();
    // Another template takes the place of the one held: one opened, an empty
    // screen or one made from the open project. Once the held one may go,
    // `replace` puts the other into the draft, or gives false (after its
    // message) and the held one stays. True once the other one is shown.
    bool pickAnother(const std::function<bool()>& replace);
    // The draft holds another template than the store's last save: shows
    // it, and tells the store, so that a save of it is never taken for one
    // of the template before.
    void showAnother();
    // A stored template, or one made from the open project, into the draft;
    // false, after its message, when it could not be had.
    bool loadTemplate(const QString& name);
    bool takeProject();
    // Stores the template as "Opslaan" does, without closing; true once
    // stored.
    bool opslaan();

    // The draft into the controls, and the typed name and chosen e-mail
    // template back.
    void showDraft();
    void selectEmail();
    bool refuseWithoutWorkPackages();

    widgets::MainWindowServices& main_;
    TemplateSubcontractorSearch search_;
    project::TemplateDraft draft_;
    // Saves through one store for as long as the window is open: it
    // remembers a save whose outcome stayed unknown, so that the next save
    // of the same template finds what it stored as this user's own. Every
    // other template the window takes up is told to it (showAnother).
    project::TemplateStore templates_;
    Held unchanged_;
    bool activated_ = false;
};

} // namespace app
