#pragma once

namespace app {

class MainMenu;
class Tf_s;

// The main window's commands about the program itself rather than a
// project: the company account, the settings, the monitor choice, demo mode,
// help and the info screen.
class ProgramCommands {
public:
    // The commands live as long as the main window.
    ProgramCommands(MainMenu& menu, Tf_s& main);

    void Account2Click();
    void Instellingen1Click();
    void Monitorseletie1Click();
    void Emailaanvragenindemomode1Click();
    void Help2Click();
    void Info1Click();

private:
    MainMenu& menu_;
    Tf_s& main_;
};

} // namespace app
