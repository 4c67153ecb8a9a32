/*
 * Helpers that create a bin, fill it with linked elements and expose their pads at its edge.
 */
#include "playback/graph/bin_helpers.h"

namespace bmd::graph_internal {

bmd::gst::ElementHandle MakeBin(const char* name) {
    bmd::gst::EnsureInitialized();
    return bmd::gst::ElementHandle::SinkFloating(gst_bin_new(name));
}

// A failure stops midway and leaves the elements added so far in the bin, so the caller should
// drop the whole bin.
bool AddAndLink(GstElement* bin, std::initializer_list<GstElement*> chain) {
    GstElement* previous = nullptr;
    for (GstElement* e : chain) {
        if (!e || !gst_bin_add(GST_BIN(bin), e))
            return false;
        if (previous && !gst_element_link(previous, e))
            return false;
        previous = e;
    }
    return true;
}

// `direction` counts only without a target. The returned pad is borrowed: the bin owns it.
GstPad* AddGhostPad(GstElement* bin, const char* name, GstPad* target, GstPadDirection direction) {
    GstPad* ghost =
        target ? gst_ghost_pad_new(name, target) : gst_ghost_pad_new_no_target(name, direction);
    if (!ghost)
        return nullptr;
    if (!gst_element_add_pad(bin, ghost))
        return nullptr;
    return ghost;
}

bmd::gst::PadHandle StaticPad(GstElement* element, const char* name) {
    return bmd::gst::PadHandle::Adopt(element ? gst_element_get_static_pad(element, name)
                                              : nullptr);
}

}  // namespace bmd::graph_internal
