#pragma once

#include "addressbook/QuoteArchiveOverview.h"
#include "platform/StringGrid.h"

#include <QDialog>
#include <QString>
#include <array>
#include <vector>

class QAction;
class QComboBox;
class QListWidget;
class QPushButton;

namespace platform {
class StringGridView;
}

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

// The archive of past quotes ("archief van beoordeelde offertes in het
// verleden"): for a work package of the open project, the quotes that
// subcontractors gave for the same activity in the company's earlier
// projects, grouped by project. From it the estimator opens a subcontractor's
// memo, statistics and record, chooses its contact and enters it into the
// work package with or without the package's attachments.
//
// The main window's project grids are frozen while the window is open.
// Every rebuild reads the archive again; rows added to the project stay, and
// saving the project is the main window's. "sluit scherm" gives 2.
class Tf_archief : public QDialog {
    Q_OBJECT
public:
    // datagrid's columns.
    enum Col {
        ColIcon = 0,
        ColStatus = 1,
        ColTrusted = 2,
        ColRating = 3,
        ColMemo = 4,
        ColStatistics = 5,
        ColBedrag = 6,
        ColVolgno = 12,
        ColName = 13,
        ColPhone = 14,
        ColEmail = 15,
        ColWith = 16,
        ColWithout = 17,
        ColContact = 18,
        ColContactPhone = 19,
        ColContactEmail = 20,
        ColId = 21,
        ColProjectKey = 22,
        ColMemoText = 23,
        ColPresent = 24,
        ColChoiceList = 25,
        ColFiltered = 26,
        ColCollapsed = 27,
        ColOpen = 28,
        ColCount = 29
    };
    static constexpr int HeaderRows = 2;

    explicit Tf_archief(widgets::MainWindowServices& services, QWidget* parent = nullptr);
    ~Tf_archief() override;

    platform::StringGrid datagrid;
    platform::StringGridView* datagridView = nullptr;
    QComboBox* ComboBox1 = nullptr;  // the work packages
    QComboBox* ComboBox21 = nullptr; // templates with the attachment list
    QComboBox* ComboBox22 = nullptr; // templates without
    QListWidget* opdrachtgeverbox = nullptr;
    QListWidget* architectbox = nullptr;
    QListWidget* constructeurbox = nullptr;
    QListWidget* bouwtypebox = nullptr;
    QListWidget* aanbestedingstypebox = nullptr;
    QPushButton* eerste_button = nullptr;
    QPushButton* vorige_button = nullptr;
    QPushButton* volgende_button = nullptr;
    QPushButton* laatste_button = nullptr;
    QAction* menubutton_zoeken = nullptr;
    QAction* menubutton_klappen = nullptr;
    QAction* menubutton_sluiten = nullptr;

    const QuoteArchiveOverview& overview() const { return overview_; }
    // The contact list laid over column 18 of a grid row; null when none.
    QComboBox* contactList(int gridRow) const;

    // Fills the work-package list and the template lists, and builds the
    // overview of the current work package.
    void FormActivate();
    // Reads everything again for the work package chosen in ComboBox1.
    void nieuw();
    // "nieuwe zoekaktie": the filters applied.
    void nieuwe_zoekaktieClick();
    // "in- en uitklappen overzicht".
    void in_uitklappenClick();
    void eerste_aktiviteitClick();
    void vorige_aktiviteitClick();
    void volgende_aktiviteitClick();
    void laatste_aktiviteitClick();
    void datagridDblClick(int col, int row);
    // Enters the subcontractor of the current row into the work package.
    void toevoegen(bool withAttachments);
    // A contact chosen in the list of a grid row.
    void contactChosen(int gridRow, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The rows anew, in one change of the grid.
    void buildGrid();
    void fillRows();
    // Which rows show and which quotes are in the project, after a click
    // that opens, closes or marks.
    void showRowStates();
    void applyRowStates();
    void writeContact(int gridRow);
    void placeContactLists();
    void fillFilterLists();
    void markPresence();
    void openRecord(int row);
    // The project of a header row in the tender administration's window.
    void showProjectDetails(const QString& key);
    void showMessage(bool withAttachments, const QString& text);
    int workPackageRow() const;
    void chooseWorkPackage(int index);

    widgets::MainWindowServices& services_;
    QuoteArchiveOverview overview_;
    std::vector<ArchiveWorkPackage> workPackages_;
    std::vector<QComboBox*> contactLists_;
    std::array<QListWidget*, QuoteArchiveOverview::FilterCount> filterBoxes_{};
    bool activated_ = false;
    bool frozen_ = false;
};

} // namespace addressbook
