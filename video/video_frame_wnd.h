#pragma once
// The player's top-level window. The jacket panel (the main dialog) is its child, centred
// along the bottom edge; the area above it is the video area, which the embedded video
// window fills in view mode 12. In view mode 13 the video is in the separate window and
// the frame wraps the panel alone. The frame keeps the layout while it is sized,
// maximised or restored, enforces its size limits, passes drops and the keyboard menu to
// the panel, and follows discs arriving in and leaving the optical drives.

#include <QPointer>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>

#include "jacket/frame/skin_wnd.h"
#include "video/embedded_video_wnd.h"

class CBmdControlUnit;
class QDropEvent;
class CDiscWatcher;
class IOpticalDrives;

class CVideoFrameWnd final : public CSkinWnd {
    Q_OBJECT
public:
    explicit CVideoFrameWnd(QWidget* parent = nullptr);
    ~CVideoFrameWnd() override;

    // The jacket panel: becomes this window's child along the bottom edge. Set before the
    // frame is used; geometry operations do nothing without it.
    void SetPanel(QWidget* panel);
    QWidget* Panel() const { return panel_; }
    // The control unit, once it exists: the embedded window's requests go to it.
    void SetControlUnit(CBmdControlUnit* controlUnit);
    CBmdControlUnit* ControlUnit() const { return controlUnit_; }
    CEmbeddedVideoWnd& EmbeddedVideo() { return *embedded_; }
    // Maximised by MaximizeForVideo or the maximise command.
    bool IsMaximizedForVideo() const { return IsFrameMaximized(); }
    const CEmbeddedVideoWnd& EmbeddedVideo() const { return *embedded_; }

    // 12: resizable with a maximise box. 13: fixed, wrapping the panel alone.
    void SetFrameMode(int32_t viewMode);
    int32_t FrameMode() const { return viewMode_; }
    // Sizes the frame so that its client area holds a video area of `videoSize` above the
    // panel; without a size, the embedded window's windowed size in mode 12 (empty when it
    // is hidden or saved in full screen), an empty one in mode 13.
    void FitToContent(std::optional<QSize> videoSize = std::nullopt);
    // The client width and the client height less the panel's height.
    QSize GetVideoAreaSize() const;
    // After the panel changed size: centres it at the bottom again, or refits the frame.
    // Returns 1 when it refitted the frame.
    int PlacePanel();
    // RefreshSize, then maximise.
    void MaximizeForVideo();
    // The restored placement gives the video area `videoSize`; visibility is kept.
    void ResizeForVideo(QSize videoSize);
    // In mode 12, neither minimised nor maximised: sets the size again, so the layout runs.
    void RefreshSize();
    // The jacket's frame pieces, metrics and caption font for the embedded video window,
    // then for this window.
    void ApplyJacketToFrame(const CJacketInfo* jacket);

    // Lays out the panel and the video area now (the embedded window calls it when it
    // docks).
    void LayOutNow();

    // The player events that concern the frame, for the panel's event handler:
    // EV_VIDEO_RECT (FitToContent with the rectangle's size), EV_REFRESH_FRAME_SIZE
    // (RefreshSize), EV_VIDEO_AREA_WANTED (fills the size with GetVideoAreaSize) and
    // EV_MAXIMIZE_FOR_VIDEO (MaximizeForVideo). True when `code` was one of them.
    bool HandlePlayerEvent(uint32_t code, intptr_t param);

    // The restored (normal) placement rectangle in screen coordinates, for oPositionRect.
    QRect RestoredRect() const;
    void SetRestoredRect(const QRect& rect);

    // The optical drives watched for disc arrival and removal (the system's unless a test
    // gives others). The watch starts with the first call or at show time.
    void SetOpticalDrives(const IOpticalDrives* drives);
    // Runs the disc arrival and removal rules for one change of the drives' mounts; the
    // watcher calls these, tests may call them directly.
    void OnDiscArrived(const QString& mountPoint);
    void OnDiscRemoved(const QString& mountPoint);

signals:
    // A DVD-Video disc arrived with bAutoPlayDvd set and nothing open: the panel plays
    // the volume at `root` (as a second instance's hand-over would).
    void PlayerOpenRequested(const QString& root);
    // The medium was closed because its disc left the drive.
    void MediumRemoved();
    // A drag entering or moving over the frame, or a drop on it (QDragEnterEvent,
    // QDragMoveEvent or QDropEvent by its type), for the panel to accept and handle as
    // its own. Connect it with a direct connection; the event is refused unless the
    // handler accepts it.
    void DropEventForPanel(QDropEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void OnSysCommand(int command) override;

private:
    void LayOut();
    void LayOutVideoArea();
    // The minimum size (panel, picture floor and frame) and the maximum (the work area).
    void UpdateLimits();
    QRect WorkArea() const;
    QSize NonClientSize() const;
    bool IsFrameMaximized() const;
    // The video size FitToContent uses without one.
    QSize ContentVideoSize() const;
    void SetGeometryQuietly(const QRect& rect);
    void ShowSystemMenu();
    void ForwardToPanel(QDropEvent* event);
    const IOpticalDrives& Drives();
    void StartDiscWatch();

    QPointer<QWidget> panel_;
    CBmdControlUnit* controlUnit_ = nullptr;
    std::unique_ptr<CEmbeddedVideoWnd> embedded_;
    int32_t viewMode_ = 15;
    bool sizing_ = false;
    bool ownResize_ = false;
    bool maximized_ = false;
    bool systemMenuOpen_ = false;
    QRect restoredRect_;
    const IOpticalDrives* drives_ = nullptr;
    std::unique_ptr<IOpticalDrives> systemDrives_;
    std::unique_ptr<CDiscWatcher> discWatcher_;
};
