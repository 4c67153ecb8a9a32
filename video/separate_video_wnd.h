#pragma once
// The video window of its own (view mode 13): a top-level window with caption, system
// menu, sizing border and minimise and maximise boxes. Its windowed rectangle is its
// client area on the screen; in full screen it drops its caption and frame and covers the
// screen it is on.

#include "video/video_wnd.h"

class CSeparateVideoWnd final : public CVideoWnd {
    Q_OBJECT
public:
    explicit CSeparateVideoWnd(QWidget* parent = nullptr);
    ~CSeparateVideoWnd() override;

protected:
    void ApplyGeometry() override;
    QSize FitStartSize() const override;
    QSize FitAreaSize() const override;
    void LeaveForWindowed() override;
    void EnterFullWindow() override;
    void EnterFullScreenStyle() override;
    void TakeStyleForRestore(int32_t state) override;
    void TakeStyleForPlayback(int32_t saved) override;
    bool CanSaveWindowed() const override;
    void StoreWindowedFromWindow() override;
    void RaiseWindow() override;
    bool BringPlayerToTopEnabled() const override;
    void OnSysCommand(int command) override;

    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Leaves full screen: request 20 and the caption styles back; `dropMaximized` also
    // takes the windowed state out of a maximised window.
    void LeaveFullScreen(bool dropMaximized);
    // Maximised by the window itself: the work area, whether or not a window manager
    // takes the request.
    void SetMaximizedState(bool maximized);
    bool maximized_ = false;
    QRect restored_;
};
