#pragma once
// The requests a video window makes of the control unit, one typed function per request.
// The control unit's entry point takes numbered requests with integer arguments; the
// conversion lives in video_port_adapter.cpp alone.

#include <QPoint>
#include <QSize>
#include <cstdint>

#include "playback/control_unit/video_window_port.h"

// The control unit's entry point: CBmdControlUnit::VideoWindowRequest with the control
// unit as context.
using VideoRequestCallback = intptr_t (*)(void* context, int32_t request, intptr_t a, intptr_t b);

class CVideoRequests {
public:
    void SetCallback(VideoRequestCallback callback, void* context) {
        callback_ = callback;
        context_ = context;
    }
    bool HasCallback() const { return callback_ != nullptr; }

    // 8: the frame fits itself around a video area of the position's width and height
    // (all zero: around the panel alone).
    void FrameVideoRect(const VideoPosition& position) const;
    // 11: the renderer window's place in its owner's client area.
    VideoPosition RendererPosition() const;
    // 12: the frame's video area size. The owner gets it as EV_VIDEO_AREA_WANTED with a
    // pointer to two 32-bit integers (width, height) holding `known`, which it may fill.
    QSize VideoAreaSize(QSize known) const;
    // 13: whether the display may show video smaller than its native size. True without a
    // control unit.
    bool CanShrink() const;
    // 14: places the renderer window in this window's client area, if `viewMode` is the
    // control unit's view mode.
    void PlaceRenderer(const VideoPosition& position, int32_t viewMode) const;
    // 15 and 16: the DVD menu button under a client point is activated or selected.
    void ActivateButtonAt(QPoint point, uint32_t keyFlags) const;
    void SelectButtonAt(QPoint point, uint32_t keyFlags) const;
    // 18: the frame maximises for the video.
    void MaximizeForVideo() const;
    // 19 and 20: full-screen presentation begins or ends.
    void FullScreenOn() const;
    void FullScreenOff() const;
    // 22: the medium is closed.
    void CloseMedium() const;
    // 23: the window was activated.
    void Activated() const;
    // 26: the native picture size (0, 0, width, height); empty without video.
    VideoRect NativeRect() const;

private:
    intptr_t Send(int32_t request, intptr_t a = 0, intptr_t b = 0) const;
    VideoRequestCallback callback_ = nullptr;
    void* context_ = nullptr;
};
