#pragma once

#include "tender/result/CompetingContractors.h"
#include "widgets/MainWindowServices.h"

#include <QDialog>
#include <array>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QToolButton;

namespace platform {
class StringGrid;
}

namespace tender {

// "aannemers invoeren": enters one competing contractor's bid into the bid
// grid of the tender result, or changes one of its rows, and ranks the grid
// again. A contractor is typed in or picked from the address base.
class Tf_aannemers : public QDialog {
    Q_OBJECT
public:
    // `grid` is the tender result's bid grid; it must outlive the dialog.
    Tf_aannemers(widgets::MainWindowServices& main, platform::StringGrid& grid,
                 QWidget* parent = nullptr);

    // The row being changed, or -1 for a new entry.
    int aannemer_rij = -1;
    // Fills the fields from a row of the grid, for a change.
    void fillFromRow(int row);

    // Edit1 .. Edit6 as Edit(1) .. Edit(6).
    QLineEdit* Edit(int number) const { return edits_.at(static_cast<size_t>(number - 1)); }
    QLabel* Label(int number) const { return labels_.at(static_cast<size_t>(number - 1)); }
    QMenuBar* MainMenu1 = nullptr;
    QAction* Aannemerinvoeren1 = nullptr;
    QAction* Eigenbedrijfinvoeren1 = nullptr;
    QAction* Schermsluiten1 = nullptr;
    QAction* invoeren_menubutton = nullptr;
    QAction* eigen_bedrijf_menubutton = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;
    QToolButton* zoeken_button = nullptr;
    QToolButton* veld_leegmaken_button = nullptr;
    QListWidget* ListBox1 = nullptr;

    void FormActivate();
    void invoeren_menubuttonClick();
    void Eigenbedrijfinvoeren1Click();
    void Schermsluiten1Click();
    void zoeken_buttonClick();
    void veld_leegmaken_buttonClick();
    void ListBox1DblClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ContractorEntry entry() const;
    void showEntry(const ContractorEntry& entry);
    void setOwnCompanyLook(bool own);
    void reset(bool withBid);
    void clearHits();
    void focusField(int number);
    bool fieldKey(QLineEdit* field, int key);

    widgets::MainWindowServices& main_;
    platform::StringGrid& grid_;
    std::array<QLineEdit*, 6> edits_{};
    std::array<QLabel*, 5> labels_{};
    // The hits of the last search, in the pick list's order (`aannemersgrid`).
    std::vector<ContractorHit> hits_;
};

} // namespace tender
