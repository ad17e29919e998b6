#pragma once

#include "platform/StringGrid.h"
#include "project/TemplateDraft.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
}

namespace app {

// The address-book search for a template's work package: it writes each
// chosen subcontractor into the grid (id, an empty cell, name, place).
using TemplateSubcontractorSearch = std::function<void(
    platform::StringGrid& oagrid, const QString& code, const QString& description)>;

// "activiteit/onderaannemer projectonderlegger": a work package of a project
// template with the subcontractors to ask. Tag 0 adds packages one after
// another and stays open; Tag 1 changes the package at `rij` and closes with
// 1 once it is entered.
class Tf_offertebeheer_onderlegger : public QDialog {
    Q_OBJECT
public:
    Tf_offertebeheer_onderlegger(project::TemplateDraft& draft, widgets::MainWindowServices& main,
                                 TemplateSubcontractorSearch search, QWidget* parent = nullptr);
    ~Tf_offertebeheer_onderlegger() override;

    int Tag = 0;
    // Tag 1: the row of the package being changed; after it is entered, its
    // row in the template.
    int rij = -1;

    QLineEdit* Edit1 = nullptr; // zoek stabu omschrijving/code
    QToolButton* invoer_verwijderen_button = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLineEdit* kode = nullptr;
    QLineEdit* omschrijving = nullptr;
    QCheckBox* CheckBox1 = nullptr; // hele tab markering
    QComboBox* ComboBox1 = nullptr; // the template's tabs
    QCheckBox* CheckBox2 = nullptr; // alle tabs markering
    // The subcontractors: "id", an unnamed column (both hidden), "naam",
    // "plaats"; row 1 hidden while there are none.
    platform::StringGrid oagrid{4, 2};
    platform::StringGridView* oagridView = nullptr;
    QPushButton* oa_toevoegen_button = nullptr;
    QPushButton* oa_verwijderen_button = nullptr;
    QAction* aktiviteit_invoeren_menubutton = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;
    // The activities: code, description, and both joined.
    platform::StringGrid activiteiten{3, 1};

    // Shows the package at `row` for a change (Tag 1).
    void wijzig(int row);
    void FormActivate();
    void Edit1Change();
    // Takes the list's selected entry into the fields.
    void takeEntry();
    void invoer_verwijderen_buttonClick();
    void oa_toevoegen_buttonClick();
    void oa_verwijderen_buttonClick();
    void aktiviteit_invoerenClick();
    project::TemplateDraft::WorkPackage entry() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void clearSubcontractors();
    void clearEntry();

    project::TemplateDraft& draft_;
    widgets::MainWindowServices& main_;
    TemplateSubcontractorSearch search_;
    bool activated_ = false;
};

} // namespace app
