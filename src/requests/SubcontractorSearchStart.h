#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Database;
}
namespace project {
class ProjectGrids;
}

namespace requests {

// What the address-book search is opened with (`Tf_s.oa_toevoegen`): its
// mode, whether its work-package navigation shows, and the work package the
// chosen subcontractors go under.
struct SubcontractorSearchRequest {
    int mode = 1;
    bool navigation = false;
    int workPackageRow = -1;
    QString workPackage; // description
    QString code;
};

// Opening the address-book search for the current work package: first a
// test of the connection to the shared database (the configured one), then
// the work package, then the search itself, which the address book provides
// through `open`.
class SubcontractorSearchStart {
public:
    using Open = std::function<void(const SubcontractorSearchRequest&)>;

    // The text shown when the database cannot be reached; empty when it can.
    static QString connectionRefusal(platform::Database& db);

    // Checks and, when they pass, calls `open`; gives the refusal shown, or
    // an empty text. `projectOpen` false (or mode 2) opens the search without
    // its navigation and without a work package.
    static QString oa_toevoegen(int mode, bool projectOpen, const project::ProjectGrids& grids,
                                platform::Database& db, const Open& open);
};

} // namespace requests
