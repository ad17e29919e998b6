/*
 * Reads a record's status and expiry afresh, lets the status rule pick one of two modal windows,
 * and reports the status, whether a window was shown and whether it ended with ResultOk. The id
 * and Tag are set on the window before execModal runs it.
 */
#include "addressbook/SubcontractorWindows.h"

#include "addressbook/u_murvelin_registered_subcontractor.h"
#include "addressbook/u_murvelin_unregistered_subcontractor.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "widgets/MainWindowServices.h"

#include <QAction>

namespace addressbook {

RecordWindowOutcome openSubcontractorRecord(widgets::MainWindowServices& services,
                                            const QString& subcontractorId,
                                            const QString& displayName, bool hidePlainSave) {
    RecordWindowOutcome outcome;
    platform::Query query(services.database());
    query << QStringLiteral("select `status`,`registration_expires` from "
                            "`murvelin_onderaannemers` where `subcontractor_id`=") +
                 platform::Database::quote(subcontractorId);
    query.open();
    // For a missing record status keeps its default Unmanaged, so it means something only when
    // shown is true.
    if (query.isEmpty())
        return outcome;
    // No time is passed, so the expiry is compared with this computer's clock and not the
    // database's.
    outcome.status = subcontractorStatus(
        query.dateTimeField(QStringLiteral("registration_expires")),
        query.field(QStringLiteral("status")), services.session().login_contractor_id);
    const QString caption = QStringLiteral("bedrijfsgegevens van ") + displayName;
    if (outcome.status == SubcontractorStatus::Registered ||
        outcome.status == SubcontractorStatus::OtherCompany) {
        Tf_murvelin_registered_subcontractor window(services, services.dialogParent());
        // The Tag values differ per window: 1 is another company's record here, but the company's
        // own further down.
        window.Tag = outcome.status == SubcontractorStatus::Registered ? 0 : 1;
        window.subcontractor_id_keuze = subcontractorId;
        window.setWindowTitle(caption);
        outcome.shown = true;
        outcome.saved = platform::Dialogs::execModal(window) == platform::Dialogs::ResultOk;
        return outcome;
    }

    Tf_murvelin_unregistered_subcontractor window(services, services.dialogParent());
    window.Tag = outcome.status == SubcontractorStatus::Own ? 1 : 0;
    window.subcontractor_id_keuze = subcontractorId;
    window.setWindowTitle(caption);
    // The flag matters on this path only; the branch above returns without looking at it. The
    // button and Opslaan1 are switched off together, as either one left enabled would still offer
    // the save.
    if (hidePlainSave) {
        window.menubutton_opslaan->setVisible(false);
        window.menubutton_opslaan->setEnabled(false);
        window.Opslaan1->setVisible(false);
        window.Opslaan1->setEnabled(false);
    }
    outcome.shown = true;
    outcome.saved = platform::Dialogs::execModal(window) == platform::Dialogs::ResultOk;
    return outcome;
}

} // namespace addressbook
