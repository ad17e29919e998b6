#pragma once

#include "comparison/estimate/EstimatePanel.h"
#include "platform/StringGrid.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
}

namespace comparison {

// The estimate panel of the comparison window (`begpanel`): opens the
// contractor's estimate file, searches it, and takes its lines and amounts
// into the sheet through EstimatePanel. The window tells it where the
// sheet's current line is and recomputes the sheet afterwards.
class EstimatePanelView : public QWidget {
    Q_OBJECT
public:
    struct SheetHooks {
        std::function<int()> currentRow;        // the sheet's current line
        std::function<void(int)> setCurrentRow; // moves the line and its editor
        std::function<void()> recompute;
        std::function<void()> hideEditor;
        std::function<void()> columnAdded; // an estimate column was made
    };

    EstimatePanelView(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                      SheetHooks hooks, QWidget* parent);

    platform::StringGrid estimate; // the data of StringGrid1
    EstimatePanel panel;

    QLabel* toppanel = nullptr;
    QLineEdit* begroting_veld = nullptr;
    QToolButton* begroting_openen_button = nullptr;
    QToolButton* refresh_button = nullptr;
    platform::StringGridView* StringGrid1 = nullptr;
    QAction* begrotingsregel_zoeken_menubutton = nullptr;
    QAction* begrotingsregel_opnieuw_zoeken_menubutton = nullptr;
    QAction* begrotingsregel_invoeren_menubutton = nullptr;
    QAction* begrotingsbedrag_invoeren_menubutton = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;

    // The kept search criteria: code, description, quantity, unit.
    std::array<QString, 4> zoek{};

    // Shows the panel, loading the estimate named in the field.
    void Begrotinginlezen1Click();
    void begroting_openen_buttonClick();
    void begroting_openen();
    void begrotingsregel_zoeken_menubuttonClick();
    void begrotingsregel_opnieuw_zoeken_menubuttonClick();
    void begrotingsregel_invoeren_menubuttonClick();
    void begrotingsbedrag_invoeren_menubuttonClick();
    void StringGrid1DblClickCell(int col, int row);
    // A right press: takes the block of lines.
    void takeBlock(int row);

    // What a drag of an estimate row carries: the row's number.
    inline static const char* const kRowMime = "application/x-vorplando-estimate-row";
    // An estimate row dropped on a sheet line: its amount in the estimate
    // column, after the checks and questions; the sheet is recomputed.
    void dropOnSheet(int estimateRow, int sheetRow);
    // A click on the sheet's floating editor: the estimate row of the same
    // line becomes current, or the user hears there is none.
    void showMatchingRow(int sheetRow);
    int begroting_regel = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setButtons(bool loaded);
    void showMessage(const QString& text);

    widgets::MainWindowServices& services_;
    ComparisonSheet& sheet_;
    SheetHooks hooks_;
    QPoint dragStart_;
    bool moving_ = false;
    // A left press on an estimate row, from which a drag may start.
    QPoint rowPress_{-1, -1};
    int pressedRow_ = -1;
};

} // namespace comparison
