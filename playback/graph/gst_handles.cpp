/*
 * Starts GStreamer on first use and makes elements from factory names.
 */
#include "playback/graph/gst_handles.h"

#include <mutex>

namespace bmd::gst {

void EnsureInitialized() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

ElementHandle MakeElement(const char* factory, const char* name) {
    // Callers need no setup call before making their first element.
    EnsureInitialized();
    return ElementHandle::SinkFloating(gst_element_factory_make(factory, name));
}

}  // namespace bmd::gst
