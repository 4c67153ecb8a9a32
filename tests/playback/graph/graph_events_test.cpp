// Events of the pipeline and of other components, through the graph's one queue.

#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "tests/playback/graph/graph_test_support.h"
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphEvents, theEndOfEveryStreamIsOneCompleteEvent) {
    for (const QString& file : {media_fixtures::MpegPsMpeg2Ac3(), media_fixtures::AudioOnlyMp3(),
                                media_fixtures::VideoOnlyMpeg2(), media_fixtures::Truncated()}) {
        auto graph = graph_test::Rendered(file);
        ASSERT_TRUE(graph);
        double duration = 0;
        ASSERT_EQ(graph->MediaPosition()->get_Duration(&duration), S_OK);
        // Starting 0.8 s before the end keeps each round short while the streams still run out by
        // themselves.
        ASSERT_EQ(graph->MediaPosition()->put_CurrentPosition(duration - 0.8), S_OK);
        ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
        std::vector<graph_test::Event> seen;
        ASSERT_TRUE(graph_test::WaitForEvent(*graph, EC_COMPLETE, 20000, &seen))
            << file.toStdString();
        EXPECT_EQ(seen.back().param1, S_OK);
        // No second one follows.
        EXPECT_FALSE(graph_test::WaitForEvent(*graph, EC_COMPLETE, 500));
    }
}

TEST(GraphEvents, eventsOfOtherComponentsQueueUpWithThoseOfThePipeline) {
    auto graph = graph_test::Rendered(media_fixtures::MpegPsMpeg2Mpa());
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->MediaPosition()->put_CurrentPosition(2.5), S_OK);
    // Posted before Run(), so it has to come out ahead of whatever the pipeline reports later.
    ASSERT_EQ(graph->MediaEvent()->PostEvent(EC_DVD_DOMAIN_CHANGE, 4, 0), S_OK);
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    std::vector<graph_test::Event> seen;
    ASSERT_TRUE(graph_test::WaitForEvent(*graph, EC_COMPLETE, 20000, &seen));
    graph->MediaEvent()->PostEvent(EC_DVD_PLAYBACK_STOPPED, 0, 0);
    ASSERT_TRUE(graph_test::WaitForEvent(*graph, EC_DVD_PLAYBACK_STOPPED, 1000, &seen));
    // The three are the domain change, the completion and the stop. The pipeline may add events of
    // its own in between, so only fixed places are checked: the front, and the last but one, since
    // both waits append to the same list and each ends with the event it waited for.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().code, EC_DVD_DOMAIN_CHANGE);
    EXPECT_EQ(seen.front().param1, 4);
    EXPECT_EQ(seen[seen.size() - 2].code, EC_COMPLETE);
}

TEST(GraphEvents, aNewPictureSizeIsReported) {
    auto graph = CFilterGraph::Create();
    auto source = graph_test::AppSource("video/x-raw, format=RGB, width=64, height=48");
    ASSERT_EQ(graph->AddFilter(source), S_OK);
    std::shared_ptr<CGraphFilter> renderer;
    ASSERT_EQ(graph->AddRegisteredFilter(QString::fromLatin1(kVideoRendererFilterName), &renderer),
              S_OK);
    ASSERT_EQ(graph->Connect(source->FindPin("src"), renderer->FindPin("Input")), S_OK);
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    // The first frame sets the starting size of 64 x 48, which is confirmed before the change so
    // that the later event can only stem from the second frame.
    ASSERT_TRUE(graph_test::PushRgbFrame(*source, 64, 48, 0.0, 0x20));
    ASSERT_TRUE(graph_test::Settle(*graph));
    int32_t w = 0, h = 0;
    ASSERT_EQ(graph->BasicVideo()->GetVideoSize(&w, &h), S_OK);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    // PushRgbFrame sets new caps on the source with each frame, which is how the size changes in
    // mid-stream. The time of 0.04 s is one frame later at 25 frames a second.
    ASSERT_TRUE(graph_test::PushRgbFrame(*source, 128, 96, 0.04, 0x20));
    std::vector<graph_test::Event> seen;
    ASSERT_TRUE(graph_test::WaitForEvent(*graph, EC_VIDEO_SIZE_CHANGED, 20000, &seen));
    // Both dimensions travel packed in param1. The wait stops at the event it looked for, so that
    // event is the last in the list.
    EXPECT_EQ(VideoSizeParamWidth(seen.back().param1), 128);
    EXPECT_EQ(VideoSizeParamHeight(seen.back().param1), 96);
    ASSERT_EQ(graph->BasicVideo()->GetVideoSize(&w, &h), S_OK);
    EXPECT_EQ(w, 128);
}

}  // namespace
