/*
 * Checks how a list of recent projects is reordered and how a login and that list survive on disk.
 * The list rules run on plain string lists through static functions. The other tests give each
 * AccountFile a path in their own temporary directory, so they share no state. There, values are
 * written through the class and then checked by reading them back, by comparing raw bytes or by
 * looking at the mode bits.
 */
#include "core/AccountFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using core::AccountFile;

namespace {

QStringList list(std::initializer_list<const char*> names) {
    QStringList l;
    for (const char* n : names)
        l << QString::fromUtf8(n);
    return l;
}

TEST(AccountFile, TheSavedProjectMovesToTheFrontAndThreeAreKept) {
    // Saving D on B, A, C gives D, B, A: the new name goes in front and C drops off the end. With
    // X, A, Y, A, taking out the first A instead would give A, X, Y.
    struct Case {
        QStringList before;
        const char* saved;
        QStringList after;
    } cases[] = {
        {list({"A", "B", "C"}), "B", list({"B", "A", "C"})},
        {list({"B", "A", "C"}), "D", list({"D", "B", "A"})},
        {list({}), "A", list({"A"})},
        {list({"A"}), "A", list({"A"})},
        {list({"a", "B"}), "A", list({"A", "a", "B"})},           // case counts
        {list({"X", "A", "Y", "A"}), "A", list({"A", "X", "A"})}, // the last duplicate goes
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountFile::withProjectInFront(c.before, QString::fromUtf8(c.saved)), c.after)
            << c.before.join(QLatin1Char(',')).toStdString() << " + " << c.saved;
}

TEST(AccountFile, TheMenuShowsTheFirstThreeThatAreNotBlank) {
    // The cut to three comes before blanks are dropped, so D does not move up to fill the gap.
    EXPECT_EQ(AccountFile::menuEntries(list({"A", " ", "C", "D"})), list({"A", "C"}));
    EXPECT_EQ(AccountFile::menuEntries(list({"A", "B", "C", "D"})), list({"A", "B", "C"}));
}

TEST(AccountFile, LoginAndRecentListInTheFile) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("account.dat"));
    AccountFile file(path);
    // Nothing has been written yet: a file that does not exist reads as an empty login and an
    // empty list.
    EXPECT_EQ(file.login().email, QString());
    EXPECT_TRUE(file.recentProjects().isEmpty());

    file.writeLogin({QStringLiteral("jan@bouw.nl"), QStringLiteral(" geheim ")});
    // The list grows as A, then B A, then C B A. The second B moves up to give B C A, and D pushes
    // A out, leaving D B C.
    for (const char* name : {"A", "B", "C", "B", "D"})
        file.rememberProject(QString::fromUtf8(name));

    const AccountFile again(path);
    EXPECT_EQ(again.login().email, QStringLiteral("jan@bouw.nl"));
    // The blanks around a password survive: the login must match what the
    // account window stored in the database.
    EXPECT_EQ(again.login().password, QStringLiteral(" geheim "));
    EXPECT_EQ(again.recentProjects(), list({"D", "B", "C"}));
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The exact bytes fix the CRLF line ends, the section order and the numbering from 0. Only the
    // value with outer blanks gets quotes.
    EXPECT_EQ(raw.readAll(),
              QByteArray("[server_data]\r\nemail=jan@bouw.nl\r\nwachtwoord=\" geheim \"\r\n"
                         "[projecten]\r\n0=D\r\n1=B\r\n2=C\r\n"));
}

unsigned modeOf(const QString& path) {
    // Zeroed so that a failed stat, which does not end the function, returns 0 and not leftover
    // bits.
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask removes the file type bits, so the result compares directly with 0600.
    return info.st_mode & 07777u;
}

// The login's password is in it: only the file's owner may read it.
TEST(AccountFile, TheFileIsReadableByItsOwnerOnlyAfterEveryWrite) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("account.dat"));
    AccountFile file(path);
    file.writeLogin({QStringLiteral("jan@bouw.nl"), QStringLiteral("geheim")});
    EXPECT_EQ(modeOf(path), 0600u);
    // This is mode 0644. It is set again before each later write, so a 0600 afterwards must come
    // from that write and not from an earlier one.
    const QFile::Permissions everyone =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, everyone));
    file.rememberProject(QStringLiteral("Brug"));
    EXPECT_EQ(modeOf(path), 0600u);
    ASSERT_TRUE(QFile::setPermissions(path, everyone));
    file.forgetProject(QStringLiteral("Brug"));
    EXPECT_EQ(modeOf(path), 0600u);
    ASSERT_TRUE(QFile::setPermissions(path, everyone));
    file.writeLogin({QStringLiteral("jan@bouw.nl"), QStringLiteral("nieuw")});
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(AccountFile(path).login().password, QStringLiteral("nieuw"));
}

TEST(AccountFile, ValuesInQuotesAsTheProfileFunctionsReadThem) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("account.dat"));
    // Each of these could be changed by quote or blank handling: written bare, "c" in quotes would
    // come back without them.
    for (const char* password : {" a", "b ", "\"c\"", "\"", "d\"e", "", "  "}) {
        AccountFile(path).writeLogin({QStringLiteral("jan@bouw.nl"), QString::fromUtf8(password)});
        EXPECT_EQ(AccountFile(path).login().password, QString::fromUtf8(password)) << password;
    }
    // A file written elsewhere with the value in quotes.
    QFile raw(path);
    // WriteOnly truncates, so nothing from the loop remains in the file.
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write("[server_data]\r\nemail=\"jan@bouw.nl\"\r\nwachtwoord=geheim\r\n");
    // Closing flushes the buffered bytes before AccountFile opens the same path.
    raw.close();
    EXPECT_EQ(AccountFile(path).login().email, QStringLiteral("jan@bouw.nl"));
}

} // namespace
