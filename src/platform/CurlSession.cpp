#include "platform/CurlSession.h"

#include "platform/CurlLibrary.h"

#include <algorithm>
#include <mutex>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

void CurlSession::globalInit() {
    // Must run once before any thread uses the library.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlSession::CurlSession() {
    globalInit();
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    if (!multi_ || !easy_) {
        if (easy_)
            curl_easy_cleanup(easy_);
        if (multi_)
            curl_multi_cleanup(multi_);
        easy_ = nullptr;
        multi_ = nullptr;
        startFailure_ = unavailableError(curlLibraryFailure());
    }
}

CurlSession::~CurlSession() {
    if (easy_)
        curl_easy_cleanup(easy_);
    if (multi_)
        curl_multi_cleanup(multi_);
}

TransferError CurlSession::unavailableError(const QString& why) {
    return TransferError::make(
        TransferError::Kind::Unavailable,
        QStringLiteral("De bibliotheek voor e-mail en bestandsoverdracht (libcurl) kan niet "
                       "worden gebruikt; er is niets verzonden of opgehaald"),
        why.isEmpty() ? QStringLiteral("curl_easy_init mislukt") : why);
}

void CurlSession::prepare(const TransferTimeouts& timeouts) {
    if (!ready())
        return;
    curl_easy_reset(easy_);
    errorBuffer_[0] = '\0';
    lastReply_.clear();
    refusal_.clear();
    refusalGoesOn_ = false;
    abortOnReply_ = false;
    observer_ = nullptr;
    observerUser_ = nullptr;
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlSession::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_SOCKOPTFUNCTION, &CurlSession::onSocketOpened);
    curl_easy_setopt(easy_, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(easy_, CURLOPT_CLOSESOCKETFUNCTION, &CurlSession::onSocketClosed);
    curl_easy_setopt(easy_, CURLOPT_CLOSESOCKETDATA, this);
    // The progress callback also runs where the library waits without the
    // multi handle (a goodbye), so a cancel is seen there too.
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlSession::onProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connectMs));
    if (timeouts.idleSeconds > 0) {
        curl_easy_setopt(easy_, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeouts.idleSeconds));
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, long(timeouts.idleSeconds));
    }
    if (timeouts.totalMs > 0)
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, long(timeouts.totalMs));
}

void CurlSession::observeCommands(CommandObserver observer, void* user) {
    observer_ = observer;
    observerUser_ = user;
    // The library hands the commands it sends only to its debug callback.
    curl_easy_setopt(easy_, CURLOPT_DEBUGFUNCTION, &CurlSession::onDebug);
    curl_easy_setopt(easy_, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(easy_, CURLOPT_VERBOSE, 1L);
}

int CurlSession::onSocketOpened(void* self, curl_socket_t socket, curlsocktype) {
    auto* session = static_cast<CurlSession*>(self);
    const std::lock_guard lock(session->socketsMutex_);
    session->sockets_.push_back(socket);
    return CURL_SOCKOPT_OK;
}

int CurlSession::onSocketClosed(void* self, curl_socket_t socket) {
    auto* session = static_cast<CurlSession*>(self);
    {
        // Forgotten before it is closed, so interrupt() never touches a
        // number that the system has handed out again.
        const std::lock_guard lock(session->socketsMutex_);
        auto& sockets = session->sockets_;
        sockets.erase(std::remove(sockets.begin(), sockets.end(), socket), sockets.end());
    }
    return ::close(socket);
}

int CurlSession::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlSession*>(self)->interrupted_.load() ? 1 : 0;
}

void CurlSession::interrupt() {
    interrupted_ = true;
    if (multi_)
        curl_multi_wakeup(multi_);
    const std::lock_guard lock(socketsMutex_);
    for (const curl_socket_t socket : sockets_)
        ::shutdown(socket, SHUT_RDWR);
}

size_t CurlSession::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* session = static_cast<CurlSession*>(self);
    const size_t length = size * count;
    if (session->abortOnReply_)
        return length == 0 ? 1 : 0; // anything but the length stops the transfer
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    if (!line.isEmpty()) {
        session->lastReply_ = line;
        session->noteReply(line);
    }
    return length;
}

void CurlSession::noteReply(const QByteArray& line) {
    const auto isDigit = [](char c) {
        return c >= '0' && c <= '9';
    };
    if (line.size() < 3 || !isDigit(line[0]) || !isDigit(line[1]) || !isDigit(line[2])) {
        refusalGoesOn_ = false;
        return;
    }
    if (line[0] == '4' || line[0] == '5') {
        // A reply of several lines ("554-...", "554 ...") is kept whole.
        if (refusalGoesOn_ && refusal_.startsWith(line.left(3)))
            refusal_ += ' ' + line;
        else
            refusal_ = line;
        refusalGoesOn_ = line.size() > 3 && line[3] == '-';
        return;
    }
    refusalGoesOn_ = false;
    // A later yes answers what was refused (EHLO refused, HELO taken); the
    // goodbye (221) after a refusal does not.
    if (!line.startsWith("221"))
        refusal_.clear();
}

int CurlSession::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    auto* session = static_cast<CurlSession*>(self);
    if (type == CURLINFO_HEADER_OUT && session->observer_)
        session->observer_(session->observerUser_, QByteArray(data, qsizetype(size)));
    return 0;
}

void CurlSession::requireVerifiedTls(const QString& caFile) {
    if (!ready())
        return;
    curl_easy_setopt(easy_, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // The library keeps its own copy of the path.
    const QByteArray path = caFile.toLocal8Bit();
    if (!path.isEmpty())
        curl_easy_setopt(easy_, CURLOPT_CAINFO, path.constData());
}

CURLcode CurlSession::perform(CancelToken* cancel) {
    interrupted_ = false;
    if (!ready())
        return CURLE_FAILED_INIT;
    if (cancel && cancel->isCancelled())
        return CURLE_ABORTED_BY_CALLBACK;
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK)
        return CURLE_FAILED_INIT;
    if (cancel)
        cancel->attach(this);

    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        // Checked after attach(): a cancel() from now on also wakes the poll.
        if (cancel && cancel->isCancelled()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
                result = message->data.result;
                done = true;
            }
        }
        // A short wait: after an FTP passive reply the library has more to do
        // at once but neither names a socket nor sets a timer, and a long
        // wait here would cost that much per file.
        if (!done && curl_multi_poll(multi_, nullptr, 0, 10, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }

    curl_multi_remove_handle(multi_, easy_);
    if (cancel) {
        cancel->detach();
        // The interrupted sockets may have ended the transfer with an error of
        // their own first; the cause was the cancel.
        if (cancel->isCancelled())
            result = CURLE_ABORTED_BY_CALLBACK;
    }
    return result;
}

long CurlSession::responseCode() const {
    long code = 0;
    if (easy_)
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

TransferError CurlSession::error(CURLcode code) const {
    if (code == CURLE_OK)
        return {};
    if (!ready())
        return startFailure_;
    // A server that said no is the cause, whatever the library made of it (a
    // mail refused after its data is a "weird server reply" to it, and the
    // goodbye that follows gives the last reply code): its own words are the
    // detail, its code decides the kind.
    if (!refusal_.isEmpty())
        return errorFromCurl(code, QString::fromUtf8(refusal_), refusal_.left(3).toLong());
    QString detail = QString::fromUtf8(errorBuffer_).trimmed();
    if (detail.isEmpty())
        detail = QString::fromUtf8(curl_easy_strerror(code));
    return errorFromCurl(code, detail, responseCode());
}

void CurlSession::closeConnections() {
    // A new multi handle has no connections; the old one closes its own.
    if (!ready())
        return;
    CURLM* fresh = curl_multi_init();
    curl_multi_cleanup(multi_);
    multi_ = fresh;
    if (!multi_) {
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
        startFailure_ = unavailableError({});
    }
}

TransferError errorFromCurl(CURLcode code, const QString& detail, long responseCode) {
    using Kind = TransferError::Kind;
    Kind kind = Kind::Other;
    QString message;
    switch (code) {
    case CURLE_OK:
        return {};
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        kind = Kind::InvalidInput;
        message = QStringLiteral("Het adres van de server is ongeldig");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        kind = Kind::HostNotFound;
        message = QStringLiteral("De server is niet gevonden");
        break;
    case CURLE_COULDNT_CONNECT:
        kind = Kind::Connect;
        message = QStringLiteral("Er kan geen verbinding met de server worden gemaakt");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        kind = Kind::Timeout;
        message = QStringLiteral("De server antwoordt niet op tijd");
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        kind = Kind::Tls;
        message = QStringLiteral("De beveiligde verbinding (TLS) met de server is mislukt");
        break;
    case CURLE_LOGIN_DENIED:
        kind = Kind::Login;
        message = QStringLiteral("De server weigert de gebruikersnaam of het wachtwoord");
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        kind = Kind::Cancelled;
        message = QStringLiteral("De overdracht is afgebroken");
        break;
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
        kind = Kind::LocalFile;
        message = QStringLiteral("Een bestand kan niet gelezen worden");
        break;
    case CURLE_WRITE_ERROR:
        kind = Kind::LocalFile;
        message = QStringLiteral("Het antwoord van de server kan niet bewaard worden");
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FILESIZE_EXCEEDED:
        kind = Kind::Refused;
        message = QStringLiteral("De server weigert de opdracht");
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_PARTIAL_FILE:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        kind = Kind::Connection;
        message = QStringLiteral("De verbinding met de server is verbroken");
        break;
    default:
        kind = Kind::Other;
        message = QStringLiteral("Er is een fout opgetreden bij de overdracht");
        break;
    }
    // A reply code of 400 and up means the server answered, and said no.
    if (kind == Kind::Connection && responseCode >= 400) {
        kind = Kind::Refused;
        message = QStringLiteral("De server weigert de opdracht");
    }
    TransferError e = TransferError::make(kind, message, detail);
    e.libraryCode = int(code);
    e.serverCode = responseCode;
    return e;
}

} // namespace platform
