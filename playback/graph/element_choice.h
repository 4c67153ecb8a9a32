#pragma once
// Picks elements the way automatic decoding would: among the installed factories of a
// kind that accept the given data, the one of highest rank.

#include "playback/graph/gst_handles.h"

namespace bmd::graph_internal {

// A new element of the best-ranked factory of `type` (GST_ELEMENT_FACTORY_TYPE_DECODER,
// ...) whose input accepts `caps`; empty when none is installed (or all are ranked
// GST_RANK_NONE).
bmd::gst::ElementHandle MakeBestElement(GstElementFactoryListType type, const char* caps);

// True when an installed decoder takes `caps`, as it is or once parsed.
bool CanDecode(const GstCaps* caps);

}  // namespace bmd::graph_internal
