// The timing of play lists on real pipelines: a playing time cuts every item, the wait
// time follows every item, auto-pause points hold the picture for their time or until
// Play, and a scan goes on at its rate into the next item.

#include <gtest/gtest.h>

#include <gst/gst.h>

#include <algorithm>

#include "playback/graph/filter_graph.h"
#include "tests/playback/vcd/vcd_playback_fixture.h"

using namespace cu_test;
using vcd_test::VideoCdPlayback;

namespace {

class VideoCdTiming : public VideoCdPlayback {
protected:
    // The timing disc: list 1 plays tracks 1 and 2 for 1 s each; list 2 plays track 3
    // (an auto-pause point at 1 s, endless) and track 1 with an endless wait after
    // each; list 3 plays track 3 pausing 2 s at its point.
    bool OpenAtList(int lid) {
        if (!Open("timing.cue"))
            return false;
        rig.Bind();
        rig.Unit().Play();
        for (int list = 1; list < lid; ++list) rig.Unit().Next();
        return WaitForList(lid);
    }
    // The graph's position to the picture (the unit's is in whole seconds).
    double Position() {
        double seconds = -1;
        rig.Unit().Graph()->MediaPosition()->get_CurrentPosition(&seconds);
        return seconds;
    }
    bool WaitAutoPaused() {
        return PumpUntil([&] { return Info()->IsAutoPaused(); });
    }
};

TEST_F(VideoCdTiming, aPlayingTimeCutsEveryItemOfItsList) {
    ASSERT_TRUE(OpenAtList(1));
    // Each track is 2 s long; the list plays 1 s of each, then goes on to list 2.
    for (int track : {1, 2}) {
        ASSERT_TRUE(WaitForTrack(track));
        double furthest = 0;
        ASSERT_TRUE(PumpUntil([&] {
            if (Info()->CurrentTrack() == track)
                furthest = std::max(furthest, Position());
            return Info()->CurrentTrack() != track;
        })) << "track "
            << track;
        EXPECT_LT(furthest, 1.5) << "track " << track;
        EXPECT_GT(furthest, 0.2) << "track " << track;
    }
    EXPECT_TRUE(WaitForList(2));
}

TEST_F(VideoCdTiming, anEndlessAutoPauseHoldsThePictureUntilPlay) {
    ASSERT_TRUE(OpenAtList(2));
    ASSERT_TRUE(WaitForTrack(3));
    ASSERT_TRUE(WaitAutoPaused());
    const double held = Position();
    EXPECT_GT(held, 0.6);
    EXPECT_LT(held, 1.6);
    // The graph still counts as running; the picture and the position stand still.
    EXPECT_TRUE(rig.Unit().IsRunning());
    PumpFor(1500);
    EXPECT_TRUE(Info()->IsAutoPaused());
    EXPECT_NEAR(Position(), held, 0.1);
    // Play goes on from there.
    rig.Unit().Play();
    EXPECT_FALSE(Info()->IsAutoPaused());
    ASSERT_TRUE(PumpUntil([&] { return Position() > held + 0.5; }));
    // The list's endless wait follows its first item: the second does not start.
    ASSERT_TRUE(PumpUntil([&] { return Info()->IsWaiting(); }));
    EXPECT_EQ(Info()->CurrentTrack(), 3);
    PumpFor(1000);
    EXPECT_TRUE(Info()->IsWaiting());
    EXPECT_EQ(Info()->CurrentTrack(), 3);
}

TEST_F(VideoCdTiming, aTimedAutoPauseGoesOnByItself) {
    ASSERT_TRUE(OpenAtList(3));
    ASSERT_TRUE(WaitForTrack(3));
    const size_t from = rig.events.size();
    ASSERT_TRUE(WaitAutoPaused());
    const double held = Position();
    ASSERT_TRUE(PumpUntil([&] { return !Info()->IsAutoPaused(); }));
    // On to the 3-s item's last second (past the 2-s length of the items before it).
    ASSERT_TRUE(PumpUntil([&] { return Position() > held + 1.2; }));
    // The list's one item played to its end: the disc is over.
    EXPECT_TRUE(rig.WaitForEvent(EV_COMPLETE, from));
}

TEST_F(VideoCdTiming, pauseDuringAnAutoPauseStaysPausedWhenItsTimeIsUp) {
    ASSERT_TRUE(OpenAtList(3));
    ASSERT_TRUE(WaitForTrack(3));
    ASSERT_TRUE(WaitAutoPaused());
    const double held = Position();
    rig.Unit().Pause();
    EXPECT_EQ(rig.Unit().playerState, PLAYER_PAUSED);
    EXPECT_FALSE(Info()->IsAutoPaused());
    // Past the point's 2 s the user's pause still holds.
    PumpFor(3000);
    EXPECT_NEAR(Position(), held, 0.1);
    EXPECT_EQ(rig.Unit().playerState, PLAYER_PAUSED);
    rig.Unit().Play();
    EXPECT_TRUE(PumpUntil([&] { return Position() > held + 0.5; }));
}

TEST_F(VideoCdTiming, stopDuringAnAutoPauseEndsIt) {
    ASSERT_TRUE(OpenAtList(2));
    ASSERT_TRUE(WaitForTrack(3));
    ASSERT_TRUE(WaitAutoPaused());
    rig.Unit().Stop();
    EXPECT_FALSE(Info()->IsAutoPaused());
    EXPECT_EQ(rig.Unit().playerState, PLAYER_STOPPED);
    EXPECT_FALSE(rig.Unit().IsRunning());
}

TEST_F(VideoCdTiming, aMultiDefaultMenuDefaultsToTheSelectionOfTheEntryPlaying) {
    ASSERT_TRUE(OpenAtList(1));
    // List 4 (before list 1): track 1 as a menu, its entry at 1 s choosing selection 2.
    rig.Unit().Previous();
    ASSERT_TRUE(WaitForList(4));
    ASSERT_TRUE(WaitForTrack(1));
    // Its number keys are disabled.
    EXPECT_TRUE(FAILED(rig.Unit().VideoCdSelectNumber(1)));
    EXPECT_EQ(Info()->CurrentListId(), 4);
    ASSERT_TRUE(PumpUntil([&] { return Position() > 1.3; }));
    ASSERT_EQ(rig.Unit().VideoCdSelectDefault(), S_OK);
    EXPECT_TRUE(WaitForList(2));
    EXPECT_TRUE(WaitForTrack(3));
}

// The rate the video renderer plays its data at now.
double RendererRate(CFilterGraph& graph) {
    double rate = 0;
    GstIterator* sinks = gst_bin_iterate_recurse(GST_BIN(graph.Pipeline()));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(sinks, &item) == GST_ITERATOR_OK) {
        GstElement* sink = GST_ELEMENT(g_value_get_object(&item));
        GstSample* sample = nullptr;
        if (GST_OBJECT_FLAG_IS_SET(sink, GST_ELEMENT_FLAG_SINK) && !GST_IS_BIN(sink) &&
            g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "last-sample"))
            g_object_get(sink, "last-sample", &sample, nullptr);
        if (sample) {
            const GstCaps* caps = gst_sample_get_caps(sample);
            const GstSegment* segment = gst_sample_get_segment(sample);
            if (caps && segment &&
                g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "video/"))
                rate = segment->rate;
            gst_sample_unref(sample);
        }
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(sinks);
    return rate;
}

struct ScanCase {
    const char* name;
    void (CBmdControlUnit::*command)();
    double rate;
};

class VideoCdScanAcrossItems : public VideoCdPlayback,
                               public ::testing::WithParamInterface<ScanCase> {};

TEST_P(VideoCdScanAcrossItems, theNextTrackPlaysAtTheScanRate) {
    ASSERT_TRUE(Open("simple.cue"));
    rig.Bind();
    rig.Unit().Play();
    ASSERT_TRUE(WaitForTrack(1));
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    (rig.Unit().*GetParam().command)();
    ASSERT_TRUE(rig.Unit().scanning.load());
    ASSERT_TRUE(PumpUntil([&] { return RendererRate(*rig.Unit().Graph()) == GetParam().rate; }));
    // Track 1 ends while the scan goes on (Next would end the scan: it plays on).
    ASSERT_TRUE(WaitForTrack(2));
    // The new item's pictures come at the scan's rate, as the graph reports.
    EXPECT_TRUE(PumpUntil([&] {
        double graphRate = 0;
        rig.Unit().Graph()->MediaPosition()->get_Rate(&graphRate);
        return graphRate == GetParam().rate && RendererRate(*rig.Unit().Graph()) == GetParam().rate;
    }));
    // Ending the scan brings the item back to normal speed.
    (rig.Unit().*GetParam().command)();
    EXPECT_FALSE(rig.Unit().scanning.load());
    EXPECT_TRUE(PumpUntil([&] { return RendererRate(*rig.Unit().Graph()) == 1.0; }));
}

INSTANTIATE_TEST_SUITE_P(Scans, VideoCdScanAcrossItems,
                         ::testing::Values(ScanCase{"fast", &CBmdControlUnit::FastForward, 3.0},
                                           ScanCase{"slow", &CBmdControlUnit::SlowForward,
                                                    1.0 / 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
