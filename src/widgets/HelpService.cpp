/*
 * Looks up a topic's page on disk at each call and hands it to the shell.
 */
#include "widgets/HelpService.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace widgets {

HelpService::HelpService(QString helpFolder, platform::Shell shell)
    : folder_(std::move(helpFolder)), shell_(std::move(shell)) {}

QString HelpService::noHelpMessage() {
    return QStringLiteral("Er is geen help geïnstalleerd");
}

QString HelpService::pageFor(int topic) const {
    const QDir dir(folder_);
    // Order matters: topic 100 tries 100.html, then index.html.
    for (const QString& name : {QStringLiteral("%1.html").arg(topic), QStringLiteral("index.html")})
        if (QFileInfo(dir.filePath(name)).isFile())
            return dir.filePath(name);
    return {};
}

void HelpService::showTopic(int topic) const {
    const QString page = pageFor(topic);
    // An empty page never reaches the shell; one that fails to open gives the same message.
    if (page.isEmpty() || !shell_.openFile(page))
        platform::Dialogs::info(noHelpMessage());
}

} // namespace widgets
