#pragma once

class QObject;

namespace widgets {
class MainWindowServices;
}

namespace app {

class MainMenu;

// The main window's commands of the tender administration and planning: the question list, the
// tender result, the year overview and the calculation planning. The main window holds one; the
// commands connect here as their windows are built, so that the main window does not grow with
// every window.
class TenderCommands {
public:
    // The commands live as long as context (the main window).
    TenderCommands(MainMenu& menu, widgets::MainWindowServices& main, QObject* context);

    // "Calculatieplanning": the planning chart, with the project grids' painting held meanwhile.
    void Calculatieplanning1Click();
    // "Aanbestedingsuitslag": the tender result of the open project.
    void Aanbestedingsuitslag1Click();
    // "Vragenverzamelaar": the question list of the open project, with the grids' painting held.
    void Vragenlijst1Click();
    // "Jaaroverzichten": the year overview, when the company has projects.
    void Jaaroverzichten1Click();

private:
    widgets::MainWindowServices& main_;
};

} // namespace app
