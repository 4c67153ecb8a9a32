/*
 * Searches the installed GStreamer element factories by kind and by whether an input pad template
 * accepts the given caps. MakeBestElement creates an element from the best-ranked match, while
 * CanDecode only asks whether a decoder exists, first for the caps as given and then for private
 * stream audio under its plain name. Both leave out factories ranked below GST_RANK_MARGINAL.
 */
#include "playback/graph/element_choice.h"

#include <cstring>

namespace bmd::graph_internal {

bmd::gst::ElementHandle MakeBestElement(GstElementFactoryListType type, const char* caps_text) {
    bmd::gst::EnsureInitialized();
    bmd::gst::CapsHandle caps = bmd::gst::CapsHandle::Adopt(gst_caps_from_string(caps_text));
    if (!caps)
        return {};
    GList* all = gst_element_factory_list_get_elements(type, GST_RANK_MARGINAL);
    // FALSE accepts a factory whose template merely overlaps the caps; it need not cover all of
    // them.
    GList* fitting = gst_element_factory_list_filter(all, caps.get(), GST_PAD_SINK, FALSE);
    fitting = g_list_sort(fitting, gst_plugin_feature_rank_compare_func);
    bmd::gst::ElementHandle element;
    // Moves on to the next lower rank when a factory cannot create its element, and stops at the
    // first success.
    for (GList* l = fitting; l && !element; l = l->next)
        element = bmd::gst::ElementHandle::SinkFloating(
            gst_element_factory_create(GST_ELEMENT_FACTORY(l->data), nullptr));
    // Each list holds its own references to the factories, so both must be freed.
    gst_plugin_feature_list_free(fitting);
    gst_plugin_feature_list_free(all);
    return element;
}

namespace {

bool AnyDecoderTakes(const GstCaps* caps) {
    GList* all =
        gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER, GST_RANK_MARGINAL);
    GList* fitting = gst_element_factory_list_filter(all, caps, GST_PAD_SINK, FALSE);
    const bool found = fitting != nullptr;
    gst_plugin_feature_list_free(fitting);
    gst_plugin_feature_list_free(all);
    return found;
}

}  // namespace

bool CanDecode(const GstCaps* caps) {
    bmd::gst::EnsureInitialized();
    if (!caps || gst_caps_is_empty(caps))
        return false;
    if (gst_caps_is_any(caps) || AnyDecoderTakes(caps))
        return true;
    // A program stream's private stream 1 audio ("audio/x-private1-ac3") is the plain
    // kind ("audio/x-ac3") once a parser has framed it.
    bmd::gst::CapsHandle plain = bmd::gst::CapsHandle::Adopt(gst_caps_new_empty());
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        const gchar* name = gst_structure_get_name(gst_caps_get_structure(caps, i));
        if (g_str_has_prefix(name, "audio/x-private1-")) {
            bmd::gst::StringHandle base = bmd::gst::StringHandle::Adopt(
                g_strconcat("audio/x-", name + strlen("audio/x-private1-"), nullptr));
            // Only the name is carried over; fields such as rate or channels are dropped, so they
            // cannot rule a decoder out.
            gst_caps_append_structure(plain.get(), gst_structure_new_empty(base.get()));
        }
    }
    return !gst_caps_is_empty(plain.get()) && AnyDecoderTakes(plain.get());
}

}  // namespace bmd::graph_internal
