// Transport and scan commands on real pipelines: play to the end, pause, stop at the
// start with the first frame kept, scan toggles, seeking, one-second steps, previous and
// next, and the play list.

#include <gtest/gtest.h>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "playback/graph/filter_graph.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/test_environment.h"

using namespace cu_test;

namespace {

// Drives play, pause, stop, scan and seek commands on a four-second file and checks the events,
// the position, the rate and the frame shown. The fixture opens the file in SetUp, once for each
// way of building the graph, and clears the opening events so that tests can compare exact lists.
// Rate and Seconds read the graph directly, since the unit's own GetPosition gives whole seconds
// only. State changes finish later than the command returns, so tests pump the event loop until
// the expected state is there. The last two tests need no medium.
double Rate(CBmdControlUnit& unit) {
    // Stays 0 if the query writes nothing, a rate that no test here expects.
    double rate = 0;
    unit.Graph()->MediaPosition()->get_Rate(&rate);
    return rate;
}

// Needs an open medium, as the graph pointer is used unchecked. The start value of -1 keeps a
// query that writes nothing from passing as the start of the file.
double Seconds(CBmdControlUnit& unit) {
    double seconds = -1;
    unit.Graph()->MediaPosition()->get_CurrentPosition(&seconds);
    return seconds;
}

// Both graphs: the hand-built one and generic rendering.
class ControlUnitTransport : public ::testing::TestWithParam<bool> {
protected:
    // The parameter is passed on as the choice of own filters. A failed ASSERT in SetUp keeps the
    // test body from running, so the bodies can rely on a graph.
    void SetUp() override {
        test_env::ClearSettings();
        ASSERT_TRUE(rig.OpenAndWait(MediaFile("ps_mpeg2_ac3.mpg"), GetParam()));
        rig.Bind();
        rig.events.clear();
    }
    // Text for failure messages. The state is asked for with a time-out of 0, so describing a
    // graph stuck between two states does not block; -1 stands if no state was written.
    std::string Describe() {
        OAFilterState state = -1;
        const HRESULT hr = rig.Unit().Graph()->MediaControl()->GetState(0, &state);
        return "position " + std::to_string(Seconds(rig.Unit())) + ", state " +
               std::to_string(state) + " (" + std::to_string(hr) + "), running " +
               std::to_string(rig.Unit().IsRunning());
    }
    // Asks for at least the given position, because playback moves on between two polls and may
    // never be seen exactly there.
    bool WaitForPosition(double atLeast) {
        return PumpUntil([&] { return Seconds(rig.Unit()) >= atLeast; });
    }
    ControlUnitRig rig;
};

TEST_P(ControlUnitTransport, playsToTheEndThenStandsStoppedAtTheStart) {
    CBmdControlUnit& unit = rig.Unit();
    unit.Play();
    EXPECT_EQ(rig.Codes(), std::vector<uint32_t>{EV_PLAYING});
    EXPECT_EQ(unit.playerState, PLAYER_RUNNING);
    // Waited for, unlike playerState above, which Play sets at once: the pipeline reaches the
    // running state some time later.
    EXPECT_TRUE(PumpUntil([&] { return unit.IsRunning(); }));
    ASSERT_TRUE(rig.WaitForEvent(EV_COMPLETE));
    // End of stream runs the Stop command first, then reports the completion.
    const std::vector<uint32_t> codes = rig.Codes();
    // Guards the index size() - 2 below. The three expected at least are the play event, the stop
    // and the completion.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[codes.size() - 2], EV_NOT_PLAYING);
    EXPECT_EQ(codes.back(), EV_COMPLETE);
    EXPECT_EQ(unit.playerState, PLAYER_STOPPED);
    EXPECT_EQ(unit.GetPosition(), 0);
    const auto texts = rig.StatusTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), QString("EC_COMPLETE")), texts.end());
    double seconds = 0;
    ASSERT_EQ(unit.Graph()->MediaPosition()->get_Duration(&seconds), S_OK);
    EXPECT_NEAR(seconds, 4.0, 0.1);
    // The cast comes before the multiplication, so a length of 3.96 s would give 3000 and not
    // 3960.
    EXPECT_EQ(unit.GetDuration(), int64_t(seconds) * 1000);  // whole seconds
}

TEST_P(ControlUnitTransport, pausesAndStopsAtTheStartKeepingTheFirstFrame) {
    CBmdControlUnit& unit = rig.Unit();
    unit.Play();
    // Moves well away from the start first, otherwise the return to position 0 and to the first
    // frame would prove nothing.
    ASSERT_TRUE(WaitForPosition(1.0));
    unit.Pause();
    EXPECT_EQ(rig.Codes().back(), EV_PAUSED);
    EXPECT_EQ(unit.playerState, PLAYER_PAUSED);
    unit.Stop();
    EXPECT_EQ(rig.Codes().back(), EV_NOT_PLAYING);
    EXPECT_EQ(unit.playerState, PLAYER_STOPPED);
    EXPECT_EQ(unit.GetPosition(), 0);
    // The picture shown is the first frame.
    ASSERT_TRUE(PumpUntil([&] { return RendererFrame(unit) == 0; }))
        << "frame shown: " << RendererFrame(unit);
    // Play after Stop starts from the beginning again.
    unit.Play();
    EXPECT_EQ(rig.Codes().back(), EV_PLAYING);
    // The position was 0 after Stop, so reaching 0.5 s means that playback really moved again.
    ASSERT_TRUE(WaitForPosition(0.5)) << Describe();
}

TEST_P(ControlUnitTransport, fastAndSlowScanToggleWithTheirRates) {
    CBmdControlUnit& unit = rig.Unit();
    unit.Play();
    struct Step {
        void (CBmdControlUnit::*command)();
        int scanRateSetting;
        double rate;
        intptr_t scanState;
    };
    // The rows build on one another: each starts in the scan state the row before left behind, so
    // they cannot be reordered. The setting holds ten times the factor: 30 plays at 3.0, 20 at
    // 2.0, or at 1 / 2.0 = 0.5 for slow. Ending a scan gives 1.0 whatever the setting.
    const Step steps[] = {
        {&CBmdControlUnit::FastForward, 30, 3.0, 1},  // fast
        {&CBmdControlUnit::FastForward, 30, 1.0, 0},  // back to normal
        {&CBmdControlUnit::SlowForward, 20, 0.5, 1},  // slow at 1 / 2.0
        {&CBmdControlUnit::FastForward, 20, 1.0, 0},  // any scan button ends a scan
        {&CBmdControlUnit::FastForward, 20, 2.0, 1}, {&CBmdControlUnit::SlowForward, 20, 1.0, 0},
    };
    for (const Step& step : steps) {
        // Written while the file is playing, so the command must read the setting when it runs and
        // not keep the value from the open.
        WriteSettingInt(settings::kScanRate.name, step.scanRateSetting);
        rig.events.clear();
        (unit.*step.command)();
        EXPECT_DOUBLE_EQ(Rate(unit), step.rate);
        ASSERT_EQ(rig.Codes(), std::vector<uint32_t>{EV_SCAN_STATE});
        EXPECT_EQ(rig.events.back().param, step.scanState);
        EXPECT_EQ(unit.scanning, step.scanState == 1);
    }
    // Rewind is for DVDs only.
    rig.events.clear();
    unit.Rewind();
    EXPECT_TRUE(rig.Codes().empty());
    EXPECT_DOUBLE_EQ(Rate(unit), 1.0);
}

TEST_P(ControlUnitTransport, aScanRateChangeIsReportedAndAFileKeepsItsRate) {
    CBmdControlUnit& unit = rig.Unit();
    unit.Play();
    unit.FastForward();
    WriteSettingInt(settings::kScanRate.name, 20);
    rig.events.clear();
    unit.OnVideoWindowRequest(VIDEO_REQ_SCAN_RATE_CHANGED, 0, 0);
    EXPECT_EQ(rig.Codes(), std::vector<uint32_t>{EV_SCAN_RATE_CHANGED});
    EXPECT_DOUBLE_EQ(Rate(unit), 3.0);
    EXPECT_TRUE(unit.scanning);
}

TEST_P(ControlUnitTransport, playEndsAScanAtNormalSpeed) {
    CBmdControlUnit& unit = rig.Unit();
    unit.Play();
    unit.FastForward();
    rig.events.clear();
    // Play is the one way out of a scan in these tests that does not go through a scan button, so
    // it has to reset both the rate and the scanning flag itself.
    unit.Play();
    EXPECT_DOUBLE_EQ(Rate(unit), 1.0);
    EXPECT_FALSE(unit.scanning);
    EXPECT_EQ(rig.Codes(), std::vector<uint32_t>{EV_PLAYING});  // no scan event from Play
}

TEST_P(ControlUnitTransport, secondStepsMoveOneSecondAndStopBeforeTheEnd) {
    CBmdControlUnit& unit = rig.Unit();
    // Nothing has been played, so the steps are tested on a stopped graph. They go 1.0 to 2.0 and
    // back to 1.0, within 0.05 s.
    unit.SeekTo(1000);
    unit.SeekForward();
    EXPECT_NEAR(Seconds(unit), 2.0, 0.05);
    unit.SeekBack();
    EXPECT_NEAR(Seconds(unit), 1.0, 0.05);
    unit.SeekTo(3500);
    unit.SeekForward();  // 4.5 s would be past the end: nothing moves
    EXPECT_NEAR(Seconds(unit), 3.5, 0.05);
    unit.SeekTo(400);
    unit.SeekBack();  // within the first second: to the start
    EXPECT_NEAR(Seconds(unit), 0.0, 0.05);
}

TEST_P(ControlUnitTransport, aPositionChosenWhileStoppedIsWherePlayBegins) {
    CBmdControlUnit& unit = rig.Unit();
    unit.SeekTo(2000);
    unit.Play();
    ASSERT_TRUE(PumpUntil([&] { return unit.IsRunning(); }));
    EXPECT_GE(Seconds(unit), 2.0);
    // The file has 25 frames per second, so 2.0 s is frame 50. At least that number is accepted,
    // as playback has already begun to move on.
    EXPECT_TRUE(PumpUntil([&] { return RendererFrame(unit) >= 50; }))
        << "frame " << RendererFrame(unit) << " shown";
}

// GetPosition drops the fraction: 2900 ms is reported as 2000, not rounded to 3000. The seek
// itself keeps it, as the one-second steps from 3.5 s show.
TEST_P(ControlUnitTransport, positionsAreTruncatedToWholeSeconds) {
    CBmdControlUnit& unit = rig.Unit();
    unit.SeekTo(2900);
    EXPECT_FALSE(unit.IsSeeking());
    EXPECT_EQ(unit.GetPosition(), 2000);
    unit.SeekTo(1999);
    EXPECT_EQ(unit.GetPosition(), 1000);
}

TEST_P(ControlUnitTransport, previousGoesToTheStartAndNextToTheEnd) {
    CBmdControlUnit& unit = rig.Unit();
    unit.SeekTo(2000);
    unit.Previous();
    EXPECT_NEAR(Seconds(unit), 0.0, 0.05);
    unit.Next();  // to the duration in whole seconds
    EXPECT_NEAR(Seconds(unit), unit.GetDuration() / 1000.0, 0.05);
    double end = 0;
    unit.Graph()->MediaPosition()->get_Duration(&end);
    // Goes to the exact end through the graph, because Next stops at the last whole second, which
    // can lie a little before it.
    unit.Graph()->MediaPosition()->put_CurrentPosition(end);
    // Play at the end starts again from the beginning.
    unit.Play();
    ASSERT_TRUE(PumpUntil([&] { return unit.IsRunning(); }));
    // The file lasts about four seconds, so a position under 3.0 just after Play can only come
    // from a restart at the beginning.
    EXPECT_LT(Seconds(unit), 3.0);
}

TEST_P(ControlUnitTransport, afterSeekToThePictureIsTheFrameAtTheTarget) {
    CBmdControlUnit& unit = rig.Unit();
    unit.Pause();
    // 25 frames per second: the frame at t is number t * 25.
    for (const int64_t ms : {2000, 520, 3240, 1000}) {
        unit.SeekTo(ms);
        const int expected = int(ms * 25 / 1000);
        ASSERT_TRUE(PumpUntil([&] { return RendererFrame(unit) == expected; }))
            << "target " << ms << " ms: frame " << RendererFrame(unit) << " shown, " << expected
            << " wanted";
    }
}

// The last argument names the instances, so a failure tells which graph it was instead of giving
// an index.
INSTANTIATE_TEST_SUITE_P(Graphs, ControlUnitTransport, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "HandBuilt" : "Generic"; });

// Of the eleven commands before the check two report EV_FAILED and the others stay silent. The
// test fixes that number and not which two they are. The chapter commands answer through their
// return value instead.
TEST(ControlUnitTransportWithoutMedium, commandsWithoutAGraphFailOrDoNothing) {
    ControlUnitRig rig;
    CBmdControlUnit& unit = rig.Unit();
    unit.Play();
    unit.Pause();
    unit.Stop();
    unit.StopGraph();
    unit.FastForward();
    unit.SlowForward();
    unit.SeekForward();
    unit.SeekBack();
    unit.Next();
    unit.Previous();
    unit.SeekTo(1000);
    PumpFor(20);
    EXPECT_EQ(rig.Codes(), (std::vector<uint32_t>{EV_FAILED, EV_FAILED}));
    EXPECT_EQ(unit.PlayNextChapter(), E_UNEXPECTED);
    EXPECT_EQ(unit.GoUp(), E_UNEXPECTED);
}

// Starts from cleared settings, so auto repeat is off at first. An empty list has index -1.
TEST(ControlUnitPlayList, wrapsOnlyWithAutoRepeat) {
    test_env::ClearSettings();
    ControlUnitRig rig;
    CBmdControlUnit& unit = rig.Unit();
    EXPECT_EQ(unit.GetPlayListIndex(), -1);
    for (const char* name : {"a.mpg", "b.mpg", "c.mpg"})
        unit.AddToPlayList(QString::fromLatin1(name));
    unit.SetPlayListIndex(2);
    EXPECT_EQ(unit.GetNextPlayListItem(), QString());
    // Going past the last of three items leaves the index at 3, one beyond the end, so the list
    // counts as finished and no item is current.
    EXPECT_EQ(unit.GetPlayListIndex(), 3);
    WriteSettingInt(settings::kAutoRepeat.name, 1);
    unit.SetPlayListIndex(2);
    EXPECT_EQ(unit.GetNextPlayListItem(), QString("a.mpg"));
    unit.ResetPlayListIndex();
    // Auto repeat is still on, so going back from the reset index wraps to the last item.
    EXPECT_EQ(unit.GetPreviousPlayListItem(), QString("c.mpg"));
    unit.ClearPlayList();
    EXPECT_EQ(unit.GetPlayListIndex(), -1);
    EXPECT_EQ(unit.GetCurrentPlayListItem(), QString());
}

}  // namespace
