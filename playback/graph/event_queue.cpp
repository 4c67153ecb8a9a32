/*
 * Queues events under one mutex and lets a consumer either block in GetEvent or watch an eventfd
 * from its own event loop. Posting, taking and clearing each update the deque and the descriptor
 * within the same locked section, which keeps the two in step.
 */
#include "playback/graph/event_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace bmd::graph_internal {

CEventQueue::CEventQueue() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CEventQueue::~CEventQueue() {
    if (fd_ >= 0)
        close(fd_);
}

// Call with mutex_ held. signalled_ keeps the eventfd counter at 0 or 1: three posts in a row
// write once, and one read resets it when the last event is taken. The flag changes only after a
// successful transfer, so a failed one is tried again on the next call.
void CEventQueue::SignalLocked(bool readable) {
    if (fd_ < 0 || readable == signalled_)
        return;
    uint64_t value = 1;
    if (readable) {
        if (write(fd_, &value, sizeof value) == sizeof value)
            signalled_ = true;
    } else {
        if (read(fd_, &value, sizeof value) == sizeof value)
            signalled_ = false;
    }
}

HRESULT CEventQueue::GetEventHandle(int* fd) {
    if (!fd)
        return E_POINTER;
    *fd = fd_;
    return fd_ >= 0 ? S_OK : E_FAIL;
}

HRESULT CEventQueue::GetEvent(int32_t* code, intptr_t* param1, intptr_t* param2,
                              int32_t timeout_ms) {
    if (!code || !param1 || !param2)
        return E_POINTER;
    std::unique_lock lock(mutex_);
    // A timeout of 0 only polls, and a negative one waits without limit.
    if (events_.empty() && timeout_ms != 0) {
        if (timeout_ms < 0)
            arrived_.wait(lock, [this] { return !events_.empty(); });
        else
            arrived_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                              [this] { return !events_.empty(); });
    }
    if (events_.empty()) {
        *code = 0;
        *param1 = *param2 = 0;
        return E_ABORT;
    }
    const Event e = events_.front();
    events_.pop_front();
    SignalLocked(!events_.empty());
    *code = e.code;
    *param1 = e.param1;
    *param2 = e.param2;
    return S_OK;
}

HRESULT CEventQueue::FreeEventParams(int32_t, intptr_t, intptr_t) {
    return S_OK;
}

HRESULT CEventQueue::PostEvent(int32_t code, intptr_t param1, intptr_t param2) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back({code, param1, param2});
        SignalLocked(true);
    }
    arrived_.notify_all();
    return S_OK;
}

void CEventQueue::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    SignalLocked(false);
}

}  // namespace bmd::graph_internal
