#pragma once

#include "addressbook/search/ResultPage.h"
#include "addressbook/search/SearchCallers.h"
#include "addressbook/search/SubcontractorSearch.h"
#include "platform/StringGrid.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QAction;
class QComboBox;
class QMenu;
class QSpinBox;

namespace platform {
class StringGridView;
}

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

// The result sheet of a search: twenty subcontractors a page with their
// status, trust, rating, memo and past quotes, a contact per row, and the
// mode's way to take a subcontractor: into the current work package (1),
// into a template's work package (4), into the simulated download (6), or
// none (7).
class Tf_murvelin_result : public QDialog {
    Q_OBJECT
public:
    // Columns of `blad`.
    enum Col {
        ColStatus = 0,
        ColTrusted = 1,
        ColRating = 2,
        ColMemo = 3,
        ColStatistics = 4,
        ColName = 5,
        ColCaption = 6,
        ColCity = 7,
        ColPhone = 8,
        ColEmail = 9,
        ColEnterWith = 10,
        ColEnterWithout = 11,
        ColContact = 12,
        ColContactPhone = 13,
        ColContactEmail = 14,
        ColKind = 15,
        ColId = 16,
        ColKeyveld = 18,
        ColEntered = 19,
    };
    static constexpr int FirstDataRow = 2;

    Tf_murvelin_result(widgets::MainWindowServices& services, int tag,
                       const std::vector<SearchHit>& hits, SearchCallers callers = {},
                       QWidget* parent = nullptr);
    ~Tf_murvelin_result() override;

    int Tag = 7;

    // Fills page `page` (clamped to the pages there are).
    void vul_blad(int page);
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }

    // The commands, on the selected row.
    void oascherm_openen_menubuttonClick();
    void menu_invoerbutton_met_koppelingClick();
    void menu_invoerbutton_zonder_koppelingClick();
    void invoerenin_projectonderlegger_menubuttonClick();
    void internet_oa_menubuttonClick();
    // The company's memo on the row's subcontractor, read-only.
    void showMemo(int row);
    void showStatistics(int row);
    // Chooses entry `index` of row's contact list (0 "calculatie afdeling").
    void contactChosen(int row, int index);
    // Selects a data row (the name column).
    void selectRow(int row);

    platform::StringGrid blad{20, 3};
    platform::StringGridView* bladView = nullptr;
    // The contact lists of data rows 2 to 21.
    std::vector<QComboBox*> contactLists;
    QComboBox* rowcombobox(int row) const;
    QSpinBox* menu_SpinEdit = nullptr;
    QComboBox* ComboBox21 = nullptr;
    QComboBox* ComboBox22 = nullptr;
    QAction* menu_invoerbutton_met_koppeling = nullptr;
    QAction* menu_invoerbutton_zonder_koppeling = nullptr;
    QAction* internet_oa_menubutton = nullptr;
    QAction* invoerenin_projectonderlegger_menubutton = nullptr;
    QAction* eerste_pagina = nullptr;
    QAction* vorige_pagina = nullptr;
    QAction* volgende_pagina = nullptr;
    QAction* laatste_pagina = nullptr;
    QMenu* Invoeren1 = nullptr;
    QMenu* Scherm1 = nullptr;
    // Ids already under the current work package.
    QStringList selectiebox;

    const std::vector<ResultRow>& rows() const { return rows_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void buildControls();
    void placeContactLists();
    void markEntered(int row);
    void renewItalics();
    void enterIntoProject(bool withAttachments);
    const ResultRow* rowData(int row) const;
    int selectedDataRow() const;
    QString hint(int col, int row) const;

    widgets::MainWindowServices& services_;
    const std::vector<SearchHit>& hits_;
    SearchCallers callers_;
    ResultPages pages_;
    std::vector<ResultRow> rows_;
    int page_ = 1;
    int pageCount_ = 1;
    bool activated_ = false;
};

} // namespace addressbook
