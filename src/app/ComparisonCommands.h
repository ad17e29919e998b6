#pragma once

#include <QString>

namespace platform {
class StringGrid;
}
namespace requests {
class GridDoubleClick;
}
namespace widgets {
class MainWindowServices;
}

namespace app {

class MainMenu;

// The main window's commands of the quote comparison and assessment: the comparison sheet, the
// quote overview, the assessment of subcontractors and its rules, the price and norm files. The
// main window holds one; the commands connect here as their windows are built, so that the main
// window does not grow with every window.
class ComparisonCommands {
public:
    ComparisonCommands(MainMenu& menu, widgets::MainWindowServices& services);
    ~ComparisonCommands();
    ComparisonCommands(const ComparisonCommands&) = delete;
    ComparisonCommands& operator=(const ComparisonCommands&) = delete;

    // "Offertes beoordelen": the comparison sheet of the work package at the
    // current grid's cursor.
    void Offertesbeoordelen1Click();
    // A double-click on a subcontractor row's memo in the project grids
    // opens the quote's memo window for that row.
    void connectGrids(requests::GridDoubleClick& doubleClick);
    void openSubcontractorMemo(const platform::StringGrid& grid, int row);
    // "Prijzenbestand": the code picker, then the company's prices of the
    // picked code; a cancelled picker ends the command.
    void Prijzenbestand1Click();
    // The second half, after the picker gave "code - description": the
    // prices of that code, to look at and remove.
    void openPriceList(const QString& pickedText);
    // "Normenbestand": the labour norms, to look at only.
    void Normenbestand1Click();
    // "Totaaloverzicht project": the quote overview of the open project.
    void otaaloverzichtoffertes1Click();
    // "Onderaannemers beoordelen": the assessment of the project's
    // subcontractors.
    void Onderaannemersbeoordelen1Click();

private:
    widgets::MainWindowServices& services_;
};

} // namespace app
