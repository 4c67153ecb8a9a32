/*
 * Takes an exclusive flock() without waiting and keeps it until the object is destroyed.
 */
#include "app/platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CInstanceLock::CInstanceLock(QString path) : path_(std::move(path)) {}

CInstanceLock::~CInstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);  // releases the lock
}

bool CInstanceLock::TryLock() {
    if (held_)
        return true;
    if (fd_ < 0) {
        // Close-on-exec matters: a started program that inherited the descriptor would keep the
        // lock alive after the player ends.
        fd_ = ::open(path_.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return false;
    }
    held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    return held_;
}
