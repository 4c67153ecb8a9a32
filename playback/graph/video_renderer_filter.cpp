// "Video Renderer": input "Input". Draws into a native window of its own that the player
// places inside its video window; keeps the last pictures so that the one on screen can
// be handed out as a bitmap. Interlaced pictures are deinterlaced first (the pictures
// kept are the ones shown).

#include "playback/graph/basic_video.h"
#include "playback/graph/bin_helpers.h"
#include "playback/graph/builtin_filters.h"
#include "playback/graph/event_codes.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/graph_filter.h"
#include "playback/graph/graph_internal.h"
#include "playback/graph/native_window.h"
#include "playback/graph/packed_dib.h"
#include "playback/graph/video_deinterlace.h"
#include "playback/graph/video_sink_choice.h"
#include "playback/graph/video_window.h"

#include <gst/video/video.h>
#include <gst/video/videooverlay.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

namespace bmd::graph_internal {

namespace {

constexpr size_t kRecentFrames = 4;

void SetIfPresent(GstElement* element, const char* property, gboolean value) {
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(element), property))
        g_object_set(element, property, value, nullptr);
}

// The deinterlacer's modes: "auto" deinterlaces what its caps or buffer flags say is
// interlaced and passes progressive caps through as they are; "disabled" passes all.
constexpr const char* kDeinterlaceOn = "auto";
constexpr const char* kDeinterlaceOff = "disabled";

class CVideoRenderer final : public CGraphFilter,
                             public CBasicVideo,
                             public CVideoWindow,
                             public CVideoDeinterlace {
public:
    struct Parts {
        bmd::gst::ElementHandle bin;
        bmd::gst::ElementHandle sink;
        bmd::gst::ElementHandle size_filter;  // ximagesink only: the size to scale to
        bmd::gst::ElementHandle deinterlace;  // null when the element is not installed
        bmd::gst::PadHandle input;            // the pad inside the bin "Input" stands for
        bmd::gst::PadHandle shown;            // where the pictures to be shown pass
        VideoSinkKind kind;
    };

    explicit CVideoRenderer(Parts parts)
        : CGraphFilter(QString::fromLatin1(kVideoRendererFilterName), std::move(parts.bin)),
          sink_(std::move(parts.sink)),
          size_filter_(std::move(parts.size_filter)),
          deinterlace_(std::move(parts.deinterlace)),
          input_(std::move(parts.shown)),
          kind_(parts.kind) {
        if (kind_ != VideoSinkKind::kNoWindow && GST_IS_VIDEO_OVERLAY(sink_.get())) {
            window_ = CNativeWindow::Create(kDefaultWidth, kDefaultHeight,
                                            {[this] { Expose(); }, [this] { UserClosed(); }});
            if (window_) {
                window_id_ = window_->Id();
                gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink_.get()),
                                                    static_cast<guintptr>(window_->Id()));
            }
        }
        if (size_filter_) {
            // What size the sink's own picture has: the one it draws again on exposure.
            sink_pad_ = bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(sink_.get(), "sink"));
            if (sink_pad_)
                sink_probe_ = gst_pad_add_probe(
                    sink_pad_.get(),
                    static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                 GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                    &OnSinkData, this, nullptr);
            painter_.Open();
        }
        probe_ =
            gst_pad_add_probe(input_.get(),
                              static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                           GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                              &OnProbe, this, nullptr);
    }

    ~CVideoRenderer() override {
        gst_pad_remove_probe(input_.get(), probe_);
        if (sink_pad_ && sink_probe_)
            gst_pad_remove_probe(sink_pad_.get(), sink_probe_);
        window_id_ = 0;  // its thread may still call back while it ends
        window_.reset();
    }

    // ---- CBasicVideo ----
    HRESULT GetPictureAspectRatio(int32_t* x, int32_t* y) override {
        if (!x || !y)
            return E_POINTER;
        std::lock_guard lock(mutex_);
        if (aspect_x_ <= 0 || aspect_y_ <= 0)
            return E_FAIL;
        *x = aspect_x_;
        *y = aspect_y_;
        return S_OK;
    }
    HRESULT GetVideoSize(int32_t* width, int32_t* height) override {
        if (!width || !height)
            return E_POINTER;
        if (!HasNativeSize())
            Cue(Graph());
        std::lock_guard lock(mutex_);
        if (native_width_ <= 0 || native_height_ <= 0)
            return E_FAIL;
        *width = native_width_;
        *height = native_height_;
        return S_OK;
    }

    HRESULT GetCurrentImage(int32_t* size, uint8_t* buffer) override {
        if (!size)
            return E_POINTER;
        bmd::gst::BufferHandle frame;
        bmd::gst::CapsHandle caps;
        if (!PickShownFrame(&frame, &caps))
            return E_UNEXPECTED;
        GstVideoInfo info;
        if (!gst_video_info_from_caps(&info, caps.get()))
            return E_UNEXPECTED;
        const int w = GST_VIDEO_INFO_WIDTH(&info);
        const int h = GST_VIDEO_INFO_HEIGHT(&info);
        const int32_t needed = PackedDibSize(w, h);
        if (!buffer) {
            *size = needed;
            return S_OK;
        }
        if (*size < needed)
            return E_OUTOFMEMORY;
        bmd::gst::SampleHandle sample = bmd::gst::SampleHandle::Adopt(
            gst_sample_new(frame.get(), caps.get(), nullptr, nullptr));
        bmd::gst::CapsHandle bgr = bmd::gst::CapsHandle::Adopt(
            gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGR", "width", G_TYPE_INT,
                                w, "height", G_TYPE_INT, h, nullptr));
        bmd::gst::ErrorHandle error;
        bmd::gst::SampleHandle converted = bmd::gst::SampleHandle::Adopt(
            gst_video_convert_sample(sample.get(), bgr.get(), GST_SECOND, error.out()));
        if (!converted)
            return E_UNEXPECTED;
        GstVideoInfo out_info;
        if (!gst_video_info_from_caps(&out_info, gst_sample_get_caps(converted.get())))
            return E_UNEXPECTED;
        GstVideoFrame mapped;
        if (!gst_video_frame_map(&mapped, &out_info, gst_sample_get_buffer(converted.get()),
                                 GST_MAP_READ))
            return E_UNEXPECTED;
        const std::vector<uint8_t> dib =
            PackedDibFromBgr(static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, 0)),
                             GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, 0),
                             GST_VIDEO_INFO_WIDTH(&out_info), GST_VIDEO_INFO_HEIGHT(&out_info));
        gst_video_frame_unmap(&mapped);
        if (static_cast<int32_t>(dib.size()) > *size)
            return E_OUTOFMEMORY;
        std::memcpy(buffer, dib.data(), dib.size());
        *size = static_cast<int32_t>(dib.size());
        return S_OK;
    }

    // ---- CVideoDeinterlace ----
    void SetDeinterlace(bool on) override {
        // The element takes a new mode with its next picture, also while playing.
        if (!deinterlace_ || deinterlacing_.exchange(on) == on)
            return;
        gst_util_set_object_arg(G_OBJECT(deinterlace_.get()), "mode",
                                on ? kDeinterlaceOn : kDeinterlaceOff);
    }
    bool Deinterlaces() const override { return deinterlace_ && deinterlacing_.load(); }

    // ---- CVideoWindow ----
    HRESULT put_Owner(NativeWindow owner) override {
        int left, top;
        {
            std::lock_guard lock(mutex_);
            owner_ = owner;
            left = left_;
            top = top_;
        }
        if (window_)
            window_->SetOwner(owner, left, top);
        return S_OK;
    }
    HRESULT get_Owner(NativeWindow* owner) override { return Get(owner, owner_); }
    HRESULT put_MessageDrain(NativeWindow drain) override {
        std::lock_guard lock(mutex_);
        drain_ = drain;
        return S_OK;
    }
    HRESULT get_MessageDrain(NativeWindow* drain) override { return Get(drain, drain_); }
    HRESULT put_WindowStyle(int32_t style) override {
        std::lock_guard lock(mutex_);
        style_ = style;
        return S_OK;
    }
    HRESULT get_WindowStyle(int32_t* style) override { return Get(style, style_); }
    HRESULT put_Visible(bool visible) override {
        {
            std::lock_guard lock(mutex_);
            visible_ = visible;
            window_state_ = visible ? SW_SHOW : SW_HIDE;
        }
        if (window_)
            window_->SetVisible(visible);
        return S_OK;
    }
    HRESULT get_Visible(bool* visible) override { return Get(visible, visible_); }
    HRESULT put_AutoShow(bool auto_show) override {
        std::lock_guard lock(mutex_);
        auto_show_ = auto_show;
        return S_OK;
    }
    HRESULT get_AutoShow(bool* auto_show) override { return Get(auto_show, auto_show_); }
    HRESULT put_WindowState(int32_t state) override {
        const bool visible = state != SW_HIDE && state != SW_MINIMIZE && state != SW_SHOWMINIMIZED;
        put_Visible(visible);
        std::lock_guard lock(mutex_);
        window_state_ = state;
        return S_OK;
    }
    HRESULT get_WindowState(int32_t* state) override { return Get(state, window_state_); }
    HRESULT put_Left(int32_t left) override { return Place(&left, nullptr, nullptr, nullptr); }
    HRESULT put_Top(int32_t top) override { return Place(nullptr, &top, nullptr, nullptr); }
    HRESULT put_Width(int32_t width) override {
        return width <= 0 ? E_INVALIDARG : Place(nullptr, nullptr, &width, nullptr);
    }
    HRESULT put_Height(int32_t height) override {
        return height <= 0 ? E_INVALIDARG : Place(nullptr, nullptr, nullptr, &height);
    }
    HRESULT SetWindowPosition(int32_t left, int32_t top, int32_t width, int32_t height) override {
        if (width <= 0 || height <= 0)
            return E_INVALIDARG;
        return Place(&left, &top, &width, &height);
    }
    HRESULT GetWindowPosition(int32_t* left, int32_t* top, int32_t* width,
                              int32_t* height) override {
        if (!left || !top || !width || !height)
            return E_POINTER;
        std::lock_guard lock(mutex_);
        *left = left_;
        *top = top_;
        *width = width_;
        *height = height_;
        return S_OK;
    }
    HRESULT put_BackgroundPalette(bool) override { return S_OK; }
    NativeWindow RendererWindow() override { return window_ ? window_->Id() : 0; }

protected:
    void OnStateChanging(OAFilterState state) override {
        bool show = false;
        {
            std::lock_guard lock(mutex_);
            show = state != State_Stopped && auto_show_ && !visible_;
        }
        if (show)
            put_Visible(true);
    }

    bool OnBusMessage(GstMessage* message) override {
        // The window is handed to the sink up front; a sink that asks again gets it again.
        if (window_ && gst_is_video_overlay_prepare_window_handle_message(message)) {
            gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(GST_MESSAGE_SRC(message)),
                                                static_cast<guintptr>(window_->Id()));
            return true;
        }
        return false;
    }

private:
    static constexpr int kDefaultWidth = 320;
    static constexpr int kDefaultHeight = 240;

    template <typename T, typename U>
    HRESULT Get(T* out, const U& value) {
        if (!out)
            return E_POINTER;
        std::lock_guard lock(mutex_);
        *out = value;
        return S_OK;
    }

    bool HasNativeSize() {
        std::lock_guard lock(mutex_);
        return native_width_ > 0;
    }

    HRESULT Place(const int32_t* left, const int32_t* top, const int32_t* width,
                  const int32_t* height) {
        int l, t, w, h;
        bool resized;
        {
            std::lock_guard lock(mutex_);
            positioned_ = true;
            if (left)
                left_ = *left;
            if (top)
                top_ = *top;
            resized = (width && *width != width_) || (height && *height != height_);
            if (width)
                width_ = *width;
            if (height)
                height_ = *height;
            l = left_, t = top_, w = width_, h = height_;
        }
        if (window_)
            window_->SetGeometry(l, t, w, h);
        if (resized && size_filter_) {
            ScaleTo(w, h, true);
            // The sink learns the new size at once, and until a new picture comes (none does
            // on a still or while paused) the last one is drawn at that size.
            Refresh();
            RedrawAfterSink();
        }
        return S_OK;
    }

    // Plain X images are not scaled by the sink: the picture is scaled to the window.
    void ScaleTo(int width, int height, bool repaint) {
        if (!size_filter_ || width <= 0 || height <= 0)
            return;
        bmd::gst::CapsHandle caps = bmd::gst::CapsHandle::Adopt(
            gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, width, "height", G_TYPE_INT,
                                height, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr));
        g_object_set(size_filter_.get(), "caps", caps.get(), nullptr);
        if (repaint)
            Repaint(Graph());
    }

    // The scaled picture is drawn again once the sink has drawn its own, which the sink
    // tells no one: a picture that reached it, or a resize, can still be on its way to the
    // screen when the scaled one is drawn, and would cover it. A redraw that finds the
    // sink's picture of the window's size leaves it.
    void RedrawAfterSink() {
        if (!size_filter_ || !window_)
            return;
        for (int delay_ms : {40, 200, 1000}) window_->ExposeLater(delay_ms);
    }

    // Runs on the window's own thread. The sink draws its own picture again (and learns the
    // window's size); a picture of another size is then drawn over it, scaled.
    void Expose() { Refresh(); }

    // A sink draws only between READY and NULL (it has no connection to the display
    // otherwise), and it must not change state meanwhile: its state lock is held around
    // every state change.
    void ExposeSink() {
        GstElement* sink = sink_.get();
        if (!GST_IS_VIDEO_OVERLAY(sink))
            return;
        int w, h;
        {
            std::lock_guard lock(mutex_);
            w = width_;
            h = height_;
        }
        GST_STATE_LOCK(sink);
        if (GST_STATE(sink) >= GST_STATE_READY) {
            gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink));
            sink_knows_width_ = w;
            sink_knows_height_ = h;
        }
        GST_STATE_UNLOCK(sink);
    }

    // Draws the sink's picture again, and when the sink's picture has another size than the
    // window, the picture scaled to the window over it. The sink draws first (it learns the
    // window's size that way) and the scaled picture is ready by then, so the sink's
    // picture is on screen only for a moment.
    void Refresh() {
        int w, h;
        {
            std::lock_guard lock(mutex_);
            w = width_;
            h = height_;
        }
        // The sink's own picture is drawn first only when the sink has yet to learn the
        // window's size: otherwise an exposure would show it for a moment every time.
        const bool known = w == sink_knows_width_.load() && h == sink_knows_height_.load();
        if (!RedrawScaled(!known))
            ExposeSink();
    }

    // The scaled picture, after the sink's own drawing; false (and nothing done) when the
    // sink's picture fits the window or there is none.
    bool RedrawScaled(bool exposeSinkFirst) {
        // The window's thread calls this: it reads the window's id, never the window.
        const NativeWindow drawn_in = window_id_.load();
        if (!size_filter_ || !drawn_in)
            return false;
        int w, h;
        {
            std::lock_guard lock(mutex_);
            w = width_;
            h = height_;
        }
        // Before the sink has had a picture it has nothing to draw again either.
        const int sink_w = sink_width_.load(), sink_h = sink_height_.load();
        if (w <= 0 || h <= 0 || sink_w <= 0 || (w == sink_w && h == sink_h))
            return false;
        const uint64_t seen = sink_buffers_.load();
        bmd::gst::BufferHandle frame;
        bmd::gst::CapsHandle caps;
        if (!PickShownFrame(&frame, &caps))
            return false;
        GstVideoInfo in_info, out_info;
        if (!gst_video_info_from_caps(&in_info, caps.get()) ||
            !gst_video_info_set_format(&out_info, GST_VIDEO_FORMAT_BGRx, static_cast<guint>(w),
                                       static_cast<guint>(h)))
            return false;
        // Only the size and format change: rate and interlacing as they came.
        GST_VIDEO_INFO_FPS_N(&out_info) = GST_VIDEO_INFO_FPS_N(&in_info);
        GST_VIDEO_INFO_FPS_D(&out_info) = GST_VIDEO_INFO_FPS_D(&in_info);
        GST_VIDEO_INFO_INTERLACE_MODE(&out_info) = GST_VIDEO_INFO_INTERLACE_MODE(&in_info);
        bmd::gst::BufferHandle out = bmd::gst::BufferHandle::Adopt(
            gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&out_info), nullptr));
        GstVideoFrame source, target;
        if (!out || !gst_video_frame_map(&source, &in_info, frame.get(), GST_MAP_READ))
            return false;
        if (!gst_video_frame_map(&target, &out_info, out.get(), GST_MAP_WRITE)) {
            gst_video_frame_unmap(&source);
            return false;
        }
        bool converted = false;
        if (GstVideoConverter* converter = gst_video_converter_new(&in_info, &out_info, nullptr)) {
            gst_video_converter_frame(converter, &source, &target);
            gst_video_converter_free(converter);
            converted = true;
        }
        if (converted) {
            // Not under the drawing order: a state change of the sink may wait for its
            // streaming thread, which may wait for the drawing order.
            if (exposeSinkFirst)
                ExposeSink();
            // A picture that reached the sink meanwhile is newer: it is not drawn over. The
            // sink takes its next picture only once this drawing is on screen.
            std::lock_guard order(draw_order_);
            if (sink_buffers_.load() == seen)
                painter_.Draw(drawn_in,
                              static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&target, 0)),
                              GST_VIDEO_FRAME_PLANE_STRIDE(&target, 0), w, h);
        }
        gst_video_frame_unmap(&target);
        gst_video_frame_unmap(&source);
        return converted;
    }

    static GstPadProbeReturn OnSinkData(GstPad*, GstPadProbeInfo* info, gpointer data) {
        auto* me = static_cast<CVideoRenderer*>(data);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
            const int w = me->caps_width_.load(), h = me->caps_height_.load();
            bool other_size;
            {
                std::lock_guard lock(me->mutex_);
                other_size = w != me->width_ || h != me->height_;
            }
            {
                std::lock_guard order(me->draw_order_);
                me->sink_width_ = w;
                me->sink_height_ = h;
                ++me->sink_buffers_;
            }
            // A picture scaled before the window's last resize: the sink shows it at its
            // own size, and on a still or while paused no other picture follows.
            if (other_size)
                me->RedrawAfterSink();
            return GST_PAD_PROBE_OK;
        }
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
            return GST_PAD_PROBE_OK;
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        GstVideoInfo video;
        // The sink's picture keeps its size until a picture of the new caps comes (a
        // running pipeline renegotiates a resize at once, with no picture after it on a
        // still).
        if (caps && gst_video_info_from_caps(&video, caps)) {
            me->caps_width_ = GST_VIDEO_INFO_WIDTH(&video);
            me->caps_height_ = GST_VIDEO_INFO_HEIGHT(&video);
        }
        return GST_PAD_PROBE_OK;
    }

    void UserClosed() {
        put_Visible(false);
        PostEvent(Graph(), EC_USERABORT, 0, 0);
    }

    bool PickShownFrame(bmd::gst::BufferHandle* frame, bmd::gst::CapsHandle* caps) {
        GstClockTime shown = GST_CLOCK_TIME_NONE;
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink_.get()), "last-sample")) {
            GstSample* last = nullptr;
            g_object_get(sink_.get(), "last-sample", &last, nullptr);
            bmd::gst::SampleHandle owned = bmd::gst::SampleHandle::Adopt(last);
            if (last && gst_sample_get_buffer(last))
                shown = GST_BUFFER_PTS(gst_sample_get_buffer(last));
        }
        std::lock_guard lock(mutex_);
        if (recent_.empty())
            return false;
        const Frame* pick = &recent_.back();
        if (GST_CLOCK_TIME_IS_VALID(shown))
            for (const Frame& f : recent_)
                if (GST_BUFFER_PTS(f.buffer.get()) == shown)
                    pick = &f;
        *frame = pick->buffer;
        *caps = pick->caps;
        return static_cast<bool>(*caps);
    }

    static GstPadProbeReturn OnProbe(GstPad*, GstPadProbeInfo* info, gpointer data) {
        auto* me = static_cast<CVideoRenderer*>(data);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
            GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
            std::lock_guard lock(me->mutex_);
            me->recent_.push_back({bmd::gst::BufferHandle::Retain(buffer), me->caps_});
            while (me->recent_.size() > kRecentFrames) me->recent_.pop_front();
        } else if (GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
                   event && GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
            GstCaps* caps = nullptr;
            gst_event_parse_caps(event, &caps);
            me->OnCaps(caps);
        }
        return GST_PAD_PROBE_OK;
    }

    void OnCaps(GstCaps* caps) {
        GstVideoInfo info;
        if (!caps || !gst_video_info_from_caps(&info, caps))
            return;
        const int w = GST_VIDEO_INFO_WIDTH(&info);
        const int h = GST_VIDEO_INFO_HEIGHT(&info);
        // The shape the picture is meant to be seen in: a DVD's 16:9 title comes in the
        // same 720x480 as its 4:3 menu, with wider pixels.
        gint aspect_x = 0, aspect_y = 0;
        const int par_n = GST_VIDEO_INFO_PAR_N(&info) > 0 ? GST_VIDEO_INFO_PAR_N(&info) : 1;
        const int par_d = GST_VIDEO_INFO_PAR_D(&info) > 0 ? GST_VIDEO_INFO_PAR_D(&info) : 1;
        if (w <= 0 || h <= 0 ||
            !gst_util_fraction_multiply(w, h, par_n, par_d, &aspect_x, &aspect_y))
            aspect_x = aspect_y = 0;
        bool changed, first, positioned;
        int window_l, window_t, window_w, window_h;
        {
            std::lock_guard lock(mutex_);
            caps_ = bmd::gst::CapsHandle::Retain(caps);
            first = native_width_ == 0;
            changed = !first && (w != native_width_ || h != native_height_ ||
                                 aspect_x != aspect_x_ || aspect_y != aspect_y_);
            native_width_ = w;
            native_height_ = h;
            aspect_x_ = aspect_x;
            aspect_y_ = aspect_y;
            positioned = positioned_;
            if (!positioned) {
                width_ = w;
                height_ = h;
            }
            window_l = left_;
            window_t = top_;
            window_w = width_;
            window_h = height_;
        }
        if (!positioned && window_)
            window_->SetGeometry(window_l, window_t, window_w, window_h);
        ScaleTo(window_w, window_h, false);
        if (changed)
            PostEvent(Graph(), EC_VIDEO_SIZE_CHANGED, MakeVideoSizeParam(w, h), 0);
    }

    struct Frame {
        bmd::gst::BufferHandle buffer;
        bmd::gst::CapsHandle caps;
    };

    bmd::gst::ElementHandle sink_;
    bmd::gst::ElementHandle size_filter_;
    bmd::gst::ElementHandle deinterlace_;
    std::atomic<bool> deinterlacing_{true};
    bmd::gst::PadHandle input_;  // where the pictures shown pass: the frames kept
    VideoSinkKind kind_;
    gulong probe_ = 0;
    bmd::gst::PadHandle sink_pad_;
    gulong sink_probe_ = 0;
    // The size of the picture the sink was last given (plain X images only), and of the
    // next one (its caps).
    std::atomic<int> sink_width_{0};
    std::atomic<int> sink_height_{0};
    std::atomic<int> caps_width_{0};
    std::atomic<int> caps_height_{0};
    std::atomic<int> sink_knows_width_{0};  // the window size the sink last learned
    std::atomic<int> sink_knows_height_{0};
    std::atomic<uint64_t> sink_buffers_{0};  // pictures that reached the sink
    std::mutex draw_order_;                  // a redraw and the sink's next picture
    CWindowPainter painter_;

    std::mutex mutex_;
    std::deque<Frame> recent_;
    bmd::gst::CapsHandle caps_;
    int native_width_ = 0;
    int native_height_ = 0;
    int aspect_x_ = 0;  // the picture's display aspect, 0 while unknown
    int aspect_y_ = 0;
    int left_ = 0;
    int top_ = 0;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    bool positioned_ = false;
    NativeWindow owner_ = 0;
    NativeWindow drain_ = 0;
    int32_t style_ = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    bool visible_ = false;
    bool auto_show_ = true;
    int32_t window_state_ = SW_HIDE;
    std::atomic<NativeWindow> window_id_{0};  // the window's id for its own thread's calls
    std::unique_ptr<CNativeWindow> window_;   // last: its thread calls back into the above
};

// The deinterlacer in front of the renderer's own elements, or null when it is not
// installed (pictures are then shown as they come).
bmd::gst::ElementHandle MakeDeinterlacer() {
    bmd::gst::ElementHandle deinterlace = bmd::gst::MakeElement("deinterlace");
    if (deinterlace)
        gst_util_set_object_arg(G_OBJECT(deinterlace.get()), "mode", kDeinterlaceOn);
    return deinterlace;
}

// The renderer's own elements, linked in the bin; the deinterlacer, when there is one,
// goes in front of them.
bool AddChain(GstElement* bin, GstElement* deinterlace, std::initializer_list<GstElement*> own) {
    if (!AddAndLink(bin, own))
        return false;
    if (!deinterlace)
        return true;
    return gst_bin_add(GST_BIN(bin), deinterlace) && gst_element_link(deinterlace, *own.begin());
}

}  // namespace

std::shared_ptr<CGraphFilter> MakeVideoRendererFilter() {
    VideoSink sink = MakeVideoSink();
    bmd::gst::ElementHandle bin = MakeBin();
    if (!bin || !sink.element)
        return nullptr;
    GstElement* s = sink.element.get();
    g_object_set(s, "sync", TRUE, nullptr);
    SetIfPresent(s, "handle-events", FALSE);
    SetIfPresent(s, "force-aspect-ratio", FALSE);
    CVideoRenderer::Parts parts;
    parts.kind = sink.kind;
    parts.deinterlace = MakeDeinterlacer();
    GstElement* deinterlace = parts.deinterlace.get();
    GstElement* first_own = nullptr;  // the first element behind the deinterlacer
    if (sink.kind == VideoSinkKind::kNoWindow) {
        if (!AddChain(bin.get(), deinterlace, {s}))
            return nullptr;
        first_own = s;
    } else if (sink.kind == VideoSinkKind::kXImage) {
        bmd::gst::ElementHandle scale = bmd::gst::MakeElement("videoscale");
        bmd::gst::ElementHandle size = bmd::gst::MakeElement("capsfilter");
        bmd::gst::ElementHandle convert = bmd::gst::MakeElement("videoconvert");
        if (!scale || !size || !convert)
            return nullptr;
        g_object_set(scale.get(), "add-borders", FALSE, nullptr);
        // Exposures reach the sink through the renderer's window, which draws a picture of
        // another size over the sink's: the sink's own drawing on exposure would come later.
        SetIfPresent(s, "handle-expose", FALSE);
        if (!AddChain(bin.get(), deinterlace, {scale.get(), size.get(), convert.get(), s}))
            return nullptr;
        first_own = scale.get();
        parts.size_filter = std::move(size);
    } else {
        bmd::gst::ElementHandle convert = bmd::gst::MakeElement("videoconvert");
        if (!convert || !AddChain(bin.get(), deinterlace, {convert.get(), s}))
            return nullptr;
        first_own = convert.get();
    }
    // The frames kept for capture are taken behind the deinterlacer: as they are shown.
    parts.shown = StaticPad(first_own, "sink");
    parts.input = deinterlace ? StaticPad(deinterlace, "sink") : parts.shown;
    AddGhostPad(bin.get(), "Input", parts.input.get());
    parts.bin = std::move(bin);
    parts.sink = std::move(sink.element);
    return std::make_shared<CVideoRenderer>(std::move(parts));
}

}  // namespace bmd::graph_internal
