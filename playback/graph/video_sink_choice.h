#pragma once
// The cheapest video sink that works on the display at run time: X video (Xv) where the
// X server offers it, OpenGL where it is hardware-accelerated, plain X images otherwise,
// and a sink without a picture when there is no display at all. BMD_VIDEO_SINK names a
// sink factory to use instead.

#include "playback/graph/gst_handles.h"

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

}  // namespace bmd::graph_internal
