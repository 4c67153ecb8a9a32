#pragma once
// The renderer's window: a native child window that the video is drawn into. It is
// placed inside an owner window (put_Owner) at a position in the owner's client
// coordinates; mouse and keyboard input over it reaches the message drain window (the
// owner, as the player sets it). Without an owner the window is a hidden top-level
// window. A graph offers this only while a video renderer in it is connected.

#include "playback/graph/graph_types.h"
#include "playback/graph/result_codes.h"

#include <cstdint>

class CVideoWindow {
public:
    virtual ~CVideoWindow() = default;
    virtual HRESULT put_Owner(NativeWindow owner) = 0;  // 0 detaches
    virtual HRESULT get_Owner(NativeWindow* owner) = 0;
    virtual HRESULT put_MessageDrain(NativeWindow drain) = 0;
    virtual HRESULT get_MessageDrain(NativeWindow* drain) = 0;
    virtual HRESULT put_WindowStyle(int32_t style) = 0;
    virtual HRESULT get_WindowStyle(int32_t* style) = 0;
    virtual HRESULT put_Visible(bool visible) = 0;
    virtual HRESULT get_Visible(bool* visible) = 0;
    // With auto show on, the window appears when the graph pauses or runs.
    virtual HRESULT put_AutoShow(bool auto_show) = 0;
    virtual HRESULT get_AutoShow(bool* auto_show) = 0;
    // SW_HIDE hides, SW_SHOW (and the other show states) show.
    virtual HRESULT put_WindowState(int32_t state) = 0;
    virtual HRESULT get_WindowState(int32_t* state) = 0;
    virtual HRESULT put_Left(int32_t left) = 0;
    virtual HRESULT put_Top(int32_t top) = 0;
    virtual HRESULT put_Width(int32_t width) = 0;
    virtual HRESULT put_Height(int32_t height) = 0;
    virtual HRESULT SetWindowPosition(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
    virtual HRESULT GetWindowPosition(int32_t* left, int32_t* top, int32_t* width,
                                      int32_t* height) = 0;
    // True-colour displays have no palette: accepted and ignored.
    virtual HRESULT put_BackgroundPalette(bool background) = 0;
    // The native id of the renderer's own window (0 before it exists).
    virtual NativeWindow RendererWindow() = 0;
};
