/*
 * Keeps one record per output and compares the wanted rate with the rate last applied there as
 * each buffer passes. Set only stores an atomic number; the streaming threads pick it up in the
 * pad probes, so the two outputs may switch at different buffers. The segment last sent on is kept
 * because the next change is computed from it.
 */
#include "playback/dvd/playback_rate.h"

namespace dvd {

void CPlaybackRate::Attach(GstPad* video, GstPad* sound) {
    // The records are filled in before the probes go on, since a streaming thread may enter OnData
    // at once.
    video_.owner = this;
    sound_.owner = this;
    sound_.sound = true;
    const auto kinds = static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                    GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM);
    if (video)
        gst_pad_add_probe(video, kinds, &CPlaybackRate::OnData, &video_, nullptr);
    if (sound)
        gst_pad_add_probe(sound, kinds, &CPlaybackRate::OnData, &sound_, nullptr);
}

void CPlaybackRate::Set(double rate) {
    // Zero, negative, NaN and faster rates are ignored, and the earlier rate stays.
    if (rate > 0.0 && rate <= 1.0)
        wanted_ = rate;
}

GstPadProbeReturn CPlaybackRate::OnData(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    auto* out = static_cast<Output*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER)
        return OnBuffer(pad, out, GST_PAD_PROBE_INFO_BUFFER(info));
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
        out->haveSegment = false;
        return GST_PAD_PROBE_OK;
    }
    // The segment that OnBuffer pushes comes back through this same probe; injecting lets it pass
    // unaltered.
    if (GST_EVENT_TYPE(event) != GST_EVENT_SEGMENT || out->injecting)
        return GST_PAD_PROBE_OK;
    return OnSegment(out, info);
}

// A segment from upstream (a new stream, after a flush) goes on with the rate wanted now.
GstPadProbeReturn CPlaybackRate::OnSegment(Output* out, GstPadProbeInfo* info) {
    const GstSegment* incoming = nullptr;
    gst_event_parse_segment(GST_PAD_PROBE_INFO_EVENT(info), &incoming);
    if (!incoming || incoming->format != GST_FORMAT_TIME)
        return GST_PAD_PROBE_OK;
    const double rate = out->owner->wanted_.load();
    gst_segment_copy_into(incoming, &out->segment);
    out->segment.rate = rate;
    out->haveSegment = true;
    out->applied = rate;
    if (incoming->rate == rate)
        return GST_PAD_PROBE_OK;
    GstEvent* replaced = gst_event_new_segment(&out->segment);
    gst_event_set_seqnum(replaced, gst_event_get_seqnum(GST_PAD_PROBE_INFO_EVENT(info)));
    // The probe owns the event it replaces. incoming points into that event, so it must not be
    // used from here on.
    gst_event_unref(GST_PAD_PROBE_INFO_EVENT(info));
    GST_PAD_PROBE_INFO_DATA(info) = replaced;
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn CPlaybackRate::OnBuffer(GstPad* pad, Output* out, GstBuffer* buffer) {
    const double rate = out->owner->wanted_.load();
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    // A buffer before the segment's start has no running time, so the change waits for a later
    // one.
    if (rate != out->applied && out->haveSegment && GST_CLOCK_TIME_IS_VALID(pts) &&
        pts >= out->segment.start) {
        // The rest of the stream at the new rate, from the running time this buffer has.
        GstSegment next;
        gst_segment_copy_into(&out->segment, &next);
        // From rate 1 with start and base 0, a change to 0.5 at 10 s makes start and base 10 s;
        // the buffer at 11 s then gets running time 10 + 1 / 0.5 = 12 s.
        next.base = gst_segment_to_running_time(&out->segment, GST_FORMAT_TIME, pts);
        next.time = gst_segment_to_stream_time(&out->segment, GST_FORMAT_TIME, pts);
        next.start = pts;
        next.position = pts;
        next.rate = rate;
        out->injecting = true;
        gst_pad_push_event(pad, gst_event_new_segment(&next));
        out->injecting = false;
        gst_segment_copy_into(&next, &out->segment);
        out->applied = rate;
    }
    // The applied rate decides, not the wanted one, so sound is muted exactly from the segment
    // that slows it.
    if (!out->sound || out->applied == 1.0)
        return GST_PAD_PROBE_OK;
    // Muted: the sound's span as a gap.
    if (GST_CLOCK_TIME_IS_VALID(pts))
        gst_pad_push_event(pad, gst_event_new_gap(pts, GST_BUFFER_DURATION_IS_VALID(buffer)
                                                           ? GST_BUFFER_DURATION(buffer)
                                                           : GST_CLOCK_TIME_NONE));
    return GST_PAD_PROBE_DROP;
}

}  // namespace dvd
