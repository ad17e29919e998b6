/*
 * Performs GET and form POST requests through one shared function, run(), in which a null field
 * list means GET. It checks the address, sets up the session's handle, collects the answer in
 * memory up to a limit, and fills in status and content type before it decides whether the call
 * failed. Because of that order, a failed result can still carry what was received.
 */
#include "platform/HttpClient.h"

#include "platform/CurlSession.h"

#include <QUrl>

namespace platform {

namespace {

using Kind = TransferError::Kind;

// Target of collect() during one transfer. It points into the result that run() is building and
// owns nothing.
struct Sink {
    QByteArray* body;
    qint64 limit;
};

size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<Sink*>(target);
    const size_t length = size * count;
    // An answer of exactly the limit is accepted; one byte more returns 0, which libcurl reports
    // as CURLE_WRITE_ERROR. run() relies on that code for its "too large" message.
    if (sink->body->size() + qint64(length) > sink->limit)
        return 0;
    sink->body->append(data, qsizetype(length));
    return length;
}

struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

// The start of an error page, on one line, as a hint of what went wrong.
QString excerpt(const QByteArray& body) {
    // The cut is made in bytes, before decoding, so a large page is not converted whole; a
    // multi-byte character split at byte 300 shows as a replacement character.
    QString text = QString::fromUtf8(body.left(300)).simplified();
    if (body.size() > 300)
        text += QStringLiteral("...");
    return text;
}

} // namespace

HttpClient::HttpClient(HttpSettings settings)
    : settings_(std::move(settings)), session_(std::make_unique<CurlSession>()) {}

HttpClient::~HttpClient() = default;

TransferResult<HttpResponse> HttpClient::get(const QString& url) {
    return run(url, nullptr);
}

TransferResult<HttpResponse> HttpClient::postForm(const QString& url, const Fields& fields) {
    // The address of a reference is never null, so an empty field list still makes a POST.
    return run(url, &fields);
}

TransferResult<HttpResponse> HttpClient::run(const QString& address, const Fields* form) {
    TransferResult<HttpResponse> result;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.error = TransferError::make(
            Kind::InvalidInput, QStringLiteral("Het webadres \"%1\" is ongeldig").arg(address));
        return result;
    }

    if (!session_->ready()) {
        result.error = session_->unavailable();
        return result;
    }
    session_->prepare(settings_.timeouts);
    CURL* h = session_->easy();
    const QByteArray encoded = url.toString(QUrl::FullyEncoded).toLatin1();
    curl_easy_setopt(h, CURLOPT_URL, encoded.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    session_->requireVerifiedTls(settings_.caFile);
    // Must stay alive until perform() returns, since libcurl only holds its address.
    Sink sink{&result.value.body, settings_.maxBodyBytes};
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);

    // The handle does not own the form. It has to exist during the transfer, and the deleter frees
    // it on each way out, exceptions included.
    std::unique_ptr<curl_mime, MimeDeleter> mime;
    if (form) {
        mime.reset(curl_mime_init(h));
        if (!mime)
            throw std::bad_alloc();
        for (const auto& [name, value] : *form) {
            // Both are copied by the library.
            curl_mimepart* part = curl_mime_addpart(mime.get());
            curl_mime_name(part, name.toUtf8().constData());
            const QByteArray data = value.toUtf8();
            // The explicit size lets a value contain zero bytes, which a plain C string would cut
            // off.
            curl_mime_data(part, data.constData(), size_t(data.size()));
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    }

    const CURLcode code = session_->perform(&cancel_);
    // Read before the code is checked, so that a transfer broken off halfway still reports the
    // status it got.
    result.value.status = session_->responseCode();
    char* type = nullptr;
    // The text belongs to the handle and is null when the server sent no content type, hence the
    // test and the copy.
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        result.value.contentType = QByteArray(type);
    if (code != CURLE_OK) {
        result.error = session_->error(code);
        if (code == CURLE_WRITE_ERROR)
            result.error.message = QStringLiteral("Het antwoord van de server is te groot");
        return result;
    }
    // The transfer itself succeeded here, so the status decides: 404 gives an error with the
    // page's start as detail, 399 or lower does not.
    if (result.value.status >= 400) {
        result.error = TransferError::make(
            Kind::Http,
            QStringLiteral("De server antwoordt met HTTP-status %1").arg(result.value.status),
            excerpt(result.value.body));
        result.error.serverCode = result.value.status;
    }
    return result;
}

} // namespace platform
