#pragma once

#include "addressbook/search/CriteriaEditing.h"
#include "addressbook/search/SearchCallers.h"
#include "addressbook/search/SubcontractorSearch.h"

#include <QDialog>
#include <QString>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

// "Onderaannemer zoekscherm": the criteria of an address-book search, their
// pick panels, and the search that opens the result sheet. The caller gives
// the mode (Tag): 1 the current work package of the open project, 4 a
// project template, 6 the simulated portal download, 7 a plain search; and
// may pre-fill one activity (prefillActivity) before showing it modally.
class Tf_murvelin_searchform : public QDialog {
    Q_OBJECT
public:
    Tf_murvelin_searchform(widgets::MainWindowServices& services, int tag,
                           SearchCallers callers = {}, QWidget* parent = nullptr);
    ~Tf_murvelin_searchform() override;

    int Tag = 7;

    // Puts one activity into the criteria (the caller's work package).
    void prefillActivity(const QString& code, const QString& description);
    // Shows the work-package navigation (mode 1 with an open project).
    void showNavigation(bool on);

    // The criteria as the controls hold them.
    SearchCriteria criteria() const;
    // The result of the last search (`idgrid`).
    const std::vector<SearchHit>& idgrid() const { return hits_; }

    // --- commands ------------------------------------------------------------
    void zoek_buttonClick();
    void leegmaken_buttonClick();
    void alles_sluiten();
    void menubutton_eerste_activiteitClick();
    void menubutton_vorige_activiteitClick();
    void menubutton_volgende_activiteitClick();
    void menubutton_laatste_activiteitClick();

    // Names panel.
    void openNamesPanel(const QString& typed = {});
    void namesEnter();
    void namesRemove();
    void namesClose();
    // Activity panel.
    void openActivityPanel(const QString& typed = {});
    void activityTyped(const QString& text);
    void activityEnter();
    void activityClose();
    void activitiesClear();
    // Search-word panel.
    void openWordPanel(const QString& typed = {});
    void wordEnter();
    void wordRemove();
    void wordClose();
    // Certificate panel.
    void openCertificatePanel();
    void certificatesChanged();
    void certificatesClear();
    // Place fields (field 2 for the radius, 3 for the work area).
    void placeTyped(int field, const QString& text);
    void takePlace(int field);
    void clearPlace(int field);
    void ratingChanged();
    void ratingClear();

    // --- controls ------------------------------------------------------------
    QLineEdit* Edit1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QToolButton* clearEdit2 = nullptr;
    QToolButton* clearEdit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox45 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QComboBox* ComboBox51 = nullptr;
    QComboBox* ComboBox52 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QComboBox* ComboBox6 = nullptr;
    QComboBox* ComboBox7 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QComboBox* ComboBox8 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QComboBox* ComboBox80 = nullptr;
    QSpinBox* SpinEdit80 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QCheckBox* CheckBox9 = nullptr;

    QFrame* bedrijfsnamen_panel = nullptr;
    QLineEdit* Edit11 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* namesRemoveButton = nullptr;
    QFrame* Panel4 = nullptr;
    QLineEdit* Edit41 = nullptr;
    QListWidget* ListBox4 = nullptr;
    QFrame* Panel5 = nullptr;
    QLineEdit* edit51 = nullptr;
    QListWidget* ListBox5 = nullptr;
    QPushButton* wordRemoveButton = nullptr;
    QFrame* Panel6 = nullptr;
    QListWidget* CheckListBox6 = nullptr;
    QListWidget* ListBox7 = nullptr; // suggestions for Edit2
    QListWidget* ListBox2 = nullptr; // suggestions for Edit3

    QAction* zoek_button = nullptr;
    QAction* leegmaken_button = nullptr;
    QAction* menubutton_eerste_activiteit = nullptr;
    QAction* menubutton_vorige_activiteit = nullptr;
    QAction* menubutton_volgende_activiteit = nullptr;
    QAction* menubutton_laatste_activiteit = nullptr;
    QAction* app_sluiten_button = nullptr;
    QMenu* Beeld1 = nullptr;

    const SearchLists& lists() const { return lists_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void buildControls();
    QFrame* makePanel(const QString& title, int top, int left, int width, int height);
    void info(const QString& text);
    void showRefusal(const SearchRefusal& refusal);
    void rebuildActivities();
    void rebuildWords();
    void navigate(WorkPackageNavigator::Step step);
    void resultaat_tonen();
    QLineEdit* placeField(int field) const;
    QListWidget* suggestionList(int field) const;

    widgets::MainWindowServices& services_;
    SearchCallers callers_;
    SearchLists lists_;
    QStringList names_;
    std::vector<ChosenActivity> activities_;
    QStringList words_;
    QString lat2_;
    QString lng2_;
    QString lat2Place_; // the place lat2_ and lng2_ belong to
    std::vector<SearchHit> hits_;
    bool activated_ = false;
};

} // namespace addressbook
