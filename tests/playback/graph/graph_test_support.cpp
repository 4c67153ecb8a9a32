/*
 * Drives a graph through its public interfaces on behalf of the tests: renders a file, seeks and
 * pauses, waits for events or a settled state, and fetches the picture. Waits are bounded, so a
 * stuck graph shows up as a false result and not as a hang. PauseAt builds on Settle, and
 * ShownFrame reads the frame number out of what CurrentImage returns. For tests without a file,
 * AppSource makes a source filter and PushRgbFrame feeds it frame by frame. The code also
 * registers a global test environment that can shut GStreamer down at the end.
 */
#include "tests/playback/graph/graph_test_support.h"

#include "tests/support/media_fixtures.h"

#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <chrono>

namespace graph_test {

namespace {

// Under GStreamer's leaks tracer (GST_TRACERS=leaks) the media framework is shut down at
// the end of the run, which is when the tracer reports the objects still alive.
class ShutDownGStreamerAtEnd : public ::testing::Environment {
public:
    // Runs after the last test. The shutdown is limited to leak tracing because GStreamer cannot
    // be used again in the process after gst_deinit().
    void TearDown() override {
        if (qEnvironmentVariable("GST_TRACERS").contains(QLatin1String("leaks")))
            gst_deinit();
    }
};
// The variable exists for its initializer, which registers the environment before main() starts
// the tests. GoogleTest takes ownership of the object, so it is not deleted here.
[[maybe_unused]] const auto* const kShutDown =
    ::testing::AddGlobalTestEnvironment(new ShutDownGStreamerAtEnd);

}  // namespace

// With `result` given, a failed rendering is passed on unjudged and the graph is still returned,
// so a test can examine the failure. Without it, anything but S_OK fails the test.
std::unique_ptr<CFilterGraph> Rendered(const QString& file, HRESULT* result) {
    std::unique_ptr<CFilterGraph> graph = CFilterGraph::Create();
    EXPECT_TRUE(graph);
    if (!graph)
        return nullptr;
    const HRESULT hr = graph->RenderFile(file);
    if (result)
        *result = hr;
    else
        EXPECT_EQ(hr, S_OK) << file.toStdString() << ": " << AMGetErrorText(hr).toStdString();
    return graph;
}

// One deadline covers the whole wait, so unrelated events do not prolong it: with 500 ms allowed
// and another event after 200 ms, the next GetEvent gets about 300 ms. A timeout of 0 returns
// false without looking at the queue.
bool WaitForEvent(CFilterGraph& graph, int32_t code, int timeout_ms, std::vector<Event>* seen) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return false;
        Event e{};
        if (graph.MediaEvent()->GetEvent(&e.code, &e.param1, &e.param2,
                                         static_cast<int32_t>(left)) != S_OK)
            return false;
        graph.MediaEvent()->FreeEventParams(e.code, e.param1, e.param2);
        if (seen)
            seen->push_back(e);
        if (e.code == code)
            return true;
    }
}

bool Settle(CFilterGraph& graph, int timeout_ms) {
    OAFilterState state = -1;
    return graph.MediaControl()->GetState(timeout_ms, &state) == S_OK;
}

// Seeks before pausing, so that the picture the pause waits for is the one at the target.
bool PauseAt(CFilterGraph& graph, double seconds) {
    if (FAILED(graph.MediaPosition()->put_CurrentPosition(seconds)))
        return false;
    if (FAILED(graph.MediaControl()->Pause()))
        return false;
    return Settle(graph);
}

// Asks for the size first, then fetches into a buffer of that size. The final resize follows the
// size as it stands after the second call.
std::vector<uint8_t> CurrentImage(CFilterGraph& graph) {
    CBasicVideo* video = graph.BasicVideo();
    if (!video)
        return {};
    int32_t size = 0;
    if (video->GetCurrentImage(&size, nullptr) != S_OK || size <= 0)
        return {};
    std::vector<uint8_t> dib(static_cast<size_t>(size));
    if (video->GetCurrentImage(&size, dib.data()) != S_OK)
        return {};
    dib.resize(static_cast<size_t>(size));
    return dib;
}

int ShownFrame(CFilterGraph& graph) {
    const std::vector<uint8_t> dib = CurrentImage(graph);
    return media_fixtures::FrameNumberInDib(dib.data(), dib.size());
}

std::shared_ptr<CGraphFilter> AppSource(const char* caps) {
    bmd::gst::ElementHandle src = bmd::gst::MakeElement("appsrc");
    EXPECT_TRUE(src);
    if (!src)
        return nullptr;
    // An appsrc counts in bytes by default; the frames pushed here carry timestamps, which need
    // the time format.
    g_object_set(src.get(), "format", GST_FORMAT_TIME, nullptr);
    if (caps) {
        bmd::gst::CapsHandle c = bmd::gst::CapsHandle::Adopt(gst_caps_from_string(caps));
        g_object_set(src.get(), "caps", c.get(), nullptr);
    }
    return std::make_shared<CElementFilter>(QStringLiteral("Test Source"), std::move(src));
}

bool PushRgbFrame(CGraphFilter& source, int width, int height, double pts, uint8_t fill) {
    GstElement* src = source.Element();
    bmd::gst::CapsHandle caps = bmd::gst::CapsHandle::Adopt(gst_caps_new_simple(
        "video/x-raw", "format", G_TYPE_STRING, "RGB", "width", G_TYPE_INT, width, "height",
        G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION, 25, 1, nullptr));
    g_object_set(src, "caps", caps.get(), nullptr);
    GstVideoInfo info;
    gst_video_info_from_caps(&info, caps.get());
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
    // The size includes row padding: 66 x 10 in RGB takes 200 * 10 = 2000 bytes, not 1980. The
    // padding gets the fill value too.
    gst_buffer_memset(buffer, 0, fill, GST_VIDEO_INFO_SIZE(&info));
    GST_BUFFER_PTS(buffer) = static_cast<GstClockTime>(pts * GST_SECOND);
    GST_BUFFER_DURATION(buffer) = GST_SECOND / 25;
    GstFlowReturn ret = GST_FLOW_ERROR;
    g_signal_emit_by_name(src, "push-buffer", buffer, &ret);
    // The "push-buffer" signal, unlike gst_app_src_push_buffer(), leaves the caller's reference
    // alone, so it has to be dropped here.
    gst_buffer_unref(buffer);
    return ret == GST_FLOW_OK;
}

// The result is a borrowed pointer: the iterator's reference goes with the reset of the value, so
// it stays good only while the graph keeps the element. Do not unref it.
GstElement* FindElement(CFilterGraph& graph, const char* factory) {
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(graph.Pipeline()));
    GValue item = G_VALUE_INIT;
    GstElement* found = nullptr;
    while (!found && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto* e = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* f = gst_element_get_factory(e);
        if (f && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(f)), factory) == 0)
            found = e;
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return found;
}

QStringList FilterNames(CFilterGraph& graph) {
    QStringList names;
    for (const auto& f : graph.EnumFilters()) names << f->Name();
    return names;
}

QStringList PinNames(CGraphFilter& filter) {
    QStringList names;
    for (const CGraphPin& pin : filter.EnumPins()) names << pin.Name();
    return names;
}

}  // namespace graph_test
