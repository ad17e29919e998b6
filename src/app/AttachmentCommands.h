#pragma once

#include <memory>

namespace requests {
class PortalUploadCommand;
}

namespace app {

class MainMenu;
class Tf_s;

// The main window's commands of the document tabs and their attachments
// (menus Bijlagentabs and Bijlagen) and of the upload to the portal. The
// main window holds one.
class AttachmentCommands {
public:
    AttachmentCommands(MainMenu& menu, Tf_s& main);
    ~AttachmentCommands();

    // Bijlagen > Uploaden; the commands that need every file on the portal
    // first run it too. False when nothing was sent.
    bool Uploaden1Click();

private:
    Tf_s& main_;
    std::unique_ptr<requests::PortalUploadCommand> upload_;
};

} // namespace app
