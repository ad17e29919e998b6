/*
 * Builds one-line error texts, carries a cancel request to the session attached to a token, and
 * vets file names. The token's mutex guards the session pointer; the flag is atomic, so
 * isCancelled() needs no lock.
 */
#include "platform/Transfer.h"

#include "platform/CurlSession.h"

namespace platform {

QString TransferError::text() const {
    QString result = message;
    if (!detail.isEmpty())
        result += (result.isEmpty() ? QString() : QStringLiteral(": ")) + detail;
    // One line, whatever the server put in its reply.
    result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // Pairs went first, so "a\r\nb" gets one space, not two.
    result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

TransferError TransferError::make(Kind kind, QString message, QString detail) {
    TransferError e;
    e.kind = kind;
    e.message = std::move(message);
    e.detail = std::move(detail);
    return e;
}

void CancelToken::cancel() {
    const std::lock_guard lock(mutex_);
    cancelled_.store(true);
    // Still under the lock: detach() has to wait until interrupt() returns, so the pointer cannot
    // be cleared in between.
    if (session_)
        session_->interrupt();
}

void CancelToken::reset() {
    cancelled_.store(false);
}

void CancelToken::attach(CurlSession* session) {
    const std::lock_guard lock(mutex_);
    session_ = session;
}

void CancelToken::detach() {
    const std::lock_guard lock(mutex_);
    session_ = nullptr;
}

bool isSafeFileName(const QString& name) {
    // A ".." anywhere refuses the name: "a..b" fails, "a.b" passes.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace platform
