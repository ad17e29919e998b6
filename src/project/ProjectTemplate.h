#pragma once

#include "project/ProjectStore.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace project {

class ProjectGrids;

// A project template (`projectonderleggers`) made into a new project's grids:
// its document tabs, its e-mail template and its work packages with the
// subcontractors to ask.
namespace project_template {

// A line of `tabs`: display text "~" sign "~" name; sign "1" for a tab sent
// as one file.
struct Tab {
    QString name;
    bool oneFile = false;
    friend bool operator==(const Tab&, const Tab&) = default;
};
// The lines of a stored text, whatever line ends it was stored with; empty
// lines left out.
QStringList templateLines(const QString& text);

std::vector<Tab> parseTabs(const QString& tabs);

// A line of `grid`: nine fields each ended by "~". A work package (field 3
// "akt", or a display text in field 0) with its code and description, the
// name of a tab all of whose attachments it marks and whether it marks those
// of every tab; or a subcontractor (field 3 "oa") with its id, name and place.
struct Line {
    bool workPackage = false;
    QString code;
    QString description;
    QString markTab;
    bool markAllTabs = false;
    QString subcontractorId;
    QString name;
    QString place;
    friend bool operator==(const Line&, const Line&) = default;
};
std::vector<Line> parseGrid(const QString& grid);

// What building the grids asks of its surroundings.
struct Services {
    // The file that holds every attachment of a tab sent as one file; none
    // when the user cancels the choice.
    std::function<std::optional<QString>(const QString& tabName)> chooseTabFile;
    // A subcontractor of the address book.
    std::function<TemplateSubcontractor(const QString& id)> subcontractor;
};

// The template's tabs that the grids do not have yet, each name once: the
// grids that building makes.
std::vector<Tab> newTabs(const project::ProjectGrids& grids, const StoredTemplate& stored);

// Why no project can be made from the template into these grids; empty when
// one can. A project has at most kMaxTabs tabs and kMaxProjectCells cells,
// counted with the grid size of the grids' screen: more would not open
// again.
QString refusal(const project::ProjectGrids& grids, const StoredTemplate& stored);

// Makes a grid for every tab of the template, all at once, and fills the
// rows from its lines: work packages written into the data rows in order,
// subcontractors under them in their work package's group, one spare row
// more per line. False, with nothing made, for a template that is refused;
// false when the user cancelled a tab's file: the grids made stay for the
// caller to drop.
bool build(project::ProjectGrids& grids, const StoredTemplate& stored, const Services& services);

} // namespace project_template

} // namespace project
