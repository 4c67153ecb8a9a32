/*
 * Climbs from any element to the top of its graph and, if that bin rests in PLAYING, walks back
 * down and sets to PLAYING what rests in PAUSED. RestsIn judges each element, and ResumeChildren
 * does the walk. The top's state lock is held throughout, so no other thread can start a state
 * change of the graph meanwhile.
 */
#include "playback/dvd/stranded_elements.h"

namespace dvd {

namespace {

// Whether the element rests in `state`: no change pending, and not one whose state its
// owner keeps apart.
bool RestsIn(GstElement* element, GstState state) {
    GST_OBJECT_LOCK(element);
    const bool rests = GST_STATE(element) == state &&
                       GST_STATE_PENDING(element) == GST_STATE_VOID_PENDING &&
                       !GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_LOCKED_STATE);
    GST_OBJECT_UNLOCK(element);
    return rests;
}

void ResumeChildren(GstBin* bin) {
    GstIterator* children = gst_bin_iterate_elements(bin);
    GValue item = G_VALUE_INIT;
    bool done = false;
    while (!done) {
        switch (gst_iterator_next(children, &item)) {
            case GST_ITERATOR_OK: {
                auto* child = GST_ELEMENT(g_value_get_object(&item));
                // A paused bin is set as a whole, which takes its children along; any other bin is
                // searched inside.
                if (RestsIn(child, GST_STATE_PAUSED))
                    gst_element_set_state(child, GST_STATE_PLAYING);
                else if (GST_IS_BIN(child))
                    ResumeChildren(GST_BIN(child));
                g_value_reset(&item);
                break;
            }
            // The children changed during the walk, so it starts over; RestsIn is asked again for
            // those already visited.
            case GST_ITERATOR_RESYNC:
                gst_iterator_resync(children);
                break;
            default:
                done = true;
                break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(children);
}

}  // namespace

void ResumeStrandedElements(GstElement* element) {
    if (!element)
        return;
    GstElement* top = element;
    while (GstObject* parent = GST_OBJECT_PARENT(top)) top = GST_ELEMENT(parent);
    if (!GST_IS_BIN(top) || !RestsIn(top, GST_STATE_PLAYING))
        return;
    // The graph's own changes take this lock; one under way is left to finish.
    if (!g_rec_mutex_trylock(GST_STATE_GET_LOCK(top)))
        return;
    // The first check ran without the state lock, so the graph may have changed since; both its
    // target and its resting state must be PLAYING now.
    GST_OBJECT_LOCK(top);
    const bool playing = GST_STATE_TARGET(top) == GST_STATE_PLAYING;
    GST_OBJECT_UNLOCK(top);
    if (playing && RestsIn(top, GST_STATE_PLAYING))
        ResumeChildren(GST_BIN(top));
    g_rec_mutex_unlock(GST_STATE_GET_LOCK(top));
}

}  // namespace dvd
