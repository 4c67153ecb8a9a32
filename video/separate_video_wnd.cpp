/*
 * A top-level video window that keeps its windowed place as a client rectangle in screen
 * coordinates and converts it to a window rectangle whenever it is applied. Mode changes arrive
 * through the overridden hooks or as system commands; both set current_ and saved_, change style
 * or maximised state, and then fit the picture. maximized_ is the window's own record, and it
 * decides whether a resize updates fullWindow_ and whether the windowed rectangle may be saved.
 */
#include "video/separate_video_wnd.h"

#include <QMoveEvent>
#include <QResizeEvent>

#include "jacket/frame/caption_messages.h"
#include "playback/control_unit/player_events.h"
#include "video/video_geometry.h"

CSeparateVideoWnd::CSeparateVideoWnd(QWidget* parent)
    : CVideoWnd(parent, Qt::Window, VIEW_SEPARATE) {
    SetFrameStyle(WS_OVERLAPPEDWINDOW);
}

CSeparateVideoWnd::~CSeparateVideoWnd() = default;

void CSeparateVideoWnd::SetMaximizedState(bool maximized) {
    if (maximized == maximized_)
        return;
    if (maximized) {
        // The geometry is taken before anything changes; SC_RESTORE falls back on it when no
        // windowed size is stored. The flag is set before the resize so that resizeEvent already
        // records the new client area in fullWindow_.
        restored_ = geometry();
        maximized_ = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        setGeometry(WorkArea());
    } else {
        // No geometry is set on this path; callers that need a certain rectangle apply it
        // afterwards.
        maximized_ = false;
        setWindowState(windowState() & ~Qt::WindowMaximized);
    }
}

void CSeparateVideoWnd::ApplyGeometry() {
    // A minimised window keeps its geometry, and the picture is not fitted.
    if (isMinimized())
        return;
    if (current_ == VIDEO_SIZE_FULL_SCREEN) {
        PlaceFullScreen();
    } else {
        const VideoPosition& rect = current_ == VIDEO_SIZE_FULL_WINDOW ? fullWindow_ : windowed_;
        if (rect.width == 0 && rect.height == 0)
            return;
        // Window coordinates from the client rectangle: the jacket frame around it.
        FrameMetrics metrics = SizingMetrics();
        const QRect window = video_geometry::SeparateWindowRect(rect, metrics, WorkArea());
        setGeometry(window);
    }
    FitPicture();
}

QSize CSeparateVideoWnd::FitStartSize() const {
    return ClientRect().size();
}

QSize CSeparateVideoWnd::FitAreaSize() const {
    return ClientRect().size();
}

void CSeparateVideoWnd::LeaveFullScreen(bool dropMaximized) {
    // The style is checked as well as the mode, because a window can be without its caption while
    // saved_ is not full screen. Then the style comes back, but no request to end full screen is
    // sent.
    if (saved_ == VIDEO_SIZE_FULL_SCREEN || FrameStyle() != WS_OVERLAPPEDWINDOW) {
        if (saved_ == VIDEO_SIZE_FULL_SCREEN)
            requests_.FullScreenOff();
        SetFrameStyle(WS_OVERLAPPEDWINDOW);
    }
    if (dropMaximized && maximized_)
        SetMaximizedState(false);
}

void CSeparateVideoWnd::LeaveForWindowed() {
    LeaveFullScreen(true);
}

void CSeparateVideoWnd::EnterFullWindow() {
    // The maximised state is kept, since full window needs it again at once.
    LeaveFullScreen(false);
    current_ = VIDEO_SIZE_FULL_WINDOW;
    saved_ = VIDEO_SIZE_FULL_WINDOW;
    // SetMaximizedState(true) returns early when already maximised, so a window coming from full
    // screen has to be put back on the work area here.
    if (maximized_)
        setGeometry(WorkArea());
    else
        SetMaximizedState(true);
    // Read after the resize, so it holds the new client size.
    fullWindow_ = {0, 0, ClientRect().width(), ClientRect().height()};
    FitPicture();
}

void CSeparateVideoWnd::EnterFullScreenStyle() {
    SetFrameStyle(0);
}

void CSeparateVideoWnd::TakeStyleForRestore(int32_t state) {
    styleState_ = VIEW_SEPARATE;
    if (state != VIDEO_SIZE_FULL_SCREEN)
        LeaveFullScreen(true);
}

void CSeparateVideoWnd::TakeStyleForPlayback(int32_t saved) {
    // When full screen was saved, both the style and styleState_ are left untouched.
    if (saved != VIDEO_SIZE_FULL_SCREEN) {
        SetFrameStyle(WS_OVERLAPPEDWINDOW);
        styleState_ = VIEW_SEPARATE;
    }
}

bool CSeparateVideoWnd::CanSaveWindowed() const {
    // Minimised and maximised geometry would overwrite the rectangle to restore to.
    return !isMinimized() && !maximized_;
}

void CSeparateVideoWnd::StoreWindowedFromWindow() {
    const QRect client = ClientRect();
    // With the window's origin at (100, 100) on the screen and the client area starting at (4, 23)
    // inside it, the stored position is (104, 123).
    const QPoint screen = mapToGlobal(client.topLeft());
    windowed_ = {screen.x(), screen.y(), client.width(), client.height()};
}

void CSeparateVideoWnd::RaiseWindow() {
    raise();
}

bool CSeparateVideoWnd::BringPlayerToTopEnabled() const {
    return true;
}

void CSeparateVideoWnd::OnSysCommand(int command) {
    if (command == SC_MAXIMIZE) {
        // The mode is set before maximising, so the resize event finds current_ and saved_ equal
        // and may fit the picture.
        current_ = VIDEO_SIZE_FULL_WINDOW;
        saved_ = VIDEO_SIZE_FULL_WINDOW;
        SetMaximizedState(true);
        fullWindow_ = {0, 0, ClientRect().width(), ClientRect().height()};
        FitPicture();
        return;
    }
    // Restoring from minimised is left to the base class and does not change the size mode.
    if (command == SC_RESTORE && !isMinimized()) {
        SetMaximizedState(false);
        current_ = VIDEO_SIZE_WINDOWED;
        saved_ = VIDEO_SIZE_WINDOWED;
        // The stored client rectangle has priority; restored_ is already a window rectangle and
        // needs no conversion. If neither is usable the geometry stays.
        if (windowed_.width > 0 && windowed_.height > 0)
            setGeometry(video_geometry::SeparateWindowRect(windowed_, SizingMetrics(), WorkArea()));
        else if (!restored_.isEmpty())
            setGeometry(restored_);
        FitPicture();
        return;
    }
    CVideoWnd::OnSysCommand(command);
}

void CSeparateVideoWnd::resizeEvent(QResizeEvent* event) {
    // Updated before the base class and the fitting below run.
    if (maximized_)
        fullWindow_ = {0, 0, ClientRect().width(), ClientRect().height()};
    CVideoWnd::resizeEvent(event);
    if (styleState_ != VIDEO_STYLE_NOT_SHOWN && !event->size().isEmpty())
        SaveWindowedSize();
    if (saved_ == current_)
        FitPicture();
}

void CSeparateVideoWnd::moveEvent(QMoveEvent* event) {
    CVideoWnd::moveEvent(event);
    // The position is part of the windowed rectangle here, so moves are saved as well as resizes.
    if (styleState_ != VIDEO_STYLE_NOT_SHOWN)
        SaveWindowedSize();
}
