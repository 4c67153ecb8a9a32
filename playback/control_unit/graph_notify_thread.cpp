#include "playback/control_unit/graph_notify_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "playback/control_unit/ui_thread_calls.h"

CGraphNotifyThread::CGraphNotifyThread() = default;

CGraphNotifyThread::~CGraphNotifyThread() {
    Stop();
}

bool CGraphNotifyThread::Start(int eventHandle, std::function<void()> handleGraphEvent) {
    if (worker_.joinable())
        return false;
    quitEvent_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (quitEvent_ < 0)
        return false;
    {
        std::lock_guard lock(mutex_);
        hasEnded_ = false;
    }
    worker_ = std::thread(&CGraphNotifyThread::Run, this, eventHandle, std::move(handleGraphEvent));
    return true;
}

bool CGraphNotifyThread::IsWorkerThread() const {
    return worker_.joinable() && worker_.get_id() == std::this_thread::get_id();
}

void CGraphNotifyThread::Run(int eventHandle, std::function<void()> handleGraphEvent) {
    pollfd fds[2] = {{quitEvent_, POLLIN, 0}, {eventHandle, POLLIN, 0}};
    nfds_t count = eventHandle >= 0 ? 2 : 1;
    for (;;) {
        fds[0].revents = fds[1].revents = 0;
        const int ready = poll(fds, count, kWaitMilliseconds);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            // The wait itself failed: wait on the quit event alone from now on, so the
            // graph is still looked at once a second.
            count = 1;
            continue;
        }
        if (fds[0].revents & POLLIN)
            break;
        if (count == 2 && (fds[1].revents & (POLLNVAL | POLLERR | POLLHUP)))
            count = 1;  // a dead handle would wake us at once for ever
        handleGraphEvent();
    }
    std::lock_guard lock(mutex_);
    hasEnded_ = true;
    ended_.notify_all();
}

void CGraphNotifyThread::Stop() {
    if (!worker_.joinable())
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(quitEvent_, &one, sizeof one);
    if (IsWorkerThread())
        return;  // cannot wait for itself: the loop ends after this handler
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (ended_.wait_for(lock, std::chrono::milliseconds(5), [this] { return hasEnded_; }))
                break;
        }
        ui_thread::ServiceSentCalls();
    }
    if (worker_.joinable()) {  // a nested Stop() may have joined it already
        worker_.join();
        close(quitEvent_);
        quitEvent_ = -1;
    }
}
