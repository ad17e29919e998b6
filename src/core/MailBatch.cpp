#include "core/MailBatch.h"

#include "core/BackgroundWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <stdexcept>

namespace core {

struct MailBatch::State {
    std::vector<TRTFMail> mails;
    std::vector<Outcome> outcomes;
    int pending = 0;
    bool stopRequested = false;
    QPointer<QEventLoop> loop; // the wait() under way, if any
    // Held while mails are under way: their results belong to the open
    // project, which must stay open until they are in.
    std::unique_ptr<BackgroundWork> busy;

    void oneFewer() {
        if (--pending == 0)
            busy.reset();
    }
};

MailBatch::MailBatch()
    : state_(std::make_shared<State>()), receiver_(std::make_unique<QObject>()) {}

MailBatch::~MailBatch() {
    // Nobody is left to record the results of mails still under way.
    state_->busy.reset();
}

int MailBatch::add(const TRTFMail& mail) {
    state_->mails.push_back(mail);
    // Mail readers and spam filters expect the text beside the HTML.
    TRTFMail& added = state_->mails.back();
    if (added.PlainBody.isEmpty() && !added.HtmlBody.isEmpty())
        added.PlainBody = TRTFMail::plainOf(added.HtmlBody);
    state_->outcomes.emplace_back();
    return int(state_->mails.size()) - 1;
}

int MailBatch::count() const {
    return int(state_->mails.size());
}

void MailBatch::start() {
    const std::shared_ptr<State> state = state_;
    for (int index = 0; index < count(); ++index) {
        if (state->outcomes[size_t(index)].Started)
            continue;
        state->outcomes[size_t(index)].Started = true;
        ++state->pending;
        if (!state->busy)
            state->busy =
                std::make_unique<BackgroundWork>(QStringLiteral("het verzenden van de e-mails"));
        // The callbacks hold the state, not the batch: they only run while the
        // receiver (owned by the batch) exists, and the state outlives both.
        auto log = [this, state, index](const QString& text) {
            if (onLog)
                onLog(index, text);
            return !state->stopRequested;
        };
        auto done = [this, state, index](const TMailResult& result) {
            Outcome& outcome = state->outcomes[size_t(index)];
            if (outcome.Finished)
                return;
            outcome.Finished = true;
            outcome.Result = result;
            state->oneFewer();
            if (onMailDone)
                onMailDone(index, result);
            if (state->pending == 0 && state->loop)
                state->loop->quit();
        };
        // A mail without application or event loop runs right here; either
        // way each one reports through `done` exactly once.
        TMailSender::Send(state->mails[size_t(index)], false, receiver_.get(), std::move(log),
                          std::move(done));
    }
}

bool MailBatch::wait() {
    const std::shared_ptr<State> state = state_;
    if (state->pending > 0 && QCoreApplication::instance() && !state->loop) {
        QEventLoop loop;
        state->loop = &loop;
        // Closing the program ends every event loop; the mails are stopped by
        // the sender then, and their reports may never come.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop,
                         &QEventLoop::quit);
        if (state->pending > 0)
            loop.exec();
        state->loop = nullptr;
    }
    for (Outcome& outcome : state->outcomes) {
        if (outcome.Started && !outcome.Finished) {
            outcome.Finished = true;
            outcome.Result.Stopped = true;
            state->oneFewer();
        }
    }
    return failed().empty();
}

bool MailBatch::run() {
    start();
    return wait();
}

void MailBatch::stop() {
    state_->stopRequested = true;
}

bool MailBatch::finished() const {
    return state_->pending == 0;
}

const MailBatch::Outcome& MailBatch::outcome(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("MailBatch::outcome");
    return state_->outcomes[size_t(index)];
}

std::vector<int> MailBatch::sent() const {
    std::vector<int> result;
    for (int index = 0; index < count(); ++index)
        if (state_->outcomes[size_t(index)].Result.Sent)
            result.push_back(index);
    return result;
}

std::vector<int> MailBatch::failed() const {
    std::vector<int> result;
    for (int index = 0; index < count(); ++index) {
        const Outcome& outcome = state_->outcomes[size_t(index)];
        if (outcome.Finished && !outcome.Result.Sent)
            result.push_back(index);
    }
    return result;
}

QString MailBatch::failureText() const {
    QStringList lines;
    for (const int index : failed()) {
        const TMailResult& result = state_->outcomes[size_t(index)].Result;
        QString reason = result.Error;
        if (reason.isEmpty())
            reason =
                result.Stopped ? QStringLiteral("afgebroken") : QStringLiteral("niet verzonden");
        QString recipient = state_->mails[size_t(index)].Recipient;
        if (recipient.isEmpty())
            recipient = QStringLiteral("(geen e-mailadres)");
        lines << recipient + QStringLiteral(": ") + reason;
    }
    if (const QString details = detailText(); !details.isEmpty())
        lines << QString() << details;
    return lines.join(QLatin1Char('\n'));
}

QString MailBatch::detailText() const {
    QStringList lines;
    for (const int index : failed()) {
        const QString& detail = state_->outcomes[size_t(index)].Result.Detail;
        if (!detail.isEmpty())
            lines << QStringLiteral("Melding bij %1: %2")
                         .arg(state_->mails[size_t(index)].Recipient, detail);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace core
