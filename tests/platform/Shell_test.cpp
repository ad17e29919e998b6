/*
 * Runs Shell with a recording callback in place of the desktop and compares the addresses that
 * reach it with the expected ones. Shell takes its opener as a callback, so RecordingOpener can
 * keep each URL and choose the answer the desktop gives. A table of cases covers files, folders,
 * web and mail addresses, both those passed on and those refused beforehand; a second test covers
 * a desktop that says no.
 */
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Shell;

namespace {

// Records what would have been opened; never starts a program.
struct RecordingOpener {
    std::vector<QUrl> opened;
    // Returned for each URL as the desktop's answer; false plays a desktop that would not open it.
    bool accepts = true;

    // The callback holds a pointer to this opener, so the opener must stay in place and outlive
    // the Shell made here.
    Shell shell() {
        return Shell([this](const QUrl& url) {
            opened.push_back(url);
            return accepts;
        });
    }
};

TEST(ShellTest, HandsEachKindOfAddressToTheDesktop) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The space in the name, as in the folder's below, has to survive the trip from path to URL.
    const QString file = dir.filePath(QStringLiteral("vragenlijst 1.pdf"));
    {
        // The inner scope closes the file and leaves it empty: openFile needs it to exist, not to
        // hold anything.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Nieuwbouw school")));
    const QString folder = dir.filePath(QStringLiteral("Nieuwbouw school"));

    struct Case {
        const char* what;
        std::function<bool(const Shell&)> call;
        QString opened; // empty: refused without asking the desktop
    } cases[] = {
        {"file", [&](const Shell& s) { return s.openFile(file); },
         QUrl::fromLocalFile(file).toString()},
        {"missing file",
         [&](const Shell& s) { return s.openFile(dir.filePath(QStringLiteral("weg.pdf"))); },
         {}},
        {"folder as file", [&](const Shell& s) { return s.openFile(folder); }, {}},
        {"folder", [&](const Shell& s) { return s.openFolder(folder); },
         QUrl::fromLocalFile(folder).toString()},
        {"file as folder", [&](const Shell& s) { return s.openFolder(file); }, {}},
        {"empty path", [](const Shell& s) { return s.openFile(QString()); }, {}},
        {"web address as typed",
         [](const Shell& s) { return s.openWebAddress(QStringLiteral("www.bouwbedrijf.nl")); },
         QStringLiteral("http://www.bouwbedrijf.nl")},
        {"web address with scheme and query",
         [](const Shell& s) {
             return s.openWebAddress(QStringLiteral("https://portaal.nl/download?link_id=12-3-4"));
         },
         QStringLiteral("https://portaal.nl/download?link_id=12-3-4")},
        {"blank web address",
         [](const Shell& s) { return s.openWebAddress(QStringLiteral("  ")); },
         {}},
        {"file scheme is no web address",
         [](const Shell& s) { return s.openWebAddress(QStringLiteral("/etc/passwd")); },
         {}},
        {"mail address",
         [](const Shell& s) { return s.openMailAddress(QStringLiteral("info@bouw-zn.nl")); },
         QStringLiteral("mailto:info@bouw-zn.nl")},
        {"mail address with mailto",
         [](const Shell& s) { return s.openMailAddress(QStringLiteral("mailto:jan@bouw.nl")); },
         QStringLiteral("mailto:jan@bouw.nl")},
        {"no mail address",
         [](const Shell& s) { return s.openMailAddress(QStringLiteral("bouw.nl")); },
         {}},
        {"mail address with a space",
         [](const Shell& s) { return s.openMailAddress(QStringLiteral("jan @bouw.nl")); },
         {}},
    };
    for (const Case& c : cases) {
        // A fresh opener for each case, so that the count of one below is that case's alone.
        RecordingOpener opener;
        const bool result = c.call(opener.shell());
        if (c.opened.isEmpty()) {
            EXPECT_FALSE(result) << c.what;
            EXPECT_TRUE(opener.opened.empty()) << c.what;
        } else {
            EXPECT_TRUE(result) << c.what;
            // Stops the test before front() is called on an empty vector, and catches an address
            // handed over twice.
            ASSERT_EQ(opener.opened.size(), 1u) << c.what;
            EXPECT_EQ(opener.opened.front().toString(), c.opened) << c.what;
        }
    }
}

TEST(ShellTest, ADesktopThatRefusesIsReported) {
    RecordingOpener opener;
    opener.accepts = false;
    EXPECT_FALSE(opener.shell().openWebAddress(QStringLiteral("www.bouw.nl")));
    // The address did reach the desktop, so the false above is the desktop's own answer and not a
    // refusal beforehand, as with a blank address.
    EXPECT_EQ(opener.opened.size(), 1u);
}

} // namespace
