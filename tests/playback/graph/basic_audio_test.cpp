// The volume of a graph's audio, in hundredths of a decibel.

#include "playback/graph/filter_graph.h"
#include "tests/playback/graph/graph_test_support.h"
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>

namespace {

// Checks that the volume set on a graph reaches its GStreamer "volume" element, that a muted graph
// still plays at normal speed, and that a file without sound offers no audio interface. Each test
// renders its own fixture, so no volume carries over. Amplitude reads the element's linear factor,
// and returns -1 if the element is not there.
double Amplitude(CFilterGraph& graph) {
    GstElement* volume = graph_test::FindElement(graph, "volume");
    EXPECT_TRUE(volume);
    double amplitude = -1;
    if (volume)
        g_object_get(volume, "volume", &amplitude, nullptr);
    return amplitude;
}

TEST(BasicAudio, theVolumeSetsTheAmplitudeOfTheSound) {
    auto graph = graph_test::Rendered(media_fixtures::AudioOnlyMp3());
    ASSERT_TRUE(graph);
    CBasicAudio* audio = graph->BasicAudio();
    ASSERT_TRUE(audio);
    struct Row {
        int32_t volume;
        double amplitude;
    };
    // The factor is 10 to the power of volume / 2000: -2000 gives 0.1 and -600 gives 0.501187. The
    // bottom of the range counts as silence.
    const Row rows[] = {{0, 1.0}, {-2000, 0.1}, {-600, 0.501187}, {-4000, 0.01}, {-10000, 0.0}};
    for (const Row& r : rows) {
        ASSERT_EQ(audio->put_Volume(r.volume), S_OK);
        // 1 is outside the valid range, so a getter that wrote nothing would be noticed.
        int32_t back = 1;
        ASSERT_EQ(audio->get_Volume(&back), S_OK);
        EXPECT_EQ(back, r.volume);
        EXPECT_NEAR(Amplitude(*graph), r.amplitude, 1e-5) << r.volume;
    }
    // One step past either end of the range -10000 to 0.
    EXPECT_EQ(audio->put_Volume(1), E_INVALIDARG);
    EXPECT_EQ(audio->put_Volume(-10001), E_INVALIDARG);
    int32_t back = 1;
    ASSERT_EQ(audio->get_Volume(&back), S_OK);
    EXPECT_EQ(back, -10000) << "a refused value changes nothing";
}

TEST(BasicAudio, aSilentGraphStillPlaysInRealTimeToItsEnd) {
    auto graph = graph_test::Rendered(media_fixtures::AudioOnlyMp3());
    ASSERT_TRUE(graph);
    EXPECT_FALSE(graph->BasicVideo());
    EXPECT_FALSE(graph->VideoWindow());
    ASSERT_EQ(graph->BasicAudio()->put_Volume(-10000), S_OK);
    // The sound lasts about 3 seconds, so starting at 2 leaves one second to wait for.
    ASSERT_EQ(graph->MediaPosition()->put_CurrentPosition(2.0), S_OK);
    // Without a sound server the audio goes to a sink that keeps to the clock.
    if (GstElement* silent = graph_test::FindElement(*graph, "fakesink")) {
        // g_object_get writes a gboolean, which is an int; a C++ bool would be too small for it.
        gboolean sync = FALSE;
        g_object_get(silent, "sync", &sync, nullptr);
        EXPECT_TRUE(sync);
    } else {
        EXPECT_TRUE(graph_test::FindElement(*graph, "pulsesink"));
    }
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    EXPECT_TRUE(graph_test::WaitForEvent(*graph, EC_COMPLETE));
    double position = 0;
    ASSERT_EQ(graph->MediaPosition()->get_CurrentPosition(&position), S_OK);
    EXPECT_NEAR(position, 3.0, 0.1);
}

TEST(BasicAudio, aFileWithoutSoundHasNoAudio) {
    auto graph = graph_test::Rendered(media_fixtures::VideoOnlyMpeg2());
    ASSERT_TRUE(graph);
    EXPECT_FALSE(graph->BasicAudio());
    EXPECT_TRUE(graph->BasicVideo());
}

}  // namespace
