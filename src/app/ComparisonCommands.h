#pragma once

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

    // "Offertes beoordelen": the comparison sheet of the work package at the
    // current grid's cursor.
    void Offertesbeoordelen1Click();
    // "Totaaloverzicht project": the quote overview of the open project.
    void otaaloverzichtoffertes1Click();
    // "Onderaannemers beoordelen": the assessment of the project's
    // subcontractors.
    void Onderaannemersbeoordelen1Click();

private:
    widgets::MainWindowServices& services_;
};

} // namespace app
