/*
 * A video window that moves between being a child of the player frame and a top-level window for
 * full screen. ApplyGeometry does not resize the window when docked: it asks for a video rectangle
 * through requests_, and SetArea later places the window in the area it is given. current_ is the
 * size mode being applied and saved_ the one last settled; while they differ, resizeEvent leaves
 * the fitting of the picture to the code that changes the mode.
 */
#include "video/embedded_video_wnd.h"

#include <QResizeEvent>

#include "jacket/frame/system_metrics.h"
#include "playback/control_unit/player_events.h"
#include "video/video_frame_wnd.h"
#include "video/video_geometry.h"

CEmbeddedVideoWnd::CEmbeddedVideoWnd(QWidget* frame)
    : CVideoWnd(frame, Qt::Widget, VIEW_EMBEDDED), frame_(frame) {
    SetFrameStyle(0);
    if (frame_)
        SetOwnerWindow(frame_);
}

CEmbeddedVideoWnd::~CEmbeddedVideoWnd() = default;

QSize CEmbeddedVideoWnd::LimitedSize(QSize wanted, bool fullWindow) const {
    const VideoRect native = NativeSize();
    // The frame's borders and caption bound the video area, not this window's own.
    const auto* frame = qobject_cast<const CSkinWnd*>(frame_);
    // Without a CSkinWnd frame the metrics come from this window itself.
    FrameMetrics metrics;
    metrics.frameX = frame ? frame->GetMetric(SM_CXFRAME) : GetMetric(SM_CXFRAME);
    metrics.frameY = frame ? frame->GetMetric(SM_CYFRAME) : GetMetric(SM_CYFRAME);
    metrics.caption = frame ? frame->GetMetric(SM_CYCAPTION) : GetMetric(SM_CYCAPTION);
    const QSize available = video_geometry::EmbeddedAvailableSize(WorkArea(), metrics, fullWindow);
    return video_geometry::LimitToAvailable(wanted, QSize(native.Width(), native.Height()),
                                            CanShrink(), available);
}

void CEmbeddedVideoWnd::ApplyGeometry() {
    if (current_ == VIDEO_SIZE_FULL_SCREEN) {
        // An empty rectangle first, because in full screen the window no longer takes its size
        // from the frame's video area.
        requests_.FrameVideoRect({});
        PlaceFullScreen();
        FitPicture();
        return;
    }
    const VideoPosition& rect = current_ == VIDEO_SIZE_FULL_WINDOW ? fullWindow_ : windowed_;
    // Only 0 x 0 counts as no stored size; the present geometry then stays.
    if (rect.width == 0 && rect.height == 0)
        return;
    const QSize size =
        LimitedSize(QSize(rect.width, rect.height), current_ == VIDEO_SIZE_FULL_WINDOW);
    requests_.FrameVideoRect({0, 0, size.width(), size.height()});
    FitPicture();
}

QSize CEmbeddedVideoWnd::FitStartSize() const {
    // The stored size of the mode is used rather than the window's own, which may still be that of
    // the previous mode; an unset mode has only the client area to start from.
    switch (current_) {
        case VIDEO_SIZE_WINDOWED:
            return {windowed_.width, windowed_.height};
        case VIDEO_SIZE_FULL_WINDOW:
            return {fullWindow_.width, fullWindow_.height};
        case VIDEO_SIZE_FULL_SCREEN:
            return fullScreenRect_.size();
        default:
            return ClientRect().size();
    }
}

QSize CEmbeddedVideoWnd::FitAreaSize() const {
    // Out of the frame the window is its own area.
    if (!IsDocked())
        return ClientRect().size();
    const auto* frame = qobject_cast<const CVideoFrameWnd*>(frame_);
    // The frame's area is passed along as the value to start from, or the client area when the
    // frame is not a CVideoFrameWnd.
    return requests_.VideoAreaSize(frame ? frame->GetVideoAreaSize() : ClientRect().size());
}

void CEmbeddedVideoWnd::Dock() {
    // Does nothing without a frame or when already a child, so callers can dock without checking
    // first.
    if (!frame_ || !isWindow())
        return;
    requests_.FullScreenOff();
    // setParent hides a widget, so visibility is noted before it and restored after; a hidden
    // window stays hidden.
    const bool visible = isVisible();
    setParent(frame_, Qt::Widget);
    if (visible)
        show();
    // The returned child has to be laid out in the frame again.
    if (auto* frame = qobject_cast<CVideoFrameWnd*>(frame_))
        frame->LayOutNow();
}

void CEmbeddedVideoWnd::LeaveForWindowed() {
    Dock();
}

void CEmbeddedVideoWnd::EnterFullWindow() {
    Dock();
    current_ = VIDEO_SIZE_FULL_WINDOW;
    saved_ = VIDEO_SIZE_FULL_WINDOW;
    // The frame is asked to maximise only once the embedded style has been taken; before that just
    // the mode is recorded.
    if (styleState_ == VIEW_EMBEDDED)
        requests_.MaximizeForVideo();
}

void CEmbeddedVideoWnd::EnterFullScreenStyle() {
    if (isWindow())
        return;
    const bool visible = isVisible();
    // With no parent the widget becomes a top-level window that can cover the screen; Dock is the
    // way back.
    setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    if (visible)
        show();
}

void CEmbeddedVideoWnd::TakeStyleForRestore(int32_t state) {
    // A restore to full screen leaves the window where it is, in or out of the frame.
    if (state != VIDEO_SIZE_FULL_SCREEN)
        Dock();
    SetFrameStyle(0);
    styleState_ = VIEW_EMBEDDED;
}

void CEmbeddedVideoWnd::TakeStyleForPlayback(int32_t) {
    SetFrameStyle(0);
    styleState_ = VIEW_EMBEDDED;
}

bool CEmbeddedVideoWnd::CanSaveWindowed() const {
    // In a maximised frame the size is not the windowed one and must not replace it.
    return !(frame_ && frame_->isMaximized());
}

void CEmbeddedVideoWnd::StoreWindowedFromWindow() {
    // The picture's size is the windowed size; nothing to take without a picture.
    const VideoPosition renderer = requests_.RendererPosition();
    if (renderer.width <= 0 || renderer.height <= 0)
        return;
    // Only width and height are taken; the position in windowed_ is left as it was.
    windowed_.width = renderer.width;
    windowed_.height = renderer.height;
}

void CEmbeddedVideoWnd::RaiseWindow() {
    // A docked child cannot come above other applications by itself, so its frame is raised
    // instead.
    if (isWindow())
        raise();
    else if (frame_)
        frame_->raise();
}

bool CEmbeddedVideoWnd::BringPlayerToTopEnabled() const {
    return saved_ == VIDEO_SIZE_FULL_SCREEN;
}

void CEmbeddedVideoWnd::SetArea(QSize area, bool sizing) {
    // A frame layout that arrives during full screen must not pull the window back, as Dock below
    // would do.
    if (current_ == VIDEO_SIZE_FULL_SCREEN)
        return;
    // With the sizing flag the area also becomes the stored size of the current mode, and an unset
    // mode becomes windowed. Without it the window is only placed, and the stored sizes stay.
    if (sizing) {
        if (current_ == VIDEO_SIZE_FULL_WINDOW)
            fullWindow_ = {0, 0, area.width(), area.height()};
        if (current_ == VIDEO_SIZE_UNSET)
            current_ = VIDEO_SIZE_WINDOWED;
        if (current_ == VIDEO_SIZE_WINDOWED) {
            windowed_.width = area.width();
            windowed_.height = area.height();
        }
        FitPicture();
    }
    Dock();
    // The window fills the frame's video area, never more than a video area may be.
    const QSize available = LimitedSize(area, true).expandedTo(QSize(0, 0));
    const QSize size = area.boundedTo(available.isEmpty() ? area : available);
    const auto* frame = qobject_cast<const CSkinWnd*>(frame_);
    const QPoint origin = frame ? frame->ClientRect().topLeft() : QPoint();
    setGeometry(QRect(origin, size));
    FitPicture();
    // Settled only after setGeometry, so a resize event sent during a mode change does not fit the
    // picture; the call above does.
    saved_ = current_;
}

void CEmbeddedVideoWnd::resizeEvent(QResizeEvent* event) {
    CVideoWnd::resizeEvent(event);
    if (saved_ == current_)
        FitPicture();
    // Sizes seen before a style is taken, or empty ones, are not offered for saving.
    if (styleState_ != VIDEO_STYLE_NOT_SHOWN && !event->size().isEmpty())
        SaveWindowedSize();
}
