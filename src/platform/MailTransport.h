#pragma once

#include "platform/Transfer.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {

struct MailAddress {
    QString address;
    QString name; // display name; may be empty
};

// An SMTP server and the account on it.
struct SmtpSettings {
    enum class Security {
        None,              // plain SMTP
        ImplicitTls,       // TLS from the first byte (SMTPS)
        StartTls,          // STARTTLS; a server that does not offer it is a failure
        StartTlsIfOffered, // STARTTLS when the server offers it, else plain
    };

    QString host;
    int port = 25; // 1 to 65535
    Security security = Security::StartTls;
    bool login = false; // AUTH LOGIN with user and password
    QString user;
    QString password;
    // Certificates are always verified, with TLS 1.2 at least: against the
    // system's store, or against this CA file when given (a private server).
    QString caFile;
    TransferTimeouts timeouts;
};

// One mail: its HTML and, when given, the same text as plain text (the two go
// out as alternatives, as mail readers and spam filters expect), and its
// attachments.
struct MailMessage {
    MailAddress from;
    MailAddress to;
    QString subject;
    QString html;
    QString text;
    QStringList attachments; // full paths, in order
    QString messageId;       // without the angle brackets; made up when empty
    QDateTime date;          // the Date header; the moment of sending when not valid
};

// Sends one mail over SMTP, synchronously: connect, TLS as asked, AUTH LOGIN
// when asked, the envelope and the message as MIME (the plain and the HTML
// text as multipart/alternative in quoted-printable, the attachments in
// base64, non-ASCII names and subject as encoded words), and QUIT. Every line
// stays well under 1000 bytes. A password never goes over a connection
// without TLS: with a login, every security but ImplicitTls demands STARTTLS,
// and a server that offers none is refused (Kind::LoginNeedsTls) before the
// login. A server that takes mail only after STARTTLS, which was not asked
// for, is Kind::TlsDemanded.
//
// Every failure carries a Dutch sentence by its kind (no connection, refused
// by the server, certificate not trusted, ...) as its message and what the
// server or the library said as its detail.
class MailTransport {
public:
    // What can be refused without a connection: the server and port, the two
    // addresses, and attachments that cannot be read.
    static TransferError check(const SmtpSettings& server, const MailMessage& message);

    // One attempt over one connection. Blocks until the mail is accepted or the
    // attempt fails; `cancel` may stop it from another thread.
    // Kind::LoginNotCompleted: a login was asked for, but there is no user name
    // or the server offers no AUTH LOGIN; nothing was sent.
    static TransferError send(const SmtpSettings& server, const MailMessage& message,
                              CancelToken* cancel = nullptr);

    // A unique id for a Message-ID header: the prefix, a point, a random part,
    // "@" and the domain of the sender's address (or, for an address without
    // one, `fallbackDomain`, the mail server's name).
    static QString makeMessageId(const QString& prefix, const QString& fromAddress,
                                 const QString& fallbackDomain = {});
};

} // namespace platform
