/*
 * Connects four menu items to handlers that each build a window on the stack, run it modally and
 * destroy it on return. Two of them freeze the main window first and thaw it through a scope
 * guard; the year overview first asks the database whether the company has projects at all. The
 * windows get their services and their parent from the main window reference kept in main_.
 */
#include "app/TenderCommands.h"

#include "app/MainMenu.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "tender/planning/u_calcplanning.h"
#include "tender/questions/u_vragen.h"
#include "tender/result/u_aanbesteding.h"
#include "tender/year/u_jaaroverzicht.h"
#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace app {

TenderCommands::TenderCommands(MainMenu& menu, widgets::MainWindowServices& main, QObject* context)
    : main_(main) {
    // The lambdas hold this object's address, so it must not move or go away while the menu can
    // still fire them.
    menu.command(menu.Calculatieplanning1, context, [this] { Calculatieplanning1Click(); });
    menu.command(menu.Aanbestedingsuitslag1, context, [this] { Aanbestedingsuitslag1Click(); });
    menu.command(menu.Vragenlijst1, context, [this] { Vragenlijst1Click(); });
    menu.command(menu.Jaaroverzichten1, context, [this] { Jaaroverzichten1Click(); });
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
    // Declared before the window, so it runs after the window's destructor: locals are destroyed
    // in reverse order.
    const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
    tender::Tf_vragen questions(main_, main_.dialogParent());
    platform::Dialogs::execModal(questions);
}

void TenderCommands::Jaaroverzichten1Click() {
    // Only a company with projects has something to look back on.
    try {
        platform::Query query(main_.database());
        // The count gives a row even without a match, so a company without projects reads as 0 and
        // gets the message instead of the overview.
        query << QStringLiteral("select count(*) as n from `plivtor_projects` where "
                                "`contractor_keyno`=") +
                     platform::Database::quote(main_.session().login_contractor_keyno);
        query.open();
        if (query.field(QStringLiteral("n")).toInt() == 0) {
            main_.info(QStringLiteral("er zijn nog geen projecten aanwezig"));
            return;
        }
    } catch (const platform::DatabaseError& e) {
        main_.info(QString::fromUtf8(e.what()));
        return;
    }
    tender::Tf_jaaroverzicht f_jaaroverzicht(main_, main_.dialogParent());
    platform::Dialogs::execModal(f_jaaroverzicht);
}

} // namespace app
