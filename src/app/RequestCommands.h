#pragma once

namespace app {

class MainMenu;
class Tf_s;

// The main window's commands of the work packages, the requests and the portal: document tabs,
// attachments, work packages, subcontractor and e-mail rows, the templates, sending, downloads,
// quotes received and the portal. The main window holds one; the commands connect here as their
// windows are built, so that the main window does not grow with every window.
class RequestCommands {
public:
    RequestCommands(MainMenu& menu, Tf_s& main);

    // Onderaannemers via internet > "Project op website plaatsen/aanpassen".
    void Algemeen1Click();
    // Onderaannemers via internet > "Activiteiten op website plaatsen/aanpassen".
    void Aanvragen1Click();
    // Help > Demo mode > "Créeer online offerteaanvraag".
    void emp2Click();
    // Onderaannemers via internet > "Check downloads".
    void Checkdownloads1Click();
    // Brings the open project's portal downloads into the grids (also when a
    // project opens).
    void check_server_op_downloads();
    // Shows which work packages stand on the portal (also when a project
    // opens).
    void get_website_offerteaanvragen();

private:
    // Whether the current tab has work packages; says so when not.
    bool tabWithWorkPackages();

    Tf_s& main_;
};

} // namespace app
