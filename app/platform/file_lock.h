#pragma once
// A lock on a file, shared between processes: the running instance of the player holds
// one for as long as its process lives, and settings writers hold one while they write.
// The system releases it when the holder ends, even by a crash, so a stale lock never
// blocks anyone.

#include <QString>

class CFileLock {
public:
    explicit CFileLock(QString path);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // True when this process now holds the lock (or already did). Never waits.
    bool TryLock();
    // Waits until this process holds the lock; false only when the lock file cannot be
    // opened.
    bool Lock();

private:
    bool Acquire(bool wait);

    QString path_;
    int fd_ = -1;
    bool held_ = false;
};
