#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {
class StringGrid;
}

namespace widgets {

class MainWindowServices;

// The project a details window shows: a project of the database by its key,
// or, with archiveList, the row of the quote archive's project list whose
// column 0 is the key (columns 1 to 12 its fields, in the window's order).
struct ProjectDetails {
    QString projectKey;
    const platform::StringGrid* archiveList = nullptr;
};

// The project details window belongs to the tender administration, which the
// address book and the comparison cannot reach; the program hands it over at
// start-up. Until then the price list's "Project" stays disabled and the
// archive's project rows open nothing.
using ProjectDetailsWindow =
    std::function<void(MainWindowServices&, const ProjectDetails&, QWidget* parent)>;
void setProjectDetailsWindow(ProjectDetailsWindow open);
const ProjectDetailsWindow& projectDetailsWindow();

} // namespace widgets
