#pragma once

namespace app {

class MainMenu;

// The main window's commands of the work packages, the requests and the portal: document tabs,
// attachments, work packages, subcontractor and e-mail rows, the templates, sending, downloads,
// quotes received and the portal. The main window holds one; the commands connect here as their
// windows are built, so that the main window does not grow with every window.
class RequestCommands {
public:
    explicit RequestCommands(MainMenu& menu);
};

} // namespace app
