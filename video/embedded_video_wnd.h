#pragma once
// The video window inside the player frame's video area (view mode 12). Its windowed size
// is realised by fitting the frame around it; in full screen it leaves the frame as a
// borderless top-level window over the whole screen it is on, and docks into the frame
// again afterwards.

#include "video/video_wnd.h"

class CEmbeddedVideoWnd final : public CVideoWnd {
    Q_OBJECT
public:
    explicit CEmbeddedVideoWnd(QWidget* frame = nullptr);
    ~CEmbeddedVideoWnd() override;

    // Command 15: the frame's video area (0, 0, width, height) and its sizing flag.
    void SetArea(QSize area, bool sizing);
    // Back into the frame: request 20, a child of the frame again.
    void Dock();
    bool IsDocked() const { return !isWindow(); }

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
    void SetAreaCommand(const VideoRect& area, bool sizing) override {
        SetArea(QSize(area.Width(), area.Height()), sizing);
    }

    void resizeEvent(QResizeEvent* event) override;

private:
    // The wanted size limited to the available size (work area less the frame's borders).
    QSize LimitedSize(QSize wanted, bool fullWindow) const;
    QWidget* frame_ = nullptr;
};
