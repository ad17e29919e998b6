#include "platform/MailTransport.h"

#include "platform/CurlSession.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUrl>

#include <memory>
#include <optional>

namespace platform {

namespace {

using Kind = TransferError::Kind;

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

void append(Slist& list, const QByteArray& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw std::bad_alloc();
    (void)list.release();
    list.reset(grown);
}

bool isPrintableAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Line ends and other control characters have no place in a header value; a
// blank keeps the words apart.
QString oneLine(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        result += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QChar(QLatin1Char(' ')) : c;
    return result.trimmed();
}

// RFC 2047 encoded words in UTF-8/base64, each at most 75 characters and never
// splitting a character, folded onto lines of their own.
QByteArray encodedWords(const QString& text) {
    const int maxBytes = 45; // 60 base64 characters + 12 of framing
    QByteArrayList words;
    QByteArray chunk;
    for (int i = 0; i < text.size(); ++i) {
        int length = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            length = 2;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        i += length - 1;
        if (chunk.size() + bytes.size() > maxBytes) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return words.join("\r\n ");
}

bool isAtomText(const QString& text) {
    static const QString specials = QStringLiteral("!#$%&'*+-/=?^_`{|}~ ");
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && !specials.contains(c))
            return false;
    return true;
}

// A display name as a header phrase: as it is, quoted, or encoded.
QByteArray phrase(const QString& name) {
    const QString clean = oneLine(name);
    if (clean.isEmpty())
        return {};
    if (isPrintableAscii(clean) && clean.size() <= 200 && !clean.contains(QLatin1String("=?"))) {
        if (isAtomText(clean))
            return clean.toLatin1();
        QString quoted = clean;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
        return '"' + quoted.toLatin1() + '"';
    }
    return encodedWords(clean);
}

// The address as the envelope and the headers carry it: ASCII, the domain in
// its ACE form. Empty when it cannot be an address. A bare login name without
// a domain passes: some accounts send with one as their address.
QByteArray envelopeAddress(const QString& text) {
    const QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            return {};
    }
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const QString local = at < 0 ? address : address.left(at);
    if (local.isEmpty() || !isPrintableAscii(local))
        return {};
    if (at < 0)
        return local.toLatin1();
    const QByteArray domain = QUrl::toAce(address.mid(at + 1));
    if (domain.isEmpty())
        return {};
    return local.toLatin1() + '@' + domain;
}

QByteArray mailbox(const MailAddress& a) {
    const QByteArray address = envelopeAddress(a.address);
    const QByteArray name = phrase(a.name);
    return name.isEmpty() ? address : name + " <" + address + '>';
}

QByteArray headerDate(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    int offset = local.offsetFromUtc() / 60;
    const char sign = offset < 0 ? '-' : '+';
    offset = qAbs(offset);
    return QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
           sign + QByteArray::number(offset / 60).rightJustified(2, '0') +
           QByteArray::number(offset % 60).rightJustified(2, '0');
}

bool isValidMessageId(const QString& id) {
    return !id.isEmpty() && id.size() < 400 && id.contains(QLatin1Char('@')) &&
           isPrintableAscii(id) && !id.contains(QLatin1Char(' ')) &&
           !id.contains(QLatin1Char('<')) && !id.contains(QLatin1Char('>'));
}

QByteArray contentDisposition(const QString& fileName) {
    if (isPrintableAscii(fileName) && fileName.size() <= 200 &&
        !fileName.contains(QLatin1Char('"')) && !fileName.contains(QLatin1Char('\\')))
        return "Content-Disposition: attachment; filename=\"" + fileName.toLatin1() + '"';
    // Old readers take the encoded words, current ones the RFC 2231 form.
    QByteArray words = encodedWords(fileName.left(120));
    words.replace("\r\n ", " ");
    return "Content-Disposition: attachment; filename=\"" + words + "\";\r\n filename*=UTF-8''" +
           QUrl::toPercentEncoding(fileName, "!#$&+-.^_`|~");
}

std::optional<QUrl> serverUrl(const SmtpSettings& server) {
    QUrl url;
    url.setScheme(server.security == SmtpSettings::Security::ImplicitTls ? QStringLiteral("smtps")
                                                                         : QStringLiteral("smtp"));
    url.setHost(server.host.trimmed(), QUrl::StrictMode);
    url.setPort(server.port);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

TransferError invalid(const QString& message) {
    return TransferError::make(Kind::InvalidInput, message);
}

// Watches the commands of one attempt: a login was asked for, so the envelope
// must not go out before an AUTH did. The last command tells which step a
// refusal of the server answered.
struct LoginWatch {
    CurlSession* session = nullptr;
    bool loginWanted = false;
    bool authSent = false;
    QByteArray lastCommand;

    static void onCommand(void* self, const QByteArray& line) {
        auto* watch = static_cast<LoginWatch*>(self);
        // The QUIT after a refusal says nothing about what was refused.
        if (!line.toUpper().startsWith("QUIT"))
            watch->lastCommand = line.left(16).toUpper();
        if (line.startsWith("AUTH "))
            watch->authSent = true;
        else if (line.startsWith("MAIL FROM") && watch->loginWanted && !watch->authSent)
            watch->session->abortOnNextReply();
    }
};

// A server that takes a mail only over TLS answers 530 and names STARTTLS
// (RFC 3207); a 530 for a missing login names no TLS.
bool demandsTls(const TransferError& e) {
    return e.kind == Kind::Refused && e.serverCode == 530 &&
           e.detail.contains(QLatin1String("TLS"), Qt::CaseInsensitive);
}

// The library's failure as the user reads it: one Dutch sentence by what went
// wrong with the mail server, what the server or the library said kept as the
// detail.
TransferError mailError(TransferError e, const LoginWatch& watch) {
    if (demandsTls(e)) {
        e.kind = Kind::TlsDemanded;
        e.message = QStringLiteral("De mailserver neemt alleen e-mail aan over een beveiligde "
                                   "verbinding (STARTTLS); de e-mail is niet verzonden");
        return e;
    }
    QString message;
    switch (e.kind) {
    case Kind::HostNotFound:
        message = QStringLiteral("De mailserver is niet gevonden; controleer de naam van de "
                                 "server in de instellingen");
        break;
    case Kind::Connect:
        message = QStringLiteral("Er kan geen verbinding met de mailserver worden gemaakt");
        break;
    case Kind::Timeout:
        message = QStringLiteral("De mailserver antwoordt niet op tijd");
        break;
    case Kind::Connection:
        message = QStringLiteral("De verbinding met de mailserver is verbroken");
        break;
    case Kind::Tls:
        if (e.libraryCode == CURLE_PEER_FAILED_VERIFICATION ||
            e.libraryCode == CURLE_SSL_CACERT_BADFILE ||
            e.detail.contains(QLatin1String("certificate"), Qt::CaseInsensitive))
            message = QStringLiteral("Het certificaat van de mailserver wordt niet vertrouwd; "
                                     "de e-mail is niet verzonden");
        else if (e.libraryCode == CURLE_USE_SSL_FAILED)
            message = QStringLiteral("De mailserver biedt geen beveiligde verbinding aan");
        else
            message = QStringLiteral("De beveiligde verbinding met de mailserver is mislukt");
        break;
    case Kind::Login:
        message = QStringLiteral("De mailserver weigert de gebruikersnaam of het wachtwoord");
        break;
    case Kind::Refused:
        if (watch.lastCommand.startsWith("RCPT"))
            message = QStringLiteral("De mailserver weigert het adres van de ontvanger");
        else if (watch.lastCommand.startsWith("MAIL"))
            message = QStringLiteral("De mailserver weigert het afzenderadres");
        else
            message = QStringLiteral("De mailserver weigert de e-mail");
        break;
    default:
        return e;
    }
    e.message = message;
    return e;
}

TransferError loginNotCompleted(const QString& detail) {
    return TransferError::make(Kind::LoginNotCompleted,
                               QStringLiteral("Het inloggen op de mailserver is niet gelukt"),
                               detail);
}

} // namespace

QString MailTransport::makeMessageId(const QString& prefix, const QString& fromAddress,
                                     const QString& fallbackDomain) {
    const QString address = QString::fromLatin1(envelopeAddress(fromAddress));
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    QString domain = at < 0 ? QString() : address.mid(at + 1);
    // A sender without a domain: the mail server's name is the one real name
    // at hand, better than one made up.
    if (domain.isEmpty())
        domain = QString::fromLatin1(QUrl::toAce(fallbackDomain.trimmed()));
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");
    const quint64 random = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1.%2@%3").arg(prefix).arg(random, 16, 16, QLatin1Char('0')).arg(domain);
}

TransferError MailTransport::check(const SmtpSettings& server, const MailMessage& message) {
    if (server.host.trimmed().isEmpty())
        return invalid(QStringLiteral("Er is geen mailserver opgegeven"));
    if (server.port < 1 || server.port > 65535)
        return invalid(QStringLiteral("De poort %1 van de mailserver ligt niet tussen 1 en 65535")
                           .arg(server.port));
    if (!serverUrl(server))
        return invalid(
            QStringLiteral("De naam van de mailserver \"%1\" is ongeldig").arg(server.host));
    if (envelopeAddress(message.from.address).isEmpty())
        return invalid(QStringLiteral("Het afzenderadres \"%1\" is geen geldig e-mailadres")
                           .arg(message.from.address));
    if (envelopeAddress(message.to.address).isEmpty())
        return invalid(
            QStringLiteral("Het adres \"%1\" is geen geldig e-mailadres").arg(message.to.address));
    for (const QString& path : message.attachments) {
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            return TransferError::make(Kind::LocalFile,
                                       QStringLiteral("De bijlage \"%1\" kan niet gelezen worden")
                                           .arg(QDir::toNativeSeparators(path)));
    }
    return {};
}

TransferError MailTransport::send(const SmtpSettings& server, const MailMessage& message,
                                  CancelToken* cancel) {
    if (TransferError e = check(server, message); e.failed())
        return e;

    CurlSession session;
    if (!session.ready())
        return session.unavailable();
    session.prepare(server.timeouts);
    CURL* h = session.easy();
    const QByteArray url = serverUrl(server)->toString(QUrl::FullyEncoded).toLatin1();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Whatever the account's settings ask, nothing below TLS 1.2 and never an
    // unverified certificate.
    session.requireVerifiedTls(server.caFile);
    if (server.login && server.user.isEmpty()) {
        // Without a user name there is no login to do; the connection is still
        // made, so that an unreachable server is reported as such.
        curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
        const CURLcode code = session.perform(cancel);
        if (code != CURLE_OK)
            return mailError(session.error(code), LoginWatch{});
        return loginNotCompleted(QStringLiteral("geen gebruikersnaam"));
    }

    // A password never goes over a connection without TLS, whatever the
    // settings say and whichever server it is: with a login, any connection
    // that is not TLS from its start must turn into one by STARTTLS before
    // the AUTH, or the mail is refused. Without a login nothing secret goes
    // over the line, and the settings decide.
    switch (server.security) {
    case SmtpSettings::Security::StartTls:
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    case SmtpSettings::Security::StartTlsIfOffered:
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(server.login ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        break;
    case SmtpSettings::Security::None:
        if (server.login)
            curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    case SmtpSettings::Security::ImplicitTls:
        break;
    }
    // One connection per mail; it is closed (QUIT) before send() returns.
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);

    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    if (server.login) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    LoginWatch watch{&session, server.login, false, {}};
    session.observeCommands(&LoginWatch::onCommand, &watch);

    const QByteArray from = '<' + envelopeAddress(message.from.address) + '>';
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    Slist recipients;
    append(recipients, '<' + envelopeAddress(message.to.address) + '>');
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());

    const QString messageId =
        isValidMessageId(message.messageId)
            ? message.messageId
            : makeMessageId(QStringLiteral("vorplando"), message.from.address, server.host);
    const QString subject = oneLine(message.subject);
    Slist headers;
    append(headers, "Date: " + headerDate(message.date.isValid() ? message.date
                                                                 : QDateTime::currentDateTime()));
    append(headers, "From: " + mailbox(message.from));
    append(headers, "To: " + mailbox(message.to));
    append(headers, "Subject: " + ((isPrintableAscii(subject) && subject.size() <= 900 &&
                                    !subject.contains(QLatin1String("=?")))
                                       ? subject.toLatin1()
                                       : encodedWords(subject)));
    append(headers, "Message-ID: <" + messageId.toLatin1() + '>');
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    std::vector<Slist> partHeaders; // must outlive the MIME tree that points at them
    Mime mime(curl_mime_init(h));
    if (!mime)
        throw std::bad_alloc();
    const QByteArray html = message.html.toUtf8();
    const QByteArray text = message.text.toUtf8();
    if (text.isEmpty()) {
        curl_mimepart* body = curl_mime_addpart(mime.get());
        curl_mime_data(body, html.constData(), size_t(html.size()));
        curl_mime_type(body, "text/html; charset=utf-8");
        curl_mime_encoder(body, "quoted-printable");
    } else {
        // The plain text first: a reader shows the last alternative it can.
        Mime alternatives(curl_mime_init(h));
        if (!alternatives)
            throw std::bad_alloc();
        const std::pair<const QByteArray*, const char*> bodies[] = {
            {&text, "text/plain; charset=utf-8"}, {&html, "text/html; charset=utf-8"}};
        for (const auto& [data, type] : bodies) {
            curl_mimepart* part = curl_mime_addpart(alternatives.get());
            curl_mime_data(part, data->constData(), size_t(data->size()));
            curl_mime_type(part, type);
            curl_mime_encoder(part, "quoted-printable");
        }
        curl_mimepart* body = curl_mime_addpart(mime.get());
        if (curl_mime_subparts(body, alternatives.get()) != CURLE_OK)
            throw std::bad_alloc();
        (void)alternatives.release(); // the outer tree owns it now
        curl_mime_type(body, "multipart/alternative");
    }

    const QMimeDatabase types;
    for (const QString& path : message.attachments) {
        const QFileInfo info(path);
        curl_mimepart* part = curl_mime_addpart(mime.get());
        if (curl_mime_filedata(part, info.absoluteFilePath().toLocal8Bit().constData()) != CURLE_OK)
            return TransferError::make(Kind::LocalFile,
                                       QStringLiteral("De bijlage \"%1\" kan niet gelezen worden")
                                           .arg(QDir::toNativeSeparators(path)));
        const QByteArray type =
            types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1();
        curl_mime_type(part, type.isEmpty() ? "application/octet-stream" : type.constData());
        curl_mime_encoder(part, "base64");
        Slist disposition;
        append(disposition, contentDisposition(info.fileName()));
        curl_mime_headers(part, disposition.get(), 0);
        partHeaders.push_back(std::move(disposition));
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = session.perform(cancel);
    if (code == CURLE_OK)
        return {};
    if (session.abortedOnReply())
        return loginNotCompleted(QStringLiteral("de server biedt geen inlog aan"));
    if (code == CURLE_LOGIN_DENIED && !watch.authSent)
        return loginNotCompleted(QStringLiteral("de server biedt geen AUTH LOGIN aan"));
    if (code == CURLE_USE_SSL_FAILED && server.login)
        return TransferError::make(
            Kind::LoginNeedsTls,
            QStringLiteral("De mailserver biedt geen beveiligde verbinding (STARTTLS) aan; het "
                           "wachtwoord wordt niet onbeveiligd verzonden en de e-mail is niet "
                           "verzonden"),
            session.error(code).detail);
    return mailError(session.error(code), watch);
}

} // namespace platform
