/*
 * Measures what a helper program costs by running it as a child process and taking the usage the
 * kernel reports for it. One private function starts the helper, drains its output and waits; the
 * public ones choose the arguments and the part of the result to return. The helper must stand in
 * the folder of the running test program.
 */
#include "ReaderCost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

QString helper() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("reader_cost"));
}

// Runs the helper with `args`; its first line of output, how it ended and
// its usage.
ReaderCost run(const QStringList& args) {
    ReaderCost cost;
    int out[2];
    if (pipe(out) != 0)
        return cost;
    std::vector<QByteArray> bytes{QFile::encodeName(helper())};
    for (const QString& a : args)
        bytes.push_back(QFile::encodeName(a));
    // These pointers lead into `bytes`, which is complete by now and must outlive the spawn; a
    // null pointer ends the list.
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the writing end must go first: while it is open, the read below never
    // meets the end of the output.
    close(out[1]);
    QByteArray output;
    char buffer[4096];
    // Drained before the wait, since a child that fills the pipe would block on writing and never
    // end. A negative count, as after an interrupting signal, means another try.
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            output.append(buffer, n);
    close(out[0]);
    if (spawned != 0) {
        cost.outcome = QStringLiteral("niet gestart: ") + helper();
        return cost;
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child alone; a peak taken over all children would keep the
    // largest earlier one.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // An exit status other than 0 counts as not finished too, which is how makeCostShape learns of
    // a failure.
    cost.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    cost.outcome = QString::fromUtf8(output).trimmed();
    if (WIFSIGNALED(status))
        cost.outcome += QStringLiteral(" (signaal %1)").arg(WTERMSIG(status));
    cost.peakMb = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return cost;
}

} // namespace

ReaderCost readerCost(const QString& reader, const QString& file) {
    return run({QStringLiteral("read"), reader, file});
}

double helperBaselineMb() {
    static const double baseline = readerCost(QStringLiteral("leeg"), QString()).peakMb;
    return baseline;
}

bool makeCostShape(const QString& shape, const QString& file) {
    return run({QStringLiteral("make"), shape, file}).finished;
}

} // namespace testsupport
