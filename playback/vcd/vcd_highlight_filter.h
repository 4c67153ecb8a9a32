#pragma once
// "VideoCD Highlight": the filter between the video decoder and the renderer that draws
// the outline of the selection area the pointer is on, as a VideoCD player marks the
// area it would take. A queue and GStreamer's overlay composition element: the outline
// is blended into every picture while one is chosen. On a picture that stays (a still
// menu, a motion menu at its end) the last picture is sent again with the new outline,
// through the queue so that no caller waits for the renderer.
//
// Threads: SetArea and RedrawIfStale from one thread at a time, never during a change of
// the item upstream (the player holds its lock around both); the rest runs on
// streaming threads. Neither call waits for the renderer.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "playback/graph/graph_filter.h"
#include "playback/vcd/vcd_psd.h"

typedef struct _GstVideoOverlayComposition GstVideoOverlayComposition;

namespace vcd {

inline constexpr const char* kHighlightFilterName = "VideoCD Highlight";

// Where an area of the 0..255 square lies on a picture of `width` x `height` pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
PixelRect AreaOnPicture(const Area& area, int width, int height);

class CVcdHighlightFilter final : public CGraphFilter {
public:
    static std::shared_ptr<CVcdHighlightFilter> Make();
    ~CVcdHighlightFilter() override;

    // The area to outline, or none.
    void SetArea(const std::optional<Area>& area);
    std::optional<Area> CurrentArea() const;
    // Sends the last picture again when the pictures have stopped and it does not show
    // the current outline (the area changed while it was on its way). Called a few times
    // a second by the player's thread.
    void RedrawIfStale();

private:
    explicit CVcdHighlightFilter(bmd::gst::ElementHandle bin);
    bool Build();
    void Redraw();
    GstVideoOverlayComposition* Draw(GstSample* sample);
    static GstVideoOverlayComposition* OnDraw(GstElement*, GstSample* sample, void* self);
    static GstPadProbeReturn OnInput(GstPad* pad, GstPadProbeInfo* info, void* self);

    GstElement* queue_ = nullptr;  // owned by the bin
    GstElement* overlay_ = nullptr;
    gulong probe_ = 0;

    mutable std::mutex mutex_;
    std::optional<Area> area_;
    bmd::gst::BufferHandle lastPicture_;  // the last picture in, to send again
    GstSegment segment_{};
    bool haveSegment_ = false;
    bool atEnd_ = false;             // the pictures stopped: an outline needs the last one again
    std::uint32_t ownSeqnum_ = 0;    // what this filter sends itself
    std::optional<Area> drawnArea_;  // the outline the last picture out was given
    std::mutex redrawMutex_;         // one redraw at a time
    // The outline last drawn and what it was drawn for.
    GstVideoOverlayComposition* cached_ = nullptr;
    PixelRect cachedRect_;
};

}  // namespace vcd
