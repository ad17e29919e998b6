/*
 * Gives a test a temporary folder that stands in for the program's own, and does the file work in
 * it. Construction puts the area codes there first, through the same write that tests use later.
 * Setup and writing throw when they fail. The folder and its contents go when the object does.
 */
#include "ProgramFolder.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace testsupport {

ProgramFolder::ProgramFolder() {
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary program folder");
    // As an installation has it: the area codes beside the program.
    QFile areaCodes(sourcePath(QStringLiteral("src/addressbook/netnummers.dat")));
    if (!areaCodes.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the shipped netnummers.dat");
    write(QStringLiteral("netnummers.dat"), areaCodes.readAll());
}

QString ProgramFolder::file(const QString& relative) const {
    return QDir(dir_.path()).filePath(relative);
}

void ProgramFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// An empty result means an empty file or one that cannot be opened; exists() tells a missing file
// apart.
QByteArray ProgramFolder::read(const QString& relative) const {
    QFile in(file(relative));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

bool ProgramFolder::exists(const QString& relative) const {
    return QFileInfo::exists(file(relative));
}

void ProgramFolder::writeLogin(const QString& email, const QString& password) const {
    // Both values go in with one arg() call, so a "%2" inside the email stays as text and is not
    // replaced by the password.
    write(QStringLiteral("account.dat"),
          QStringLiteral("[server_data]\r\nemail=%1\r\nwachtwoord=%2\r\n")
              .arg(email, password)
              .toUtf8());
}

QProcessEnvironment ProgramFolder::environment(const platform::DatabaseSettings& db) {
    // Starts empty, not as a copy of the system's environment, so PATH and HOME are absent too
    // unless the caller adds them.
    QProcessEnvironment env;
    env.insert(QStringLiteral("VORPLANDO_DB_HOST"), db.host);
    env.insert(QStringLiteral("VORPLANDO_DB_PORT"), QString::number(db.port));
    env.insert(QStringLiteral("VORPLANDO_DB_NAME"), db.name);
    env.insert(QStringLiteral("VORPLANDO_DB_USER"), db.user);
    env.insert(QStringLiteral("VORPLANDO_DB_PASSWORD"), db.password);
    return env;
}

} // namespace testsupport
