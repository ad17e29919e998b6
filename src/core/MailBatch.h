#pragma once

#include "core/MailSender.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace core {

// A set of mails that go out together (price requests, pricing sheets,
// rejection letters, question lists): every mail is started through
// TMailSender, the caller waits until each one has finished without the window
// freezing, and then learns per mail whether the server took it. Only a mail
// reported as sent may be marked sent by the caller; a failed one is named.
//
// Lives on the main thread. Destroying a batch before its mails ended drops
// their reports; the mails themselves still go out.
class MailBatch {
public:
    struct Outcome {
        bool Started = false;
        bool Finished = false;
        TMailResult Result;
    };

    MailBatch();
    ~MailBatch();
    MailBatch(const MailBatch&) = delete;
    MailBatch& operator=(const MailBatch&) = delete;

    // Adds a mail and gives its index; nothing is sent before start().
    int add(const TRTFMail& mail);
    int count() const;

    // Called on the main thread for every text a mail logs (index, text).
    std::function<void(int, const QString&)> onLog;
    // Called on the main thread when a mail has finished, in the order they end.
    std::function<void(int, const TMailResult&)> onMailDone;

    // Starts every mail added and not started yet. Cheap for the main thread:
    // the mails go out in the sender's background threads.
    void start();
    // Runs the event loop until every started mail has finished (sent, failed
    // or stopped); windows keep painting and answering meanwhile. Gives true
    // when all of them were sent. Returns at once when nothing is pending, and
    // early when the program is closing: the mails not finished by then count
    // as stopped.
    bool wait();
    // start() and wait() in one.
    bool run();

    // Asks the mails still under way to stop at their next step.
    void stop();

    bool finished() const;
    const Outcome& outcome(int index) const;
    std::vector<int> sent() const;
    std::vector<int> failed() const; // finished without being sent, stopped ones included
    // "recipient: error" per failed mail, one per line, in the order added;
    // then, after an empty line, detailText().
    QString failureText() const;
    // What the server or the library said of each failed mail, one line
    // "Melding bij recipient: ..." each; empty when they said nothing.
    QString detailText() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::unique_ptr<QObject> receiver_; // its end ends the callbacks of running mails
};

} // namespace core
