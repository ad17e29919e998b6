#pragma once

#include "platform/StringGrid.h"
#include "project/ProjectStore.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace project {

class ProjectGrids;

// The fields of a line of a template's `grid`, which are also the columns of
// the template window's grid.
namespace template_field {
constexpr int Text = 0;        // work package: code " - " description and marks
constexpr int Name = 1;        // subcontractor: name
constexpr int Place = 2;       // subcontractor: place
constexpr int Kind = 3;        // "akt" or "oa"
constexpr int Id = 4;          // subcontractor: `subcontractor_id`
constexpr int Code = 5;        // the work package's code
constexpr int Description = 6; // the work package's description
constexpr int MarkTab = 7;     // work package: the tab all of whose attachments it marks
constexpr int MarkAll = 8;     // work package: "t" when it marks those of every tab
constexpr int Count = 9;
} // namespace template_field

// The refusal of a text that would stand between the "~" of a stored line
// ("~" separates the fields, "|" is kept out as it is of every tab name);
// empty when the text may be stored.
QString templateCharacterRefusal(const QString& text);

// A project template as the template window edits it: its name, its e-mail
// template, its document tabs and its work packages with the subcontractors
// to ask, in a grid of the nine fields of the stored lines (row 0 the
// header, the lines from row 1; an empty template keeps row 1 empty and
// hidden). It reads and writes the stored texts exactly as a new project
// from a template reads them.
class TemplateDraft {
public:
    struct Tab {
        QString display; // name and send method, as listed
        QString sign;    // "0" each attachment apart, "1" the tab as one file
        QString name;
        friend bool operator==(const Tab&, const Tab&) = default;
    };
    struct Subcontractor {
        QString id;
        QString name;
        QString place;
        friend bool operator==(const Subcontractor&, const Subcontractor&) = default;
    };
    struct WorkPackage {
        QString code;
        QString description;
        QString markTab; // empty: no tab marked whole
        bool markAll = false;
        std::vector<Subcontractor> subcontractors;
        friend bool operator==(const WorkPackage&, const WorkPackage&) = default;
    };

    TemplateDraft();

    QString name;
    // The e-mail template with attachments; empty when none is chosen.
    QString email;
    std::vector<Tab> tabs;
    platform::StringGrid grid;
    // The name the template was loaded under; empty for a new one.
    QString loadedName;

    // "Scherm leegmaken": nothing of a template, no loaded name.
    void clear();

    // --- the stored texts ---------------------------------------------------------
    // Clears and fills the draft from a stored template.
    void load(const QString& templateName, const StoredTemplate& stored);
    // `tabs`, `email` and `grid` as they are stored: every line ended by
    // CR LF, every field of a grid line by "~".
    StoredTemplate stored() const;
    static QString tabDisplay(const QString& tabName, bool oneFile);
    // Field 0 of a work package: code, " - ", description and its marks.
    static QString workPackageText(const WorkPackage& workPackage);

    // --- tabs -------------------------------------------------------------------------
    QStringList tabNames() const;
    // Why no tab can be added (the template has the most a project may
    // have); empty when one can.
    QString moreTabsRefusal() const;
    // Why a tab of this name cannot be added; empty when it can.
    QString addTabRefusal(const QString& tabName) const;
    void addTab(const QString& tabName, bool oneFile);
    // Whether a work package marks the tab's attachments as a whole.
    bool tabInUse(int index) const;
    // Removes the tab and every work package's reference to it.
    void removeTab(int index);

    // --- work packages and subcontractors ----------------------------------------
    // The number of lines (0 for an empty template).
    int lineCount() const;
    // Whether the template has a work package (row 1 is one).
    bool hasWorkPackages() const;
    bool isWorkPackage(int row) const;
    // The work package at or above the row; -1 when there is none.
    int workPackageRowAtOrAbove(int row) const;
    // The row after the work package's last subcontractor.
    int blockEnd(int workPackageRow) const;
    WorkPackage workPackageAt(int workPackageRow) const;
    // Why the work package cannot be entered; `ownRow` is the row of the
    // package being changed (-1 for a new one), which may keep its own code
    // and description.
    QString workPackageRefusal(const WorkPackage& workPackage, int ownRow) const;
    // Appends the work package and its subcontractors; gives its row.
    int append(const WorkPackage& workPackage);
    // Puts the work package with its subcontractors in the place of the
    // package at `workPackageRow` and its subcontractors; gives its row.
    int replace(int workPackageRow, const WorkPackage& workPackage);
    // A subcontractor row goes alone, a work package with its
    // subcontractors; the last line is emptied and hidden instead.
    void removeRow(int row);
    // Orders the work packages by code, each with its subcontractors in
    // their order; refused (the text) when a line has no code.
    QString sort();

    // Why the template cannot be saved, the checks in their order; empty
    // when it can. `nameTaken` says whether another template of the company
    // has the name.
    QString saveRefusal(const std::function<bool(const QString&)>& nameTaken) const;

    // --- the open project as the basis --------------------------------------------
    // Takes the open project's tabs, work packages and address-book
    // subcontractors (their place from `place`, by id). Refused, and the
    // draft left as it was, when a tab name or description cannot be stored.
    QString takeProject(const ProjectGrids& grids,
                        const std::function<QString(const QString& id)>& place);

private:
    using Lines = std::vector<QStringList>;
    void setLines(const Lines& lines);
    Lines lines() const;
    static Lines workPackageLines(const WorkPackage& workPackage);
};

} // namespace project
