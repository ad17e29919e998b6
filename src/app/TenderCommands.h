#pragma once

namespace app {

class MainMenu;

// The main window's commands of the tender administration and planning: the question list, the
// tender result, the year overview and the calculation planning. The main window holds one; the
// commands connect here as their windows are built, so that the main window does not grow with
// every window.
class TenderCommands {
public:
    explicit TenderCommands(MainMenu& menu);
};

} // namespace app
