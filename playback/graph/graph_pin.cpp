/*
 * Answers questions about a pin by asking its GStreamer pad on every call, so the results follow
 * the pad's present links and caps. A null pin has an empty name, no peer and no caps, and reports
 * itself as an unconnected input.
 */
#include "playback/graph/graph_pin.h"

#include "playback/graph/graph_filter.h"
#include "playback/graph/graph_internal.h"

using bmd::gst::CapsHandle;
using bmd::gst::PadHandle;

CGraphPin::CGraphPin(PadHandle pad, std::weak_ptr<CGraphFilter> filter)
    : pad_(std::move(pad)), filter_(std::move(filter)) {}

QString CGraphPin::Name() const {
    if (!pad_)
        return {};
    bmd::gst::StringHandle name = bmd::gst::StringHandle::Adopt(gst_pad_get_name(pad_.get()));
    return QString::fromUtf8(name.get());
}

PinDirection CGraphPin::Direction() const {
    return pad_ && GST_PAD_DIRECTION(pad_.get()) == GST_PAD_SRC ? PinDirection::kOutput
                                                                : PinDirection::kInput;
}

bool CGraphPin::IsConnected() const {
    return pad_ && gst_pad_is_linked(pad_.get());
}

CGraphPin CGraphPin::ConnectedTo() const {
    if (!pad_)
        return {};
    // gst_pad_get_peer already returns a new reference, so it is adopted; retaining it would leak
    // one.
    PadHandle peer = PadHandle::Adopt(gst_pad_get_peer(pad_.get()));
    if (!peer)
        return {};
    // The peer's filter is the element that owns the peer pad; the graph knows which
    // filter that is.
    std::weak_ptr<CGraphFilter> owner;
    // A filter that is gone or in no graph leaves the owner empty, while the returned pin still
    // holds the peer pad.
    if (auto filter = filter_.lock())
        if (CFilterGraph* graph = filter->Graph())
            owner = FilterOwningPad(graph, peer.get());
    return CGraphPin(std::move(peer), std::move(owner));
}

CapsHandle CGraphPin::QueryCaps() const {
    if (!pad_)
        return {};
    return CapsHandle::Adopt(gst_pad_query_caps(pad_.get(), nullptr));
}
