/*
 * Outlines one area on passing pictures and repeats the last picture when the outline changes
 * after the stream has ended. A probe at the queue's input keeps the newest picture, the segment
 * and whether the end was reached; behind the queue, the overlay element asks Draw for the outline
 * of each picture. SetArea stores the area and tries Redraw, which does nothing while pictures
 * still flow, as those pick up the area by themselves. The streaming and calling threads share
 * this state under mutex_, which has to be free while Redraw sends, because the probe takes it
 * too.
 */
#include "playback/vcd/vcd_highlight_filter.h"

#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>

#include "playback/graph/bin_helpers.h"

namespace vcd {

using bmd::graph_internal::AddAndLink;
using bmd::graph_internal::AddGhostPad;
using bmd::graph_internal::MakeBin;
using bmd::graph_internal::StaticPad;

namespace {

// One more than the largest coordinate, so that the exclusive end of an area reaching 255 maps to
// the full picture size.
constexpr int kAreaScale = 256;
constexpr int kBorder = 4;  // pixels; even, so chroma subsampling keeps the colour
// The outline's colour as bytes of the composition format (B, G, R, A in memory).
constexpr std::uint8_t kOutline[4] = {0x00, 0xE0, 0xFF, 0xFF};
// A still picture waits in the renderer; the queue never has to hold more than a few.
constexpr unsigned kQueuedPictures = 3;

// An outline of the rectangle's size in the overlay composition's pixel format.
GstVideoOverlayComposition* Outline(const PixelRect& rect) {
    GstBuffer* pixels =
        gst_buffer_new_allocate(nullptr, gsize(rect.width) * rect.height * 4, nullptr);
    if (!pixels)
        return nullptr;
    GstMapInfo map;
    if (!gst_buffer_map(pixels, &map, GST_MAP_WRITE)) {
        gst_buffer_unref(pixels);
        return nullptr;
    }
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            std::uint8_t* p = map.data + (std::size_t(y) * rect.width + x) * 4;
            // With a width of 100, columns 0 to 3 and 96 to 99 belong to the outline; the rest
            // becomes fully transparent, so the picture shows through.
            const bool edge = x < kBorder || y < kBorder || x >= rect.width - kBorder ||
                              y >= rect.height - kBorder;
            if (edge)
                std::memcpy(p, kOutline, 4);
            else
                std::memset(p, 0, 4);
        }
    gst_buffer_unmap(pixels, &map);
    // The overlay rectangle takes the size and stride of raw pixels from this meta, so it has to
    // be attached before the rectangle is made.
    gst_buffer_add_video_meta(pixels, GST_VIDEO_FRAME_FLAG_NONE,
                              GST_VIDEO_OVERLAY_COMPOSITION_FORMAT_RGB, guint(rect.width),
                              guint(rect.height));
    GstVideoOverlayRectangle* rectangle =
        gst_video_overlay_rectangle_new_raw(pixels, rect.x, rect.y, guint(rect.width),
                                            guint(rect.height), GST_VIDEO_OVERLAY_FORMAT_FLAG_NONE);
    // The rectangle holds its own reference to the pixels, and the composition one to the
    // rectangle; giving up the local ones leaves the composition as sole owner.
    gst_buffer_unref(pixels);
    GstVideoOverlayComposition* composition = gst_video_overlay_composition_new(rectangle);
    gst_video_overlay_rectangle_unref(rectangle);
    return composition;
}

}  // namespace

PixelRect AreaOnPicture(const Area& area, int width, int height) {
    const auto scale = [](int v, int size) {
        return int(std::int64_t(std::clamp(v, 0, kAreaScale)) * size / kAreaScale);
    };
    PixelRect rect;
    rect.x = scale(area.x1, width);
    rect.y = scale(area.y1, height);
    // The second corner is inclusive, hence the + 1. On a picture 352 wide, x1 = 64 and x2 = 127
    // give a left edge of 88, a right edge of 128 * 352 / 256 = 176 and a width of 88. Corners in
    // reverse order give 0 rather than a negative size.
    rect.width = std::max(0, scale(area.x2 + 1, width) - rect.x);
    rect.height = std::max(0, scale(area.y2 + 1, height) - rect.y);
    return rect;
}

std::shared_ptr<CVcdHighlightFilter> CVcdHighlightFilter::Make() {
    bmd::gst::ElementHandle bin = MakeBin(kHighlightFilterName);
    if (!bin)
        return nullptr;
    auto filter = std::shared_ptr<CVcdHighlightFilter>(new CVcdHighlightFilter(std::move(bin)));
    if (!filter->Build())
        return nullptr;
    return filter;
}

// The sequence number drawn here marks the events Redraw sends, so that OnInput can tell them from
// those of upstream.
CVcdHighlightFilter::CVcdHighlightFilter(bmd::gst::ElementHandle bin)
    : CGraphFilter(QString::fromLatin1(kHighlightFilterName), std::move(bin)),
      ownSeqnum_(gst_util_seqnum_next()) {
    gst_segment_init(&segment_, GST_FORMAT_TIME);
}

CVcdHighlightFilter::~CVcdHighlightFilter() {
    if (cached_)
        gst_video_overlay_composition_unref(cached_);
    // Both callbacks carry a bare pointer to this object, so they are detached here while the
    // bin's elements still exist.
    if (overlay_)
        g_signal_handlers_disconnect_by_data(overlay_, this);
    if (probe_ && queue_)
        gst_pad_remove_probe(StaticPad(queue_, "sink").get(), probe_);
}

bool CVcdHighlightFilter::Build() {
    queue_ = gst_element_factory_make("queue", nullptr);
    overlay_ = gst_element_factory_make("overlaycomposition", nullptr);
    if (!queue_ || !overlay_)
        return false;
    // Zero switches off the limits by bytes and by time, which leaves the picture count as the one
    // limit whatever the picture size.
    g_object_set(queue_, "max-size-buffers", kQueuedPictures, "max-size-bytes", 0u, "max-size-time",
                 guint64(0), nullptr);
    if (!AddAndLink(Element(), {queue_, overlay_}))
        return false;
    if (!AddGhostPad(Element(), "Input", StaticPad(queue_, "sink").get()) ||
        !AddGhostPad(Element(), "Output", StaticPad(overlay_, "src").get()))
        return false;
    g_signal_connect(overlay_, "draw", G_CALLBACK(&OnDraw), this);
    // Placed before the queue, the probe sees a picture earlier than Draw does. The last picture
    // can therefore be known here while its outline is still to be drawn.
    probe_ = gst_pad_add_probe(
        StaticPad(queue_, "sink").get(),
        GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                        GST_PAD_PROBE_TYPE_EVENT_FLUSH),
        &OnInput, this, nullptr);
    return true;
}

namespace {

// Two missing areas count as the same; the corners are compared when both are present.
bool SameArea(const std::optional<Area>& a, const std::optional<Area>& b) {
    return a.has_value() == b.has_value() &&
           (!a || (a->x1 == b->x1 && a->y1 == b->y1 && a->x2 == b->x2 && a->y2 == b->y2));
}

}  // namespace

void CVcdHighlightFilter::SetArea(const std::optional<Area>& area) {
    {
        std::lock_guard lock(mutex_);
        if (SameArea(area_, area))
            return;
        area_ = area;
    }
    // Called after the lock is released, since Redraw takes mutex_ itself and its events run
    // through OnInput on this same thread.
    Redraw();
}

void CVcdHighlightFilter::RedrawIfStale() {
    {
        std::lock_guard lock(mutex_);
        // Covers an area set before the end arrived: SetArea's own Redraw was refused then, and
        // the last picture may have been drawn with the older area.
        if (!atEnd_ || SameArea(area_, drawnArea_))
            return;
    }
    Redraw();
}

std::optional<Area> CVcdHighlightFilter::CurrentArea() const {
    std::lock_guard lock(mutex_);
    return area_;
}

// The pictures have stopped: the last one goes out again, now with the new outline, at
// once (a new running time from its own time on, as after a seek).
void CVcdHighlightFilter::Redraw() {
    std::lock_guard redrawing(redrawMutex_);
    bmd::gst::BufferHandle picture;
    GstSegment segment;
    {
        std::lock_guard lock(mutex_);
        if (!atEnd_ || !lastPicture_ || !haveSegment_)
            return;
        // The kept buffer may still be in use downstream, so the new times go on a copy.
        picture = bmd::gst::BufferHandle::Adopt(gst_buffer_copy(lastPicture_.get()));
        gst_segment_copy_into(&segment_, &segment);
    }
    // A nanosecond later than the picture it repeats: whoever looks for the picture on
    // screen by its time finds this one.
    if (!GST_CLOCK_TIME_IS_VALID(GST_BUFFER_PTS(picture.get())))
        return;
    // After a seek past it, at the segment's start.
    const GstClockTime pts = std::max(GST_BUFFER_PTS(picture.get()) + 1, segment.start);
    // Repeats add up, because the copy becomes the last picture in its turn: 1000 is followed by
    // 1001, then 1002.
    GST_BUFFER_PTS(picture.get()) = pts;
    GST_BUFFER_DTS(picture.get()) = GST_CLOCK_TIME_NONE;
    // Converted with the segment from upstream, which OnInput does not replace with the ones sent
    // here, so the position in the item carries on from the picture. A time outside that segment
    // has no stream time, and nothing is sent.
    segment.time = gst_segment_to_stream_time(&segment_, GST_FORMAT_TIME, pts);
    if (!GST_CLOCK_TIME_IS_VALID(segment.time))
        return;
    // Running time is the distance from start plus base, so with start at the picture's own time
    // it comes to 0, which is due at once after the flush below.
    segment.base = 0;
    segment.start = pts;
    segment.position = pts;
    if (GST_CLOCK_TIME_IS_VALID(segment.stop) && segment.stop < pts)
        segment.stop = GST_CLOCK_TIME_NONE;
    bmd::gst::PadHandle input = StaticPad(queue_, "sink");
    const auto own = [this](GstEvent* event) {
        gst_event_set_seqnum(event, ownSeqnum_);
        return event;
    };
    // The order matters: the flush empties the queue and frees a renderer holding the old picture,
    // its stop resets running time, the segment has to precede the picture, and the end follows so
    // that downstream is finished again.
    gst_pad_send_event(input.get(), own(gst_event_new_flush_start()));
    gst_pad_send_event(input.get(), own(gst_event_new_flush_stop(TRUE)));
    gst_pad_send_event(input.get(), own(gst_event_new_segment(&segment)));
    gst_pad_chain(input.get(), picture.release());
    gst_pad_send_event(input.get(), own(gst_event_new_eos()));
    // The picture sent is still the last; the pictures have stopped as before.
    std::lock_guard lock(mutex_);
    // The repeated picture went through OnInput, which cleared this flag, and the end sent after
    // it was ignored there because of its sequence number.
    atEnd_ = true;
}

GstPadProbeReturn CVcdHighlightFilter::OnInput(GstPad*, GstPadProbeInfo* info, void* self) {
    auto* me = static_cast<CVcdHighlightFilter*>(self);
    std::lock_guard lock(me->mutex_);
    if (GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        buffer && (info->type & GST_PAD_PROBE_TYPE_BUFFER)) {
        me->lastPicture_ = bmd::gst::BufferHandle::Retain(buffer);
        me->atEnd_ = false;
        return GST_PAD_PROBE_OK;
    }
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    // Taking in the filter's own segment would overwrite the upstream timing that later redraws
    // convert from.
    if (!event || gst_event_get_seqnum(event) == me->ownSeqnum_)
        return GST_PAD_PROBE_OK;
    switch (GST_EVENT_TYPE(event)) {
        case GST_EVENT_FLUSH_STOP:
            // The last picture stays the one to draw again until another comes: a seek
            // within a still item (a play from where it stands) brings none, and the
            // screen still shows it.
            me->atEnd_ = false;
            break;
        case GST_EVENT_SEGMENT: {
            const GstSegment* segment = nullptr;
            gst_event_parse_segment(event, &segment);
            // A segment in another format blocks Redraw until one in time format arrives.
            me->haveSegment_ = segment && segment->format == GST_FORMAT_TIME;
            if (me->haveSegment_)
                gst_segment_copy_into(segment, &me->segment_);
            break;
        }
        case GST_EVENT_EOS:
            me->atEnd_ = true;
            break;
        default:
            break;
    }
    return GST_PAD_PROBE_OK;
}

GstVideoOverlayComposition* CVcdHighlightFilter::Draw(GstSample* sample) {
    std::optional<Area> area;
    {
        std::lock_guard lock(mutex_);
        area = area_;
        // Noted even when no outline results, so that RedrawIfStale does not keep repeating a
        // picture for an area too small to draw.
        drawnArea_ = area;
    }
    GstVideoInfo info;
    if (!area || !sample || !gst_sample_get_caps(sample) ||
        !gst_video_info_from_caps(&info, gst_sample_get_caps(sample)))
        return nullptr;
    const PixelRect rect =
        AreaOnPicture(*area, GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
    // At 8 pixels or less the borders would meet and fill the area instead of framing it.
    if (rect.width <= 2 * kBorder || rect.height <= 2 * kBorder)
        return nullptr;
    std::lock_guard lock(mutex_);
    if (!cached_ || !(cachedRect_ == rect)) {
        if (cached_)
            gst_video_overlay_composition_unref(cached_);
        cached_ = Outline(rect);
        cachedRect_ = rect;
    }
    // The overlay element takes over the reference returned, so the cache keeps one of its own for
    // the following pictures.
    return cached_ ? gst_video_overlay_composition_ref(cached_) : nullptr;
}

GstVideoOverlayComposition* CVcdHighlightFilter::OnDraw(GstElement*, GstSample* sample,
                                                        void* self) {
    return static_cast<CVcdHighlightFilter*>(self)->Draw(sample);
}

}  // namespace vcd
