#pragma once

#include "platform/StringGrid.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolBar;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
}

namespace requests {

// "internet offerteaanvragen": the work packages of the open project with
// whether each stands on the portal; places the ticked ones at once, opens
// the request of one, or takes one off the portal.
class Tf_io_aanvragen : public QDialog {
    Q_OBJECT
public:
    // What the window asks of the main window besides its services.
    struct Hooks {
        std::function<bool()> connected; // `IsConnectedToInternet`
        std::function<bool()> upload;    // `Uploaden1Click`
    };

    // The grid's columns.
    enum Col {
        ColPicture = 0,
        ColTick = 1,
        ColDescription = 2,
        ColButton = 3,
        ColRow = 4,
        ColAktId = 5,
        ColMarked = 6,
        ColCode = 7,
        ColCount = 8
    };
    static constexpr int PortalPicture = 57;

    Tf_io_aanvragen(widgets::MainWindowServices& main, Hooks hooks, QWidget* parent = nullptr);
    ~Tf_io_aanvragen() override;

    // Fills the window once: marks, templates, contacts, the portal state.
    // Runs at the first showing.
    void FormActivate();

    platform::StringGrid grid{ColCount, 2};
    platform::StringGridView* gridView = nullptr;
    QCheckBox* CheckBox1 = nullptr; // "all"
    QComboBox* ComboBox1 = nullptr; // templates with "[bijlagen]"
    QComboBox* ComboBox2 = nullptr; // templates without
    QLineEdit* Edit1 = nullptr;     // contactpersoon
    QLineEdit* Edit2 = nullptr;     // telefoon
    QLineEdit* Edit3 = nullptr;     // e-mail adres
    QToolBar* ToolBar1 = nullptr;
    QAction* Geselecteerdeaktiviteitenplaatsen1 = nullptr;
    QAction* Geselecteerdeaktiviteitverwijderen1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    // Whether a row stands on the portal (its picture).
    bool isPlaced(int row) const;

    // "Geselecteerde aktiviteiten op de website plaatsen".
    void Geselecteerdeaktiviteitenplaatsen1Click();
    // "Geselecteerde aktiviteit verwijderen van de website", on the current
    // row.
    void Geselecteerdeaktiviteitverwijderen1Click();
    // The row button "offerteaanvraag openen".
    void offerteaanvraagOpenen(int row);
    // The tick box "all".
    void CheckBox1Click();
    // Reads again which rows stand on the portal.
    void portaalstatus_verversen();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool uploadedOrAsked();

    widgets::MainWindowServices& main_;
    Hooks hooks_;
    bool activated_ = false;
};

} // namespace requests
