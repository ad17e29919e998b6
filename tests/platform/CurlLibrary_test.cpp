#include "platform/CurlLibrary.h"
#include "platform/CurlSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Whether a library of that name is mapped into this process.
bool loaded(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The transfer library stays out of the start; the first transfer opens it
// and works with it.
TEST(CurlLibrary, IsOpenedByTheFirstTransferNotAtStart) {
    EXPECT_FALSE(loaded("libcurl")) << "linked in: it would load with the program";
    platform::CurlSession session;
    EXPECT_TRUE(loaded("libcurl"));
    EXPECT_TRUE(platform::curlLibraryFailure().isEmpty());
    ASSERT_NE(session.easy(), nullptr);
    EXPECT_EQ(curl_easy_setopt(session.easy(), CURLOPT_URL, "http://127.0.0.1:9/"), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(session.easy(), CURLOPT_TIMEOUT_MS, 500L), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(session.easy(), CURLOPT_INFILESIZE_LARGE, curl_off_t(12)), CURLE_OK);
    EXPECT_STREQ(curl_easy_strerror(CURLE_OK), "No error");
}

// How the program finds the library: not by a dependency of its own (the
// loader would open it at start), but by its name through the system's
// loader cache when a transfer first needs it.
TEST(CurlLibrary, TheProgramNamesItNotAndTheLoaderFindsItByItsName) {
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vorplando"));
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    ASSERT_TRUE(readelf.waitForFinished(60000));
    const QByteArray dynamic = readelf.readAllStandardOutput();
    ASSERT_TRUE(dynamic.contains("(NEEDED)")) << dynamic.toStdString();
    EXPECT_FALSE(dynamic.contains("libcurl")) << dynamic.toStdString();

    QProcess ldconfig;
    ldconfig.start(QStringLiteral("/sbin/ldconfig"), {QStringLiteral("-p")});
    ASSERT_TRUE(ldconfig.waitForFinished(60000));
    EXPECT_TRUE(ldconfig.readAllStandardOutput().contains("libcurl.so.4 ("));
}

} // namespace
