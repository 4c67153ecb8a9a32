// The owner's notification callback: posted, sent and held codes between a worker
// thread and the user-interface thread (the test's main thread).

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "playback/control_unit/player_event_relay.h"
#include "playback/control_unit/player_events.h"
#include "playback/control_unit/ui_thread_calls.h"

namespace {

// One call of the relay's handler, with the status text already copied out of the parameter and
// the thread noted at the time of the call.
struct Delivered {
    uint32_t code;
    intptr_t param;
    QString text;
    bool onUiThread;
};

// Runs the event loop until `done` holds, for at most 20 s.
template <typename Pred>
bool PumpUntil(Pred done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more after the loop, so a condition met by the last pass of events still counts
    // even if the time ran out with it.
    return done();
}

// The handler appends to `delivered` without a lock. The tests therefore look at it from the main
// thread, or from a worker straight after a sent code has returned. `relay` is declared last, so
// it is destroyed before the members its callbacks use.
class NotificationProtocol : public ::testing::Test {
protected:
    std::vector<Delivered> delivered;
    bool dropHeld = false;
    CPlayerEventRelay relay{[this](uint32_t code, intptr_t param) {
                                Delivered d{code, param, {}, ui_thread::IsUiThread()};
                                // Only a status text carries a pointer in its parameter. It is
                                // turned into a QString during the call, because the characters
                                // may be gone or changed later.
                                if (code == EV_STATUS_TEXT && param)
                                    d.text =
                                        QString::fromLatin1(reinterpret_cast<const char*>(param));
                                delivered.push_back(d);
                            },
                            [this] { return dropHeld; }};
};

TEST_F(NotificationProtocol, aSentCodeFromAWorkerReturnsOnlyAfterTheHandlerRan) {
    std::atomic<bool> returned{false};
    std::atomic<size_t> seenOnReturn{0};
    std::thread worker([&] {
        CPlayerEventRelay::Callback(EV_PLAYING, 0, &relay);
        // Read on the worker straight after the callback returns: 1 means the handler had already
        // run, while a code that was merely queued could still show 0 here.
        seenOnReturn = delivered.size();
        returned = true;
    });
    // The main thread has to run events before it joins. The worker waits for the handler, which
    // needs this thread, so joining first would leave both waiting.
    ASSERT_TRUE(PumpUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(seenOnReturn.load(), 1u);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].code, EV_PLAYING);
    EXPECT_TRUE(delivered[0].onUiThread);
}

TEST_F(NotificationProtocol, postedCodesLetTheWorkerGoOnAndArriveInOrderLater) {
    std::thread worker([&] {
        relay.Deliver(EV_COMPLETE, 0);
        relay.Deliver(EV_FAILED, 733);
        relay.Deliver(EV_PARENTAL_MISMATCH, 1);
    });
    worker.join();  // the worker finished without the user-interface thread running
    // Queued codes reach the handler only through the event loop, which has not run since the
    // worker started.
    EXPECT_TRUE(delivered.empty());
    ASSERT_TRUE(PumpUntil([&] { return delivered.size() == 3; }));
    EXPECT_EQ(delivered[0].code, EV_COMPLETE);
    EXPECT_EQ(delivered[1].code, EV_FAILED);
    EXPECT_EQ(delivered[1].param, 733);
    EXPECT_EQ(delivered[2].code, EV_PARENTAL_MISMATCH);
    EXPECT_TRUE(delivered[2].onUiThread);
}

TEST_F(NotificationProtocol, aPostedStatusTextArrivesAsItWasWhenRaised) {
    char text[32] = "EC_COMPLETE";
    std::thread worker([&] {
        relay.Deliver(EV_STATUS_TEXT, reinterpret_cast<intptr_t>(text));
        // Changes the buffer after Deliver has returned and before the main thread handles
        // anything, so the expected text can only come from a copy made inside Deliver.
        std::strcpy(text, "overwritten");
    });
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return delivered.size() == 1; }));
    EXPECT_EQ(delivered[0].text, QString("EC_COMPLETE"));
}

TEST_F(NotificationProtocol, heldCodesAreDroppedWhenTheGraphNoLongerRuns) {
    relay.SetHoldMilliseconds(10);
    for (const bool drop : {true, false}) {
        // The second callback given to the relay reads this flag, so one relay serves both passes.
        dropHeld = drop;
        delivered.clear();
        std::thread worker([&] {
            relay.Deliver(EV_DVD_TITLE, 3);
            relay.Deliver(EV_DVD_DOMAIN, 4);
            relay.Deliver(EV_DVD_CHAPTER, 2);  // sent: marks the end
        });
        ASSERT_TRUE(PumpUntil(
            [&] { return !delivered.empty() && delivered.back().code == EV_DVD_CHAPTER; }));
        worker.join();
        // One more pass of the loop, so that a held code arriving after the chapter code would
        // show up in the comparison.
        QCoreApplication::processEvents();
        std::vector<uint32_t> codes;
        for (const auto& d : delivered) codes.push_back(d.code);
        if (drop)
            EXPECT_EQ(codes, (std::vector<uint32_t>{EV_DVD_CHAPTER}));
        else
            EXPECT_EQ(codes, (std::vector<uint32_t>{EV_DVD_TITLE, EV_DVD_DOMAIN, EV_DVD_CHAPTER}));
    }
}

TEST_F(NotificationProtocol, aSentCodeOnTheUiThreadRunsAtOnce) {
    // No event loop runs in this test, so the handler must have been called inside Deliver.
    relay.Deliver(EV_PAUSED, 0);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].code, EV_PAUSED);
}

TEST_F(NotificationProtocol, servicingSentCallsRunsThemButLeavesPostedOnesQueued) {
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        relay.Deliver(EV_COMPLETE, 0);  // posted first
        relay.Deliver(EV_STOPPED, 0);   // then sent: the worker blocks here
        returned = true;
    });
    QElapsedTimer timer;
    timer.start();
    // Plain event processing is avoided here, as it would deliver the posted code too. Servicing
    // sent calls is enough to free the worker, so EV_STOPPED overtakes EV_COMPLETE although it was
    // raised second.
    while (!returned && timer.elapsed() < 20000) {
        ui_thread::ServiceSentCalls();
        QThread::msleep(2);
    }
    worker.join();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].code, EV_STOPPED);
    ASSERT_TRUE(PumpUntil([&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered[1].code, EV_COMPLETE);
}

TEST(NotificationRelayLifetime, codesStillQueuedWhenTheRelayGoesAreDropped) {
    int calls = 0;
    {
        // The worker is joined inside the block, so the code is already queued when the relay is
        // destroyed. The later event pass then finds the relay gone, and the count must stay 0.
        CPlayerEventRelay relay([&](uint32_t, intptr_t) { ++calls; }, nullptr);
        std::thread worker([&] { relay.Deliver(EV_COMPLETE, 0); });
        worker.join();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

}  // namespace
