/*
 * Connects menu items to handlers that open a modal window, store a setting or call the help. The
 * handlers keep no state of their own: they ask the main window for session, configuration, images
 * and help at each click. Their results go to the dialogs, the settings file or the menu.
 */
#include "app/ProgramCommands.h"

#include "app/MainMenu.h"
#include "app/u_aboutbox.h"
#include "app/u_account.h"
#include "app/u_instellingen.h"
#include "app/u_monitor.h"
#include "app/u_s.h"
#include "core/Configuration.h"
#include "core/SettingsFile.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QMenu>

using platform::Dialogs;

namespace app {

// The lambdas hold this object while the connections last as long as the main window, so it must
// not be destroyed before the window.
ProgramCommands::ProgramCommands(MainMenu& m, Tf_s& main) : menu_(m), main_(main) {
    m.command(m.Account2, &main, [this] { Account2Click(); });
    m.command(m.Instellingen1, &main, [this] { Instellingen1Click(); });
    m.command(m.Monitorseletie1, &main, [this] { Monitorseletie1Click(); });
    m.command(m.Emailaanvragenindemomode1, &main, [this] { Emailaanvragenindemomode1Click(); });
    m.command(m.Help2, &main, [this] { Help2Click(); });
    m.command(m.Info1, &main, [this] { Info1Click(); });
}

void ProgramCommands::Account2Click() {
    Tf_account account(main_.session(), main_.database(), main_.configuration(), main_.Images(),
                       &main_);
    // Any other result leaves the Project menu in the state it had; nothing is disabled here.
    if (Dialogs::execModal(account) == Dialogs::ResultOk)
        menu_.Project1->menuAction()->setEnabled(true);
}

void ProgramCommands::Instellingen1Click() {
    Tf_instellingen settings(main_.configuration(), main_.Images(), &main_);
    Dialogs::execModal(settings);
}

void ProgramCommands::Monitorseletie1Click() {
    const QList<QRect> areas = main_.workAreas();
    // An empty list is treated like a single monitor: the message appears and no window opens.
    if (areas.size() <= 1) {
        main_.info(QStringLiteral("er is maar 1 monitor beschikbaar"));
        return;
    }
    Tf_monitor monitor(main_, areas, main_.configuration().settingsFile(), main_.Images(), &main_);
    Dialogs::execModal(monitor);
}

void ProgramCommands::Emailaanvragenindemomode1Click() {
    // Stores the check mark as it stands when the command runs.
    core::SettingsFile(main_.configuration().settingsFile())
        .setDemoMode(menu_.Emailaanvragenindemomode1->isChecked());
}

void ProgramCommands::Help2Click() {
    main_.help().showTopic(widgets::HelpService::kMainTopic);
}

void ProgramCommands::Info1Click() {
    Tf_aboutbox about(main_.configuration().portal().httpUrl, main_.shell(), &main_);
    Dialogs::execModal(about);
}

} // namespace app
