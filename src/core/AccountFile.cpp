/*
 * Keeps a login and a short list of recent projects in an ini file. Nothing is cached: reads and
 * writes open the file by its path, so a read sees what the previous write left. Changing the
 * recent list means reading it whole, altering it in memory and replacing its section.
 */
#include "core/AccountFile.h"

#include "platform/IniFile.h"

namespace core {

namespace {
// It holds passwords: only its owner may read it.
constexpr auto kAccess = platform::IniFile::Access::OwnerOnly;
const QString kLoginSection = QStringLiteral("server_data");
const QString kRecentSection = QStringLiteral("projecten");
constexpr int kRecentCount = 3;
} // namespace

AccountFile::Login AccountFile::login() const {
    const platform::IniFile ini(path_, kAccess);
    return {
        platform::IniFile::unquoted(ini.readString(kLoginSection, QStringLiteral("email"))),
        platform::IniFile::unquoted(ini.readString(kLoginSection, QStringLiteral("wachtwoord")))};
}

void AccountFile::writeLogin(const Login& login) {
    platform::IniFile ini(path_, kAccess);
    ini.writeStrings(kLoginSection,
                     {{QStringLiteral("email"), platform::IniFile::quoted(login.email)},
                      {QStringLiteral("wachtwoord"), platform::IniFile::quoted(login.password)}});
}

QStringList AccountFile::recentProjects() const {
    QStringList names;
    const platform::IniFile ini(path_, kAccess);
    // "0=Kerk" gives "Kerk". A line without "=" gives index -1, so mid starts at 0 and keeps the
    // whole line.
    for (const QString& line : ini.readSectionValues(kRecentSection))
        names << line.mid(line.indexOf(QLatin1Char('=')) + 1);
    return names;
}

QStringList AccountFile::menuEntries(const QStringList& recent) {
    QStringList entries;
    // Blanks count towards the three: of "A", "", "B", "C" the menu shows A and B, not C.
    for (qsizetype i = 0; i < recent.size() && i < kRecentCount; ++i)
        if (!recent[i].trimmed().isEmpty())
            entries << recent[i];
    return entries;
}

QStringList AccountFile::withProjectInFront(QStringList recent, const QString& projectName) {
    // With A, B, C stored, saving C gives C, A, B; saving D gives D, A, B.
    const qsizetype existing = recent.lastIndexOf(projectName);
    if (existing >= 0)
        recent.removeAt(existing);
    recent.prepend(projectName);
    return recent.mid(0, kRecentCount);
}

namespace {

void writeRecent(const QString& path, const QStringList& list) {
    QList<QPair<QString, QString>> values;
    for (qsizetype i = 0; i < list.size() && i < kRecentCount; ++i)
        values.append({QString::number(i), list[i]});
    platform::IniFile(path, kAccess).replaceSection(kRecentSection, values);
}

} // namespace

void AccountFile::rememberProject(const QString& projectName) {
    writeRecent(path_, withProjectInFront(recentProjects(), projectName));
}

void AccountFile::forgetProject(const QString& projectName) {
    QStringList list = recentProjects();
    // The file is left untouched when the name was not on the list.
    if (list.removeAll(projectName) > 0)
        writeRecent(path_, list);
}

} // namespace core
