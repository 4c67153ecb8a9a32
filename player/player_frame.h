#pragma once
// What the panel needs of the top-level window that holds it and of the two video
// windows: the frame's layout operations and the windows the control unit binds the
// picture to. The frame window and the video windows implement it; until they join the
// build, the interim frame (interim_frame.h) stands in.

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

#include "playback/control_unit/video_window_port.h"

class CJacketInfo;
class QMimeData;
class QWidget;

class IPlayerFrame {
public:
    virtual ~IPlayerFrame() = default;
    // The top-level window.
    virtual QWidget* Window() = 0;
    // Takes the panel as its child along the bottom edge.
    virtual void AdoptPanel(QWidget* panel) = 0;
    // 12: resizable with the video above the panel; 13: fixed, fitted to the panel.
    virtual void SetFrameMode(int viewMode) = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual void FitToContent(const VideoRect& rect) = 0;
    virtual QSize GetVideoAreaSize() = 0;
    virtual void PlacePanel() = 0;
    virtual void MaximizeForVideo() = 0;
    virtual void ResizeForVideo(const QRect& rect) = 0;
    virtual void RefreshSize() = 0;
    virtual void ApplyJacketToFrame(const CJacketInfo* jacket) = 0;
    // The normal (restored) rectangle of the whole window, in global coordinates.
    virtual QRect NormalRect() = 0;
    // The embedded and the separate video window.
    virtual IVideoWindowPort* EmbeddedVideo() = 0;
    virtual IVideoWindowPort* SeparateVideo() = 0;
    // Where the video windows send their requests (the control unit's entry).
    using RequestEntry = std::function<intptr_t(int32_t request, intptr_t a, intptr_t b)>;
    virtual void SetRequestEntry(RequestEntry entry) = 0;
    // Drops on the frame and the video windows go here.
    virtual void SetDropHandler(std::function<void(const QMimeData*)> handler) = 0;
    // The close box: asks the panel to end.
    virtual void SetCloseHandler(std::function<void()> handler) = 0;
};
