#pragma once

#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QObject;

namespace project {
class AttachmentMarking;
}
namespace requests {
class GridDoubleClick;
class QuoteReceipt;
class WorkPackageRules;
} // namespace requests
namespace widgets {
class MainWindowServices;
}

namespace app {

class MainMenu;

// The main window's commands of the work packages, the subcontractor and
// e-mail rows, the request texts, sending, downloads and the quotes received
// (menus Activiteiten, Onderaannemers, E-mails, Offertes and Selecties, and
// the grid's double-click on those rows).
class RequestMailCommands {
public:
    RequestMailCommands(MainMenu& menu, widgets::MainWindowServices& main,
                        project::AttachmentMarking& marking, QObject* context);
    ~RequestMailCommands();

    // The grid's double-click on work-package, subcontractor and e-mail
    // rows; given when the grid display is made.
    void connectGrids(requests::GridDoubleClick& doubleClick);

    // Rebuilds the three template submenus of "E-mails" from the main
    // window's template lists; the ticked template stays ticked.
    void maak_onderleggermenu();

    void Aktiviteittoevoegen1Click();
    void Aktiviteitwijzigen1Click();
    void Aktiviteitverwijderen1Click();
    void sorteeraktiviteitskodes1Click();
    void Emailsverzenden1Click();
    void Emailmarkerenalsverzonden1Click();
    void Emailverwijderen1Click();
    void Emailwijzigen1Click();
    void Onderleggers1Click();
    void Verzendgegevenswijzigen1Click();
    void Downloadsaktualiseren1Click();
    void Offerteinvoeren1Click();
    void Onderaannemerverwijderen1Click();
    void Onderaannemerverwijderen2Click();

    // The request-text windows of an e-mail row.
    void showRequest(int row);     // Tf_aanvraag, viewing
    void showSentRequest(int row); // Tf_aanvraag_tonen
    void makeRequest(int row);     // Tf_aanvraag_maken
    void changeRequest(int row);   // Tf_aanvraag_wijzigen

private:
    void show(const QString& refusal);
    void rebuildSelections(QMenu* menu, bool emails);
    QString templatesFolder() const;

    MainMenu& menu_;
    widgets::MainWindowServices& main_;
    project::AttachmentMarking& marking_;
    std::unique_ptr<requests::WorkPackageRules> rules_;
    std::unique_ptr<requests::QuoteReceipt> receipt_;
};

} // namespace app
