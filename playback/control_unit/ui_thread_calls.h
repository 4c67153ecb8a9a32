#pragma once
// Calls handed from a worker thread to the user-interface thread (the thread of the
// application object), either posted (queued, the caller goes on) or sent (the caller
// waits until the call has run). A thread that waits for a worker which may be blocked
// in a sent call keeps the sent calls running with ServiceSentCalls().

#include <chrono>
#include <functional>

namespace ui_thread {

// True on the user-interface thread.
bool IsUiThread();

// Runs `call` on the user-interface thread and returns when it has run. On that thread
// itself the call runs at once.
void Send(std::function<void()> call);

// Queues `call` for the user-interface thread's event loop and returns at once.
void Post(std::function<void()> call);

// How many threads wait in Send() for their call to run.
int SentCallsWaiting();

// On the user-interface thread: runs every sent call that is waiting, and nothing else
// (posted calls stay queued for the event loop).
void ServiceSentCalls();

// On the user-interface thread: waits until `over()` is true or the deadline has passed,
// while the event loop goes on with everything but user input and socket notifiers
// (windows draw themselves and answer the window manager; a click or a second instance's
// hand-over waits until the wait is over). Returns over(). Elsewhere it waits without
// running anything.
bool WaitKeepingWindowsDrawn(const std::function<bool()>& over,
                             std::chrono::steady_clock::time_point until);

}  // namespace ui_thread
