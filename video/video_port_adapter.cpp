// The one place where the numbered requests and window commands meet their typed
// functions: integers become pointers and pointers integers here and nowhere else.

#include <array>

#include "playback/control_unit/player_events.h"
#include "video/video_frame_wnd.h"
#include "video/video_wnd.h"

// ---- Requests to the control unit

intptr_t CVideoRequests::Send(int32_t request, intptr_t a, intptr_t b) const {
    // With no callback set, the answer is 0 and nothing is written through `a` or `b`, so a caller
    // that expects a result must fill its buffer with a usable default first. The typed functions
    // below pass addresses of their own locals, which are valid only until the callback returns.
    return callback_ ? callback_(context_, request, a, b) : 0;
}

void CVideoRequests::FrameVideoRect(const VideoPosition& position) const {
    // The request carries a bare address through which the receiver could write, so it gets a copy
    // and the caller's const rectangle stays as it was.
    VideoPosition copy = position;
    Send(VIDEO_REQ_VIDEO_RECT, reinterpret_cast<intptr_t>(&copy));
}

VideoPosition CVideoRequests::RendererPosition() const {
    // Comes back default-constructed when nothing fills it in.
    VideoPosition position;
    Send(VIDEO_REQ_GET_WINDOW_POSITION, reinterpret_cast<intptr_t>(&position));
    return position;
}

QSize CVideoRequests::VideoAreaSize(QSize known) const {
    // Seeded with the known size, which is therefore the answer when nobody overwrites it: 640 x
    // 480 without a callback returns 640 x 480.
    std::array<int32_t, 2> size{known.width(), known.height()};
    Send(VIDEO_REQ_VIDEO_AREA, reinterpret_cast<intptr_t>(size.data()));
    return {size[0], size[1]};
}

bool CVideoRequests::CanShrink() const {
    if (!callback_)
        return true;
    // Starts as yes, so a callback that ignores the request gives the same answer as having no
    // callback. The receiver sees only an address, so it must write exactly 32 bits.
    int32_t answer = 1;
    Send(VIDEO_REQ_CAN_SHRINK, reinterpret_cast<intptr_t>(&answer));
    return answer != 0;
}

void CVideoRequests::PlaceRenderer(const VideoPosition& position, int32_t viewMode) const {
    VideoPosition copy = position;
    Send(VIDEO_REQ_SET_WINDOW_POSITION, reinterpret_cast<intptr_t>(&copy), viewMode);
}

void CVideoRequests::ActivateButtonAt(QPoint point, uint32_t keyFlags) const {
    std::array<int32_t, 2> xy{point.x(), point.y()};
    // The flags travel by value in the first argument and the point, as x then y, by address in
    // the second; the requests above put their address first.
    Send(VIDEO_REQ_ACTIVATE_BUTTON, static_cast<intptr_t>(keyFlags),
         reinterpret_cast<intptr_t>(xy.data()));
}

void CVideoRequests::SelectButtonAt(QPoint point, uint32_t keyFlags) const {
    std::array<int32_t, 2> xy{point.x(), point.y()};
    Send(VIDEO_REQ_SELECT_BUTTON, static_cast<intptr_t>(keyFlags),
         reinterpret_cast<intptr_t>(xy.data()));
}

void CVideoRequests::MaximizeForVideo() const {
    Send(VIDEO_REQ_MAXIMIZE);
}
void CVideoRequests::FullScreenOn() const {
    Send(VIDEO_REQ_FULLSCREEN_ON);
}
void CVideoRequests::FullScreenOff() const {
    Send(VIDEO_REQ_FULLSCREEN_OFF);
}
void CVideoRequests::CloseMedium() const {
    Send(VIDEO_REQ_CLOSE);
}
void CVideoRequests::Activated() const {
    Send(VIDEO_REQ_ACTIVATED);
}

VideoRect CVideoRequests::NativeRect() const {
    VideoRect rect;
    Send(VIDEO_REQ_NATIVE_RECT, reinterpret_cast<intptr_t>(&rect));
    return rect;
}

// ---- Window commands from the control unit, the frame and the dialog

intptr_t CVideoWnd::WindowCommand(int32_t command, intptr_t a, intptr_t b) {
    // Results come back only through addresses passed in `a`. The return value is 0 for handled
    // and unknown commands alike, so a caller cannot tell from it whether anything happened.
    switch (command) {
        case WINDOW_CMD_FIT:
            FitPicture();
            break;
        case WINDOW_CMD_SAVE_SIZE:
            SaveWindowedSize();
            break;
        case WINDOW_CMD_RESTORE_STATE:
            RestoreSizeState(static_cast<int32_t>(a));
            break;
        case WINDOW_CMD_ZOOM_50:
            Zoom(50);
            break;
        case WINDOW_CMD_ZOOM_100:
            Zoom(100);
            break;
        case WINDOW_CMD_ZOOM_200:
            Zoom(200);
            break;
        case WINDOW_CMD_ASPECT_4_3:
            ForceAspect(4, 3);
            break;
        case WINDOW_CMD_ASPECT_16_9:
            ForceAspect(16, 9);
            break;
        case WINDOW_CMD_FULL_WINDOW:
            FullWindow();
            break;
        case WINDOW_CMD_FULL_SCREEN:
            FullScreen();
            break;
        case WINDOW_CMD_ALWAYS_ON_TOP:
            SetAlwaysOnTop(a != 0);
            break;
        case WINDOW_CMD_SHOW_FOR_PLAYBACK:
            // The control unit passes its view mode first and the start size second.
            ShowForPlayback(static_cast<int32_t>(b));
            break;
        case WINDOW_CMD_SET_AREA:
            // `a` must be null or the address of a VideoRect; null drops the command. The embedded
            // window uses only the rectangle's width and height.
            if (a)
                SetAreaCommand(*reinterpret_cast<const VideoRect*>(a), b != 0);
            break;
        case WINDOW_CMD_GET_WINDOWED_RECT:
            // The caller owns the VideoPosition that is filled in here; with a null address the
            // command does nothing.
            if (a)
                *reinterpret_cast<VideoPosition*>(a) = WindowedRect();
            break;
        case WINDOW_CMD_FOLLOW_PICTURE_SHAPE:
            FollowPictureShape();
            break;
        case WINDOW_CMD_RAISE:
            RaiseVideo();
            break;
        default:
            break;
    }
    return 0;
}

// ---- Player events the frame answers

bool CVideoFrameWnd::HandlePlayerEvent(uint32_t code, intptr_t param) {
    // The result says whether the code belongs to the frame, not whether anything changed: a null
    // `param` for the wanted area still returns true.
    switch (code) {
        case EV_VIDEO_RECT: {
            // Read as four 32-bit integers, of which the first two are ignored: {10, 20, 640, 480}
            // asks for a 640 x 480 video area. A null `param` passes an empty QSize, which is
            // still a value, so FitToContent does not fall back to the embedded window's windowed
            // size.
            const auto* rect = reinterpret_cast<const int32_t*>(param);
            // (left, top, width, height): all zero leaves the frame around the panel.
            FitToContent(rect ? QSize(rect[2], rect[3]) : QSize());
            return true;
        }
        case EV_REFRESH_FRAME_SIZE:
            RefreshSize();
            return true;
        case EV_VIDEO_AREA_WANTED:
            // The caller provides room for two 32-bit integers, width then height. An 800 x 600
            // client with a panel 120 high yields 800 and 480.
            if (auto* size = reinterpret_cast<int32_t*>(param)) {
                const QSize area = GetVideoAreaSize();
                size[0] = area.width();
                size[1] = area.height();
            }
            return true;
        case EV_MAXIMIZE_FOR_VIDEO:
            MaximizeForVideo();
            return true;
        default:
            return false;
    }
}
