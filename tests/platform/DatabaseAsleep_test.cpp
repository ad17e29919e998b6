// A workstation that sleeps in the middle of a save: its monotonic clock
// (the one QElapsedTimer reads) stands still while it sleeps, and the
// database server goes on without it. The machine's clocks are stood in for
// here as its kernel keeps them across a sleep, for this process alone, so
// these tests run in a process of their own.
#include "PrivateServer.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"

#include <QThread>
#include <array>
#include <atomic>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <time.h>
#include <vector>

using platform::Database;
using platform::DatabaseError;
using testsupport::connectionId;
using testsupport::PrivateServer;

namespace {

using ClockReader = int (*)(clockid_t, timespec*);

ClockReader kernelClock() {
    static const auto reader = reinterpret_cast<ClockReader>(dlsym(RTLD_NEXT, "clock_gettime"));
    return reader;
}

constexpr qint64 kNs = 1'000'000'000;

qint64 nanoseconds(const timespec& time) {
    return qint64(time.tv_sec) * kNs + time.tv_nsec;
}

// The clocks that stop while the machine sleeps; boot time and wall time
// count on.
constexpr std::array<clockid_t, 2> kStopping{CLOCK_MONOTONIC, CLOCK_MONOTONIC_COARSE};

std::atomic<bool> asleep{false};
std::array<std::atomic<qint64>, kStopping.size()> fellAsleepAt{};
std::atomic<qint64> slept{0};

int stoppingIndex(clockid_t clock) {
    for (size_t i = 0; i < kStopping.size(); ++i)
        if (kStopping[i] == clock)
            return static_cast<int>(i);
    return -1;
}

qint64 kernelNow(clockid_t clock) {
    timespec now{};
    kernelClock()(clock, &now);
    return nanoseconds(now);
}

// From here on the monotonic clocks stand still.
void fallAsleep() {
    for (size_t i = 0; i < kStopping.size(); ++i)
        fellAsleepAt[i] = kernelNow(kStopping[i]);
    asleep = true;
}

// They go on from where they stood; what the machine slept, they never count.
void wakeUp() {
    slept += kernelNow(CLOCK_MONOTONIC) - fellAsleepAt[0];
    asleep = false;
}

} // namespace

// Every reading of a clock in this process, Qt's and the client library's
// included, comes here.
extern "C" int clock_gettime(clockid_t clock, timespec* time) noexcept {
    const int result = kernelClock()(clock, time);
    const int stopping = stoppingIndex(clock);
    if (result != 0 || stopping < 0)
        return result;
    const qint64 now = (asleep ? fellAsleepAt[static_cast<size_t>(stopping)].load()
                               : nanoseconds(*time)) -
                       slept;
    time->tv_sec = static_cast<time_t>(now / kNs);
    time->tv_nsec = static_cast<long>(now % kNs);
    return 0;
}

namespace {

// A session of `settings`'s server that has the number `id`: connections are
// opened until one gets it. Gives none when a later number came first.
std::unique_ptr<Database> sessionNumbered(const platform::DatabaseSettings& settings,
                                          const QString& id,
                                          std::vector<std::unique_ptr<Database>>& others) {
    for (;;) {
        auto session = std::make_unique<Database>(settings);
        const QString got = connectionId(*session);
        if (got == id)
            return session;
        if (got.toULongLong() > id.toULongLong())
            return nullptr;
        others.push_back(std::move(session));
    }
}

// Waits until the server of `session` has been up for `seconds`.
void untilUpFor(Database& session, int seconds) {
    for (;;) {
        platform::Query uptime(session);
        uptime << S("SHOW GLOBAL STATUS LIKE 'Uptime'");
        uptime.open();
        if (uptime.field(S("Value")).toInt() >= seconds)
            return;
        QThread::msleep(100);
    }
}

// A save's transaction is open on a connection of some seconds when the
// workstation falls asleep; the server is started again meanwhile, another
// workstation of the same login gets the old session's number on the new
// server, and the new server has been up for longer than the workstation
// was awake since its connection opened when it wakes. The save fails once
// and the next action works, and the other workstation's session is left
// alone: the new server never had the old session.
TEST(DatabaseAsleep, AServerRestartedWhileTheWorkstationSleptEndsNoSessionOfAnother) {
    PrivateServer server;
    Database user(server.settings());
    user.execute(S("CREATE TABLE kladblok (id INT AUTO_INCREMENT PRIMARY KEY, naam "
                   "VARCHAR(40) NOT NULL)"));
    std::optional<platform::Transaction> save(std::in_place, user);
    user.execute(S("INSERT INTO kladblok (naam) VALUES ('voor de slaap')"));
    const QString old = connectionId(user);
    QThread::sleep(2);

    fallAsleep();
    server.restart();
    std::vector<std::unique_ptr<Database>> others;
    const std::unique_ptr<Database> bystander = sessionNumbered(server.settings(), old, others);
    ASSERT_NE(bystander, nullptr) << "no session of the new server got number " << old;
    untilUpFor(*bystander, 4);
    wakeUp();

    EXPECT_THROW(user.execute(S("INSERT INTO kladblok (naam) VALUES ('na de slaap')")),
                 DatabaseError);
    save.reset();
    EXPECT_NE(connectionId(user), old);
    EXPECT_EQ(connectionId(*bystander), old) << "the other workstation's session was ended";
}

} // namespace
