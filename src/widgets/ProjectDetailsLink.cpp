/*
 * Keeps one program-wide function in a local static, built on first use and empty until set.
 */
#include "widgets/ProjectDetailsLink.h"

namespace widgets {

namespace {
ProjectDetailsWindow& link() {
    static ProjectDetailsWindow open;
    return open;
}
} // namespace

void setProjectDetailsWindow(ProjectDetailsWindow open) {
    link() = std::move(open);
}

const ProjectDetailsWindow& projectDetailsWindow() {
    return link();
}

} // namespace widgets
