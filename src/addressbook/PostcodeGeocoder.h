#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace addressbook {

// A place on the map as the lookup page wrote it: decimal degrees with a
// point, kept as text so that what is stored is exactly what was read.
struct GeoCoordinates {
    QString latitude;
    QString longitude;

    friend bool operator==(const GeoCoordinates&, const GeoCoordinates&) = default;
};

// Cuts latitude and longitude out of a postcode lookup page: after the first
// "GeoCoordinates", the quoted value that follows "latitude", then the one
// that follows "longitude" (as in itemprop="latitude" content="52.09").
// Nothing when either is missing, is not a plain decimal number (read in the
// C locale, whatever the machine's), or lies outside -90..90 and -180..180.
std::optional<GeoCoordinates> readGeoCoordinates(const QByteArray& html);

// Looks up the coordinates of a postcode on the configured lookup site: a GET
// of the address + "/" + the postcode without blanks. A page without usable
// coordinates is asked for again, up to three times in all for a Dutch
// address and once for another; a page that does not come within the
// time-out is not asked for again. An empty address asks nothing.
class PostcodeGeocoder {
public:
    PostcodeGeocoder(QString lookupUrl, int timeoutMs);

    std::optional<GeoCoordinates> lookup(const QString& postcode, bool dutch);
    // The requests made so far.
    int requests() const { return requests_; }

private:
    QString url_;
    int timeoutMs_;
    int requests_ = 0;
};

} // namespace addressbook
