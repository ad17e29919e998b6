#pragma once

#include <QString>
#include <optional>

namespace core {
class Configuration;
}

namespace project {

// The folder of a project: "projecten/<name>" in the program folder, with the
// project's name as it is stored (the folder its pointer file lives in). Every
// file the program writes for a project (exports, pricing sheets) goes
// through here, so that a name with characters a file name cannot carry
// still finds its folder. Made when it is missing; none, with the reason,
// when the name cannot be a folder name or the folder cannot be made.
struct ProjectFolderResult {
    QString path;
    QString error; // set when there is no folder
    bool ok() const { return error.isEmpty(); }
};
ProjectFolderResult projectFolder(const core::Configuration& config, const QString& projectName);

// The pointer file of a project, "projecten/<name>/<name>.dat" in the program
// folder; none for a name that would lead out of the projects folder.
QString pointerFilePath(const core::Configuration& config, const QString& projectName);

// A text made fit to be part of a file name: every \ / : * ? " < > | and #
// removed, then the spaces at both ends. Accents, dots and inner spaces stay.
QString cleanFileName(const QString& name);

} // namespace project
