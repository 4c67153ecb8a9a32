/*
 * Implements the lock with flock() on a file that is created when needed and left in place
 * afterwards. Both entry points share Acquire and differ only in whether they wait. The descriptor
 * stays open after a failed attempt and is reused by the next.
 */
#include "app/platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

CFileLock::CFileLock(QString path) : path_(std::move(path)) {}

CFileLock::~CFileLock() {
    if (fd_ >= 0)
        ::close(fd_);  // releases the lock
}

bool CFileLock::Acquire(bool wait) {
    if (held_)
        return true;
    if (fd_ < 0) {
        fd_ = ::open(path_.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return false;
    }
    int result;
    do {
        // A signal can interrupt the waiting call, which is then simply repeated.
        result = ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (result != 0 && wait && errno == EINTR);
    held_ = result == 0;
    return held_;
}

bool CFileLock::TryLock() {
    return Acquire(false);
}

bool CFileLock::Lock() {
    return Acquire(true);
}
