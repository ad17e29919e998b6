#include "app/AttachmentCommands.h"

#include "app/MainMenu.h"
#include "app/u_s.h"
#include "requests/UploadPanel.h"

namespace app {

AttachmentCommands::AttachmentCommands(MainMenu& menu, Tf_s& main)
    : main_(main), upload_(std::make_unique<requests::PortalUploadCommand>(
                       main, main.tabgrids, [&main] { return main.IsConnectedToInternet(); })) {
    menu.command(menu.Uploaden1, &main, [this] { Uploaden1Click(); });
}

AttachmentCommands::~AttachmentCommands() = default;

bool AttachmentCommands::Uploaden1Click() {
    return upload_->Uploaden1Click();
}

} // namespace app
