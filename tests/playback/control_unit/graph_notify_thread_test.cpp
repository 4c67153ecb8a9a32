// The graph event thread on a real descriptor (a pipe standing for the graph's event
// handle), with the user-interface thread being the test's main thread.

#include "playback/control_unit/graph_notify_thread.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

#include "playback/control_unit/ui_thread_calls.h"

namespace {

class Pipe {
public:
    Pipe() { EXPECT_EQ(pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
    ~Pipe() {
        close(fds_[0]);
        close(fds_[1]);
    }
    int ReadEnd() const { return fds_[0]; }
    void Signal(int count) {
        for (int i = 0; i < count; ++i) ASSERT_EQ(write(fds_[1], "e", 1), 1);
    }
    // Takes one queued event, as the media event interface does.
    bool TakeOne() {
        char c;
        return read(fds_[0], &c, 1) == 1;
    }

private:
    int fds_[2] = {-1, -1};
};

template <typename Pred>
bool WaitFor(Pred done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000) QThread::msleep(2);
    return done();
}

TEST(GraphNotifyThread, takesAQueuedBurstOneEventPerWakeUp) {
    Pipe events;
    std::atomic<int> wakeUps{0}, taken{0};
    CGraphNotifyThread thread;
    ASSERT_TRUE(thread.Start(events.ReadEnd(), [&] {
        ++wakeUps;
        if (events.TakeOne())
            ++taken;
    }));
    events.Signal(5);
    ASSERT_TRUE(WaitFor([&] { return taken == 5; }));
    EXPECT_GE(wakeUps.load(), 5);
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
}

TEST(GraphNotifyThread, looksAtTheGraphEvenWhenNoEventComes) {
    Pipe events;
    std::atomic<int> wakeUps{0};
    CGraphNotifyThread thread;
    ASSERT_TRUE(thread.Start(events.ReadEnd(), [&] { ++wakeUps; }));
    ASSERT_TRUE(WaitFor([&] { return wakeUps >= 2; }));  // the time-out wakes it
    thread.Stop();
}

TEST(GraphNotifyThread, stopsWhileTheWorkerIsBlockedInASentCall) {
    Pipe events;
    std::atomic<bool> inHandler{false}, sentCallRan{false};
    CGraphNotifyThread thread;
    ASSERT_TRUE(thread.Start(events.ReadEnd(), [&] {
        if (!events.TakeOne())
            return;
        inHandler = true;
        ui_thread::Send([&] { sentCallRan = true; });
    }));
    events.Signal(1);
    // The main thread runs no event loop here: the worker stays blocked in Send.
    ASSERT_TRUE(WaitFor([&] { return inHandler.load(); }));
    QThread::msleep(20);
    EXPECT_FALSE(sentCallRan);
    thread.Stop();  // must service the sent call, then end the worker
    EXPECT_TRUE(sentCallRan);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(GraphNotifyThread, startsAgainAfterStopAndStopIsHarmlessTwice) {
    Pipe events;
    CGraphNotifyThread thread;
    thread.Stop();
    for (int round = 0; round < 3; ++round) {
        std::atomic<int> taken{0};
        ASSERT_TRUE(thread.Start(events.ReadEnd(), [&] {
            if (events.TakeOne())
                ++taken;
        }));
        EXPECT_FALSE(thread.Start(events.ReadEnd(), [] {}));
        events.Signal(1);
        ASSERT_TRUE(WaitFor([&] { return taken == 1; }));
        thread.Stop();
        thread.Stop();
    }
}

}  // namespace
