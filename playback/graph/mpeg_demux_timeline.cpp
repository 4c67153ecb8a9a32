#include "playback/graph/mpeg_demux_timeline.h"

#include <mutex>

namespace bmd::graph_internal {

namespace {

constexpr const char* kStateKey = "bmd-demux-timeline";

struct TimelineState {
    std::mutex mutex;
    GstClockTime origin = GST_CLOCK_TIME_NONE;  // the stream clock's time of the start
    guint32 seek_seqnum = GST_SEQNUM_INVALID;
    GstClockTime seek_target = GST_CLOCK_TIME_NONE;  // on the graph's timeline
};

TimelineState* StateOf(GstPad* pad) {
    GstElement* demuxer = GST_PAD_PARENT(pad);
    return demuxer ? static_cast<TimelineState*>(g_object_get_data(G_OBJECT(demuxer), kStateKey))
                   : nullptr;
}

void RewriteSeek(TimelineState& state, GstPadProbeInfo* info, GstEvent* event) {
    gdouble rate;
    GstFormat format;
    GstSeekFlags flags;
    GstSeekType start_type, stop_type;
    gint64 start, stop;
    gst_event_parse_seek(event, &rate, &format, &flags, &start_type, &start, &stop_type, &stop);
    if (format != GST_FORMAT_TIME || start_type != GST_SEEK_TYPE_SET || rate < 0 || start < 0)
        return;
    GstClockTime origin;
    {
        std::lock_guard lock(state.mutex);
        origin = state.origin;
        state.seek_seqnum = gst_event_get_seqnum(event);
        state.seek_target = static_cast<GstClockTime>(start);
    }
    // The demuxer takes the time it is given as the distance from the start of the file,
    // and starts reading a little past it: a lead before the target reaches the key
    // frame that the target's picture is decoded from.
    gint64 asked = start;
    if ((flags & GST_SEEK_FLAG_ACCURATE) && !(flags & GST_SEEK_FLAG_KEY_UNIT))
        asked = start > gint64(kSeekLead) ? start - gint64(kSeekLead) : 0;
    if (stop_type == GST_SEEK_TYPE_SET && stop >= 0 && GST_CLOCK_TIME_IS_VALID(origin))
        stop += gint64(origin);
    GstEvent* moved = gst_event_new_seek(rate, format, flags, start_type, asked, stop_type, stop);
    gst_event_set_seqnum(moved, gst_event_get_seqnum(event));
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = moved;
}

void RewriteSegment(TimelineState& state, GstPadProbeInfo* info, GstEvent* event) {
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    if (!segment || segment->format != GST_FORMAT_TIME || segment->rate < 0 ||
        !GST_CLOCK_TIME_IS_VALID(segment->start))
        return;
    GstSegment moved;
    gst_segment_copy_into(segment, &moved);
    {
        std::lock_guard lock(state.mutex);
        if (!GST_CLOCK_TIME_IS_VALID(state.origin))
            state.origin = segment->start;
        const GstClockTime origin = state.origin;
        if (gst_event_get_seqnum(event) == state.seek_seqnum &&
            GST_CLOCK_TIME_IS_VALID(state.seek_target)) {
            const GstClockTime target = state.seek_target + origin;
            if (moved.start < target)
                moved.start = target;
        }
        moved.position = moved.start;
        moved.time = moved.start > origin ? moved.start - origin : 0;
        if (GST_CLOCK_TIME_IS_VALID(moved.stop) && moved.stop < moved.start)
            moved.stop = moved.start;
    }
    GstEvent* replaced = gst_event_new_segment(&moved);
    gst_event_set_seqnum(replaced, gst_event_get_seqnum(event));
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = replaced;
}

GstPadProbeReturn OnEvent(GstPad* pad, GstPadProbeInfo* info, gpointer) {
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    TimelineState* state = StateOf(pad);
    if (!event || !state)
        return GST_PAD_PROBE_OK;
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEEK)
        RewriteSeek(*state, info, event);
    else if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT)
        RewriteSegment(*state, info, event);
    return GST_PAD_PROBE_OK;
}

// Called after the demuxer answered a query: its positions are on the stream's clock.
GstPadProbeReturn OnQueryAnswered(GstPad* pad, GstPadProbeInfo* info, gpointer) {
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
    TimelineState* state = StateOf(pad);
    if (!query || !state || GST_QUERY_TYPE(query) != GST_QUERY_POSITION)
        return GST_PAD_PROBE_OK;
    GstFormat format;
    gint64 position;
    gst_query_parse_position(query, &format, &position);
    GstClockTime origin;
    {
        std::lock_guard lock(state->mutex);
        origin = state->origin;
    }
    if (format == GST_FORMAT_TIME && position >= 0 && GST_CLOCK_TIME_IS_VALID(origin))
        gst_query_set_position(query, format,
                               position > gint64(origin) ? position - gint64(origin) : 0);
    return GST_PAD_PROBE_OK;
}

void WatchPad(GstPad* pad) {
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    gst_pad_add_probe(pad,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_EVENT_UPSTREAM |
                                                   GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      &OnEvent, nullptr, nullptr);
    gst_pad_add_probe(
        pad,
        static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_QUERY_UPSTREAM | GST_PAD_PROBE_TYPE_PULL),
        &OnQueryAnswered, nullptr, nullptr);
}

void OnPadAdded(GstElement*, GstPad* pad, gpointer) {
    WatchPad(pad);
}

}  // namespace

bool NeedsTimelineFix(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory &&
           g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "mpegpsdemux") == 0;
}

void FixDemuxerTimeline(GstElement* demuxer) {
    if (g_object_get_data(G_OBJECT(demuxer), kStateKey))
        return;
    g_object_set_data_full(G_OBJECT(demuxer), kStateKey, new TimelineState,
                           [](gpointer data) { delete static_cast<TimelineState*>(data); });
    GstIterator* pads = gst_element_iterate_src_pads(demuxer);
    gst_iterator_foreach(
        pads, [](const GValue* value, gpointer) { WatchPad(GST_PAD(g_value_get_object(value))); },
        nullptr);
    gst_iterator_free(pads);
    g_signal_connect(demuxer, "pad-added", G_CALLBACK(&OnPadAdded), nullptr);
}

}  // namespace bmd::graph_internal
