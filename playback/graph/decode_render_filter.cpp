/*
 * Wraps a GStreamer decodebin or uridecodebin and extends the running graph as streams turn up.
 * The constructor hooks the element's signals: a new pad leads to RenderStream, which adds and
 * connects a renderer, while a stream without a decoder is only counted. The end of pad discovery
 * releases WaitForStreams, after which Streams gives the tally. Signals can arrive on streaming
 * threads, so the flags and counts they share with callers are guarded by mutex_.
 */
#include "playback/graph/decode_render_filter.h"

#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/graph_internal.h"
#include "playback/graph/mpeg_demux_timeline.h"

#include <chrono>

using bmd::gst::CapsHandle;
using bmd::gst::ElementHandle;

namespace bmd::graph_internal {

namespace {

// Decoded video in system memory, so that every renderer can take it.
constexpr const char* kRawCaps =
    "video/x-raw; audio/x-raw; text/x-raw(ANY); subpicture/x-dvd; subpicture/x-dvb; "
    "subpicture/x-pgs";

bool HasMediaPrefix(const GstCaps* caps, const char* prefix) {
    // Empty and ANY caps hold no structure to read. Of several alternatives only the first
    // decides, so "video/x-raw; audio/x-raw" counts as video.
    if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps))
        return false;
    return g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), prefix);
}

// Decoded video passes the "Line21 Decoder", when one is registered, on its way to the
// renderer, so captions that travel on the pictures can be shown. The pin to render on.
CGraphPin ThroughLine21Decoder(CFilterGraph* graph, const CGraphPin& video) {
    std::shared_ptr<CGraphFilter> line21 =
        CFilterRegistry::Instance().Create(QStringLiteral("Line21 Decoder"));
    // Captions are optional: if the decoder can't be created, added or connected, the original pin
    // is returned and the video is rendered without it.
    if (!line21 || FAILED(AddFilterLive(graph, line21)))
        return video;
    const CGraphPin input = line21->FindPin(QStringLiteral("Input"));
    if (FAILED(ConnectLive(graph, video, input))) {
        graph->RemoveFilter(line21);
        return video;
    }
    // An element joining a pipeline that is already changing state doesn't follow by itself; left
    // in NULL it would refuse data.
    gst_element_sync_state_with_parent(line21->Element());
    return line21->FindPin(QStringLiteral("Output"));
}

}  // namespace

CDecodeRenderFilter::CDecodeRenderFilter(QString name, ElementHandle element)
    : CGraphFilter(std::move(name), std::move(element)) {
    GstElement* e = Element();
    CapsHandle caps = CapsHandle::Adopt(gst_caps_from_string(kRawCaps));
    // Decoding goes on until a stream matches one of these formats, and only then is its pad
    // exposed.
    g_object_set(e, "caps", caps.get(), nullptr);
    handlers_[0] = g_signal_connect(e, "pad-added", G_CALLBACK(&OnPadAdded), this);
    handlers_[1] = g_signal_connect(e, "no-more-pads", G_CALLBACK(&OnNoMorePads), this);
    handlers_[2] = g_signal_connect(e, "unknown-type", G_CALLBACK(&OnUnknownType), this);
    // The program stream demuxer that decoding picks gets a timeline from 0 and exact
    // seeks.
    handlers_[3] = g_signal_connect(
        e, "deep-element-added", G_CALLBACK(+[](GstBin*, GstBin*, GstElement* element, gpointer) {
            if (NeedsTimelineFix(element))
                FixDemuxerTimeline(element);
        }),
        nullptr);
}

CDecodeRenderFilter::~CDecodeRenderFilter() {
    // The callbacks hold a raw pointer to this object, and the element may outlive it through
    // other references. An id of 0 means the connection was never made.
    for (gulong id : handlers_)
        if (id)
            g_signal_handler_disconnect(Element(), id);
}

StreamCounts CDecodeRenderFilter::Streams() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

bool CDecodeRenderFilter::WaitForStreams(int timeout_ms) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and streams found before the call. The flag is never
    // reset, so later calls return true at once.
    return streams_known_cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                      [this] { return streams_known_; });
}

void CDecodeRenderFilter::OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
    static_cast<CDecodeRenderFilter*>(self)->RenderStream(pad);
}

void CDecodeRenderFilter::OnNoMorePads(GstElement*, gpointer self) {
    auto* me = static_cast<CDecodeRenderFilter*>(self);
    {
        std::lock_guard lock(me->mutex_);
        me->streams_known_ = true;
    }
    me->streams_known_cv_.notify_all();
}

void CDecodeRenderFilter::OnUnknownType(GstElement*, GstPad*, GstCaps* caps, gpointer self) {
    auto* me = static_cast<CDecodeRenderFilter*>(self);
    std::lock_guard lock(me->mutex_);
    if (HasMediaPrefix(caps, "video/"))
        ++me->counts_.video_missing;
    else if (HasMediaPrefix(caps, "audio/"))
        ++me->counts_.audio_missing;
    else
        ++me->counts_.other_missing;
}

// Runs on a streaming thread while the pipeline goes to PAUSED.
void CDecodeRenderFilter::RenderStream(GstPad* pad) {
    // Current caps are missing until the pad has negotiated; the query then tells what it could
    // carry.
    CapsHandle caps = CapsHandle::Adopt(gst_pad_get_current_caps(pad));
    if (!caps)
        caps = CapsHandle::Adopt(gst_pad_query_caps(pad, nullptr));
    const bool video = HasMediaPrefix(caps.get(), "video/x-raw");
    const bool audio = HasMediaPrefix(caps.get(), "audio/x-raw");
    const char* renderer_name = nullptr;
    {
        // The slot is claimed under the lock, so two pads arriving together can't both get a
        // renderer. A second audio stream leaves the name null and stays unconnected.
        std::lock_guard lock(mutex_);
        if (video && !has_video_renderer_) {
            has_video_renderer_ = true;
            renderer_name = kVideoRendererFilterName;
        } else if (audio && !has_audio_renderer_) {
            has_audio_renderer_ = true;
            renderer_name = kAudioRendererFilterName;
        }
    }
    if (!renderer_name)
        return;
    CFilterGraph* graph = Graph();
    std::shared_ptr<CGraphFilter> renderer =
        CFilterRegistry::Instance().Create(QString::fromLatin1(renderer_name));
    if (!graph || !renderer || FAILED(AddFilterLive(graph, renderer)))
        return;
    // The signal only lends the pad, so the pin takes its own reference. weak_from_this works only
    // because the factory creates the filter in a shared_ptr.
    CGraphPin output(bmd::gst::PadHandle::Retain(pad), weak_from_this());
    if (video)
        output = ThroughLine21Decoder(graph, output);
    // Stays a failure if the renderer has no input pin.
    HRESULT hr = E_FAIL;
    for (const CGraphPin& input : renderer->EnumPins()) {
        if (input.Direction() == PinDirection::kInput) {
            hr = ConnectLive(graph, output, input);
            break;
        }
    }
    gst_element_sync_state_with_parent(renderer->Element());
    if (SUCCEEDED(hr)) {
        // Counted only once connected, so a stream whose renderer failed appears in neither
        // rendered count.
        std::lock_guard lock(mutex_);
        ++(video ? counts_.video_rendered : counts_.audio_rendered);
    }
}

std::shared_ptr<CGraphFilter> MakeDecodeRenderFilter(const QString& uri) {
    if (uri.isEmpty()) {
        ElementHandle e = bmd::gst::MakeElement("decodebin");
        if (!e)
            return nullptr;
        return std::make_shared<CDecodeRenderFilter>(QStringLiteral("Decoder"), std::move(e));
    }
    ElementHandle e = bmd::gst::MakeElement("uridecodebin");
    if (!e)
        return nullptr;
    g_object_set(e.get(), "uri", uri.toUtf8().constData(), nullptr);
    return std::make_shared<CDecodeRenderFilter>(uri, std::move(e));
}

}  // namespace bmd::graph_internal
