#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A program folder of its own for one test (what VORPLANDO_HOME names when
// the program runs), with helpers to put files into it.
class ProgramFolder {
public:
    ProgramFolder();

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const;
    // Writes a file (its folders are made), bytes as given.
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;

    // account.dat with this login.
    void writeLogin(const QString& email, const QString& password) const;

    // An environment in which the program reaches this database and nothing
    // else of the test run's own environment leaks in.
    static QProcessEnvironment environment(const platform::DatabaseSettings& db);

private:
    QTemporaryDir dir_;
};

} // namespace testsupport
