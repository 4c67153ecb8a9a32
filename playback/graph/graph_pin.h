#pragma once
// A pin of a filter in a graph: one pad of the filter's element. A pin is a small value
// that keeps its pad alive; it may outlive its filter's membership in the graph.

#include "playback/graph/graph_types.h"
#include "playback/graph/gst_handles.h"

#include <QString>
#include <memory>

class CGraphFilter;

class CGraphPin {
public:
    CGraphPin() = default;
    CGraphPin(bmd::gst::PadHandle pad, std::weak_ptr<CGraphFilter> filter);

    explicit operator bool() const { return static_cast<bool>(pad_); }
    // The pin's name ("Input", "Video", ...), compared exactly by FindPin.
    QString Name() const;
    PinDirection Direction() const;
    // The filter the pin belongs to; null once that filter is gone.
    std::shared_ptr<CGraphFilter> Filter() const { return filter_.lock(); }
    // The pin at the other end of the connection; a null pin when not connected.
    CGraphPin ConnectedTo() const;
    bool IsConnected() const;
    // The kinds of data the pin can carry now (what it would accept or produce).
    bmd::gst::CapsHandle QueryCaps() const;

    GstPad* Pad() const { return pad_.get(); }
    friend bool operator==(const CGraphPin& a, const CGraphPin& b) { return a.pad_ == b.pad_; }

private:
    bmd::gst::PadHandle pad_;
    std::weak_ptr<CGraphFilter> filter_;
};
