#include "platform/CurlLibrary.h"
#include "platform/CurlSession.h"

#include <QFile>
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

} // namespace
