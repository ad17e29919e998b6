#pragma once

#include <QString>

namespace core {
class Configuration;
}

namespace project {

// The folder of a project under "projecten", named after the project as
// stored, where its pointer file lives and exports go. Empty when the name
// could lead out of "projecten".
QString projectFolder(const core::Configuration& config, const QString& projectName);
// The same, made when it is missing; empty when it cannot be made.
QString makeProjectFolder(const core::Configuration& config, const QString& projectName);

} // namespace project
