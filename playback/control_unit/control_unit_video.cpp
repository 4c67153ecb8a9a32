// Video output binding: which video window holds the renderer, showing, hiding and
// placing the video, and the entry point of the video windows' requests.

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/video_deinterlace.h"

// Ties the graph's renderer to one of two video windows, the separate one or the main one, chosen
// by viewMode. Binding sets the renderer's owner and message drain, reapplies the picture settings
// and then tells the window to show itself. The windows talk back through one static-style entry
// point, whose request codes are turned into events, position changes or calls to the other parts
// of the control unit. Either window pointer may be null, as may the graph, so the code checks
// them before use.
IVideoWindowPort* CBmdControlUnit::WindowOfViewMode() const {
    return viewMode == VIEW_SEPARATE ? separateVideoWindow : mainVideoWindow;
}

void CBmdControlUnit::EnableWindowOfViewMode(bool enable) {
    if (IVideoWindowPort* window = WindowOfViewMode())
        window->EnableWindow(enable);
}

// viewMode must be set first, because both GetVideoRect and WindowOfViewMode read it. The new mode
// is kept even when there is no renderer to bind.
void CBmdControlUnit::SetViewMode(int32_t mode, int32_t value) {
    viewMode = mode;
    VideoRect rect;
    GetVideoRect(&rect);
    CVideoWindow* renderer = graph_ ? graph_->VideoWindow() : nullptr;
    if (!renderer)
        return;
    // Both windows learn the picture size, not just the one about to be used.
    for (IVideoWindowPort* window : {separateVideoWindow, mainVideoWindow})
        if (window)
            window->SetNativeRect(rect);
    IVideoWindowPort* target = WindowOfViewMode();
    const NativeWindow owner = target ? target->NativeWindowId() : 0;
    // The owner is set before the child style and before the renderer is made visible, so it does
    // not appear as a loose window of its own. The message drain passes the renderer's mouse and
    // keyboard messages to that same window.
    renderer->put_Owner(owner);
    renderer->put_MessageDrain(owner);
    renderer->put_WindowStyle(WS_CHILD);
    renderer->put_Visible(true);
    SetAspectRatioMode(ReadSettingInt(settings::kMaintainAspectRatio.name,
                                      settings::kMaintainAspectRatio.defaultInt) != 0);
    SetGraphDeinterlace(*graph_, ReadSettingInt(settings::kDeinterlace.name,
                                                settings::kDeinterlace.defaultInt) != 0);
    // Sent last, when the renderer already belongs to this window and has its picture settings.
    if (target)
        target->WindowCommand(WINDOW_CMD_SHOW_FOR_PLAYBACK, mode, value);
}

// Moves the renderer between the windows without changing viewMode. It stays hidden while its
// owner changes and is shown again only after the arriving window is.
void CBmdControlUnit::SwitchVideoWindow(bool toMainWindow) {
    CVideoWindow* renderer = graph_ ? graph_->VideoWindow() : nullptr;
    if (!renderer)
        return;
    IVideoWindowPort* leaving = toMainWindow ? separateVideoWindow : mainVideoWindow;
    IVideoWindowPort* arriving = toMainWindow ? mainVideoWindow : separateVideoWindow;
    VideoPosition saved;
    if (leaving) {
        // The size has to be saved before the window is hidden, since the restore at the end reads
        // it.
        leaving->WindowCommand(WINDOW_CMD_SAVE_SIZE, 0, 0);
        // The window writes its rectangle through this pointer into the local variable, which is
        // then handed to the arriving window.
        leaving->WindowCommand(WINDOW_CMD_GET_WINDOWED_RECT, reinterpret_cast<intptr_t>(&saved), 0);
        leaving->ShowWindow(false);
    }
    renderer->put_WindowState(SW_HIDE);
    const NativeWindow owner = arriving ? arriving->NativeWindowId() : 0;
    renderer->put_Owner(owner);
    renderer->put_MessageDrain(owner);
    if (arriving)
        arriving->ShowWindow(true);
    renderer->put_WindowState(SW_SHOW);
    // State 0: the saved state of the window left, which its save just stored.
    if (arriving)
        arriving->WindowCommand(WINDOW_CMD_RESTORE_STATE, 0, reinterpret_cast<intptr_t>(&saved));
    renderer->put_Visible(true);
}

// Returns 0 when the mode has no window, which a caller cannot tell from a window that answers 0.
intptr_t CBmdControlUnit::SendWindowCommand(int32_t command, intptr_t a, intptr_t b) {
    IVideoWindowPort* window = WindowOfViewMode();
    return window ? window->WindowCommand(command, a, b) : 0;
}

void CBmdControlUnit::SendViewCommand(int32_t command) {
    // A range test, so it depends on the order of the command constants: one added between these
    // two is let through as a view command.
    if (command < WINDOW_CMD_ZOOM_50 || command > WINDOW_CMD_FULL_SCREEN)
        return;
    if (graph_ && viewMode != VIEW_NO_VIDEO)
        SendWindowCommand(command, 0, 0);
}

// The separate mode touches only its own window and the embedded mode only the main one; in any
// other mode both are shown or hidden.
void CBmdControlUnit::ShowVideo(bool show) {
    if (viewMode == VIEW_SEPARATE) {
        if (separateVideoWindow)
            separateVideoWindow->ShowWindow(show);
        return;
    }
    if (viewMode != VIEW_EMBEDDED && separateVideoWindow)
        separateVideoWindow->ShowWindow(show);
    if (mainVideoWindow)
        mainVideoWindow->ShowWindow(show);
}

void CBmdControlUnit::GetVideoRect(VideoRect* rect) {
    if (!rect)
        return;
    if (viewMode == VIEW_NO_VIDEO || !graph_) {
        *rect = {};
        return;
    }
    if (CBasicVideo* video = graph_->BasicVideo()) {
        int32_t width = 0, height = 0;
        if (SUCCEEDED(video->GetVideoSize(&width, &height)))
            *rect = {0, 0, width, height};
    }
    // A wide DVD picture keeps its height and gets a new width: 480 lines give 480 * 16 / 9 = 853,
    // and 576 give 1024. Multiplying before dividing keeps the integer result close.
    if (IsDvdOpen() && IsShownDvdPictureWide())
        rect->right = rect->left + rect->Height() * 16 / 9;
}

bool CBmdControlUnit::IsShownDvdPictureWide() {
    // The picture on screen decides: the navigator reads ahead of it, so at the end of a
    // short 16:9 title its attributes already describe the 4:3 menu that follows.
    int32_t x = 0, y = 0;
    CBasicVideo* video = graph_ ? graph_->BasicVideo() : nullptr;
    // The dividing line is 14:9. A 16:9 picture gives 144 > 126 and is wide; a 4:3 picture gives
    // 36 > 42, which is false. The 64-bit products cannot overflow, and a zero or negative ratio
    // falls through to the attributes.
    if (video && SUCCEEDED(video->GetPictureAspectRatio(&x, &y)) && x > 0 && y > 0)
        return int64_t(x) * 9 > int64_t(y) * 14;  // nearer 16:9 than 4:3
    // Before the first picture: the title's video attributes (bits 3-2 = 3 for 16:9).
    uint8_t attributes = 0;
    // Both bits must be set: 0x4C passes the mask and 0x44 does not. Only S_OK is accepted, not
    // other success codes.
    return DvdGetVideoAttributesLowByte(&attributes) == S_OK && (attributes & 0x0C) == 0x0C;
}

void CBmdControlUnit::FollowPictureShape() {
    if (IVideoWindowPort* window = WindowOfViewMode())
        window->WindowCommand(WINDOW_CMD_FOLLOW_PICTURE_SHAPE, 0, 0);
}

// The result is all zeros when there is no renderer.
void CBmdControlUnit::GetVideoWindowPosition(VideoPosition* position) {
    if (!position)
        return;
    *position = {};
    if (CVideoWindow* renderer = graph_ ? graph_->VideoWindow() : nullptr)
        renderer->GetWindowPosition(&position->left, &position->top, &position->width,
                                    &position->height);
}

void CBmdControlUnit::SetVideoWindowPosition(const VideoPosition& position) {
    CVideoWindow* renderer = graph_ ? graph_->VideoWindow() : nullptr;
    if (!renderer)
        return;
    renderer->put_Left(position.left);
    renderer->put_Top(position.top);
    renderer->put_Width(position.width);
    renderer->put_Height(position.height);
}

void CBmdControlUnit::SetBackgroundPalette(bool on) {
    if (CVideoWindow* renderer = graph_ ? graph_->VideoWindow() : nullptr)
        renderer->put_BackgroundPalette(on);
}

// Only the DVD path can return true.
bool CBmdControlUnit::SetAspectRatioMode(bool letterbox) {
    if (IsDvdOpen())
        return DvdSetMixerAspectRatio(letterbox);
    // Only an overlay mixer has an aspect-ratio mode; graphs here have none (the
    // renderer scales the picture itself).
    if (!graph_)
        return false;
    return false;
}

bool CBmdControlUnit::CanShrinkVideo() {
    if (ReadSettingInt(settings::kAlwaysAllowSub1xVideo.name,
                       settings::kAlwaysAllowSub1xVideo.defaultInt) != 0)
        return true;
    // 0 and 1 are remembered answers, any other value means not yet decided. The setting above is
    // read on each call and never stored here, so changing it takes effect at once.
    if (shrinkCapability_ == 0 || shrinkCapability_ == 1)
        return shrinkCapability_ == 1;
    // The renderer scales in software or on the GPU, to any size.
    shrinkCapability_ = 1;
    return true;
}

// The context must be a CBmdControlUnit pointer passed as void*, since the cast back cannot check
// it; null yields 0.
intptr_t CBmdControlUnit::VideoWindowRequest(void* context, int32_t request, intptr_t a,
                                             intptr_t b) {
    return context ? static_cast<CBmdControlUnit*>(context)->OnVideoWindowRequest(request, a, b)
                   : 0;
}

// The return value is 0 for each request; answers are written through the pointer in a.
intptr_t CBmdControlUnit::OnVideoWindowRequest(int32_t request, intptr_t a, intptr_t b) {
    switch (request) {
        case VIDEO_REQ_VIDEO_RECT: {
            // Static because the event carries only its address, which stays valid after this call
            // returns.
            static const int32_t kEmpty[4] = {0, 0, 0, 0};
            Raise(EV_VIDEO_RECT, a ? a : reinterpret_cast<intptr_t>(kEmpty));
            Raise(EV_REFRESH_FRAME_SIZE, 0);
            break;
        }
        case VIDEO_REQ_GET_WINDOW_POSITION:
            GetVideoWindowPosition(reinterpret_cast<VideoPosition*>(a));
            break;
        case VIDEO_REQ_VIDEO_AREA:
            Raise(EV_VIDEO_AREA_WANTED, a);
            break;
        case VIDEO_REQ_CAN_SHRINK:
            if (a)
                *reinterpret_cast<int32_t*>(a) = CanShrinkVideo() ? 1 : 0;
            break;
        case VIDEO_REQ_SET_WINDOW_POSITION:
            // The sender passes its view mode in b, so a window that is not the current one cannot
            // move the renderer.
            if (a && b == viewMode)
                SetVideoWindowPosition(*reinterpret_cast<const VideoPosition*>(a));
            break;
        case VIDEO_REQ_ACTIVATE_BUTTON:
        case VIDEO_REQ_SELECT_BUTTON:
            // A point over the renderer's window (the key flags in `a` are not used).
            if (b) {
                // b points to two 32-bit integers, x and then y.
                const int32_t* xy = reinterpret_cast<const int32_t*>(b);
                if (request == VIDEO_REQ_ACTIVATE_BUTTON)
                    ActivateButtonAt(xy[0], xy[1]);
                else
                    SelectButtonAt(xy[0], xy[1]);
            }
            break;
        case VIDEO_REQ_ALWAYS_ON_TOP:
            // Sent to both windows, whichever of them holds the video now.
            if (separateVideoWindow)
                separateVideoWindow->WindowCommand(WINDOW_CMD_ALWAYS_ON_TOP, a, b);
            if (mainVideoWindow)
                mainVideoWindow->WindowCommand(WINDOW_CMD_ALWAYS_ON_TOP, a, b);
            break;
        case VIDEO_REQ_MAXIMIZE:
            Raise(EV_MAXIMIZE_FOR_VIDEO, 0);
            break;
        case VIDEO_REQ_FULLSCREEN_ON:
            Raise(EV_FULLSCREEN_ON, 0);
            fullScreen_ = true;
            break;
        case VIDEO_REQ_FULLSCREEN_OFF:
            Raise(EV_FULLSCREEN_OFF, 0);
            fullScreen_ = false;
            break;
        case VIDEO_REQ_CLOSE:
            Close(true);
            break;
        case VIDEO_REQ_SCAN_RATE_CHANGED:
            ApplyScanRateChange();
            break;
        case VIDEO_REQ_CLOSED_CAPTIONS:
            // The settings page changed nCCEnable.
            ApplyClosedCaptionSetting();
            break;
        case VIDEO_REQ_NATIVE_RECT:
            // a may be null here, as GetVideoRect checks it.
            GetVideoRect(reinterpret_cast<VideoRect*>(a));
            break;
        case VIDEO_REQ_ASPECT_MODE:
            SetAspectRatioMode(a != 0);
            break;
        case VIDEO_REQ_DEINTERLACE:
            if (graph_)
                SetGraphDeinterlace(*graph_, a != 0);
            break;
        default:
            break;
    }
    return 0;
}
