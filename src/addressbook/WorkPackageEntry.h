#pragma once

#include "platform/StringGrid.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

namespace project {
class ProjectGrids;
}

namespace addressbook {

// The contact an estimator chose for a request: a person of the
// subcontractor, or the company's own telephone and e-mail ("calculatie
// afdeling").
struct ChosenContact {
    QString name;
    QString telephone;
    QString email;
};

// What the entry needs of the subcontractor's record.
struct EntrySubcontractor {
    QString id;          // `subcontractor_id`
    QString name;        // `onderaannemer`, for the refusals
    QString displayText; // `onderaannemer` + " - " + `location_city`, as the grids show it
};

// Puts an address-book subcontractor into a work package of the open
// project, for the search sheet and the archive alike: in every tab grid a
// subcontractor row after the work package's group, then below it the
// e-mail row of the request, with or without the work package's
// attachments. Nothing is stored; saving the project is the main window's.
class WorkPackageEntry {
public:
    using Grid = platform::StringGrid;

    enum class Attachments { With, Without };

    enum class Result {
        Entered,
        // The current row of the current tab belongs to no work package.
        NoWorkPackage,
        // The work package already holds the subcontractor.
        AlreadySelected,
        // The project would pass the cells it may open with these rows.
        ProjectFull,
    };

    struct Outcome {
        Result result = Result::NoWorkPackage;
        // The refusal to show; empty when entered or when nothing is said.
        QString message;
        int subcontractorRow = -1;
        int emailRow = -1;
    };

    // The addressee text of column 3: name, telephone and e-mail, each
    // followed by "#".
    static QString contactText(const ChosenContact& contact);

    // The work-package row of a group: the first data row whose column 0 is
    // the group's number; -1 when none is.
    static int workPackageRowOfGroup(const Grid& grid, const QString& group);
    // The work package of the current row of the current tab grid; -1 when
    // there is no current tab or its current row is no data row of a group.
    static int currentWorkPackageRow(const project::ProjectGrids& grids);

    // The attachments of the work package over every tab grid, in the order
    // the grids were made: per grid, for each attachment column in use (up
    // to the first without a description) that the work package marks, the
    // grid number, "-", the attachment number and ","; a non-empty list gets
    // a leading ",". So ",1-10,2-11," is the form column 4 of an e-mail row
    // holds.
    static QString attachmentList(const project::ProjectGrids& grids, int workPackageRow);

    // The address-book ids already in the work package: the ids that the
    // address-book key in column 11 links its rows to (a portal subcontractor
    // taken into the address book counts as that subcontractor). A row
    // entered without attachments has no key and is not counted here.
    static QStringList presentIds(const Grid& grid, int workPackageRow);
    // Whether the work package holds a subcontractor row "e" + id.
    static bool isSelected(const Grid& grid, int workPackageRow, const QString& subcontractorId);

    // The record's name and display text; none when the id is unknown.
    // Throws platform::DatabaseError when the table cannot be read.
    static std::optional<EntrySubcontractor> readSubcontractor(platform::Database& db,
                                                               const QString& subcontractorId);

    // Enters the subcontractor into the work package at workPackageRow (a
    // row of every grid): the subcontractor row ("e" + id, the contact text,
    // six blanks and the display text; with attachments also the address-book
    // key, the work package's code and "e" + id) and its unsent e-mail row
    // ("abo" or "alo" + "e" + id; with attachments the attachment list;
    // fifteen blanks and the template name). A subcontractor the work package
    // already holds is refused with "<name> is al geselecteerd voor deze
    // activiteit" and nothing changes; so is one for whose rows the project
    // has no room left, with the growth refusal of the grids.
    static Outcome enter(project::ProjectGrids& grids, int workPackageRow,
                         const EntrySubcontractor& subcontractor, const ChosenContact& contact,
                         Attachments attachments, const QString& templateName);
};

} // namespace addressbook
