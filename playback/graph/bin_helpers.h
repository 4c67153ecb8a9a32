#pragma once
// Small helpers for the bins the graph's own filters are made of.

#include "playback/graph/gst_handles.h"

#include <initializer_list>

namespace bmd::graph_internal {

// A new empty bin.
bmd::gst::ElementHandle MakeBin(const char* name = nullptr);
// Adds the elements to the bin and links them in order; false when one is missing or a
// link fails.
bool AddAndLink(GstElement* bin, std::initializer_list<GstElement*> chain);
// Gives the bin a pad of this name that stands for `target` (a pad inside the bin), or
// an unconnected one of the direction when target is null. Returns the new pad.
GstPad* AddGhostPad(GstElement* bin, const char* name, GstPad* target,
                    GstPadDirection direction = GST_PAD_UNKNOWN);
// The static pad of an element.
bmd::gst::PadHandle StaticPad(GstElement* element, const char* name);

}  // namespace bmd::graph_internal
