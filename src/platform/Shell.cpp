/*
 * Turns a path, a web address or a mail address into a URL and passes it to an opener function.
 * The open calls first run a static builder, which answers with an invalid QUrl for input it
 * refuses; the shared last step then returns false without reaching the opener.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <utility>

namespace platform {

Shell::Shell() : opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

Shell::Shell(Opener opener) : opener_(std::move(opener)) {}

bool Shell::openFile(const QString& path) const {
    return open(fileUrl(path));
}

bool Shell::openFolder(const QString& path) const {
    return open(folderUrl(path));
}

bool Shell::openWebAddress(const QString& address) const {
    return open(webUrl(address));
}

bool Shell::openMailAddress(const QString& address) const {
    return open(mailUrl(address));
}

QUrl Shell::fileUrl(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {};
    // The URL needs an absolute path, so a relative one is resolved against the current folder of
    // this process.
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

QUrl Shell::folderUrl(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return {};
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

QUrl Shell::webUrl(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url = QUrl::fromUserInput(trimmed);
    // fromUserInput also turns a file path into a file URL; only web pages
    // are meant here.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return {};
    return url;
}

QUrl Shell::mailUrl(const QString& address) {
    QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        trimmed = trimmed.mid(7);
    const qsizetype at = trimmed.indexOf(QLatin1Char('@'));
    // The '@' needs text on both sides: "a@b" passes (at 1, size 3), "@b" and "a@" do not.
    if (at <= 0 || at == trimmed.size() - 1 || trimmed.contains(QLatin1Char(' ')))
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(trimmed);
    return url.isValid() ? url : QUrl();
}

bool Shell::open(const QUrl& url) const {
    // Calling an empty std::function throws, so a missing opener counts as a refusal.
    if (!url.isValid() || !opener_)
        return false;
    return opener_(url);
}

} // namespace platform
