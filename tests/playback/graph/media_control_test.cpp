// Running, pausing and stopping graphs, and the state they report on the way.

#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "tests/playback/graph/graph_test_support.h"
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>

namespace {

// Puts graphs into paused, running and stopped states and checks both the state GetState names and
// the result code beside it, which tells a finished change from one still under way. The tests
// read the two together through StateAfter, whose timeout decides how long a pending change may
// take; zero asks for the present moment. Some graphs are rendered from a fixture file, others are
// wired by hand from an application source into a video renderer, where the test decides when data
// arrives. In those, filters are added first, then connected, then started.
OAFilterState StateAfter(CFilterGraph& graph, int32_t timeout_ms, HRESULT* hr) {
    // Matches no state the tests compare with, so a GetState that writes nothing shows up as a
    // mismatch.
    OAFilterState state = -1;
    *hr = graph.MediaControl()->GetState(timeout_ms, &state);
    return state;
}

TEST(MediaControl, reportsEveryStateItWasAskedFor) {
    auto graph = graph_test::Rendered(media_fixtures::MpegPsMpeg2Ac3());
    ASSERT_TRUE(graph);
    CMediaControl* control = graph->MediaControl();
    struct Step {
        // A pointer to member lets one table mix Pause, Run and Stop, called below through the
        // same control.
        HRESULT (CMediaControl::*call)();
        OAFilterState state;
    };
    // The steps share one graph, so each starts from the state the previous one left. Between them
    // they cover stopping from paused and from running, and running straight from stopped.
    const Step steps[] = {
        {&CMediaControl::Pause, State_Paused}, {&CMediaControl::Run, State_Running},
        {&CMediaControl::Pause, State_Paused}, {&CMediaControl::Stop, State_Stopped},
        {&CMediaControl::Run, State_Running},  {&CMediaControl::Stop, State_Stopped}};
    for (const Step& step : steps) {
        ASSERT_EQ((control->*step.call)(), S_OK);
        HRESULT hr;
        // StateAfter waits up to 20 seconds for the change to finish, and fills hr before the next
        // line reads it.
        EXPECT_EQ(StateAfter(*graph, 20000, &hr), step.state);
        EXPECT_EQ(hr, S_OK);
    }
}

TEST(MediaControl, aGraphThatCannotGetThereYetIsInAnIntermediateState) {
    // A source that never sends anything: the renderer waits for its first picture.
    auto graph = CFilterGraph::Create();
    auto source = graph_test::AppSource("video/x-raw, format=RGB, width=64, height=48");
    ASSERT_EQ(graph->AddFilter(source), S_OK);
    std::shared_ptr<CGraphFilter> renderer;
    ASSERT_EQ(graph->AddRegisteredFilter(QString::fromLatin1(kVideoRendererFilterName), &renderer),
              S_OK);
    ASSERT_EQ(graph->Connect(source->FindPin("src"), renderer->FindPin("Input")), S_OK);

    // S_OK here does not mean that the pause is complete; the GetState calls below tell that.
    ASSERT_EQ(graph->MediaControl()->Pause(), S_OK);
    HRESULT hr;
    // The state named is the target, Paused, even while the graph is on its way there. The code
    // beside it carries the difference, and it is a success code, so SUCCEEDED alone would not
    // reveal it.
    EXPECT_EQ(StateAfter(*graph, 0, &hr), State_Paused);
    EXPECT_EQ(hr, VFW_S_STATE_INTERMEDIATE);
    EXPECT_EQ(StateAfter(*graph, 200, &hr), State_Paused);
    EXPECT_EQ(hr, VFW_S_STATE_INTERMEDIATE);

    // The first picture arrives: the pause completes.
    ASSERT_TRUE(graph_test::PushRgbFrame(*source, 64, 48, 0.0, 0x80));
    // The same question as before, now with time for the pushed picture to reach the renderer.
    EXPECT_EQ(StateAfter(*graph, 20000, &hr), State_Paused);
    EXPECT_EQ(hr, S_OK);
    ASSERT_EQ(graph->MediaControl()->Stop(), S_OK);
    // With a timeout of 0, the stop has to be complete already when it is asked about.
    EXPECT_EQ(StateAfter(*graph, 0, &hr), State_Stopped);
    EXPECT_EQ(hr, S_OK);
}

TEST(MediaControl, stopWhenReadyLeavesThePictureOfThePositionOnScreen) {
    for (const QString& file :
         {media_fixtures::MpegPsMpeg2Ac3(), media_fixtures::MpegPsMpeg2Mpa()}) {
        auto graph = graph_test::Rendered(file);
        ASSERT_TRUE(graph);
        ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
        ASSERT_TRUE(graph_test::Settle(*graph));
        ASSERT_EQ(graph->MediaControl()->Pause(), S_OK);
        // The run may have left a later picture on screen. Going back to 0 makes the ShownFrame
        // check below depend on the picture of the new position being drawn.
        ASSERT_EQ(graph->MediaPosition()->put_CurrentPosition(0.0), S_OK);
        // Other success codes than S_OK are accepted here; the GetState call that follows is what
        // requires the stop to be finished.
        EXPECT_TRUE(SUCCEEDED(graph->MediaControl()->StopWhenReady()));
        HRESULT hr;
        EXPECT_EQ(StateAfter(*graph, 0, &hr), State_Stopped);
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(graph_test::ShownFrame(*graph), 0) << file.toStdString();
        double position = -1;
        EXPECT_EQ(graph->MediaPosition()->get_CurrentPosition(&position), S_OK);
        EXPECT_NEAR(position, 0.0, 0.001);
    }
}

TEST(MediaControl, aStoppedGraphRunsOnFromWhereItStood) {
    auto graph = graph_test::Rendered(media_fixtures::MpegPsMpeg2Ac3());
    ASSERT_TRUE(graph);
    ASSERT_TRUE(graph_test::PauseAt(*graph, 2.0));
    ASSERT_EQ(graph->MediaControl()->Stop(), S_OK);
    double position = -1;
    ASSERT_EQ(graph->MediaPosition()->get_CurrentPosition(&position), S_OK);
    EXPECT_NEAR(position, 2.0, 0.001);
    // At 25 pictures a second, 2.0 s is frame 2.0 * 25 = 50, and it is still shown after the stop.
    EXPECT_EQ(graph_test::ShownFrame(*graph), 50);
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    ASSERT_TRUE(graph_test::WaitForEvent(*graph, EC_COMPLETE));
    // At the end the position is the duration.
    double duration = 0;
    ASSERT_EQ(graph->MediaPosition()->get_Duration(&duration), S_OK);
    ASSERT_EQ(graph->MediaPosition()->get_CurrentPosition(&position), S_OK);
    EXPECT_DOUBLE_EQ(position, duration);
}

TEST(MediaControl, anErrorAbortsPlaybackAndTheGraphStillStops) {
    // Audio announced into a video renderer: the stream cannot be negotiated.
    auto graph = CFilterGraph::Create();
    auto source = graph_test::AppSource();
    ASSERT_EQ(graph->AddFilter(source), S_OK);
    std::shared_ptr<CGraphFilter> renderer;
    ASSERT_EQ(graph->AddRegisteredFilter(QString::fromLatin1(kVideoRendererFilterName), &renderer),
              S_OK);
    ASSERT_EQ(graph->Connect(source->FindPin("src"), renderer->FindPin("Input")), S_OK);
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    // gst_caps_from_string gives the caller a reference, which the handle keeps; the element takes
    // its own in g_object_set.
    bmd::gst::CapsHandle audio = bmd::gst::CapsHandle::Adopt(gst_caps_from_string(
        "audio/x-raw, format=S16LE, rate=48000, channels=2, layout=interleaved"));
    g_object_set(source->Element(), "caps", audio.get(), nullptr);
    // 4096 bytes are 1024 stereo frames of 16-bit samples. Their content is left unset because it
    // plays no part: the format is what the renderer cannot take.
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, 4096, nullptr);
    GstFlowReturn ret;
    g_signal_emit_by_name(source->Element(), "push-buffer", buffer, &ret);
    // The push-buffer signal, unlike gst_app_src_push_buffer, leaves the caller's reference alone,
    // so it is dropped here.
    gst_buffer_unref(buffer);

    std::vector<graph_test::Event> seen;
    // ASSERT ends the test on a timeout, so seen.back() below is read only once the awaited event
    // has come.
    ASSERT_TRUE(graph_test::WaitForEvent(*graph, EC_ERRORABORT, 20000, &seen));
    // param1 carries the error code; the cast brings it to HRESULT width, where the sign bit marks
    // a failure.
    EXPECT_TRUE(FAILED(static_cast<HRESULT>(seen.back().param1)));
    EXPECT_FALSE(graph->LastErrorText().isEmpty());
    // The graph still says what it was asked to be, so the error can be handled.
    HRESULT hr;
    EXPECT_EQ(StateAfter(*graph, 0, &hr), State_Running);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(graph->MediaControl()->Stop(), S_OK);
    EXPECT_EQ(StateAfter(*graph, 0, &hr), State_Stopped);
    EXPECT_EQ(hr, S_OK);
}

}  // namespace
