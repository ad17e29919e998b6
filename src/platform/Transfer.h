#pragma once

#include <QString>

#include <atomic>
#include <mutex>

namespace platform {

class CurlSession;

// What went wrong in a network transfer (mail, FTP, HTTP), as a value. The
// message is a Dutch sentence fit for the user; the detail is what the library
// or the server said, kept for whoever has to find the cause.
struct TransferError {
    enum class Kind {
        None,
        InvalidInput,      // a bad address, name, port or URL; nothing was sent
        HostNotFound,      // the server's name does not resolve
        Connect,           // no connection could be made
        Timeout,           // the server did not answer in time
        Tls,               // the secure connection failed (certificate, version, handshake)
        Login,             // the server refused the user name or password
        LoginNotCompleted, // a login was asked for but could not be done
        LoginNeedsTls,     // a login was asked for, but the server offers no TLS to send it over
        TlsDemanded,       // the server takes the mail only over TLS, which was not asked for
        Refused,           // the server refused a command (folder, file, recipient)
        Connection,        // the connection broke off
        LocalFile,         // a local file could not be read or written
        Http,              // the HTTP server answered with an error status
        Cancelled,         // cancelled from another thread
        Unavailable,       // the transfer library cannot be used; nothing was sent
        Other,
    };

    Kind kind = Kind::None;
    QString message;
    QString detail;
    int libraryCode = 0; // the library's own error number, 0 when not from the library
    long serverCode = 0; // the server's last reply code or HTTP status, 0 when none

    bool failed() const { return kind != Kind::None; }
    // The message with the detail after it, on one line.
    QString text() const;

    static TransferError make(Kind kind, QString message, QString detail = {});
};

// A value, or what went wrong in getting it.
template <class T> struct TransferResult {
    T value{};
    TransferError error;

    bool failed() const { return error.failed(); }
};

// How long a transfer may wait.
struct TransferTimeouts {
    int connectMs = 30000; // making the connection, the TLS handshake included
    int idleSeconds = 60;  // a reply from the server, or data moving during a transfer
    int totalMs = 0;       // the whole operation; 0: no limit
};

// Stops a transfer that runs in another thread. cancel() may be called from any
// thread at any time; the transfer in progress ends at once with
// TransferError::Kind::Cancelled, and so does every later one until reset().
class CancelToken {
public:
    CancelToken() = default;
    CancelToken(const CancelToken&) = delete;
    CancelToken& operator=(const CancelToken&) = delete;

    void cancel();
    void reset();
    bool isCancelled() const { return cancelled_.load(); }

private:
    friend class CurlSession;
    // The transfer in progress, interrupted by cancel(); set and cleared by it.
    void attach(CurlSession* session);
    void detach();

    std::mutex mutex_;
    CurlSession* session_ = nullptr;
    std::atomic<bool> cancelled_{false};
};

// True when a name may become a file name on a server or on disk without
// leaving its folder: not empty, no path separators, no "..", no control
// characters.
bool isSafeFileName(const QString& name);

} // namespace platform
