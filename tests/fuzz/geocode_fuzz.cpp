// A postcode lookup page over any bytes: whatever the site sends, reading the
// coordinates out of it must end, never crash, and give either nothing or
// two plain decimal numbers within the earth's ranges.
#include "addressbook/PostcodeGeocoder.h"

#include <QByteArray>
#include <QLocale>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto found = addressbook::readGeoCoordinates(bytes);
    if (found) {
        bool latOk = false;
        bool lngOk = false;
        const double lat = QLocale::c().toDouble(found->latitude, &latOk);
        const double lng = QLocale::c().toDouble(found->longitude, &lngOk);
        if (!latOk || !lngOk || lat < -90 || lat > 90 || lng < -180 || lng > 180 ||
            found->latitude.size() > 32 || found->longitude.size() > 32)
            std::abort();
    }
    return 0;
}
