/*
 * Sets up the application, builds the form from the configuration and runs the event loop.
 */
#include "app/Application.h"
#include "app/u_s.h"
#include "core/Configuration.h"

int main(int argc, char* argv[]) {
    app::Application application(argc, argv);
    app::useDutch(application);
    app::Application::setApplicationName(QStringLiteral("Vorplando"));
    app::Application::setOrganizationName(QStringLiteral("Vorplando"));
    app::Application::setApplicationVersion(QStringLiteral(VORPLANDO_VERSION));

    const core::Configuration config(core::Configuration::locateProgramFolder());
    app::Tf_s f_s(config);
    // Ended finishes the program here with exit code 0: no window, no event loop.
    if (f_s.FormCreate() == app::Tf_s::Start::Ended)
        return 0;
    f_s.show();
    return app::Application::exec();
}
