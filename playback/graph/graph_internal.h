#pragma once
// What the graph's own filters need from the graph beyond its public interface.

#include "playback/graph/graph_filter.h"
#include "playback/graph/gst_handles.h"

#include <cstdint>
#include <memory>

class CFilterGraph;

namespace bmd::graph_internal {

// The filter whose element is, or contains, the object (a pad or an element).
std::shared_ptr<CGraphFilter> FilterOwning(CFilterGraph* graph, GstObject* object);
// Appends an event to the graph's queue (any thread).
void PostEvent(CFilterGraph* graph, int32_t code, intptr_t param1, intptr_t param2);
// Brings a stopped graph that never started to the point where every stream's format is
// known and the first picture is ready (it stays stopped). True when it got there.
bool Cue(CFilterGraph* graph);
// Draws the picture at the current position again (a stopped or paused graph whose
// renderer changed size). Safe to call from any thread.
void Repaint(CFilterGraph* graph);
// Adds a filter from inside the pipeline's own threads (generic rendering adds its
// renderers as streams appear). The caller connects it and then lets it join the
// pipeline's state (gst_element_sync_state_with_parent).
HRESULT AddFilterLive(CFilterGraph* graph, const std::shared_ptr<CGraphFilter>& filter);
// Connects two pins from inside the pipeline's own threads.
HRESULT ConnectLive(CFilterGraph* graph, const CGraphPin& output, const CGraphPin& input);

}  // namespace bmd::graph_internal

inline std::shared_ptr<CGraphFilter> FilterOwningPad(CFilterGraph* graph, GstPad* pad) {
    return bmd::graph_internal::FilterOwning(graph, GST_OBJECT_CAST(pad));
}
