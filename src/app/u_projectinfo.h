#pragma once

#include "platform/StringGrid.h"
#include "project/PlanningData.h"
#include "project/ProjectInfoStore.h"
#include "widgets/DateField.h"
#include "widgets/WindowServices.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

namespace platform {
class Database;
}

namespace core {
struct Session;
} // namespace core

namespace app {

// What the project information window calls in the main window.
struct ProjectInfoHooks {
    // Saves the open project (Tf_s::Opslaan1Click).
    std::function<void()> opslaan;
    // Sets the main window's menus for an open project or for none
    // (Tf_s::menus_instellen).
    std::function<void(bool projectOpen)> menus_instellen;
    // Today's date; the clock when empty.
    std::function<QDate()> today;
};

// The project information of the open project: name, number, building and
// tender type, the estimator, the site, the parties and the project dates
// with their planning texts. One instance lives for the whole run; its
// fields are the open project's information and are read by name by the
// rest of the program. Shown modally for a new project and from the menu.
class Tf_projectinfo : public QDialog {
    Q_OBJECT
public:
    Tf_projectinfo(platform::Database& db, core::Session& session,
                   widgets::WindowServices services = {}, ProjectInfoHooks hooks = {},
                   QWidget* parent = nullptr);
    ~Tf_projectinfo() override;

    // --- fields, in the order of their Tag (1 to 17)
    QLineEdit* Edit1 = nullptr;                     // projectnaam
    QLineEdit* Edit2 = nullptr;                     // projectno
    QComboBox* ComboBox1 = nullptr;                 // bouwtype
    QComboBox* ComboBox2 = nullptr;                 // aanbestedingstype
    QLineEdit* Edit3 = nullptr;                     // the estimator's name
    QLineEdit* Edit4 = nullptr;                     // the estimator's initials
    QLineEdit* Edit5 = nullptr;                     // telefoonnummer
    QLineEdit* Edit6 = nullptr;                     // e-mailadres
    QLineEdit* Edit7 = nullptr;                     // straat
    QLineEdit* Edit8 = nullptr;                     // postcode
    QLineEdit* Edit9 = nullptr;                     // bouwplaats, taken from the place list
    QLineEdit* Edit10 = nullptr;                    // opdrachtgever
    QLineEdit* Edit11 = nullptr;                    // architect
    QLineEdit* Edit12 = nullptr;                    // constructeur
    widgets::DateField* DateTimePicker14 = nullptr; // datum binnenkomst
    widgets::DateField* DateTimePicker15 = nullptr; // uiterste datum offertes
    widgets::DateField* DateTimePicker16 = nullptr; // datum aanbesteding

    // --- other controls
    QMenuBar* MainMenu1 = nullptr;
    QToolButton* menubutton_opslaan = nullptr;
    QToolButton* opslaan_met_onderlegger_menubutton = nullptr;
    QToolButton* menubutton_scherm_sluiten = nullptr;
    QAction* Projectgegevensopslaan1 = nullptr;
    QMenu* Projectgegevensopslaanmetprojectonderlegger1 = nullptr; // the submenu
    QMenu* onderleggermenu = nullptr;                              // the drop-down menu
    QAction* Schermsluiten1 = nullptr;
    QLabel* Label14 = nullptr; // the captions of the three fixed dates
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QToolButton* SpeedButton3 = nullptr; // the tender date's "memo openen"
    QPushButton* Button7 = nullptr;      // "datum toevoegen"
    QToolButton* locatieveld_leegmaken_button = nullptr;
    QListWidget* plaatsenbox = nullptr;
    QScrollArea* ScrollBox1 = nullptr; // the project dates
    QWidget* datumpanel = nullptr;     // inside ScrollBox1

    // The controls of the extra planning dates, in the order of the dates.
    QList<QLabel*> datumlabels;
    QList<widgets::DateField*> datumpickers;
    QList<QToolButton*> memobuttons;
    QList<QToolButton*> verwijderbuttons;

    // --- hidden data
    // Every place of the address base: plaats, location_lat, location_lng.
    platform::StringGrid plaatsgrid;
    // The project dates: description, short-date text, planning text (RTF);
    // rows 0 to 2 the fixed dates, then the extra dates.
    platform::StringGrid projectdata;
    // The serialised project dates, made at every save.
    QString planningsdata;
    // The template chosen when saving with one; empty otherwise.
    QString gekozen_onderlegger;

    // --- operations
    // Activation: the template menus, the default dates, the place's state.
    void FormActivate();
    // Save: the checks, the new project's row, the project save. True when
    // the window closed with result 1.
    bool menubutton_opslaanClick();
    // Save with the template of this name.
    void onderlegger_inlezenClick(const QString& naam);
    // The template button itself.
    void opslaan_met_onderlegger_menubuttonClick();
    // Close, by every way out (Escape and the close box too): after a change
    // the user is asked first whether to store it. Closing without storing
    // puts back what the fields showed when the window was opened, for a new
    // project as for an open one, result 2.
    void Schermsluiten1Click();
    // "datum toevoegen".
    void Button7Click();
    // The tender date's "memo openen".
    void SpeedButton3Click();
    // Extra date i's "memo openen" and "planningsdatum verwijderen".
    void memo_openenClick(int i);
    void planningsdatum_verwijderenClick(int i);
    // "projectlocatie leegmaken".
    void locatieveld_leegmaken_buttonClick();
    // Takes the selected place of the list into Edit9.
    void neem_plaats();

    // The default dates of a new project.
    void standaard_datums();
    // Empties the fields (the received date and the planning rows stay).
    void maak_velden_leeg();
    // What closing a project does to this window: every field, the place, the
    // extra planning dates; the planning rows back to three empty ones.
    void sluit_project();

    // The fields as the project row holds them, and back.
    project::ProjectInfo gegevens() const;
    void zet_gegevens(const project::ProjectInfo& info);

    // Appends building and tender types to the two lists.
    void voeg_typen_toe(const QStringList& bouwtypen, const QStringList& aanbestedingstypen);

    // The planning rows as they stand, and a rebuild of the rows and the
    // extra date controls from stored planning data (a project's `data`).
    std::vector<project::PlanningRow> planningsrijen() const;
    void zet_planningsrijen(const std::vector<project::PlanningRow>& rows);
    void lees_planningsdata(const QString& data);
    QString maak_planningsdata() const;

    // The place list's names, in order.
    const QStringList& plaatsnamen() const { return plaatsnamen_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // What the fields show, to tell the user's changes from what the
    // window filled in by itself before it was shown.
    struct Getoond {
        project::ProjectInfo gegevens;
        std::vector<project::PlanningRow> planning;
        QStringList datumteksten; // the date fields' texts, a typed date too
        friend bool operator==(const Getoond&, const Getoond&) = default;
    };
    Getoond getoond() const;
    // Puts back what the fields showed; a date typed since gives way too.
    void zet_getoond(const Getoond& shown);
    bool gewijzigd() const;

    void buildWindow();
    QWidget* buildDates();
    void vul_onderleggermenus();
    void Edit9Change(const QString& text);
    void zet_plaats_genomen(bool taken);
    void toon_plaatsenbox();
    void focusField(int index);
    void moveFocus(QObject* from, int step);
    void voeg_datumcontrols_toe(const QString& omschrijving, const QDate& datum);
    void verwijder_extra_datums();
    void herschik_datums();
    // Takes the dates typed in the date fields that still have them; false
    // (the focus on the field) when one was refused.
    bool neem_getypte_datums();
    void open_memo(int row, const QString& caption, widgets::DateField* picker);
    QStringList gebruikte_omschrijvingen() const;
    void schrijf_datum(int row, const QDate& date);
    QDate today() const;
    // After a failed first save of a new project: its row is removed when
    // no save can be in it; otherwise it is kept as this user's own, for
    // the next save to go on with.
    void na_mislukte_eerste_opslag(const QString& naam, const std::exception_ptr& failure);

    core::Session& session_;
    project::ProjectInfoStore store_;
    widgets::WindowServices services_;
    ProjectInfoHooks hooks_;
    QStringList plaatsnamen_;
    QList<QWidget*> velden_; // the fields in Tag order
    // What the window showed when it was opened.
    std::optional<Getoond> bij_openen_;
    // The new project's row kept after its first save failed, with the
    // versions its next save checks against: what the row was made with or
    // last saved as, and what the failed save would have made.
    struct EigenNieuwProject {
        QString keyno;
        QString version;
        std::optional<QString> unconfirmedVersion;
    };
    std::optional<EigenNieuwProject> eigen_nieuw_project_;
};

} // namespace app
