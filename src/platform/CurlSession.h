#pragma once

#include "platform/Transfer.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace platform {

// One libcurl transfer handle with the settings every client of ours shares
// (no signals, time-outs, an error buffer, the server's reply lines kept), run
// through a multi handle so that a CancelToken can wake it from another thread.
// The multi handle keeps its connections between transfers, so a client that
// keeps one session keeps its login (FTP). Used by MailTransport, FtpClient and
// HttpClient only.
class CurlSession {
public:
    CurlSession();
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    // False when the library could not be opened or a handle not made: every
    // transfer then fails at once with unavailable() as its error, and no
    // exception is thrown.
    bool ready() const { return easy_ != nullptr && multi_ != nullptr; }
    // Why the session cannot transfer anything; no failure when ready().
    const TransferError& unavailable() const { return startFailure_; }

    CURL* easy() const { return easy_; }

    // Clears the options of the previous transfer (the connections stay) and
    // sets the shared ones.
    void prepare(const TransferTimeouts& timeouts);

    // TLS 1.2 or newer and a verified certificate, whatever a caller's
    // settings ask; a CA file for a private server, or the system's store.
    void requireVerifiedTls(const QString& caFile);

    // Runs the transfer; CURLE_OK or the error. `cancel` may be null.
    CURLcode perform(CancelToken* cancel);

    // The error of the last perform as a value: when the server refused a
    // step, its own words are the detail and its reply code sets the kind;
    // otherwise the library's words are the detail.
    TransferError error(CURLcode code) const;

    // The server's last reply line (SMTP, FTP), without the line end.
    const QByteArray& lastReply() const { return lastReply_; }
    long responseCode() const;

    // Lets the header callback stop the transfer; the transfer then ends with
    // CURLE_WRITE_ERROR. Used to refuse going on when a protocol step we asked
    // for was skipped.
    void abortOnNextReply() { abortOnReply_ = true; }
    bool abortedOnReply() const { return abortOnReply_; }

    // Drops the kept connections (an FTP session logs out).
    void closeConnections();

    // Outgoing protocol lines (commands), for a caller that needs to watch the
    // conversation; called from within perform().
    using CommandObserver = void (*)(void* user, const QByteArray& line);
    void observeCommands(CommandObserver observer, void* user);

    // From another thread: wakes the transfer and shuts its sockets down, so
    // that nothing in the library waits any longer for a server (a goodbye
    // such as QUIT would otherwise wait for its reply).
    void interrupt();

    static void globalInit();

private:
    static TransferError unavailableError(const QString& why);
    void noteReply(const QByteArray& line);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);
    static int onSocketOpened(void* self, curl_socket_t socket, curlsocktype purpose);
    static int onSocketClosed(void* self, curl_socket_t socket);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    TransferError startFailure_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    QByteArray lastReply_;
    QByteArray refusal_; // the server's last refusal (4xx, 5xx) not answered by a later yes
    bool refusalGoesOn_ = false;
    bool abortOnReply_ = false;
    CommandObserver observer_ = nullptr;
    void* observerUser_ = nullptr;
    std::mutex socketsMutex_;
    std::vector<curl_socket_t> sockets_; // open sockets of this session's connections
    std::atomic<bool> interrupted_{false};
};

// The Dutch message and kind for a libcurl result code.
TransferError errorFromCurl(CURLcode code, const QString& detail, long responseCode);

} // namespace platform
