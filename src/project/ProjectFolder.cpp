/*
 * Derives a project's folder and pointer file path from its name, and strips texts for use in file
 * names. Names that core::fileNameRefusal refuses give no path; pointerFilePath only builds its
 * path, while projectFolder also makes the folder.
 */
#include "project/ProjectFolder.h"

#include "core/Configuration.h"
#include "core/NameRules.h"

#include <QDir>

namespace project {

ProjectFolderResult projectFolder(const core::Configuration& config, const QString& projectName) {
    if (projectName.trimmed().isEmpty())
        return {{}, QStringLiteral("er is geen project geopend")};
    if (const auto refusal = core::fileNameRefusal(projectName))
        return {{}, *refusal};
    const QString path = QDir(config.subfolder(QStringLiteral("projecten"))).filePath(projectName);
    // mkpath also succeeds when the folder already exists, so repeated calls are fine.
    if (!QDir().mkpath(path))
        return {{}, QStringLiteral("de map %1 kan niet aangemaakt worden").arg(path)};
    return {path, {}};
}

QString cleanFileName(const QString& name) {
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name)
        if (!QStringView(u"\\/:*?\"<>|#").contains(c))
            clean += c;
    return clean.trimmed();
}

QString pointerFilePath(const core::Configuration& config, const QString& projectName) {
    if (core::fileNameRefusal(projectName))
        return {};
    return QDir(config.subfolder(QStringLiteral("projecten")))
        .filePath(projectName + QLatin1Char('/') + projectName + QStringLiteral(".dat"));
}

} // namespace project
