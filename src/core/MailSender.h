#pragma once

#include "platform/Transfer.h"

#include <QObject>
#include <QRunnable>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace core {

class Configuration;

// One outgoing mail and the SMTP account it leaves through. A plain value: the
// caller fills its own copy, the sender takes a copy of its own.
struct TRTFMail {
    QString Recipient;
    QString RecipientName;
    QString SMTPServer;
    qint32 SMTPServerPort = 0; // 1 to 65535; others are refused, never wrapped
    QString UserName;          // the SMTP login
    // The sender's address (From and envelope). Empty: the login.
    QString FromAddress;
    QString Password;
    bool UseSSL = false;
    // 0 SSL 2 .. 5 TLS 1.2. Kept for the settings; the connection uses TLS 1.2
    // or newer whatever it says.
    quint8 SSLMethod = 3;
    // 0 no TLS, 1 implicit TLS, 2 STARTTLS required, 3 STARTTLS when offered;
    // only when UseSSL is set.
    quint8 UseTLS = 0;
    // 0 no login, 1 and 2 AUTH LOGIN with UserName and Password.
    quint8 AuthType = 0;
    qint32 MaxAttemptCount = 1; // below 1 counts as 1
    QString FromName;
    QString Subject;
    QString HtmlBody;
    // The same text as plain text, sent beside the HTML as its alternative.
    QString PlainBody;
    QStringList Attachments; // full paths, in order
    // A CA file to verify a private mail server with; empty: the system's store.
    QString CAFile;

    // A mail with the account of this workstation filled in: [FROM] of
    // instellingen.dat with the defaults every mail reader uses, the company
    // name of [Lokaal] as the sender's name, and the configured CA file. The
    // sender's address is the login when that is an e-mail address (most
    // servers accept no other), else the user's own address of [Lokaal].
    static TRTFMail FromSettings(const Configuration& config);

    // The sender's address as it goes out.
    QString senderAddress() const { return FromAddress.isEmpty() ? UserName : FromAddress; }
    // "name@domain", without blanks: what may stand as a sender's address.
    static bool isMailAddress(const QString& text);
    // The plain text of an HTML body, for PlainBody. Main thread.
    static QString plainOf(const QString& html);
};

// How a run ended, handed to OnDone. Only Sent means the server took the mail.
struct TMailResult {
    bool Sent = false;
    bool Stopped = false; // OnLog answered false, or the program is closing
    // The last error when neither sent nor stopped: a Dutch sentence by what
    // went wrong, for the user.
    QString Error;
    // What the mail server or the library said about it, for a detail line.
    QString Detail;

    // Why the mail did not go, as a message box lists it: the Dutch sentence
    // ("niet verzonden" when there is none) and, on a line of its own after
    // `lineEnd`, the server's or the library's words.
    QString reason(const QString& lineEnd) const;
};

// Sends one TRTFMail in the background, with MaxAttemptCount attempts, and
// reports each step as a text to OnLog, which may stop the run by answering
// false; OnDone is called once at the end of every run. Both run on the main
// thread, and only while their receiver exists: a window that is closed
// meanwhile gets nothing, and its mail still goes out.
//
// Each mail is one run of a worker. Runs share a small pool of threads, so
// that starting many mails costs the main thread next to nothing and the
// account's server never sees more than a few connections at once (servers
// refuse accounts that open many); the other mails wait their turn.
class TMailSender : public QRunnable {
public:
    using TLogEvent = std::function<bool(const QString&)>;
    using TDoneEvent = std::function<void(const TMailResult&)>;

    // Copies Mail and starts the worker (Sync false), or runs the whole mail in
    // the calling thread (Sync true). An empty OnLog counts as answering true.
    static void Send(const TRTFMail& Mail, bool Sync, QObject* Receiver, TLogEvent OnLog,
                     TDoneEvent OnDone);

    template <class R>
    static void Send(const TRTFMail& Mail, bool Sync, R* Receiver, bool (R::*OnLog)(const QString&),
                     void (R::*OnDone)(const TMailResult&)) {
        TLogEvent log;
        if (OnLog)
            log = [Receiver, OnLog](const QString& text) {
                return (Receiver->*OnLog)(text);
            };
        TDoneEvent done;
        if (OnDone)
            done = [Receiver, OnDone](const TMailResult& result) {
                (Receiver->*OnDone)(result);
            };
        Send(Mail, Sync, static_cast<QObject*>(Receiver), std::move(log), std::move(done));
    }

    // Tells every run to stop: the transfer in progress is broken off, a
    // pending OnLog counts as false, nothing more is logged.
    static void StopAll();
    // StopAll, then waits until every worker has ended. The program calls it
    // when it closes; from the main thread only.
    static void StopAllAndWait();
    // Runs that have not ended yet, waiting ones included.
    static int ActiveCount();
    // Mails sent at the same time at most.
    static constexpr int ParallelMails = 3;

    // The texts of a run, as OnLog receives them.
    static QString AttemptFailedText(const TRTFMail& mail, int attempt, const QString& error);
    static QString OkText(const TRTFMail& mail);
    static QString ExceptionText(const TRTFMail& mail, const QString& error);

    ~TMailSender() override;
    TMailSender(const TMailSender&) = delete;
    TMailSender& operator=(const TMailSender&) = delete;

protected:
    void run() override;
    void Execute();

private:
    struct Binding;
    struct Answer;

    TMailSender(const TRTFMail& mail, std::shared_ptr<Binding> binding);

    void RunSteps(TMailResult& result);
    TMailResult Unexpected(const QString& what);
    bool Log(const QString& text);
    void Done(const TMailResult& result);
    void RequestStop();

    const TRTFMail mail_;
    const std::shared_ptr<Binding> binding_;
    std::atomic<bool> stop_{false};
    platform::CancelToken cancel_;
    std::mutex pendingMutex_;
    std::shared_ptr<Answer> pending_; // the OnLog call the worker waits for
};

} // namespace core
