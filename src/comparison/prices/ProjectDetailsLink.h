#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

// The project details window belongs to the tender administration, which
// the comparison cannot reach; the program hands it over at start-up. Until
// then the price list's "Project" stays disabled.
using ProjectDetailsWindow =
    std::function<void(widgets::MainWindowServices&, const QString& projectKey, QWidget* parent)>;
void setProjectDetailsWindow(ProjectDetailsWindow open);
const ProjectDetailsWindow& projectDetailsWindow();

} // namespace comparison
