/*
 * Moves a video window between windowed, full-window and full-screen display and keeps the picture
 * fitted inside it. Control unit calls, menu choices, keys and mouse events end up in the same few
 * commands, which update the size states, let the derived window apply the geometry through
 * virtual steps, and send requests back through requests_. Two states steer this: current_ is the
 * size being entered or shown, and saved_ is the last one completed, so while they differ a change
 * is still under way. The order in which a command sets them around ApplyGeometry therefore
 * matters. The windowed rectangle and the last size state are also kept in the settings.
 */
#include "video/video_wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/frame/system_metrics.h"
#include "playback/control_unit/player_events.h"
#include "video/video_context_menu.h"
#include "video/video_geometry.h"

namespace {

// How long the pointer stays over a full-screen picture without moving.
constexpr int kPointerIdleMs = 2000;

int ReadInt(const settings::SettingInfo& info) {
    return ReadSettingInt(info.name, info.defaultInt);
}

}  // namespace

CVideoWnd::CVideoWnd(QWidget* parent, Qt::WindowFlags flags, int32_t viewMode)
    : CSkinWnd(parent, flags), viewMode_(viewMode) {
    // The renderer's window becomes a child of this one: it needs a native window of its
    // own, kept when the window leaves or rejoins the frame.
    setAttribute(Qt::WA_NativeWindow);
    // Without this, Qt would turn the parent widgets into native windows too as soon as this one
    // becomes native.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    // Moves must arrive with no button held; the hidden pointer's return and DVD button selection
    // both depend on them.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    LoadWindowedRect();
    pointerIdle_.setSingleShot(true);
    pointerIdle_.setInterval(kPointerIdleMs);
    // The state is tested when the timer fires, so a timeout outside full screen leaves the cursor
    // alone. pointerHidden_ records that the blank cursor was set here and has to be taken back.
    connect(&pointerIdle_, &QTimer::timeout, this, [this] {
        if (current_ == VIDEO_SIZE_FULL_SCREEN) {
            setCursor(Qt::BlankCursor);
            pointerHidden_ = true;
        }
    });
}

CVideoWnd::~CVideoWnd() = default;

void CVideoWnd::SetRequestCallback(VideoRequestCallback callback, void* context) {
    requests_.SetCallback(callback, context);
}

// ---- IVideoWindowPort

bool CVideoWnd::IsWindow() const {
    // True once the native window exists, whether or not it is visible.
    return testAttribute(Qt::WA_WState_Created);
}

uintptr_t CVideoWnd::NativeWindowId() {
    // winId() creates the native window if there is none yet, so this call can turn IsWindow()
    // true.
    return static_cast<uintptr_t>(winId());
}

void CVideoWnd::SetNativeRect(const VideoRect& rect) {
    native_ = rect;
}

void CVideoWnd::ShowWindow(bool show) {
    setVisible(show);
}

void CVideoWnd::EnableWindow(bool enable) {
    setEnabled(enable);
}

void CVideoWnd::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

// ---- Shared steps

VideoRect CVideoWnd::NativeSize() const {
    // With a control unit the size is asked for afresh on each call; the rectangle stored by
    // SetNativeRect counts only without one. Either can be empty, so callers that divide by it
    // check first.
    return requests_.HasCallback() ? requests_.NativeRect() : native_;
}

bool CVideoWnd::CanShrink() const {
    return requests_.CanShrink();
}

QRect CVideoWnd::WorkArea() const {
    const QWidget* top = window();
    // The centre of the top-level window picks the screen, so a window straddling two belongs to
    // the one holding its middle. If the centre lies on no screen, Qt's own assignment for the
    // window is used.
    QScreen* screen = QGuiApplication::screenAt(top->geometry().center());
    if (!screen)
        screen = top->screen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect CVideoWnd::ScreenRect() const {
    const QWidget* top = window();
    QScreen* screen = QGuiApplication::screenAt(top->geometry().center());
    if (!screen)
        screen = top->screen();
    return screen ? video_geometry::FullScreenRect(screen->geometry()) : QRect();
}

FrameMetrics CVideoWnd::SizingMetrics() const {
    // The sizes of a resizable frame with a caption, as this window's jacket draws them.
    FrameMetrics metrics;
    metrics.frameX = GetMetric(SM_CXFRAME);
    metrics.frameY = GetMetric(SM_CYFRAME);
    metrics.caption = GetMetric(SM_CYCAPTION);
    return metrics;
}

void CVideoWnd::LoadWindowedRect() {
    // oDefaultVideoRect holds left, top, width and height in its four fields.
    const SettingRect saved = ReadSettingRect(settings::kDefaultVideoRect.name);
    windowed_ = {saved.left, saved.top, saved.right, saved.bottom};
}

// ---- Commands

void CVideoWnd::FitPicture() {
    // Gathers sizes, settings and state into a FitInput, leaves the arithmetic to video_geometry,
    // then has the control unit place the renderer there. Without a picture nothing is sent and
    // lastPicture_ keeps its old value.
    const VideoRect native = NativeSize();
    if (native.IsEmpty())
        return;
    video_geometry::FitInput in;
    in.start = FitStartSize();
    in.client = ClientRect().size();
    in.area = FitAreaSize();
    in.native = QSize(native.Width(), native.Height());
    in.maintainAspect = ReadInt(settings::kMaintainAspectRatio) != 0;
    in.forcingAspect = forcingAspect_;
    in.canShrink = CanShrink();
    in.embedded = viewMode_ == VIEW_EMBEDDED;
    // The smallest width a window may have, less its two sizing borders.
    in.minWindowWidth = 3 * GetMetric(SM_CXSIZE) + 2 * GetMetric(SM_CXFRAME);
    VideoPosition position = video_geometry::FitPicture(in);
    // Client coordinates become the native window's: the jacket frame lies around them.
    position.left += ClientRect().left();
    position.top += ClientRect().top();
    // Remembered as the fallback for PointOverPicture, so it must be in the same coordinates as
    // the request: this window's, with the client offset already added.
    lastPicture_ = position;
    requests_.PlaceRenderer(position, viewMode_);
}

void CVideoWnd::SaveWindowedSize() {
    // The state is remembered for full window and full screen as well; only the unset state is not
    // written.
    if (current_ != VIDEO_SIZE_UNSET)
        WriteSettingInt(settings::kPrevVideoSize.name, current_);
    // The rectangle is stored only when both states are windowed. In the middle of a change, or in
    // a full size, the window's geometry is not the user's windowed one and would overwrite it.
    if (current_ != VIDEO_SIZE_WINDOWED || saved_ != VIDEO_SIZE_WINDOWED || !CanSaveWindowed())
        return;
    StoreWindowedFromWindow();
    WriteSettingRect(settings::kDefaultVideoRect.name,
                     {windowed_.left, windowed_.top, windowed_.width, windowed_.height});
    WriteSettingInt(settings::kPrevVideoSize.name, VIDEO_SIZE_WINDOWED);
}

void CVideoWnd::RestoreSizeState(int32_t state) {
    // Zero means the remembered state. Anything outside 1 to 4, such as a damaged setting, falls
    // back to windowed.
    if (state == 0)
        state = ReadSettingInt(settings::kPrevVideoSize.name, VIDEO_SIZE_WINDOWED);
    if (state < VIDEO_SIZE_WINDOWED || state > VIDEO_SIZE_UNSET)
        state = VIDEO_SIZE_WINDOWED;
    current_ = state;
    TakeStyleForRestore(state);
    LoadWindowedRect();
    if (current_ == VIDEO_SIZE_FULL_SCREEN) {
        FullScreen();
        return;
    }
    if (current_ == VIDEO_SIZE_FULL_WINDOW) {
        FullWindow();
        return;
    }
    EndFullScreenPointer();
    ApplyGeometry();
    // saved_ still holds the old state while the geometry is applied; it is read here before being
    // overwritten, because only a return from full window or full screen needs the picture fitted
    // again.
    const int32_t before = saved_;
    saved_ = VIDEO_SIZE_WINDOWED;
    if (before == VIDEO_SIZE_FULL_SCREEN || before == VIDEO_SIZE_FULL_WINDOW)
        FitPicture();
}

void CVideoWnd::SetWindowedSizeAndApply(QSize size) {
    // Only width and height change; left and top of the windowed rectangle stay as they were.
    windowed_.width = size.width();
    windowed_.height = size.height();
    // Runs before current_ changes, so the derived window can still see which state it is leaving.
    LeaveForWindowed();
    EndFullScreenPointer();
    // While saved_ is unset, a SaveWindowedSize call made during ApplyGeometry cannot store a
    // half-applied rectangle. Once both states are windowed, the call at the end stores the
    // result.
    saved_ = VIDEO_SIZE_UNSET;
    current_ = VIDEO_SIZE_WINDOWED;
    ApplyGeometry();
    saved_ = VIDEO_SIZE_WINDOWED;
    SaveWindowedSize();
}

void CVideoWnd::Zoom(int percent) {
    const VideoRect native = NativeSize();
    SetWindowedSizeAndApply(
        video_geometry::ZoomSize(QSize(native.Width(), native.Height()), percent));
}

void CVideoWnd::ForceAspect(int num, int den) {
    // Raised only for the duration of the resize: a FitPicture that runs within it passes the flag
    // on, and later fits follow the ordinary aspect setting again.
    forcingAspect_ = true;
    const VideoRect native = NativeSize();
    SetWindowedSizeAndApply(
        video_geometry::ForcedAspectSize(QSize(native.Width(), native.Height()), num, den));
    forcingAspect_ = false;
}

void CVideoWnd::FollowPictureShape() {
    const VideoRect native = NativeSize();
    if (native.IsEmpty() || styleState_ == VIDEO_STYLE_NOT_SHOWN)
        return;
    // The first picture seen is only recorded, as there is no earlier shape to compare it with.
    const VideoRect before = shownShape_;
    shownShape_ = native;
    // Shapes are compared by cross-multiplying, which avoids rounding: 720x480 and 1440x960 both
    // give 691200, so the window stays as it is. The 64-bit products cannot overflow as 32-bit
    // ones could.
    if (before.IsEmpty() ||
        int64_t(before.Width()) * native.Height() == int64_t(native.Width()) * before.Height())
        return;
    if (current_ == VIDEO_SIZE_WINDOWED && windowed_.height > 0) {
        // With a windowed height of 480 and a new native size of 1024x576, the width becomes 480 *
        // 1024 / 576 = 853, rounded down.
        SetWindowedSizeAndApply(QSize(
            int(int64_t(windowed_.height) * native.Width() / native.Height()), windowed_.height));
    } else if (current_ == VIDEO_SIZE_FULL_WINDOW || current_ == VIDEO_SIZE_FULL_SCREEN) {
        FitPicture();
    }
}

void CVideoWnd::FullWindow() {
    EndFullScreenPointer();
    EnterFullWindow();
}

void CVideoWnd::FullScreen() {
    // The screen the window is on now, before it leaves its frame.
    const QRect screen = ScreenRect();
    // Both states must say full screen. When RestoreSizeState comes here it has already set
    // current_, and saved_ tells whether full screen was really reached.
    if (current_ == VIDEO_SIZE_FULL_SCREEN && saved_ == VIDEO_SIZE_FULL_SCREEN) {
        // The command again, while in full screen: back to where the window was.
        RestoreSizeState(beforeFullScreen_);
        return;
    }
    // Only windowed and full window are places to return to; from any other state the earlier
    // value stays.
    if (current_ == VIDEO_SIZE_WINDOWED || current_ == VIDEO_SIZE_FULL_WINDOW)
        beforeFullScreen_ = current_;
    requests_.FullScreenOn();
    current_ = VIDEO_SIZE_FULL_SCREEN;
    EnterFullScreenStyle();
    fullScreenRect_ = screen;
    ApplyGeometry();
    RaiseVideo();
    saved_ = VIDEO_SIZE_FULL_SCREEN;
    setFocus(Qt::OtherFocusReason);
    pointerIdle_.start();
}

void CVideoWnd::EndFullScreenPointer() {
    pointerIdle_.stop();
    // The cursor is reset only if the idle timer blanked it, so a cursor set for another reason
    // survives.
    if (pointerHidden_) {
        unsetCursor();
        pointerHidden_ = false;
    }
}

void CVideoWnd::LeaveFullScreenByUser() {
    if (current_ == VIDEO_SIZE_FULL_SCREEN)
        RestoreSizeState(beforeFullScreen_);
}

void CVideoWnd::PlaceFullScreen() {
    setGeometry(fullScreenRect_);
    show();
}

void CVideoWnd::SetAlwaysOnTop(bool onTop) {
    // The owner comes first so that, when both are raised, the video window ends above it. An
    // embedded video window is not top-level and is skipped.
    for (QWidget* window : {owner_, static_cast<QWidget*>(this)}) {
        if (!window || !window->isWindow())
            continue;
        // The flag goes to the native window where there is one, because QWidget::setWindowFlag
        // hides a visible widget.
        if (QWindow* handle = window->windowHandle())
            handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
        else
            window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (onTop && window->isVisible())
            window->raise();
    }
}

void CVideoWnd::ApplyAlwaysOnTopSetting() {
    SetAlwaysOnTop(ReadInt(settings::kVideoAlwaysOnTop) != 0);
}

// startSize 0 resumes the remembered state, 1 shows the picture at 100 percent, 2 leaves full
// screen to the caller, and other values size the window to 100 percent and leave full window to
// the caller.
void CVideoWnd::ShowForPlayback(int32_t startSize) {
    saved_ = ReadSettingInt(settings::kPrevVideoSize.name, saved_);
    styleState_ = VIDEO_STYLE_NOT_SHOWN;
    TakeStyleForPlayback(saved_);
    if (startSize == 1) {
        current_ = VIDEO_SIZE_WINDOWED;
        Zoom(100);
    } else if (startSize == 2) {
        current_ = VIDEO_SIZE_UNSET;  // the caller starts full screen
    } else if (startSize != 0) {
        current_ = VIDEO_SIZE_UNSET;  // the caller starts full window
        Zoom(100);
    } else {
        // A remembered full window or full screen is only noted in current_; no geometry is
        // applied for it here. An unusable remembered state becomes windowed at 100 percent.
        current_ = saved_;
        if (saved_ == VIDEO_SIZE_WINDOWED) {
            LoadWindowedRect();
            ApplyGeometry();
        } else if (saved_ != VIDEO_SIZE_FULL_SCREEN && saved_ != VIDEO_SIZE_FULL_WINDOW) {
            current_ = VIDEO_SIZE_WINDOWED;
            Zoom(100);
        }
    }
    SaveWindowedSize();
    ApplyAlwaysOnTopSetting();
    // Sets the shape FollowPictureShape compares against, so that only a later change of shape
    // resizes the window.
    shownShape_ = NativeSize();
}

void CVideoWnd::RaiseVideo() {
    // A minimised window has to be restored first; raising alone would not bring it back.
    if (isWindow() && isMinimized())
        showNormal();
    RaiseWindow();
    ApplyAlwaysOnTopSetting();
}

void CVideoWnd::BringPlayerToTop() {
    if (!owner_)
        return;
    if (owner_->isMinimized()) {
        owner_->showNormal();
        return;
    }
    // The frame directly below this window.
    owner_->raise();
    if (isWindow())
        raise();
}

// ---- The context menu

void CVideoWnd::ShowContextMenu(QPoint globalPos) {
    const QRect client = ClientRect();
    if (client.isEmpty() || !isVisible())
        return;
    // A menu opened from the keyboard comes in at (-1, -1), outside the client area, and so opens
    // at the client's top left corner.
    if (!client.contains(mapFromGlobal(globalPos)))
        globalPos = mapToGlobal(client.topLeft());
    VideoMenuEnables enables;
    enables.bringPlayerToTop = BringPlayerToTopEnabled();
    enables.zoom50 = CanShrink();
    QMenu* menu = CreateVideoContextMenu(this, enables);
    QAction* chosen = menu->exec(globalPos);
    // The id is taken from the action before the menu is deleted, since an action owned by the
    // menu goes with it. Zero means no command was chosen.
    const int id = VideoMenuCommandId(chosen);
    delete menu;
    if (id != 0)
        OnMenuCommand(id);
}

void CVideoWnd::OnMenuCommand(int id) {
    switch (id) {
        case ID_VIDEO_BRING_PLAYER_TO_TOP:
            BringPlayerToTop();
            break;
        case ID_VIDEO_ZOOM_50:
            Zoom(50);
            break;
        case ID_VIDEO_ZOOM_100:
            Zoom(100);
            break;
        case ID_VIDEO_ZOOM_200:
            Zoom(200);
            break;
        case ID_VIDEO_FULL_WINDOW:
            FullWindow();
            break;
        case ID_VIDEO_FULL_SCREEN:
            FullScreen();
            break;
        case ID_VIDEO_ASPECT_4_3:
            ForceAspect(4, 3);
            break;
        case ID_VIDEO_ASPECT_16_9:
            ForceAspect(16, 9);
            break;
        default:
            // Unknown ids leave here, so MenuCommand is emitted only for commands carried out
            // above, and after they have run.
            return;
    }
    emit MenuCommand(id);
}

// ---- Events

void CVideoWnd::contextMenuEvent(QContextMenuEvent* event) {
    ShowContextMenu(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(-1, -1))
                                                                   : event->globalPos());
    event->accept();
}

void CVideoWnd::closeEvent(QCloseEvent* event) {
    // Closing the video window closes the medium; the window stays.
    requests_.CloseMedium();
    event->ignore();
}

QPoint CVideoWnd::PointOverPicture(QPoint point) const {
    // The renderer's window lies where the picture was placed; the navigator maps points
    // of that window onto the picture. Before any placing, the client area stands for it.
    VideoPosition picture = requests_.RendererPosition();
    if (picture.width <= 0 || picture.height <= 0)
        picture = lastPicture_;
    if (picture.width <= 0 || picture.height <= 0)
        return point - ClientRect().topLeft();
    // With the picture at (40, 60), a click at (100, 100) becomes (60, 40). Points beside the
    // picture give negative or oversized coordinates, which are passed on as they are.
    return point - QPoint(picture.left, picture.top);
}

void CVideoWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && ClientRect().contains(event->position().toPoint()))
        requests_.ActivateButtonAt(PointOverPicture(event->position().toPoint()),
                                   static_cast<uint32_t>(event->modifiers()));
    CSkinWnd::mousePressEvent(event);
}

void CVideoWnd::mouseMoveEvent(QMouseEvent* event) {
    if (current_ == VIDEO_SIZE_FULL_SCREEN) {
        if (pointerHidden_) {
            unsetCursor();
            pointerHidden_ = false;
        }
        // Each move in full screen restarts the idle time, so the pointer vanishes only after a
        // full interval at rest.
        pointerIdle_.start();
    }
    if (ClientRect().contains(event->position().toPoint()))
        requests_.SelectButtonAt(PointOverPicture(event->position().toPoint()),
                                 static_cast<uint32_t>(event->modifiers()));
    CSkinWnd::mouseMoveEvent(event);
}

void CVideoWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    if (current_ == VIDEO_SIZE_FULL_SCREEN && event->button() == Qt::LeftButton) {
        LeaveFullScreenByUser();
        event->accept();
        return;
    }
    CSkinWnd::mouseDoubleClickEvent(event);
}

void CVideoWnd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && current_ == VIDEO_SIZE_FULL_SCREEN) {
        LeaveFullScreenByUser();
        event->accept();
        return;
    }
    // Other keys are the panel's (its accelerators and the DVD menu keys).
    if (notifyWindow_) {
        // The panel gets a copy, delivered before sendEvent returns, so a local object is enough.
        // Its accepted flag is carried back so that Qt offers a key the panel ignored to this
        // window's parent. With a panel set, the base class does not see these keys.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                       event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QCoreApplication::sendEvent(notifyWindow_, &copy);
        event->setAccepted(copy.isAccepted());
        return;
    }
    CSkinWnd::keyPressEvent(event);
}

void CVideoWnd::changeEvent(QEvent* event) {
    CSkinWnd::changeEvent(event);
    // Qt sends this event on losing activation too; the second test lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        requests_.Activated();
}
