#include "core/MailSender.h"

#include "core/SettingsFile.h"

#include "core/Configuration.h"
#include "platform/IniFile.h"
#include "platform/MailTransport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <vector>

namespace core {

namespace {

// Every sender that has been made and not yet deleted, so that the program can
// stop and wait for them when it closes.
struct Registry {
    std::mutex mutex;
    std::vector<TMailSender*> senders;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// The threads the runs share; made by the first Send and removed when the
// application object goes.
QThreadPool* workers = nullptr;

bool onMainThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

QString serverPart(const TRTFMail& mail) {
    return QStringLiteral("Server \"%1\", Login \"%2\" Recipient: \"%3\"")
        .arg(mail.SMTPServer, mail.UserName, mail.Recipient);
}

platform::SmtpSettings smtpSettings(const TRTFMail& mail) {
    using Security = platform::SmtpSettings::Security;
    platform::SmtpSettings s;
    s.host = mail.SMTPServer;
    s.port = mail.SMTPServerPort;
    s.security = Security::None;
    if (mail.UseSSL) {
        switch (mail.UseTLS) {
        case 0:
            s.security = Security::None;
            break;
        case 1:
            s.security = Security::ImplicitTls;
            break;
        case 3:
            s.security = Security::StartTlsIfOffered;
            break;
        default: // 2, and any value the settings should not hold: the safe choice
            s.security = Security::StartTls;
            break;
        }
    }
    s.login = mail.AuthType != 0;
    s.user = mail.UserName;
    s.password = mail.Password;
    s.caFile = mail.CAFile;
    return s;
}

// The error text of the log: a login that could not be done is logged in
// these words, which the log's readers know; the rest as the transport says
// it, detail included.
QString logText(const platform::TransferError& e) {
    if (e.kind == platform::TransferError::Kind::LoginNotCompleted)
        return QStringLiteral("Authentification has not completed.");
    return e.text();
}

// What to change in the settings when a mail needs TLS that it did not ask
// for: the names as the settings dialog shows them, "Use SSL" first when it
// is off.
QString tlsAdvice(const TRTFMail& mail, const QString& choice) {
    return mail.UseSSL
               ? QStringLiteral("Kies in de instellingen (tab \"e-mail instellingen\") ") + choice
               : QStringLiteral("Zet in de instellingen (tab \"e-mail instellingen\") "
                                "\"Use SSL\" aan en kies ") +
                     choice;
}

// The advice that goes after the transport's sentence, when there is one.
QString advice(platform::TransferError::Kind kind, const TRTFMail& mail) {
    using Kind = platform::TransferError::Kind;
    if (kind == Kind::LoginNeedsTls)
        return tlsAdvice(mail, QStringLiteral("bij \"Use TLS\" utUseImplicitTLS met de TLS-poort "
                                              "van de server (meestal 465), of zet \"Auth Type\" "
                                              "op satNone als de server e-mail aanneemt zonder in "
                                              "te loggen"));
    if (kind == Kind::TlsDemanded)
        return tlsAdvice(mail, QStringLiteral("bij \"Use TLS\" utUseRequireTLS"));
    return {};
}

void fail(TMailResult& result, const platform::TransferError& e, const TRTFMail& mail) {
    result.Error = e.message;
    if (const QString more = advice(e.kind, mail); !more.isEmpty())
        result.Error += QStringLiteral(". ") + more;
    result.Detail = e.detail;
    if (e.kind == platform::TransferError::Kind::LoginNotCompleted)
        result.Detail =
            logText(e) + (e.detail.isEmpty() ? QString() : QStringLiteral(" ") + e.detail);
    // One line each, whatever the server put in its reply.
    for (QString* text : {&result.Error, &result.Detail})
        *text = text->simplified();
}

} // namespace

// The callbacks and the object they belong to. Made on the main thread, read
// there only; the worker merely passes it along.
struct TMailSender::Binding {
    QPointer<QObject> receiver;
    bool bound = false; // a receiver was given, so its end ends the callbacks
    TLogEvent onLog;
    TDoneEvent onDone;

    bool receiverGone() const { return bound && receiver.isNull(); }
};

// The answer to one log text, handed from the main thread to the worker.
struct TMailSender::Answer {
    std::mutex mutex;
    std::condition_variable changed;
    bool given = false;
    bool value = true;

    void give(bool answer) {
        {
            const std::lock_guard lock(mutex);
            if (given)
                return;
            given = true;
            value = answer;
        }
        changed.notify_all();
    }
};

TRTFMail TRTFMail::FromSettings(const Configuration& config) {
    const SettingsFile settings(config.settingsFile());
    const SmtpSettings smtp = settings.smtp(SettingsFile::SmtpDefaults::MailSender);
    const auto small = [](int value) {
        return quint8(std::clamp(value, 0, 255));
    };
    TRTFMail mail;
    mail.UserName = smtp.userName;
    mail.Password = smtp.password;
    mail.SMTPServer = smtp.server;
    mail.SMTPServerPort = smtp.port;
    mail.UseSSL = smtp.useSsl;
    // Every mail asks for TLS 1.0 whatever the setting holds; the transport
    // raises that to TLS 1.2 in any case.
    mail.SSLMethod = 3;
    mail.UseTLS = small(smtp.useTls);
    mail.AuthType = small(smtp.authType);
    mail.MaxAttemptCount = smtp.maxAttemptCount;
    mail.FromName = settings.senderName();
    if (!isMailAddress(mail.UserName)) {
        const QString own = settings.local().emailadres.trimmed();
        if (isMailAddress(own))
            mail.FromAddress = own;
    }
    mail.CAFile = config.mailCaFile();
    return mail;
}

QString TMailResult::reason(const QString& lineEnd) const {
    QString text = Error.isEmpty() ? QStringLiteral("niet verzonden") : Error;
    if (!Detail.isEmpty())
        text += lineEnd + QStringLiteral("    melding: ") + Detail;
    return text;
}

bool TRTFMail::isMailAddress(const QString& text) {
    const QString address = text.trimmed();
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1)
        return false;
    for (const QChar c : address)
        if (c.isSpace() || c.unicode() < 0x20 || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char(',') || c == QLatin1Char(';'))
            return false;
    return true;
}

QString TRTFMail::plainOf(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    QString text = document.toPlainText();
    text.replace(QChar(QChar::Nbsp), QLatin1Char(' '));
    return text;
}

QString TMailSender::AttemptFailedText(const TRTFMail& mail, int attempt, const QString& error) {
    return serverPart(mail) +
           QStringLiteral("; Attempt #%1 Failed. Error message: %2").arg(attempt).arg(error);
}

QString TMailSender::OkText(const TRTFMail& mail) {
    return serverPart(mail) + QStringLiteral(": Ok");
}

QString TMailSender::ExceptionText(const TRTFMail& mail, const QString& error) {
    return serverPart(mail) + QStringLiteral(": Exception: ") + error;
}

TMailSender::TMailSender(const TRTFMail& mail, std::shared_ptr<Binding> binding)
    : mail_(mail), binding_(std::move(binding)) {
    const std::lock_guard lock(registry().mutex);
    registry().senders.push_back(this);
}

TMailSender::~TMailSender() {
    const std::lock_guard lock(registry().mutex);
    auto& senders = registry().senders;
    senders.erase(std::remove(senders.begin(), senders.end(), this), senders.end());
}

void TMailSender::Send(const TRTFMail& Mail, bool Sync, QObject* Receiver, TLogEvent OnLog,
                       TDoneEvent OnDone) {
    if (!workers && QCoreApplication::instance() && onMainThread()) {
        workers = new QThreadPool;
        workers->setMaxThreadCount(ParallelMails);
        // Closing the program stops the mails under way and waits for their
        // workers, before any window is destroyed; the post routine catches an
        // application that ends without its event loop, and ends the threads.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         &TMailSender::StopAllAndWait);
        qAddPostRoutine([] {
            StopAllAndWait();
            delete workers;
            workers = nullptr;
        });
    }

    auto binding = std::make_shared<Binding>();
    binding->receiver = Receiver;
    binding->bound = Receiver != nullptr;
    binding->onLog = std::move(OnLog);
    binding->onDone = std::move(OnDone);

    // Without an application (or before the main thread made the pool) there
    // is no main thread to hand the callbacks to: the mail runs here.
    if (Sync || !workers) {
        TMailSender sender(Mail, std::move(binding));
        sender.Execute();
        return;
    }
    // Deleted by the pool when its run is over.
    workers->start(new TMailSender(Mail, std::move(binding)));
}

void TMailSender::run() {
    Execute();
}

void TMailSender::Execute() {
    TMailResult result;
    // Nothing may leave a worker thread: the pool would end the program. A
    // failure that is not a transfer's is this mail's failure, told in Dutch.
    try {
        if (!mail_.Recipient.isEmpty())
            RunSteps(result);
    } catch (const std::exception& failure) {
        result = Unexpected(QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        result = Unexpected({});
    }
    Done(result);
}

TMailResult TMailSender::Unexpected(const QString& what) {
    TMailResult result;
    result.Error = QStringLiteral("Bij het verzenden van de e-mail is een onverwachte fout "
                                  "opgetreden; de e-mail is niet verzonden");
    result.Detail = what.simplified();
    try {
        Log(ExceptionText(mail_, result.Error + (result.Detail.isEmpty()
                                                     ? QString()
                                                     : QStringLiteral(" ") + result.Detail)));
    } catch (...) {
        // The log is lost; OnDone still tells.
    }
    return result;
}

void TMailSender::RunSteps(TMailResult& result) {
    const auto stopped = [&result] {
        result.Stopped = true;
    };
    if (!Log(QStringLiteral("Start Send")))
        return stopped();
    const platform::SmtpSettings server = smtpSettings(mail_);
    if (!Log(QStringLiteral("Generate message")))
        return stopped();

    platform::MailMessage message;
    message.from = {mail_.senderAddress(), mail_.FromName};
    message.to = {mail_.Recipient, mail_.RecipientName};
    message.subject = mail_.Subject;
    message.html = mail_.HtmlBody;
    message.text = mail_.PlainBody;
    message.attachments = mail_.Attachments;
    // The worker thread and the moment of building; the transport adds a random part
    // so that two mails of one second never share an id.
    message.messageId = platform::MailTransport::makeMessageId(
        QStringLiteral("%1.%2")
            .arg(quintptr(QThread::currentThreadId()))
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))),
        message.from.address, mail_.SMTPServer);
    if (const platform::TransferError e = platform::MailTransport::check(server, message);
        e.failed()) {
        fail(result, e, mail_);
        Log(ExceptionText(mail_, logText(e)));
        return;
    }

    const int attempts = std::max(1, mail_.MaxAttemptCount);
    for (int attempt = 1;; ++attempt) {
        if (!Log(QStringLiteral("Try Send... Attempt #%1").arg(attempt)))
            return stopped();
        const platform::TransferError e = platform::MailTransport::send(server, message, &cancel_);
        if (!e.failed())
            break;
        if (stop_)
            return stopped();
        const QString error = logText(e);
        if (attempt >= attempts) {
            fail(result, e, mail_);
            Log(ExceptionText(mail_, error));
            return;
        }
        if (!Log(AttemptFailedText(mail_, attempt, error)))
            return stopped();
    }
    result.Sent = true;
    Log(OkText(mail_));
}

bool TMailSender::Log(const QString& text) {
    if (stop_)
        return false;
    if (!binding_->onLog)
        return true;
    if (onMainThread() || !QCoreApplication::instance()) {
        if (binding_->receiverGone())
            return true;
        return binding_->onLog(text) && !stop_;
    }

    auto answer = std::make_shared<Answer>();
    {
        const std::lock_guard lock(pendingMutex_);
        pending_ = answer;
    }
    if (stop_) // asked between the first test and pending_ being set
        answer->give(false);
    // When the call is dropped unrun (the application is gone), the run goes on
    // as if the answer were true; a stop still ends it.
    const std::shared_ptr<void> dropped(nullptr, [answer](void*) { answer->give(true); });
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [binding = binding_, answer, dropped, text] {
            bool value = true;
            if (!binding->receiverGone() && binding->onLog)
                value = binding->onLog(text);
            answer->give(value);
        },
        Qt::QueuedConnection);
    {
        std::unique_lock lock(answer->mutex);
        answer->changed.wait(lock, [&answer] { return answer->given; });
    }
    {
        const std::lock_guard lock(pendingMutex_);
        pending_.reset();
    }
    return answer->value && !stop_;
}

void TMailSender::Done(const TMailResult& result) {
    if (!binding_->onDone)
        return;
    if (onMainThread() || !QCoreApplication::instance()) {
        if (!binding_->receiverGone())
            binding_->onDone(result);
        return;
    }
    // Not waited for: the worker ends, and the call reaches the receiver when
    // the main thread comes to it, if the receiver still exists then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [binding = binding_, result] {
            if (!binding->receiverGone() && binding->onDone)
                binding->onDone(result);
        },
        Qt::QueuedConnection);
}

void TMailSender::RequestStop() {
    stop_ = true;
    cancel_.cancel();
    const std::lock_guard lock(pendingMutex_);
    if (pending_)
        pending_->give(false);
}

void TMailSender::StopAll() {
    const std::lock_guard lock(registry().mutex);
    for (TMailSender* sender : registry().senders)
        sender->RequestStop();
}

void TMailSender::StopAllAndWait() {
    StopAll();
    // Runs still waiting for a thread start, see the stop at once and end.
    if (workers)
        workers->waitForDone();
}

int TMailSender::ActiveCount() {
    const std::lock_guard lock(registry().mutex);
    return int(registry().senders.size());
}

} // namespace core
