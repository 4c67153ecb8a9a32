#pragma once
// The arithmetic of the frame window and the video windows: pure functions of sizes and
// rectangles. Integer divisions truncate; floating-point results truncate toward zero.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "jacket/frame/frame_geometry.h"
#include "playback/control_unit/video_window_port.h"

namespace video_geometry {

// ---- The frame window

// The panel's top-left in a client area: centred horizontally (x = 0 when exactly as wide,
// may be negative when wider), its bottom on the client's bottom.
QPoint PanelPosition(QSize client, QSize panel);
// The video area above the panel: (0, 0, client width, client height - panel height).
QRect VideoArea(QSize client, int panelHeight);

// A proposed window rectangle while an edge (HTLEFT ... HTBOTTOMRIGHT) is dragged: never
// narrower than the panel plus the non-client width nor lower than the panel plus the
// non-client height (the dragged side gives way); the right and bottom edges stop at the
// work area's width and height.
QRect LimitSizing(int edge, QRect proposed, QSize nonClient, QSize panel, QSize workArea);

// The minimum window size: (max(panel, floor) + 2 borders) by (panel + floor + caption +
// 2 borders). `floor` is the picture's native size where video cannot shrink, else empty.
QSize MinTrackSize(QSize panel, QSize floor, QSize border, int caption);

// The frame's window rectangle that holds a video area of `video` above the panel, from
// its restored rectangle (`restored`, screen coordinates), kept inside the work area.
QRect FitFrameRect(QSize video, QSize panel, QSize nonClient, QRect restored, QRect workArea);

// ---- The video windows

// A zoomed windowed size: native / 2, x 1 or x 2 for 50, 100, 200.
QSize ZoomSize(QSize native, int percent);
// A forced aspect: native height, and width native height x num / den.
QSize ForcedAspectSize(QSize native, int num, int den);

struct FitInput {
    QSize start;   // the rectangle of the current state (embedded) or the client (separate)
    QSize client;  // the window's client size
    QSize area;    // the frame's video area (embedded window), centring reference
    QSize native;  // the native picture size
    bool maintainAspect = false;
    bool forcingAspect = false;
    bool canShrink = true;
    bool embedded = true;
    int minWindowWidth = 0;  // separate window: the smallest window width less 2 borders
};
// Where the picture goes in the window's client area.
VideoPosition FitPicture(const FitInput& in);

// The size a window asks for: `wanted`, raised to `native` where video cannot shrink, and
// no larger than `available`.
QSize LimitToAvailable(QSize wanted, QSize native, bool canShrink, QSize available);
// The largest video size the embedded window may have: the work area less the frame's
// borders and caption; in full window the work area's right and bottom.
QSize EmbeddedAvailableSize(QRect workArea, const FrameMetrics& metrics, bool fullWindow);
// The separate window's window rectangle for a client rectangle in screen coordinates
// (left, top, width, height), limited to the work area and moved inside it.
QRect SeparateWindowRect(const VideoPosition& client, const FrameMetrics& metrics, QRect workArea);
// The full-screen rectangle: the whole screen the window is on.
QRect FullScreenRect(QRect screen);
// The native rectangle of a picture: (0, 0, width, height), the width widened to
// height x 16 / 9 for a wide-screen title.
VideoRect NativeRectFor(int width, int height, bool wideScreen);

}  // namespace video_geometry
