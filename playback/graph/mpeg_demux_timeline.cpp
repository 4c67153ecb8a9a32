/*
 * Moves seeks, segments and position answers between the demuxer's stream clock and a timeline
 * that begins at 0, by means of probes on its source pads. The first time segment fixes the origin
 * in a state stored on the demuxer, which its pads share. A seek going upstream records its
 * sequence number and target there, and a segment that later comes down with the same number is
 * cut to begin at that target. That segment also arms the catch-up of a subpicture pad, whose
 * buffer probe then handles early units until one begins at or after the target.
 */
#include "playback/graph/mpeg_demux_timeline.h"

#include "playback/graph/dvd_subpicture_shift.h"
#include "playback/graph/gst_handles.h"

#include <mutex>
#include <vector>

namespace bmd::graph_internal {

namespace {

constexpr const char* kStateKey = "bmd-demux-timeline";

struct TimelineState {
    std::mutex mutex;
    GstClockTime origin = GST_CLOCK_TIME_NONE;  // the stream clock's time of the start
    // Ties a segment to the seek that caused it; a segment with another number keeps its own
    // start.
    guint32 seek_seqnum = GST_SEQNUM_INVALID;
    GstClockTime seek_target = GST_CLOCK_TIME_NONE;  // on the graph's timeline
};

// A subpicture source pad after a seek: the units that began before the target are
// collected (a unit can span several packets) and moved to the target.
struct SubpictureCatchUp {
    std::mutex mutex;
    GstClockTime target = GST_CLOCK_TIME_NONE;  // on the stream's clock; none when done
    bmd::gst::BufferHandle partial;
};

constexpr const char* kSubpictureKey = "bmd-subpicture-catch-up";

SubpictureCatchUp* CatchUpOf(GstPad* pad) {
    return static_cast<SubpictureCatchUp*>(g_object_get_data(G_OBJECT(pad), kSubpictureKey));
}

// Null when the pad has no parent or the parent carries no state; the probes then let everything
// pass unchanged.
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
    // Other seeks pass untouched and record nothing. An older target stays unused then, because
    // its sequence number does not match their segments.
    if (format != GST_FORMAT_TIME || start_type != GST_SEEK_TYPE_SET || rate < 0 || start < 0)
        return;
    GstClockTime origin;
    {
        std::lock_guard lock(state.mutex);
        origin = state.origin;
        // Recorded before the event goes on, because the segment that answers it can come down on
        // another thread soon after.
        state.seek_seqnum = gst_event_get_seqnum(event);
        state.seek_target = static_cast<GstClockTime>(start);
    }
    // The demuxer takes the time it is given as the distance from the start of the file,
    // and starts reading a little past it: a lead before the target reaches the key
    // frame that the target's picture is decoded from.
    gint64 asked = start;
    // With the lead of 1.2 s, an accurate seek to 5 s asks for 3.8 s, and one to 1 s asks for 0. A
    // key-unit seek goes without the lead.
    if ((flags & GST_SEEK_FLAG_ACCURATE) && !(flags & GST_SEEK_FLAG_KEY_UNIT))
        asked = start > gint64(kSeekLead) ? start - gint64(kSeekLead) : 0;
    // Unlike the start, the stop is moved onto the stream's clock: with an origin of 0.54 s, 10 s
    // becomes 10.54 s. Before the first segment the origin is unknown and the stop stays as it is.
    if (stop_type == GST_SEEK_TYPE_SET && stop >= 0 && GST_CLOCK_TIME_IS_VALID(origin))
        stop += gint64(origin);
    GstEvent* moved = gst_event_new_seek(rate, format, flags, start_type, asked, stop_type, stop);
    // RewriteSegment recognises the answer by this number, so the replacement has to carry it on.
    gst_event_set_seqnum(moved, gst_event_get_seqnum(event));
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = moved;
}

// Example with an origin of 0.54 s and a seek to 5 s: the target is 5.54 s on the stream's clock.
// A segment that starts at 4.3 s goes on with start 5.54 s and time 5 s.
void RewriteSegment(TimelineState& state, GstPad* pad, GstPadProbeInfo* info, GstEvent* event) {
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    if (!segment || segment->format != GST_FORMAT_TIME || segment->rate < 0 ||
        !GST_CLOCK_TIME_IS_VALID(segment->start))
        return;
    GstSegment moved;
    gst_segment_copy_into(segment, &moved);
    {
        std::lock_guard lock(state.mutex);
        // Set once, by the first segment on whichever pad, and kept over later seeks, so that the
        // pads share one zero.
        if (!GST_CLOCK_TIME_IS_VALID(state.origin))
            state.origin = segment->start;
        const GstClockTime origin = state.origin;
        // The target is not cleared after a match, because the other pads' segments for the same
        // seek need it too.
        if (gst_event_get_seqnum(event) == state.seek_seqnum &&
            GST_CLOCK_TIME_IS_VALID(state.seek_target)) {
            const GstClockTime target = state.seek_target + origin;
            if (moved.start < target) {
                if (SubpictureCatchUp* catch_up = CatchUpOf(pad)) {
                    // The lock order is the shared state first, then the pad's catch-up.
                    // OnSubpictureBuffer takes only the second, so the two cannot block each
                    // other.
                    std::lock_guard sub_lock(catch_up->mutex);
                    catch_up->target = target;
                    catch_up->partial.reset();
                }
                moved.start = target;
            }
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
        RewriteSegment(*state, pad, info, event);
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
    // A position of 5.54 s with an origin of 0.54 s is answered as 5 s; one before the origin
    // becomes 0, not a negative time.
    if (format == GST_FORMAT_TIME && position >= 0 && GST_CLOCK_TIME_IS_VALID(origin))
        gst_query_set_position(query, format,
                               position > gint64(origin) ? position - gint64(origin) : 0);
    return GST_PAD_PROBE_OK;
}

// A unit that began before the seek target starts at the target (ending when it would
// have); one that was over by then is dropped. Later units pass as they are.
GstPadProbeReturn OnSubpictureBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer) {
    SubpictureCatchUp* catch_up = CatchUpOf(pad);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!catch_up || !buffer)
        return GST_PAD_PROBE_OK;
    std::lock_guard lock(catch_up->mutex);
    if (!GST_CLOCK_TIME_IS_VALID(catch_up->target))
        return GST_PAD_PROBE_OK;
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    if (GST_CLOCK_TIME_IS_VALID(pts)) {
        // The first unit at or past the target ends the catch-up; buffers then pass unread until a
        // segment sets a target again.
        if (pts >= catch_up->target) {
            catch_up->target = GST_CLOCK_TIME_NONE;
            catch_up->partial.reset();
            return GST_PAD_PROBE_OK;
        }
        // A time stamp marks the beginning of a unit, so an unfinished one before it is given up.
        catch_up->partial = bmd::gst::BufferHandle::Retain(buffer);
    } else if (catch_up->partial) {
        // gst_buffer_append consumes both buffers: the handle gives up its own, and the packet
        // gets an extra reference because the probe info still holds it.
        catch_up->partial = bmd::gst::BufferHandle::Adopt(
            gst_buffer_append(catch_up->partial.release(), gst_buffer_ref(buffer)));
    } else {
        return GST_PAD_PROBE_DROP;  // the rest of a unit that was not collected
    }
    std::vector<uint8_t> unit(gst_buffer_get_size(catch_up->partial.get()));
    gst_buffer_extract(catch_up->partial.get(), 0, unit.data(), unit.size());
    // The first two bytes give the unit's length, high byte first: 0x12 0x34 means 4660 bytes. The
    // packet can be dropped because its data stays in the collected buffer.
    if (unit.size() < 2 || unit.size() < size_t(unit[0] << 8 | unit[1]))
        return GST_PAD_PROBE_DROP;  // wait for the rest
    const GstClockTime start = GST_BUFFER_PTS(catch_up->partial.get());
    catch_up->partial.reset();
    unit.resize(size_t(unit[0] << 8 | unit[1]));
    if (!ShiftSubpictureStart(unit, SubpictureTicks(catch_up->target - start)))
        return GST_PAD_PROBE_DROP;
    GstBuffer* moved = gst_buffer_new_allocate(nullptr, unit.size(), nullptr);
    gst_buffer_fill(moved, 0, unit.data(), unit.size());
    GST_BUFFER_PTS(moved) = catch_up->target;
    // The packet's reference is released and the new buffer's is handed over in its place. The
    // target stays set, so further early units are treated likewise.
    gst_buffer_unref(buffer);
    GST_PAD_PROBE_INFO_DATA(info) = moved;
    return GST_PAD_PROBE_OK;
}

void WatchPad(GstPad* pad) {
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    bmd::gst::StringHandle name = bmd::gst::StringHandle::Adopt(gst_pad_get_name(pad));
    if (g_str_has_prefix(name.get(), "subpicture_")) {
        g_object_set_data_full(G_OBJECT(pad), kSubpictureKey, new SubpictureCatchUp,
                               [](gpointer data) { delete static_cast<SubpictureCatchUp*>(data); });
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &OnSubpictureBuffer, nullptr, nullptr);
    }
    gst_pad_add_probe(pad,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_EVENT_UPSTREAM |
                                                   GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      &OnEvent, nullptr, nullptr);
    // PULL limits the probe to the moment the query comes back; on its way in it holds no position
    // to move.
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
    // A second call must stop here, or the pads would get their probes twice and the origin would
    // be subtracted twice.
    if (g_object_get_data(G_OBJECT(demuxer), kStateKey))
        return;
    // Attached before the pads are watched, since the probes find it through the pad's parent. It
    // is deleted together with the demuxer.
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
