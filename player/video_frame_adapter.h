/*
 * Owns the frame window and the separate video window and forwards the panel's calls to them. Its
 * user sets the handlers for close, drop and disc arrival, which the event filter and a signal
 * connection then call.
 */
#pragma once
// The panel's frame on the frame window and the two video windows.

#include <QObject>
#include <memory>

#include "player/player_frame.h"

class CSeparateVideoWnd;
class CVideoFrameWnd;

// QObject has to stay the first base, as Qt's meta-object compiler requires. It is needed for the
// event filter and as the context of the disc signal's connection.
class CVideoPlayerFrame final : public QObject, public IPlayerFrame {
    Q_OBJECT
public:
    CVideoPlayerFrame();
    ~CVideoPlayerFrame() override;

    QWidget* Window() override;
    void AdoptPanel(QWidget* panel) override;
    void SetControlUnit(CBmdControlUnit* unit) override;
    void SetFrameMode(int viewMode) override;
    void SetTitle(const QString& title) override;
    void FitToContent(QSize videoSize) override;
    QSize GetVideoAreaSize() override;
    void PlacePanel() override;
    void MaximizeForVideo() override;
    void ResizeForVideo(QSize videoSize) override;
    void RefreshSize() override;
    void ApplyJacketToFrame(const CJacketInfo* jacket) override;
    QRect NormalRect() override;
    void SetNormalRect(const QRect& rect) override;
    void SetVideoAlwaysOnTop(bool onTop) override;
    IVideoWindowPort* EmbeddedVideo() override;
    IVideoWindowPort* SeparateVideo() override;
    // A new handler replaces the one before; an empty one turns the notice off.
    void SetCloseHandler(std::function<void()> handler) override { onClose_ = std::move(handler); }
    void SetDropHandler(std::function<void(const QMimeData*)> handler) override {
        onDrop_ = std::move(handler);
    }
    void SetDiscArrivalHandler(std::function<void(const QString&)> handler) override {
        onDisc_ = std::move(handler);
    }

    CVideoFrameWnd& FrameWindow() { return *frame_; }
    CSeparateVideoWnd& SeparateWindow() { return *separate_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Members are destroyed in reverse order, so separate_ goes first, while frame_, its owner
    // window, still exists.
    std::unique_ptr<CVideoFrameWnd> frame_;
    std::unique_ptr<CSeparateVideoWnd> separate_;
    std::function<void()> onClose_;
    std::function<void(const QMimeData*)> onDrop_;
    std::function<void(const QString&)> onDisc_;
};
