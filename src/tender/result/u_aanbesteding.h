#pragma once

#include "platform/StringGrid.h"
#include "tender/common/ProjectText.h"
#include "widgets/MainWindowServices.h"

#include <QDialog>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTabWidget;
class QWidget;

namespace platform {
class StringGridView;
}
namespace widgets {
class TfrmRTFEditor;
}

namespace tender {

class RejectionRun;

// "aanbestedingsuitslag": the bids of a decided tender ranked against the
// lowest (tab "aannemers"), the project's subcontractors to choose who gets a
// rejection letter (tab "onderaannemers") and the letter itself (tab
// "e-mail"). The bids are stored in the project's row on "Opslaan" only.
class Tf_aanbesteding : public QDialog {
    Q_OBJECT
public:
    explicit Tf_aanbesteding(widgets::MainWindowServices& main, QWidget* parent = nullptr);
    ~Tf_aanbesteding() override;

    platform::StringGrid grid;   // the bids
    platform::StringGrid oagrid; // the subcontractors

    QMenuBar* MainMenu1 = nullptr;
    QAction* Opslaan1 = nullptr;
    QAction* Afschrijvingenverzenden1 = nullptr;
    QAction* Schermsluiten1 = nullptr;
    QAction* Aannemers1 = nullptr;
    QAction* Aannemersinvoeren1 = nullptr;
    QAction* Aannemersverwijderen1 = nullptr;
    QAction* Onderaannemers1 = nullptr;
    QAction* Beoordeeldeoffertes1 = nullptr;
    QAction* Ontvangenoffertes1 = nullptr;
    QAction* Maaktgeenofferte1 = nullptr;
    QAction* Geenofferteontvangen1 = nullptr;
    QAction* email1 = nullptr;
    QMenu* Emailopenen1 = nullptr;
    QAction* Emailopslaan1 = nullptr;
    QAction* Opslaanals1 = nullptr;
    QAction* Help2 = nullptr;
    QAction* opslaan_menubutton = nullptr;
    QAction* afschrijvingen_verzenden_menubutton = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;
    QAction* aannemer_toevoegen_menubutton = nullptr;
    QAction* aannemer_verwijderen_menubutton = nullptr;
    QAction* beoordeeld_menubutton = nullptr;
    QAction* offerte_binnen_menubutton = nullptr;
    QAction* geen_offerte_menubutton = nullptr;
    QAction* niet_binnen_menubutton = nullptr;
    QTabWidget* PageControl1 = nullptr;
    platform::StringGridView* gridView = nullptr;
    platform::StringGridView* oagridView = nullptr;
    widgets::TfrmRTFEditor* editor = nullptr;

    // Loading, once when the window is shown.
    void FormActivate();
    // Stores the bids; false when they are not stored (the user was told why).
    bool opslaan_menubuttonClick();
    void Aannemersinvoeren1Click();
    void Aannemersverwijderen1Click();
    // A double click on a data row of the bid grid.
    void gridDblClickCell(int row);
    // A selection button or item of the tab "onderaannemers".
    void selectionClick(QAction* control);

    // The e-mail tab.
    void emailonderleggers_invoeren();
    void email_openenClick(const QString& caption);
    // Writes the letter as a template; false when it is not written (the
    // user was told why, or cancelled the name).
    bool Emailopslaan1Click();
    bool Opslaanals1Click();
    void afschrijvingen_verzenden_menubuttonClick();
    // The template last opened or saved; empty when none.
    const QString& templatePath() const { return templatePath_; }
    // The letters' run in progress, or null.
    const RejectionRun* run() const { return run_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Every way out: the close box, Escape, "Scherm sluiten" and its icon.
    // Asks before unstored bids or a changed letter go.
    void done(int result) override;

private:
    QWidget* buildBidsTab();
    QWidget* buildSubcontractorsTab();
    QWidget* buildEmailTab();
    bool writeTemplate(const QString& path);
    bool hasUnsavedWork() const;
    // "Ja" to "wijzigingen opslaan?": stores the bids and the letter that
    // changed; true when all of it was stored.
    bool storeChanges();
    void thaw();

    widgets::MainWindowServices& main_;
    bool activated_ = false;
    bool loadFailed_ = false; // the stored result could not be read: no save
    // The stored result as read or last saved here: a save over another
    // user's newer one is refused.
    OwnText stored_;
    // The bids as read or last stored, in their stored form: a grid that
    // differs holds work that is not stored.
    QString shown_;
    bool frozen_ = false;
    QString templatePath_;
    RejectionRun* run_ = nullptr;
    struct SelectionControl {
        QAction* control;
        QString status;
        int tag;
    };
    std::vector<SelectionControl> selection_;
};

} // namespace tender
