#include "GeocodeServer.h"

#include "addressbook/PostcodeGeocoder.h"

#include <gtest/gtest.h>

using addressbook::GeoCoordinates;
using addressbook::PostcodeGeocoder;
using addressbook::readGeoCoordinates;

namespace {

TEST(PostcodeGeocoder, ReadsTheQuotedValuesAfterGeoCoordinates) {
    const struct {
        const char* page;
        std::optional<GeoCoordinates> expected;
    } cases[] = {
        {"<div itemtype=\"GeoCoordinates\"><meta itemprop=\"latitude\" content=\" 52.09 \">"
         "<meta itemprop=\"longitude\" content=\"5.12\"></div>",
         GeoCoordinates{QStringLiteral("52.09"), QStringLiteral("5.12")}},
        {"{\"@type\": \"GeoCoordinates\", \"latitude\": \"-33.8\", \"longitude\": \"151.2\"}",
         GeoCoordinates{QStringLiteral("-33.8"), QStringLiteral("151.2")}},
        // Coordinates before the marker do not count.
        {"latitude\" c=\"1.0\" longitude\" c=\"2.0\" GeoCoordinates", std::nullopt},
        {"{\"@type\": \"GeoCoordinates\", \"latitude\": 52.3, \"longitude\": 4.8}", std::nullopt},
        {"GeoCoordinates latitude\" c=\"52,09\" longitude\" c=\"5.12\"", std::nullopt},
        {"GeoCoordinates latitude\" c=\"1e2\" longitude\" c=\"5\"", std::nullopt},
        {"GeoCoordinates latitude\" c=\"nan\" longitude\" c=\"5\"", std::nullopt},
        {"GeoCoordinates latitude\" c=\"90.5\" longitude\" c=\"5\"", std::nullopt},
        {"GeoCoordinates latitude\" c=\"45\" longitude\" c=\"-180.01\"", std::nullopt},
        {"GeoCoordinates latitude\" c=\"1); DROP TABLE x; --\" longitude\" c=\"5\"", std::nullopt},
        {"GeoCoordinates latitude\" c=\"45", std::nullopt},
        {"GeoCoordinates latitude", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readGeoCoordinates(QByteArray(c.page)), c.expected) << c.page;
}

TEST(PostcodeGeocoder, AsksThreeTimesForADutchAddressAndOnceForAnother) {
    GeocodeServer site;
    const struct {
        const char* postcode;
        bool dutch;
        bool found;
        int requests;
    } cases[] = {
        {"1011 AB", true, true, 1},  {"2000 XX", true, false, 3}, {"3000 YY", true, false, 3},
        {"3000YY", false, false, 4}, {"4000 ZZ", true, false, 3}, {"6000NE", false, false, 1},
    };
    for (const auto& c : cases) {
        PostcodeGeocoder geocoder(site.url(), 5000);
        const auto found = geocoder.lookup(QString::fromLatin1(c.postcode), c.dutch);
        EXPECT_EQ(found.has_value(), c.found) << c.postcode;
        if (found) {
            EXPECT_EQ(*found,
                      (GeoCoordinates{QStringLiteral("52.3731"), QStringLiteral("4.8922")}));
        }
        EXPECT_EQ(geocoder.requests(), c.dutch ? (c.found ? 1 : 3) : 1) << c.postcode;
        // The site's own count, over all cases of the same postcode.
        EXPECT_EQ(site.count(QString::fromLatin1(c.postcode).remove(u' ')), c.requests)
            << c.postcode;
    }
}

TEST(PostcodeGeocoder, ASiteThatDoesNotAnswerIsGivenUpAfterTheTimeOut) {
    GeocodeServer site;
    // The site never answers this postcode: without the time-out the lookup
    // would wait for ever (and the test with it).
    PostcodeGeocoder geocoder(site.url(), 1000);
    EXPECT_FALSE(geocoder.lookup(QStringLiteral("5000 SL"), true));
    // A time-out is not retried.
    EXPECT_EQ(geocoder.requests(), 1);
}

TEST(PostcodeGeocoder, AnEmptyAddressAsksNothing) {
    PostcodeGeocoder geocoder(QString(), 1000);
    EXPECT_FALSE(geocoder.lookup(QStringLiteral("1011 AB"), true));
    EXPECT_EQ(geocoder.requests(), 0);
}

} // namespace
