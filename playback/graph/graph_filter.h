#pragma once
// A filter: one element (usually a bin) of a graph's pipeline with named pins. The
// registered filters (file source, the maker's splitter and decoders, the renderers) are
// subclasses; other components (the DVD navigator) derive their own filters from it and
// add them with CFilterGraph::AddFilter.

#include "playback/graph/graph_pin.h"
#include "playback/graph/gst_handles.h"
#include "playback/graph/result_codes.h"

#include <QString>
#include <memory>
#include <vector>

class CFilterGraph;

class CGraphFilter : public std::enable_shared_from_this<CGraphFilter> {
public:
    virtual ~CGraphFilter();
    CGraphFilter(const CGraphFilter&) = delete;
    CGraphFilter& operator=(const CGraphFilter&) = delete;

    // The filter's name in its graph (unique there; the registered name by default).
    const QString& Name() const { return name_; }
    // The graph that holds the filter, or null when it is in none.
    CFilterGraph* Graph() const { return graph_; }

    // The pins as they exist now, in pad order.
    std::vector<CGraphPin> EnumPins();
    // The pin with exactly this name (case-sensitive), or a null pin.
    CGraphPin FindPin(const QString& name);

    // The element that stands for the filter in the pipeline (borrowed).
    GstElement* Element() const { return element_.get(); }

protected:
    // `element` becomes the filter's element; its pads are the pins.
    CGraphFilter(QString name, bmd::gst::ElementHandle element);

    // Called after `own` was connected to `peer`. A filter that decides its outputs from
    // its input (a splitter) adds its output pins here. A failure undoes the connection.
    virtual HRESULT OnPinConnected(const CGraphPin& own, const CGraphPin& peer);
    // Called after `own` was disconnected.
    virtual void OnPinDisconnected(const CGraphPin& own);
    // Called when the filter joined or left a graph (graph null when it left).
    virtual void OnGraphChanged(CFilterGraph* graph);
    // Called on the graph's thread when the graph is asked to run, pause or stop, before
    // the pipeline changes state.
    virtual void OnStateChanging(OAFilterState state);
    // Called for every message of the pipeline's bus that comes from inside the filter's
    // element, on the thread that posted it, before the graph looks at it. True when the
    // filter consumed it.
    virtual bool OnBusMessage(GstMessage* message);

private:
    friend class CFilterGraph;
    QString name_;
    bmd::gst::ElementHandle element_;
    CFilterGraph* graph_ = nullptr;
};
