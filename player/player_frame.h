#pragma once
// What the panel needs of the top-level window that holds it and of the two video
// windows: the frame's layout operations and the windows the control unit binds the
// picture to. video_frame_adapter.h gives it on the frame window and video windows.

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

#include "playback/control_unit/video_window_port.h"

class CBmdControlUnit;
class CJacketInfo;
class QMimeData;
class QWidget;

class IPlayerFrame {
public:
    virtual ~IPlayerFrame() = default;
    // The top-level window.
    virtual QWidget* Window() = 0;
    // Takes the panel as its child along the bottom edge; the separate video window
    // passes its keys to it.
    virtual void AdoptPanel(QWidget* panel) = 0;
    // The control unit the video windows send their requests to (null: none).
    virtual void SetControlUnit(CBmdControlUnit* unit) = 0;
    // 12: resizable with the video above the panel; 13: fixed, fitted to the panel.
    virtual void SetFrameMode(int viewMode) = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual void FitToContent(QSize videoSize) = 0;
    virtual QSize GetVideoAreaSize() = 0;
    virtual void PlacePanel() = 0;
    virtual void MaximizeForVideo() = 0;
    virtual void ResizeForVideo(QSize videoSize) = 0;
    virtual void RefreshSize() = 0;
    virtual void ApplyJacketToFrame(const CJacketInfo* jacket) = 0;
    // The normal (restored) rectangle of the whole window, in global coordinates.
    virtual QRect NormalRect() = 0;
    virtual void SetNormalRect(const QRect& rect) = 0;
    virtual void SetVideoAlwaysOnTop(bool onTop) = 0;
    // The embedded and the separate video window.
    virtual IVideoWindowPort* EmbeddedVideo() = 0;
    virtual IVideoWindowPort* SeparateVideo() = 0;
    // Drops on the frame and its video area go here.
    virtual void SetDropHandler(std::function<void(const QMimeData*)> handler) = 0;
    // The close box or Alt+F4 on the frame: asks the panel to end.
    virtual void SetCloseHandler(std::function<void()> handler) = 0;
    // A DVD-Video disc arrived with bAutoPlayDvd set and nothing open: its volume root.
    virtual void SetDiscArrivalHandler(std::function<void(const QString& root)> handler) = 0;
};
