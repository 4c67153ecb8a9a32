/*
 * Computes where the panel, the picture and their windows go, from sizes and rectangles alone,
 * with no state kept between calls. The frame functions add up panel, video and non-client sizes
 * and fit the result to the work area; the picture functions scale, centre and limit the video.
 * Limits are applied one after another, so where two conflict the later one wins. FitFrameRect,
 * MinTrackSize and ZoomSize raise negative sizes to 0, since an unset QSize is -1 by -1.
 */
#include "video/video_geometry.h"

#include <algorithm>

namespace video_geometry {

QPoint PanelPosition(QSize client, QSize panel) {
    // A panel of 600 in a client of 805 goes to x = 102; one of 900 in a client of 800 goes to -50
    // and is cut equally on both sides.
    const int x = panel.width() == client.width() ? 0 : (client.width() - panel.width()) / 2;
    return {x, client.height() - panel.height()};
}

QRect VideoArea(QSize client, int panelHeight) {
    return {0, 0, client.width(), std::max(0, client.height() - panelHeight)};
}

namespace {

// A corner counts for both of its edges, so dragging HTTOPLEFT lets the left and the top side give
// way.
bool IsLeftEdge(int edge) {
    return edge == HTLEFT || edge == HTTOPLEFT || edge == HTBOTTOMLEFT;
}
bool IsRightEdge(int edge) {
    return edge == HTRIGHT || edge == HTTOPRIGHT || edge == HTBOTTOMRIGHT;
}
bool IsTopEdge(int edge) {
    return edge == HTTOP || edge == HTTOPLEFT || edge == HTTOPRIGHT;
}
bool IsBottomEdge(int edge) {
    return edge == HTBOTTOM || edge == HTBOTTOMLEFT || edge == HTBOTTOMRIGHT;
}

}  // namespace

QRect LimitSizing(int edge, QRect proposed, QSize nonClient, QSize panel, QSize workArea) {
    // Edges as Win32 keeps them: right and bottom exclusive.
    int left = proposed.left();
    int top = proposed.top();
    // QRect::right() is one less than left + width, so the edges come from sums and not from
    // right() and bottom().
    int right = proposed.left() + proposed.width();
    int bottom = proposed.top() + proposed.height();
    const int minWidth = panel.width() + nonClient.width();
    const int minHeight = panel.height() + nonClient.height();
    // The edge opposite the dragged one stays put. With a minimum of 616, a left-edge drag to 500
    // with the right edge at 1000 moves left back to 384. A drag of the top or bottom edge does
    // not touch the width.
    if (right - left < minWidth) {
        if (IsLeftEdge(edge))
            left = right - minWidth;
        else if (IsRightEdge(edge))
            right = left + minWidth;
    }
    if (bottom - top < minHeight) {
        if (IsTopEdge(edge))
            top = bottom - minHeight;
        else if (IsBottomEdge(edge))
            bottom = top + minHeight;
    }
    // Past the work area's right or bottom: only those edges stop there.
    if (right > workArea.width() || bottom > workArea.height()) {
        if (edge == HTRIGHT || edge == HTBOTTOMRIGHT)
            right = std::min(right, workArea.width());
        if (edge == HTBOTTOM || edge == HTBOTTOMRIGHT)
            bottom = std::min(bottom, workArea.height());
    }
    return {left, top, right - left, bottom - top};
}

QSize MinTrackSize(QSize panel, QSize floor, QSize border, int caption) {
    floor = floor.expandedTo(QSize(0, 0));
    // A 600 by 120 panel, a 720 by 480 floor, borders of 4 and a caption of 20 give 728 by 628.
    return {std::max(panel.width(), floor.width()) + 2 * border.width(),
            panel.height() + floor.height() + caption + 2 * border.height()};
}

QRect FitFrameRect(QSize video, QSize panel, QSize nonClient, QRect restored, QRect workArea) {
    video = video.expandedTo(QSize(0, 0));
    int width = std::max(video.width(), panel.width()) + nonClient.width();
    int height = video.height() + panel.height() + nonClient.height();
    width = std::min(width, workArea.width());
    height = std::min(height, workArea.height());
    int left = restored.left();
    int top = restored.top();
    // Passing either side aligns the frame to the far edge: 1296 wide at left 800 in a work area
    // 1920 wide from 0 moves to 624. The size was capped first, so this cannot push the frame out
    // on the near side.
    if (left + width > workArea.left() + workArea.width() || left < workArea.left())
        left = workArea.left() + workArea.width() - width;
    if (top + height > workArea.top() + workArea.height() || top < workArea.top())
        top = workArea.top() + workArea.height() - height;
    return {left, top, width, height};
}

QSize ZoomSize(QSize native, int percent) {
    const int w = std::max(0, native.width());
    const int h = std::max(0, native.height());
    // A percentage other than 50 or 200 gives the native size. Halving drops an odd pixel: 481
    // becomes 240.
    if (percent == 50)
        return {w / 2, h / 2};
    if (percent == 200)
        return {w * 2, h * 2};
    return {w, h};
}

QSize ForcedAspectSize(QSize native, int num, int den) {
    // Multiplying first keeps the precision: 480 x 16 / 9 is 853, while 16 / 9 alone would
    // truncate to 1. A zero denominator gives width 0.
    return {den ? native.height() * num / den : 0, native.height()};
}

VideoPosition FitPicture(const FitInput& in) {
    int w = in.start.width();
    int h = in.start.height();
    const int cw = in.client.width();
    const int ch = in.client.height();
    const int aw = in.area.width();
    const int ah = in.area.height();
    int left = 0;
    int top = 0;
    // The height follows from the start width, whose own height is ignored, and is then limited by
    // the client's height and width in turn. Native 640 by 480 with a start width of 800 wants
    // height 600; a 500 by 450 client cuts that to 600 by 450, then to 500 by 375, placed at top
    // 37. The width check guards the division.
    if (in.maintainAspect && !in.forcingAspect && in.native.width() > 0) {
        const float k =
            static_cast<float>(in.native.height()) / static_cast<float>(in.native.width());
        h = static_cast<int>(static_cast<float>(w) * k);
        if (ch < h) {
            h = ch;
            w = static_cast<int>(static_cast<float>(ch) / k);
        }
        if (cw < w) {
            w = cw;
            h = static_cast<int>(static_cast<float>(cw) * k);
        }
        top = (ch - h) / 2;
        left = (cw - w) / 2;
    } else if (in.embedded && w < aw) {
        left = (aw - w) / 2;
    }
    w = std::min(w, cw);
    h = std::min(h, ch);
    if (in.embedded) {
        // The native size overrides the client limit above. The offset may turn negative: a native
        // width of 720 in an area of 600 starts at -60, so equal parts are cut off on both sides.
        if (!in.canShrink) {
            if (w < in.native.width()) {
                w = in.native.width();
                left = (aw - w) / 2;
            }
            if (h < in.native.height()) {
                h = in.native.height();
                top = (ah - h) / 2;
            }
        }
    } else if (w < in.minWindowWidth) {
        // A window cannot get as narrow as such a picture, so the picture is centred: 160 in a
        // client of 300 starts at 70.
        left = (cw - w) / 2;
    }
    return {left, top, w, h};
}

QSize LimitToAvailable(QSize wanted, QSize native, bool canShrink, QSize available) {
    if (!canShrink)
        wanted = wanted.expandedTo(native);
    // Applied last, so the available size beats the native one: native 720 by 480 with 640 by 1000
    // available gives 640 by 480.
    return wanted.boundedTo(available);
}

QSize EmbeddedAvailableSize(QRect workArea, const FrameMetrics& metrics, bool fullWindow) {
    if (fullWindow)
        return {workArea.left() + workArea.width(), workArea.top() + workArea.height()};
    return {workArea.width() - 2 * metrics.frameX,
            workArea.height() - metrics.caption - 2 * metrics.frameY};
}

QRect SeparateWindowRect(const VideoPosition& client, const FrameMetrics& metrics, QRect workArea) {
    // The client rectangle grows outward by the frame: (0, 0, 640, 480) with borders of 4 and a
    // caption of 20 becomes (-4, -24, 648, 508).
    int left = client.left - metrics.frameX;
    int top = client.top - metrics.frameY - metrics.caption;
    int width = client.width + 2 * metrics.frameX;
    int height = client.height + 2 * metrics.frameY + metrics.caption;
    const int workRight = workArea.left() + workArea.width();
    const int workBottom = workArea.top() + workArea.height();
    width = std::min(width, workRight);
    height = std::min(height, workBottom);
    if (left + width > workRight)
        left = workRight - width;
    if (top + height > workBottom)
        top = workBottom - height;
    // Comes after the right and bottom corrections, so the top-left corner has the last word: the
    // window at (-4, -24) moves to (0, 0).
    left = std::max(left, 0);
    top = std::max(top, 0);
    return {left, top, width, height};
}

QRect FullScreenRect(QRect screen) {
    return screen;
}

VideoRect NativeRectFor(int width, int height, bool wideScreen) {
    if (width <= 0 || height <= 0)
        return {};
    // A wide title takes its width from the height alone, 853 for 480, though the given width must
    // still be positive.
    return {0, 0, wideScreen ? height * 16 / 9 : width, height};
}

}  // namespace video_geometry
