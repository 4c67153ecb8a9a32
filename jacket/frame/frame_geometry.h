#pragma once
// The arithmetic of a window that draws its own frame: the margins of the frame and
// caption around the client area, the caption's place, the caption buttons' squares and
// what lies under a point. Window coordinates throughout; pure functions.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

// Frame style bits of a window.
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Hit codes: what part of a window lies under a point.
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTMINBUTTON = 8;
inline constexpr int HTMAXBUTTON = 9;
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;
inline constexpr int HTBORDER = 18;
inline constexpr int HTCLOSE = 20;

// The sizes a frame is drawn with.
struct FrameMetrics {
    int frameX = 0;   // width of the left and right edges
    int frameY = 0;   // height of the top and bottom edges
    int caption = 0;  // caption height
    int buttonX = 0;  // caption button width
    int buttonY = 0;  // caption button height
};

// The client area's margins inside the window: with WS_BORDER the frame on every side,
// and at the top the caption too when the window has WS_CAPTION.
QMargins NonClientMargins(std::uint32_t style, const FrameMetrics& metrics);

// The caption: as wide as the client area, horizontally centred, right below the top
// frame.
QRect CaptionRect(QSize window, const QRect& client, int captionHeight);

// The square of a caption button (HTCLOSE, HTMAXBUTTON, HTMINBUTTON) at the caption's
// right end, one pixel taller than the button size; empty for other codes.
QRect CaptionButtonSquare(const QRect& caption, int button, int buttonX, int buttonY);

// The caption button under a window point: HTCLOSE, HTMAXBUTTON or HTMINBUTTON, HTCAPTION
// for the square of a button the style lacks, HTNOWHERE elsewhere.
int CaptionButtonHitTest(QPoint point, const QRect& caption, std::uint32_t style, int buttonX,
                         int buttonY);

// What lies under a window point: a caption button, the caption, a frame edge or corner
// (only for a resizable window, WS_THICKFRAME; the fixed frame of another window is
// HTBORDER), the client area, or nothing.
int NonClientHitTest(QPoint point, QSize window, const QRect& client, std::uint32_t style,
                     const FrameMetrics& metrics);

// Where a caption button's image goes inside the caption bitmap (caption-local
// coordinates): close at the right, maximize or restore left of it, minimize left of that.
QRect CaptionButtonImageRect(int button, int captionWidth, int buttonX, int buttonY);
