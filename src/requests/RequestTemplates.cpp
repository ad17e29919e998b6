/*
 * Finds, reads and writes the e-mail template files in one folder, converting between the stored
 * short form and the editor's rich text. Reading and writing both go through resolve, which turns
 * a file name into a path or an empty string, so a name that differs only in case reaches the same
 * file. File failures are thrown as TemplateError with a Dutch text, while textRefusal returns its
 * objection and touches no file.
 */
#include "requests/RequestTemplates.h"

#include "core/NameRules.h"
#include "core/RichTextCodec.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace requests {

QString RequestTemplates::resolve(const QString& fileName) const {
    if (fileName.trimmed().isEmpty() || core::fileNameRefusal(fileName))
        return {};
    const QDir dir(folder_);
    const QString exact = dir.filePath(fileName);
    if (QFileInfo(exact).isFile())
        return exact;
    // The exact name has priority. This scan matters on file systems that tell case apart, where
    // "dak.txt" has to find "Dak.TXT".
    const QStringList names = dir.entryList(QDir::Files);
    for (const QString& name : names)
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

QString RequestTemplates::readRaw(const QString& fileName) const {
    const QString path = resolve(fileName);
    if (path.isEmpty())
        throw TemplateError(QStringLiteral("het bestand %1 bestaat niet (langer)")
                                .arg(QDir(folder_).filePath(fileName)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("het bestand %1 kan niet gelezen worden: %2")
                                .arg(path, file.errorString()));
    return platform::decodeTextFile(file.readAll());
}

QString RequestTemplates::read(const QString& fileName) const {
    return core::regel_naar_rtf(readRaw(fileName));
}

QString RequestTemplates::write(const QString& name, const QString& editorRtf) const {
    // The name is checked before ".txt" is added: a blank name would become ".txt", which is no
    // longer empty and would pass the emptiness check in writeFile.
    if (const auto refusal = core::fileNameRefusal(name); refusal || name.trimmed().isEmpty())
        throw TemplateError(refusal.value_or(QStringLiteral("U heeft geen naam opgegeven")));
    const QString fileName = name + QStringLiteral(".txt");
    writeFile(fileName, editorRtf);
    return fileName;
}

void RequestTemplates::writeFile(const QString& fileName, const QString& editorRtf) const {
    if (const auto refusal = core::fileNameRefusal(fileName); refusal || fileName.isEmpty())
        throw TemplateError(refusal.value_or(QStringLiteral("U heeft geen naam opgegeven")));
    if (!QDir().mkpath(folder_))
        throw TemplateError(QStringLiteral("de map %1 kan niet gemaakt worden").arg(folder_));
    // An existing file keeps its own spelling, so saving "dak.txt" over "Dak.txt" does not create
    // a second file that differs only in case.
    QString path = resolve(fileName);
    if (path.isEmpty())
        path = QDir(folder_).filePath(fileName);
    QSaveFile file(path);
    const QByteArray data = core::rtf_naar_regel(editorRtf).toUtf8();
    // QSaveFile replaces the target only in commit, so a failed open, a short write or a failed
    // commit leaves the old template as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw TemplateError(QStringLiteral("het bestand %1 kan niet geschreven worden: %2")
                                .arg(path, file.errorString()));
}

QString RequestTemplates::textRefusal(const QString& plainText, bool rowHasAttachments) {
    if (plainText.trimmed().isEmpty())
        return QStringLiteral("U heeft nog geen tekst ingevoerd");
    const bool holds = holdsAttachments(plainText);
    if (rowHasAttachments && !holds)
        return QStringLiteral("in de e-mail moeten bijlagen opgenomen worden\n\rde tekst dient "
                              "daarom de bladwijzer \"[bijlagen]\" te bevatten");
    if (!rowHasAttachments && holds)
        return QStringLiteral("in de e-mail moeten geen bijlagen opgenomen worden\n\rin de tekst "
                              "dient daarom de bladwijzer \"[bijlagen]\" niet voor te komen");
    return {};
}

} // namespace requests
