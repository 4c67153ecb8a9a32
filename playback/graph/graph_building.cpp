// Filters in a graph, connections between their pins, and rendering.

#include "playback/graph/decode_render_filter.h"
#include "playback/graph/element_filter.h"
#include "playback/graph/filter_graph_impl.h"
#include "playback/graph/local_media_path.h"

#include <QFileInfo>
#include <QUrl>

using bmd::gst::CapsHandle;
using bmd::gst::ElementHandle;

namespace {

// True when every kind of data the caps allow is `media` ("video/x-raw").
bool CapsAre(const GstCaps* caps, const char* media) {
    // ANY and empty caps hold no structures, so the loop below would accept both without having
    // checked a thing.
    if (!caps || gst_caps_is_any(caps) || gst_caps_is_empty(caps))
        return false;
    for (guint i = 0; i < gst_caps_get_size(caps); ++i)
        if (!gst_structure_has_name(gst_caps_get_structure(caps, i), media))
            return false;
    return true;
}

}  // namespace

// Reads the filter list without locking, so the caller must hold filters_mutex.
QString CFilterGraph::Impl::UniqueName(const QString& wanted) const {
    auto taken = [&](const QString& n) {
        for (const auto& f : filters)
            if (f->Name() == n)
                return true;
        return false;
    };
    if (!taken(wanted))
        return wanted;
    for (int i = 1;; ++i) {
        // The number is padded to at least four digits: i = 12 gives " 0012", and 10000 would
        // simply take five.
        const QString n = wanted + QStringLiteral(" %1").arg(i, 4, 10, QLatin1Char('0'));
        if (!taken(n))
            return n;
    }
}

// The filter list's lock is never held while the pipeline changes: adding or removing
// an element can post messages at once, and the bus handler reads the list.
HRESULT CFilterGraph::Impl::Add(const std::shared_ptr<CGraphFilter>& filter, const QString& name) {
    if (!filter || !filter->Element())
        return E_POINTER;
    // A filter belongs to one graph at a time. graph_ marks the owner: it is set below and cleared
    // by Remove, after which the filter can be added again.
    if (filter->graph_)
        return E_INVALIDARG;
    {
        std::lock_guard lock(filters_mutex);
        filter->name_ = UniqueName(name.isEmpty() ? filter->Name() : name);
        const std::string element_name = "filter" + std::to_string(++element_counter);
        // GStreamer refuses to rename an element that has a parent. The counter makes the names
        // differ ("filter1", "filter2"), because a bin rejects a second child of the same name.
        if (!GST_OBJECT_PARENT(filter->Element()))
            gst_element_set_name(filter->Element(), element_name.c_str());
    }
    if (!gst_bin_add(GST_BIN(pipeline.get()), filter->Element()))
        return E_FAIL;
    {
        // The filter is listed only after the bin has accepted its element, so a failed add leaves
        // the list and graph_ unchanged.
        std::lock_guard lock(filters_mutex);
        filter->graph_ = self;
        filters.push_back(filter);
    }
    filter->OnGraphChanged(self);
    return S_OK;
}

HRESULT CFilterGraph::Impl::Remove(const std::shared_ptr<CGraphFilter>& filter) {
    if (!filter)
        return E_POINTER;
    if (filter->graph_ != self)
        return VFW_E_NOT_IN_GRAPH;
    // Connections are broken while graph_ is still set, so both filters hear of the disconnection
    // before this one leaves the graph.
    for (const CGraphPin& pin : filter->EnumPins())
        if (pin.IsConnected())
            Unlink(pin);
    {
        std::lock_guard lock(filters_mutex);
        std::erase(filters, filter);
        filter->graph_ = nullptr;
    }
    // Once out of the bin the element no longer follows the pipeline's state, and GStreamer
    // requires an element to be in NULL before its last reference goes. So it is shut down first.
    gst_element_set_state(filter->Element(), GST_STATE_NULL);
    gst_bin_remove(GST_BIN(pipeline.get()), filter->Element());
    filter->OnGraphChanged(nullptr);
    return S_OK;
}

bool CFilterGraph::Impl::InGraph(const CGraphPin& pin) const {
    auto f = pin.Filter();
    return f && f->graph_ == self;
}

// Links the pads, then asks both filters to agree. Either can refuse with a failure code, and the
// link is then undone, so the pins end up either fully connected or free.
HRESULT CFilterGraph::Impl::Link(const CGraphPin& output, const CGraphPin& input) {
    if (!output || !input)
        return E_POINTER;
    if (output.Direction() != PinDirection::kOutput || input.Direction() != PinDirection::kInput)
        return VFW_E_INVALID_DIRECTION;
    if (!InGraph(output) || !InGraph(input))
        return VFW_E_NOT_IN_GRAPH;
    if (output.IsConnected() || input.IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    // Only the caps are compared. GStreamer's check that both elements share a parent is left out;
    // the InGraph tests above stand in for it.
    const GstPadLinkReturn ret =
        gst_pad_link_full(output.Pad(), input.Pad(), GST_PAD_LINK_CHECK_CAPS);
    if (ret != GST_PAD_LINK_OK)
        return ret == GST_PAD_LINK_NOFORMAT ? VFW_E_NO_ACCEPTABLE_TYPES : VFW_E_CANNOT_CONNECT;
    auto in_filter = input.Filter();
    auto out_filter = output.Filter();
    HRESULT hr = in_filter->OnPinConnected(input, output);
    if (FAILED(hr)) {
        gst_pad_unlink(output.Pad(), input.Pad());
        return hr;
    }
    hr = out_filter->OnPinConnected(output, input);
    if (FAILED(hr)) {
        gst_pad_unlink(output.Pad(), input.Pad());
        // The input's filter had already accepted, so it has to be told that the link is gone. The
        // filter that refused gets no such call.
        in_filter->OnPinDisconnected(input);
        return hr;
    }
    return S_OK;
}

HRESULT CFilterGraph::Impl::Unlink(const CGraphPin& pin) {
    // The peer is fetched before unlinking, because afterwards the pad no longer knows it. S_FALSE
    // is a success code, so FAILED() does not catch an unconnected pin.
    CGraphPin peer = pin.ConnectedTo();
    if (!peer)
        return S_FALSE;
    const CGraphPin& out = pin.Direction() == PinDirection::kOutput ? pin : peer;
    const CGraphPin& in = pin.Direction() == PinDirection::kOutput ? peer : pin;
    gst_pad_unlink(out.Pad(), in.Pad());
    if (auto f = in.Filter())
        f->OnPinDisconnected(in);
    if (auto f = out.Filter())
        f->OnPinDisconnected(out);
    return S_OK;
}

// Puts a converter between two pins that carry the same kind of raw data.
HRESULT CFilterGraph::Impl::LinkThroughConverter(const CGraphPin& output, const CGraphPin& input) {
    // A converter changes the format but not the kind of data, so both sides must be raw video or
    // both raw audio. Caps that also allow something else are turned down.
    CapsHandle out_caps = output.QueryCaps();
    CapsHandle in_caps = input.QueryCaps();
    const char* factory = nullptr;
    const char* name = nullptr;
    if (CapsAre(out_caps.get(), "video/x-raw") && CapsAre(in_caps.get(), "video/x-raw")) {
        factory = "videoconvert";
        name = "Color Space Converter";
    } else if (CapsAre(out_caps.get(), "audio/x-raw") && CapsAre(in_caps.get(), "audio/x-raw")) {
        factory = "audioconvert";
        name = "Audio Converter";
    } else {
        return VFW_E_CANNOT_CONNECT;
    }
    ElementHandle element = bmd::gst::MakeElement(factory);
    if (!element)
        return VFW_E_CANNOT_CONNECT;
    auto converter = std::make_shared<CElementFilter>(QString::fromLatin1(name), element);
    HRESULT hr = Add(converter, {});
    if (FAILED(hr))
        return hr;
    // Both pins must still be free, or Link refuses them. If the second link fails, Remove also
    // breaks the first, which leaves output unconnected again.
    hr = Link(output, converter->FindPin(QStringLiteral("sink")));
    if (SUCCEEDED(hr))
        hr = Link(converter->FindPin(QStringLiteral("src")), input);
    if (FAILED(hr)) {
        Remove(converter);
        return VFW_E_CANNOT_CONNECT;
    }
    return S_OK;
}

HRESULT CFilterGraph::Impl::RenderPin(const CGraphPin& output, int depth) {
    if (!output)
        return E_POINTER;
    if (output.Direction() != PinDirection::kOutput)
        return VFW_E_INVALID_DIRECTION;
    if (!InGraph(output))
        return VFW_E_NOT_IN_GRAPH;
    if (output.IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    // Each filter passed on the way adds one to depth. The limit ends the recursion in a long
    // chain: a call at depth 8 still works, one at depth 9 fails.
    if (depth > 8)
        return VFW_E_CANNOT_RENDER;
    CapsHandle caps = output.QueryCaps();
    const bool known = caps && !gst_caps_is_any(caps.get()) && !gst_caps_is_empty(caps.get());
    // A free input of a filter already in the graph comes first.
    auto owner = output.Filter();
    // Works on a copy of the list, because linking and the nested calls may add filters, and the
    // list's lock must not be held meanwhile.
    for (const auto& filter : Snapshot()) {
        if (filter == owner)
            continue;
        for (const CGraphPin& input : filter->EnumPins()) {
            if (input.Direction() != PinDirection::kInput || input.IsConnected())
                continue;
            CapsHandle in_caps = input.QueryCaps();
            // When neither side names a format, a successful link would prove nothing about the
            // data, so such a pair is passed over.
            if (!known && (!in_caps || gst_caps_is_any(in_caps.get())))
                continue;
            if (FAILED(Link(output, input)))
                continue;
            // The results of the nested calls are not passed on: S_OK says that this pin was
            // connected, not that every later output was.
            for (const CGraphPin& next : filter->EnumPins())
                if (next.Direction() == PinDirection::kOutput && !next.IsConnected())
                    RenderPin(next, depth + 1);
            return S_OK;
        }
    }
    if (!known)
        return VFW_E_CANNOT_RENDER;
    std::shared_ptr<CGraphFilter> next;
    // Raw data goes straight to a renderer. Anything else, such as compressed video, goes to a
    // filter that decodes and renders in one, fed through its input pin. Create gives null for a
    // hidden renderer, which ends in VFW_E_CANNOT_RENDER.
    if (CapsAre(caps.get(), "video/x-raw"))
        next = CFilterRegistry::Instance().Create(QString::fromLatin1(kVideoRendererFilterName));
    else if (CapsAre(caps.get(), "audio/x-raw"))
        next = CFilterRegistry::Instance().Create(QString::fromLatin1(kAudioRendererFilterName));
    else
        next = bmd::graph_internal::MakeDecodeRenderFilter({});
    if (!next)
        return VFW_E_CANNOT_RENDER;
    HRESULT hr = Add(next, {});
    if (FAILED(hr))
        return hr;
    for (const CGraphPin& input : next->EnumPins()) {
        if (input.Direction() != PinDirection::kInput)
            continue;
        if (SUCCEEDED(Link(output, input)))
            return S_OK;
    }
    // No input took the data, so the filter added for it is taken out again.
    Remove(next);
    return VFW_E_CANNOT_RENDER;
}

HRESULT CFilterGraph::Impl::RenderUri(const QString& file) {
    QString uri;
    const bool is_url = file.contains(QLatin1String("://")) &&
                        !file.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
    if (file.contains(QLatin1String("://"))) {
        uri = file;
    } else {
        const QFileInfo info(file);
        // A bad path is reported here, before the graph has been touched.
        if (const HRESULT hr = bmd::graph_internal::CheckLocalMediaPath(file); FAILED(hr))
            return hr;
        // A file URI needs an absolute path, and characters with a meaning in URIs must be
        // encoded: a '#' in a file name would otherwise start a fragment.
        uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    }
    auto source = bmd::graph_internal::MakeDecodeRenderFilter(uri);
    if (!source)
        return VFW_E_CANNOT_LOAD_SOURCE_FILTER;
    HRESULT hr = Add(source, file);
    if (FAILED(hr))
        return hr;
    // Borrowed from source, whose share keeps the filter alive until this method returns, even
    // after Remove.
    auto* decode = dynamic_cast<bmd::graph_internal::CDecodeRenderFilter*>(source.get());
    GstStateChangeReturn ret = GST_STATE_CHANGE_FAILURE;
    // Going to PAUSED makes GStreamer open the source, find the streams and decode up to the first
    // data, without playing.
    if (gst_element_set_state(pipeline.get(), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE ||
        errored)
        ret = WaitForState(kRenderTimeoutMs);
    if (ret == GST_STATE_CHANGE_NO_PREROLL && !errored) {
        // A live source sends nothing while paused: let it run until its streams are
        // known.
        gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
        decode->WaitForStreams(kRenderTimeoutMs);
        gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
    }
    state_request_pending = false;
    // ret is still NO_PREROLL for a live source and passes as a success. ASYNC means that the wait
    // ran out before the pipeline got there.
    if (errored || ret == GST_STATE_CHANGE_FAILURE || ret == GST_STATE_CHANGE_ASYNC) {
        {
            std::lock_guard lock(error_mutex);
            hr = errored ? last_error_hr : (ret == GST_STATE_CHANGE_ASYNC ? VFW_E_TIMEOUT : E_FAIL);
        }
        // last_error_hr starts as S_OK; returning it unchanged would report success for a graph
        // that is emptied below.
        if (SUCCEEDED(hr))
            hr = E_FAIL;
        // An unspecific failure says more through what was found: streams that no
        // decoder takes, or not a single stream at all.
        const auto seen = decode->Streams();
        // Only a bare E_FAIL is refined, and only if nothing was rendered. One video and one audio
        // stream without decoder make missing 2: VFW_E_UNSUPPORTED_STREAM. With missing 0, a
        // network address gives VFW_E_CANNOT_LOAD_SOURCE_FILTER and a file
        // VFW_E_UNKNOWN_FILE_TYPE. A timeout keeps its own code.
        const int missing = seen.video_missing + seen.audio_missing + seen.other_missing;
        // Nothing at all from a network address is a source that could not be reached.
        if (hr == E_FAIL && seen.video_rendered + seen.audio_rendered == 0)
            hr = missing > 0 ? VFW_E_UNSUPPORTED_STREAM
                 : is_url    ? VFW_E_CANNOT_LOAD_SOURCE_FILTER
                             : VFW_E_UNKNOWN_FILE_TYPE;
        // The pipeline is reset before its filters are taken out. Clearing the events keeps the
        // player from receiving those of the failed attempt.
        ResetPipeline();
        for (const auto& f : Snapshot()) Remove(f);
        events.Clear();
        return hr;
    }
    const auto streams = decode->Streams();
    const bool video_ok = streams.video_rendered > 0;
    const bool audio_ok = streams.audio_rendered > 0;
    // The pipeline can reach PAUSED without a playable stream. Other kinds of stream do not count:
    // with neither picture nor sound rendered, the graph is emptied as after a failure.
    if (!video_ok && !audio_ok) {
        ResetPipeline();
        for (const auto& f : Snapshot()) Remove(f);
        events.Clear();
        return VFW_E_UNSUPPORTED_STREAM;
    }
    const bool video_missing = streams.video_missing > 0;
    const bool audio_missing = streams.audio_missing > 0;
    // All three results are success codes. The specific ones need exactly one kind missing:
    // video_missing 1 and the others 0 gives VFW_S_VIDEO_NOT_RENDERED, while video_missing 1 with
    // other_missing 1 falls through to VFW_S_PARTIAL_RENDER.
    if (video_missing && !audio_missing && streams.other_missing == 0)
        return VFW_S_VIDEO_NOT_RENDERED;
    if (audio_missing && !video_missing && streams.other_missing == 0)
        return VFW_S_AUDIO_NOT_RENDERED;
    if (video_missing || audio_missing || streams.other_missing > 0)
        return VFW_S_PARTIAL_RENDER;
    return S_OK;
}
