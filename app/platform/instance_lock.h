#pragma once
// A lock held by the one running instance of the player for as long as its process
// lives. The system releases it when the process ends, even by a crash, so a stale
// lock never blocks the next start.

#include <QString>

class CInstanceLock {
public:
    explicit CInstanceLock(QString path);
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // True when this process now holds the lock (or already did). Never waits.
    bool TryLock();

private:
    QString path_;
    int fd_ = -1;
    bool held_ = false;
};
