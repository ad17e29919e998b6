#pragma once

#include "platform/Transfer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace platform {

class CurlSession;

struct HttpSettings {
    TransferTimeouts timeouts;
    QString caFile; // for HTTPS to a private server; else the system's store
    qint64 maxBodyBytes = 64 * 1024 * 1024; // a longer answer is an error
};

struct HttpResponse {
    long status = 0;
    QByteArray contentType;
    QByteArray body;
};

// HTTP GET and multipart POST of text fields. Calls block; use one client from
// one thread at a time, and cancel() from any thread. An answer with a status
// of 400 or more is an error of Kind::Http; its response is still in the value.
class HttpClient {
public:
    using Fields = QList<std::pair<QString, QString>>;

    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    TransferResult<HttpResponse> get(const QString& url);
    // multipart/form-data with the fields in the given order, as UTF-8 text.
    TransferResult<HttpResponse> postForm(const QString& url, const Fields& fields);

    void cancel() { cancel_.cancel(); }
    void resetCancel() { cancel_.reset(); }

private:
    TransferResult<HttpResponse> run(const QString& url, const Fields* form);

    HttpSettings settings_;
    CancelToken cancel_;
    std::unique_ptr<CurlSession> session_;
};

} // namespace platform
