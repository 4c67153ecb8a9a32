#pragma once
// The cheapest video sink that works on the display at run time: X video (Xv) where the
// X server offers it, OpenGL where it is hardware-accelerated, plain X images otherwise,
// and a sink without a picture when there is no display at all. BMD_VIDEO_SINK names a
// sink factory to use instead.

#include "playback/graph/graph_types.h"
#include "playback/graph/gst_handles.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace bmd::graph_internal {

enum class VideoSinkKind {
    kXv,        // xvimagesink: scales by itself
    kGl,        // glimagesink: scales by itself
    kXImage,    // ximagesink: the picture is scaled to the window first
    kNoWindow,  // fakesink, paced by the clock
    kOther,     // from BMD_VIDEO_SINK
};

struct VideoSink {
    bmd::gst::ElementHandle element;
    VideoSinkKind kind = VideoSinkKind::kNoWindow;
};

VideoSink MakeVideoSink();
// True when the display's OpenGL renders in hardware (checked once per process).
bool HasHardwareGl();

// Draws pictures straight into a native window, for a picture the sink cannot draw again
// at a new size (plain X images are never scaled by the sink). Pictures are BGRx rows.
// Its own display connection; one drawing at a time.
class CWindowPainter {
public:
    CWindowPainter();
    ~CWindowPainter();
    CWindowPainter(const CWindowPainter&) = delete;
    CWindowPainter& operator=(const CWindowPainter&) = delete;
    // Connects to the display now (else at the first drawing).
    void Open();
    // False when the window's visual takes no 32-bit true-colour image or there is no
    // display.
    bool Draw(NativeWindow window, const uint8_t* bgrx, int stride, int width, int height);

private:
    struct Connection;
    std::mutex mutex_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace bmd::graph_internal
