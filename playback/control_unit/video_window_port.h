#pragma once
// What the control unit needs of each of the two video windows. The windows live in
// the main window's code (Qt Widgets); the control unit reaches them only through
// this interface: their numeric window command entry, the native window the
// renderer is placed in, and the few window operations the binding needs.

#include <QString>
#include <cstdint>

struct VideoRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    friend bool operator==(const VideoRect&, const VideoRect&) = default;
};

// A window position: (left, top, width, height) in the parent's client coordinates.
struct VideoPosition {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const VideoPosition&, const VideoPosition&) = default;
};

// Video window requests (OnVideoWindowRequest).
inline constexpr int32_t VIDEO_REQ_VIDEO_RECT = 8;
inline constexpr int32_t VIDEO_REQ_GET_WINDOW_POSITION = 11;
inline constexpr int32_t VIDEO_REQ_VIDEO_AREA = 12;
inline constexpr int32_t VIDEO_REQ_CAN_SHRINK = 13;
inline constexpr int32_t VIDEO_REQ_SET_WINDOW_POSITION = 14;
inline constexpr int32_t VIDEO_REQ_ACTIVATE_BUTTON = 15;
inline constexpr int32_t VIDEO_REQ_SELECT_BUTTON = 16;
inline constexpr int32_t VIDEO_REQ_ALWAYS_ON_TOP = 17;
inline constexpr int32_t VIDEO_REQ_MAXIMIZE = 18;
inline constexpr int32_t VIDEO_REQ_FULLSCREEN_ON = 19;
inline constexpr int32_t VIDEO_REQ_FULLSCREEN_OFF = 20;
inline constexpr int32_t VIDEO_REQ_CLOSE = 22;
inline constexpr int32_t VIDEO_REQ_ACTIVATED = 23;
inline constexpr int32_t VIDEO_REQ_SCAN_RATE_CHANGED = 24;
inline constexpr int32_t VIDEO_REQ_CLOSED_CAPTIONS = 25;
inline constexpr int32_t VIDEO_REQ_NATIVE_RECT = 26;
inline constexpr int32_t VIDEO_REQ_ASPECT_MODE = 27;
// a: deinterlace interlaced pictures (1) or show them as they come (0).
inline constexpr int32_t VIDEO_REQ_DEINTERLACE = 28;

// Window command numbers of the video windows.
inline constexpr int32_t WINDOW_CMD_FIT = 2;
inline constexpr int32_t WINDOW_CMD_SAVE_SIZE = 3;
inline constexpr int32_t WINDOW_CMD_RESTORE_STATE = 4;
inline constexpr int32_t WINDOW_CMD_ZOOM_50 = 5;
inline constexpr int32_t WINDOW_CMD_ZOOM_100 = 6;
inline constexpr int32_t WINDOW_CMD_ZOOM_200 = 7;
inline constexpr int32_t WINDOW_CMD_ASPECT_4_3 = 8;
inline constexpr int32_t WINDOW_CMD_ASPECT_16_9 = 9;
inline constexpr int32_t WINDOW_CMD_FULL_WINDOW = 10;
inline constexpr int32_t WINDOW_CMD_FULL_SCREEN = 11;
inline constexpr int32_t WINDOW_CMD_ALWAYS_ON_TOP = 12;
inline constexpr int32_t WINDOW_CMD_SHOW_FOR_PLAYBACK = 14;
inline constexpr int32_t WINDOW_CMD_SET_AREA = 15;
inline constexpr int32_t WINDOW_CMD_GET_WINDOWED_RECT = 16;
inline constexpr int32_t WINDOW_CMD_RAISE = 18;
// The picture's shape changed while playing: the window follows it.
inline constexpr int32_t WINDOW_CMD_FOLLOW_PICTURE_SHAPE = 19;

class IVideoWindowPort {
public:
    virtual ~IVideoWindowPort() = default;
    // The numeric command entry (the window commands above). Pointer arguments travel
    // as integers; the result is the command's answer, 0 when it has none.
    virtual intptr_t WindowCommand(int32_t command, intptr_t a, intptr_t b) = 0;
    // True while the window exists as a native window.
    virtual bool IsWindow() const = 0;
    // The native window (an X11 window id) the renderer's window becomes a child of.
    virtual uintptr_t NativeWindowId() = 0;
    // The window's set-video-size operation: the picture's native rectangle.
    virtual void SetNativeRect(const VideoRect& rect) = 0;
    virtual void ShowWindow(bool show) = 0;
    virtual void EnableWindow(bool enable) = 0;
    virtual void SetCaption(const QString& caption) = 0;
};
