#pragma once

#include "platform/StringGrid.h"

#include <QString>
#include <QStringList>

namespace platform {
class Database;
}
namespace project {
class AttachmentMarking;
class ProjectGrids;
} // namespace project

namespace requests {

// The commands of the menu Activiteiten on the work-package rows: add and
// change (with the work-package screen), delete a work package with its
// group, sort by code, and the "all attachments" toggles. Each changes every
// grid alike; each refusal is a text for the user, an empty text when the
// command may go on.
class WorkPackageRules {
public:
    using Grid = platform::StringGrid;

    // What the work-package screen enters.
    struct Entry {
        QString code;
        QString description;
        bool wholeTab = false; // "hele tab markering" on the tab named `tab`
        QString tab;
        bool allTabs = false; // "alle tabs markering"
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    WorkPackageRules(project::ProjectGrids& grids, project::AttachmentMarking& marking)
        : grids_(grids), marking_(marking) {}

    // Why an entry cannot be entered; `ownRow` is the row being changed (-1
    // when adding), whose own code and description do not count as taken.
    QString entryRefusal(const Entry& entry, int ownRow) const;
    // The screen's fields for a work-package row, as change mode shows them.
    Entry entryOf(int row) const;

    QString addRefusal() const;
    // Writes a new work package into the first free row and marks its
    // attachments; gives its row.
    int add(const Entry& entry);

    QString changeRefusal() const;
    // Column 4 of the row emptied in every grid, then the entry written and
    // its marks added (marks already there stay).
    void change(int row, const Entry& entry);

    QString deleteRefusal() const;
    // Deletes the current row's work package with its group: its portal
    // quotations (of this project), its rows (the same number of spare rows
    // appended) and its comparison row in `mirror`.
    void remove(int row, platform::Database& db, const QString& projectKey, Grid& mirror);

    // Sorts the groups by work-package code, in every grid.
    QString sort();

    // "Alle bijlagen op geselecteerde tab (Aan/Uit)" on the current row.
    QString Allebijlagenoptab1Click();
    // "Alle bijlagen op alle tabs (Aan/Uit)" on the current row.
    QString Alle_bijlagen_op_alle_tabs1Click();
    // "Alle activiteiten op tab markeren (Aan/Uit)" on the current column.
    QString Alleactiviteitenoptab1Click();

    // The picture of an attachment marked on every work package.
    static constexpr int AllMarkedImage = 34;

private:
    void markNew(int row, const Entry& entry);
    void markColumns(Grid& grid, int row, bool skipAllMarked);
    QString toggleRefusal() const;

    project::ProjectGrids& grids_;
    project::AttachmentMarking& marking_;
};

} // namespace requests
