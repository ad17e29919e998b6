#include "project/ProjectFolder.h"

#include "core/Configuration.h"
#include "core/NameRules.h"

#include <QDir>

namespace project {

QString projectFolder(const core::Configuration& config, const QString& projectName) {
    if (projectName.isEmpty() || core::fileNameRefusal(projectName))
        return {};
    return QDir(config.subfolder(QStringLiteral("projecten"))).filePath(projectName);
}

QString makeProjectFolder(const core::Configuration& config, const QString& projectName) {
    const QString folder = projectFolder(config, projectName);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return folder;
}

} // namespace project
