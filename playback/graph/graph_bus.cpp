// The pipeline's messages: each is handled on the thread that posted it.

#include "playback/graph/error_mapping.h"
#include "playback/graph/filter_graph_impl.h"

// Every message is handled here, on the thread that posted it; none is queued. A
// handler that drops a message owns it (the bus hands over its reference).
GstBusSyncReply CFilterGraph::Impl::OnBusSync(GstBus*, GstMessage* message, gpointer data) {
    static_cast<Impl*>(data)->HandleMessage(message);
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void CFilterGraph::Impl::HandleMessage(GstMessage* message) {
    GstObject* src = GST_MESSAGE_SRC(message);
    if (src) {
        for (const auto& f : Snapshot()) {
            GstObject* element = GST_OBJECT_CAST(f->Element());
            if (src == element || gst_object_has_as_ancestor(src, element)) {
                if (f->OnBusMessage(message))
                    return;
                break;
            }
        }
    }
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
            at_eos = true;
            events.PostEvent(EC_COMPLETE, S_OK, 0);
            break;
        case GST_MESSAGE_ERROR: {
            GError* error = nullptr;
            gchar* debug = nullptr;
            gst_message_parse_error(message, &error, &debug);
            const HRESULT hr = bmd::graph_internal::ResultOfError(error);
            // The first error tells the cause; those after it are its consequences.
            const bool first = !errored.exchange(true);
            if (first) {
                {
                    std::lock_guard lock(error_mutex);
                    last_error = QString::fromUtf8(error ? error->message : "");
                    last_error_hr = hr;
                }
                events.PostEvent(EC_ERRORABORT, hr, 0);
            }
            g_clear_error(&error);
            g_free(debug);
            break;
        }
        case GST_MESSAGE_ASYNC_DONE:
            state_request_pending = false;
            cue_timed_out = false;
            break;
        case GST_MESSAGE_DURATION_CHANGED: {
            // Parsers refine the length while a file prerolls; it is asked for again
            // next time rather than announced.
            std::lock_guard lock(position_mutex);
            known_duration.reset();
            break;
        }
        case GST_MESSAGE_BUFFERING: {
            gint percent = 100;
            gst_message_parse_buffering(message, &percent);
            HandleBuffering(percent);
            break;
        }
        default:
            break;
    }
}

// A network source that runs dry pauses the pipeline until its buffer is full again,
// while the graph keeps reporting the state the player asked for.
void CFilterGraph::Impl::HandleBuffering(int percent) {
    const bool starting = percent < 100;
    if (starting == buffering.load())
        return;
    buffering = starting;
    events.PostEvent(EC_BUFFERING_DATA, starting ? 1 : 0, 0);
    if (target != State_Running)
        return;
    CallAsync([](Impl& impl) {
        if (impl.target == State_Running)
            gst_element_set_state(impl.pipeline.get(),
                                  impl.buffering ? GST_STATE_PAUSED : GST_STATE_PLAYING);
    });
}
