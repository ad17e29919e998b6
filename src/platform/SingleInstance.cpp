#include "platform/SingleInstance.h"

#include <QDir>

namespace platform {

SingleInstance::SingleInstance(const QString& folder, const QString& fileName)
    : path_(QDir(folder).filePath(fileName)), lock_(path_) {
    // By default QLockFile takes over a lock older than 30 seconds, and where
    // the file system has no native locks (network shares) that includes the
    // lock of a copy that still runs. The program runs for days: only a dead
    // holder makes the lock stale.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock() {
    if (lock_.isLocked()) {
        failure_ = Failure::None;
        return true;
    }
    if (lock_.tryLock(0)) {
        failure_ = Failure::None;
        return true;
    }
    failure_ =
        lock_.error() == QLockFile::LockFailedError ? Failure::HeldByAnother : Failure::CannotLock;
    return false;
}

void SingleInstance::unlock() {
    if (lock_.isLocked())
        lock_.unlock();
}

} // namespace platform
