#pragma once
// BmdGraphNotify: the worker that watches one graph. It waits for the quit event or the
// graph's event handle (a pollable descriptor), whichever comes first, at most 1000 ms,
// and after each wake-up that is not the quit event runs the handler once, which takes
// at most one event. Stop() sets the quit event and waits for the worker while the
// calling (user-interface) thread keeps running the calls the worker sends it, since
// the worker may be blocked in a sent notification.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CGraphNotifyThread {
public:
    CGraphNotifyThread();
    ~CGraphNotifyThread();
    CGraphNotifyThread(const CGraphNotifyThread&) = delete;
    CGraphNotifyThread& operator=(const CGraphNotifyThread&) = delete;

    // Starts the worker on `eventHandle` (not owned; it must stay open until Stop()).
    // False when a worker already runs or the quit event cannot be created.
    bool Start(int eventHandle, std::function<void()> handleGraphEvent);
    bool IsRunning() const { return worker_.joinable(); }
    // True on the worker thread itself.
    bool IsWorkerThread() const;
    // Ends the worker; returns once it has ended. Safe to call when none runs, and
    // from a sent call that runs while an outer Stop() waits. On the worker thread it
    // only sets the quit event.
    void Stop();

    // How long one wait lasts before the handler runs anyway.
    static constexpr int kWaitMilliseconds = 1000;

private:
    void Run(int eventHandle, std::function<void()> handleGraphEvent);

    int quitEvent_ = -1;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool hasEnded_ = false;
};
