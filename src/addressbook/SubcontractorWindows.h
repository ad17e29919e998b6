#pragma once

#include "addressbook/SubcontractorStatus.h"

#include <QString>

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

// What a caller got back from a subcontractor's record window.
struct RecordWindowOutcome {
    // Which window the record needed, by the status rule.
    SubcontractorStatus status = SubcontractorStatus::Unmanaged;
    // A window was shown (false: the record is missing).
    bool shown = false;
    // The window stored the record (modal result 1); the caller reads the
    // stored values back from the database.
    bool saved = false;
};

// Opens the record of subcontractor_id for the search sheet, the archive, the
// project grid and the comparison, captioned "bedrijfsgegevens van " +
// displayName: a record the company claimed or nobody manages opens in
// Tf_murvelin_unregistered_subcontractor, with Tag 1 for the company's own,
// 0 otherwise; a registered record or another company's opens read-only in
// Tf_murvelin_registered_subcontractor, with Tag 0 and 1. hidePlainSave hides the save without
// claim (the project grid, the archive and the comparison always do). Throws
// platform::DatabaseError when the record cannot be read.
RecordWindowOutcome openSubcontractorRecord(widgets::MainWindowServices& services,
                                            const QString& subcontractorId,
                                            const QString& displayName, bool hidePlainSave);

} // namespace addressbook
