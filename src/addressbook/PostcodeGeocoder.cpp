/*
 * Fetches a postcode's lookup page and cuts the coordinates out of its HTML by plain text search,
 * without parsing the markup. lookup builds the address, makes the requests and hands each
 * received body to readGeoCoordinates. That function moves through the page with quotedAfter,
 * which shortens the shared `rest` at each step, so the values are found only in the order
 * latitude, longitude. Both texts must pass inRange before a result is given.
 */
#include "addressbook/PostcodeGeocoder.h"

#include "platform/HttpClient.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

namespace addressbook {

namespace {

// The value after `word`: three characters on (`" c` of `" content=`), past
// the next double quote, up to the double quote after it. Cuts `rest` behind
// the value so that the next word is looked for after it.
std::optional<QString> quotedAfter(QByteArray& rest, const QByteArray& word) {
    const qsizetype at = rest.indexOf(word);
    if (at < 0)
        return std::nullopt;
    // In `latitude" content="52.09"` the skip passes `" c`, so the next quote found is the one
    // opening the value and not the one closing the attribute name. Near the end of the page
    // `rest` becomes empty and the search fails.
    rest = rest.mid(at + word.size() + 3);
    const qsizetype open = rest.indexOf('"');
    if (open < 0)
        return std::nullopt;
    rest = rest.mid(open + 1);
    const qsizetype close = rest.indexOf('"');
    if (close < 0)
        return std::nullopt;
    const QString value = QString::fromUtf8(rest.left(close)).trimmed();
    rest = rest.mid(close);
    return value;
}

bool inRange(const QString& text, double limit) {
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{1,20})?$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && value >= -limit && value <= limit;
}

} // namespace

std::optional<GeoCoordinates> readGeoCoordinates(const QByteArray& html) {
    const qsizetype start = html.indexOf("GeoCoordinates");
    if (start < 0)
        return std::nullopt;
    QByteArray rest = html.mid(start + 1);
    const auto latitude = quotedAfter(rest, "latitude");
    if (!latitude)
        return std::nullopt;
    const auto longitude = quotedAfter(rest, "longitude");
    if (!longitude)
        return std::nullopt;
    if (!inRange(*latitude, 90) || !inRange(*longitude, 180))
        return std::nullopt;
    return GeoCoordinates{*latitude, *longitude};
}

PostcodeGeocoder::PostcodeGeocoder(QString lookupUrl, int timeoutMs)
    : url_(std::move(lookupUrl)), timeoutMs_(timeoutMs) {
    // lookup adds its own slash. An address of slashes alone ends up empty and so asks nothing.
    while (url_.endsWith(u'/'))
        url_.chop(1);
}

std::optional<GeoCoordinates> PostcodeGeocoder::lookup(const QString& postcode, bool dutch) {
    QString compact = postcode;
    compact.remove(u' ');
    if (url_.isEmpty() || compact.isEmpty())
        return std::nullopt;
    platform::HttpSettings settings;
    settings.timeouts.connectMs = timeoutMs_;
    settings.timeouts.totalMs = timeoutMs_;
    // The idle limit counts whole seconds: 2500 ms gives 2, and 500 ms would give 0 without the
    // lower bound of 1.
    settings.timeouts.idleSeconds = std::max(1, timeoutMs_ / 1000);
    settings.maxBodyBytes = 4 * 1024 * 1024;
    platform::HttpClient client(settings);
    const int attempts = dutch ? 3 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Counted before the answer is known, so failed requests are included.
        ++requests_;
        const auto answer =
            client.get(url_ + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(compact)));
        // A server that does not answer will not answer the next time either.
        if (answer.failed() && answer.error.kind != platform::TransferError::Kind::Http)
            return std::nullopt;
        // An HTTP error falls through to the next attempt, as does a page without usable
        // coordinates.
        if (!answer.failed()) {
            if (auto found = readGeoCoordinates(answer.value.body))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace addressbook
