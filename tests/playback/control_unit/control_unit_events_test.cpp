// Graph events on a real graph: the pipeline's own events and events posted into the
// graph's queue as another component (the DVD navigator) would, handled by the graph
// event thread one at a time and reported to the owner.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>

#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/ui_thread_calls.h"
#include "playback/graph/filter_graph.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/test_environment.h"

using namespace cu_test;

namespace {

// Posts graph events into a real graph's queue and checks the codes, parameters and status texts
// the owner receives, and the unit's own flags. A worker thread takes the events from the queue,
// and its sent notifications are carried out on the test's thread, so tests have to pump the event
// loop to see results. Setup only opens the file. Tests for events that count only during playback
// first start the graph and wait, since other events are dropped while it is not running. The last
// two tests hold the event loop back on purpose, to check that releasing the graph cannot deadlock
// with the worker.
class ControlUnitEvents : public ::testing::Test {
protected:
    void SetUp() override {
        test_env::ClearSettings();
        ASSERT_TRUE(rig.OpenAndWait(MediaFile("ps_mpeg2_mpa.mpg"), true));
        rig.Bind();
    }
    // The log is cleared once the graph runs, so what the open and the start reported does not mix
    // with the results of posted events.
    void PlayAndWaitRunning() {
        rig.Unit().Play();
        ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
        rig.events.clear();
    }
    // Only puts the event into the queue. It is handled later on the worker thread, so a caller
    // has to wait for the result.
    void Post(int32_t code, intptr_t p1, intptr_t p2 = 0) {
        ASSERT_EQ(rig.Unit().Graph()->MediaEvent()->PostEvent(code, p1, p2), S_OK);
    }
    bool WaitForText(const QString& text) {
        return PumpUntil([&] {
            for (const auto& t : rig.StatusTexts())
                if (t == text)
                    return true;
            return false;
        });
    }
    // The texts of the events after the ones the open left queued (those arrived while the
    // graph was not running and are dropped with a text of their own).
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const QString& t : rig.StatusTexts())
            if (t != QLatin1String(kDroppedText))
                texts.push_back(t);
        return texts;
    }
    // Compared as a whole, so the blank at the end is part of the text.
    static constexpr char kDroppedText[] =
        "Non-Error Message received when filters weren't running ";
    ControlUnitRig rig;
};

TEST_F(ControlUnitEvents, anErrorAbortStopsTheGraphWithTwoTextsAndOneStoppedEvent) {
    PlayAndWaitRunning();
    // The abort is reported under its own text first, then goes through the user abort, which is
    // what stops the graph.
    Post(EC_ERRORABORT, E_FAIL);
    ASSERT_TRUE(WaitForText("EC_USERABORT"));
    // Lets late events arrive, so that the exact counts below would notice a second stop.
    PumpFor(100);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], QString("EC_ERRORABORT"));
    EXPECT_EQ(texts[1], QString("EC_USERABORT"));
    EXPECT_EQ(rig.Count(EV_STOPPED), 1u);
    EXPECT_EQ(rig.Unit().playerState, PLAYER_STOPPED);
}

TEST_F(ControlUnitEvents, eventsWhileStoppedAreDroppedWithAText) {
    // Opened, not running.
    rig.events.clear();
    // Posting still succeeds here. The event is dropped when it is handled: the owner gets the
    // text but no chapter code.
    Post(EC_DVD_CHAPTER_START, 3);
    ASSERT_TRUE(WaitForText(kDroppedText));
    EXPECT_EQ(rig.Count(EV_DVD_CHAPTER), 0u);
}

TEST_F(ControlUnitEvents, aDvdErrorIsReportedEvenWhenNotRunning) {
    struct ErrorCase {
        intptr_t error;
        const char* text;
        intptr_t messageId;
    };
    // No playback is started, so these show that errors pass the check that drops other events.
    // Code 9 is unknown and shares message 701 with the unexpected error.
    for (const ErrorCase& c : {ErrorCase{1, "EC_DVD_ERROR - DVD_ERROR_Unexpected ", 701},
                               ErrorCase{3, "EC_DVD_ERROR - DVD_ERROR_InvalidDVD1_0Disc", 698},
                               ErrorCase{5, "EC_DVD_ERROR - DVD_ERROR_LowParentalLevel", 700},
                               ErrorCase{9, "EC_DVD_ERROR - Unknown error", 701}}) {
        rig.events.clear();
        Post(EC_DVD_ERROR, c.error);
        ASSERT_TRUE(rig.WaitForEvent(EV_FAILED)) << c.text;
        EXPECT_EQ(Texts(), std::vector<QString>{QString::fromLatin1(c.text)});
        EXPECT_EQ(rig.events.back().param, c.messageId);
    }
}

// A posted rate, with 10000 for normal speed, and the state it should lead to. 20000 and -20000
// both count as scanning, so the direction makes no difference, and 10000 ends the scan.
struct RateCase {
    intptr_t rate;
    bool scanning;
    intptr_t state;
};

TEST_F(ControlUnitEvents, navigatorRateChangesKeepTheScanFlagsInStep) {
    PlayAndWaitRunning();
    for (const RateCase& c :
         {RateCase{20000, true, 1}, RateCase{-20000, true, 1}, RateCase{10000, false, 0}}) {
        // The log is not cleared between rounds, so each wait has to start behind the previous
        // round's scan event.
        const size_t from = rig.events.size();
        Post(EC_DVD_PLAYBACK_RATE_CHANGE, c.rate);
        ASSERT_TRUE(rig.WaitForEvent(EV_SCAN_STATE, from));
        EXPECT_EQ(rig.Unit().scanning, c.scanning) << c.rate;
        EXPECT_EQ(rig.events.back().param, c.state);
    }
}

TEST_F(ControlUnitEvents, eventsWithATextAndACodeCarryTheirParameter) {
    PlayAndWaitRunning();
    // A graph event with its two parameters, and the owner's code, parameter and text that should
    // come of it.
    struct Case {
        int32_t ec;
        intptr_t p1, p2;
        uint32_t ev;
        intptr_t param;
        const char* text;
    };
    // Which parameter is passed on differs from event to event. The angle change uses the second
    // one for both code and text, while the still event shows the first in its text (1) and passes
    // the second (7).
    const Case cases[] = {
        {EC_DVD_CHAPTER_START, 4, 0, EV_DVD_CHAPTER, 4, "EC_DVD_CHAPTER_START- 4"},
        {EC_DVD_ANGLE_CHANGE, 3, 2, EV_DVD_ANGLE, 2, "EC_DVD_ANGLE_CHANGE- 2"},
        {EC_DVD_VALID_UOPS_CHANGE, 0x1f, 0, EV_DVD_UOPS, 0x1f, "EC_DVD_VALID_UOPS_CHANGE - 1f"},
        {EC_DVD_STILL_ON, 1, 7, EV_DVD_STILL_ON, 7, "EC_DVD_STILL_ON- 1"},
        {EC_DVD_ANGLES_AVAILABLE, 2, 1, EV_DVD_ANGLES, 2, "EC_DVD_ANGLES_AVAILABLE- 2"},
    };
    for (const Case& c : cases) {
        rig.events.clear();
        Post(c.ec, c.p1, c.p2);
        ASSERT_TRUE(rig.WaitForEvent(c.ev)) << c.text;
        // An extra text arriving late would otherwise be missed by the exact comparison.
        PumpFor(20);
        EXPECT_EQ(Texts(), std::vector<QString>{QString::fromLatin1(c.text)});
        EXPECT_EQ(rig.events.back().param, c.param) << c.text;
    }
    // Set by the still event in the table. The row after it leaves the flag alone, and only the
    // event below clears it.
    EXPECT_TRUE(rig.Unit().stillWithButtons);
    Post(EC_DVD_STILL_OFF, 0);
    ASSERT_TRUE(rig.WaitForEvent(EV_DVD_STILL_OFF));
    EXPECT_FALSE(rig.Unit().stillWithButtons);
}

// A domain number with its text. Only the stop domain sets the language flags again, so the
// preferences are due once more.
struct DomainCase {
    intptr_t domain;
    const char* text;
    bool pendingAfter;  // the three language flags, each cleared before
};

TEST_F(ControlUnitEvents, aDomainChangeEndsAScanAndReportsTheDomain) {
    rig.relay->SetHoldMilliseconds(10);
    PlayAndWaitRunning();
    CBmdControlUnit& unit = rig.Unit();
    for (const DomainCase& c :
         {DomainCase{1, "EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_FirstPlay", false},
          DomainCase{2, "EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_VideoManagerMenu", false},
          DomainCase{3, "EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_VideoTitleSetMenu", false},
          DomainCase{4, "EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_Title", false},
          DomainCase{5, "EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_Stop", true},
          DomainCase{7, "EC_DVD_DOMAIN_CHANGE: Unknown Domain", false}}) {
        // Each round has to begin in a scan, otherwise its end and the scan event could not be
        // seen.
        unit.FastForward();
        ASSERT_TRUE(unit.scanning);
        // Cleared first, so a flag found set afterwards can only come from this domain change.
        unit.audioLanguagePending = unit.subtitlePending = unit.menuLanguagePending = false;
        rig.events.clear();
        Post(EC_DVD_DOMAIN_CHANGE, c.domain);
        ASSERT_TRUE(WaitForText(QString::fromLatin1(c.text))) << c.domain;
        ASSERT_TRUE(rig.WaitForEvent(EV_DVD_DOMAIN)) << c.domain;
        PumpFor(30);
        EXPECT_FALSE(unit.scanning);
        std::vector<uint32_t> expected = {EV_SCAN_STATE, EV_DVD_DOMAIN};
        // Entering the title domain also reports the subpicture state.
        if (c.domain == 4)
            expected.push_back(EV_DVD_SUBPICTURE);
        // The held domain code is posted, so it arrives after the sent ones.
        std::vector<uint32_t> codes = rig.Codes();
        // Posted and sent codes may arrive in different orders, so only the set of codes is
        // compared.
        std::sort(codes.begin(), codes.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(codes, expected) << c.domain;
        EXPECT_EQ(unit.audioLanguagePending, c.pendingAfter) << c.domain;
        EXPECT_EQ(unit.subtitlePending, c.pendingAfter);
        EXPECT_EQ(unit.menuLanguagePending, c.pendingAfter);
        unit.FastForward();  // back to normal speed for the next round
    }
}

TEST_F(ControlUnitEvents, theNavigatorTimeIsPassedOnUnlessItIsFlaggedTwo) {
    PlayAndWaitRunning();
    Post(EC_DVD_CURRENT_TIME, 0x00010000, 2);
    // Events are handled one at a time in order, so when this one arrives the first, flagged 2,
    // has already been dealt with. A count of one therefore shows it was held back.
    Post(EC_DVD_CURRENT_TIME, 0x00020000, 0);
    ASSERT_TRUE(rig.WaitForEvent(EV_DVD_TIME));
    PumpFor(50);
    EXPECT_EQ(rig.Count(EV_DVD_TIME), 1u);
    EXPECT_EQ(rig.events.back().param, 0x00020000);
    EXPECT_TRUE(Texts().empty());  // the time has no status text
}

TEST_F(ControlUnitEvents, aTitleChangeEndsAScanAndReportsTheTitle) {
    rig.relay->SetHoldMilliseconds(10);
    PlayAndWaitRunning();
    rig.Unit().FastForward();
    rig.events.clear();
    Post(EC_DVD_TITLE_CHANGE, 3);
    ASSERT_TRUE(rig.WaitForEvent(EV_DVD_TITLE));
    EXPECT_EQ(Texts(), std::vector<QString>{QString("EC_DVD_TITLE_CHANGE- 3")});
    // The order counts here: the scan has to end before the new title is reported.
    EXPECT_EQ(rig.Codes(), (std::vector<uint32_t>{EV_SCAN_STATE, EV_DVD_TITLE}));
    EXPECT_EQ(rig.events.back().param, 3);
    EXPECT_FALSE(rig.Unit().scanning);
}

// Waits for `done` without running the event loop (a worker's sent calls stay waiting).
template <typename Condition>
bool WaitWithoutEventLoop(Condition done) {
    // Gives up after 30 seconds. The condition is tested once more at the end, so one that becomes
    // true just at the limit still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) QThread::msleep(2);
    return done();
}

TEST_F(ControlUnitEvents, releaseGraphEndsTheThreadWhileItIsBlockedInASentNotification) {
    PlayAndWaitRunning();
    // Written on the worker thread and read on this one, hence atomic.
    std::atomic<bool> workerInSentCall{false};
    // Runs on the thread that delivers the notification. The thread comparison makes sure the flag
    // means the worker itself has started the call.
    rig.beforeDelivery = [&](uint32_t code) {
        if (code == EV_DVD_CHAPTER &&
            QThread::currentThread() != QCoreApplication::instance()->thread())
            workerInSentCall = true;
    };
    Post(EC_DVD_CHAPTER_START, 2);
    // Without running the event loop: the worker now waits for this thread.
    ASSERT_TRUE(WaitWithoutEventLoop([&] { return workerInSentCall.load(); }));
    // The first flag is set just before the call is handed over. This second wait makes sure the
    // worker is really blocked in it.
    ASSERT_TRUE(WaitWithoutEventLoop([] { return ui_thread::SentCallsWaiting() > 0; }));
    EXPECT_EQ(rig.Count(EV_DVD_CHAPTER), 0u);

    // Waiting for the worker to end without serving its call would leave both threads waiting for
    // each other, so the release has to carry it out first.
    rig.Unit().ReleaseGraph();  // returns: the sent notification was serviced
    EXPECT_EQ(rig.Count(EV_DVD_CHAPTER), 1u);
    EXPECT_FALSE(rig.Unit().HasEventThread());
    EXPECT_EQ(rig.Unit().Graph(), nullptr);
    EXPECT_EQ(rig.Unit().playerState, PLAYER_STOPPED);
}

TEST_F(ControlUnitEvents, releaseGraphDuringEndOfStreamHandlingDoesNotDeadlock) {
    // The end of stream runs the Stop command on this thread while the worker waits.
    rig.Unit().SeekTo(2500);
    PlayAndWaitRunning();
    // Posted by hand, so the test need not play to the real end of the file.
    Post(EC_COMPLETE, 0);
    // No event loop: the worker blocks in the Stop it sends here.
    ASSERT_TRUE(WaitWithoutEventLoop([] { return ui_thread::SentCallsWaiting() > 0; }));
    // Has to run the worker's waiting Stop on this thread while the graph is being taken down, and
    // only then can the thread end.
    rig.Unit().ReleaseGraph();
    EXPECT_FALSE(rig.Unit().HasEventThread());
    // The handler ran to its end: the Stop command, then the posted completion.
    ASSERT_TRUE(rig.WaitForEvent(EV_COMPLETE));
    // Exactly one: the release must not report a second stop after the one from the end of the
    // stream.
    EXPECT_EQ(rig.Count(EV_NOT_PLAYING), 1u);
}

}  // namespace
