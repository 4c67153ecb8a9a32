/*
 * Turns the caption bytes attached to a picture into a blended overlay. Process gathers the pairs
 * from the picture's caption metas, feeds them to decoder_ unless the picture is a repeat, then
 * asks Composition for the page and blends it in. The public methods take mutex_, while
 * Composition relies on its caller holding it. Nothing is drawn until SetFormat has accepted caps,
 * but captions are decoded regardless.
 */
#include "playback/captions/caption_overlay.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace captions {
namespace {

// The caption safe area: 10 % in from every edge; 15 rows of captions fill its height.
constexpr double kSafeMargin = 0.10;

// A type without a case of its own is read as raw 708.
CaptionDataType TypeOf(GstVideoCaptionType type) {
    switch (type) {
        case GST_VIDEO_CAPTION_TYPE_CEA608_RAW:
            return CaptionDataType::kCea608Raw;
        case GST_VIDEO_CAPTION_TYPE_CEA608_S334_1A:
            return CaptionDataType::kCea608S334_1A;
        case GST_VIDEO_CAPTION_TYPE_CEA708_CDP:
            return CaptionDataType::kCea708Cdp;
        default:
            return CaptionDataType::kCea708Raw;
    }
}

}  // namespace

void CCaptionOverlay::SetEnabled(bool on) {
    std::lock_guard lock(mutex_);
    enabled_ = on;
}

bool CCaptionOverlay::Enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void CCaptionOverlay::SetTransparentBackground(bool transparent) {
    std::lock_guard lock(mutex_);
    transparent_ = transparent;
}

bool CCaptionOverlay::TransparentBackground() const {
    std::lock_guard lock(mutex_);
    return transparent_;
}

void CCaptionOverlay::SetBackgroundColor(std::uint32_t color) {
    std::lock_guard lock(mutex_);
    // The top byte is dropped, so 0xFF102030 is kept as 0x102030.
    color_ = color & 0xFFFFFFu;
}

std::uint32_t CCaptionOverlay::BackgroundColor() const {
    std::lock_guard lock(mutex_);
    return color_;
}

std::string CCaptionOverlay::Text() const {
    std::lock_guard lock(mutex_);
    return decoder_.Text(1);
}

bool CCaptionOverlay::CaptionDataSeen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

// Caps that are null or cannot be parsed stop the drawing through haveInfo_; info_ then keeps its
// old, unused values.
void CCaptionOverlay::SetFormat(GstCaps* caps) {
    GstVideoInfo info;
    const bool ok = caps && gst_video_info_from_caps(&info, caps);
    std::lock_guard lock(mutex_);
    haveInfo_ = ok;
    if (ok)
        info_ = info;
}

// Forgetting the last picture matters as much as clearing the decoder: after a jump, a picture
// with the same bytes as the last one must be fed again.
void CCaptionOverlay::Reset() {
    std::lock_guard lock(mutex_);
    decoder_.Reset();
    lastMemory_ = nullptr;
    lastRaw_.clear();
}

void CCaptionOverlay::Process(GstBuffer** buffer) {
    if (!buffer || !*buffer)
        return;
    std::lock_guard lock(mutex_);
    PicturePairs pairs;
    std::vector<std::uint8_t> raw;
    bool tagged = false;
    gpointer state = nullptr;
    while (GstMeta* meta =
               gst_buffer_iterate_meta_filtered(*buffer, &state, GST_VIDEO_CAPTION_META_API_TYPE)) {
        auto* caption = reinterpret_cast<GstVideoCaptionMeta*>(meta);
        const std::span<const std::uint8_t> data(caption->data, caption->size);
        const PicturePairs some = PairsFromCaptionData(TypeOf(caption->caption_type), data);
        pairs.insert(pairs.end(), some.begin(), some.end());
        raw.insert(raw.end(), data.begin(), data.end());
        tagged = tagged || (caption->caption_type == GST_VIDEO_CAPTION_TYPE_CEA708_RAW &&
                            HasPictureTag(data));
    }
    seen_ = seen_ || !raw.empty();
    // A picture shown again (a still redrawn, a gap filled with the last picture) brings
    // the same caption data, perhaps at another time and with subpictures drawn anew: its
    // captions count once. Numbered pictures tell by their number; others by being the
    // same memory.
    const GstMemory* memory =
        gst_buffer_n_memory(*buffer) > 0 ? gst_buffer_peek_memory(*buffer, 0) : nullptr;
    // Equal bytes alone do not prove a repeat: two untagged pictures in different memory may both
    // carry the same pair, and both are fed.
    const bool repeated = !raw.empty() && raw == lastRaw_ && (tagged || memory == lastMemory_);
    if (!pairs.empty() && !repeated)
        decoder_.Feed(pairs);
    // Stored for uncaptioned pictures too, so the same data after a gap counts as new.
    lastMemory_ = memory;
    lastRaw_ = std::move(raw);
    // Tested only after feeding, so the decoder stays current while captions are off.
    if (!enabled_ || !haveInfo_)
        return;
    // Fetched before the buffer is made writable, which spares a possible copy when there is
    // nothing to draw.
    CompositionHandle composition = Composition();
    if (!composition)
        return;
    *buffer = gst_buffer_make_writable(*buffer);
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info_, *buffer, GST_MAP_READWRITE))
        return;
    gst_video_overlay_composition_blend(composition.get(), &frame);
    gst_video_frame_unmap(&frame);
}

// Returns the cached composition while the decoder's change count, the colours and the picture
// size are unchanged; an empty handle means nothing to draw.
CCaptionOverlay::CompositionHandle CCaptionOverlay::Composition() {
    const int width = GST_VIDEO_INFO_WIDTH(&info_);
    const int height = GST_VIDEO_INFO_HEIGHT(&info_);
    if (madeAt_ == decoder_.Changes() && madeTransparent_ == transparent_ && madeColor_ == color_ &&
        madeWidth_ == width && madeHeight_ == height)
        return compositionEmpty_ ? CompositionHandle() : composition_;
    // The keys are recorded before drawing, so an empty page is remembered too and not tried again
    // for each picture.
    madeAt_ = decoder_.Changes();
    madeTransparent_ = transparent_;
    madeColor_ = color_;
    madeWidth_ = width;
    madeHeight_ = height;
    composition_.reset();
    compositionEmpty_ = true;
    CaptionImage image;
    if (width <= 0 || height <= 0 || !decoder_.Draw(&image, transparent_, color_, 1))
        return {};
    GstBuffer* pixels = gst_buffer_new_allocate(nullptr, image.bgra.size(), nullptr);
    gst_buffer_fill(pixels, 0, image.bgra.data(), image.bgra.size());
    gst_buffer_add_video_meta(pixels, GST_VIDEO_FRAME_FLAG_NONE,
                              GST_VIDEO_OVERLAY_COMPOSITION_FORMAT_RGB, image.width, image.height);
    const double areaX = width * kSafeMargin;
    const double areaY = height * kSafeMargin;
    const double areaW = width * (1.0 - 2 * kSafeMargin);
    // With a height of 480 and 15 rows, a row is 384 / 15 = 25.6 pixels; firstRow 13 starts at 48
    // + 332.8, cut to 380.
    const double rowH = height * (1.0 - 2 * kSafeMargin) / std::max(1, image.pageRows);
    GstVideoOverlayRectangle* rectangle = gst_video_overlay_rectangle_new_raw(
        pixels, static_cast<gint>(areaX), static_cast<gint>(areaY + rowH * image.firstRow),
        static_cast<guint>(areaW), static_cast<guint>(std::max(1.0, rowH * image.rowCount)),
        GST_VIDEO_OVERLAY_FORMAT_FLAG_NONE);
    // The rectangle holds its own reference to the pixels, as the composition does to the
    // rectangle, so the local ones are released.
    gst_buffer_unref(pixels);
    composition_ = CompositionHandle::Adopt(gst_video_overlay_composition_new(rectangle));
    gst_video_overlay_rectangle_unref(rectangle);
    compositionEmpty_ = !composition_;
    return composition_;
}

}  // namespace captions
