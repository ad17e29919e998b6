#pragma once

#include <QString>
#include <QStringList>

namespace core {

// account.dat in the program folder: the company's login and the list of
// recently opened projects.
class AccountFile {
public:
    explicit AccountFile(QString path) : path_(std::move(path)) {}

    struct Login {
        QString email;
        QString password;
    };
    // Missing keys read as empty.
    Login login() const;
    void writeLogin(const Login& login);

    // The values of [projecten] in file order (the text after the first "="
    // of each line), blanks included.
    QStringList recentProjects() const;
    // Puts the saved project at the front of the list and keeps three.
    void rememberProject(const QString& projectName);
    // Takes every entry of that name off the list (a project deleted).
    void forgetProject(const QString& projectName);

    // The list as the recent-projects menu shows it: the first three entries
    // that are not blank.
    static QStringList menuEntries(const QStringList& recent);
    // The list after saving projectName: an exact match (the last, when there
    // are several) moves to the front; the result holds at most three names.
    static QStringList withProjectInFront(QStringList recent, const QString& projectName);

private:
    QString path_;
};

} // namespace core
