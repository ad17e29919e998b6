/*
 * Checks how core::SettingsFile reads and writes one settings file: its mode after each kind of
 * write, the values given when nothing is stored, values that must come back as written, and
 * window bounds. Each test starts in a new temporary folder, so there is no file until a setter,
 * or the test itself, writes one.
 */
#include "core/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using core::SettingsFile;

namespace {

class SettingsFileTest : public testing::Test {
protected:
    // The order of these members matters: path is built from dir, and settings from path.
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("instellingen.dat"));
    SettingsFile settings{path};
};

// The file's mode bits as `ls -l` shows them.
unsigned modeOf(const QString& path) {
    // Zeroed, so that after a failed stat the mode is 0 and the caller's comparison fails as well.
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type but keeps setuid, setgid and sticky, so these must be clear
    // too.
    return info.st_mode & 07777u;
}

// The file holds the mail and database passwords: only its owner may read it,
// whoever made it and with whatever mode it had.
TEST_F(SettingsFileTest, EveryWriteLeavesTheFileReadableByItsOwnerOnly) {
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"smtp",
         [&] {
             settings.writeSmtp({});
         }},
        {"local",
         [&] {
             settings.writeLocal({});
         }},
        {"demo",
         [&] {
             settings.setDemoMode(false);
         }},
        {"bounds",
         [&] {
             settings.writeWindowBounds(QRect(1, 2, 300, 400));
         }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        QFile::remove(path);
        write(); // a new file
        EXPECT_EQ(modeOf(path), 0600u);
        // Widens the mode to 0644, so that the second write meets an existing file that others can
        // read. Without the assertion that follows, a failed widening would let the last check
        // pass for nothing.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadGroup | QFile::ReadOther));
        ASSERT_EQ(modeOf(path), 0644u);
        write(); // one that others could read
        EXPECT_EQ(modeOf(path), 0600u);
    }
}

TEST_F(SettingsFileTest, WithoutAFileTheDialogAndTheMailSendersUseTheirOwnDefaults) {
    const core::SmtpSettings dialog = settings.smtp(SettingsFile::SmtpDefaults::Dialog);
    const core::SmtpSettings mail = settings.smtp(SettingsFile::SmtpDefaults::MailSender);
    EXPECT_EQ(std::tuple(dialog.sslMethod, dialog.useTls, dialog.authType), std::tuple(3, 2, 1));
    EXPECT_EQ(std::tuple(mail.sslMethod, mail.useTls, mail.authType), std::tuple(0, 0, 0));
    EXPECT_EQ(dialog.port, 0);
    EXPECT_EQ(dialog.maxAttemptCount, 1);
    EXPECT_TRUE(dialog.useSsl);
    EXPECT_EQ(settings.senderName(), QStringLiteral("niet opgegeven"));
    EXPECT_TRUE(settings.demoMode());
    EXPECT_FALSE(settings.menuItemHeight().has_value());
    EXPECT_EQ(settings.windowBounds(QRect(0, 0, 1920, 1040)), QRect(0, 0, 1920, 1040));
    // Checked after all the reads: none of them may create the file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SettingsFileTest, SavedDialogValuesAreWhatTheMailSendersRead) {
    core::SmtpSettings s = settings.smtp(SettingsFile::SmtpDefaults::Dialog);
    s.server = QStringLiteral("smtp.bouw.nl");
    s.port = 465;
    s.useTls = 1;
    settings.writeSmtp(s);
    const core::SmtpSettings mail = settings.smtp(SettingsFile::SmtpDefaults::MailSender);
    EXPECT_EQ(mail.server, QStringLiteral("smtp.bouw.nl"));
    EXPECT_EQ(mail.port, 465);
    // The test set only useTls to 1; sslMethod 3 and authType 1 are the dialog's defaults. Finding
    // them here instead of the sender's own 0 shows that writeSmtp stores unchanged values too.
    EXPECT_EQ(std::tuple(mail.sslMethod, mail.useTls, mail.authType), std::tuple(3, 1, 1));
}

TEST_F(SettingsFileTest, TheSmtpPasswordKeepsItsBlanksAndQuotes) {
    // Trimming or unquoting would change several of these. They go into the same file one after
    // another, so the empty one at the end must replace the one before it.
    for (const char* password : {" geheim", "geheim ", "  ", "\"geheim\"", "\"", "ge heim", ""}) {
        core::SmtpSettings s = settings.smtp(SettingsFile::SmtpDefaults::Dialog);
        s.password = QString::fromUtf8(password);
        settings.writeSmtp(s);
        EXPECT_EQ(settings.smtp(SettingsFile::SmtpDefaults::MailSender).password,
                  QString::fromUtf8(password))
            << password;
        EXPECT_EQ(settings.smtp(SettingsFile::SmtpDefaults::Dialog).password,
                  QString::fromUtf8(password))
            << password;
    }
}

TEST_F(SettingsFileTest, MenuHeightDemoModeAndWindowBounds) {
    core::LocalSettings local = settings.local();
    local.standaard = false;
    local.gewenst = true;
    local.menuhoogte_getal = 30;
    local.bedrijfsnaam = QStringLiteral("Bouw & Zn.");
    settings.writeLocal(local);
    EXPECT_EQ(settings.menuItemHeight(), 30);
    EXPECT_EQ(settings.senderName(), QStringLiteral("Bouw & Zn."));

    settings.setDemoMode(false);
    EXPECT_FALSE(settings.demoMode());

    // Lies wholly to the right of the area passed on reading, yet must come back unchanged; after
    // the erase that area itself is returned.
    settings.writeWindowBounds(QRect(1920, 0, 1280, 1000));
    EXPECT_EQ(settings.windowBounds(QRect(0, 0, 1920, 1040)), QRect(1920, 0, 1280, 1000));
    settings.eraseWindowBounds();
    EXPECT_EQ(settings.windowBounds(QRect(0, 0, 1920, 1040)), QRect(0, 0, 1920, 1040));
}

// Bounds no screen can hold (a damaged or hand-edited file) read as the
// first monitor's work area, as a missing position does; the arithmetic on
// them must not overflow on the way.
TEST_F(SettingsFileTest, BoundsNoScreenCanHoldReadAsTheFirstWorkArea) {
    const QRect first(0, 0, 1920, 1040);
    const QRect second(1920, 0, 1280, 1000);
    // Missing keys come from the first work area: Left=1920 with Width=1280 gets Top 0 and Height
    // 1040, although the second area is 1000 high. Left=5000 lies beyond both areas, which end at
    // x 3199, and a window 99 wide falls back even though it is on screen.
    struct Case {
        const char* position;
        QRect expected;
    } cases[] = {
        {"Left=2147483647\nTop=0\nWidth=2\nHeight=500\n", first},
        {"Left=0\nTop=2147483647\nWidth=500\nHeight=2147483647\n", first},
        {"Left=-2147483648\nTop=0\nWidth=500\nHeight=500\n", first},
        {"Left=0\nTop=0\nWidth=-5\nHeight=500\n", first},
        {"Left=0\nTop=0\nWidth=2147483647\nHeight=2147483647\n", first},
        {"Left=1920\nTop=0\nWidth=1280\nHeight=1000\n", second},
        {"Left=1920\nWidth=1280\n", QRect(1920, 0, 1280, 1040)},
        {"Left=-16000000\nTop=-16000000\nWidth=50\nHeight=50\n", first},
        {"Left=5000\nTop=0\nWidth=800\nHeight=600\n", first},
        {"Left=100\nTop=100\nWidth=99\nHeight=600\n", first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Written as text because a QRect cannot leave out a key. Truncating removes the previous
        // case, and closing flushes the text before settings reads it; the same object must see
        // the new contents each time.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Position]\n") + c.position);
        file.close();
        EXPECT_EQ(settings.startBounds({first, second}), c.expected);
    }
    // Without any monitor known, a plain window of 1024 by 768.
    EXPECT_EQ(settings.startBounds({}), QRect(0, 0, 1024, 768));
}

} // namespace
