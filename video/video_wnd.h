#pragma once
// What the two video windows share: the size states, the windowed, full-window and
// full-screen rectangles, the native rectangle, zoom, forced aspect, fitting the picture,
// saving the windowed size, always on top, the context menu, the full-screen pointer and
// keys, and the numbered command entry the control unit uses. The embedded and the
// separate window differ in how they realise a geometry; those steps are virtual.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <cstdint>

#include "jacket/frame/skin_wnd.h"
#include "playback/control_unit/video_window_port.h"
#include "video/video_requests.h"
#include "video/video_size_state.h"

class CVideoWnd : public CSkinWnd, public IVideoWindowPort {
    Q_OBJECT
public:
    CVideoWnd(QWidget* parent, Qt::WindowFlags flags, int32_t viewMode);
    ~CVideoWnd() override;

    // The control unit's request entry; CBmdControlUnit::VideoWindowRequest with the
    // control unit as context.
    void SetRequestCallback(VideoRequestCallback callback, void* context);
    // The player frame (owner) and the jacket panel (notification window).
    void SetOwnerWindow(QWidget* owner) { owner_ = owner; }
    QWidget* OwnerWindow() const { return owner_; }
    void SetNotifyWindow(QWidget* panel) { notifyWindow_ = panel; }

    // ---- IVideoWindowPort
    intptr_t WindowCommand(int32_t command, intptr_t a, intptr_t b) override;
    bool IsWindow() const override;
    uintptr_t NativeWindowId() override;
    void SetNativeRect(const VideoRect& rect) override;
    void ShowWindow(bool show) override;
    void EnableWindow(bool enable) override;
    void SetCaption(const QString& caption) override;

    // ---- The window commands, typed (WindowCommand decodes the numbers into these)
    void FitPicture();                                        // 2
    void SaveWindowedSize();                                  // 3
    void RestoreSizeState(int32_t state);                     // 4; 0 means nPrevVideoSize
    void Zoom(int percent);                                   // 5, 6, 7: 50, 100 or 200
    void ForceAspect(int num, int den);                       // 8, 9: 4:3 or 16:9
    void FullWindow();                                        // 10
    void FullScreen();                                        // 11
    void SetAlwaysOnTop(bool onTop);                          // 12
    void ShowForPlayback(int32_t startSize);                  // 14; nDefaultVideoSize
    VideoPosition WindowedRect() const { return windowed_; }  // 16
    void RaiseVideo();                                        // 18
    // The picture took another shape while playing (a DVD title of another display
    // aspect than the menu): a windowed picture keeps its height and takes the new
    // width; in full window and full screen it is fitted again.
    void FollowPictureShape();

    // ---- State, for the frame and for tests
    int32_t ViewMode() const { return viewMode_; }
    int32_t StyleState() const { return styleState_; }
    int32_t CurrentState() const { return current_; }
    int32_t SavedState() const { return saved_; }
    void SetCurrentState(int32_t state) { current_ = state; }
    void SetSavedState(int32_t state) { saved_ = state; }
    VideoRect NativeRectStored() const { return native_; }
    VideoPosition FullWindowRect() const { return fullWindow_; }
    QRect FullScreenRect() const { return fullScreenRect_; }
    // The renderer's place last asked for (request 14), in client coordinates.
    VideoPosition LastPicturePosition() const { return lastPicture_; }

signals:
    // A menu command of the context menu that the window does not carry out itself is
    // still carried out here; this tells the panel one was chosen.
    void MenuCommand(int commandId);

protected:
    // ---- What each window does its own way
    // Applies the geometry of the current state (after zoom, aspect and restore).
    virtual void ApplyGeometry() = 0;
    // The fitting's start: the rectangle the picture is fitted into, and the area the
    // embedded window centres in.
    virtual QSize FitStartSize() const = 0;
    virtual QSize FitAreaSize() const = 0;
    // Leaves full screen or the frame (the embedded window docks), for zoom and aspect.
    virtual void LeaveForWindowed() = 0;
    virtual void EnterFullWindow() = 0;
    // Takes the window out of its frame or caption for full screen.
    virtual void EnterFullScreenStyle() = 0;
    virtual void TakeStyleForRestore(int32_t state) = 0;
    virtual void TakeStyleForPlayback(int32_t saved) = 0;
    virtual bool CanSaveWindowed() const = 0;
    virtual void StoreWindowedFromWindow() = 0;
    virtual void RaiseWindow() = 0;
    virtual bool BringPlayerToTopEnabled() const = 0;
    // Command 15, the embedded window's only.
    virtual void SetAreaCommand(const VideoRect&, bool) {}

    // Shared steps
    VideoRect NativeSize() const;
    bool CanShrink() const;
    QRect WorkArea() const;
    QRect ScreenRect() const;
    FrameMetrics SizingMetrics() const;
    void LoadWindowedRect();
    void ShowContextMenu(QPoint globalPos);
    void BringPlayerToTop();
    void PlaceFullScreen();
    void ApplyAlwaysOnTopSetting();
    // Zoom and forced aspect: a new windowed size, out of full screen or the frame.
    void SetWindowedSizeAndApply(QSize size);
    void EndFullScreenPointer();
    // Escape or a double click in full screen: back to the state before it.
    void LeaveFullScreenByUser();
    void OnMenuCommand(int id);
    // A point of this window in the coordinates of the renderer's window over it.
    QPoint PointOverPicture(QPoint point) const;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

    CVideoRequests requests_;
    QWidget* owner_ = nullptr;
    QWidget* notifyWindow_ = nullptr;
    const int32_t viewMode_;
    int32_t styleState_ = VIDEO_STYLE_NOT_SHOWN;
    int32_t current_ = VIDEO_SIZE_UNSET;
    int32_t saved_ = VIDEO_SIZE_UNSET;
    VideoPosition windowed_;
    VideoPosition fullWindow_;
    QRect fullScreenRect_;
    VideoRect native_;
    bool forcingAspect_ = false;
    int32_t beforeFullScreen_ = VIDEO_SIZE_WINDOWED;
    VideoPosition lastPicture_;
    VideoRect shownShape_;  // the native picture the window was last shaped for
    QTimer pointerIdle_;
    bool pointerHidden_ = false;
};
