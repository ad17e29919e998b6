#pragma once

#include <memory>

namespace platform {
class StringGrid;
}
namespace requests {
class DocumentTabs;
class GridDoubleClick;
class Revisions;
class PortalUploadCommand;
} // namespace requests

namespace app {

class MainMenu;
class Tf_s;

// The main window's commands of the document tabs and their attachments
// (menus Bijlagentabs and Bijlagen), the grid's double-clicks on the
// attachment headers, and the upload to the portal. The main window holds
// one.
class AttachmentCommands {
public:
    AttachmentCommands(MainMenu& menu, Tf_s& main);
    ~AttachmentCommands();

    // The grid's double-click on the attachment headers; given when the grid
    // display is made.
    void connectGrids(requests::GridDoubleClick& doubleClick);

    void tabtoevoegen1Click();
    void tabwijzigen1Click();
    void tabverwijderen1Click();
    // Tag 0: add attachments; 1: change the current column's.
    void bijlageTonen(int tag);
    void bijlagen_nieuwClick();
    void bijlagen_wijzigenClick();
    void bijlagen_verwijderenClick();
    void Vervallen1Click();
    void Reviesieinvoeren1Click();
    void Autokoppenaanmaken1Click();
    // Bijlagen > Uploaden; the commands that need every file on the portal
    // first run it too. False when nothing was sent.
    bool Uploaden1Click();

    // After attachments or their marks changed: the portal copies of the
    // changed work packages are withdrawn and the project saved.
    void controleer_staat_webaanvragen(platform::StringGrid& grid);

private:
    Tf_s& main_;
    std::unique_ptr<requests::DocumentTabs> tabs_;
    std::unique_ptr<requests::Revisions> revisions_;
    std::unique_ptr<requests::PortalUploadCommand> upload_;
};

} // namespace app
