#include "app/TenderCommands.h"

#include "app/MainMenu.h"
#include "platform/Dialogs.h"
#include "tender/planning/u_calcplanning.h"
#include "tender/questions/u_vragen.h"
#include "tender/result/u_aanbesteding.h"
#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace app {

TenderCommands::TenderCommands(MainMenu& menu, widgets::MainWindowServices& main, QObject* context)
    : main_(main) {
    menu.command(menu.Calculatieplanning1, context, [this] { Calculatieplanning1Click(); });
    menu.command(menu.Aanbestedingsuitslag1, context, [this] { Aanbestedingsuitslag1Click(); });
    menu.command(menu.Vragenlijst1, context, [this] { Vragenlijst1Click(); });
    // The other windows of the tender administration are not part of the program yet.
    menu.notYetBuilt({menu.Jaaroverzichten1});
}

void TenderCommands::Calculatieplanning1Click() {
    main_.bevriezen();
    // The grids paint again also when the chart ended with an error.
    const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
    tender::Tf_calcplanning chart(main_, main_.dialogParent());
    platform::Dialogs::execModal(chart);
}

void TenderCommands::Aanbestedingsuitslag1Click() {
    tender::Tf_aanbesteding f_aanbesteding(main_, main_.dialogParent());
    platform::Dialogs::execModal(f_aanbesteding);
}

void TenderCommands::Vragenlijst1Click() {
    main_.bevriezen();
    const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
    tender::Tf_vragen questions(main_, main_.dialogParent());
    platform::Dialogs::execModal(questions);
}

} // namespace app
