#include "playback/graph/element_choice.h"

namespace bmd::graph_internal {

bmd::gst::ElementHandle MakeBestElement(GstElementFactoryListType type, const char* caps_text) {
    bmd::gst::EnsureInitialized();
    bmd::gst::CapsHandle caps = bmd::gst::CapsHandle::Adopt(gst_caps_from_string(caps_text));
    if (!caps)
        return {};
    GList* all = gst_element_factory_list_get_elements(type, GST_RANK_MARGINAL);
    GList* fitting = gst_element_factory_list_filter(all, caps.get(), GST_PAD_SINK, FALSE);
    fitting = g_list_sort(fitting, gst_plugin_feature_rank_compare_func);
    bmd::gst::ElementHandle element;
    for (GList* l = fitting; l && !element; l = l->next)
        element = bmd::gst::ElementHandle::SinkFloating(
            gst_element_factory_create(GST_ELEMENT_FACTORY(l->data), nullptr));
    gst_plugin_feature_list_free(fitting);
    gst_plugin_feature_list_free(all);
    return element;
}

}  // namespace bmd::graph_internal
