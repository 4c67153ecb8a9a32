/*
 * Works out where a self-drawn window's frame, caption and caption buttons lie, and turns a point
 * into a hit code. The hit test goes from the whole window to the client area, then the caption
 * with its buttons, then the edges, so an earlier match hides a later one. Nothing is stored
 * between calls: painting and hit testing agree only if they are given the same metrics.
 */
#include "jacket/frame/frame_geometry.h"

#include <algorithm>

QMargins NonClientMargins(std::uint32_t style, const FrameMetrics& m) {
    if (!(style & WS_BORDER))
        return QMargins();
    // WS_CAPTION is two bits and one of them is WS_BORDER, so both must be set to count. Edges of
    // 4 and a caption of 18 give a top margin of 22.
    const int top = m.frameY + ((style & WS_CAPTION) == WS_CAPTION ? m.caption : 0);
    return QMargins(m.frameX, top, m.frameX, m.frameY);
}

QRect CaptionRect(QSize window, const QRect& client, int captionHeight) {
    const int x = (window.width() - client.width()) / 2;
    // The height left over is the top and bottom frame: a window of 100, a client of 74 and a
    // caption of 18 give (100 - 74 - 18) / 2 = 4.
    const int y = (window.height() - client.height() - captionHeight) / 2;
    return QRect(x, y, client.width(), captionHeight);
}

QRect CaptionButtonSquare(const QRect& caption, int button, int buttonX, int buttonY) {
    int index = 0;
    switch (button) {
        case HTCLOSE:
            index = 1;
            break;
        case HTMAXBUTTON:
            index = 2;
            break;
        case HTMINBUTTON:
            index = 3;
            break;
        default:
            return QRect();
    }
    // One past the last pixel, unlike QRect::right(). A caption at 4, 192 wide, with 18 pixel
    // buttons puts close at 178 to 195.
    const int right = caption.left() + caption.width();
    return QRect(right - index * buttonX, caption.top(), buttonX, buttonY + 1);
}

int CaptionButtonHitTest(QPoint point, const QRect& caption, std::uint32_t style, int buttonX,
                         int buttonY) {
    if (CaptionButtonSquare(caption, HTCLOSE, buttonX, buttonY).contains(point))
        return HTCLOSE;
    if (CaptionButtonSquare(caption, HTMAXBUTTON, buttonX, buttonY).contains(point))
        return (style & WS_MAXIMIZEBOX) ? HTMAXBUTTON : HTCAPTION;
    if (CaptionButtonSquare(caption, HTMINBUTTON, buttonX, buttonY).contains(point))
        return (style & WS_MINIMIZEBOX) ? HTMINBUTTON : HTCAPTION;
    return HTNOWHERE;
}

int NonClientHitTest(QPoint point, QSize window, const QRect& client, std::uint32_t style,
                     const FrameMetrics& m) {
    if (!QRect(QPoint(0, 0), window).contains(point))
        return HTNOWHERE;
    if (client.contains(point))
        return HTCLIENT;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        const QRect caption = CaptionRect(window, client, m.caption);
        if (caption.contains(point)) {
            const int button = CaptionButtonHitTest(point, caption, style, m.buttonX, m.buttonY);
            return button == HTNOWHERE ? HTCAPTION : button;
        }
    }
    if (!(style & WS_THICKFRAME))
        return HTBORDER;
    // Thin edges are hard to grab: a corner reaches along its edges as far as a caption
    // button is wide.
    const int grip = std::max({m.buttonX, m.frameX, m.frameY, 8});
    const bool left = point.x() < client.left();
    const bool right = point.x() > client.right();
    // The client's top lies below the caption, so the frame height decides here, with at least one
    // row.
    const bool top = point.y() < std::max(m.frameY, 1);
    const bool bottom = point.y() > client.bottom();
    const bool nearLeft = point.x() < grip;
    const bool nearRight = point.x() >= window.width() - grip;
    const bool nearTop = point.y() < grip;
    const bool nearBottom = point.y() >= window.height() - grip;
    // Corners go first, since a corner point also satisfies an edge test below.
    if ((top && nearLeft) || (left && nearTop))
        return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop))
        return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom))
        return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom))
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return HTCAPTION;
}

QRect CaptionButtonImageRect(int button, int captionWidth, int buttonX, int buttonY) {
    const QRect square(0, 0, buttonX, buttonY);
    switch (button) {
        case HTCLOSE:
            // With a 192 pixel caption and 18 pixel buttons the images start at 174, 156 and 140,
            // each 16 wide and 14 high.
            return square.translated(captionWidth - buttonX, 0).adjusted(0, 2, -2, -2);
        case HTMAXBUTTON:
            return square.translated(captionWidth - 2 * buttonX, 0).adjusted(0, 2, -2, -2);
        case HTMINBUTTON:
            return square.translated(captionWidth - 3 * buttonX, 0).adjusted(2, 2, 0, -2);
        default:
            return QRect();
    }
}
