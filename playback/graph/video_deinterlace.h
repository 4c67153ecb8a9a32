#pragma once
// Deinterlacing in a graph's video renderers: interlaced pictures (by their caps or the
// interlaced flag of each buffer) are deinterlaced before they are shown and captured;
// progressive ones pass untouched. On unless switched off; the switch takes effect with
// the next picture, also while playing.

#include "playback/graph/filter_graph.h"
#include "playback/graph/graph_filter.h"

class CVideoDeinterlace {
public:
    virtual ~CVideoDeinterlace() = default;
    virtual void SetDeinterlace(bool on) = 0;
    virtual bool Deinterlaces() const = 0;
};

// Switches every video renderer of the graph; false when the graph has none that can.
inline bool SetGraphDeinterlace(CFilterGraph& graph, bool on) {
    bool any = false;
    for (const auto& filter : graph.EnumFilters())
        if (auto* deinterlace = dynamic_cast<CVideoDeinterlace*>(filter.get())) {
            deinterlace->SetDeinterlace(on);
            any = true;
        }
    return any;
}
