#pragma once

#include <QLockFile>
#include <QString>

namespace platform {

// Makes sure one copy of the program runs per folder: a lock file in the
// given folder (the program folder, or the user's runtime folder) that the
// running copy holds until it ends. A lock left behind by a copy that died
// is taken over; a lock held by a live copy is not, however old it is.
class SingleInstance {
public:
    enum class Failure {
        None,
        HeldByAnother, // another live copy holds the lock
        CannotLock,    // the folder is missing or not writable
    };

    explicit SingleInstance(const QString& folder,
                            const QString& fileName = QStringLiteral("vorplando.lock"));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object now holds the lock (also when it already did).
    // Never waits.
    bool tryLock();
    bool isLocked() const { return lock_.isLocked(); }
    // Why the last tryLock() failed.
    Failure failure() const { return failure_; }
    void unlock();

    const QString& lockFilePath() const { return path_; }

private:
    QString path_;
    QLockFile lock_;
    Failure failure_ = Failure::None;
};

} // namespace platform
